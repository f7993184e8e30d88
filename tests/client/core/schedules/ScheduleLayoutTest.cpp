// The schedule wizards' logic in memory: the time and date texts of the
// grids, the times and areas the first position hands on, the games of a
// template and the changes of the number of game sets, and the custom
// wizard's slot assignment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/common/GameRows.h"
#include "client/core/schedules/ScheduleLayout.h"
#include "client/core/schedules/ScheduleSlots.h"

namespace {

using vktest::Clock;


// Game sets of four unplaced games each, all between the same two teams.
void AddGameSets(CSchedule& schedule, int nSets, const char* home, const char* away) {
    // Four games a set match the 8 teams that both callers pass to Assign. The games start with
    // empty dates and times, no area and the id -1, so an area found on a game later can only have
    // come from Assign.
    for (int s = 0; s < nSets; ++s)
        for (int k = 0; k < 4; ++k)
            schedule.Games().emplace_back(s, k, "1-2", home, away, COleDateTime(), "", COleDateTime(), -1L);
}

// The first dates of January 2030, hourly slots from 9:00 and the areas
// "Gym :: 1" onward, as the custom wizard's ticked lists.
CScheduleSlots Slots(int nDates, int nTimes, int nAreas) {
    CScheduleSlots slots;
    // A count of zero leaves its list empty, which is how the refusal cases get "no time ticked"
    // and "no area ticked".
    for (int d = 1; d <= nDates; ++d) slots.dates.push_back(COleDateTime(2030, 1, d, 0, 0, 0));
    // The step of one hour and no minutes lets a test turn a time back into its position in the
    // list: 9:00 is the first, so the position is the hour less 8.
    slots.times = CScheduleSlotLogic::SlotTimes(Clock(9, 0), nTimes, 1, 0);
    for (int a = 1; a <= nAreas; ++a) slots.areas.push_back(CString::Sprintf("Gym :: %d", a));
    return slots;
}

// Comparing texts leaves the date part out, so a time that has run past midnight is compared by
// its clock reading alone, and a failed comparison prints readable times.
std::vector<CString> TimeTexts(const std::vector<COleDateTime>& times) {
    std::vector<CString> texts;
    for (const COleDateTime& t : times) texts.push_back(CScheduleLayout::TimeText(t));
    return texts;
}

// A time without AM or PM is taken as afternoon, so "6:30" reads as 06:30 PM and "12:00" as noon.
// The hour has to be 1 to 12, which refuses both "18:30" and "0:30", and the minutes need exactly
// two digits below 60. Spaces around the text and a missing space before AM are accepted.
TEST(ScheduleLayoutTest, FirstPositionTimesReadHoursAndMinutesInRange) {
    const struct {
        const char* text;
        const char* time;  // nullptr: refused
    } cases[] = {
        {"6:30", "06:30 PM"},   {"6:30 PM", "06:30 PM"}, {"6:30 am", "06:30 AM"}, {"12:15 am", "12:15 AM"},
        {"12:00", "12:00 PM"},  {" 11:05AM ", "11:05 AM"}, {"1:00 pm", "01:00 PM"}, {"630 PM", nullptr},
        {"18:30", nullptr},     {"0:30", nullptr},        {"6:75", nullptr},       {"6:", nullptr},
        {":30", nullptr},       {"6:30 XM", nullptr},     {"6:30 PM x", nullptr},  {"", nullptr},
        {"123:00", nullptr},    {"6:300", nullptr},
    };
    for (const auto& c : cases) {
        COleDateTime t;
        EXPECT_EQ(CScheduleLayout::ParsePositionTime(c.text, t), c.time != nullptr) << c.text;
        // A refused text leaves nothing to compare, so the time is looked at only where one is
        // expected.
        if (c.time) {
            EXPECT_EQ(CScheduleLayout::TimeText(t), c.time) << c.text;
        }
    }
}

// The grid cells read more forms than the first position does: "18:30" is a valid time here,
// though ParsePositionTime refuses it. A 24-hour value together with PM, as in "13:00 PM", is
// still refused, and so is a date cell that also holds a time.
TEST(ScheduleLayoutTest, CellsReadAsTheProgramWritesThem) {
    const struct {
        const char* text;
        bool time;           // a time cell, else a date cell
        const char* result;  // as the cell shows it again; nullptr: refused
    } cases[] = {
        // An empty time cell is the empty value: midnight on the zero date.
        {"6:30 PM", true, "06:30 PM"}, {"06:30 AM", true, "06:30 AM"}, {"18:30", true, "06:30 PM"},
        {"", true, "12:00 AM"},        {"  ", true, "12:00 AM"},               {"6:75 PM", true, nullptr},
        {"13:00 PM", true, nullptr},   {"noon", true, nullptr},        {"03/01/2006", false, "03/01/2006"},
        {"3/1/2006", false, "03/01/2006"}, {"2006-03-01", false, "03/01/2006"}, {"", false, ""},
        {"02/30/2006", false, nullptr}, {"3/1/2006 6:30 PM", false, nullptr}, {"soon", false, nullptr},
    };
    for (const auto& c : cases) {
        // The value starts as a real date so that an empty date cell has to overwrite it: left
        // alone, it would read as 01/01/2000 instead of an empty text.
        COleDateTime value(2000, 1, 1, 0, 0, 0);
        const bool read = c.time ? CScheduleLayout::ReadTime(c.text, value) : CScheduleLayout::ReadDate(c.text, value);
        EXPECT_EQ(read, c.result != nullptr) << c.text;
        if (c.result) {
            EXPECT_EQ(c.time ? CScheduleLayout::TimeText(value) : CScheduleLayout::DateText(value), c.result) << c.text;
        }
    }
}

// The first position of a game set determines the others: times follow one game length apart, and
// areas follow in the order of the area list.
TEST(ScheduleLayoutTest, FirstPositionHandsOnTimesAndAreas) {
    // The arguments after the start are the hours and minutes of the step and then the number of
    // positions: 6:00 PM plus 1:05 gives 7:05, 8:10 and 9:15.
    EXPECT_EQ(TimeTexts(CScheduleLayout::PositionTimes(Clock(18, 0), 1, 5, 4)),
              (std::vector<CString>{"06:00 PM", "07:05 PM", "08:10 PM", "09:15 PM"}));
    // Times run on past midnight: 10:30 PM plus two steps of an hour reads 12:30 AM.
    EXPECT_EQ(TimeTexts(CScheduleLayout::PositionTimes(Clock(22, 30), 1, 0, 3)),
              (std::vector<CString>{"10:30 PM", "11:30 PM", "12:30 AM"}));
    // The list wraps around when positions outnumber the areas left. From "Gym :: C", the third of
    // four, five positions take C, the pool, A, B and then C again. A first area that is not in
    // the list keeps its text, and the positions after it take the list from its start.
    const std::vector<CScheduleArea> areas = {{"Gym :: A", 1}, {"Gym :: B", 2}, {"Gym :: C", 3}, {"Pool :: 1", 4}};
    const struct {
        const char* first;
        int count;
        std::vector<CString> result;
    } cases[] = {
        {"Gym :: C", 5, {"Gym :: C", "Pool :: 1", "Gym :: A", "Gym :: B", "Gym :: C"}},
        {"Gym :: A", 2, {"Gym :: A", "Gym :: B"}},
        {"Hall :: 9", 3, {"Hall :: 9", "Gym :: A", "Gym :: B"}},
        {"Gym :: A", 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CScheduleLayout::PositionAreas(areas, c.first, c.count), c.result) << c.first;
    // With no areas to hand on, only the typed one comes back, so the result can be shorter than
    // the count asked for.
    EXPECT_EQ(CScheduleLayout::PositionAreas({}, "Gym :: A", 2), (std::vector<CString>{"Gym :: A"}));
}

// Gives each test a schedule filled by hand and a small template file in a folder of its own, so
// no database is needed. The lists set here are what the schedule later looks up names, ids, team
// numbers and dates in.
class ScheduleMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/vk-sched.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a template is read from it. A section's number is its team count and
        // each numbered line is one game set. The second set of section 5 names a team 9 on
        // purpose, for the refusal of a bad item.
        std::ofstream(m_dir / CMatchUpTemplate::kFileName)
            << "[4]\nTotal=4\n1=1-2,3-4\n2=1-3,2-4\n3=1-4,2-3\n4=2-1,4-3\n[5]\nTotal=2\n1=1-2,3-4\n2=5-9,1-2\n";
        // A team's number is its place in this list, from 1, while the ids start at 11, so a
        // mix-up of number and id shows in the tests.
        m_schedule.SetTeams({{"Ants", 11}, {"Bees", 12}, {"Cats", 13}, {"Dogs", 14}});
        m_schedule.SetPlayingAreas({{"Gym :: A", 21}, {"Gym :: B", 22}});
        // There are only two dates, so the third game set of a schedule finds none.
        m_schedule.SetDates({COleDateTime(2030, 1, 7, 0, 0, 0), COleDateTime(2030, 1, 14, 0, 0, 0)});
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    CMatchUpTemplate Template(int n) {
        return CMatchUpTemplate(CMatchUpTemplate::PathIn(m_dir.string().c_str()), n);
    }
    std::filesystem::path m_dir;
    CSchedule m_schedule;
};

// Sets and games count from 0 in the schedule but from 1 in the messages. A refused build has to
// leave the games of the last good build in place.
TEST_F(ScheduleMemoryTest, ATemplateGivesTheGamesOfItsSetsOnTheirDates) {
    CString error;
    ASSERT_TRUE(m_schedule.BuildFromTemplate(Template(4), 3, error)) << error;
    ASSERT_EQ(m_schedule.Games().size(), 6u);
    // With two games a set, index 3 is set 1, game 1: the second item of the template's second
    // line, "2-4". The first number is the away team and the second the home team, so Bees play at
    // Dogs.
    const CScheduleGame& g = m_schedule.Games()[3];
    EXPECT_EQ(g.m_nGameSet, 1);
    EXPECT_EQ(g.m_nGameNumber, 1);
    EXPECT_EQ(g.GetMatchUp(), "2-4");
    EXPECT_EQ(g.GetAwayTeam(), "Bees");
    EXPECT_EQ(g.GetHomeTeam(), "Dogs");
    EXPECT_EQ(g.GetDate(), COleDateTime(2030, 1, 14, 0, 0, 0));
    EXPECT_EQ(g.GetGameID(), -1);
    // Beyond the day of play's dates a set has no date.
    EXPECT_EQ(m_schedule.Games()[5].GetDate(), COleDateTime());

    // More sets than the template, or a template of another size, change nothing.
    EXPECT_FALSE(m_schedule.BuildFromTemplate(Template(4), 5, error));
    EXPECT_EQ(error, "The match-up template for 4 teams has 4 game sets: game set 5 is beyond it.");
    EXPECT_FALSE(m_schedule.BuildFromTemplate(Template(5), 1, error));
    EXPECT_EQ(error, "The match-up template is for 5 teams; the division has 4.");
    // The six games, three sets of two, are still those of the first build after both refusals.
    EXPECT_EQ(m_schedule.Games().size(), 6u);

    // A template item naming a team outside the division.
    m_schedule.SetTeams({{"Ants", 11}, {"Bees", 12}, {"Cats", 13}, {"Dogs", 14}, {"Eels", 15}});
    EXPECT_FALSE(m_schedule.BuildFromTemplate(Template(5), 2, error));
    EXPECT_EQ(error, "Match-up template [5], game set 2: \"5-9\" is not two team numbers from 1 to 5 joined by \"-\".");
}

// Lowering the number of sets remembers the removed games that have an id, because their rows must
// be deleted by the next save. Games that were never stored just disappear.
TEST_F(ScheduleMemoryTest, FewerGameSetsDropOnlyStoredGamesAndMoreTakeTheFirstSetsTimesAndAreas) {
    CString error;
    ASSERT_TRUE(m_schedule.BuildFromTemplate(Template(4), 3, error)) << error;
    // A position's time goes to that game number in every set, and an area goes to all games of
    // the one set. Both are what the sets added later take over.
    m_schedule.SetTimeOfPosition(0, Clock(18, 0));
    m_schedule.SetTimeOfPosition(1, Clock(19, 0));
    m_schedule.SetAreaOfSet(0, "Gym :: B");
    // Only one of the two games in the third set gets an id, so removing that set must leave
    // exactly one dropped game.
    for (CScheduleGame& g : m_schedule.Games())
        if (g.m_nGameSet == 2 && g.m_nGameNumber == 0) g.SetGameID(77);
    ASSERT_TRUE(m_schedule.SetGameSets(2, Template(4), error));
    EXPECT_EQ(m_schedule.Games().size(), 4u);
    ASSERT_EQ(m_schedule.DroppedGames().size(), 1u);
    EXPECT_EQ(m_schedule.DroppedGames()[0].GetGameID(), 77);

    ASSERT_TRUE(m_schedule.SetGameSets(4, Template(4), error)) << error;
    ASSERT_EQ(m_schedule.Games().size(), 8u);
    // Index 7 is set 3, game 1. Its teams come from the template's fourth line, "2-1,4-3", its
    // time from position 1 and its area from the first set.
    const CScheduleGame& added = m_schedule.Games()[7];
    EXPECT_EQ(added.m_nGameSet, 3);
    EXPECT_EQ(added.GetMatchUp(), "4-3");
    EXPECT_EQ(added.GetGameTime(), Clock(19, 0));
    EXPECT_EQ(added.GetPlayingArea(), "Gym :: B");
    EXPECT_EQ(m_schedule.GetGameSets(), 4);
    EXPECT_FALSE(m_schedule.SetGameSets(5, Template(4), error));
    EXPECT_EQ(m_schedule.Games().size(), 8u);
}

TEST_F(ScheduleMemoryTest, NamesAndIdsAreLookedUpExactly) {
    EXPECT_EQ(m_schedule.GetTeamIDByName("Cats"), 13);
    // Look-ups are case-sensitive. A name that is not found gives the id -1, and an id that is not
    // found gives an empty name.
    EXPECT_EQ(m_schedule.GetTeamIDByName("cats"), -1);
    EXPECT_EQ(m_schedule.GetTeamNameByID(14), "Dogs");
    EXPECT_EQ(m_schedule.GetTeamNameByID(99), "");
    EXPECT_EQ(m_schedule.GetPlayingAreaIDByName("Gym :: B"), 22);
    EXPECT_EQ(m_schedule.GetPlayingAreaIDByName("Gym :: b"), -1);
    EXPECT_EQ(m_schedule.GetPlayingAreaNameByID(21), "Gym :: A");
    EXPECT_EQ(m_schedule.GetPlayingAreaNameByID(-1), "");
    CScheduleGame game;
    // The away team is passed before the home team, so "Dogs" and "Ants" give "4-1". An unknown
    // name becomes team number 0 in the match-up, but the game keeps the text.
    m_schedule.SetTeamsOfGame(game, "Dogs", "Ants");
    EXPECT_EQ(game.GetMatchUp(), "4-1");
    m_schedule.SetTeamsOfGame(game, "Yaks", "Bees");
    EXPECT_EQ(game.GetMatchUp(), "0-2");
    EXPECT_EQ(game.GetAwayTeam(), "Yaks");
}

// The custom wizard's assignment of 8 teams' games: each case names the
// (date, time, area) of the first games in list order, by the position of
// each in its ticked list (from 1).
TEST(ScheduleSlotsTest, GamesFillADateSlotBySlotAcrossTheAreas) {
    struct Slot {
        int date, time, area;
        bool operator==(const Slot& o) const { return date == o.date && time == o.time && area == o.area; }
    };
    // Games take the areas of one time, then the next time, then the next date. With two sets a
    // date there are 8 games but only 3 x 2 = 6 slots, so games 7 and 8 open the second date and
    // the next set carries on right behind them at {2, 2, 1}.
    const struct {
        const char* what;
        int sets, perDate, dates, times, areas;
        std::vector<Slot> first;
    } cases[] = {
        {"one set a date", 6, 1, 6, 2, 2, {{1, 1, 1}, {1, 1, 2}, {1, 2, 1}, {1, 2, 2}, {2, 1, 1}}},
        {"two sets a date, fewer slots than games a date", 6, 2, 4, 3, 2,
         {{1, 1, 1}, {1, 1, 2}, {1, 2, 1}, {1, 2, 2}, {1, 3, 1}, {1, 3, 2}, {2, 1, 1}, {2, 1, 2}, {2, 2, 1}}},
        {"one time and one area", 3, 1, 12, 1, 1, {{1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {4, 1, 1}, {5, 1, 1}}},
        {"no set per date counts as one", 2, 0, 2, 4, 1, {{1, 1, 1}, {1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {2, 1, 1}}},
    };
    for (const auto& c : cases) {
        CSchedule schedule;
        std::vector<CScheduleTeam> teams;
        for (int i = 1; i <= 8; ++i) teams.push_back({CString::Sprintf("T%d", i), i});
        schedule.SetTeams(teams);
        AddGameSets(schedule, c.sets, "T2", "T1");
        const CScheduleSlots slots = Slots(c.dates, c.times, c.areas);
        CString title, text;
        ASSERT_TRUE(CScheduleSlotLogic::Assign(schedule, 8, c.sets, c.perDate, slots, title, text)) << c.what;
        for (size_t i = 0; i < c.first.size(); ++i) {
            const CScheduleGame& g = schedule.Games()[i];
            // Positions are worked out from the values: 9:00 less 8 is 1, and Mid(6) of "Gym :: 2"
            // is " 2", whose leading space atoi skips.
            const Slot got{g.GetDate().GetDay(), g.GetGameTime().GetHour() - 8,
                           std::atoi(g.GetPlayingArea().Mid(6))};
            EXPECT_TRUE(got == c.first[i]) << c.what << ", game " << i << ": " << got.date << " " << got.time << " "
                                           << got.area;
        }
        // The listed slots cover only the first games, so this checks that the rest were placed
        // too.
        for (const CScheduleGame& g : schedule.Games()) EXPECT_FALSE(g.GetPlayingArea().IsEmpty()) << c.what;
    }
}

TEST(ScheduleSlotsTest, TooFewDatesOrSlotsAreRefusedAndChangeNothing) {
    // Sets are divided by sets per date and rounded up, so 7 sets at 2 a date need 4 dates. Zero
    // sets a date counts as one.
    EXPECT_EQ(CScheduleSlotLogic::DatesNeeded(7, 2), 4);
    EXPECT_EQ(CScheduleSlotLogic::DatesNeeded(7, 0), 7);
    EXPECT_EQ(CScheduleSlotLogic::DatesNeeded(0, 1), 0);
    // An odd team sits out each set: 7 teams play 3 games a set, 21 in 7 sets. A single team has
    // nobody to play.
    EXPECT_EQ(CScheduleSlotLogic::TotalGames(7, 7), 21);
    EXPECT_EQ(CScheduleSlotLogic::TotalGames(1, 7), 0);
    EXPECT_EQ(TimeTexts(CScheduleSlotLogic::SlotTimes(Clock(9, 0), 3, 0, 45)),
              (std::vector<CString>{"09:00 AM", "09:45 AM", "10:30 AM"}));
    // Six sets of four games at one set a date need 6 dates and 24 slots. Five dates fail although
    // they offer 5 x 4 x 4 = 80 slots, while 6 x 1 x 3 gives only 18. An empty list of times or
    // areas gives no slots at all.
    const struct {
        const char* what;
        int dates, times, areas;
        const char* title;
    } cases[] = {
        {"too few dates", 5, 4, 4, CScheduleSlotLogic::kNotEnoughDatesTitle},
        {"too few slots", 6, 1, 3, CScheduleSlotLogic::kNotEnoughSlotsTitle},
        {"no time ticked", 6, 0, 4, CScheduleSlotLogic::kNotEnoughSlotsTitle},
        {"no area ticked", 6, 2, 0, CScheduleSlotLogic::kNotEnoughSlotsTitle},
    };
    for (const auto& c : cases) {
        CSchedule schedule;
        AddGameSets(schedule, 6, "B", "A");
        const CScheduleSlots slots = Slots(c.dates, c.times, c.areas);
        CString title, text;
        EXPECT_FALSE(CScheduleSlotLogic::Assign(schedule, 8, 6, 1, slots, title, text)) << c.what;
        EXPECT_EQ(title, c.title) << c.what;
        // A refusal must come before the first game is placed, otherwise part of the schedule
        // would already have an area.
        for (const CScheduleGame& g : schedule.Games()) EXPECT_TRUE(g.GetPlayingArea().IsEmpty()) << c.what;
    }
}

}  // namespace
