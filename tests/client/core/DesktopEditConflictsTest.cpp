// Two users at one row: the desktop's saves of a row a window read earlier
// (the participant dialog, the forced password change, days of play with
// their dates, the rankings, the colour panes, the hold dialog, a league's
// and a team's rename, the leaders' choices, the roster dialog's statistics
// sheet, the division dialog) write only the columns they edit, and only while those
// are stored as the window read them (the sheet deletes an unticked player's
// row on the same terms). Each window reads, another user
// changes the row over the fixture's connection, and the window saves on a
// connection of its own: a change to what the window writes refuses the
// save with nothing written, one to what it does not write stays. The same
// window opened again saves, twice in a row.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/participants/ParticipantEditor.h"
#include "client/core/reports/LeadersReport.h"
#include "client/core/scores/RosterLogic.h"
#include "client/core/shell/ClientState.h"
#include "client/core/setup/DaysOfPlayLogic.h"
#include "client/core/setup/DivisionLogic.h"
#include "client/core/setup/LeaguesLogic.h"
#include "client/core/setup/RankingsSetup.h"
#include "data/Participants.h"
#include "data/SportStatistics.h"
#include "desktop/core/LoginLogic.h"
#include "desktop/core/VkUHoldEditor.h"
#include "desktop/core/WebColorSettings.h"
#include "tests/client/core/CampusFixture.h"
#include "tests/client/core/participants/ParticipantValuesShown.h"
#include "util/DialogModes.h"
#include "util/Holds.h"
#include "util/ProductCodes.h"
#include "util/VkUFunctions.h"

