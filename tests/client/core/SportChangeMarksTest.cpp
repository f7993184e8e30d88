// Every operation that changes what a sport's pages show marks the sport
// changed in its own transaction: its last_accessed moves to now while its
// last_web_creation stays, so that the generator's next full run rewrites
// its pages; the sports it did not touch keep both stamps. One row per kind
// of operation, each saved through the operation the windows call.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/client/core/CampusFixture.h"
#include "tests/client/core/participants/ParticipantValuesShown.h"
#include "tests/common/ConnectionCount.h"
#include "tests/common/GeneratorRun.h"
#include "client/core/shell/ClientState.h"
#include "client/core/setup/DaysOfPlayLogic.h"
#include "util/DialogModes.h"
#include "client/core/setup/DivisionLogic.h"
#include "client/core/shell/ClientCommands.h"
#include "client/core/shell/ExplorerCommands.h"
#include "desktop/core/FacilityEditor.h"
#include "desktop/core/PlayingAreaEditor.h"
#include "desktop/core/WebColorSettings.h"
#include "client/core/reports/GameOfTheDayLogic.h"
#include "client/core/reports/LeadersReport.h"
#include "client/core/setup/LeaguesLogic.h"
#include "platform/Notice.h"
#include "util/HtmlFile.h"
#include "client/core/participants/ParticipantEditor.h"
#include "data/QBDivisions.h"
#include "data/QBTeams.h"
#include "data/QBScoreOperations.h"
#include "data/QBSports.h"
#include "client/core/scores/RosterLogic.h"
#include "client/core/schedules/Schedule.h"
#include "client/core/schedules/ScheduleSave.h"
#include "tests/common/TestFiles.h"
#include "util/VkUFunctions.h"

namespace {

// Each test saves, deletes or recalculates through the classes under test and then checks which
// sports were marked changed. SetUp picks one sport that keeps statistics, with a team and
// division of it, and the small lookup helpers query the database afresh at each call, so they
// follow what earlier steps changed. Within a test the stamps are first set back with
// PublishedLongAgo, then the change is made, then ExpectMarked compares the marked sports with the
// expected set. The last test goes further and runs the site generator twice to see the mark take
// effect on a page.
class SportChangeMarksTest : public vktest::CampusTest {
protected:
    // Stops early when the database is not ready, which leaves the team and division at -1; the
    // tests therefore ask Ready() again before they use either.
    void SetUp() override {
        CampusTest::SetUp();
        if (!Ready()) return;
        // From here until TearDown notices go to m_notices, so a notice raised by an operation
        // under test is recorded there.
        m_sink = std::make_unique<CScopedNoticeSink>(m_notices);
        // The sport that keeps statistics, a team of it with its division,
        // and the team's games.
        m_lSportID = Long("SELECT MIN(|s|id|e|) FROM |s|qb_sports|e| WHERE |s|statistics|e| = 1");
        ASSERT_GT(m_lSportID, 0);
        m_lTermID = Long(CString::Sprintf("SELECT |s|term_id|e| FROM |s|qb_sports|e| WHERE |s|id|e| = %ld", m_lSportID));
        // The team must have a roster and a played home game outside the playoffs, because
        // Player() and PlayedGame() look for exactly those rows. With a team lacking either, most
        // rows of the tests would have nothing to work on.
        m_lTeam = Long(CString::Sprintf(
            "SELECT MIN(t.|s|id|e|) FROM |s|qb_teams|e| t INNER JOIN |s|qb_divisions|e| d ON t.|s|qb_division_id|e| = "
            "d.|s|id|e| INNER JOIN |s|qb_leagues|e| l ON d.|s|qb_league_id|e| = l.|s|id|e| WHERE l.|s|qb_sport_id|e| = "
            "%ld AND EXISTS (SELECT r.|s|id|e| FROM |s|qb_rosters|e| r WHERE r.|s|qb_team_id|e| = t.|s|id|e|) AND "
            "EXISTS (SELECT g.|s|id|e| FROM |s|qb_games|e| g WHERE g.|s|home_team_id|e| = t.|s|id|e| AND "
            "g.|s|played|e| = 1 AND g.|s|playoff|e| = 0)",
            m_lSportID));
        ASSERT_GT(m_lTeam, 0);
        m_lDivision = Long(CString::Sprintf("SELECT |s|qb_division_id|e| FROM |s|qb_teams|e| WHERE |s|id|e| = %ld", m_lTeam));
        // The operations of the client also depend on global state: the current sport and the
        // user's rights. The rights to add and delete on rosters and to add and edit divisions are
        // granted here for the saves that follow.
        g_lSportID = m_lSportID;
        g_CurrentRights.SetAddRoster(true);
        g_CurrentRights.SetDeleteRoster(true);
        g_CurrentRights.SetAddDivision(true);
        g_CurrentRights.SetEditDivision(true);
    }
    void TearDown() override {
        // The sink goes before the base class tears down its part. After an early return from
        // SetUp the pointer is still null, and resetting it does nothing.
        m_sink.reset();
        CampusTest::TearDown();
    }

