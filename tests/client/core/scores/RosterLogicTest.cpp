// The roster dialog without its window, on the tiny sample campus: adding a
// player by member number (as typed, with or without the mask's literals)
// or by id, with the refusals, the suspension and membership questions and
// the participant dialog for a new member; the captain; removing players
// with or without their statistics, all or nothing; and a game's
// statistics sheet: what it shows, its formula columns, and what storing
// it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <thread>

#include "tests/client/core/CampusFixture.h"
#include "tests/common/LeagueRows.h"
#include "tests/common/QuestionActs.h"
#include "util/Holds.h"
#include "data/Options.h"
#include "data/Participants.h"
#include "util/ProductCodes.h"
#include "data/QBLeagues.h"
#include "data/QBRosters.h"
#include "data/QBStatistics.h"
#include "client/core/scores/RosterLogic.h"
#include "client/core/setup/DivisionLogic.h"
#include "data/QBScoreOperations.h"
#include "platform/Notice.h"
#include "util/DialogModes.h"
#include "data/QBTeams.h"
#include "data/SportStatistics.h"

namespace {

using Result = CRosterLogic::AddResult;

class RosterLogicTest : public vktest::CampusTest {
protected:
    void SetUp() override {
        CampusTest::SetUp();
        if (!Ready()) return;
        // The sport that keeps statistics, a team of it and two of its games.
        m_lSportID = Long("SELECT MIN(|s|id|e|) FROM |s|qb_sports|e| WHERE |s|statistics|e| = 1");
        ASSERT_GT(m_lSportID, 0);
        m_lTermID = Long(CString::Sprintf("SELECT |s|term_id|e| FROM |s|qb_sports|e| WHERE |s|id|e| = %ld", m_lSportID));
        const CString teams = CString::Sprintf(
            "FROM |s|qb_teams|e| t INNER JOIN |s|qb_divisions|e| d ON t.|s|qb_division_id|e| = d.|s|id|e| INNER JOIN "
            "|s|qb_leagues|e| l ON d.|s|qb_league_id|e| = l.|s|id|e| WHERE l.|s|qb_sport_id|e| = %ld",
            m_lSportID);
        m_lTeam = Long("SELECT MIN(t.|s|id|e|) " + teams);
        m_lOtherTeam = Long("SELECT MAX(t.|s|id|e|) " + teams);
        ASSERT_NE(m_lTeam, m_lOtherTeam);
        const CString games = CString::Sprintf(
            "FROM |s|qb_games|e| WHERE |s|home_team_id|e| = %ld OR |s|away_team_id|e| = %ld", m_lTeam, m_lTeam);
        m_lGame = Long("SELECT MIN(|s|id|e|) " + games);
        m_lOtherGame = Long("SELECT MAX(|s|id|e|) " + games);
        ASSERT_NE(m_lGame, m_lOtherGame);
        m_strTable = StatisticsTableName(m_lSportID);
        g_CurrentRights.SetAddRoster(true);
        g_CurrentRights.SetDeleteRoster(true);
        g_CurrentRights.SetAddParticipant(true);
        m_lCategory = Long("SELECT MIN(|s|id|e|) FROM |s|categories|e|");
    }

