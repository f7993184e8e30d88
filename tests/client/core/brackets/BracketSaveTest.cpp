// Saving a bracket drawing on the tiny sample campus, on each engine: the
// stored brackets save back unchanged; new brackets of every seeding
// option and kind save and reopen the same; a failure at any game leaves
// nothing of the save; dates and times that do not read are refused; the
// home side follows the seeds; a playing-area clash is asked about after
// the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "data/BracketRules.h"
#include "client/core/brackets/BracketSave.h"
#include "tests/client/core/CampusFixture.h"
#include "tests/common/GeneratorRun.h"
#include "data/Consistency.h"
#include "util/HtmlFile.h"
#include "data/PlayingAreas.h"
#include "data/QBBrackets.h"
#include "data/QBGames.h"
#include "data/QBScoreOperations.h"
#include "data/QBSports.h"
#include "data/QBWebSettings.h"
#include "tests/client/core/brackets/SeedTemplateFiles.h"
#include "tests/data/StandingsFixture.h"
#include "client/core/brackets/SeedingLogic.h"
#include "util/VkUFunctions.h"

namespace {

using O = CSeedingOption;

class BracketSaveTest : public vktest::CampusTest {
protected:
    std::vector<std::string> BracketRows() { return RowsOf({"qb_brackets", "qb_games"}); }

    // The rows as before: the differing rows named.
    void ExpectRows(const std::vector<std::string>& before) {
        const std::vector<std::string> after = BracketRows();
        EXPECT_EQ(after.size(), before.size());
        for (size_t i = 0; i < std::min(after.size(), before.size()); ++i)
            EXPECT_EQ(after[i], before[i]);
        for (size_t i = before.size(); i < after.size(); ++i) ADD_FAILURE() << "new row " << after[i];
    }

    std::vector<CSeed> Seeds(const CSeedingChoices& choices) {
        std::vector<CSeed> seeds;
        CString title, text;
        EXPECT_EQ(CSeedingLogic::LoadSeeds(m_lSportID, choices, seeds, title, text), CSeedingLogic::Result::Done)
            << text;
        return seeds;
    }

    // The n best-ranked teams of the sport as seeds.
    std::vector<CSeed> TopRankedSeeds(int n) {
        CSeedingChoices choices;
        choices.option = O::TopRanked;
        choices.topRanked = n;
        choices.leagueID = 0;
        return Seeds(choices);
    }

    // The drawing of a new bracket with the seeded teams.
    CBracketDrawing NewDrawing(const CQBBracket& bracket, const std::vector<CSeed>& seeds) {
        CBracketDrawRequest request;
        request.bracket = bracket;
        for (const CSeed& s : seeds) request.seedNames.push_back(s.name);
        CBracketDrawing drawing;
        CString error;
        EXPECT_TRUE(DrawBracket(request, nullptr, vktest::ShippedSeedTemplates(), drawing, error)) << error;
        return drawing;
    }

    CBracketDrawing Stored(long lBracketID) {
        CQBBrackets brackets(&Db());
        EXPECT_EQ(brackets.GetQBBracketByID(lBracketID, "", ""), 1);
        CBracketDrawing drawing;
        CString error;
        EXPECT_TRUE(DrawStoredBracket(&Db(), *brackets.GetAt(0), vktest::ShippedSeedTemplates(), drawing, error))
            << error;
        return drawing;
    }

    // The visible cells and the game ids of two drawings agree.
    static void ExpectSameDrawing(const CBracketDrawing& a, const CBracketDrawing& b) {
        ASSERT_EQ(a.grid.GetColumnCount(), b.grid.GetColumnCount());
        ASSERT_EQ(a.grid.GetRowCount(), b.grid.GetRowCount());
        for (int c = 0; c < a.grid.GetColumnCount(); ++c) {
            if (a.grid.GetColumn(c).hidden) continue;
            for (int r = 0; r < a.grid.GetRowCount(); ++r)
                EXPECT_EQ(a.grid.GetText(r, c), b.grid.GetText(r, c)) << "row " << r << " column " << c;
        }
        const auto frames = BracketGameFrames(a);
        ASSERT_EQ(frames.size(), BracketGameFrames(b).size());
        for (const CBracketFrame& f : frames) {
            EXPECT_GT(a.grid.GetGameID(f.infoRow, f.WorkColumn()), 0);
            EXPECT_EQ(a.grid.GetGameID(f.infoRow, f.WorkColumn()), b.grid.GetGameID(f.infoRow, f.WorkColumn()));
        }
    }

    CString FirstArea() {
        CPlayingAreas table(&Db());
        std::vector<CPlayingAreas::DisplayName> names;
        EXPECT_TRUE(table.ListPlayingAreaDisplayNames(names));
        return names.empty() ? CString() : names[0].text;
    }

    // The game of the bracket with that label.
    CQBGame Game(long lBracketID, const char* pszLabel) {
        CQBGames games(&Db());
        const CQBGame* found = games.GetPlayoffQBGameByQBBracketIDAndMatchUp(lBracketID, pszLabel, "");
        EXPECT_NE(found, nullptr) << pszLabel;
        return found ? *found : CQBGame();
    }

