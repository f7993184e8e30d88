/*
 * Turns a set of seeding choices into an ordered list of seeds, and builds and checks the row of
 * the new bracket. LoadSeeds takes the teams of the chosen option first, then appends the
 * division-size teams and after them the wild cards, so a seed's place follows from the order of
 * these steps. Every step refills the same CQBTeams object and keeps its teams as copies made by
 * SeedOf. MakeBracket and Validate work on the row alone and never see the seeds. Nothing is kept
 * between calls; results leave through return values and reference parameters.
 */
#include "client/core/brackets/SeedingLogic.h"

#include <algorithm>

#include "desktop/core/ChoiceLists.h"
#include "data/QBDivisions.h"
#include "data/QBLeagues.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"

namespace {

CSeed SeedOf(const CQBTeam& team) {
    CSeed seed;
    seed.id = team.GetID();
    seed.name = team.GetTeamName();
    seed.rating = team.GetRatingAverage();
    seed.ranking = team.GetRanking();
    return seed;
}

// Teams are matched by name and not by id, so an extra team whose name is already in the list is
// passed over.
bool Listed(const std::vector<CSeed>& seeds, const CString& name) {
    return std::any_of(seeds.begin(), seeds.end(), [&](const CSeed& s) { return s.name == name; });
}

// The two eligibility rules of the choices.
CQBSeedingRules EligibilityRules(const CSeedingChoices& c) {
    // A rule that is not set leaves its field as CQBSeedingRules initialises it; the number
    // entered beside it is ignored.
    CQBSeedingRules rules;
    if (c.sportsmanship) rules.minimumSportsmanship = c.minimumSportsmanship;
    if (c.noShows) rules.noShowLimit = c.noShowLimit;
    return rules;
}

}  // namespace

bool CSeedingLogic::OffersExtras(CSeedingOption option) {
    return option == CSeedingOption::TopPerDivision || option == CSeedingOption::WinningPercentage ||
           option == CSeedingOption::Wins;
}

bool CSeedingLogic::ListLeagues(long lSportID, std::vector<CSeedingLeague>& leagues, CString& strError) {
    leagues.clear();
    std::vector<CIdEntry> tree;
    if (!CChoiceLists::LoadLeagues(lSportID, tree, strError)) return false;
    if (!tree.empty()) leagues.push_back({kAllLeagues, 0});
    for (const CIdEntry& league : tree) leagues.push_back({league.text, league.id});
    // The sort is stable, so entries that differ only in case stay in the order LoadLeagues
    // returned them.
    std::stable_sort(leagues.begin(), leagues.end(), [](const CSeedingLeague& a, const CSeedingLeague& b) {
        return a.text.CompareNoCase(b.text) < 0;
    });
    return true;
}

void CSeedingLogic::RuleDefaults(long lSportID, double& dMinimumSportsmanship, int& nNoShowLimit) {
    // The fallbacks are set before the query, so they also stand when it fails; they are replaced
    // only when a row was found.
    dMinimumSportsmanship = 2.5;
    nNoShowLimit = 2;
    CQBSports sports;
    if (sports.GetQBSportByID(lSportID, "minimum_sportsmanship, no_show_count", "") > 0) {
        dMinimumSportsmanship = sports.GetAt(0)->GetMinimumSportsmanship();
        nNoShowLimit = sports.GetAt(0)->GetNoShowCount();
    }
}

