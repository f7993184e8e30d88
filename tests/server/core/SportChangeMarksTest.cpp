// Every operation of the administration program that changes what a sport's
// pages show marks the sports that show it changed in its own transaction:
// their last_accessed moves to now while their last_web_creation stays, so
// that the generator's next full run rewrites their pages; the sports it
// did not touch keep both stamps. One row per kind of operation, each
// saved through the operation the windows call.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/QBSports.h"
#include "data/QBStatistics.h"
#include "data/QBWebSettings.h"
#include "data/Terms.h"
#include "desktop/core/WebColorSettings.h"
#include "server/core/settings/ColorSchemeSave.h"
#include "server/core/settings/OptionFlags.h"
#include "server/core/settings/WebSettingsSave.h"
#include "server/core/shell/ServerExplorerCommands.h"
#include "server/core/shell/ServerState.h"
#include "server/core/sports/SportEditor.h"
#include "server/core/sports/StatisticEditor.h"
#include "server/core/sports/StatisticsMaintenance.h"
#include "tests/common/ConnectionCount.h"
#include "tests/server/core/settings/WebSettingsCampusFixture.h"

namespace {

// Runs the saves that the windows use against the tiny campus and compares the sports they mark
// with a set worked out beforehand. The main test is one table of cases over one database. Each
// turn of its loop resets the stamps, reads which sports should be marked, makes the change and
// checks the marks. The cases run in order and build on what earlier ones left, so they cannot be
// reordered freely. The second test counts the connections that saving an edit opens, with and
// without a change.
class ServerSportChangeMarksTest : public vktest::WebSettingsCampusTest {
protected:
    // Queries are written with |s| and |e| around each name, and SQLColumnEscape rewrites them for
    // the fixture's Kind() of database, so one text serves each kind the suite runs on.
    long Long(const CString& sql) { return vktest::QueryLong(Db(), CVkUFunctions::SQLColumnEscape(sql, Kind()).str()); }
    // The sport's statistic of that title.
    CQBStatistic Statistic(long lSportID, const char* pszTitle) {
        // The title goes between the quotes as it stands, so callers must pass one without an
        // apostrophe.
        CQBStatistics statistics(&Db());
        EXPECT_EQ(statistics.Select("", CString::Sprintf("|s|qb_sport_id|e| = %ld AND |s|stat_name|e| = '%s'",
                                                         lSportID, pszTitle),
                                    ""),
                  1)
            << pszTitle;
        // Returns a copy, because the row found belongs to the local set. ASSERT cannot be used in
        // a method that returns a value, so a missing title is reported above and an empty row
        // goes back to the caller.
        return statistics.GetSize() ? *statistics.GetAt(0) : CQBStatistic();
    }
};

TEST_P(ServerSportChangeMarksTest, EveryOperationMarksTheSportsThatShowItAndKeepsTheirWebCreationStamps) {
    if (!Ready()) return;
    // The sport that keeps statistics, and its term.
    const long sport = Long("SELECT MIN(|s|id|e|) FROM |s|qb_sports|e| WHERE |s|statistics|e| = 1");
    ASSERT_GT(sport, 0);
    const long term = Long(CString::Sprintf("SELECT |s|term_id|e| FROM |s|qb_sports|e| WHERE |s|id|e| = %ld", sport));
    CQBSports sports(&Db());
    ASSERT_EQ(sports.GetQBSportByID(sport, "statistics_table", ""), 1);
    CString table = sports.GetAt(0)->GetStatisticsTable();
    const CStatisticEditor editor(sport);
    const CStatisticsMaintenance maintenance(sport);
    // These two turn the results into the plain bool a case returns, so every outcome other than
    // Saved or Done counts as a failure.
    auto saved = [](CStatisticEditor::Result r) { return r == CStatisticEditor::Saved; };
    auto done = [](CStatisticsMaintenance::Result r) { return r == CStatisticsMaintenance::Done; };

    // An area with games on it, and another area of its facility.
    const long area = Long("SELECT MIN(|s|playing_area_id|e|) FROM |s|qb_games|e| WHERE |s|playing_area_id|e| > 0");
    const long facility =
        Long(CString::Sprintf("SELECT |s|facility_id|e| FROM |s|playing_areas|e| WHERE |s|id|e| = %ld", area));
    ASSERT_GT(facility, 0);
    // It must differ from the first area: the playing area case deletes this one, and the facility
    // case later still needs games on the first.
    const long otherArea =
        Long(CString::Sprintf("SELECT MIN(|s|id|e|) FROM |s|playing_areas|e| WHERE |s|id|e| <> %ld", area));
    ASSERT_GT(otherArea, 0);
    // The rename and the two deletes are given these rights, so only the three rights they call
    // for are switched on.
    CQBDesktopUserOption rights;
    for (auto set : {&CQBDesktopUserOption::SetEditTerm, &CQBDesktopUserOption::SetDeleteFacility,
                     &CQBDesktopUserOption::SetDeleteArea})
        (rights.*set)(true);
    auto remove = [&](CServerDeletePlan::Kind kind, long id, CString& e) {
        CServerDeletePlan plan;
        plan.kind = kind;
        plan.id = id;
        return CServerExplorerCommands::RunDelete(plan, rights, e);
    };

    // The colour scheme pane's save of the master colours, with one colour
    // changed.
    CWebColorSettings pane;
    auto saveMaster = [&](bool allSports, CString& e) {
        // Works on a copy of the current row and picks whichever colour it does not hold, so the
        // save always has a difference to write: #123456 becomes #654321, and anything else
        // becomes #123456.
        CQBWebSettingColor colours = g_WebSettings.ColourRow();
        colours.SetHyperlink(colours.GetHyperlink() == "#123456" ? "#654321" : "#123456");
        return CColorSchemeSave::Save(pane, colours, allSports, e);
    };
    // The sports that show the master colours: those without their own.
    auto masterSports = [&] {
        std::set<long> ids;
        for (long id : EverySport()) {
            CQBWebSettingColors colours(&Db());
            // A sport counts only when a colour row is found for it and that row carries the
            // master flag. The count is tested first, since GetAt(0) needs a row.
            if (colours.GetQBWebSettingColorByQBSportID(id) > 0 && colours.GetAt(0)->GetMaster()) ids.insert(id);
        }
        return ids;
    };
    // Flips exactly one option, the division order when bFlip is true and otherwise the option at
    // index 0, so the two cases differ only in which option changed.
    auto sortDivisions = [&](bool bFlip, CString& e) {
        std::array<int, COptionFlags::kCount> flags{};
        if (!COptionFlags::Load(flags, e)) return false;
        // Keeps the options as they were read. Save receives both arrays, and they differ in a
        // single entry, as 1 - value turns 0 into 1 and 1 into 0.
        std::array<int, COptionFlags::kCount> loaded = flags;
        if (bFlip) flags[COptionFlags::kSortDivision] = 1 - flags[COptionFlags::kSortDivision];
        else flags[0] = 1 - flags[0];
        return COptionFlags::Save(loaded, flags, e);
    };

    // Both steps are functions so that they run inside the loop, on the database as the earlier
    // cases left it, and not while the table is being built. They capture the test's locals by
    // reference, which works because the table lives no longer than those locals.
    struct Case {
        const char* what;
        // Makes the change; false with the reason.
        std::function<bool(CString&)> change;
        // The sports marked, read before the change.
        std::function<std::set<long>()> marked;
        // A change that marks no sport.
        bool none = false;
    };
    const auto ofSport = [sport] { return std::set<long>{sport}; };
    // The statistics cases form a chain: Blocks is added, Block Rate is added with a formula
    // naming it, Blocks is renamed Stuffs while that formula exists, and then Block Rate is
    // deleted. Moving one of them would leave a later lookup by title without its row.
    const std::vector<Case> cases = {
        {"a statistic added",
         [&](CString& e) {
             long id = -1;
             CString column;
             return saved(editor.Add("Blocks", "", table, id, column, e));
         },
         ofSport},
        {"a statistic's formula",
         [&](CString& e) {
             long id = -1;
             CString column;
             if (!saved(editor.Add("Block Rate", "[Blocks]", table, id, column, e))) return false;
             // Adding Block Rate is itself a change that marks the sport. Resetting the stamps
             // again here means that only the formula's update can satisfy the check at the end of
             // the loop.
             PublishedLongAgo();
             CQBStatistic loaded = Statistic(sport, "Block Rate");
             // The title stays the same, so the formula, from [Blocks] to [Blocks]*2, is the only
             // difference from the loaded row.
             return saved(editor.Update(loaded, "Block Rate", "[Blocks]*2", e));
         },
         ofSport},
        {"a statistic renamed, with the formulas that name it",
         [&](CString& e) {
             CQBStatistic loaded = Statistic(sport, "Blocks");
             return saved(editor.Update(loaded, "Stuffs", "", e));
         },
         ofSport},
        {"a statistic deleted",
         [&](CString& e) { return done(maintenance.Delete(Statistic(sport, "Block Rate"), table, e)); }, ofSport},
        {"the default statistics restored",
         [&](CString& e) {
             CStringArray titles;
             titles.Add("Goals");
             titles.Add("Assists");
             return done(maintenance.RestoreDefaults(titles, table, e));
         },
         ofSport},
        {"the sport edited",
         [&](CString& e) {
             CQBSport row;
             CStringArray headings;
             if (!CSportEditor::Load(sport, row, headings, e)) return false;
             // The copy must be taken before the name is changed, because UpdateRow gets both the
             // new row and the row as it was read.
             CQBSport loaded = row;
             row.SetSportName(row.GetSportName() + " League");
             return CSportEditor::UpdateRow(row, loaded, e);
         },
         ofSport},
        {"a term renamed",
         [&](CString& e) {
             CTerms terms(&Db());
             // RenameTerm is also given the name as read. A term that is not found gives an empty
             // name.
             const CString loaded = terms.GetTermByID(term, "", "") > 0 ? terms.GetAt(0)->GetTermName() : CString();
             return CServerExplorerCommands::RenameTerm(term, "Renamed Term", loaded, rights, e);
         },
         [&] {
             std::set<long> ids;
             CQBSports ofTerm(&Db());
             for (int i = 0, n = ofTerm.GetQBSportsByTermID(term, "id", ""); i < n; ++i)
                 ids.insert(ofTerm.GetAt(i)->GetID());
             return ids;
         }},
        {"the master colours", [&](CString& e) { return saveMaster(false, e); }, masterSports},
        {"the colours of all sports", [&](CString& e) { return saveMaster(true, e); }, [&] { return EverySport(); }},
        {"the site settings",
         [&](CString& e) {
             CQBWebSettingsValue loaded = CWebSettingsSave::Read();
             CQBWebSettingsValue values = loaded;
             values.contact_name = values.contact_name + " Jr.";
             CWebSettingsSave::Refusal refusal;
             const bool ok = CWebSettingsSave::Save(loaded, values, refusal);
             // Filled in after a successful save too; the loop judges by the returned bool and
             // prints this text only on failure.
             e = refusal.title + " " + refusal.text;
             return ok;
         },
         [&] { return EverySport(); }},
        {"the order of the division schedules", [&](CString& e) { return sortDivisions(true, e); },
         [&] { return EverySport(); }},
        {"an option no page shows", [&](CString& e) { return sortDivisions(false, e); },
         [] { return std::set<long>(); }, true},
        {"a playing area deleted",
         [&](CString& e) { return remove(CServerDeletePlan::PlayingArea, otherArea, e); },
         [&] {
             // A game moved onto the area by hand (marking nothing).
             Exec("UPDATE " + Q("qb_games") + " SET " + Q("playing_area_id") + " = " + std::to_string(otherArea) +
                  " WHERE " + Q("id") + " = " +
                  std::to_string(Long(CString::Sprintf(
                      "SELECT MAX(|s|id|e|) FROM |s|qb_games|e| WHERE |s|playing_area_id|e| = %ld", area))));
             // This step also prepares its case: the newest game of the first area has just been
             // moved here, so the set holds that game's sport. Without the move the area might
             // have no games, and the empty set would stop the test.
             return SportsOfGamesWhere(CString::Sprintf("|s|playing_area_id|e| = %ld", otherArea));
         }},
        {"a facility deleted", [&](CString& e) { return remove(CServerDeletePlan::Facility, facility, e); },
         [&] {
             // Takes the games of all the facility's areas, not just the first one's.
             return SportsOfGamesWhere(CString::Sprintf("|s|playing_area_id|e| IN (SELECT |s|id|e| FROM "
                                                        "|s|playing_areas|e| WHERE |s|facility_id|e| = %ld)",
                                                        facility));
         }},
    };
    for (const Case& c : cases) {
        PublishedLongAgo();
        const std::set<long> marked = c.marked();
        // An empty set is allowed only where the case says so; otherwise a case could pass without
        // having shown that anything is marked. It ends the whole test, while a failed change
        // below is reported and the loop goes on.
        ASSERT_EQ(marked.empty(), c.none) << c.what;
        CString error;
        EXPECT_TRUE(c.change(error)) << c.what << ": " << error;
        ExpectMarked(c.what, marked, false);
    }
}

// An edit's save writes on one connection of its own, and tells that it
// has nothing to write without one: the sport's save then only reads the
// stored row (one connection), the statistic's has read it already (none).
TEST_P(ServerSportChangeMarksTest, AnEditsSaveOpensAConnectionOnlyForWhatItReadsOrWrites) {
    if (!Ready()) return;
    const long sport = Long("SELECT MIN(|s|id|e|) FROM |s|qb_sports|e| WHERE |s|statistics|e| = 1");
    ASSERT_GT(sport, 0);
    const long statistic =
        Long(CString::Sprintf("SELECT MIN(|s|id|e|) FROM |s|qb_statistics|e| WHERE |s|qb_sport_id|e| = %ld", sport));
    ASSERT_GT(statistic, 0);
    const CStatisticEditor editor(sport);
    const struct {
        const char* what;
        // Saves the row as read, or with one field changed.
        std::function<bool(bool, CString&)> save;
        // Connections expected when the row is saved as read, and when one field was changed.
        int asRead, changed;
    } cases[] = {
        {"the sport",
         [&](bool change, CString& e) {
             CQBSport row;
             CStringArray headings;
             if (!CSportEditor::Load(sport, row, headings, e)) return false;
             CQBSport loaded = row;
             if (change) row.SetSportName(row.GetSportName() + " League");
             return CSportEditor::UpdateRow(row, loaded, e);
         },
         1, 1},
        {"a statistic",
         [&](bool change, CString& e) {
             // The row is read through Db(), the test's own connection, which fits the 0 expected
             // when nothing is changed.
             CQBStatistics statistics(&Db());
             if (statistics.GetQBStatisticByID(statistic, "", "") != 1) return false;
             CQBStatistic loaded = *statistics.GetAt(0);
             // Without a change, title and formula are passed back exactly as loaded, so Update
             // finds nothing to write.
             const CString title = loaded.GetStatName() + (change ? " Total" : "");
             return editor.Update(loaded, title, loaded.GetFormula(), e) == CStatisticEditor::Saved;
         },
         0, 1},
    };
    for (const auto& c : cases) vktest::ExpectSavesOpen(c.what, c.save, c.asRead, c.changed);
}

// TEST_P bodies run only for the parameters a suite is instantiated with; without this line
// neither test would run.
VK_INSTANTIATE_DB_TEST(ServerSportChangeMarksTest);

}  // namespace
