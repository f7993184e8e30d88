// What the seeding dialog does to the data, without a window: the seed list
// of a new playoff bracket computed from the standings by one of six
// seeding options, the eligibility rules and the extra teams, and the check
// of the new bracket's row before the bracket window takes it over. It
// reads the database and never writes it.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "data/QBBrackets.h"

// The seeding options, in the order of the dialog's radio group.
enum class CSeedingOption {
    AllEligible = 0,        // every eligible team
    TopRanked = 1,          // the best n eligible teams
    BlankBracket = 2,       // n blank seeds, no league needed
    TopPerDivision = 3,     // the first n of every scheduled division
    WinningPercentage = 4,  // a winning percentage of at least x
    Wins = 5,               // at least n wins
};

// The choices of the dialog. A number of an option or rule counts only
// while that option is chosen or that rule is set.
struct CSeedingChoices {
    CSeedingOption option = CSeedingOption::AllEligible;
    int topRanked = 0;
    int blankSeeds = 0;
    int perDivision = 0;
    double winningPercentage = 0.0;
    int wins = 0;
    // The extra teams, offered with the options that take the standings as
    // they come (TopPerDivision, WinningPercentage, Wins).
    bool wildCards = false;
    int wildCardCount = 0;
    bool divisionSize = false;
    int divisionSizeTeams = 0;
    // The eligibility rules.
    bool sportsmanship = false;
    double minimumSportsmanship = 0.0;
    bool noShows = false;
    int noShowLimit = 0;
    // -1 no league chosen, 0 the whole sport ("<All>"), else a league.
    long leagueID = -1;
};

// One seed: a team, or a blank seed (id -1) named "Seed n".
struct CSeed {
    long id = -1;
    CString name;
    double rating = 0.0;
    int ranking = 0;
    bool operator==(const CSeed& o) const {
        return id == o.id && name == o.name && rating == o.rating && ranking == o.ranking;
    }
};

// An entry of the league list: "<All>" (0), a top league, or a sub-league
// shown as "league :: sub-league".
struct CSeedingLeague {
    CString text;
    long id = 0;
};

class CSeedingLogic {
public:
    static constexpr const char* kAllLeagues = "<All>";
    // The bracket sizes the bracket window draws.
    static constexpr int kMinimumDoubleEliminationTeams = 4;
    static constexpr int kMaximumDoubleEliminationTeams = 64;

    // Whether the option reads the standings of a chosen league.
    static bool NeedsLeague(CSeedingOption option) { return option != CSeedingOption::BlankBracket; }
    // Whether the wild-card and division-size extras go with the option.
    static bool OffersExtras(CSeedingOption option);

    // The league list of the sport, sorted by its text as the dialog's list
    // sorts it; "<All>" first when the sport has a league. False with
    // strError on a database error.
    static bool ListLeagues(long lSportID, std::vector<CSeedingLeague>& leagues, CString& strError);
    // The sport's sportsmanship minimum and no-show count, the starting
    // values of the two rules; 2.5 and 2 when the sport is not found.
    static void RuleDefaults(long lSportID, double& dMinimumSportsmanship, int& nNoShowLimit);

    // The outcome of a seed computation: Done with the new list; NoLeague
    // (the option needs a league and none is chosen) and Failed (a query
    // failed) with a title and a text to show. NoLeague leaves the list as
    // it was; Failed empties it.
    enum class Result { Done, NoLeague, Failed };
    static Result LoadSeeds(long lSportID, const CSeedingChoices& choices, std::vector<CSeed>& seeds,
                            CString& strTitle, CString& strText);

    // The row the bracket window stores for the new bracket.
    static CQBBracket MakeBracket(long lSportID, const CString& strName, const CString& strAbbreviation, int nTeams,
                                  bool bDoubleElimination, long lLeagueID);
    // Every reason the row cannot become a bracket, one line each ("...\r\n"):
    // a name or abbreviation already used in the sport, the row's own
    // validation, a double-elimination size the window does not draw. Empty
    // when the row may go to the bracket window. *pFromDatabase (when given)
    // tells that a uniqueness test could not be read: the text is then the
    // database's failure.
    static CString Validate(const CQBBracket& bracket, bool* pFromDatabase = nullptr);
};