CSeedingLogic::Result CSeedingLogic::LoadSeeds(long lSportID, const CSeedingChoices& c, std::vector<CSeed>& seeds,
                                               CString& strTitle, CString& strText) {
    if (c.option == CSeedingOption::BlankBracket) {
        seeds.clear();
        // A count of 3 gives "Seed 1" to "Seed 3", each keeping the id -1; a count of 0 or less
        // gives an empty list and still ends as Done.
        for (int n = 1; n <= c.blankSeeds; ++n) {
            CSeed seed;
            seed.name = CString::Sprintf("Seed %d", n);
            seeds.push_back(seed);
        }
        return Result::Done;
    }
    if (c.leagueID < 0) {
        strTitle = "No league selected.";
        strText = "Select a league to have the teams loaded automatically.";
        return Result::NoLeague;
    }

    // The result is gathered here and moved to the caller's list at the end, so a query failing
    // halfway never hands out a partial list.
    std::vector<CSeed> list;
    CQBTeams teams;
    auto failed = [&](const CString& error) {
        seeds.clear();
        strTitle = "Could not load the teams:";
        strText = error;
        return Result::Failed;
    };
    const CQBSeedingRules eligibility = EligibilityRules(c);
    if (c.option == CSeedingOption::TopPerDivision) {
        CQBDivisions divisions(teams.GetDatabase());
        // A league id of 0 means the whole sport, so the divisions are then listed by sport
        // instead of by league.
        const int n = c.leagueID > 0 ? divisions.ListQBDivisionsOfLeague(c.leagueID, std::nullopt, "", true, true)
                                     : divisions.ListQBDivisionsOfSport(lSportID, true);
        if (n < 0) return failed(divisions.GetLastError());
        for (int d = 0; d < divisions.GetSize(); ++d) {
            if (teams.ListSeedingCandidatesOfDivision(*divisions.GetAt(d), lSportID, eligibility) < 0)
                return failed(teams.GetLastError());
            // With perDivision 2 and divisions of 5, 1 and 4 eligible teams this adds 2, 1 and 2
            // seeds. They stay grouped by division, as the list is not sorted again afterwards.
            for (int t = 0; t < teams.GetSize() && t < c.perDivision; ++t) list.push_back(SeedOf(*teams.GetAt(t)));
        }
    } else {
        CQBSeedingRules rules = eligibility;
        if (c.option == CSeedingOption::WinningPercentage) rules.minimumWinningPercentage = c.winningPercentage;
        if (c.option == CSeedingOption::Wins) rules.minimumWins = c.wins;
        if (teams.ListSeedingCandidates(lSportID, c.leagueID, rules) < 0) return failed(teams.GetLastError());
        for (int t = 0; t < teams.GetSize(); ++t) {
            // The cut is made here and not in the query: with topRanked 8 and 12 teams returned,
            // the loop stops at t = 8 with 8 seeds added.
            if (c.option == CSeedingOption::TopRanked && t >= c.topRanked) break;
            list.push_back(SeedOf(*teams.GetAt(t)));
        }
    }

    if (OffersExtras(c.option) && c.divisionSize) {
        // Starts again from the eligibility rules alone, so a team can come in by division size
        // although it misses the winning percentage or the number of wins asked for above.
        CQBSeedingRules rules = eligibility;
        rules.divisionSize = c.divisionSizeTeams;
        if (teams.ListSeedingCandidates(lSportID, c.leagueID, rules) < 0) return failed(teams.GetLastError());
        for (int t = 0; t < teams.GetSize(); ++t)
            if (!Listed(list, teams.GetAt(t)->GetTeamName())) list.push_back(SeedOf(*teams.GetAt(t)));
    }
    // Runs after the division-size step, so a team added there is already listed and does not use
    // up a wild card.
    if (OffersExtras(c.option) && c.wildCards && c.wildCardCount > 0) {
        if (teams.ListSeedingCandidates(lSportID, c.leagueID, eligibility) < 0) return failed(teams.GetLastError());
        int added = 0;
        // Only teams really added count: with 2 wild cards and candidates A, B, C, D of which A
        // and C are listed, B and D are taken. Fewer are added when the candidates run out.
        for (int t = 0; t < teams.GetSize() && added < c.wildCardCount; ++t)
            if (!Listed(list, teams.GetAt(t)->GetTeamName())) {
                list.push_back(SeedOf(*teams.GetAt(t)));
                ++added;
            }
    }
    seeds = std::move(list);
    return Result::Done;
}

CQBBracket CSeedingLogic::MakeBracket(long lSportID, const CString& strName, const CString& strAbbreviation,
                                      int nTeams, bool bDoubleElimination, long lLeagueID) {
    CQBBracket bracket;
    bracket.SetQBSportID(lSportID);
    bracket.SetBracketName(strName);
    bracket.SetBracketAbbreviation(strAbbreviation);
    bracket.SetNumberOfTeams(nTeams);
    bracket.SetDoubleElimination(bDoubleElimination);
    bracket.SetQBLeagueID(lLeagueID);
    return bracket;
}

// Collects two separate texts, one for what is wrong with the row and one for tests that could not
// be read. The second, when not empty, is returned in place of the first.
CString CSeedingLogic::Validate(const CQBBracket& bracket, bool* pFromDatabase) {
    if (pFromDatabase) *pFromDatabase = false;
    CString errors, failed;
    CQBBrackets brackets;
    // A test that could not run says why rather than "must be unique".
    auto unique = [&](bool bUnique, const char* message) {
        // The uniqueness test has already run as this call's argument, so the last error read
        // below belongs to it and not to the next test.
        if (bUnique) return;
        const CString error = brackets.GetLastError();
        if (error.IsEmpty()) errors += message;
        else failed += error + "\r\n";
    };
    // An empty name is not looked up, and neither is an empty abbreviation below.
    if (!bracket.GetBracketName().IsEmpty())
        unique(brackets.IsUniqueBracketName(bracket.GetBracketName(), bracket.GetQBSportID(), -1),
               "Bracket name must be unique.\r\n");
    if (!bracket.GetBracketAbbreviation().IsEmpty())
        unique(brackets.IsUniqueBracketAbbreviation(bracket.GetBracketAbbreviation(), bracket.GetQBSportID(), -1),
               "Bracket abbreviation must be unique.\r\n");
    // The database's failure alone: what was entered is checked once it
    // can be.
    if (!failed.IsEmpty()) {
        if (pFromDatabase) *pFromDatabase = true;
        return failed;
    }
    errors += bracket.Validate();
    if (bracket.GetDoubleElimination()) {
        const int n = bracket.GetNumberOfTeams();
        // Sizes from 4 to 64 pass. 3 gets the "at least" message and 65 the "at most" one, while a
        // number below 2 gets no message from this block.
        if (n >= 2 && n < kMinimumDoubleEliminationTeams)
            errors += CString::Sprintf("A double elimination bracket needs at least %d teams.\r\n",
                                       kMinimumDoubleEliminationTeams);
        if (n > kMaximumDoubleEliminationTeams)
            errors += CString::Sprintf("A double elimination bracket can have at most %d teams.\r\n",
                                       kMaximumDoubleEliminationTeams);
    }
    return errors;
}
