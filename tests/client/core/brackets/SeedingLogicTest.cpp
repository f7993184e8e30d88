// The seeding dialog without its window, on the tiny sample campus: the
// seed lists of the six options over the eligibility rules and the extra
// teams, the league list, and the checks of a new bracket's row. The teams
// of the first sport are renamed by division and given known standings,
// so that every case states the seed list it expects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/client/core/CampusFixture.h"
#include "data/QBBrackets.h"
#include "data/QBTeams.h"
#include "client/core/brackets/SeedingLogic.h"

namespace {

using O = CSeedingOption;
using vktest::QueryLong;

// Names in list order, comma separated, so one string comparison checks both which seeds came out
// and their order. An empty list gives an empty string.
std::string Joined(const std::vector<CSeed>& seeds) {
    std::string text;
    for (const CSeed& s : seeds) text += (text.empty() ? "" : ",") + s.name.str();
    return text;
}

// The standings a team of the league "Men's" is given.
struct Figures {
    // The name ties a row to its team: SetUp first renames the division teams to A1 to B6 and adds
    // L1, then updates by this name.
    const char* name;
    // Highest first in the lists taken across divisions. A2 and A3 share 8.0 on purpose, so that
    // the ranking has a tie to break.
    double rating;
    // The lower ranking wins a tie: A2 with 1 goes before A3 with 2. SetUp also derives points and
    // offense from the wins, as twice their number.
    int ranking, wins;
    // B3 stands at exactly 0.5, the limit used in the percentage case, and so proves that the
    // limit itself qualifies.
    double percentage;
    // A4 has 2 and A6 has 3, which puts them on either side of the limit of 3 in the case with
    // both rules.
    int noShows;
    // -654.58 stands for a team without a rating yet. A2 carries it and must pass a minimum of
    // 3.5, although the number itself is far below that.
    double sportsmanship;
    // Runs against the rating in division A (A6 is first with the lowest rating), so a list by
    // place cannot be mistaken for a list by rating. Division B has 0 throughout, as it is not
    // sorted by hand.
    int place;
};

// The sport's two divisions: A ("Monday 1" of "Men's", sorted by hand:
// place 1 is A6) and B ("Tuesday 1" of the sub-league "Men's Gold", in the
// sport's standings order, by "Points"), then L1, a team hung on "Men's"
// itself.
const Figures kFigures[] = {
    {"A1", 9.0, 3, 5, 0.833, 0, 4.0, 6},     {"A2", 8.0, 1, 4, 0.667, 0, -654.58, 5},
    {"A3", 8.0, 2, 4, 0.667, 1, 3.4, 4},     {"A4", 5.0, 4, 2, 0.333, 2, 3.5, 3},
    {"A5", 3.0, 5, 1, 0.167, 0, 3.6, 2},     {"A6", 1.0, 6, 0, 0.0, 3, 2.0, 1},
    {"B1", 9.5, 7, 5, 0.833, 0, 4.0, 0},     {"B2", 7.0, 8, 4, 0.667, 0, 4.0, 0},
    {"B3", 6.0, 9, 3, 0.5, 0, 4.0, 0},       {"B4", 4.0, 10, 2, 0.333, 0, 4.0, 0},
    {"B5", 2.0, 11, 1, 0.167, 0, 4.0, 0},    {"B6", 0.5, 12, 0, 0.0, 0, 4.0, 0},
    {"L1", 7.5, 13, 4, 0.7, 0, 4.0, 0},
};

// Builds the known campus before each test. The steps of SetUp depend on each other: reset,
// rename, add L1, then write the figures by name.
class SeedingLogicTest : public vktest::CampusTest {
protected:
    void SetUp() override {
        CampusTest::SetUp();
        // An assertion that fails in the base SetUp leaves only that function, so its failure has
        // to be asked for here before the database is used.
        if (!Ready() || HasFatalFailure()) return;
        // The quote is doubled because LeagueID pastes the name into an SQL literal as it stands.
        m_lMens = LeagueID("Men''s");
        m_lGold = LeagueID("Men''s Gold");
        // Every team of the campus starts from nothing; the teams of the
        // first sport are named by division and team number.
        Exec("UPDATE qb_teams SET rating_average = 0, ranking = 99, wins = 0, winning_percentage = 0, no_shows = 0, "
             "sportsmanship_average = -654.58, place = 0, points = 0, offense = 0");
        // The prefix and the team number make the new name: team 3 of "Tuesday 1" becomes B3. The
        // rows of kFigures rely on this.
        const struct {
            const char* division;
            const char* prefix;
        } divisions[] = {{"Monday 1", "A"}, {"Tuesday 1", "B"}};
        for (const auto& d : divisions) {
            const long id = DivisionID(d.division);
            // SQLite joins text with ||, while the other branch uses CONCAT. The team number comes
            // from the row itself, so one statement names the whole division.
            Exec(std::string("UPDATE qb_teams SET team_name = ") +
                 (Engine().kind == vktest::DbKind::SQLite ? "'" + std::string(d.prefix) + "' || team_number"
                                                          : "CONCAT('" + std::string(d.prefix) + "', team_number)") +
                 " WHERE qb_division_id = " + std::to_string(id));
        }
        // Switches division A to the order by place. Without it the top 2 of "Monday 1" would not
        // be A6 and A5.
        Exec("UPDATE qb_divisions SET manual_sort = 1 WHERE id = " + std::to_string(DivisionID("Monday 1")));
        CQBTeam league;
        // Only the league is set and no division, which makes L1 the team that league lists
        // include and division lists leave out.
        league.SetQBLeagueID(m_lMens);
        league.SetTeamName("L1");
        league.SetTeamNumber(1);
        CQBTeams teams(&Db());
        // L1 has to exist before the loop below, which gives it its figures by an UPDATE like the
        // other teams.
        ASSERT_GT(teams.Add(&league), 0) << teams.GetLastError();
        // Twice the wins as points puts division B in the order B1 to B6 (10, 8, 6, 4, 2, 0). The
        // id list keeps a team of another sport with the same name untouched.
        for (const Figures& f : kFigures)
            Exec(CString::Sprintf("UPDATE qb_teams SET rating_average = %f, ranking = %d, wins = %d, "
                                  "winning_percentage = %f, no_shows = %d, sportsmanship_average = %f, place = %d, "
                                  "points = %d, offense = %d WHERE team_name = '%s' AND id IN (%s)",
                                  f.rating, f.ranking, f.wins, f.percentage, f.noShows, f.sportsmanship, f.place,
                                  f.wins * 2, f.wins * 2, f.name, SportTeams())
                     .str());
    }