    long Long(const CString& sql) {
        return vktest::QueryLong(Db(), CVkUFunctions::SQLColumnEscape(sql, Kind()).str());
    }
    long Person(const char* last, const char* first, const char* memberID, bool eligible = true) {
        CParticipants table;
        CParticipant p;
        p.SetLastName(last);
        p.SetFirstName(first);
        p.SetMI("Q");
        p.SetMemberID(memberID);
        p.SetCategoryID(m_lCategory);
        p.SetQBActive(eligible);
        const long id = table.Add(&p);
        EXPECT_GT(id, 0) << table.GetLastError();
        return id;
    }
    // Written straight: a roster row may name a participant who is gone.
    void OnRoster(long team, long participant) {
        vktest::InsertRow(Db(), Engine().kind, "qb_rosters",
                          {{"qb_team_id", std::to_string(team)}, {"participant_id", std::to_string(participant)}});
    }
    long RosterRows(long participant, long team = -1) {
        return Count("qb_rosters", CString::Sprintf("|s|participant_id|e| = %ld AND |s|qb_team_id|e| = %ld", participant,
                                                    team < 0 ? m_lTeam : team));
    }
    void Hold(long participant, int duration, bool active, const CString& o1, const CString& o2, const CString& o3,
              int countLeft = 2, double fromDays = -1, double toDays = 1) {
        CHolds holds;
        CHold h;
        h.SetParticipantID(participant);
        h.SetActive(active);
        h.SetOption1(o1);
        h.SetOption2(o2);
        h.SetOption3(o3);
        h.SetDuration(duration);
        h.SetTotalCount(2);
        h.SetCountLeft(countLeft);
        const COleDateTime now = COleDateTime::GetCurrentTime();
        h.SetStartDate(now + COleDateTimeSpan(fromDays));
        h.SetEndDate(now + COleDateTimeSpan(toDays));
        h.SetAddedBy(kQuorbellProductCode);
        ASSERT_GT(holds.Add(&h), 0) << holds.GetLastError();
    }
    CString Id(long id) const { return CString::Sprintf("%ld", id); }
    // The question boxes shown, in order.
    std::vector<CString> Questions() const {
        std::vector<CString> texts;
        for (const auto& n : m_notices.Notices()) {
            EXPECT_EQ(n.caption, "Question");
            EXPECT_EQ(n.type, MB_YESNO | MB_ICONQUESTION);
            texts.push_back(n.text);
        }
        return texts;
    }
    CRosterLogic::AddOutcome Add(CRosterLogic& logic, const CString& id, bool participantID = false,
                                 const CRosterLogic::NewParticipantDialog& dialog = nullptr) {
        return logic.AddToRoster(id, participantID, dialog);
    }
    CRosterSheet Load(CRosterLogic& logic, bool sheet = false, bool editScores = false) {
        CRosterSheet s;
        CRosterError error;
        EXPECT_TRUE(logic.Load(sheet, editScores, s, error)) << error.text;
        return s;
    }
    const CRosterLine* Line(const CRosterSheet& sheet, long participant) {
        for (const CRosterLine& l : sheet.lines)
            if (l.participantID == participant) return &l;
        ADD_FAILURE() << "no line of " << participant;
        return nullptr;
    }
    int Statistic(const CRosterSheet& sheet, const char* name) {
        for (size_t i = 0; i < sheet.statistics.size(); ++i)
            if (sheet.statistics[i].name == name) return static_cast<int>(i);
        ADD_FAILURE() << "no statistic " << name;
        return 0;
    }
    // A statistic of the sport (a formula, or a column of its own).
    void Define(const char* name, const char* column, const char* formula = "") {
        CQBStatistics definitions;
        CQBStatistic d;
        d.SetQBSportID(m_lSportID);
        d.SetStatName(name);
        d.SetColumnName(column);
        d.SetFormula(formula);
        ASSERT_GT(definitions.Add(&d), 0) << definitions.GetLastError();
        if (*column) {
            ASSERT_TRUE(definitions.AddStatisticsColumn(column, m_strTable)) << definitions.GetLastError();
        }
    }
    // The stored value of the player's row of the game (-1 without a row).
    double Stored(long participant, long game, const char* column) {
        CSportStatistics statistics(m_strTable);
        if (statistics.GetSportStatistic(m_lTeam, participant, game) < 1) return -1;
        return statistics.GetAt(0)->GetValue(column);
    }
    long StatisticRows(long participant, long game = -1) {
        CString where = CString::Sprintf("|s|qb_team_id|e| = %ld AND |s|participant_id|e| = %ld", m_lTeam, participant);
        if (game > 0) where.AppendFormat(" AND |s|qb_game_id|e| = %ld", game);
        return Count(m_strTable, where);
    }
    void StoreRow(long participant, long game, double points) {
        CSportStatistics statistics(m_strTable);
        CSportStatistic row;
        row.SetQBTeamID(m_lTeam);
        row.SetParticipantID(participant);
        row.SetQBGameID(game);
        row.SetQBSportID(m_lSportID);
        row.SetValue("points", points);
        ASSERT_TRUE(statistics.Save(&row)) << statistics.GetLastError();
    }

    long m_lTeam = -1, m_lOtherTeam = -1, m_lGame = -1, m_lOtherGame = -1, m_lCategory = -1;
    CString m_strTable;
};

TEST_P(RosterLogicTest, RosterRowsByNameWithTheCaptainAndAGoneParticipant) {
    const long zed = Person("Aaaa", "Zed", "900000001");
    OnRoster(m_lTeam, zed);
    OnRoster(m_lTeam, 987654);  // a participant who is no longer there
    CRosterLogic logic(m_lTeam, m_lTermID, m_lSportID);
    const CRosterSheet sheet = Load(logic);
    EXPECT_FALSE(sheet.showStatistics);
    EXPECT_TRUE(sheet.statistics.empty());
    EXPECT_EQ(sheet.statisticsTable, m_strTable);
    ASSERT_EQ(sheet.lines.size(), static_cast<size_t>(Count("qb_rosters", "|s|qb_team_id|e| = " + Id(m_lTeam))));
    // The gone participant first, with no name; then by last name.
    EXPECT_EQ(sheet.lines[0].participantID, 987654);
    EXPECT_FALSE(sheet.lines[0].found);
    EXPECT_EQ(sheet.lines[0].name, "");
    EXPECT_EQ(sheet.lines[1].participantID, zed);
    EXPECT_EQ(sheet.lines[1].name, "Aaaa, Zed Q");
    int captains = 0;
    for (const CRosterLine& l : sheet.lines) {
        captains += l.captain;
        EXPECT_FALSE(l.played);
        EXPECT_EQ(l.found, &l != &sheet.lines[0]);
    }
    EXPECT_EQ(captains, 1);  // the sample's first player of each team
}

TEST_P(RosterLogicTest, AddByMemberNumberAsTakenWithOrWithoutTheMasksLiterals) {
    const long dashed = Person("Dash", "Dora", "111-22-3333");
    const long plain = Person("Plain", "Paul", "444556666");
    CRosterLogic logic(m_lTeam, m_lTermID, m_lSportID);
    Load(logic);

    auto outcome = Add(logic, "111-22-3333");
    ASSERT_EQ(outcome.result, Result::Added) << outcome.error.text;
    EXPECT_EQ(outcome.line.participantID, dashed);
    EXPECT_EQ(outcome.line.name, "Dash, Dora Q");
    EXPECT_FALSE(outcome.line.captain);
    EXPECT_FALSE(outcome.line.played);
    EXPECT_EQ(RosterRows(dashed), 1);

    outcome = Add(logic, "444556666");
    ASSERT_EQ(outcome.result, Result::Added) << outcome.error.text;
    EXPECT_EQ(outcome.line.participantID, plain);

    // The digest of another form of the number is another number's.
    outcome = Add(logic, "444-55-6666");
    EXPECT_EQ(outcome.result, Result::Refused);
    EXPECT_EQ(outcome.error.title, "Participant not found.");
    EXPECT_EQ(m_notices.Count(), 0u);
}

TEST_P(RosterLogicTest, AParticipantIdFromTheQuickSearch) {
    const long id = Person("Quick", "Quinn", "555000111");
    CRosterLogic logic(m_lTeam, m_lTermID, m_lSportID);
    auto outcome = Add(logic, Id(id), true);
    ASSERT_EQ(outcome.result, Result::Added) << outcome.error.text;
    EXPECT_EQ(outcome.line.participantID, id);
    // A number that is no participant's id is not found, whatever the options.
    for (const char* text : {"987654", "12x", "-4"}) {
        outcome = Add(logic, text, true, [](const CString&, CNewParticipant&) {
            ADD_FAILURE() << "no new participant for an id";
            return false;
        });
        EXPECT_EQ(outcome.result, Result::Refused) << text;
        EXPECT_EQ(outcome.error.title, "Participant not found.") << text;
    }
}

TEST_P(RosterLogicTest, ANumberNobodyHasOpensTheNewParticipantOnlyWithTheRightAndTheOption) {
    COptions options;
    struct Case {
        bool right, option;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "right " << c.right << " option " << c.option);
        g_CurrentRights.SetAddParticipant(c.right);
        ASSERT_TRUE(options.SetOption("New_Member_Check", c.option ? "1" : "0")) << options.GetLastError();
        CRosterLogic logic(m_lTeam, m_lTermID, m_lSportID);
        CString preset;
        const auto outcome = Add(logic, "777-88-9999", false, [&](const CString& id, CNewParticipant&) {
            preset = id;
            return false;
        });
        if (c.right && c.option) {
            EXPECT_EQ(outcome.result, Result::Cancelled);
            EXPECT_EQ(preset, "777-88-9999");
        } else {
            EXPECT_EQ(outcome.result, Result::Refused);
            EXPECT_EQ(outcome.error.title, "Participant not found.");
            EXPECT_EQ(outcome.error.text, "");
            EXPECT_EQ(preset, "");
        }
    }

