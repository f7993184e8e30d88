/*
 * Stores a drawn bracket and its games in the database, and reads the dates, times and areas typed
 * into its information cells. Save first checks the information texts, then works inside one
 * transaction: WriteGames stores the bracket and hands each game to SaveGame, and
 * PlaceDecidedSides then looks for open sides whose feeding game may already be decided.
 * CheckConflicts runs after the commit, on games already stored. A Context carries the database,
 * the sport's game length, the seeds by team and the failure text through these steps.
 */
#include "client/core/brackets/BracketSave.h"

#include <cstdlib>
#include <regex>

#include "platform/Notice.h"
#include "platform/Odbc.h"
#include "data/PlayingAreas.h"
#include "data/QBBrackets.h"
#include "data/QBGames.h"
#include "data/QBScoreOperations.h"
#include "data/QBSports.h"
#include "dbcore/VkTable.h"
#include "util/VkUFunctions.h"

namespace {

// Filled by CheckConflicts with sixteen arguments, eight for the saved game and eight for the one
// it collides with. Their order and types must follow this text; the two ids are cast to int for
// the %d places.
constexpr const char* kConflictMessage =
    "The Game:\n\tGame Number:\t%d\n\tSport Name:\t%s\n\tBracket:\t\t%s\n\tTop Team:\t%s\n\tBottom Team:\t%s\n"
    "\tDate:\t\t%s\n\tTime:\t\t%s\n\tArea:\t\t%s\n\nConflicts with:\n\tGame Number:\t%d\n\tSport Name:\t%s\n"
    "\tDivision/Bracket:\t%s\n\tHome Team:\t%s\n\tAway Team:\t%s\n\tDate:\t\t%s\n\tTime:\t\t%s\n\tArea:\t\t%s\n\n"
    "Do you want to reschedule this game?\nPress Yes to go back to the bracket and No to overide the conflict.";

// The parts of an information text read: false when the text holds both
// separators and its date or time does not read (strWhat names the part).
struct InfoParts {
    bool present = false;  // both separators found
    CString date, time, area;
    COleDateTime day = COleDateTime::WithStatus(COleDateTime::null);
    COleDateTime start = COleDateTime::WithStatus(COleDateTime::null);
};

// A text without both separators counts as read, with present left false, and SaveGame then leaves
// the game's area, day and times alone. Save calls this for the whole drawing before writing,
// SaveGame again for the values, and CheckConflicts once more after the commit.
bool ReadInfo(const CString& strText, InfoParts& parts, CString& strWhat) {
    parts = InfoParts();
    parts.present = SplitBracketInfoText(strText, parts.date, parts.time, parts.area);
    if (!parts.present) return true;
    // An empty part is a game without that value; a text that does not
    // read is refused rather than stored as no value.
    if (!parts.date.IsEmpty() && !ReadBracketDate(parts.date, parts.day)) {
        strWhat = CString::Sprintf("the date \"%s\" does not read as month/day/year", parts.date.str());
        return false;
    }
    if (!parts.time.IsEmpty() && !ReadBracketTime(parts.time, parts.start)) {
        strWhat = CString::Sprintf("the time \"%s\" does not read as hours:minutes AM or PM", parts.time.str());
        return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- areas

bool CBracketAreaList::Load(CDatabase* pDatabase, CString& strError) {
    // Cleared before the query, so a failed load leaves an empty list rather than the old names.
    m_names.clear();
    CPlayingAreas areas(pDatabase);
    std::vector<CPlayingAreas::DisplayName> names;
    if (!areas.ListPlayingAreaDisplayNames(names)) {
        strError = areas.GetLastError();
        return false;
    }
    for (const auto& name : names) Add(name.id, name.text);
    return true;
}

// The comparison ignores case and the first entry with the name decides. An unknown name, or an
// entry whose id is not positive, gives -1.
long CBracketAreaList::GetAreaID(const CString& strText) const {
    for (const Entry& e : m_names)
        if (e.name.CompareNoCase(strText) == 0) return e.id > 0 ? e.id : -1;
    return -1;
}

CString CBracketAreaList::GetAreaName(long lAreaID) const {
    for (const Entry& e : m_names)
        if (e.id == lAreaID) return e.name;
    return CString();
}

// ---------------------------------------------------------- dates and times

bool ReadBracketDate(const CString& strText, COleDateTime& date) {
    // Static, so the pattern is compiled once. regex_match must cover the whole text, so trailing
    // words are refused, and the digit limits keep the numbers small enough for std::stoi.
    static const std::regex form(R"(\s*(\d{1,2})/(\d{1,2})/(\d{4})\s*)");
    std::cmatch m;
    if (!std::regex_match(strText.GetString(), m, form)) return false;
    COleDateTime d;
    if (d.SetDate(std::stoi(m[3]), std::stoi(m[1]), std::stoi(m[2])) != 0) return false;
    // SetDate takes 31 April as 1 May; the text must name the day it reads.
    if (d.GetMonth() != std::stoi(m[1]) || d.GetDay() != std::stoi(m[2])) return false;
    // The caller's value is written only here, so a refused text leaves it as it was.
    date = d;
    return true;
}

bool ReadBracketTime(const CString& strText, COleDateTime& time) {
    static const std::regex form(R"(\s*(\d{1,2}):(\d{2})\s*([AaPp][Mm])?\s*)");
    std::cmatch m;
    if (!std::regex_match(strText.GetString(), m, form)) return false;
    int hour = std::stoi(m[1]);
    const int minute = std::stoi(m[2]);
    // Without AM or PM the hour is taken on the 24-hour clock, so "13:30" and "0:15" read as they
    // stand. With a marker only 1 to 12 is accepted.
    if (m[3].matched) {
        if (hour < 1 || hour > 12) return false;
        const bool pm = m[3].str()[0] == 'P' || m[3].str()[0] == 'p';
        // The remainder turns 12 into 0 before the half day is added: 12 AM gives 0, 12 PM gives
        // 12 and 1 PM gives 13.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    if (hour > 23 || minute > 59) return false;
    COleDateTime t;
    if (t.SetTime(hour, minute, 0) != 0) return false;
    time = t;
    return true;
}

// ------------------------------------------------------------------ saving

struct CBracketSave::Context {
    // One Context lives for one call of Save, across all attempts of its transaction. What an
    // attempt collects has to be reset when the next begins: Save empties failure and overtaken,
    // ReadStoredSeeds the seeds.
    CDatabase* db = nullptr;
    long sportID = -1;
    CString sportName;
    int hours = kDefaultHours;
    int minutes = kDefaultMinutes;
    // Why the save's attempt failed, shown once the save is over (an
    // attempt the database ended runs again, and its message is not the
    // user's to see).
    CString failure, failureTitle = "Error";
    unsigned failureStyle = MB_OK | MB_ICONERROR;
    // The games whose team the user set but another user scored meanwhile:
    // stored as scored, the user told after the commit.
    std::vector<CString> overtaken;
    // The seed of each team (by id) as stored in a game of the bracket or
    // of the other side of its pair before the save writes, and as drawn in
    // the games it adds: what a team set in the game panel takes.
    std::map<long, long> seedByTeamID;

    // 0 stands for no seed. It is the answer for an unknown team and for ids that are not
    // positive, such as kBracketUnlistedTeam.
    long SeedOf(long lTeamID) const {
        const auto found = seedByTeamID.find(lTeamID);
        return lTeamID > 0 && found != seedByTeamID.end() ? found->second : 0;
    }

    // Returns false so that a step can record its message and leave in one statement. A later call
    // replaces the earlier message.
    bool Fail(const CString& strText, const char* pszTitle = "Error", unsigned nStyle = MB_OK | MB_ICONERROR) {
        failure = strText;
        failureTitle = pszTitle;
        failureStyle = nStyle;
        return false;
    }
};

// Without a match the default frame comes back, for which IsValid() is false.
CBracketFrame BracketFrameOfGame(const CBracketDrawing& drawing, long lGameID) {
    for (const CBracketFrame& f : BracketGameFrames(drawing))
        if (drawing.grid.GetGameID(f.infoRow, f.WorkColumn()) == lGameID) return f;
    return CBracketFrame();
}

// Failed leaves the caller's bracket and drawing untouched when the checks or the transaction
// fail. Saved and Reschedule both mean that the games are stored.
BracketSaveResult CBracketSave::Save(CQBBracket& bracket, CBracketDrawing& drawing) {
    m_lRescheduleGameID = -1;
    m_overtaken.clear();
    try {
        CQBSports sports(m_pDatabase);
        Context ctx;
        // Every later table object is opened on this same database, the one the transaction is
        // begun on, so their writes belong to it.
        ctx.db = sports.GetDatabase();
        ctx.sportID = bracket.GetQBSportID();
        // If the sport is not found, the default game length and an empty name stay in place.
        if (sports.GetQBSportByID(ctx.sportID, "sport_name, default_hour, default_minute", "") > 0) {
            ctx.sportName = sports.GetAt(0)->GetSportName();
            ctx.hours = sports.GetAt(0)->GetDefaultHour();
            ctx.minutes = sports.GetAt(0)->GetDefaultMinute();
        }
        // With m_bAreasSet the list in m_areas is used as it stands. Otherwise it is loaded afresh
        // on each save, because SaveGame turns area names into ids with it.
        if (!m_bAreasSet) {
            CString error;
            if (!m_areas.Load(ctx.db, error)) {
                MessageBox(nullptr, error, "Error", MB_OK | MB_ICONERROR);
                return BracketSaveResult::Failed;
            }
        }

        // Every date and time must read before anything is written.
        for (const CBracketFrame& f : BracketGameFrames(drawing)) {
            InfoParts parts;
            CString what;
            if (!ReadInfo(drawing.grid.GetText(f.infoRow, f.WorkColumn() + 3), parts, what)) {
                const CString label = drawing.grid.GetText(f.infoRow, f.WorkColumn() + 2);
                MessageBox(nullptr, CString::Sprintf("Game %s was not saved: %s.", label.str(), what.str()), "Error",
                           MB_OK | MB_ICONERROR);
                return BracketSaveResult::Failed;
            }
        }

        // The work is done on copies, made afresh for each attempt: they
        // replace the caller's only after the commit.
        CQBBracket row;
        CBracketDrawing saved;
        const bool done = CDBTransaction::Run(*ctx.db, [&](CDBTransaction& transaction) {
            ctx.failure.Empty();
            ctx.overtaken.clear();
            // A failed attempt may have put a new id into the row and game ids into the grid.
            // Starting again from the caller's objects makes the next attempt add those records
            // anew instead of updating ones that were rolled back.
            row = bracket;
            saved = drawing;
            if (!transaction.IsActive()) return ctx.Fail(transaction.NotBegunText());
            try {
                // The ids and seeds go into the copy's grid, while the frames are taken from the
                // caller's drawing, which does not change during the attempt.
                if (!WriteGames(ctx, row, saved.grid, drawing)) return false;
                if (!PlaceDecidedSides(ctx, saved)) return false;
                if (!sports.UpdateLastAccessed(ctx.sportID)) return ctx.Fail(sports.GetLastError());
            } catch (CDBException* e) {
                // The text is taken before Delete(), which frees the exception. No message box
                // opens here, since it would hold the transaction open while the user reads.
                ctx.Fail(VkDatabaseErrorText(e));
                e->Delete();
                return false;
            }
            if (!transaction.Commit())
                return ctx.Fail("The bracket could not be saved: the database refused to commit it.");
            return true;
        });
        // An attempt that left no text ends without a message, but the result is still Failed.
        if (!done) {
            if (!ctx.failure.IsEmpty()) MessageBox(nullptr, ctx.failure, ctx.failureTitle, ctx.failureStyle);
            return BracketSaveResult::Failed;
        }
        bracket = row;
        drawing = saved;
        m_overtaken = ctx.overtaken;
        // Placed after the commit, so waiting for the user's answers holds no locks, and an answer
        // cannot undo the save.
        CheckConflicts(ctx, bracket, drawing);
    } catch (CDBException* e) {
        MessageBox(nullptr, VkDatabaseErrorText(e), "Error", MB_OK | MB_ICONERROR);
        e->Delete();
        return BracketSaveResult::Failed;
    }
    // The id is positive only when the user chose in CheckConflicts to go back to a game.
    return m_lRescheduleGameID > 0 ? BracketSaveResult::Reschedule : BracketSaveResult::Saved;
}

CString BracketOvertakenText(const std::vector<CString>& games, bool bShownAsStored) {
    CString labels;
    // The separator goes in front of every label but the first: "G3" and "G7" give "G3, G7".
    for (const CString& label : games) labels += (labels.IsEmpty() ? "" : ", ") + label;
    const CString refused =
        games.size() == 1
            ? CString::Sprintf("The team set in the game panel for game %s was not stored: another user scored the "
                               "game meanwhile.",
                               labels.str())
            : CString::Sprintf("The teams set in the game panel for games %s were not stored: another user scored "
                               "those games meanwhile.",
                               labels.str());
    return refused + "\r\n\r\nThe save's other changes were stored. " +
           (bShownAsStored ? "The window now shows the games as they are stored."
                           : "Close the window and open it again to see the games as they are stored.");
}

// Fills the seed map from the games stored so far, so it has to run before the first game is
// written. A bracket without a stored id ends with an empty map.
bool CBracketSave::ReadStoredSeeds(Context& ctx, const CQBBracket& bracket) {
    ctx.seedByTeamID.clear();
    if (bracket.GetID() <= 0) return true;
    // The bracket's own id comes first, and emplace below keeps the first seed found for a team,
    // so its own games win over those of the other side.
    std::vector<long> brackets = {bracket.GetID()};
    if (bracket.GetDoubleElimination() || bracket.GetLosersSide()) {
        const CString other = CQBBrackets::SideAbbreviation(bracket.GetBracketAbbreviation(),
                                                            bracket.GetLosersSide()
                                                                ? CQBBrackets::kWinnersAbbreviationEnding
                                                                : CQBBrackets::kLosersAbbreviationEnding);
        CQBBrackets sides(ctx.db);
        const int n = sides.GetQBBracketsByAbbreviation(ctx.sportID, other);
        if (n < 0) return ctx.Fail(sides.GetLastError());
        // The abbreviation alone does not settle the side, so a bracket found by it counts only
        // when its losers-side flag is the opposite one.
        for (int i = 0; i < n; ++i)
            if (sides.GetAt(i)->GetLosersSide() != bracket.GetLosersSide()) brackets.push_back(sides.GetAt(i)->GetID());
    }
    for (const long id : brackets) {
        CQBGames games(ctx.db);
        if (games.GetQBGamesByQBBracketID(id, "home_team_id, away_team_id, home_seed, away_seed", "|s|id|e|", "") < 0)
            return ctx.Fail(games.GetLastError());
        for (int i = 0; i < games.GetSize(); ++i) {
            const CQBGame& game = *games.GetAt(i);
            for (const auto& [team, seed] : {std::pair(game.GetHomeTeamID(), game.GetHomeSeed()),
                                             std::pair(game.GetAwayTeamID(), game.GetAwaySeed())})
                if (team > 0 && BracketNumber(seed) > 0) ctx.seedByTeamID.emplace(team, BracketNumber(seed));
        }
    }
    return true;
}

bool CBracketSave::WriteGames(Context& ctx, CQBBracket& bracket, CBracketGrid& grid, const CBracketDrawing& drawing) {
    if (!ReadStoredSeeds(ctx, bracket)) return false;
    // A new bracket needs its id before the games are saved, because SaveGame writes that id into
    // each game it adds.
    if (bracket.GetID() == -1) {
        CQBBrackets brackets(ctx.db);
        const long id = brackets.Add(&bracket);
        if (id <= 0) return ctx.Fail(brackets.GetLastError(), "Error:");
        bracket.SetID(id);
    }
    // The last block starts six columns from the end, five of its own and one for the champion.
    // With 21 columns that is column 15: the block covers 15 to 19 and the champion stands in 20.
    const int lastLosersBlock = grid.GetColumnCount() - 6;
    const std::vector<CBracketFrame> frames = BracketGameFrames(drawing);
    for (const CBracketFrame& f : frames) {
        if (grid.HoldsGame(f.infoRow, f.WorkColumn())) continue;
        for (const int r : {f.TopRow(), f.BottomRow()}) {
            const long seed = grid.GetNumber(r, f.WorkColumn() + 2);
            const long id = grid.GetTeamID(r, f.WorkColumn());
            // emplace leaves a seed already read from the database alone, so a drawn seed only
            // fills a gap.
            if (seed > 0 && id > 0 && !grid.IsTeamSet(r, f.WorkColumn())) ctx.seedByTeamID.emplace(id, seed);
        }
    }
    // The order matters: SaveGame puts each id into the grid, and the games of the next block read
    // it there for their links.
    for (const CBracketFrame& f : frames) {
        // The previous block's working column is five to the left, or six when a spacer stands
        // between: a championship block with its spacer at 15 works from 16 and looks back to 10.
        // For the first block the column is negative, and the grid then answers with no game.
        const int previous = f.WorkColumn() - (f.championship ? 6 : kBracketColumnsPerRound);
        if (!SaveGame(ctx, bracket, grid, f, previous, drawing.losersSide && f.WorkColumn() == lastLosersBlock))
            return false;
    }
    return true;
}

// Builds the record from the stored game or a blank one, then sets sides and seeds, area and
// times, and the links, writes it and puts its id into the grid. Any failure returns false through
// ctx.Fail, which ends the attempt for the whole bracket.
bool CBracketSave::SaveGame(Context& ctx, const CQBBracket& bracket, CBracketGrid& grid, const CBracketFrame& f,
                            int nPreviousIDColumn, bool bLastLosersBlock) {
    const int c = f.WorkColumn(), i = f.infoRow;
    const int top = f.TopRow(), bottom = f.BottomRow();
    const CString label = grid.GetText(i, c + 2);
    auto gameError = [&](const CString& strError) {
        return ctx.Fail(CString::Sprintf("Error saving game (%s)\r\n%s", label.str(), strError.str()), "Error", MB_OK);
    };

    CQBGame game;
    bool stored = false;
    const long id = grid.GetGameID(i, c);
    if (id > 0) {
        // Written back whole: read locked, as a score save leaves it (its
        // result, and the sides it moved on, stay).
        CQBGames loader(ctx.db);
        const int n = loader.GetQBGameByIDForUpdate(id);
        if (n < 0) return gameError(loader.GetLastError());
        // An id whose game is no longer in the database leaves stored false, so the game is added
        // again and the grid gets the new id.
        if (n > 0) {
            game = *loader.GetAt(0);
            stored = true;
        }
    }
    if (!stored) {
        game = CQBGame();
        game.SetPlayed(false);
        game.SetAddedBy("Q");
        game.SetQBBracketID(bracket.GetID());
    }
    // From here to the reservation the values are set for stored and new games alike, so a stored
    // game follows the league, round title and label of the drawing.
    game.SetQBLeagueID(bracket.GetQBLeagueID());
    game.SetPlayoff(true);
    game.SetPlayoffRoundName(grid.GetColumn(c).group);
    game.SetGameSet(-1);
    game.SetGameNumber(-1);
    // The label is also the key by which another bracket's link finds this game, see the match-up
    // lookup below.
    game.SetMatchUp(label);
    game.SetReservationID(-1);

    // A stored game keeps its sides, seeds and names as read: its result,
    // and the sides it sent on, were scored on them. The better seed plays
    // at home (without seeds the top team) in a new game, and in a game
    // whose team the user set in the game panel (which offers only games
    // still to play; one that another user scored meanwhile keeps its
    // sides, and the user is told). A team set in the panel has the seed
    // stored with it in this bracket or the other side of its pair (or
    // drawn with it in a game this save adds), or none.
    const CString topText = grid.GetText(top, c + 3), bottomText = grid.GetText(bottom, c + 3);
    const bool teamSet = grid.IsTeamSet(top, c) || grid.IsTeamSet(bottom, c);
    // Setting the team that is already stored is no loss to the user, so only a different id is
    // reported as overtaken.
    auto setOther = [&](int nRow, long lStoredTeamID) {
        return grid.IsTeamSet(nRow, c) && grid.GetTeamID(nRow, c) != lStoredTeamID;
    };
    if (stored && game.GetPlayed() && (setOther(top, game.GetTopTeamID()) || setOther(bottom, game.GetBottomTeamID())))
        ctx.overtaken.push_back(label);
    if (!stored || (teamSet && !game.GetPlayed())) {
        // A row whose team the user set takes the seed known for that team; for other rows the
        // seed cell of the row counts.
        auto seedOf = [&](int nRow) {
            return grid.IsTeamSet(nRow, c) ? ctx.SeedOf(grid.GetTeamID(nRow, c)) : grid.GetNumber(nRow, c + 2);
        };
        const long topSeed = seedOf(top), bottomSeed = seedOf(bottom);
        // Seeds 1 and 8 put the top team at home, 5 and 4 the bottom team. A seeded team is at
        // home against an unseeded one, two unseeded teams leave the top at home, and equal seeds
        // put the bottom there.
        const bool topHome = topSeed > 0 ? bottomSeed <= 0 || bottomSeed > topSeed : bottomSeed <= 0;
        auto seedText = [](long seed) { return seed > 0 ? CString::Sprintf("%ld", seed) : CString(); };
        // The window shows the seeds stored.
        for (const int r : {top, bottom})
            if (grid.IsTeamSet(r, c)) grid.SetText(r, c + 2, seedText(r == top ? topSeed : bottomSeed));
        // Records which slot is the home side. PlaceDecidedSides relies on it to get from the top
        // or bottom slot to the home or away fields.
        game.SetHomeHigh(topHome);
        game.SetHomeSeed(seedText(topHome ? topSeed : bottomSeed));
        game.SetAwaySeed(seedText(topHome ? bottomSeed : topSeed));
        // A side that keeps its stored team keeps the name stored with it.
        const CQBGame before = game;
        game.SetPlayoffHomeTeamName(topHome ? topText : bottomText, ctx.sportID, ctx.db);
        game.SetPlayoffAwayTeamName(topHome ? bottomText : topText, ctx.sportID, ctx.db);
        // The comparison is made side by side: a team that moved from home to away counts as
        // changed and keeps the name just set from its cell. The test for a positive id keeps two
        // open sides from counting as the same team.
        if (stored && game.GetHomeTeamID() > 0 && game.GetHomeTeamID() == before.GetHomeTeamID())
            game.playoff_home_team_name = before.playoff_home_team_name;
        if (stored && game.GetAwayTeamID() > 0 && game.GetAwayTeamID() == before.GetAwayTeamID())
            game.playoff_away_team_name = before.playoff_away_team_name;
    }

    InfoParts parts;
    CString what;
    if (!ReadInfo(grid.GetText(i, c + 3), parts, what)) return gameError(what);
    // Without both separators a stored game keeps its area, day and times as read.
    if (parts.present) {
        // An area name that is not in the list is stored as -1.
        game.SetPlayingAreaID(m_areas.GetAreaID(parts.area));
        game.SetStartTime(parts.start);
        // The game ends a minute before its length is over.
        const COleDateTimeSpan length(0, ctx.hours, ctx.minutes, 0), minute(0, 0, 1, 0);
        // A start at 6:00 PM with a length of 1:30 gives an end at 7:29 PM. Without a valid start
        // the end takes over the start's null state, and no arithmetic is done on it.
        game.SetEndTime(parts.start.GetStatus() == COleDateTime::valid ? parts.start + length - minute : parts.start);
        game.SetGameTime(parts.day);
    }

    // The links to the games the teams come from.
    CString linkError;
    // The sign of a link tells the result it waits for: the game's id for its winner, the negated
    // id for its loser. A text that names no game gives lCurrent back, so a stored link survives
    // once a team's name has replaced the place holder.
    auto link = [&](const CString& strText, int nRow, int nLoserRow, long lCurrent) -> long {
        // A team row lies on the information row of the game that feeds it, so the id is found on
        // the same row one block to the left.
        if (strText.Find("Winner G") >= 0) return grid.GetGameID(nRow, nPreviousIDColumn);
        // Both calls pass the top row as nLoserRow, so one game can feed both slots: with id 42 on
        // that row, "Winner G9" on top gives 42 and "Loser G9" below gives -42.
        if (strText.Find("Loser G") >= 0) return -grid.GetGameID(nLoserRow, nPreviousIDColumn);
        const int colons = strText.Find("::G");
        if (colons < 0) return lCurrent;
        // "<Winner|Loser> <abbreviation>::G<n>": a game of another bracket.
        const int blank = strText.Find(' ');
        if (blank < 0 || blank > colons) return lCurrent;
        const CString kind = strText.Left(blank);
        // In "Winner ABC::G4" the blank is at 6 and the colons at 10, so three characters from 7
        // give "ABC", and the text from 12 gives "G4".
        const CString abbreviation = strText.Mid(blank + 1, colons - blank - 1);
        const CString matchUp = strText.Mid(colons + 2);
        CQBBrackets brackets(ctx.db);
        const int n = brackets.GetQBBracketsByAbbreviation(ctx.sportID, abbreviation);
        // The lambda can only return a link, so a database error is kept in linkError and tested
        // after both slots are done. A bracket that is simply not there is no error and keeps the
        // current link.
        if (n < 0) linkError = brackets.GetLastError();
        if (n <= 0) return lCurrent;
        CQBGames games(ctx.db);
        const CQBGame* from = games.GetPlayoffQBGameByQBBracketIDAndMatchUp(brackets.GetAt(0)->GetID(), matchUp, "id");
        if (!from) {
            if (!games.GetLastError().IsEmpty()) linkError = games.GetLastError();
            return lCurrent;
        }
        return kind == "Loser" ? -from->GetID() : from->GetID();
    };
    // A new game has no earlier link, so 0 stands in for it.
    game.SetPlayoffTopTeamFrom(link(topText, top, top, stored ? game.GetPlayoffTopTeamFrom() : 0));
    game.SetPlayoffBottomTeamFrom(link(bottomText, bottom, top, stored ? game.GetPlayoffBottomTeamFrom() : 0));
    if (!linkError.IsEmpty()) return gameError(linkError);

    CQBGames games(ctx.db);
    long savedID = -1;
    if (stored) {
        if (!games.Update(&game)) return gameError(games.GetLastError());
        savedID = game.GetID();
    } else {
        game.SetID(-1);
        savedID = games.Add(&game);
        if (savedID <= 0) return gameError(games.GetLastError());
    }
    if (bLastLosersBlock) {
        games.UpdateChampionLinks(bracket.GetBracketAbbreviation(), savedID);
        // The call's result is not looked at; a failure shows only in the error text.
        if (!games.GetLastError().IsEmpty()) return gameError(games.GetLastError());
    }
    // The next block's links and PlaceDecidedSides both look for the game under this id.
    grid.SetGameID(i, c, savedID);
    return true;
}

// A feeding game may have been scored before the game it leads to was stored or linked. This pass
// finds sides that still lack a team and asks for the decided team to be moved in, within the same
// transaction.
bool CBracketSave::PlaceDecidedSides(Context& ctx, const CBracketDrawing& drawing) {
    // Left to right: a side moved on by a game of this bracket is in place
    // before the games after it are looked at.
    for (const CBracketFrame& f : BracketGameFrames(drawing)) {
        const long id = drawing.grid.GetGameID(f.infoRow, f.WorkColumn());
        const CString label = drawing.grid.GetText(f.infoRow, f.WorkColumn() + 2);
        auto gameError = [&](const CString& strError) {
            return ctx.Fail(CString::Sprintf("Error saving game (%s)\r\n%s", label.str(), strError.str()), "Error",
                            MB_OK);
        };
        CQBGames games(ctx.db);
        // Read again from the database, since moving a side on for an earlier frame may have
        // changed this game.
        const int n = games.GetQBGameByID(id, "", "");
        if (n < 0) return gameError(games.GetLastError());
        if (n == 0) continue;
        const CQBGame game = *games.GetAt(0);
        // The top slot is the home side when home_high is set.
        for (const bool bTop : {true, false}) {
            const long link = bTop ? game.GetPlayoffTopTeamFrom() : game.GetPlayoffBottomTeamFrom();
            // With home_high set the top slot is home and the bottom away. Without it the top slot
            // gives false and is away, while the bottom gives true and is home.
            const bool bHome = bTop == game.GetHomeHigh();
            const CString name = bHome ? game.GetPlayoffHomeTeamName() : game.GetPlayoffAwayTeamName();
            // Nothing is moved without a link, onto a side that already has a team, over a name
            // that is not an undecided one, or into a double bye.
            if (link == 0 || game.IsTeamSide(bHome) || !CQBGames::IsUndecidedSideName(name) ||
                CQBGame::IsDoubleByeName(name))
                continue;
            CQBScoreOperations scores(ctx.db);
            // The link is split into its two meanings: -42 asks for the loser of game 42, 42 for
            // its winner.
            if (!scores.AdvanceDecidedSide(std::labs(link), link > 0)) return gameError(scores.GetLastError());
        }
    }
    return true;
}

// Asks about each stored game whose playing area is taken at its time, until the user answers Yes
// once.
void CBracketSave::CheckConflicts(Context& ctx, const CQBBracket& bracket, const CBracketDrawing& drawing) {
    const CBracketGrid& grid = drawing.grid;
    bool asking = true;
    for (const CBracketFrame& f : BracketGameFrames(drawing)) {
        if (!asking) break;
        const int c = f.WorkColumn(), i = f.infoRow;
        const CString info = grid.GetText(i, c + 3);
        if (info.IsEmpty()) continue;
        InfoParts parts;
        CString what;
        // A conflict needs a day, a time and an area, so a game lacking one of them is passed
        // over.
        if (!ReadInfo(info, parts, what) || parts.date.IsEmpty() || parts.time.IsEmpty() || parts.area.IsEmpty())
            continue;
        const long id = grid.GetGameID(i, c);
        CQBGames games(ctx.db);
        const CQBGames::ConflictResult r = games.GetConflictingQBGames(
            parts.day, parts.start, id, m_areas.GetAreaID(parts.area), ctx.hours, ctx.minutes, true);
        // The games are already committed, so a failed check is reported for this game alone and
        // the next ones are still looked at.
        if (r == CQBGames::ConflictError) {
            MessageBox(nullptr,
                       CString::Sprintf("The playing area of game %s could not be checked:\r\n%s",
                                        grid.GetText(i, c + 2).str(), games.GetLastError().str()),
                       "Error", MB_OK | MB_ICONERROR);
            continue;
        }
        if (r != CQBGames::Conflict) continue;
        const CQBGame other = *games.GetAt(0);
        // Field by field: a name holding ", " stays whole.
        const CQBGameDescription described = games.DescribeQBGame(&other);
        const CString text = CString::Sprintf(
            kConflictMessage, static_cast<int>(id), ctx.sportName.str(), bracket.GetBracketName().str(),
            grid.GetText(f.TopRow(), c + 3).str(), grid.GetText(f.BottomRow(), c + 3).str(),
            parts.day.Format(kBracketDateFormat).str(), parts.start.Format(kBracketTimeFormat).str(),
            parts.area.str(), static_cast<int>(other.GetID()), described.sport.str(), described.divisionOrBracket.str(),
            described.homeTeam.str(), described.awayTeam.str(), other.GetGameTime().Format(kBracketDateFormat).str(),
            other.GetStartTime().Format(kBracketTimeFormat).str(), m_areas.GetAreaName(other.GetPlayingAreaID()).str());
        // Yes records the game to go back to, which Save reports as Reschedule, and ends the
        // questions. No leaves the game stored as it is and goes on to the next.
        if (MessageBox(nullptr, text, "Information", MB_YESNO | MB_ICONSTOP) == IDYES) {
            m_lRescheduleGameID = id;
            asking = false;
        }
    }
}