    // The name goes into the statement unescaped, so a caller must double any quote in it. The
    // sport is part of the condition because league names may repeat between sports.
    long LeagueID(const char* name) {
        return QueryLong(Db(), CString::Sprintf("SELECT id FROM qb_leagues WHERE league_name = '%s' AND "
                                                "qb_sport_id = %ld",
                                                name, m_lSportID)
                                   .str());
    }
    long DivisionID(const char* name) {
        // The sport is reached through the league of the division, hence the join. A division of
        // the same name in another sport is not picked up.
        return QueryLong(Db(), CString::Sprintf("SELECT d.id FROM qb_divisions d INNER JOIN qb_leagues l ON "
                                                "d.qb_league_id = l.id WHERE d.division_name = '%s' AND "
                                                "l.qb_sport_id = %ld",
                                                name, m_lSportID)
                                   .str());
    }
    // The ids of the sport's teams, for a condition (a subquery of the
    // table being updated is refused by one engine).
    CString SportTeams() {
        CQBTeams teams(&Db());
        // Starting with -1 keeps "IN (...)" valid SQL even when no team is found, and lets each id
        // be appended with a leading comma.
        CString list = "-1";
        teams.GetQBTeamsByQBSportID(m_lSportID, "id", "", "");
        for (int i = 0; i < teams.GetSize(); ++i) list.AppendFormat(", %ld", teams.GetAt(i)->GetID());
        CQBTeams onLeague(&Db());
        // A second lookup that asks for the league's own teams too, so that L1 gets its figures.
        // An id listed twice does no harm in an IN condition.
        onLeague.GetQBTeamsByQBLeagueIDWithLeagueTeams(m_lMens, "id", "", "");
        for (int i = 0; i < onLeague.GetSize(); ++i) list.AppendFormat(", %ld", onLeague.GetAt(i)->GetID());
        return list;
    }

