// Two administrators editing one row: the edit dialogs that write a row
// back (sport, term, facility, playing area, user, statistic, cell control)
// refuse to save over a row whose dialog columns another session changed
// since they read it, and write nothing; a dialog's own earlier save, and a change to a
// column the dialog does not write (a stamp, another product's column),
// never trip it. Each save runs on a connection of its own, as the two
// programs' would.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "data/DesktopUsers.h"
#include "data/Facilities.h"
#include "data/PlayingAreas.h"
#include "data/QBColumnHeaders.h"
#include "data/QBSports.h"
#include "data/QBStatistics.h"
#include "data/Terms.h"
#include "desktop/core/FacilityEditor.h"
#include "desktop/core/PlayingAreaEditor.h"
#include "server/core/reports/ExcelControlEditor.h"
#include "server/core/shell/ServerExplorerCommands.h"
#include "server/core/sports/SportEditor.h"
#include "server/core/sports/StatisticEditor.h"
#include "server/core/users/UserMaintenance.h"
#include "tests/common/TinyCampusFixture.h"
#include "util/ProductCodes.h"

namespace {

// One open edit dialog: it has read its row; Save writes the dialog's values
// with the name column (each dialog's first text) set to name.
class Session {
public:
    virtual ~Session() = default;
    virtual bool Save(const CString& name, CString& error) = 0;
};

class SportSession : public Session {
public:
    explicit SportSession(long id) { EXPECT_TRUE(CSportEditor::Load(id, m_loaded, m_headings, m_error)) << m_error; }
    bool Save(const CString& name, CString& error) override {
        CQBSport row = m_loaded;
        row.SetSportName(name);
        return CSportEditor::Update(row, m_loaded, m_headings, m_headings, error);
    }

private:
    CQBSport m_loaded;
    CStringArray m_headings;
    CString m_error;
};

// The explorer's rename: it names the term as the explorer shows it.
class TermSession : public Session {
public:
    explicit TermSession(long id) : m_id(id) {
        CTerms terms;
        EXPECT_EQ(terms.GetTermByID(id, "", ""), 1);
        m_shown = terms.GetAt(0)->GetTermName();
    }
    bool Save(const CString& name, CString& error) override {
        CQBDesktopUserOption rights;
        rights.SetEditTerm(true);
        if (!CServerExplorerCommands::RenameTerm(m_id, name, m_shown, rights, error)) return false;
        m_shown = VkNameForm(name);
        return true;
    }

private:
    long m_id;
    CString m_shown;
};

// The facility and playing-area dialogs: the editor keeps the row it read.
template <class Editor>
class PlaceSession : public Session {
public:
    template <class... Ids>
    explicit PlaceSession(Ids... ids) : m_editor(VK_MODE_EDIT, ids...) {
        CString message;
        if constexpr (std::is_same_v<Editor, CFacilityEditor>) {
            EXPECT_EQ(m_editor.Load(m_values, message), Editor::Loaded) << message;
        } else {
            std::vector<CPlayingAreaEditor::Parent> parents;
            EXPECT_EQ(m_editor.Load(m_values, parents, message), Editor::Loaded) << message;
        }
    }
    bool Save(const CString& name, CString& error) override {
        m_values.name = name;
        long saved = -1;
        return m_editor.Save(m_values, saved, error);
    }

private:
    Editor m_editor;
    typename Editor::Values m_values;
};

class UserSession : public Session {
public:
    explicit UserSession(long id) : m_editor(VK_MODE_EDIT, id) {
        CString name, message;
        EXPECT_EQ(m_editor.Load(m_values, m_lOptionsID, name, message), CUserMaintenance::Loaded) << message;
    }
    bool Save(const CString& name, CString& error) override {
        m_values.lastName = name;
        long saved = -1;
        return m_editor.Save(m_values, m_lOptionsID, saved, error);
    }

private:
    CUserMaintenance m_editor;
    CUserMaintenance::Values m_values;
    long m_lOptionsID = -1;
};

// The statistic dialog, opened on the statistic as its list read it.
class StatisticSession : public Session {
public:
    StatisticSession(long sportID, long id) : m_editor(sportID) {
        CQBStatistics statistics;
        EXPECT_EQ(statistics.SelectByID(id), 1);
        m_loaded = *statistics.GetAt(0);
    }
    bool Save(const CString& name, CString& error) override {
        return m_editor.Update(m_loaded, name, m_loaded.GetFormula(), error) == CStatisticEditor::Saved;
    }

private:
    CStatisticEditor m_editor;
    CQBStatistic m_loaded;
};

// The cell control dialog, opened on the control as it read it.
class CellControlSession : public Session {
public:
    explicit CellControlSession(long id) {
        CQBExcelControl row;
        EXPECT_TRUE(CExcelControlEditor::Load(id, row));
        m_loaded = row;
    }
    bool Save(const CString& name, CString& error) override {
        CQBExcelControl row = *m_loaded;
        row.SetControlName(name);
        return CExcelControlEditor::Save(row, m_loaded, error);
    }

private:
    std::optional<CQBExcelControl> m_loaded;
};

class EditConflictsTest : public vktest::TinyCampusTest {
protected:
    long FirstID(const char* table, const CString& where = "") {
        CString sql = CString::Sprintf("SELECT MIN(|s|id|e|) AS n FROM |s|%s|e|", table);
        if (!where.IsEmpty()) sql += " WHERE " + where;
        return vktest::QueryLong(Db(), CVkUFunctions::SQLColumnEscape(sql, Kind()).str());
    }
    std::string Stored(const char* table, const char* column, long id) {
        CVkStatementRunner runner(&Db(), Kind());
        std::string value;
        EXPECT_TRUE(runner.ReadFirstField(
            CString::Sprintf("SELECT |s|%s|e| AS v FROM |s|%s|e| WHERE |s|id|e| = %ld", column, table, id), "v",
            [&](const CDynamicField& f) { value = f.AsString().str(); }))
            << runner.GetLastError();
        return value;
    }
};

TEST_P(EditConflictsTest, TheLaterSaveOverAnotherUsersChangeIsRefusedAndWritesNothing) {
    if (!Ready()) return;
    const CString ours = CString::Sprintf("|s|added_by|e| = '%s'", kQuorbellProductCode);
    const long sport = m_lSportID;
    const long statistic = FirstID("qb_statistics");
    ASSERT_GT(statistic, 0);
    CQBStatistics statistics(&Db());
    ASSERT_EQ(statistics.SelectByID(statistic), 1);
    const long statisticSport = statistics.GetAt(0)->GetQBSportID();
    const long facility = FirstID("facilities", ours);
    ASSERT_GT(facility, 0);
    const long area = FirstID("playing_areas", ours + CString::Sprintf(" AND |s|facility_id|e| = %ld", facility));
    ASSERT_GT(area, 0);
    const long user = FirstID("desktop_users");
    ASSERT_GT(user, 0);
    CQBSports sports;
    std::optional<CQBExcelControl> none;
    CQBExcelControl control = CExcelControlEditor::BuildRow(-1, "Conflict Sheet", CExcelControlEditor::kGameSheet,
                                                            "sheet.xls", CExcelControlEditor::EmptyGrid(0));
    CString added;
    ASSERT_TRUE(CExcelControlEditor::Save(control, none, added)) << added;

    const struct {
        const char* name;
        const char* table;
        const char* column;
        long id;
        // The refusal of a save over the row another user deleted.
        const char* gone;
        std::function<std::unique_ptr<Session>()> open;
        // Another save that moves what the dialog does not write; true
        // when it ran.
        std::function<bool()> elsewhere;
    } cases[] = {
        {"sport", "qb_sports", "sport_name", sport, "sport", [&] { return std::make_unique<SportSession>(sport); },
         [&] { return sports.UpdateLastWebCreation(sport) && sports.UpdateLastAccessed(sport); }},
        {"term", "terms", "term_name", m_lTermID, "term", [&] { return std::make_unique<TermSession>(m_lTermID); }, nullptr},
        {"facility", "facilities", "facility_name", facility, "facility",
         [&] { return std::make_unique<PlaceSession<CFacilityEditor>>(facility); },
         [&] { return Exec("UPDATE " + Q("facilities") + " SET " + Q("supervisor_phone") + " = '555-0100'"), true; }},
        {"playing area", "playing_areas", "playing_area_name", area, "playing area",
         [&] { return std::make_unique<PlaceSession<CPlayingAreaEditor>>(facility, area); },
         [&] { return Exec("UPDATE " + Q("playing_areas") + " SET " + Q("approval") + " = 1"), true; }},
        {"user", "desktop_users", "last_name", user, "desktop user", [&] { return std::make_unique<UserSession>(user); },
         [&] { return Exec("UPDATE " + Q("desktop_users") + " SET " + Q("tessamar") + " = 1"), true; }},
        {"statistic", "qb_statistics", "stat_name", statistic, "statistic",
         [&] { return std::make_unique<StatisticSession>(statisticSport, statistic); },
         [&] { return Exec("UPDATE " + Q("qb_statistics") + " SET " + Q("print") + " = 1"), true; }},
        {"cell control", "qb_excel_controls", "control_name", control.GetID(), "spreadsheet control",
         [&] { return std::make_unique<CellControlSession>(control.GetID()); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Session> first = c.open(), second = c.open();
        CString error;
        ASSERT_TRUE(second->Save("Renamed B", error)) << error;
        EXPECT_FALSE(first->Save("Renamed A", error));
        EXPECT_EQ(error, CQBSports::kChangedByAnotherUserText);
        EXPECT_EQ(Stored(c.table, c.column, c.id), "Renamed B");

        // Opened again: its own saves, one after the other, go through, and
        // so does one after a change to what the dialog does not write.
        const std::unique_ptr<Session> again = c.open();
        ASSERT_TRUE(again->Save("Renamed C ", error)) << error;
        if (c.elsewhere) {
            ASSERT_TRUE(c.elsewhere());
        }
        ASSERT_TRUE(again->Save("Renamed D", error)) << error;
        EXPECT_EQ(Stored(c.table, c.column, c.id), "Renamed D");
    }

    // Each opened, then each row deleted by another user: the save says so.
    std::vector<std::unique_ptr<Session>> opened;
    for (const auto& c : cases) opened.push_back(c.open());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        Exec("DELETE FROM " + Q(c.table) + " WHERE " + Q("id") + " = " + std::to_string(c.id));
        CString error;
        EXPECT_FALSE(opened[i]->Save("Renamed E", error));
        EXPECT_EQ(error, CString::Sprintf("The %s was deleted by another user.", c.gone));
    }
}

// The sport dialog's headings: a save compares the stored list with the one
// it read, so a heading another session removed does not come back.
TEST_P(EditConflictsTest, AHeadingListAnotherUserChangedIsNotWrittenBack) {
    if (!Ready()) return;
    const auto stored = [&] {
        CQBColumnHeaders headers(&Db());
        std::vector<std::string> names;
        const int n = headers.GetQBColumnHeadersByQBSportID(m_lSportID, "", "");
        for (int i = 0; i < n; ++i) names.push_back(headers.GetAt(i)->GetHeaderName().str());
        return names;
    };
    CQBSport first, second;
    CStringArray firstHeadings, secondHeadings;
    CString error;
    ASSERT_TRUE(CSportEditor::Load(m_lSportID, first, firstHeadings, error)) << error;
    ASSERT_TRUE(CSportEditor::Load(m_lSportID, second, secondHeadings, error)) << error;
    CStringArray changed;
    for (int i = 1; i < secondHeadings.GetSize(); ++i) changed.Add(secondHeadings.GetAt(i));
    if (secondHeadings.IsEmpty()) changed.Add("Ranking");
    CQBSport row = second;
    ASSERT_TRUE(CSportEditor::Update(row, second, secondHeadings, changed, error)) << error;
    const std::vector<std::string> theirs = stored();

    // The first dialog's OK, its own headings as read: refused as the
    // database's refusal, theirs stay.
    row = first;
    row.SetSportName("Renamed A");
    bool fromDatabase = false;
    EXPECT_FALSE(CSportEditor::Update(row, first, firstHeadings, firstHeadings, error, &fromDatabase));
    EXPECT_EQ(error, CQBSports::kChangedByAnotherUserText);
    EXPECT_TRUE(fromDatabase);
    EXPECT_EQ(stored(), theirs);
    EXPECT_NE(Stored("qb_sports", "sport_name", m_lSportID), "Renamed A");

    // The second's next save, with its list as saved, goes through.
    row = second;
    row.SetSportName("Renamed B");
    ASSERT_TRUE(CSportEditor::Update(row, second, secondHeadings, secondHeadings, error)) << error;
    EXPECT_EQ(stored(), theirs);
}

VK_INSTANTIATE_DB_TEST(EditConflictsTest);

}  // namespace