    // A score saved as the score window saves it: the sides it decides move on.
    void Play(long lGameID, const char* pszResult, int nHome, int nAway) {
        CQBScoreOperations scores(&Db());
        CQBGameScore score;
        score.result = pszResult;
        score.homeScore = nHome;
        score.awayScore = nAway;
        score.homeSportsmanship = score.awaySportsmanship = 4;
        EXPECT_TRUE(scores.SaveNewResult(lGameID, score)) << scores.GetErrorTitle() << " " << scores.GetLastError();
    }

    void ExpectNoOrphans() {
        std::vector<VkOrphan> orphans;
        CString error;
        ASSERT_TRUE(VkFindOrphans(Db(), Kind(), orphans, error)) << error;
        for (const VkOrphan& o : orphans) ADD_FAILURE() << VkOrphanText(o);
    }
};

// Among them a played bye whose BYE is on the top line and at home, its
// other side seeded: the seeds would make that side home, and its score
// the bye's. Each drawing shows every seed a stored game holds.
TEST_P(BracketSaveTest, EveryStoredBracketSavesBackUnchanged) {
    if (!Ready()) return;
    {
        CQBGames played(&Db());
        ASSERT_GT(played.Select("", "|s|played|e| = 1 AND |s|playoff|e| = 1 AND |s|home_team_id|e| > 0 AND "
                                    "|s|away_team_id|e| > 0", "|s|id|e|"), 0);
        CQBGame bye = *played.GetAt(0);
        const bool homeWon = BracketHomeSideWins(bye);
        bye.SetHomeHigh(true);
        bye.SetAwaySeed("4");
        bye.SetAwayTeamID(homeWon ? bye.GetHomeTeamID() : bye.GetAwayTeamID());
        if (homeWon) bye.playoff_away_team_name = bye.playoff_home_team_name;
        bye.SetHomeTeamID(-1);
        bye.playoff_home_team_name = "BYE (Double Forfeit)";
        bye.SetHomeSeed("");
        bye.SetResult("Forfeit");
        bye.SetHomeScore(0);
        bye.SetAwayScore(1);
        CQBGames games(&Db());
        ASSERT_TRUE(games.Update(&bye)) << games.GetLastError();
    }
    CQBBrackets brackets(&Db());
    ASSERT_GT(brackets.Select("", "", "|s|id|e|"), 2) << brackets.GetLastError();
    const std::vector<std::string> before = BracketRows();
    for (int b = 0; b < brackets.GetSize(); ++b) {
        CQBBracket bracket = *brackets.GetAt(b);
        SCOPED_TRACE(bracket.GetBracketAbbreviation().str());
        CBracketDrawing drawing = Stored(bracket.GetID());
        for (const CBracketFrame& f : BracketGameFrames(drawing)) {
            CQBGames games(&Db());
            if (games.GetQBGameByID(drawing.grid.GetGameID(f.infoRow, f.WorkColumn()), "", "") != 1) continue;
            const CQBGame& game = *games.GetAt(0);
            SCOPED_TRACE(game.GetMatchUp().str());
            for (const bool top : {true, false}) {
                const CString seed = top ? game.GetTopSeedText() : game.GetBottomSeedText();
                const int row = top ? f.TopRow() : f.BottomRow();
                if (seed.IsEmpty()) continue;
                EXPECT_EQ(drawing.grid.GetText(row, f.WorkColumn() + 2), seed) << top;
            }
        }
        const CBracketDrawing drawn = drawing;
        CBracketSave save(&Db());
        ASSERT_EQ(save.Save(bracket, drawing), BracketSaveResult::Saved) << m_notices.LastText();
        ExpectSameDrawing(drawing, drawn);
    }
    ExpectRows(before);
    EXPECT_EQ(m_notices.Count(), 0u) << m_notices.LastText();
    ExpectNoOrphans();
}

// Another program holds the SQLite database's write lock past the data
// source's timeout: the save stops before it writes and says why. It wrote
// without a transaction, and its first refused write named only a game.
TEST_P(BracketSaveTest, ALockedDatabaseStopsTheSaveAndSaysWhy) {
    if (!Ready() || !IsSQLite()) return;
    CQBBrackets brackets(&Db());
    ASSERT_GT(brackets.Select("", "", "|s|id|e|"), 0) << brackets.GetLastError();
    CQBBracket bracket = *brackets.GetAt(0);
    CBracketDrawing drawing = Stored(bracket.GetID());
    const std::vector<std::string> before = BracketRows();
    CDatabase holder;
    holder.Open(Engine().dsn.c_str());
    ASSERT_TRUE(holder.BeginTrans());
    CDatabase own;
    own.OpenEx(("Driver=SQLite3;Database=" + (vktest::TestFolder() / "test.db").string() + ";Timeout=100").c_str());
    CBracketSave save(&own);
    EXPECT_EQ(save.Save(bracket, drawing), BracketSaveResult::Failed);
    EXPECT_EQ(m_notices.LastText().Find("No transaction could be started. Nothing was changed."), 0)
        << m_notices.LastText();
    EXPECT_NE(m_notices.LastText().Find("database is locked"), -1) << m_notices.LastText();
    holder.Rollback();
    ExpectRows(before);
}

// Each option seeds a single- and a double-elimination bracket; each is
// saved (the losers side of a pair opens new, as the explorer opens it),
// and drawn again from the database it shows the same.
TEST_P(BracketSaveTest, NewBracketsOfEveryOptionSaveAndReopenTheSame) {
    if (!Ready()) return;
    struct Case {
        O option;
        const char* name;
    };
    const Case cases[] = {{O::AllEligible, "All"},     {O::TopRanked, "Top"},
                          {O::BlankBracket, "Blank"},  {O::TopPerDivision, "Division"},
                          {O::WinningPercentage, "Pct"}, {O::Wins, "Wins"}};
    Exec("UPDATE qb_sports SET last_accessed = '1999-01-01 00:00:00'");
    int n = 0;
    for (const Case& c : cases) {
        for (bool dbl : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (dbl ? " double" : " single"));
            CSeedingChoices choices;
            choices.option = c.option;
            choices.leagueID = 0;
            choices.topRanked = 5;
            choices.blankSeeds = 6;
            choices.perDivision = 2;
            choices.winningPercentage = 0.0;
            choices.wins = 0;
            const std::vector<CSeed> seeds = Seeds(choices);
            if (!BracketSizeError(static_cast<int>(seeds.size()), dbl).IsEmpty()) {
                ADD_FAILURE() << seeds.size() << " seeds";
                continue;
            }
            const CString abbreviation = CString::Sprintf("N%d", ++n);
            CQBBracket bracket = CSeedingLogic::MakeBracket(m_lSportID, CString(c.name) + (dbl ? " Double" : " Single"),
                                                            abbreviation, static_cast<int>(seeds.size()), dbl, 0);
            ASSERT_EQ(CSeedingLogic::Validate(bracket), "");
            CBracketDrawing drawing = NewDrawing(bracket, seeds);
            CBracketSave save(&Db());
            ASSERT_EQ(save.Save(bracket, drawing), BracketSaveResult::Saved) << m_notices.LastText();
            ASSERT_GT(bracket.GetID(), 0);
            ExpectSameDrawing(drawing, Stored(bracket.GetID()));
            if (!dbl) continue;

            CQBBrackets brackets(&Db());
            ASSERT_EQ(brackets.GetQBBracketByID(bracket.GetID() + 1, "", ""), 1);
            CQBBracket losers = *brackets.GetAt(0);
            ASSERT_TRUE(losers.GetLosersSide());
            CBracketDrawing losersDrawing = NewDrawing(losers, {});
            ASSERT_EQ(save.Save(losers, losersDrawing), BracketSaveResult::Saved) << m_notices.LastText();
            ExpectSameDrawing(losersDrawing, Stored(losers.GetID()));
            // The winners side's first championship game now takes the
            // losers side's champion from its final.
            const std::vector<CBracketFrame> losersFrames = BracketGameFrames(losersDrawing);
            const CBracketGrid& lg = losersDrawing.grid;
            const long finalID = lg.GetGameID(losersFrames.back().infoRow, losersFrames.back().WorkColumn());
            ASSERT_EQ(losersFrames.back().WorkColumn(), lg.GetColumnCount() - 6);
            CQBGames championship(&Db());
            const CQBGame* first = championship.GetPlayoffQBGameByQBBracketIDAndMatchUp(
                bracket.GetID(), CString::Sprintf("G%d", BracketSize(static_cast<int>(seeds.size()))), "");
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->GetPlayoffBottomTeamFrom(), finalID);
            // A losers-side slot fed by the winners side links to its game.
            CQBGames games(&Db());
            ASSERT_EQ(games.GetQBGameByID(lg.GetGameID(losersFrames[0].infoRow, losersFrames[0].WorkColumn()), "", ""),
                      1);
            EXPECT_LT(games.GetAt(0)->GetPlayoffTopTeamFrom(), 0);
        }
    }
    EXPECT_EQ(m_notices.Count(), 0u) << m_notices.LastText();
    ExpectNoOrphans();
    // The save marked the sport changed.
    CQBSports sports(&Db());
    ASSERT_EQ(sports.GetQBSportByID(m_lSportID, "", ""), 1);
    EXPECT_GT(sports.GetAt(0)->GetLastAccessed().GetYear(), 2000);
}