    // The new participant goes on the roster when eligible.
    CRosterLogic logic(m_lTeam, m_lTermID, m_lSportID);
    auto outcome = Add(logic, "777-88-9999", false, [](const CString&, CNewParticipant& added) {
        added.lastName = "Newman";
        added.firstName = "Nell";
        added.mi = "R";
        added.eligible = false;
        return true;
    });
    EXPECT_EQ(outcome.result, Result::Refused);
    EXPECT_EQ(outcome.error.title, "Error.");
    EXPECT_EQ(outcome.error.text, "Newman, Nell R is ineligible.");

    long created = -1;
    outcome = Add(logic, "777-88-9999", false, [&](const CString& id, CNewParticipant& added) {
        created = added.id = Person("Newman", "Nell", id);
        added.lastName = "Newman";
        added.firstName = "Nell";
        added.mi = "Q";
        return true;
    });
    ASSERT_EQ(outcome.result, Result::Added) << outcome.error.text;
    EXPECT_EQ(outcome.line.participantID, created);
    EXPECT_EQ(outcome.line.name, "Newman, Nell Q");
    EXPECT_EQ(RosterRows(created), 1);
}

TEST_P(RosterLogicTest, IneligibleAndRepeatedPlayersAndMissingRightsAreRefused) {
    const long out = Person("Out", "Olga", "222333444", false);
    const long in = Person("In", "Ivan", "222333555");
    CRosterLogic logic(m_lTeam, m_lTermID, m_lSportID);
    auto outcome = Add(logic, "222333444");
    EXPECT_EQ(outcome.result, Result::Refused);
    EXPECT_EQ(outcome.error.title, "Error.");
    EXPECT_EQ(outcome.error.text, "Out, Olga Q is ineligible.");
    EXPECT_EQ(RosterRows(out), 0);

    ASSERT_EQ(Add(logic, "222333555").result, Result::Added);
    // A player is on a team's roster once: refused before any question.
    Hold(in, VK_HOLD_INDEFINITE, true, "", "", "");
    outcome = Add(logic, "222333555");
    EXPECT_EQ(outcome.result, Result::Refused);
    EXPECT_EQ(outcome.error.title, "Validation Errors");
    EXPECT_EQ(outcome.error.text, "In, Ivan Q is already on the team's roster.");
    EXPECT_EQ(m_notices.Count(), 0u);
    EXPECT_EQ(RosterRows(in), 1);

    // Another user puts the player on the roster while a hold's question
    // stands open: refused as a repeat is.
    const long late = Person("Late", "Lou", "222333666");
    Hold(late, VK_HOLD_INDEFINITE, true, "", "", "");
    vktest::QuestionActs meanwhile;
    meanwhile.AtFirstQuestion([&] { OnRoster(m_lTeam, late); }, 1);
    {
        CScopedNoticeSink sink(meanwhile);
        outcome = Add(logic, "222333666");
    }
    EXPECT_EQ(meanwhile.Count(), 1u);
    EXPECT_EQ(outcome.result, Result::Refused);
    EXPECT_EQ(outcome.error.title, "Validation Errors");
    EXPECT_EQ(outcome.error.text, "Late, Lou Q is already on the team's roster.");
    EXPECT_EQ(RosterRows(late), 1);

    g_CurrentRights.SetAddRoster(false);
    outcome = Add(logic, "222333444");
    EXPECT_EQ(outcome.result, Result::Refused);
    EXPECT_EQ(outcome.error.text, CRosterLogic::kNoRight);
}