    std::string Seeds(const CSeedingChoices& c) {
        std::vector<CSeed> seeds;
        CString title, text;
        const auto result = CSeedingLogic::LoadSeeds(m_lSportID, c, seeds, title, text);
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. After a failure the list is still returned and compared.
        EXPECT_EQ(result, CSeedingLogic::Result::Done) << title << " " << text;
        return Joined(seeds);
    }

    // Both stay -1 until SetUp has looked them up. The same value passed as a league means that
    // none is selected.
    long m_lMens = -1;
    long m_lGold = -1;
};

// A league of 0 means the whole sport and -1 means none. The rules and extras keep the defaults of
// CSeedingChoices until a test sets them.
CSeedingChoices Choices(O option, long league) {
    CSeedingChoices c;
    c.option = option;
    c.leagueID = league;
    return c;
}

TEST_P(SeedingLogicTest, OptionsAndRulesOfALeagueGiveTheSeedsInRatingOrder) {
    // A plain return from SetUp does not keep the test body from running, so each body has to ask
    // again whether there is a database.
    if (!Ready()) return;
    struct Case {
        const char* what;
        CSeedingChoices choices;
        const char* seeds;
    };
    // Builds the choices for "Men's" and lets the case change just the fields it is about. The
    // result is a copy, so no case leaks into the next.
    auto with = [&](O option, auto&& set) {
        CSeedingChoices c = Choices(option, m_lMens);
        set(c);
        return c;
    };
    const Case cases[] = {
        {"every team, ties by the lower ranking", Choices(O::AllEligible, m_lMens),
         "B1,A1,A2,A3,L1,B2,B3,A4,B4,A5,B5,A6,B6"},
        {"top 4", with(O::TopRanked, [](auto& c) { c.topRanked = 4; }), "B1,A1,A2,A3"},
        {"sportsmanship 3.5: no rating yet stays, 3.4 goes",
         with(O::AllEligible,
              [](auto& c) {
                  // Removes A3 (3.4) and A6 (2.0). A4 has exactly 3.5 and stays, so the minimum is
                  // inclusive.
                  c.sportsmanship = true;
                  c.minimumSportsmanship = 3.5;
              }),
         "B1,A1,A2,L1,B2,B3,A4,B4,A5,B5,B6"},
        {"fewer than 1 no-show",
         with(O::AllEligible,
              [](auto& c) {
                  // The limit is exclusive: with 1, a team that has one no-show is out. That
                  // removes A3, A4 and A6, with 1, 2 and 3 no-shows.
                  c.noShows = true;
                  c.noShowLimit = 1;
              }),
         "B1,A1,A2,L1,B2,B3,B4,A5,B5,B6"},
        {"both rules",
         with(O::AllEligible,
              [](auto& c) {
                  c.sportsmanship = true;
                  c.minimumSportsmanship = 3.5;
                  // With a limit of 3, A4 and its 2 no-shows stay in, while A6 with 3 breaks both
                  // rules. The list therefore equals that of the sportsmanship rule alone.
                  c.noShows = true;
                  c.noShowLimit = 3;
              }),
         "B1,A1,A2,L1,B2,B3,A4,B4,A5,B5,B6"},
        {"a rule's value counts only while it is set", with(O::AllEligible, [](auto& c) { c.noShowLimit = 1; }),
         "B1,A1,A2,A3,L1,B2,B3,A4,B4,A5,B5,A6,B6"},
        {"winning percentage >= 0.5", with(O::WinningPercentage, [](auto& c) { c.winningPercentage = 0.5; }),
         "B1,A1,A2,A3,L1,B2,B3"},
        {"wins >= 4", with(O::Wins, [](auto& c) { c.wins = 4; }), "B1,A1,A2,A3,L1,B2"},
        {"the sub-league alone", Choices(O::AllEligible, m_lGold), "B1,B2,B3,B4,B5,B6"},
        {"top 2 per division: by place when sorted by hand, else the standings",
         with(O::TopPerDivision, [](auto& c) { c.perDivision = 2; }), "A6,A5,B1,B2"},
        {"top 2 per division among the eligible",
         with(O::TopPerDivision,
              [](auto& c) {
                  // The rule is applied before the teams are counted. A6 drops out with 2.0, so A5
                  // and A4 move up by place; counting first would leave only A5 for the division.
                  c.perDivision = 2;
                  c.sportsmanship = true;
                  c.minimumSportsmanship = 3.5;
              }),
         "A5,A4,B1,B2"},
        {"3 wild cards: listed teams skipped without counting",
         with(O::Wins,
              [](auto& c) {
                  // Four wins list B1, A1, A2, A3, L1 and B2. The wild cards then go to the next
                  // three by rating that are not listed yet: B3, A4 and B4.
                  c.wins = 4;
                  c.wildCards = true;
                  c.wildCardCount = 3;
              }),
         "B1,A1,A2,A3,L1,B2,B3,A4,B4"},
        {"0 wild cards add no team",
         with(O::Wins,
              [](auto& c) {
                  c.wins = 4;
                  c.wildCards = true;
                  c.wildCardCount = 0;
              }),
         "B1,A1,A2,A3,L1,B2"},
        {"the teams of 6-team divisions: a league's own team is in none",
         with(O::Wins,
              [](auto& c) {
                  // Five wins give B1 and A1. The other ten teams of the two divisions follow by
                  // rating, and L1 is missing although its 7.5 would place it among them.
                  c.wins = 5;
                  c.divisionSize = true;
                  c.divisionSizeTeams = 6;
              }),
         "B1,A1,A2,A3,B2,B3,A4,B4,A5,B5,A6,B6"},
        {"the division-size teams keep the eligibility rules",
         with(O::Wins,
              [](auto& c) {
                  c.wins = 5;
                  c.divisionSize = true;
                  c.divisionSizeTeams = 6;
                  // The extra teams pass through the same no-show rule, so A3, A4 and A6 are not
                  // brought back by the size of their division.
                  c.noShows = true;
                  c.noShowLimit = 1;
              }),
         "B1,A1,A2,B2,B3,B4,A5,B5,B6"},
        {"no division of 5 teams", with(O::Wins,
                                        [](auto& c) {
                                            c.wins = 5;
                                            c.divisionSize = true;
                                            c.divisionSizeTeams = 5;
                                        }),
         "B1,A1"},
        {"extras do not go with the top ranked",
         with(O::TopRanked,
              [](auto& c) {
                  // The wild cards are set but have no effect with this option: the list stops at
                  // B1.
                  c.topRanked = 1;
                  c.wildCards = true;
                  c.wildCardCount = 2;
              }),
         "B1"},
        {"a blank bracket needs no league",
         [] {
             CSeedingChoices c = Choices(O::BlankBracket, -1);
             c.blankSeeds = 3;
             return c;
         }(),
         "Seed 1,Seed 2,Seed 3"},
    };
    // The description goes into the failure message, which would otherwise show two seed lists
    // without saying which case they belong to.
    for (const Case& c : cases) EXPECT_EQ(Seeds(c.choices), c.seeds) << c.what;
}

TEST_P(SeedingLogicTest, TheWholeSportTakesScheduledDivisionsOnly) {
    if (!Ready()) return;
    CSeedingChoices c = Choices(O::TopPerDivision, 0);
    c.perDivision = 1;
    // One team from each division: A6 by place, B1 by the standings. The list runs division by
    // division, so A6 with a rating of 1.0 stands before B1 with 9.5.
    EXPECT_EQ(Seeds(c), "A6,B1");
    Exec("UPDATE qb_divisions SET scheduled = 0 WHERE id = " + std::to_string(DivisionID("Tuesday 1")));
    EXPECT_EQ(Seeds(c), "A6");
    c = Choices(O::Wins, 0);
    c.wins = 4;
    // "Tuesday 1" is still unscheduled here, yet B1 and B2 are listed: the wins option does not
    // look at that flag. L1 has 4 wins too and is left out.
    EXPECT_EQ(Seeds(c), "B1,A1,A2,A3,B2") << "the whole sport: division teams only";
}

TEST_P(SeedingLogicTest, BlankSeedsAndRefusals) {
    if (!Ready()) return;
    std::vector<CSeed> seeds;
    CString title, text;
    CSeedingChoices blank = Choices(O::BlankBracket, -1);
    blank.blankSeeds = 8;
    ASSERT_EQ(CSeedingLogic::LoadSeeds(m_lSportID, blank, seeds, title, text), CSeedingLogic::Result::Done);
    ASSERT_EQ(seeds.size(), 8u);
    EXPECT_EQ(seeds[7].name, "Seed 8");
    // A placeholder has no team behind it, which the id -1 shows.
    for (const CSeed& s : seeds) EXPECT_EQ(s.id, -1);

    // Without a league the list stays as it was.
    for (O option : {O::AllEligible, O::TopRanked, O::TopPerDivision, O::WinningPercentage, O::Wins}) {
        // The vector still holds the eight blank seeds from above. Their number afterwards shows
        // that a refusal does not touch the list, unlike a failed query, which empties it.
        EXPECT_EQ(CSeedingLogic::LoadSeeds(m_lSportID, Choices(option, -1), seeds, title, text),
                  CSeedingLogic::Result::NoLeague);
        EXPECT_EQ(title, "No league selected.");
        EXPECT_EQ(text, "Select a league to have the teams loaded automatically.");
        EXPECT_EQ(seeds.size(), 8u);
    }

    // A query that fails is an error with the database's text, never a count.
    Exec("ALTER TABLE " + Q("qb_teams") + " RENAME TO " + Q("qb_teams_away"));
    const auto result = CSeedingLogic::LoadSeeds(m_lSportID, Choices(O::AllEligible, m_lMens), seeds, title, text);
    // The table gets its name back before anything is checked, so that whatever runs next finds it
    // again.
    Exec("ALTER TABLE " + Q("qb_teams_away") + " RENAME TO " + Q("qb_teams"));
    EXPECT_EQ(result, CSeedingLogic::Result::Failed);
    EXPECT_EQ(title, "Could not load the teams:");
    // Only checked for being there, since the wording differs between the database engines.
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_TRUE(seeds.empty());
}

TEST_P(SeedingLogicTest, LeagueListAndRuleDefaults) {
    if (!Ready()) return;
    std::vector<CSeedingLeague> leagues;
    CString error;
    ASSERT_TRUE(CSeedingLogic::ListLeagues(m_lSportID, leagues, error)) << error;
    std::string texts;
    for (const auto& l : leagues) texts += (texts.empty() ? "" : "|") + l.text.str();
    // The entry for the whole sport comes first, the leagues follow by name, and a sub-league is
    // shown behind its parent.
    EXPECT_EQ(texts, "<All>|Co-Rec|Men's|Men's :: Men's Gold|Women's");
    // 0 is the league value that LoadSeeds takes as the whole sport, so the chosen entry's id can
    // be passed on unchanged.
    EXPECT_EQ(leagues[0].id, 0);
    EXPECT_EQ(leagues[3].id, m_lGold);

    Exec("UPDATE qb_sports SET minimum_sportsmanship = 3.25, no_show_count = 4 WHERE id = " +
         std::to_string(m_lSportID));
    double minimum = 0;
    int noShows = 0;
    CSeedingLogic::RuleDefaults(m_lSportID, minimum, noShows);
    EXPECT_DOUBLE_EQ(minimum, 3.25);
    EXPECT_EQ(noShows, 4);
    // No sport has this id. The variables still hold 3.25 and 4 from the call before, so 2.5 and 2
    // prove that the defaults are written and not merely left in place.
    CSeedingLogic::RuleDefaults(999999, minimum, noShows);
    EXPECT_DOUBLE_EQ(minimum, 2.5);
    EXPECT_EQ(noShows, 2);
}

TEST_P(SeedingLogicTest, TheNewBracketIsCheckedWithEveryReason) {
    if (!Ready()) return;
    CQBBrackets brackets(&Db());
    // Double elimination on purpose: such a bracket also claims names derived from its own, so
    // "Spring Cup Winners" and "SCL" are refused below. The name of a division, "Monday 1", is
    // taken as well.
    CQBBracket pair = CSeedingLogic::MakeBracket(m_lSportID, "Spring Cup", "SC", 8, true, m_lMens);
    ASSERT_GT(brackets.Add(&pair), 0) << brackets.GetLastError();

    struct Case {
        const char* name;
        const char* abbreviation;
        int teams;
        bool doubleElimination;
        // The reasons come in a fixed order, name, abbreviation, number of teams, each ending in a
        // line break. An empty text means that the bracket is accepted.
        const char* errors;
    } cases[] = {
        {"Fall Cup", "FC", 2, false, ""},
        {"Fall Cup", "FC", 4, true, ""},
        {"Fall Cup", "FC", 64, true, ""},
        {"Spring Cup", "FC", 8, false, "Bracket name must be unique.\r\n"},
        {"Spring Cup Winners", "FC", 8, false, "Bracket name must be unique.\r\n"},
        {"Monday 1", "FC", 8, false, "Bracket name must be unique.\r\n"},
        {"Fall Cup", "SC", 8, false, "Bracket abbreviation must be unique.\r\n"},
        {"Fall Cup", "SCL", 8, false, "Bracket abbreviation must be unique.\r\n"},
        {"", "", 1, false,
         "Bracket name can't be blank.\r\nBracket abbreviation can't be blank.\r\nMust have at least 2 teams.\r\n"},
        {"Spring Cup", "SC", 1, false,
         "Bracket name must be unique.\r\nBracket abbreviation must be unique.\r\nMust have at least 2 teams.\r\n"},
        {"Fall Cup", "FC", 2, true, "A double elimination bracket needs at least 4 teams.\r\n"},
        {"Fall Cup", "FC", 3, true, "A double elimination bracket needs at least 4 teams.\r\n"},
        {"Fall Cup", "FC", 65, true, "A double elimination bracket can have at most 64 teams.\r\n"},
        {"Fall Cup", "FC", 65, false, ""},
    };
    for (const Case& c : cases) {
        // No league is given (-1), and that alone is no reason for a refusal. The limits of 4 and
        // 64 teams hold for double elimination; without it 2 and 65 both pass.
        const CQBBracket row =
            CSeedingLogic::MakeBracket(m_lSportID, c.name, c.abbreviation, c.teams, c.doubleElimination, -1);
        EXPECT_EQ(CSeedingLogic::Validate(row), c.errors) << c.name << "/" << c.abbreviation << "/" << c.teams;
    }
    // Another sport's names are free.
    const long other = QueryLong(Db(), "SELECT MAX(id) FROM qb_sports");
    // Guards the check below: if the sample had one sport only, the names would be compared within
    // the same sport.
    ASSERT_NE(other, m_lSportID);
    EXPECT_EQ(CSeedingLogic::Validate(CSeedingLogic::MakeBracket(other, "Spring Cup", "SC", 8, false, -1)), "");
}

}  // namespace

// The TEST_P bodies above run only through this instantiation, which supplies the database
// parameter.
VK_INSTANTIATE_DB_TEST(SeedingLogicTest);