// A database failure at any one game rolls the whole save back: no bracket
// row, no game, and the drawing and row keep no id of the failed attempt;
// the next save starts again from the same state.
TEST_P(BracketSaveTest, AFailureAtAChosenGameLeavesNothing) {
    if (!Ready()) return;
    CSeedingChoices choices;
    choices.option = O::BlankBracket;
    choices.blankSeeds = 8;
    const std::vector<CSeed> seeds = Seeds(choices);
    const std::vector<std::string> before = BracketRows();
    for (const char* label : {"G1", "G5", "G9"}) {
        SCOPED_TRACE(label);
        CQBBracket bracket = CSeedingLogic::MakeBracket(m_lSportID, "Failing Cup", "FC", 8, true, -1);
        CBracketDrawing drawing = NewDrawing(bracket, seeds);
        const CBracketDrawing drawn = drawing;
        RefuseInDatabase("qb_games", "INSERT", "NEW." + Q("match_up") + " = '" + label + "'");
        m_notices.Clear();
        CBracketSave save(&Db());
        EXPECT_EQ(save.Save(bracket, drawing), BracketSaveResult::Failed);
        EXPECT_EQ(m_notices.LastText().Left(19), CString::Sprintf("Error saving game (%s)", label).Left(19));
        ExpectRows(before);
        EXPECT_EQ(bracket.GetID(), -1);
        EXPECT_EQ(bracket.GetBracketName(), "Failing Cup");
        for (const CBracketFrame& f : BracketGameFrames(drawing))
            EXPECT_EQ(drawing.grid.GetGameID(f.infoRow, f.WorkColumn()), drawn.grid.GetGameID(f.infoRow, f.WorkColumn()));
        DropRefusals();
    }
    // A stored bracket whose update fails at its final keeps every row.
    CQBBrackets brackets(&Db());
    ASSERT_GT(brackets.Select("", "", "|s|id|e|"), 0);
    CQBBracket stored = *brackets.GetAt(0);
    CBracketDrawing drawing = Stored(stored.GetID());
    const std::vector<CBracketFrame> frames = BracketGameFrames(drawing);
    for (const CBracketFrame& f : frames) drawing.grid.SetText(f.infoRow, f.WorkColumn() + 3, CString());
    RefuseInDatabase("qb_games", "UPDATE",
                     "NEW." + Q("match_up") + " = '" +
                         drawing.grid.GetText(frames.back().infoRow, frames.back().WorkColumn() + 2).str() + "'");
    CBracketSave save(&Db());
    EXPECT_EQ(save.Save(stored, drawing), BracketSaveResult::Failed);
    ExpectRows(before);
    DropRefusals();
}

