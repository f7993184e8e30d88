// What the game of the day pane does to the data: the games a date offers
// (each with its teams' rankings and ratings and its own rating for the
// game of the day: the smaller, the closer and stronger the match), the
// header and comments it proposes for a game, and storing the choice with
// the scope of the last choice.
#pragma once

#include "platform/CString.h"
#include "platform/Containers.h"
#include "platform/OleDateTime.h"

#include <vector>

// One game of the date as the pane lists it.
struct CGameOfTheDayGame {
    long gameID = -1;
    CString time;    // the start time, "%#I:%M %p"
    CString sport;
    CString league;  // the round name for a playoff game
    CString home, away;
    // A side's ranking and rating average; "-" when it has none (below 1,
    // or 0 or less), or when the side's team is not known yet.
    CString homeRank, awayRank;
    CString homeRating, awayRating;  // "%f"
    double rating = 0;               // the game's rating for the game of the day

    CString RatingText() const { return CString::Sprintf("%f", rating); }
};

// The game of the day chosen in the pane.
struct CGameOfTheDayChoice {
    int scope = 1;       // 0 one for all sports, 1 one for the sport
    long sportID = -1;   // the current sport (scope 1)
    long gameID = -1;
    CString header, comments;
    bool showPrevious = true;
};

class CGameOfTheDayLogic {
public:
    static constexpr int kGlobal = 0;
    static constexpr int kPerSport = 1;
    static constexpr const char* kOption = "Game Of Day";

    // The scope of the last choice: the option's flag read as an integer;
    // 1 when it has no row or cannot be read.
    static int StoredScope();
    // A game of the day is stored for the date: the sport's (scope 1) or
    // the global one (scope 0).
    static bool IsAlreadySet(const COleDateTime& dtDate, int nScope, long lSportID);

    // The unplayed games of the date: every sport's by start time (scope
    // 0), or the sport's by time, division and area (scope 1). The teams of
    // the leagues listed are ranked anew first (written to the teams), so
    // the rankings shown are current. False with the database's text on a
    // failure.
    static bool ListGames(int nScope, long lSportID, const COleDateTime& dtDate, std::vector<CGameOfTheDayGame>& games,
                          CString& strError);
    // The rating of a game from its sides' rankings and rating averages as
    // listed: 1000 when any of the four is "-".
    static double GameRating(const CString& strHomeRank, const CString& strAwayRank, const CString& strHomeRating,
                             const CString& strAwayRating);

    // "Game of the Day for <date>".
    static CString ProposedHeader(const COleDateTime& dtDate);
    // The sentences on the two teams' rankings and ratings.
    static CString ProposedComments(const CGameOfTheDayGame& game);
    // The choice stored for the scope (the row the page shows): its game,
    // header, comments and "Show previous result". False when none is
    // stored or it cannot be read.
    static bool StoredChoice(int nScope, long lSportID, CGameOfTheDayChoice& choice);

    enum class StoreResult { Stored, GameNotFound, Failed };
    // Stores the scope as the option and the game as the game of the day of
    // its scope, in one transaction: the scope's row (CQBGameOfTheDays::
    // GetQBGameOfTheDayOfScope, the row the page shows) is overwritten (its
    // game so far becomes the previous game) or added. The date stored is
    // the game's own date. lPreviousGameID receives the previous game (-1
    // for none). Failed: strError holds the failing table's own text, and
    // pFromDatabase, when given, whether the database failed (true) or a
    // table refused the values (false).
    static StoreResult Store(const CGameOfTheDayChoice& choice, long& lPreviousGameID, CString& strError,
                             bool* pFromDatabase = nullptr);

    // The generator's arguments for the page of the scope: "Quorbell GOD",
    // and for one sport the term's name and the sport's id.
    static CStringArray GeneratorArguments(int nScope, const CString& strTermName, long lSportID);
};