TEST_P(RosterLogicTest, EveryHoldInForceAsksAndAnyNoKeepsThePlayerOff) {
    const long held = Person("Held", "Hank", "333444555");
    const CString term = Id(m_lTermID), sport = Id(m_lSportID), team = Id(m_lTeam);
    // In force for this team's games: no limit (any scope), and a count
    // with games left limited to the team.
    Hold(held, VK_HOLD_INDEFINITE, true, term, "", "");
    Hold(held, VK_HOLD_COUNT, true, term, sport, team, 1);
    // Not asked: inactive, served, over, of another team, of another product.
    Hold(held, VK_HOLD_INDEFINITE, false, "", "", "");
    Hold(held, VK_HOLD_COUNT, true, term, sport, "", 0);
    Hold(held, VK_HOLD_DATE_RANGE, true, "", "", "", 2, -5, -2);
    Hold(held, VK_HOLD_INDEFINITE, true, term, sport, Id(m_lOtherTeam));
    {
        CHolds holds;
        CHold other;
        other.SetParticipantID(held);
        other.SetActive(true);
        other.SetAddedBy("L");
        ASSERT_GT(holds.Add(&other), 0) << holds.GetLastError();
    }
    OnRoster(m_lOtherTeam, held);

    CRosterLogic logic(m_lTeam, m_lTermID, m_lSportID);
    // No to the first question: the second and the membership question are
    // still asked, and the player stays off.
    m_notices.QueueAnswer(IDNO);
    m_notices.QueueAnswer(IDYES);
    m_notices.QueueAnswer(IDYES);
    auto outcome = Add(logic, "333444555");
    EXPECT_EQ(outcome.result, Result::Declined);
    const CString suspended = "Held, Hank Q is suspended. Add him/her to roster anyway?";
    std::vector<CString> questions = Questions();
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_EQ(questions[0], suspended);
    EXPECT_EQ(questions[1], suspended);
    EXPECT_EQ(questions[2].Find("Held, Hank Q is already a member of:\n\n\tTeam: "), 0) << questions[2];
    EXPECT_EQ(RosterRows(held), 0);

    // Yes to every question adds the player.
    m_notices.Clear();
    for (int i = 0; i < 3; ++i) m_notices.QueueAnswer(IDYES);
    outcome = Add(logic, "333444555");
    ASSERT_EQ(outcome.result, Result::Added) << outcome.error.text;
    EXPECT_EQ(m_notices.Count(), 3u);
    EXPECT_EQ(RosterRows(held), 1);
}

TEST_P(RosterLogicTest, TheMembershipQuestionListsEveryOtherTeamOfTheSport) {
    const long busy = Person("Busy", "Bea", "444555666");
    OnRoster(m_lOtherTeam, busy);
    CQBTeams teams;
    const CString teamName = teams.GetTeamNameByID(m_lOtherTeam);
    CQBLeagues leagues;
    const CString league = leagues.GetLeagueDisplayNameByQBTeamID(m_lOtherTeam);
    ASSERT_FALSE(teamName.IsEmpty());

    CRosterLogic logic(m_lTeam, m_lTermID, m_lSportID);
    m_notices.QueueAnswer(IDNO);
    EXPECT_EQ(Add(logic, "444555666").result, Result::Declined);
    ASSERT_EQ(Questions(), (std::vector<CString>{"Busy, Bea Q is already a member of:\n\n\tTeam: " + teamName +
                                                 " -- League: " + league + "\n\nAdd him/her to roster anyway?"}));
    EXPECT_EQ(RosterRows(busy), 0);
    EXPECT_EQ(CRosterLogic::MembershipQuestion("A", {{"T1", "L1"}, {"T2", "L2"}}),
              "A is already a member of:\n\n\tTeam: T1 -- League: L1\n\tTeam: T2 -- League: L2\n\nAdd him/her to "
              "roster anyway?");
}

TEST_P(RosterLogicTest, MarkingTheCaptainMovesTheMarkInOneStep) {
    CRosterLogic logic(m_lTeam, m_lTermID, m_lSportID);
    CRosterSheet sheet = Load(logic);
    long captain = -1, other = -1;
    for (const CRosterLine& l : sheet.lines) (l.captain ? captain : other) = l.participantID;
    ASSERT_GT(captain, 0);
    auto isCaptain = [&](long p) {
        return Count("qb_rosters", CString::Sprintf("|s|participant_id|e| = %ld AND |s|qb_team_id|e| = %ld AND "
                                                    "|s|captain|e| = 1",
                                                    p, m_lTeam)) == 1;
    };
    CRosterError error;
    // The current captain chosen again stays captain.
    ASSERT_TRUE(logic.MarkAsCaptain(captain, captain, error)) << error.text;
    EXPECT_TRUE(isCaptain(captain));
    ASSERT_TRUE(logic.MarkAsCaptain(captain, other, error)) << error.text;
    EXPECT_FALSE(isCaptain(captain));
    EXPECT_TRUE(isCaptain(other));
    EXPECT_EQ(Count("qb_rosters", "|s|captain|e| = 1 AND |s|qb_team_id|e| = " + Id(m_lTeam)), 1);

    // A refused write changes nothing.
    RefuseInDatabase("qb_rosters", "UPDATE");
    EXPECT_FALSE(logic.MarkAsCaptain(other, captain, error));
    EXPECT_EQ(error.title, "Error.");
    EXPECT_NE(error.text.Find("refused by test"), -1) << error.text;
    DropRefusals();
    EXPECT_TRUE(isCaptain(other));
    EXPECT_FALSE(isCaptain(captain));

    g_CurrentRights.SetAddRoster(false);
    EXPECT_FALSE(logic.MarkAsCaptain(other, captain, error));
    EXPECT_EQ(error.text, CRosterLogic::kNoRight);
}