// A date or time that does not read in the forms the program writes is
// refused, naming the game, and nothing is stored.
TEST_P(BracketSaveTest, InformationThatDoesNotReadIsRefused) {
    if (!Ready()) return;
    const CString area = FirstArea();
    struct Case {
        const char* date;
        const char* time;
        bool saved;
    };
    const Case cases[] = {
        {"3/7/2031", "6:30 PM", true},    {"03/07/2031", "06:30 PM", true}, {"3/7/2031", "18:30", true},
        {"2/30/2031", "6:30 PM", false},  {"7.3.2031", "6:30 PM", false},  {"3/7/31", "6:30 PM", false},
        {"3/7/2031", "13:30 PM", false},  {"3/7/2031", "noon", false},      {"tomorrow", "6:30 PM", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        const std::vector<std::string> before = BracketRows();
        CQBBracket bracket = CSeedingLogic::MakeBracket(m_lSportID, "Dated Cup", "DC", 2, false, -1);
        CBracketDrawing drawing = NewDrawing(bracket, {{-1, "Seed 1"}, {-1, "Seed 2"}});
        const std::vector<CBracketFrame> frames = BracketGameFrames(drawing);
        ASSERT_EQ(frames.size(), 1u);
        SetBracketInformation(drawing.grid, frames[0], BracketInfoText(c.date, c.time, area));
        m_notices.Clear();
        CBracketSave save(&Db());
        const BracketSaveResult result = save.Save(bracket, drawing);
        if (!c.saved) {
            EXPECT_EQ(result, BracketSaveResult::Failed);
            EXPECT_GE(m_notices.LastText().Find("Game G1 "), 0) << m_notices.LastText();
            ExpectRows(before);
            continue;
        }
        ASSERT_NE(result, BracketSaveResult::Failed) << m_notices.LastText();
        CQBGames games(&Db());
        ASSERT_EQ(games.GetQBGameByID(drawing.grid.GetGameID(frames[0].infoRow, frames[0].WorkColumn()), "", ""), 1);
        const CQBGame& game = *games.GetAt(0);
        EXPECT_EQ(game.GetGameTime().Format("%Y-%m-%d %H:%M"), "2031-03-07 00:00");
        EXPECT_EQ(game.GetStartTime().Format("%H:%M"), "18:30");
        EXPECT_GT(game.GetPlayingAreaID(), 0);
        CQBBrackets brackets(&Db());
        ASSERT_TRUE(brackets.Delete(bracket.GetID())) << brackets.GetLastError();
    }
}

// The better seed plays at home, whichever slot it is in; equal seeds put
// the bottom team at home, no seeds the top team. The end time follows the
// sport's game length.
TEST_P(BracketSaveTest, TheBetterSeedIsHome) {
    if (!Ready()) return;
    Exec("UPDATE qb_sports SET default_hour = 0, default_minute = 50");
    struct Case {
        const char* top;
        const char* bottom;
        bool homeHigh;
        const char* homeSeed;
        const char* awaySeed;
    };
    const Case cases[] = {
        {"4", "5", true, "4", "5"}, {"5", "4", false, "4", "5"}, {"3", "3", false, "3", "3"},
        {"", "", true, "", ""},     {"", "2", false, "2", ""},   {"2", "", true, "2", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.top) + " v " + c.bottom);
        CQBBracket bracket = CSeedingLogic::MakeBracket(m_lSportID, CString::Sprintf("Seeded %d", ++n),
                                                        CString::Sprintf("S%d", n), 2, false, -1);
        CBracketDrawing drawing = NewDrawing(bracket, {{-1, "Top"}, {-1, "Bottom"}});
        const CBracketFrame f = BracketGameFrames(drawing).at(0);
        drawing.grid.SetText(f.TopRow(), f.WorkColumn() + 2, c.top);
        drawing.grid.SetText(f.BottomRow(), f.WorkColumn() + 2, c.bottom);
        drawing.grid.SetText(f.TopRow(), f.WorkColumn() + 3, "Top");
        drawing.grid.SetText(f.BottomRow(), f.WorkColumn() + 3, "Bottom");
        SetBracketInformation(drawing.grid, f, BracketInfoText("1/2/2031", "11:30 PM", ""));
        CBracketSave save(&Db());
        ASSERT_EQ(save.Save(bracket, drawing), BracketSaveResult::Saved) << m_notices.LastText();
        CQBGames games(&Db());
        ASSERT_EQ(games.GetQBGameByID(drawing.grid.GetGameID(f.infoRow, f.WorkColumn()), "", ""), 1);
        const CQBGame& game = *games.GetAt(0);
        EXPECT_EQ(game.GetHomeHigh(), c.homeHigh);
        EXPECT_EQ(game.GetHomeSeed(), c.homeSeed);
        EXPECT_EQ(game.GetAwaySeed(), c.awaySeed);
        EXPECT_EQ(game.GetPlayoffHomeTeamName(), c.homeHigh ? "Top" : "Bottom");
        EXPECT_EQ(game.GetEndTime().Format("%H:%M"), "00:19");
        EXPECT_EQ(game.GetPlayingAreaID(), -1);
    }
}