    // Queries are written with |s| and |e| around table and column names; they are turned into the
    // quoting of the engine under test, so that one text serves every engine the suite runs on.
    long Long(const CString& sql) { return vktest::QueryLong(Db(), CVkUFunctions::SQLColumnEscape(sql, Kind()).str()); }
    // A played league game of the team.
    long PlayedGame() {
        // The lowest id is taken at the time of the call. Once that game's result is deleted the
        // same call gives another game, so a caller that needs the same game twice must keep the
        // id.
        return Long(CString::Sprintf("SELECT MIN(|s|id|e|) FROM |s|qb_games|e| WHERE |s|home_team_id|e| = %ld AND "
                                     "|s|playoff|e| = 0 AND |s|played|e| = 1",
                                     m_lTeam));
    }
    long OfSport(const char* table) {
        // The table name goes into the query as it is, so it must be a table with a qb_sport_id
        // column. The lowest id is looked up anew each time and moves on when that row is deleted.
        return Long(CString::Sprintf("SELECT MIN(|s|id|e|) FROM |s|%s|e| WHERE |s|qb_sport_id|e| = %ld", table,
                                     m_lSportID));
    }
    long Player() {
        // Gives the lowest participant id on the team's roster now. After that player is removed
        // the next call names a different one.
        return Long(CString::Sprintf("SELECT MIN(|s|participant_id|e|) FROM |s|qb_rosters|e| WHERE |s|qb_team_id|e| = %ld",
                                     m_lTeam));
    }
    // The editor of the rostered participant, loaded as the dialog loads it.
    bool LoadPlayer(CParticipantEditor& editor, long lID, CString& e) {
        if (editor.Load(lID)) return true;
        e = "no participant";
        return false;
    }
    // The sport's first day of play read and saved as the dialog does it,
    // the text added to its name ("" saves it as read).
    bool SaveDayOfPlay(const char* pszAdded, CString& e) {
        long id = OfSport("qb_day_of_plays");
        CDayOfPlayForm form;
        bool found = false;
        std::vector<CDayOfPlayDate> dates;
        CDayOfPlayLoaded loaded;
        if (!CDaysOfPlayLogic::Load(id, form, found, dates, e, &loaded) || !found) return false;
        // The name is the sole field altered, and adding "" leaves the form equal to what was
        // read. That lets one helper serve both the rows that must write and the rows that must
        // not.
        form.name += pszAdded;
        // What Load put into the loaded record is handed back to Save, so both calls must share
        // the same record.
        return CDaysOfPlayLogic::Save(m_lSportID, false, id, form, dates, e, &loaded);
    }