namespace {

// An open window: it has read its row; the call saves it as it is shown.
using Window = std::function<bool(CString&)>;

// The helpers work over the fixture's own connection Db() and so play the other user. Names in the
// SQL stand between |s| and |e| markers, which are turned into the quoting of the database kind
// under test.
class DesktopEditConflictsTest : public vktest::CampusTest {
protected:
    long Long(const CString& sql) { return vktest::QueryLong(Db(), CVkUFunctions::SQLColumnEscape(sql, Kind()).str()); }
    // The query must name its column v, as that is the field read here. A failed read marks the
    // test as failed but lets it go on with an empty string.
    std::string Text(const CString& sql) {
        CVkStatementRunner runner(&Db(), Kind());
        std::string value;
        EXPECT_TRUE(runner.ReadFirstField(sql, "v", [&](const CDynamicField& f) { value = f.AsString().str(); }))
            << runner.GetLastError();
        return value;
    }
    // A column of the row with that id.
    std::string Stored(const char* table, const char* column, long id) {
        // Example: Stored("qb_teams", "team_name", 7) reads SELECT |s|team_name|e| AS v FROM
        // |s|qb_teams|e| WHERE |s|id|e| = 7.
        return Text(CString::Sprintf("SELECT |s|%s|e| AS v FROM |s|%s|e| WHERE |s|id|e| = %ld", column, table, id));
    }
    // The sport's team with the lowest id.
    long FirstTeam(long sport) {
        // The query reaches the sport through the team's division and that division's league. The
        // lowest id makes the choice the same at each call.
        return Long(CString::Sprintf(
            "SELECT MIN(t.|s|id|e|) FROM |s|qb_teams|e| t INNER JOIN |s|qb_divisions|e| d ON t.|s|qb_division_id|e| "
            "= d.|s|id|e| INNER JOIN |s|qb_leagues|e| l ON d.|s|qb_league_id|e| = l.|s|id|e| WHERE "
            "l.|s|qb_sport_id|e| = %ld",
            sport));
    }
    // The value goes into the statement as SQL text, so a string brings its own quotes:
    // "'Otherson'" for a name, but plain "1" for a flag.
    void Set(const char* table, const char* column, const std::string& value, long id) {
        Exec("UPDATE " + Q(table) + " SET " + Q(column) + " = " + value + " WHERE " + Q("id") + " = " +
             std::to_string(id));
    }
};

// Runs a table of cases through one sequence: a window reads, the other user writes, the window
// saves. The first part finds or creates the rows the cases need, the middle defines how each
// window opens, and the loop at the end does the checking. The cases share these rows and run in
// order, so each window has to read afresh what earlier cases left behind.
TEST_P(DesktopEditConflictsTest, ASaveOverAnotherUsersChangeIsRefusedAndWritesNothing) {
    if (!Ready()) return;
    const long person = Long("SELECT MIN(|s|id|e|) FROM |s|participants|e|");
    // Only a day of play with at least one date will do, because one case changes its first date.
    const long dayOfPlay =
        Long(CString::Sprintf("SELECT MIN(|s|id|e|) FROM |s|qb_day_of_plays|e| WHERE |s|qb_sport_id|e| = %ld AND "
                              "EXISTS (SELECT d.|s|id|e| FROM |s|qb_dop_dates|e| d WHERE d.|s|qb_day_of_play_id|e| = "
                              "|s|qb_day_of_plays|e|.|s|id|e|)",
                              m_lSportID));
    // Its first date (a save writes the dates anew).
    const auto firstDate = [&] {
        // A function and not a constant: once a save has written the dates anew, an id looked up
        // earlier may no longer exist. The change and the check each look it up when they run.
        return Long(CString::Sprintf("SELECT MIN(|s|id|e|) FROM |s|qb_dop_dates|e| WHERE |s|qb_day_of_play_id|e| = %ld",
                                     dayOfPlay));
    };
    const long range = Long(CString::Sprintf(
        "SELECT MIN(b.|s|id|e|) FROM |s|qb_ranking_breakdowns|e| b INNER JOIN |s|qb_rankings|e| r ON "
        "b.|s|qb_ranking_id|e| = r.|s|id|e| WHERE r.|s|qb_sport_id|e| = %ld",
        m_lSportID));
    const long statistic =
        Long(CString::Sprintf("SELECT MIN(|s|id|e|) FROM |s|qb_statistics|e| WHERE |s|qb_sport_id|e| = %ld", m_lSportID));
    const long admin = Long("SELECT |s|id|e| FROM |s|desktop_users|e| WHERE |s|user_name|e| = 'admin'");
    const long adminRights =
        Long(CString::Sprintf("SELECT |s|id|e| FROM |s|qb_desktop_user_options|e| WHERE |s|desktop_user_id|e| = %ld", admin));
    const long team = FirstTeam(m_lSportID);
    const long league =
        Long(CString::Sprintf("SELECT MIN(|s|id|e|) FROM |s|qb_leagues|e| WHERE |s|qb_sport_id|e| = %ld", m_lSportID));
    g_CurrentRights.SetEditDivision(true);
    // An id that is not positive means the sample has no such row. The test stops here, as an
    // update of a missing row would change nothing and the cases would prove nothing.
    for (long id : {person, dayOfPlay, firstDate(), range, statistic, admin, adminRights, league, team}) ASSERT_GT(id, 0);

    // A hold of the participant, and the sport with colours of its own.
    CHold hold;
    // An active hold by count, with all 3 of its 3 uses left. The hold dialog case opens it by the
    // id that Add returns.
    hold.SetParticipantID(person);
    hold.SetActive(true);
    hold.SetDuration(VK_HOLD_COUNT);
    hold.SetTotalCount(3);
    hold.SetCountLeft(3);
    hold.SetDescription("Late fees");
    hold.SetAddedBy(kQuorbellProductCode);
    CHolds holds(&Db());
    const long holdID = holds.Add(&hold);
    ASSERT_GT(holdID, 0) << holds.GetLastError();
    CString error;
    {
        // Saving the pane under the sport gives the sport a colour row with master = 0. Without it
        // the ownColors query below would have nothing to find.
        CWebColorSettings pane;
        pane.LoadColors(m_lSportID, error);
        ASSERT_TRUE(pane.Save(pane.m_rowColors, false, m_lSportID, error)) << error;
    }
    const long ownColors = Long(CString::Sprintf(
        "SELECT MIN(|s|id|e|) FROM |s|qb_web_setting_colors|e| WHERE |s|qb_sport_id|e| = %ld AND |s|master|e| = 0",
        m_lSportID));
    // The master colours are the row with master = 1. They are kept apart from the sport's row
    // because the two are saved through different methods, SaveMaster and Save.
    const long masterColors = Long("SELECT MIN(|s|id|e|) FROM |s|qb_web_setting_colors|e| WHERE |s|master|e| = 1");
    ASSERT_GT(ownColors, 0);
    ASSERT_GT(masterColors, 0);

    // The login of the administrator, whose flag asks for a new password,
    // and the change; what the change left the session holding.
    CQBDesktopUserOption sessionRights;
    // Each opening first puts the password back to "admin" and the change flag to 1. Earlier saves
    // and the other user's change leave another password behind, with which the Authenticate call
    // below would fail.
    const auto passwordChange = [&]() -> Window {
        CDesktopUsers users(&Db());
        EXPECT_EQ(users.GetDesktopUserByID(admin, "", ""), 1);
        CDesktopUser reset = *users.GetAt(0);
        reset.SetPassword(Password("admin"));
        EXPECT_TRUE(users.Update(&reset)) << users.GetLastError();
        Set("qb_desktop_user_options", "change", "1", adminRights);
        // Held by shared pointers because the returned window outlives this function. Both of its
        // saves then work on the same user and rights objects.
        auto user = std::make_shared<CDesktopUser>();
        auto rights = std::make_shared<CQBDesktopUserOption>();
        EXPECT_TRUE(CLoginLogic::Authenticate("admin", Password("admin"), *user, *rights));
        return [user, rights, &sessionRights](CString& e) {
            if (!CLoginLogic::StoreChangedPassword(*user, *rights, "N3w-one", e)) return false;
            // Copied only after a successful save, so the case about a revoked right can look at
            // the rights the session ended up with.
            sessionRights = *rights;
            return true;
        };
    };
    // The opposite of the stored flag: a stored "1" gives "0", anything else gives "1". The other
    // user's write is thus a real change whatever the sample holds.
    const std::string print = Stored("qb_statistics", "print", statistic) == "1" ? "0" : "1";
    // The participant dialog, OK pressed with what it shows (and a member
    // id typed, when one is given).
    const auto participantDialog = [&](const CString& memberID) -> Window {
        // The editor reads the participant when the window opens, but the values are taken from
        // Stored() when it saves. An empty member id stands for a dialog where none was typed.
        auto editor = std::make_shared<CParticipantEditor>();
        EXPECT_TRUE(editor->Load(person));
        return [editor, person, memberID](CString& e) {
            CParticipantValues v = vktest::ParticipantValuesShown(editor->Stored());
            v.memberID = memberID;
            long id = person;
            return editor->Save(VK_MODE_EDIT, v, id, e);
        };
    };
    // The days of play dialog, saved as it read the day of play.
    const auto daysOfPlayDialog = [&]() -> Window {
        // What Load read is kept in loaded and handed to Save, which needs it to notice a change
        // made in between. The form and the dates are saved just as they were read.
        auto loaded = std::make_shared<CDayOfPlayLoaded>();
        auto form = std::make_shared<CDayOfPlayForm>();
        auto dates = std::make_shared<std::vector<CDayOfPlayDate>>();
        bool found = false;
        CString why;
        EXPECT_TRUE(CDaysOfPlayLogic::Load(dayOfPlay, *form, found, *dates, why, loaded.get()) && found) << why;
        return [=, this](CString& e) {
            long id = dayOfPlay;
            return CDaysOfPlayLogic::Save(m_lSportID, false, id, *form, *dates, e, loaded.get());
        };
    };

    // A player's row of a game on the sheet of the sport that keeps
    // statistics, and the sheet of that game opened for edit.
    const long statisticsSport = Long("SELECT MIN(|s|id|e|) FROM |s|qb_sports|e| WHERE |s|statistics|e| = 1");
    const long statisticsTerm =
        Long(CString::Sprintf("SELECT |s|term_id|e| FROM |s|qb_sports|e| WHERE |s|id|e| = %ld", statisticsSport));
    const long sheetTeam = FirstTeam(statisticsSport);
    // The team may have played at home or away; either makes the game one of its own.
    const long sheetGame = Long(CString::Sprintf(
        "SELECT MIN(|s|id|e|) FROM |s|qb_games|e| WHERE |s|home_team_id|e| = %ld OR |s|away_team_id|e| = %ld",
        sheetTeam, sheetTeam));
    const long player = Long(CString::Sprintf(
        "SELECT MIN(|s|participant_id|e|) FROM |s|qb_rosters|e| WHERE |s|qb_team_id|e| = %ld", sheetTeam));
    for (long id : {statisticsSport, statisticsTerm, sheetTeam, sheetGame, player}) ASSERT_GT(id, 0);
    const CString statisticsTable = StatisticsTableName(statisticsSport);
    {
        // Stores a row with 3 points for the player, so the sheet loads a line that has been
        // played and setPoints has a row to update.
        CSportStatistics rows(statisticsTable, &Db());
        CSportStatistic row;
        row.SetQBTeamID(sheetTeam);
        row.SetQBGameID(sheetGame);
        row.SetQBSportID(statisticsSport);
        row.SetParticipantID(player);
        row.SetValue("points", 3);
        ASSERT_TRUE(rows.Save(&row)) << rows.GetLastError();
    }
    // Used by both setPoints and points, so they address the same row. It starts with a space
    // because it is appended straight after other SQL.
    const CString playerRow = CString::Sprintf(
        " WHERE |s|qb_team_id|e| = %ld AND |s|qb_game_id|e| = %ld AND |s|participant_id|e| = %ld", sheetTeam,
        sheetGame, player);

    // A division of the sport, not scheduled, and its dialog opened.
    const long division = Long(CString::Sprintf(
        "SELECT MIN(d.|s|id|e|) FROM |s|qb_divisions|e| d INNER JOIN |s|qb_leagues|e| l ON d.|s|qb_league_id|e| = "
        "l.|s|id|e| WHERE l.|s|qb_sport_id|e| = %ld",
        m_lSportID));
    ASSERT_GT(division, 0);
    // Cleared so that the last case, which sets it to 1 behind the dialog's back, makes a real
    // change.
    Set("qb_divisions", "scheduled", "0", division);
    // Open fills the form and the state, and the state goes back into Save with them as the record
    // of what was read. Only the refusal's text is passed on, because every window reports through
    // one CString.
    const auto divisionDialog = [&]() -> Window {
        auto form = std::make_shared<CDivisionForm>();
        auto state = std::make_shared<CDivisionState>();
        auto teams = std::make_shared<std::vector<CDivisionTeam>>();
        bool found = false;
        CString why;
        EXPECT_TRUE(CDivisionLogic::Open(division, m_lSportID, *form, *state, found, why) && found) << why;
        EXPECT_TRUE(CDivisionLogic::LoadTeams(division, *teams, why)) << why;
        return [=](CString& e) {
            CDivisionRefusal refusal;
            const bool ok = CDivisionLogic::Save(VK_MODE_EDIT, *form, *teams, *state, refusal);
            e = refusal.text;
            return ok;
        };
    };

    // The sheet of the game as loaded; untick: the player's "Played" is
    // taken off before it is stored.
    const auto statisticsSheet = [&](bool untick) -> Window {
        // The logic object that loaded the sheet also stores it, so both are kept alive by the
        // window. With untick false the lines are stored exactly as loaded.
        auto logic = std::make_shared<CRosterLogic>(sheetTeam, statisticsTerm, statisticsSport, sheetGame);
        auto sheet = std::make_shared<CRosterSheet>();
        CRosterError why;
        EXPECT_TRUE(logic->Load(true, true, *sheet, why)) << why.text;
        // Clearing played on the player's line makes the store delete that row instead of updating
        // it. The change is made before the other user's, as it would be on an open sheet.
        for (CRosterLine& line : sheet->lines)
            if (untick && line.participantID == player) line.played = false;
        return [logic, sheet](CString& e) {
            CRosterError why;
            int badLine = -1, badStatistic = -1;
            const bool ok = logic->StoreStatistics(sheet->lines, why, badLine, badStatistic);
            e = why.text;
            return ok;
        };
    };
    // Example: setPoints(8) sets points = 8 on the one row of this team, game and player. The
    // condition is appended after Sprintf, as its numbers are already filled in.
    const auto setPoints = [&](int value) {
        const CString sql =
            CString::Sprintf("UPDATE |s|%s|e| SET |s|points|e| = %d", statisticsTable, value) + playerRow;
        Exec(CVkUFunctions::SQLColumnEscape(sql, Kind()).str());
    };
    // Returned as text, because the table compares every stored value with a string.
    const auto points = [&] {
        return std::to_string(Long("SELECT |s|points|e| FROM |s|" + statisticsTable + "|e|" + playerRow));
    };

    // The colour pane of the sport, or of the master colours, read and then
    // changed in one colour (to a value of its own at each save).
    const auto colourPane = [&](bool master, CString CQBWebSettingColor::*colour) -> Window {
        // The member pointer selects the colour this window edits. A case can thus aim it at the
        // colour the other user changes or at a different one. The sport id -1 loads the master
        // colours.
        auto pane = std::make_shared<CWebColorSettings>();
        CString why;
        EXPECT_TRUE(pane->LoadColors(master ? -1 : m_lSportID, why)) << why;
        return [=, this](CString& e) {
            CQBWebSettingColor colours = pane->m_rowColors;
            // A colour that is "#0a0b0c" becomes "#0c0b0a" and any other becomes "#0a0b0c", so the
            // value saved always differs from the one the pane holds. The edit is made on a copy
            // of the pane's row.
            colours.*colour = colours.*colour == "#0a0b0c" ? "#0c0b0a" : "#0a0b0c";
            return master ? pane->SaveMaster(colours, false, e) : pane->Save(colours, false, m_lSportID, e);
        };
    };
    // A case that stops after the kept value takes the default refusal, the text about another
    // user's change. A case that ends with "" expects the save to go through although the row was
    // changed, because the change is in a column the window does not write.
    const struct {
        const char* what;
        // Reads the row as the window does.
        std::function<Window()> open;
        // The other user's change, and the stored value that must stay.
        std::function<void()> elsewhere;
        std::function<std::string()> stored;
        std::string kept;
        // The save's refusal; empty when it goes through.
        std::string refusal = CParticipants::kChangedByAnotherUserText;
    } cases[] = {
        {"participant dialog, another save", [&] { return participantDialog(""); },
         [&] { Set("participants", "last_name", "'Otherson'", person); },
         [&] { return Stored("participants", "last_name", person); }, "Otherson"},
        {"participant dialog, an import's column it does not show", [&] { return participantDialog(""); },
         [&] { Set("participants", "job_title", "'Night Porter'", person); },
         [&] { return Stored("participants", "job_title", person); }, "Night Porter", ""},
        {"participant dialog, a member id typed over another's", [&] { return participantDialog("555-12-3456"); },
         [&] { Set("participants", "member_id", "'" + HashMemberID("777-00-1111").str() + "'", person); },
         [&] { return Stored("participants", "member_id", person); }, HashMemberID("777-00-1111").str()},
        {"forced password change, another password",
         [&]() -> Window { return passwordChange(); },
         [&] { Set("desktop_users", "password", "'elsewhere'", admin); },
         [&] { return Stored("desktop_users", "password", admin); }, "elsewhere"},
        {"forced password change, a right revoked meanwhile",
         [&]() -> Window { return passwordChange(); },
         [&] { Set("qb_desktop_user_options", "client_maintenance", "0", adminRights); },
         [&] {
             // Joins two checks in one string: the right as stored and the right in the session
             // after the save. "0 session 0" means the revoked right stayed revoked and the
             // session learned of it too.
             return Stored("qb_desktop_user_options", "client_maintenance", adminRights) + " session " +
                    (sessionRights.GetClientMaintenance() ? "1" : "0");
         },
         "0 session 0", ""},
        {"days of play, the row", daysOfPlayDialog,
         [&] { Set("qb_day_of_plays", "dop_name", "'Renamed Elsewhere'", dayOfPlay); },
         [&] { return Stored("qb_day_of_plays", "dop_name", dayOfPlay); }, "Renamed Elsewhere"},
        {"days of play, a date", daysOfPlayDialog,
         [&] {
             // Writes July 4, 2031 in the database's own date form; reading it back through Stored
             // gives "7/4/2031".
             Set("qb_dop_dates", "date", CVkUFunctions::FormatSQLDate(COleDateTime(2031, 7, 4, 0, 0, 0), Kind()).str(),
                 firstDate());
         },
         [&] { return Stored("qb_dop_dates", "date", firstDate()); }, "7/4/2031"},
        {"rankings, a range",
         [&]() -> Window {
             // The setup object that loaded the grids also saves them, unchanged. The refusal
             // therefore comes from the other user's bonus of 42 and not from anything typed here.
             auto setup = std::make_shared<CRankingsSetup>();
             auto grids = std::make_shared<CRankingGrids>();
             CString why;
             EXPECT_TRUE(setup->Load(m_lSportID, *grids, why)) << why;
             return [=, this](CString& e) { return setup->Save(m_lSportID, *grids, e); };
         },
         [&] { Set("qb_ranking_breakdowns", "bonus", "42", range); },
         [&] { return Stored("qb_ranking_breakdowns", "bonus", range); }, "42"},
        {"the sport's colours, another colour", [&] { return colourPane(false, &CQBWebSettingColor::standings_dark); },
         [&] { Set("qb_web_setting_colors", "standings_font", "'#123456'", ownColors); },
         [&] { return Stored("qb_web_setting_colors", "standings_font", ownColors); }, "#123456", ""},
        {"the sport's colours, the same colour", [&] { return colourPane(false, &CQBWebSettingColor::standings_font); },
         [&] { Set("qb_web_setting_colors", "standings_font", "'#654321'", ownColors); },
         [&] { return Stored("qb_web_setting_colors", "standings_font", ownColors); }, "#654321"},
        {"the master colours, another colour", [&] { return colourPane(true, &CQBWebSettingColor::visited_link); },
         [&] { Set("qb_web_setting_colors", "hyperlink", "'#abcdef'", masterColors); },
         [&] { return Stored("qb_web_setting_colors", "hyperlink", masterColors); }, "#abcdef", ""},
        {"the master colours, the same colour", [&] { return colourPane(true, &CQBWebSettingColor::hyperlink); },
         [&] { Set("qb_web_setting_colors", "hyperlink", "'#fedcba'", masterColors); },
         [&] { return Stored("qb_web_setting_colors", "hyperlink", masterColors); }, "#fedcba"},
        {"hold dialog",
         [&]() -> Window {
             // Saves the initial values and the scope found in the editor's tree, as if OK were
             // pressed with nothing edited.
             auto editor = std::make_shared<CVkUHoldEditor>(kQuorbellProductCode, person, "", "Player", VK_MODE_EDIT,
                                                            holdID);
             EXPECT_TRUE(editor->Load()) << editor->GetLoadError();
             return [editor](CString& e) {
                 const bool ok =
                     editor->Save(editor->GetInitialValues(), CVkUHoldEditor::FindScope(editor->GetScopeTree()));
                 e = editor->GetLastError();
                 return ok;
             };
         },
         [&] { Set("holds", "description", "'Library fines'", holdID); },
         [&] { return Stored("holds", "description", holdID); }, "Library fines"},
        {"league renamed in the leagues dialog",
         [&]() -> Window {
             // shown is the name the window read, and Rename receives it beside the new one. It
             // moves on only after a success. Example: reopened on "Elsewhere League", the first
             // save renames it to "Premier" and the second, now holding "Premier", to "Division
             // One".
             auto shown = std::make_shared<CString>(Stored("qb_leagues", "league_name", league).c_str());
             return [=, this](CString& e) {
                 const CString name = *shown == "Premier" ? "Division One" : "Premier";
                 if (!CLeaguesLogic(m_lSportID, VK_MODE_EDIT).Rename(league, name, e, shown.get())) return false;
                 *shown = name;
                 return true;
             };
         },
         [&] { Set("qb_leagues", "league_name", "'Elsewhere League'", league); },
         [&] { return Stored("qb_leagues", "league_name", league); }, "Elsewhere League"},
        {"team renamed in the division dialog",
         [&]() -> Window {
             // Works like the league case: the two names alternate so that each save is a real
             // rename, and shown follows the last one stored.
             auto shown = std::make_shared<CString>(Stored("qb_teams", "team_name", team).c_str());
             return [=](CString& e) {
                 const CString name = *shown == "Renamed Once" ? "Renamed Twice" : "Renamed Once";
                 if (CDivisionLogic::RenameTeam(VK_MODE_EDIT, team, name, e, shown.get()) != CTeamEditResult::Done)
                     return false;
                 *shown = name;
                 return true;
             };
         },
         [&] { Set("qb_teams", "team_name", "'Elsewhere Eleven'", team); },
         [&] { return Stored("qb_teams", "team_name", team); }, "Elsewhere Eleven"},
        {"leaders' choices",
         [&]() -> Window {
             // The choices are rebuilt from the statistics as read, so each save offers the same
             // print, other and sort values. The list as read is passed as well, for the
             // comparison with what is stored.
             auto shown = std::make_shared<std::vector<CQBStatistic>>();
             CString why;
             EXPECT_TRUE(CLeadersReport::LoadStatistics(m_lSportID, *shown, why)) << why;
             return [shown](CString& e) {
                 std::vector<CLeadersChoice> choices;
                 for (const CQBStatistic& s : *shown)
                     choices.push_back({s.GetID(), s.GetPrint(), s.GetOther(), s.GetSort()});
                 return CLeadersReport::StoreChoices(choices, e, shown.get());
             };
         },
         [&] { Set("qb_statistics", "print", print, statistic); },
         [&] { return Stored("qb_statistics", "print", statistic); }, print},
        {"the roster dialog's statistics sheet", [&] { return statisticsSheet(false); }, [&] { setPoints(8); },
         points, "8"},
        {"the roster dialog's statistics sheet, the player unticked", [&] { return statisticsSheet(true); },
         [&] { setPoints(9); }, points, "9"},
        {"division dialog, another save", divisionDialog,
         [&] { Set("qb_divisions", "division_name", "'Elsewhere Division'", division); },
         [&] { return Stored("qb_divisions", "division_name", division); }, "Elsewhere Division"},
        {"division dialog, the schedule the wizard stored meanwhile", divisionDialog,
         [&] { Set("qb_divisions", "scheduled", "1", division); },
         [&] { return Stored("qb_divisions", "scheduled", division); }, "1", ""},
    };
    for (const auto& c : cases) {
        // Names the case in every failure message below, as all cases share the same checks.
        SCOPED_TRACE(c.what);
        // The order is the point of the test: the window must have read its row before the other
        // user writes, and must save after that.
        const Window first = c.open();
        c.elsewhere();
        const bool saved = first(error);
        // An empty refusal means the save has to succeed; any other text means it has to fail.
        EXPECT_EQ(saved, c.refusal.empty()) << error;
        if (!c.refusal.empty()) {
            EXPECT_EQ(error.str(), c.refusal);
        }
        // Checked for both outcomes. After a refusal it shows that the save did not overwrite the
        // other user's value, and after a success that the save left the other column alone.
        EXPECT_EQ(c.stored(), c.kept);

        // Opened again: its saves, one after the other, go through (and
        // keep what they do not write).
        const Window again = c.open();
        ASSERT_TRUE(again(error)) << error;
        // The second save of the same window goes through only if the first one brought the
        // window's record of the row up to date. Otherwise the window would take its own change
        // for another user's.
        ASSERT_TRUE(again(error)) << error;
        if (c.refusal.empty()) {
            // Checked only where the first save went through. In the refused cases the reopened
            // window may write this very column: the league, for one, is no longer called
            // "Elsewhere League".
            EXPECT_EQ(c.stored(), c.kept);
        }
    }
}

// An update of a row that is gone fails, and writes nothing.
TEST_P(DesktopEditConflictsTest, APasswordChangeOfAUserWhoseRightsAreGoneFails) {
    if (!Ready()) return;
    CDesktopUser user;
    CQBDesktopUserOption rights;
    // The login comes first, so that user and rights are valid objects read from existing rows.
    // Only then does the rights row disappear.
    ASSERT_TRUE(CLoginLogic::Authenticate("admin", Password("admin"), user, rights));
    // Deletes the rights row alone; the user's own row stays, so its password can be checked at
    // the end.
    Exec("DELETE FROM " + Q("qb_desktop_user_options") + " WHERE " + Q("id") + " = " + std::to_string(rights.GetID()));
    CString error;
    EXPECT_FALSE(CLoginLogic::StoreChangedPassword(user, rights, "N3w-one", error));
    // The message speaks of the user although only the rights row was deleted.
    EXPECT_EQ(error, "The desktop user was deleted by another user.");
    CDesktopUsers users(&Db());
    // Read again from the database, not from the user object the failed call worked on. The old
    // password must still match, which shows that the user's row was not left changed when the
    // rights could not be written.
    ASSERT_EQ(users.GetDesktopUserByID(user.GetID(), "", ""), 1);
    EXPECT_TRUE(users.GetAt(0)->CheckPassword(Password("admin")));
}

// The TEST_P bodies above run only through an instantiation, which supplies their parameter.
VK_INSTANTIATE_DB_TEST(DesktopEditConflictsTest);

}  // namespace