// A team set in the game panel takes the seed it has in the bracket's
// first round, or none, and the better seed is home. A game whose team the
// user set but another user scored meanwhile (on a connection of his own)
// keeps its teams and result: the save stores the rest, and names the game
// whose change it did not store for the window to tell.
TEST_P(BracketSaveTest, ATeamSetInThePanelTakesItsFirstRoundSeedUnlessTheGameWasScoredMeanwhile) {
    if (!Ready()) return;
    const std::vector<CSeed> ranked = TopRankedSeeds(5);
    ASSERT_EQ(ranked.size(), 5u);
    CQBBracket bracket = CSeedingLogic::MakeBracket(m_lSportID, "Panel Cup", "PC", 4, false, -1);
    CBracketDrawing drawing = NewDrawing(bracket, {ranked.begin(), ranked.begin() + 4});
    CBracketSave save(&Db());
    ASSERT_EQ(save.Save(bracket, drawing), BracketSaveResult::Saved) << m_notices.LastText();
    drawing = Stored(bracket.GetID());
    const std::vector<CBracketFrame> frames = BracketGameFrames(drawing);
    ASSERT_GE(frames.size(), 2u);
    const CBracketFrame a = frames[0], b = frames[1];
    const int c = a.WorkColumn();
    ASSERT_EQ(b.WorkColumn(), c);
    const CBracketGrid& grid = drawing.grid;
    auto stored = [&](const CBracketFrame& f) {
        CQBGames games(&Db());
        EXPECT_EQ(games.GetQBGameByID(grid.GetGameID(f.infoRow, c), "", ""), 1);
        return games.GetSize() > 0 ? *games.GetAt(0) : CQBGame();
    };
    // a's top slot gets a team from outside the bracket (no seed), its
    // bottom slot b's bottom team (the seed that team has): the bottom
    // slot is home.
    const CString outsider = ranked[4].name, moved = grid.GetText(b.BottomRow(), c + 3);
    const long movedID = grid.GetTeamID(b.BottomRow(), c);
    ASSERT_GT(movedID, 0);
    const CString movedSeed = grid.GetText(b.BottomRow(), c + 2);
    ASSERT_GT(BracketNumber(movedSeed), 0);
    SetBracketTeam(drawing.grid, a, true, outsider, ranked[4].id);
    SetBracketTeam(drawing.grid, a, false, moved, movedID);
    // b's top slot gets the outsider too, while another user scores b.
    SetBracketTeam(drawing.grid, b, true, outsider, ranked[4].id);
    const CQBGame before = stored(b);
    {
        CDatabase other;
        other.Open(Engine().dsn.c_str());
        ASSERT_EQ(vktest::SaveNewScore(other, before.GetID(), 4, 1), "");
    }
    ASSERT_EQ(save.Save(bracket, drawing), BracketSaveResult::Saved) << m_notices.LastText();
    EXPECT_TRUE(save.WasOvertaken());
    EXPECT_EQ(m_notices.Count(), 0u) << m_notices.LastText();
    EXPECT_EQ(save.GetOvertakenGames(), std::vector<CString>({grid.GetText(b.infoRow, c + 2)}));

    const CQBGame after = stored(b);
    EXPECT_TRUE(after.GetPlayed());
    EXPECT_EQ(after.GetHomeTeamID(), before.GetHomeTeamID());
    EXPECT_EQ(after.GetAwayTeamID(), before.GetAwayTeamID());
    EXPECT_EQ(after.GetHomeSeed(), before.GetHomeSeed());
    EXPECT_EQ(after.GetHomeScore(), 4);

    const CQBGame first = stored(a);
    EXPECT_FALSE(first.GetHomeHigh());
    EXPECT_EQ(first.GetHomeTeamID(), movedID);
    EXPECT_EQ(first.GetHomeSeed(), movedSeed);
    EXPECT_EQ(first.GetAwayTeamID(), ranked[4].id);
    EXPECT_EQ(first.GetAwaySeed(), "");
    // The saved drawing shows the seeds stored.
    EXPECT_EQ(drawing.grid.GetText(a.TopRow(), c + 2), "");
    EXPECT_EQ(drawing.grid.GetText(a.BottomRow(), c + 2), movedSeed);
}