    // Declared before m_sink, which refers to it: members are destroyed in reverse order, so the
    // sink is gone before the recorder it writes to.
    CRecordingNoticeSink m_notices;
    std::unique_ptr<CScopedNoticeSink> m_sink;
    long m_lTeam = -1;
    long m_lDivision = -1;
};

// The rows run in table order on one database, and each works on what the rows before it left. The
// expected sports are settled before a row's change, and the stamps are set back before each row
// so that an earlier mark cannot pass for a later one.
TEST_P(SportChangeMarksTest, EveryOperationMarksItsSportChangedAndKeepsItsWebCreationStamp) {
    if (!Ready()) return;
    CQBScoreOperations scores(&Db());
    long unscored = -1;  // the game whose score was deleted
    CQBGameScore score;
    score.result = "7-3";
    score.homeScore = 7;
    score.awayScore = 3;
    score.homeSportsmanship = score.awaySportsmanship = 4.0;
    // Builds a fresh roster object at each call, so no row sees state held by an earlier one. The
    // statistics row makes its own instead, because it must also name a game.
    auto roster = [&] { return CRosterLogic(m_lTeam, m_lTermID, m_lSportID); };
    auto rosterFailure = [](const CRosterError& e) { return CString(e.title) + " " + e.text; };
    CLeaguesLogic leagues(m_lSportID, VK_MODE_EDIT);
    auto deletion = [](CDeletePlan::Kind kind, long id) {
        CDeletePlan plan;
        plan.kind = kind;
        plan.id = id;
        return plan;
    };

    // Both scopes choose a played game of the fixture's team; only the per-sport scope names the
    // sport, the other passes -1. Both rows still expect the team's sport to be the one marked.
    auto storeGameOfTheDay = [&](int scope, CString& e) {
        CGameOfTheDayChoice choice;
        choice.scope = scope;
        choice.sportID = scope == CGameOfTheDayLogic::kPerSport ? m_lSportID : -1;
        choice.gameID = PlayedGame();
        choice.header = "Game of the Day";
        long previous = -1;
        return CGameOfTheDayLogic::Store(choice, previous, e) == CGameOfTheDayLogic::StoreResult::Stored;
    };

    // The expected sports are chosen in this order: the sports function if there is one, else
    // sportID if above 0, else the team's sport. The defaults let a plain row give just its name
    // and its change.
    struct Case {
        const char* what;
        // Makes the change; false with the reason.
        std::function<bool(CString&)> change;
        // A participant's sports are all those on whose rosters he stands.
        bool othersTouched = false;
        // The sport marked, when not the one of the team.
        long sportID = 0;
        // The sports marked, read before the change, when more than one.
        std::function<std::set<long>()> sports = nullptr;
    };
    // The playing area of a played game of the team, and its facility;
    // the sports with a game on them (found through their games).
    const long area = Long(CString::Sprintf("SELECT |s|playing_area_id|e| FROM |s|qb_games|e| WHERE |s|id|e| = %ld",
                                            PlayedGame()));
    // Area and facility are read once, before any row runs, since later rows move the game to
    // another area and delete the facility.
    const long facility =
        Long(CString::Sprintf("SELECT |s|facility_id|e| FROM |s|playing_areas|e| WHERE |s|id|e| = %ld", area));
    ASSERT_GT(facility, 0);
    // Returns a function instead of a set, so the query runs when the row's turn comes and counts
    // the games as they are then. The condition is captured by value because the callers pass a
    // temporary string.
    auto sportsOfGames = [this](const CString& where) { return [this, where] { return SportsOfGamesWhere(where); }; };
    const auto areaSports = sportsOfGames(CString::Sprintf("|s|playing_area_id|e| = %ld", area));
    // Covers games on any area of the facility, not just on the one renamed above it, since the
    // facility is shared by all of them.
    const auto facilitySports = sportsOfGames(CString::Sprintf(
        "|s|playing_area_id|e| IN (SELECT |s|id|e| FROM |s|playing_areas|e| WHERE |s|facility_id|e| = %ld)", facility));
    // Another area: a played game of the team is moved onto it (by hand,
    // marking nothing) just before the area is deleted, and the sports
    // that then have a game on it are those marked.
    const long otherArea =
        Long(CString::Sprintf("SELECT MIN(|s|id|e|) FROM |s|playing_areas|e| WHERE |s|id|e| <> %ld", area));
    ASSERT_GT(otherArea, 0);
    // Asking for this set also changes data: it moves the game first and reads the sports second.
    // That order ensures at least one sport has a game on the area; otherwise the set could be
    // empty and the row would stop at the check in the loop.
    auto otherAreaSports = [&] {
        Exec("UPDATE " + Q("qb_games") + " SET " + Q("playing_area_id") + " = " + std::to_string(otherArea) +
             " WHERE " + Q("id") + " = " + std::to_string(PlayedGame()));
        return SportsOfGamesWhere(CString::Sprintf("|s|playing_area_id|e| = %ld", otherArea));
    };
    auto everySport = [this] { return EverySport(); };
    // The colour pane's save of the sport's colours (its own row, or the
    // master row it shows until it has one), with one colour changed.
    auto saveColours = [&](bool allSports, CString& e) {
        CWebColorSettings pane;
        if (!pane.LoadColors(m_lSportID, e)) {
            if (e.IsEmpty()) e = "no colours";
            return false;
        }
        // A copy is edited, so the pane's own row stays as it was loaded.
        CQBWebSettingColor colours = pane.m_rowColors;
        // The colour must differ from the stored one or there would be nothing to write. A stored
        // #123456 becomes #654321, and any other value becomes #123456, so repeated calls in the
        // later rows each make a real change.
        colours.SetHyperlink(colours.GetHyperlink() == "#123456" ? "#654321" : "#123456");
        return pane.Save(colours, allSports, m_lSportID, e);
    };
    // The sample's brackets need not be of that sport.
    const long bracket = Long("SELECT MIN(|s|id|e|) FROM |s|qb_brackets|e|");
    // Read before the rows run, because one of them deletes the bracket and its sport could not be
    // looked up afterwards.
    const long bracketSport =
        Long(CString::Sprintf("SELECT |s|qb_sport_id|e| FROM |s|qb_brackets|e| WHERE |s|id|e| = %ld", bracket));
    // A value of 0 would also be taken by the loop for "the team's sport" and test the wrong one.
    ASSERT_GT(bracketSport, 0);
    // The order of the rows matters: the new score needs the game whose score was just deleted,
    // and the deletions of facility, bracket, division, day of play and league come after the rows
    // that edit them. A row added here must leave the data that later rows look up.
    const std::vector<Case> cases = {
        {"an edited score",
         [&](CString& e) {
             const bool ok = scores.SaveEditedResult(PlayedGame(), score);
             e = scores.GetLastError();
             return ok;
         }},
        {"a deleted score",
         [&](CString& e) {
             // The id is kept for the next row, because PlayedGame() passes over a game once it
             // has no result.
             unscored = PlayedGame();
             const bool ok = scores.DeleteResult(unscored);
             e = scores.GetLastError();
             return ok;
         }},
        {"a new score",
         [&](CString& e) {
             const bool ok = scores.SaveNewResult(unscored, score);
             e = scores.GetLastError();
             return ok;
         }},
        {"re-calculate",
         [&](CString& e) {
             const bool ok = scores.RecalculateQBDivision(m_lDivision);
             e = scores.GetLastError();
             return ok;
         }},
        {"a roster's captain",
         [&](CString& e) {
             CRosterError error;
             const bool ok = roster().MarkAsCaptain(-1, Player(), error);
             e = rosterFailure(error);
             return ok;
         }},
        {"a game's statistics",
         [&](CString& e) {
             // Here the roster object is given a game as well, so that it loads that game's
             // statistics sheet.
             CRosterLogic logic(m_lTeam, m_lTermID, m_lSportID, PlayedGame());
             CRosterSheet sheet;
             CRosterError error;
             if (!logic.Load(true, true, sheet, error) || sheet.lines.empty()) {
                 e = "no statistics sheet: " + rosterFailure(error);
                 return false;
             }
             for (CRosterLine& line : sheet.lines) line.played = line.found;
             int badLine = 0, badStatistic = 0;
             const bool ok = logic.StoreStatistics(sheet.lines, error, badLine, badStatistic);
             e = rosterFailure(error);
             return ok;
         }},
        {"a player off the roster",
         [&](CString& e) {
             CRosterError error;
             // The player stays off the roster for the remaining rows, so the team needs at least
             // one more for Player() to find.
             const bool ok = roster().RemovePlayers({Player()}, false, error);
             e = rosterFailure(error);
             return ok;
         }},
        {"a player on the roster",
         [&](CString& e) {
             // Kept in a variable because Player() would name somebody else after the removal.
             const long player = Player();
             CRosterError error;
             CRosterLogic logic = roster();
             if (!logic.RemovePlayers({player}, false, error)) return false;
             // Taking the player off is itself expected to mark the sport. Setting the stamps back
             // between the two steps leaves only the adding to account for the mark that is
             // checked.
             PublishedLongAgo();
             const CRosterLogic::AddOutcome added = logic.AddToRoster(CString::Sprintf("%ld", player), true, nullptr);
             e = rosterFailure(added.error);
             return added.result == CRosterLogic::AddResult::Added;
         }},
        {"a participant's name",
         [&](CString& e) {
             CParticipantEditor editor;
             long id = Player();
             if (!LoadPlayer(editor, id, e)) return false;
             CParticipantValues values;
             values.lastName = "Renamed";
             values.gender = 1;
             values.firstName = "Robin";
             values.categoryID = Long("SELECT MIN(|s|id|e|) FROM |s|categories|e|");
             return editor.Save(VK_MODE_EDIT, values, id, e);
         },
         true},
        {"a schedule",
         [&](CString& e) {
             const long dop = Long(CString::Sprintf(
                 "SELECT |s|qb_day_of_play_id|e| FROM |s|qb_divisions|e| WHERE |s|id|e| = %ld", m_lDivision));
             CSchedule schedule;
             CQBTeams teams(&Db());
             std::vector<CScheduleTeam> list;
             for (int i = 0, n = teams.ListQBTeamsOfDivisionByNumber(m_lDivision); i < n; ++i)
                 list.push_back({teams.GetAt(i)->GetTeamName(), teams.GetAt(i)->GetID()});
             schedule.SetTeams(list);
             // The loads stop at the first that fails, leaving its reason in e. No game is altered
             // after loading, yet the row expects the save of the schedule to mark the sport.
             if (!schedule.LoadPlayingAreas(e) || !schedule.LoadDates(dop, e) ||
                 !schedule.LoadStoredGames(m_lDivision, e))
                 return false;
             CScheduleSettings settings;
             settings.dayOfPlayID = dop;
             // The number of game sets comes from the stored division, as does the day of play, so
             // the save matches the division it belongs to.
             settings.gameSets = static_cast<int>(Long(CString::Sprintf(
                 "SELECT |s|game_sets|e| FROM |s|qb_divisions|e| WHERE |s|id|e| = %ld", m_lDivision)));
             settings.hours = 1;
             settings.setting = 1;
             return CScheduleSave::Save(schedule, m_lDivision, settings, e);
         }},
        {"a division",
         [&](CString& e) {
             // The league is one of the team's sport, which is why the row can rely on the default
             // expected sport.
             CDivisionForm form{"Late Risers", OfSport("qb_leagues"), 4, false};
             CDivisionState state;
             CDivisionRefusal refusal;
             const bool ok = CDivisionLogic::Save(VK_MODE_NEW, form, {}, state, refusal);
             e = refusal.title + " " + refusal.text;
             return ok;
         }},
        {"a team's name",
         [&](CString& e) {
             return CDivisionLogic::RenameTeam(VK_MODE_EDIT, m_lTeam, "Night Owls", e) == CTeamEditResult::Done;
         }},
        {"a team's colour",
         [&](CString& e) {
             return CDivisionLogic::SetTeamColor(VK_MODE_EDIT, m_lTeam, "Teal Haze", e) == CTeamEditResult::Done;
         }},
        {"a league", [&](CString& e) { return leagues.AddLeague("Masters", {}, e) > 0; }},
        {"a league renamed", [&](CString& e) { return leagues.Rename(OfSport("qb_leagues"), "Premier", e); }},
        {"a bracket renamed",
         [&](CString& e) {
             // The rename is tried only if the bracket loaded. The row names bracketSport because
             // this bracket may belong to another sport than the team's.
             CBracketRename rename;
             return rename.Load(bracket) && rename.Rename("Spring Cup", e);
         },
         false, bracketSport},
        {"a day of play", [&](CString& e) { return SaveDayOfPlay(" Late", e); }},
        {"the sport's game of the day", [&](CString& e) { return storeGameOfTheDay(CGameOfTheDayLogic::kPerSport, e); }},
        {"the game of the day of all sports",
         [&](CString& e) { return storeGameOfTheDay(CGameOfTheDayLogic::kGlobal, e); }},
        {"a playing area renamed",
         [&](CString& e) {
             CPlayingAreaEditor editor(VK_MODE_EDIT, facility, area);
             CPlayingAreaEditor::Values values;
             std::vector<CPlayingAreaEditor::Parent> parents;
             // The values come from the stored row and only the name is changed, so the save
             // carries every other field as it was read.
             if (editor.Load(values, parents, e) != CPlayingAreaEditor::Loaded) return false;
             values.name += " North";
             long saved = -1;
             return editor.Save(values, saved, e);
         },
         false, 0, areaSports},
        {"a facility renamed",
         [&](CString& e) {
             CFacilityEditor editor(VK_MODE_EDIT, facility);
             CFacilityEditor::Values values;
             if (editor.Load(values, e) != CFacilityEditor::Loaded) return false;
             values.name += " Hall";
             long saved = -1;
             return editor.Save(values, saved, e);
         },
         false, 0, facilitySports},
        {"a playing area deleted",
         [&](CString& e) { return CExplorerCommands::RunDelete(deletion(CDeletePlan::PlayingArea, otherArea), e); },
         false, 0, otherAreaSports},
        {"a facility deleted",
         [&](CString& e) { return CExplorerCommands::RunDelete(deletion(CDeletePlan::Facility, facility), e); },
         false, 0, facilitySports},
        {"a bracket deleted",
         [&](CString& e) {
             return CExplorerCommands::RunDelete(deletion(CDeletePlan::Bracket, bracket), e);
         },
         false, bracketSport},
        {"a division deleted",
         [&](CString& e) { return CExplorerCommands::RunDelete(deletion(CDeletePlan::Division, m_lDivision), e); }},
        {"a day of play deleted",
         [&](CString& e) {
             // The id is looked up when the row runs, by which time the division of the row above
             // is already gone.
             return CExplorerCommands::RunDelete(deletion(CDeletePlan::DayOfPlay, OfSport("qb_day_of_plays")), e);
         }},
        {"a league deleted", [&](CString& e) { return leagues.Delete(OfSport("qb_leagues"), e); }},
        {"the leaders chosen",
         [&](CString& e) {
             // No list of what was shown is passed along with this choice, unlike in the test of
             // saves that write nothing.
             CLeadersChoice choice;
             choice.statisticID = OfSport("qb_statistics");
             choice.print = true;
             choice.other = "Both";
             choice.sort = "ASC";
             return CLeadersReport::StoreChoices({choice}, e);
         }},
        {"the sport's first colours of its own",
         [&](CString& e) {
             // Removes the sport's own row but not the master (master = 0 excludes it), so the
             // pane has to start from the master's colours and the save has to give the sport a
             // row of its own.
             Exec("DELETE FROM " + Q("qb_web_setting_colors") + " WHERE " + Q("master") + " = 0 AND " +
                  Q("qb_sport_id") + " = " + std::to_string(m_lSportID));
             PublishedLongAgo();
             return saveColours(false, e);
         }},
        {"the sport's own colours", [&](CString& e) { return saveColours(false, e); }},
        {"the colours of all sports", [&](CString& e) { return saveColours(true, e); }, false, 0, everySport},
        {"a new season", [&](CString& e) { return CClientCommands::NewSeason(m_lSportID, e); }},
    };
    for (const Case& c : cases) {
        PublishedLongAgo();
        // Taken before the change, since a deletion may remove the very rows by which the sports
        // are found. For example the row "a league" has no function and sportID 0, so it expects
        // m_lSportID alone, while "a bracket renamed" expects bracketSport.
        const std::set<long> marked = c.sports ? c.sports() : std::set<long>{c.sportID > 0 ? c.sportID : m_lSportID};
        // An empty set would ask ExpectMarked for no mark at all, turning the row into the
        // opposite test.
        ASSERT_FALSE(marked.empty()) << c.what;
        CString error;
        // A failed change is reported with its reason, but the remaining rows still run.
        EXPECT_TRUE(c.change(error)) << c.what << ": " << error;
        ExpectMarked(c.what, marked, c.othersTouched);
    }
}

// A save that writes nothing marks no sport changed: the leaders' choices,
// a day of play with its dates, a rostered participant, and the colours of
// the sport or of every sport saved as they were read.
TEST_P(SportChangeMarksTest, ASaveThatWritesNothingMarksNoSport) {
    if (!Ready()) return;
    // With master set, the row loaded is saved back through SaveMaster; otherwise it is saved as
    // the sport's own. In both cases the loaded colours are passed unchanged.
    const auto colours = [&](long lSportID, bool master, CString& e) {
        CWebColorSettings pane;
        if (!pane.LoadColors(lSportID, e)) return false;
        return master ? pane.SaveMaster(pane.m_rowColors, false, e)
                      : pane.Save(pane.m_rowColors, false, m_lSportID, e);
    };
    // The sport's own colours, for the pane to save as they are.
    {
        CString error;
        CWebColorSettings pane;
        ASSERT_TRUE(pane.LoadColors(m_lSportID, error)) << error;
        // If the pane shows the master row, the sport has none of its own, and saving it creates
        // one. Without this step the row "the sport's own colours as read" would have to write and
        // could not prove its point. The mark this leaves is wiped by PublishedLongAgo in the
        // loop.
        if (pane.m_rowColors.GetMaster()) {
            ASSERT_TRUE(pane.Save(pane.m_rowColors, false, m_lSportID, error)) << error;
        }
    }
    const struct {
        const char* what;
        std::function<bool(CString&)> save;
    } cases[] = {
        {"the leaders' choices as the list showed them",
         [&](CString& e) {
             std::vector<CQBStatistic> shown;
             if (!CLeadersReport::LoadStatistics(m_lSportID, shown, e)) return false;
             std::vector<CLeadersChoice> choices;
             // Each choice repeats the statistic's values exactly, and the list they came from
             // goes with them to the save. An empty list fails the row, as storing no choices
             // would prove nothing.
             for (const CQBStatistic& s : shown) choices.push_back({s.GetID(), s.GetPrint(), s.GetOther(), s.GetSort()});
             return !choices.empty() && CLeadersReport::StoreChoices(choices, e, &shown);
         }},
        {"a day of play as it was read", [&](CString& e) { return SaveDayOfPlay("", e); }},
        {"a participant with every box as it showed",
         [&](CString& e) {
             CParticipantEditor editor;
             long id = Player();
             if (!LoadPlayer(editor, id, e)) return false;
             CParticipantValues values = vktest::ParticipantValuesShown(editor.Stored());
             // Answers true for every column, which tells the save that no box was altered.
             values.keepStored = [](const char*) { return true; };
             return editor.Save(VK_MODE_EDIT, values, id, e);
         }},
        {"the sport's own colours as read", [&](CString& e) { return colours(m_lSportID, false, e); }},
        {"the master colours as read", [&](CString& e) { return colours(-1, true, e); }},
    };
    for (const auto& c : cases) {
        PublishedLongAgo();
        CString error;
        EXPECT_TRUE(c.save(error)) << c.what << ": " << error;
        // The empty set means that no sport may have been marked.
        ExpectMarked(c.what, std::set<long>(), false);
    }
}

// An edit window's save opens one connection of its own, whether it writes
// (its transaction) or finds it has nothing to write (its plain read of the
// stored row): that it writes nothing is told without a connection.
TEST_P(SportChangeMarksTest, AnEditsSaveOpensOneConnectionWhetherOrNotItWrites) {
    if (!Ready()) return;
    const long area = Long(CString::Sprintf("SELECT |s|playing_area_id|e| FROM |s|qb_games|e| WHERE |s|id|e| = %ld",
                                            PlayedGame()));
    const long facility =
        Long(CString::Sprintf("SELECT |s|facility_id|e| FROM |s|playing_areas|e| WHERE |s|id|e| = %ld", area));
    ASSERT_GT(facility, 0);
    // Every row can make both kinds of save from one function: the flag decides whether a single
    // field is changed after loading.
    const struct {
        const char* what;
        // Saves the row as read, or with one field changed.
        std::function<bool(bool, CString&)> save;
    } cases[] = {
        {"a facility",
         [&](bool change, CString& e) {
             CFacilityEditor editor(VK_MODE_EDIT, facility);
             CFacilityEditor::Values values;
             if (editor.Load(values, e) != CFacilityEditor::Loaded) return false;
             if (change) values.name += " Hall";
             long saved = -1;
             return editor.Save(values, saved, e);
         }},
        {"a playing area",
         [&](bool change, CString& e) {
             CPlayingAreaEditor editor(VK_MODE_EDIT, facility, area);
             CPlayingAreaEditor::Values values;
             std::vector<CPlayingAreaEditor::Parent> parents;
             if (editor.Load(values, parents, e) != CPlayingAreaEditor::Loaded) return false;
             if (change) values.name += " North";
             long saved = -1;
             return editor.Save(values, saved, e);
         }},
        {"a participant",
         [&](bool change, CString& e) {
             CParticipantEditor editor;
             long id = Player();
             if (!LoadPlayer(editor, id, e)) return false;
             CParticipantValues values = vktest::ParticipantValuesShown(editor.Stored());
             if (change) values.lastName += "son";
             // Every column is kept except last_name: strcmp gives 0 for it and so false, while
             // first_name gives a nonzero result and so true. Without a change the last name is
             // still offered to the save, but equals the stored one, so there is again nothing to
             // write.
             values.keepStored = [](const char* c) { return std::strcmp(c, "last_name") != 0; };
             return editor.Save(VK_MODE_EDIT, values, id, e);
         }},
        {"a day of play", [&](bool change, CString& e) { return SaveDayOfPlay(change ? " Late" : "", e); }},
    };
    // The expected number of connections is 1 both for the save that writes and for the one that
    // does not.
    for (const auto& c : cases) vktest::ExpectSavesOpen(c.what, c.save, 1, 1);
}

// Two users enter scores of one sport at once, each on a connection of
// its own: both saves end by marking the same sport, and both are stored.
TEST_P(SportChangeMarksTest, TwoScoresOfOneSportAtOnceAreBothStoredAndMarkTheSport) {
    if (!Ready()) return;
    const CString played = CString::Sprintf(
        "FROM |s|qb_games|e| WHERE |s|home_team_id|e| = %ld AND |s|playoff|e| = 0 AND |s|played|e| = 1", m_lTeam);
    const long first = Long("SELECT MIN(|s|id|e|) " + played), second = Long("SELECT MAX(|s|id|e|) " + played);
    // Lowest and highest id differ only if the team has at least two played home games; with one
    // game both threads would enter the same result.
    ASSERT_NE(first, second);
    {
        CQBScoreOperations scores(&Db());
        // Both games lose their results first, so that each thread enters a new one.
        for (long game : {first, second}) ASSERT_TRUE(scores.DeleteResult(game)) << scores.GetLastError();
    }
    // Comes after the deletions, whose own marks would otherwise satisfy the check at the end.
    PublishedLongAgo();
    // Each thread writes only the element of its own number, and the main thread reads them after
    // both joins, so no lock is needed.
    CString errors[2];
    bool saved[2] = {false, false};
    // Runs on a thread of its own, so failures are put into the arrays and checked later on the
    // main thread. The exception is caught inside because one that left the thread's function
    // would end the whole program.
    auto enter = [&](int user, long game) {
        try {
            CDatabase db;
            db.Open(Engine().dsn.c_str());
            CQBScoreOperations scores(&db);
            CQBGameScore score;
            score.result = "5-4";
            score.homeScore = 5;
            score.awayScore = 4;
            score.homeSportsmanship = score.awaySportsmanship = 4.0;
            saved[user] = scores.SaveNewResult(game, score);
            errors[user] = scores.GetLastError();
        } catch (CException* e) {
            errors[user] = vktest::TakeMessage(e).c_str();
        }
    };
    std::thread one(enter, 0, first), two(enter, 1, second);
    // Both threads must finish before the results are read, and before the locals that enter
    // captures by reference go out of scope.
    one.join();
    two.join();
    for (int user : {0, 1}) EXPECT_TRUE(saved[user]) << errors[user];
    // Asks the database as well as the return values: a save that reported success but was
    // overwritten or rolled back would show up as a count below 2.
    EXPECT_EQ(Count("qb_games", CString::Sprintf("|s|id|e| IN (%ld, %ld) AND |s|played|e| = 1", first, second)), 2);
    ExpectMarked("two scores at once", m_lSportID, false);
}

// A score entered after a full run is on the division's page after the
// next one: the run before rewrote every sport and stamped it, and only
// the score's mark makes the sport due again.
TEST_P(SportChangeMarksTest, AScoreEnteredAfterAFullRunIsOnTheDivisionPageAfterTheNext) {
    if (!Ready()) return;
    namespace fs = std::filesystem;
    const fs::path folder = m_folder->Path(), pages = folder / "pages";
    // An empty text means the generator was installed; anything else is the reason it was not.
    ASSERT_EQ(vktest::InstallGenerator(Db(), Kind(), folder, pages), "");
    // A game whose score is taken back before the run, and entered anew
    // after it.
    const long game = PlayedGame();
    ASSERT_GT(game, 0);
    {
        CQBScoreOperations scores(&Db());
        // The first full run must see the game without a result, so that the score entered later
        // is news to the pages.
        ASSERT_TRUE(scores.DeleteResult(game)) << scores.GetLastError();
    }
    vktest::ProgramRun run = vktest::RunFullSite(folder);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // Stamped a while ago, as a run an hour before would have left it.
    PublishedLongAgo();

    // The pages that show the score, and whether one of them is the
    // division's (the one that names it).
    const std::string homeScore = "(1234)", awayScore = "(1233)";
    CQBDivisions divisions(&Db());
    ASSERT_EQ(divisions.GetQBDivisionByID(m_lDivision, "division_name", ""), 1);
    // Escaped for HTML because it is searched for in the text of the finished pages.
    const std::string divisionName = HtmlEscape(divisions.GetAt(0)->GetDivisionName()).str();
    // Reads the files anew at each call, so it can be asked before and after the second run. One
    // single page must hold both scores, the division's name and the heading; the same texts
    // spread over several pages do not count.
    auto onDivisionPage = [&] {
        for (const auto& e : fs::directory_iterator(pages)) {
            const std::string html = vktest::ReadWholeFile(e.path());
            if (html.find(homeScore) != std::string::npos && html.find(awayScore) != std::string::npos &&
                html.find(divisionName) != std::string::npos && html.find("Standings and Schedules") != std::string::npos)
                return true;
        }
        return false;
    };
    // Searching for an empty name succeeds in any page, which would make that part of the
    // condition worthless.
    ASSERT_FALSE(divisionName.empty());
    // The scores must be absent beforehand, or finding them at the end would say nothing about the
    // second run.
    ASSERT_FALSE(onDivisionPage());

    CQBScoreOperations scores(&Db());
    CQBGameScore score;
    score.result = "1234-1233";
    score.homeScore = 1234;
    score.awayScore = 1233;
    score.homeSportsmanship = score.awaySportsmanship = 4.0;
    ASSERT_TRUE(scores.SaveNewResult(game, score)) << scores.GetLastError();
    // Nothing but the saved score has touched the sport since its stamps were set back, so whether
    // this run rewrites the division's page depends on the mark made by that save.
    run = vktest::RunFullSite(folder);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(onDivisionPage()) << run.out;
}

// Tests written with TEST_P run only once their suite is instantiated, so this line is needed for
// any of them to run.
VK_INSTANTIATE_DB_TEST(SportChangeMarksTest);

}  // namespace