TEST_P(RosterLogicTest, RemovingPlayersWithOrWithoutStatisticsIsAllOrNothing) {
    CRosterLogic logic(m_lTeam, m_lTermID, m_lSportID);
    const CRosterSheet sheet = Load(logic);
    ASSERT_GE(sheet.lines.size(), 4u);
    const long a = sheet.lines[0].participantID, b = sheet.lines[1].participantID;
    const long c = sheet.lines[2].participantID, d = sheet.lines[3].participantID;
    for (long p : {a, b, c, d}) StoreRow(p, m_lGame, 1);
    const long aRows = StatisticRows(a), cRows = StatisticRows(c);
    ASSERT_GT(aRows, 0);

    CRosterError error;
    // The statistics stay unless asked for.
    ASSERT_TRUE(logic.RemovePlayers({a}, false, error)) << error.text;
    EXPECT_EQ(RosterRows(a), 0);
    EXPECT_EQ(StatisticRows(a), aRows);
    ASSERT_TRUE(logic.RemovePlayers({b}, true, error)) << error.text;
    EXPECT_EQ(RosterRows(b), 0);
    EXPECT_EQ(StatisticRows(b), 0);

    // A failure at the second player's statistics undoes the first player's removal.
    RefuseInDatabase(m_strTable.str(), "DELETE");
    EXPECT_FALSE(logic.RemovePlayers({c, d}, true, error));
    EXPECT_EQ(error.title, "Delete Statistics Error.");
    DropRefusals();
    EXPECT_EQ(RosterRows(c), 1);
    EXPECT_EQ(StatisticRows(c), cRows);
    RefuseInDatabase("qb_rosters", "DELETE");
    EXPECT_FALSE(logic.RemovePlayers({c, d}, false, error));
    EXPECT_EQ(error.title, "Delete Roster Error.");
    DropRefusals();
    // A player no longer on the roster is a failure too.
    EXPECT_FALSE(logic.RemovePlayers({c, a}, false, error));
    EXPECT_EQ(error.title, "Delete Roster Error.");
    EXPECT_EQ(RosterRows(c), 1);

    g_CurrentRights.SetDeleteRoster(false);
    EXPECT_FALSE(logic.RemovePlayers({c}, false, error));
    EXPECT_EQ(error.text, CRosterLogic::kNoRight);
    EXPECT_EQ(RosterRows(c), 1);
    EXPECT_EQ(CRosterLogic::RemoveQuestion(2), "Are you sure you wish to remove 2 participant(s) from the roster?");
}

TEST_P(RosterLogicTest, AnEditedGamesSheetShowsItsStoredStatisticsAndANewOneStartsAtZero) {
    CRosterLogic probe(m_lTeam, m_lTermID, m_lSportID, m_lGame);
    const CRosterSheet roster = Load(probe);
    const long a = roster.lines[0].participantID, b = roster.lines[1].participantID;
    CSportStatistics statistics(m_strTable);
    ASSERT_TRUE(statistics.DeleteByQBGameID(m_lGame));
    StoreRow(a, m_lGame, 4.5);
    OnRoster(m_lTeam, 987654);  // gone: shown, never stored

    for (bool edit : {true, false}) {
        SCOPED_TRACE(edit ? "edit scores" : "new scores");
        CRosterLogic logic(m_lTeam, m_lTermID, m_lSportID, m_lGame);
        const CRosterSheet sheet = Load(logic, true, edit);
        EXPECT_TRUE(sheet.showStatistics);
        // The sample's statistics in the order they were defined.
        ASSERT_GE(sheet.statistics.size(), 5u);
        EXPECT_EQ(sheet.statistics[0].name, "Points");
        EXPECT_EQ(sheet.statistics[0].column, "points");
        EXPECT_FALSE(sheet.statistics[0].formula);
        const int scoring = Statistic(sheet, "Scoring");
        EXPECT_TRUE(sheet.statistics[static_cast<size_t>(scoring)].formula);
        const CRosterLine* la = Line(sheet, a);
        const CRosterLine* lb = Line(sheet, b);
        ASSERT_TRUE(la && lb);
        EXPECT_EQ(la->played, edit);
        EXPECT_EQ(la->originalPlayed, edit);
        EXPECT_EQ(la->values[0], edit ? "4.5" : "0");
        EXPECT_EQ(la->values[static_cast<size_t>(Statistic(sheet, "Double Points"))], edit ? "9" : "0");
        EXPECT_FALSE(lb->played);
        EXPECT_EQ(lb->values[0], "0");
        EXPECT_EQ(lb->values[static_cast<size_t>(scoring)], "0");
    }
    // The roster editor shows no statistics.
    CRosterLogic editor(m_lTeam, m_lTermID, m_lSportID);
    EXPECT_FALSE(Load(editor, false, true).showStatistics);
}