// A team set in the game panel back into its own game, which is not in the
// first round of its bracket, keeps the seed stored with it: a seed with a
// bye in its second-round game, and a team on a losers side (the winner of
// its first round there against the team that dropped from the winners
// side's second round). Every stored row stays as it was.
TEST_P(BracketSaveTest, ATeamSetBackIntoItsOwnLaterGameKeepsTheSeedStoredWithIt) {
    if (!Ready()) return;
    struct Case {
        const char* name;
        const char* abbreviation;
        int teams;
        bool doubleElimination;
        // Played before the side is reopened: bracket (0 the first, 1 its
        // losers side) and label.
        std::vector<std::pair<int, const char*>> played;
    };
    const Case cases[] = {
        {"Bye Cup", "BY", 6, false, {}},
        {"Drop Cup", "DR", 4, true, {{0, "G1"}, {0, "G2"}, {1, "G1"}, {0, "G3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CSeed> seeds = TopRankedSeeds(c.teams);
        ASSERT_EQ(seeds.size(), size_t(c.teams));
        CQBBracket bracket = CSeedingLogic::MakeBracket(m_lSportID, c.name, c.abbreviation, c.teams,
                                                        c.doubleElimination, 0);
        CBracketDrawing drawing = NewDrawing(bracket, seeds);
        CBracketSave save(&Db());
        ASSERT_EQ(save.Save(bracket, drawing), BracketSaveResult::Saved) << m_notices.LastText();
        long side = bracket.GetID();
        if (c.doubleElimination) {
            CQBBrackets brackets(&Db());
            ASSERT_EQ(brackets.GetQBBracketByID(++side, "", ""), 1);
            CQBBracket losers = *brackets.GetAt(0);
            ASSERT_TRUE(losers.GetLosersSide());
            CBracketDrawing losersDrawing = NewDrawing(losers, {});
            ASSERT_EQ(save.Save(losers, losersDrawing), BracketSaveResult::Saved) << m_notices.LastText();
        }
        for (const auto& [b, label] : c.played) Play(Game(bracket.GetID() + b, label).GetID(), "<none>", 5, 2);

        drawing = Stored(side);
        const std::vector<CBracketFrame> frames = BracketGameFrames(drawing);
        int setBack = 0;
        for (const CBracketFrame& f : frames) {
            if (f.WorkColumn() == frames.front().WorkColumn()) continue;
            for (const bool top : {true, false}) {
                const int row = top ? f.TopRow() : f.BottomRow();
                const long team = drawing.grid.GetTeamID(row, f.WorkColumn());
                if (team <= 0) continue;
                ASSERT_GT(BracketNumber(drawing.grid.GetText(row, f.WorkColumn() + 2)), 0);
                SetBracketTeam(drawing.grid, f, top, drawing.grid.GetText(row, f.WorkColumn() + 3), team);
                ++setBack;
            }
        }
        EXPECT_EQ(setBack, 2);
        const std::vector<std::string> before = BracketRows();
        CQBBrackets brackets(&Db());
        ASSERT_EQ(brackets.GetQBBracketByID(side, "", ""), 1);
        CQBBracket row = *brackets.GetAt(0);
        ASSERT_EQ(save.Save(row, drawing), BracketSaveResult::Saved) << m_notices.LastText();
        ExpectRows(before);
    }
    EXPECT_EQ(m_notices.Count(), 0u) << m_notices.LastText();
}

// What a save that stored all but the teams set for games scored meanwhile
// says: which games, that the rest was stored, and whether the window shows
// the stored games or is to be opened again.
TEST(BracketOvertakenText, NamesTheGamesAndWhatTheWindowShows) {
    const struct {
        std::vector<CString> games;
        bool shown;
        const char* text;
    } cases[] = {
        {{"G1"}, true,
         "The team set in the game panel for game G1 was not stored: another user scored the game meanwhile.\r\n\r\n"
         "The save's other changes were stored. The window now shows the games as they are stored."},
        {{"G1", "G3"}, false,
         "The teams set in the game panel for games G1, G3 were not stored: another user scored those games "
         "meanwhile.\r\n\r\nThe save's other changes were stored. Close the window and open it again to see the "
         "games as they are stored."},
    };
    for (const auto& c : cases) EXPECT_EQ(BracketOvertakenText(c.games, c.shown), c.text);
}

// After the save each scheduled game is checked against the other games of
// its playing area: the user is asked once, and Yes names the game to go
// back to; the save stays.
TEST_P(BracketSaveTest, AnAreaClashIsAskedAboutAfterTheSave) {
    if (!Ready()) return;
    const CString area = FirstArea();
    const COleDateTime day = COleDateTime::GetCurrentTime() + COleDateTimeSpan(3, 0, 0, 0);
    const CString info = BracketInfoText(day.Format(kBracketDateFormat), "07:00 PM", area);
    auto schedule = [&](const char* name, const char* abbreviation, CQBBracket& bracket) {
        bracket = CSeedingLogic::MakeBracket(m_lSportID, name, abbreviation, 4, false, -1);
        CBracketDrawing drawing = NewDrawing(bracket, {{-1, "A"}, {-1, "B"}, {-1, "C"}, {-1, "D"}});
        for (const CBracketFrame& f : BracketGameFrames(drawing)) SetBracketInformation(drawing.grid, f, info);
        return drawing;
    };
    CQBBracket first;
    CBracketDrawing drawing = schedule("First Cup", "F1", first);
    m_notices.QueueAnswer(IDNO);
    m_notices.QueueAnswer(IDYES);
    CBracketSave save(&Db());
    // The bracket's own games clash with each other: the first question is
    // answered No, the second Yes, and no third is asked.
    ASSERT_EQ(save.Save(first, drawing), BracketSaveResult::Reschedule);
    ASSERT_EQ(m_notices.Count(), 2u);
    const auto notices = m_notices.Notices();
    EXPECT_EQ(notices[0].caption, "Information");
    EXPECT_GE(notices[0].text.Find("Conflicts with:"), 0);
    EXPECT_GE(notices[0].text.Find("\tBracket:\t\tFirst Cup\n"), 0) << notices[0].text;
    EXPECT_GE(notices[0].text.Find("\tTime:\t\t07:00 PM\n"), 0) << notices[0].text;
    const std::vector<CBracketFrame> frames = BracketGameFrames(drawing);
    const long second = drawing.grid.GetGameID(frames[1].infoRow, frames[1].WorkColumn());
    EXPECT_EQ(save.GetRescheduleGameID(), second);
    EXPECT_EQ(BracketFrameOfGame(drawing, second).infoRow, frames[1].infoRow);
    EXPECT_EQ(Count("qb_games", "|s|qb_bracket_id|e| = " + CString::Sprintf("%ld", first.GetID())), 3);
}

// A save marks its sport changed: the next full run of the generator,
// which rewrites only the sports changed since their pages were written,
// puts the new bracket on the site.
TEST_P(BracketSaveTest, ASavedBracketIsOnTheSiteAfterTheNextFullRun) {
    if (!Ready()) return;
    namespace fs = std::filesystem;
    const fs::path pages = m_folder->Path() / "pages";
    ASSERT_EQ(vktest::InstallGenerator(Db(), Kind(), m_folder->Path(), pages), "");
    auto bracketPages = [&] {
        std::string all;
        for (const auto& e : fs::directory_iterator(pages))
            if (e.path().filename().string().find("Bracket.html") != std::string::npos)
                all += vktest::ReadWholeFile(e.path());
        return all;
    };
    vktest::ProgramRun run = vktest::RunFullSite(m_folder->Path());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // Every sport's pages written since its last change.
    Exec("UPDATE " + Q("qb_sports") + " SET " + Q("last_accessed") + " = " +
         CVkUFunctions::FormatSQLDateTime(COleDateTime(2020, 1, 1, 0, 0, 0), Kind()).str() + ", " +
         Q("last_web_creation") + " = " +
         CVkUFunctions::FormatSQLDateTime(COleDateTime(2020, 1, 2, 0, 0, 0), Kind()).str());

    CQBBracket bracket = CSeedingLogic::MakeBracket(m_lSportID, "Summer Classic", "SUM", 4, false, -1);
    const std::vector<CSeed> seeds = TopRankedSeeds(4);
    ASSERT_EQ(seeds.size(), 4u);
    CBracketDrawing drawing = NewDrawing(bracket, seeds);
    CBracketSave save(&Db());
    ASSERT_EQ(save.Save(bracket, drawing), BracketSaveResult::Saved) << m_notices.LastText();
    run = vktest::RunFullSite(m_folder->Path());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::string html = bracketPages();
    EXPECT_NE(html.find("Summer Classic"), std::string::npos) << run.out;
    for (const CSeed& seed : seeds)
        EXPECT_NE(html.find(HtmlEscape(seed.name).str()), std::string::npos) << seed.name.str();
}

// A losers side saved after winners-side games were played: at once it
// holds the loser of every played game that feeds it (a double forfeit's
// bye, and the bye of the game that forfeit left, among them), the slots
// of the games still to play keep their place holders, a save again leaves
// every row as it is, and the games still to play fill their slots as they
// are scored, to the champion. The standings stay what the games count.
TEST_P(BracketSaveTest, ALosersSideSavedLateHoldsTheLosersAlreadyDecided) {
    if (!Ready()) return;
    const std::vector<CSeed> seeds = TopRankedSeeds(8);
    ASSERT_EQ(seeds.size(), 8u);
    CQBBracket winners = CSeedingLogic::MakeBracket(m_lSportID, "Late Cup", "LT", 8, true, 0);
    CBracketDrawing drawing = NewDrawing(winners, seeds);
    CBracketSave save(&Db());
    ASSERT_EQ(save.Save(winners, drawing), BracketSaveResult::Saved) << m_notices.LastText();
    const long w = winners.GetID(), l = w + 1;
    for (const char* label : {"G1", "G2", "G3"}) Play(Game(w, label).GetID(), "<none>", 5, 2);
    Play(Game(w, "G4").GetID(), "Double Forfeit", 0, 0);
    ASSERT_TRUE(Game(w, "G6").IsDoubleBye());

    CQBBrackets brackets(&Db());
    ASSERT_EQ(brackets.GetQBBracketByID(l, "", ""), 1);
    CQBBracket losers = *brackets.GetAt(0);
    ASSERT_TRUE(losers.GetLosersSide());
    CBracketDrawing losersDrawing = NewDrawing(losers, {});
    ASSERT_EQ(save.Save(losers, losersDrawing), BracketSaveResult::Saved) << m_notices.LastText();
    EXPECT_EQ(m_notices.Count(), 0u) << m_notices.LastText();

    // Each slot fed by the winners side: the loser of a played game (the
    // bye of the double forfeit and of the game it left), else the place
    // holder.
    const char* bye = "BYE (Double Forfeit)";
    int placed = 0, byes = 0, waiting = 0;
    CQBGames losersGames(&Db());
    ASSERT_EQ(losersGames.GetQBGamesByQBBracketID(l, "", "|s|id|e|", ""), 6);
    for (int i = 0; i < losersGames.GetSize(); ++i) {
        const CQBGame& g = *losersGames.GetAt(i);
        for (const bool top : {true, false}) {
            const long link = top ? g.GetPlayoffTopTeamFrom() : g.GetPlayoffBottomTeamFrom();
            if (link >= 0) continue;
            const bool home = top == g.GetHomeHigh();
            const long team = home ? g.GetHomeTeamID() : g.GetAwayTeamID();
            const CString name = home ? g.GetPlayoffHomeTeamName() : g.GetPlayoffAwayTeamName();
            CQBGames feeding(&Db());
            ASSERT_EQ(feeding.GetQBGameByID(-link, "", ""), 1);
            const CQBGame& from = *feeding.GetAt(0);
            SCOPED_TRACE(std::string(g.GetMatchUp().str()) + " from " + from.GetMatchUp().str());
            if (from.GetMatchUp() == "G4" || from.GetMatchUp() == "G6") {
                EXPECT_EQ(name, bye);
                ++byes;
            } else if (from.GetPlayed()) {
                EXPECT_EQ(team, BracketHomeSideWins(from) ? from.GetAwayTeamID() : from.GetHomeTeamID());
                EXPECT_GT(team, 0);
                ++placed;
            } else {
                EXPECT_EQ(team, -1);
                EXPECT_EQ(name, "Loser LTW::" + from.GetMatchUp());
                ++waiting;
            }
        }
    }
    EXPECT_EQ(placed, 3);
    EXPECT_EQ(byes, 2);
    EXPECT_EQ(waiting, 2);
    EXPECT_EQ(vktest::StandingsRecountMismatches(Db()), std::vector<std::string>());

    // Saved again from the window's drawing, which still shows the place
    // holders: no row changes.
    const std::vector<std::string> saved = BracketRows();
    CBracketDrawing again = losersDrawing;
    ASSERT_EQ(save.Save(losers, again), BracketSaveResult::Saved) << m_notices.LastText();
    ExpectRows(saved);

    // Every game whose two teams are known is played, until none is left.
    const CString both = CString::Sprintf("|s|qb_bracket_id|e| IN (%ld, %ld)", w, l);
    for (int round = 0; round < 20; ++round) {
        CQBGames open(&Db());
        const CString known = " AND |s|played|e| = 0 AND |s|home_team_id|e| > 0 AND |s|away_team_id|e| > 0";
        ASSERT_GE(open.Select("id", both + known, "|s|id|e|"), 0);
        if (open.GetSize() == 0) break;
        Play(open.GetAt(0)->GetID(), "<none>", 6, 3);
        ASSERT_EQ(vktest::StandingsRecountMismatches(Db()), std::vector<std::string>());
    }
    EXPECT_EQ(Count("qb_games", both + " AND |s|played|e| = 0"), 0);
    const CQBGame championship = Game(w, "G8");
    EXPECT_TRUE(championship.GetPlayed());
    EXPECT_GT(championship.GetHomeTeamID(), 0);
    EXPECT_GT(championship.GetAwayTeamID(), 0);
    EXPECT_EQ(m_notices.Count(), 0u) << m_notices.LastText();
    ExpectNoOrphans();
}

VK_INSTANTIATE_DB_TEST(BracketSaveTest);

}  // namespace