TEST_P(RosterLogicTest, FormulaColumnsShowTheirValueOverTheRow) {
    Define("Shots", "shots");
    Define("Accuracy", "", "[Points]/[Shots]");
    Define("Loop", "", "[Loop]*2");
    Define("Unknown", "", "[Points]+[Nobody]");
    Define("Unclosed", "", "[Points+1");
    Define("Nested", "", "[Accuracy]*[Steals]");
    CRosterLogic logic(m_lTeam, m_lTermID, m_lSportID, m_lGame);
    const CRosterSheet sheet = Load(logic, true, false);
    auto at = [&](const char* name) { return static_cast<size_t>(Statistic(sheet, name)); };
    struct Case {
        const char *points, *shots, *steals;
        const char *accuracy, *nested, *scoring;
    } cases[] = {
        {"3", "4", "2", "0.75", "1.5", "3"},
        {"4.5", "2", "", "2.25", "0", "4.5"},
        {"3", "0", "1", "0", "0", "3"},  // a division by zero gives 0
        {"3", "", "1", "0", "0", "3"},   // an empty cell counts 0
        {"3,5", "2", "1", "ERR", "ERR", "ERR"},  // no number in the "C" form
        {"x", "2", "1", "ERR", "ERR", "ERR"},
        {"3", "x", "1", "ERR", "ERR", "3"},  // only the formulas that read the cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << "/" << c.shots);
        std::vector<CString> values(sheet.statistics.size(), "0");
        values[at("Points")] = c.points;
        values[at("Shots")] = c.shots;
        values[at("Steals")] = c.steals;
        logic.ComputeFormulas(values);
        EXPECT_EQ(values[at("Accuracy")], c.accuracy);
        EXPECT_EQ(values[at("Nested")], c.nested);
        EXPECT_EQ(values[at("Scoring")], c.scoring);
        // A reference back to itself, to a name the sport lacks, or a
        // bracket left open cannot be computed.
        EXPECT_EQ(values[at("Loop")], "ERR");
        EXPECT_EQ(values[at("Unknown")], "ERR");
        EXPECT_EQ(values[at("Unclosed")], "ERR");
        // The plain cells stay as typed.
        EXPECT_EQ(values[at("Points")], c.points);
    }
}

TEST_P(RosterLogicTest, StoringTheSheetWritesThePlayedRowsAndDeletesTheUnticked) {
    Define("Shots", "shots");
    Define("Accuracy", "accuracy", "[Points]/[Shots]");
    Define("Loop", "loop", "[Loop]*2");
    CRosterLogic probe(m_lTeam, m_lTermID, m_lSportID, m_lGame);
    const CRosterSheet roster = Load(probe);
    const long a = roster.lines[0].participantID, b = roster.lines[1].participantID;
    const long c = roster.lines[2].participantID;
    CSportStatistics statistics(m_strTable);
    ASSERT_TRUE(statistics.DeleteByQBGameID(m_lGame));
    StoreRow(a, m_lGame, 1);
    StoreRow(a, m_lOtherGame, 7);
    StoreRow(b, m_lGame, 2);
    OnRoster(m_lTeam, 987654);

    // Edited: a is unticked, c is ticked with values; b stays as stored.
    CRosterLogic logic(m_lTeam, m_lTermID, m_lSportID, m_lGame);
    CRosterSheet sheet = Load(logic, true, true);
    auto at = [&](const char* name) { return static_cast<size_t>(Statistic(sheet, name)); };
    CRosterLine* la = const_cast<CRosterLine*>(Line(sheet, a));
    CRosterLine* lc = const_cast<CRosterLine*>(Line(sheet, c));
    ASSERT_TRUE(la && lc && la->played);
    la->played = false;
    lc->played = true;
    lc->values[at("Points")] = "4.5";
    lc->values[at("Shots")] = "6";
    for (CRosterLine& l : sheet.lines)
        if (!l.found) l.played = true;  // never stored
    CRosterError error;
    int badLine = 0, badStatistic = 0;
    ASSERT_TRUE(logic.StoreStatistics(sheet.lines, error, badLine, badStatistic)) << error.text;
    EXPECT_EQ(StatisticRows(a, m_lGame), 0);
    EXPECT_DOUBLE_EQ(Stored(a, m_lOtherGame, "points"), 7.0);  // the other game's row stays
    EXPECT_DOUBLE_EQ(Stored(b, m_lGame, "points"), 2.0);
    EXPECT_DOUBLE_EQ(Stored(c, m_lGame, "points"), 4.5);
    EXPECT_DOUBLE_EQ(Stored(c, m_lGame, "shots"), 6.0);
    EXPECT_DOUBLE_EQ(Stored(c, m_lGame, "accuracy"), 0.75);
    EXPECT_DOUBLE_EQ(Stored(c, m_lGame, "loop"), 0.0);  // "ERR" stores 0
    EXPECT_EQ(Count(m_strTable, "|s|participant_id|e| = 987654"), 0);

    // The same sheet stored again after another user stored a row for the
    // unticked player: the row is not the sheet's to delete, and nothing
    // of the sheet is written.
    StoreRow(a, m_lGame, 3);
    lc->values[at("Points")] = "9";
    EXPECT_FALSE(logic.StoreStatistics(sheet.lines, error, badLine, badStatistic));
    EXPECT_EQ(error.text.str(), CSportStatistics::kChangedByAnotherUserText);
    EXPECT_DOUBLE_EQ(Stored(a, m_lGame, "points"), 3.0);
    EXPECT_DOUBLE_EQ(Stored(c, m_lGame, "points"), 4.5);

    // A new-score sheet starts unplayed and overwrites the rows of the players ticked.
    CRosterLogic fresh(m_lTeam, m_lTermID, m_lSportID, m_lGame);
    sheet = Load(fresh, true, false);
    CRosterLine* lb = const_cast<CRosterLine*>(Line(sheet, b));
    ASSERT_FALSE(lb->played);
    lb->played = true;
    lb->values[at("Points")] = "5";
    ASSERT_TRUE(fresh.StoreStatistics(sheet.lines, error, badLine, badStatistic)) << error.text;
    EXPECT_DOUBLE_EQ(Stored(b, m_lGame, "points"), 5.0);
    EXPECT_DOUBLE_EQ(Stored(c, m_lGame, "points"), 4.5);  // not ticked: left alone

    // A typed value that is no number refuses the sheet before anything is written.
    lb->values[at("Points")] = "6";
    lc = const_cast<CRosterLine*>(Line(sheet, c));
    lc->played = true;
    lc->values[at("Shots")] = "2,5";
    EXPECT_FALSE(fresh.StoreStatistics(sheet.lines, error, badLine, badStatistic));
    EXPECT_EQ(badLine, static_cast<int>(lc - sheet.lines.data()));
    EXPECT_EQ(badStatistic, static_cast<int>(at("Shots")));
    EXPECT_EQ(error.text, lc->name + ": the value of Shots must be a number.");
    EXPECT_DOUBLE_EQ(Stored(b, m_lGame, "points"), 5.0);

    // A failed write keeps every row as it was, and says so.
    lc->values[at("Shots")] = "3";
    RefuseInDatabase(m_strTable.str(), "UPDATE");
    EXPECT_FALSE(fresh.StoreStatistics(sheet.lines, error, badLine, badStatistic));
    EXPECT_EQ(error.title, "Statistics Error.");
    DropRefusals();
    EXPECT_DOUBLE_EQ(Stored(b, m_lGame, "points"), 5.0);
    EXPECT_DOUBLE_EQ(Stored(c, m_lGame, "shots"), 6.0);
}

// Another program holds the SQLite database's write lock past the data
// source's timeout: every save stops before it writes, and says that
// nothing was changed and why in the database's words. The roster's saves
// wrote without a transaction (what they wrote before a refused write
// stayed), and the others named no cause.
TEST_P(RosterLogicTest, ALockedDatabaseStopsEverySaveAndSaysWhy) {
    if (!IsSQLite()) GTEST_SKIP() << "SQLite only";
    const long zed = Person("Lock", "Zed", "900000009");
    const long newcomer = Person("Lock", "Nell", "900000010");
    OnRoster(m_lTeam, zed);
    g_CurrentRights.SetAddRoster(true);
    g_CurrentRights.SetDeleteRoster(true);
    g_CurrentRights.SetEditDivision(true);
    CRosterLogic logic(m_lTeam, m_lTermID, m_lSportID, m_lGame);
    {
        CRosterSheet sheet;
        CRosterError e;
        ASSERT_TRUE(logic.Load(true, true, sheet, e)) << e.text;
    }
    CDatabase holder;
    holder.Open(Engine().dsn.c_str());
    ASSERT_TRUE(holder.BeginTrans());
    const std::string shortWait =
        "ODBC;Driver=SQLite3;Database=" + (vktest::TestFolder() / "test.db").string() + ";Timeout=100";
    vktest::ProgramFolderWithIni folder(shortWait, "SQLite");
    CDatabase own;
    own.OpenEx(shortWait.c_str());
    const struct {
        const char* what;
        std::function<CString()> save;
    } cases[] = {
        // The database's failure, no validation error: a message box.
        {"add",
         [&] {
             const auto outcome = Add(logic, "900000010");
             if (outcome.result == CRosterLogic::AddResult::Added) return CString("saved");
             EXPECT_EQ(outcome.error.title, CRosterLogic::kErrorTitle);
             EXPECT_TRUE(outcome.error.fromDatabase);
             return outcome.error.text;
         }},
        {"captain",
         [&] {
             CRosterError e;
             return logic.MarkAsCaptain(-1, zed, e) ? CString("saved") : e.text;
         }},
        {"removal",
         [&] {
             CRosterError e;
             return logic.RemovePlayers({zed}, true, e) ? CString("saved") : e.text;
         }},
        {"statistics",
         [&] {
             CRosterError e;
             int badLine = -1, badStatistic = -1;
             return logic.StoreStatistics({}, e, badLine, badStatistic) ? CString("saved") : e.text;
         }},
        {"team rename",
         [&] {
             CString error;
             return CDivisionLogic::RenameTeam(VK_MODE_EDIT, m_lTeam, "Locked out", error) == CTeamEditResult::Done
                        ? CString("saved")
                        : error;
         }},
        {"score",
         [&] {
             CQBScoreOperations scores(&own);
             return scores.DeleteResult(m_lGame) ? CString("saved") : scores.GetLastError();
         }},
    };
    for (const auto& c : cases) {
        const CString text = c.save();
        EXPECT_EQ(text.Find("No transaction could be started. Nothing was changed."), 0) << c.what << ": " << text;
        EXPECT_NE(text.Find("database is locked"), -1) << c.what << ": " << text;
    }
    holder.Rollback();
    EXPECT_EQ(RosterRows(zed, m_lTeam), 1);
    EXPECT_EQ(RosterRows(newcomer, m_lTeam), 0);
}

// A player put on the roster from the sheet of a game just scored serves a
// game of a count hold, as the players the score counted do, and the game
// lists the hold with those it counted; the delete of the result gives
// every one of them back. A sheet of Edit Scores counts nobody.
TEST_P(RosterLogicTest, APlayerAddedOnTheSheetOfANewScoreIsCountedDownAndGivenBack) {
    const long game = Long(CString::Sprintf(
        "SELECT MIN(|s|id|e|) FROM |s|qb_games|e| WHERE |s|qb_bracket_id|e| = -1 AND "
        "(|s|home_team_id|e| = %ld OR |s|away_team_id|e| = %ld) AND |s|home_team_id|e| > 0 AND |s|away_team_id|e| > 0",
        m_lTeam, m_lTeam));
    ASSERT_GT(game, 0);
    CQBScoreOperations scores(&Db());
    // A league game of the team, without its result.
    if (Count("qb_games", CString::Sprintf("|s|id|e| = %ld AND |s|played|e| = 1", game)) > 0) {
        ASSERT_TRUE(scores.DeleteResult(game)) << scores.GetErrorTitle() << scores.GetLastError();
    }
    const CString term = Id(m_lTermID), sport = Id(m_lSportID), team = Id(m_lTeam);
    const long rostered = Person("Early", "Erin", "444555666"), added = Person("Late", "Lou", "555666777");
    const long later = Person("Edit", "Eddie", "666777888");
    OnRoster(m_lTeam, rostered);
    for (long p : {rostered, added, later}) Hold(p, VK_HOLD_COUNT, true, term, sport, team, 2);
    auto left = [&](long participant) {
        return Long(CString::Sprintf("SELECT |s|count_left|e| FROM |s|holds|e| WHERE |s|participant_id|e| = %ld",
                                     participant));
    };
    auto counted = [&] {
        CQBGames games(&Db());
        EXPECT_EQ(games.GetQBGameByID(game, "", ""), 1);
        return games.GetSize() ? games.GetAt(0)->GetCountedHoldIDs() : std::vector<long>();
    };
    auto holdOf = [&](long participant) {
        return Long(CString::Sprintf("SELECT |s|id|e| FROM |s|holds|e| WHERE |s|participant_id|e| = %ld", participant));
    };

    CQBGameScore score;
    score.result = "<none>";
    score.homeScore = 5;
    score.awayScore = 2;
    ASSERT_TRUE(scores.SaveNewResult(game, score)) << scores.GetErrorTitle() << scores.GetLastError();
    EXPECT_EQ(left(rostered), 1);
    EXPECT_EQ(left(added), 2);

    // The sheet of the new score: the suspension question answered Yes. A
    // game that cannot be written keeps the player off and the hold as it
    // was.
    CRosterLogic sheet(m_lTeam, m_lTermID, m_lSportID, game);
    Load(sheet, true, false);
    RefuseInDatabase("qb_games", "UPDATE");
    m_notices.QueueAnswer(IDYES);
    EXPECT_EQ(Add(sheet, "555666777").result, Result::Refused);
    DropRefusals();
    EXPECT_EQ(RosterRows(added), 0);
    EXPECT_EQ(left(added), 2);
    m_notices.QueueAnswer(IDYES);
    ASSERT_EQ(Add(sheet, "555666777").result, Result::Added);
    EXPECT_EQ(left(added), 1);
    std::vector<long> listed = counted();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), holdOf(rostered)), 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), holdOf(added)), 1);
    // Taken off and put back on the same sheet: counted once.
    CRosterError error;
    ASSERT_TRUE(sheet.RemovePlayers({added}, false, error)) << error.text;
    m_notices.QueueAnswer(IDYES);
    ASSERT_EQ(Add(sheet, "555666777").result, Result::Added);
    EXPECT_EQ(left(added), 1);
    EXPECT_EQ(counted(), listed);

    // The sheet of an edited score: the game was counted with its result.
    CRosterLogic edit(m_lTeam, m_lTermID, m_lSportID, game);
    Load(edit, true, true);
    m_notices.QueueAnswer(IDYES);
    ASSERT_EQ(Add(edit, "666777888").result, Result::Added);
    EXPECT_EQ(left(later), 2);
    EXPECT_EQ(counted(), listed);

    ASSERT_TRUE(scores.DeleteResult(game)) << scores.GetErrorTitle() << scores.GetLastError();
    for (long p : {rostered, added, later}) EXPECT_EQ(left(p), 2) << p;
    EXPECT_TRUE(counted().empty());
}

// An add that loses to a deadlock with another user's writes (the other
// holds the player and then wants the team the add has locked) runs again
// once the other is done, and stores the player once.
TEST_P(RosterLogicTest, AnAddEndedByADeadlockRunsAgain) {
    if (!IsMariaDB()) GTEST_SKIP() << "MariaDB only";
    const long id = Person("Dead", "Dora", "555000222");
    CRosterLogic logic(m_lTeam, m_lTermID, m_lSportID);
    CDatabase other;
    other.Open(Engine().dsn.c_str());
    ASSERT_TRUE(other.BeginTrans());
    const auto otherExec = [&](const CString& sql) {
        try {
            other.ExecuteSQL(CVkUFunctions::SQLColumnEscape(sql, Kind()).str().c_str());
        } catch (CException* e) {
            ADD_FAILURE() << vktest::TakeMessage(e);
        }
    };
    // More rows than the add's: the database ends the add, not the other.
    otherExec("UPDATE |s|participants|e| SET |s|mi|e| = 'Z'");
    CRosterLogic::AddOutcome outcome;
    std::atomic<bool> done{false};
    std::thread add([&] {
        outcome = Add(logic, Id(id), true);
        done = true;
    });
    while (!done && !vktest::WaitsForRowLock(Db(), -1)) std::this_thread::yield();
    otherExec(CString::Sprintf("UPDATE |s|qb_teams|e| SET |s|team_name|e| = 'Deadlocked' WHERE |s|id|e| = %ld", m_lTeam));
    EXPECT_TRUE(other.CommitTrans());
    add.join();
    other.Close();
    EXPECT_EQ(outcome.result, Result::Added) << outcome.error.text;
    EXPECT_EQ(Long(CString::Sprintf("SELECT COUNT(*) FROM |s|qb_rosters|e| WHERE |s|qb_team_id|e| = %ld AND "
                                    "|s|participant_id|e| = %ld",
                                    m_lTeam, id)),
              1);
    EXPECT_EQ(Long(CString::Sprintf("SELECT COUNT(*) FROM |s|qb_teams|e| WHERE |s|team_name|e| = 'Deadlocked'")), 1);
}

VK_INSTANTIATE_DB_TEST(RosterLogicTest);

}  // namespace
