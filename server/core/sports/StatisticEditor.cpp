/*
 * Checks, adds and updates the statistics of one sport. Add and Update each start from the
 * definitions just read, build the row as it would be stored and pass it to Check, which has
 * CFormulaReader test the formula's grammar and CStatisticFormulas its meaning. A row that passes
 * is written in a transaction that also marks the sport changed. Add then makes the table and
 * column outside that transaction and deletes the definition again when this fails, while Update
 * carries a new title into the formulas that name the old one.
 */
#include "server/core/sports/StatisticEditor.h"

#include <cctype>
#include <cstring>
#include <utility>

#include "dbcore/VkColumnCopy.h"
#include "desktop/core/TransactionWork.h"
#include "data/QBSports.h"
#include "data/SportStatistics.h"
#include "data/StatisticFormulas.h"
#include "util/VkUFunctions.h"

namespace {

// Reads a formula's text against its grammar:
//   sum     = product { ("+" | "-") product }
//   product = factor { ("*" | "/") factor }
//   factor  = ("+" | "-") factor | number | "[" name "]" | "(" sum ")"
// with blanks anywhere between the pieces. The names it meets are kept.
class CFormulaReader {
public:
    // A reader serves one text: Read does not set the position, the depth or the names back, so a
    // second formula needs a new reader.
    explicit CFormulaReader(const CString& formula) : m_text(formula.str()) {}

    // The first problem's line, or "" when the whole text reads.
    CString Read() {
        m_error.Empty();
        // The parser looks one token ahead. Sum, Product and Factor expect the current token to be
        // loaded when they start and leave the first token they did not use when they return.
        Next();
        if (m_error.IsEmpty()) Sum();
        // Text left after a complete sum is an error: in "[A] 2" the sum ends after "[A]" and the
        // number remains.
        if (m_error.IsEmpty() && m_token != End) Misplaced();
        return m_error;
    }
    // Names come in the order of the text, and one used twice is listed twice. The list is
    // complete only when Read returned "".
    const std::vector<CString>& Names() const { return m_names; }

private:
    enum Token { End, Number, Name, Operator, Open, Close };

    // Loads the next token and moves past it. On a failure m_token may still hold the previous
    // token, so callers test m_error before they look at it.
    void Next() {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
        if (m_pos >= m_text.size()) {
            m_token = End;
            return;
        }
        const char c = m_text[m_pos];
        if (c == '[') {
            const size_t close = m_text.find(']', m_pos + 1);
            const size_t open = m_text.find('[', m_pos + 1);
            // A second "[" before the "]" means the first was never closed: in "[A+[B]" the next
            // "[" is at 3 and the "]" at 5, so the name is refused instead of being read as
            // "A+[B".
            if (close == std::string::npos || (open != std::string::npos && open < close)) {
                Fail("A statistic's name in the formula has no closing \"]\".\r\n");
                return;
            }
            const CString name(m_text.substr(m_pos + 1, close - m_pos - 1));
            if (name.IsEmpty()) {
                Fail("The formula holds \"[]\" without a statistic's name.\r\n");
                return;
            }
            m_names.push_back(name);
            m_token = Name;
            m_pos = close + 1;
        } else if (c == ']') {
            Fail("The formula has a \"]\" without its \"[\".\r\n");
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            // "1.5", ".5" and "5." are numbers, while "." alone has no digit and is refused. A
            // second point ends the number: "1.2.3" gives 1.2 and then .3, which Read refuses as
            // two numbers without an operator between them.
            bool digits = false, point = false;
            while (m_pos < m_text.size()) {
                const char d = m_text[m_pos];
                if (std::isdigit(static_cast<unsigned char>(d))) digits = true;
                else if (d == '.' && !point) point = true;
                else break;
                ++m_pos;
            }
            if (!digits) Misplaced();
            m_token = Number;
        } else if (c == '+' || c == '-' || c == '*' || c == '/') {
            m_operator = c;
            m_token = Operator;
            ++m_pos;
        } else if (c == '(' || c == ')') {
            m_token = c == '(' ? Open : Close;
            ++m_pos;
        } else {
            Fail("The formula can only hold statistics in square brackets, numbers, \"+\", \"-\", \"*\", \"/\" and "
                 "parentheses.\r\n");
        }
    }
    void Sum() {
        Product();
        // The loop tests m_error first, because after a failure m_token and m_operator may be left
        // from an earlier token.
        while (m_error.IsEmpty() && m_token == Operator && (m_operator == '+' || m_operator == '-')) {
            Next();
            if (m_error.IsEmpty()) Product();
        }
    }
    // Nothing is computed here, only the shape is tested. In "[A]+2*3" Sum reads "[A]", sees "+"
    // and calls Product, which takes "2*3" as one piece.
    void Product() {
        Factor();
        while (m_error.IsEmpty() && m_token == Operator && (m_operator == '*' || m_operator == '/')) {
            Next();
            if (m_error.IsEmpty()) Factor();
        }
    }
    void Factor() {
        // Each parenthesis and each sign in front of a factor calls Factor again, so the limit
        // bounds the recursion and with it the stack. A number inside 99 parentheses reaches depth
        // 100 and passes; inside 100 it reaches 101 and is refused.
        if (++m_depth > kMaxDepth) {
            Fail("The formula is nested too deeply.\r\n");
            return;
        }
        if (m_token == Operator && (m_operator == '+' || m_operator == '-')) {
            // A sign may stand before any factor and be repeated, so "2*-[A]" and "--3" both read.
            Next();
            if (m_error.IsEmpty()) Factor();
        } else if (m_token == Number || m_token == Name) {
            Next();
        } else if (m_token == Open) {
            Next();
            if (m_error.IsEmpty()) Sum();
            if (m_error.IsEmpty() && m_token != Close) {
                Fail("The formula's parentheses do not match.\r\n");
                return;
            }
            if (m_error.IsEmpty()) Next();
        } else if (m_token == Close) {
            // A ")" where a value is due, as in "()", is reported as a matter of parentheses
            // rather than of operators.
            Fail("The formula's parentheses do not match.\r\n");
        } else {
            Misplaced();
        }
        // Factors side by side must not add up, only nested ones. The returns above skip this
        // step, but they leave an error set, which ends the reading anyway.
        --m_depth;
    }
    void Misplaced() {
        if (m_token == Close) Fail("The formula's parentheses do not match.\r\n");
        else Fail("The formula is incomplete or has an operator out of place.\r\n");
    }
    void Fail(const char* line) {
        // The first problem wins: later calls made while the parser unwinds cannot replace its
        // text.
        if (m_error.IsEmpty()) m_error = line;
    }

    static constexpr int kMaxDepth = 100;
    std::string m_text;
    size_t m_pos = 0;
    Token m_token = End;
    // Holds the sign of the current token only while m_token is Operator; otherwise it is left
    // from an earlier one.
    char m_operator = 0;
    int m_depth = 0;
    CString m_error;
    std::vector<CString> m_names;
};

// The signs a title may hold besides letters, digits and blanks: those its
// column name turns into "_".
constexpr const char* kTitleSigns = "' ~ ` \" ! / \\ < > ? : * & ^ % $ # @ + | ; . ( )";

// The same stored statistic (a new one has no id yet).
bool IsSame(const CQBStatistic& a, const CQBStatistic& b) { return a.GetID() > 0 && a.GetID() == b.GetID(); }

// Calls each(name, first, end) for every "[name]" of a formula, first and
// end bounding the brackets.
template <class Each>
void ForEachName(const std::string& formula, Each each) {
    // For "[A]+[B]" the calls are (A, 0, 3) and (B, 4, 7). The search goes on behind each "]", and
    // a "[" that is never closed ends the walk without a call, so text that does not follow the
    // grammar can be passed too.
    for (size_t open = formula.find('['); open != std::string::npos; open = formula.find('[', open + 1)) {
        const size_t close = formula.find(']', open + 1);
        if (close == std::string::npos) return;
        each(CString(formula.substr(open + 1, close - open - 1)), open, close + 1);
        open = close;
    }
}

// The hook is one for the whole program, not one for each editor. It is empty until set, and Add
// tests for that before calling it.
std::function<void()>& BeforeColumnHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

bool CStatisticEditor::LoadStatistics(std::vector<CQBStatistic>& statistics, CString& strError) const {
    statistics.clear();
    return VkRunGuarded(strError, [&] {
        CQBStatistics table;
        const int n = table.GetQBStatisticsByQBSportID(m_lSportID, "", "", "");
        if (n < 0) {
            strError = table.GetLastError();
            return false;
        }
        // The rows are copied because the table object that holds them ends with this block.
        for (int i = 0; i < n; ++i) statistics.push_back(*table.GetAt(i));
        return true;
    });
}

// Add alone derives the column from the title. Update leaves the stored column as it is, so after
// a rename the column may no longer match what this gives for the new title.
CString CStatisticEditor::ColumnNameFor(const CString& strTitle) { return CVkUFunctions::MakeDBWebSafe(strTitle, false); }

// Returns "" for a formula that can be used, else the first problem found. An empty or blank
// formula is valid: the statistic then reads its own column. The grammar is tested first, so the
// later steps work with a complete list of names.
CString CStatisticEditor::FormulaErrors(const std::vector<CQBStatistic>& statistics, const CQBStatistic& statistic) {
    CString formula = statistic.GetFormula();
    formula.Trim();
    if (formula.IsEmpty()) return "";
    CFormulaReader reader(formula);
    if (CString error = reader.Read(); !error.IsEmpty()) return error;
    if (reader.Names().empty()) return "The formula must name at least one statistic in square brackets.\r\n";

    // The sport's statistics as they will be, this one among them; a plain
    // statistic reads its column.
    std::vector<CQBStatistic> all;
    // The stored version of the statistic is left out, so its old title and formula play no part.
    // A new one matches no row here, as IsSame needs an id above 0.
    for (const CQBStatistic& s : statistics)
        if (!IsSame(s, statistic)) all.push_back(s);
    all.push_back(statistic);
    std::vector<CString> columns;
    // A formula without brackets counts as the name of a column, and an empty one stands for the
    // statistic's own column. The names go in as lower case.
    for (const CQBStatistic& s : all)
        if (s.GetFormula().Find('[') < 0 && s.GetFormula().Find(']') < 0)
            columns.push_back(LowerCase(s.GetFormula().IsEmpty() ? s.GetColumnName() : s.GetFormula()));
    CStatisticFormulas formulas(all, columns);
    // The checked statistic was added last, so its index is the size less one.
    const int self = static_cast<int>(all.size()) - 1;
    for (const CString& name : reader.Names()) {
        const int target = formulas.Find(name);
        if (target < 0)
            return CString::Sprintf("The formula names \"[%s]\", which is not a statistic of this sport.\r\n", name);
        if (target == self) return "A statistic's formula can't name the statistic itself.\r\n";
    }
    double value = 0.0;
    CStatisticTotals none;
    // The value is thrown away; only whether it can be computed matters. This finds what the loop
    // above cannot, such as A naming B while B names A.
    if (!formulas.Value(self, none, value))
        return "The formula can't be computed: a statistic it names leads back to this one, or has a formula that "
               "can't be computed.\r\n";
    return "";
}

// Titles are compared without regard to case, a statistic naming the given one twice is listed
// once, and the given one itself is left out.
CStringArray CStatisticEditor::FormulasNaming(const std::vector<CQBStatistic>& statistics,
                                              const CQBStatistic& named) {
    CStringArray titles;
    for (const CQBStatistic& s : statistics) {
        if (IsSame(s, named)) continue;
        bool names = false;
        ForEachName(s.GetFormula().str(), [&](const CString& name, size_t, size_t) {
            names = names || name.CompareNoCase(named.GetStatName()) == 0;
        });
        if (names) titles.Add(s.GetStatName());
    }
    return titles;
}

// Replaces whole bracketed names and copies the rest as it stands. Renaming Goals to Points in
// "[Goals]/[Games]" writes "[Points]" for positions 0 to 7, then appends "/[Games]" from position
// 7. The old text is the one searched, so a name just put in is not replaced again.
CString CStatisticEditor::RenameInFormula(const CString& strFormula, const CString& strFrom, const CString& strTo) {
    const std::string text = strFormula.str();
    std::string renamed;
    size_t copied = 0;
    ForEachName(text, [&](const CString& name, size_t first, size_t end) {
        if (name.CompareNoCase(strFrom) != 0) return;
        renamed += text.substr(copied, first - copied) + "[" + strTo.str() + "]";
        copied = end;
    });
    return CString(renamed + text.substr(copied));
}

// Validate and the test for a unique title each end the check at once. For a new statistic a
// formula error and a column error are returned together, so both can be corrected in one go.
CString CStatisticEditor::Check(const std::vector<CQBStatistic>& statistics, const CQBStatistic& statistic,
                                bool bNew) {
    CString errors = statistic.Validate();
    if (!errors.IsEmpty()) return errors;
    for (const CQBStatistic& other : statistics)
        if (!IsSame(other, statistic) && other.GetStatName().CompareNoCase(statistic.GetStatName()) == 0)
            return "Statistic name must be unique.\r\n";
    errors = FormulaErrors(statistics, statistic);
    // The tests below concern the column, which is made only for a new statistic; an edited one
    // keeps the column it has.
    if (!bNew) return errors;
    const CString column = statistic.GetColumnName();
    for (const char* key : kStatisticsKeyColumns)
        if (column.CompareNoCase(key) == 0)
            return errors + CString::Sprintf("\"%s\" is a key column of the statistics table: choose another title.\r\n",
                                             column);
    if (!IsStatisticsColumnName(column))
        return errors + CString::Sprintf("The title gives the column name \"%s\", which a statistics table can't take: "
                                         "a title holds the letters A to Z, digits, blanks, \"_\" and the signs "
                                         "%s (at most 64 characters).\r\n",
                                         column, kTitleSigns);
    // Two different titles can give the same column name, so a unique title alone is not enough.
    for (const CQBStatistic& other : statistics)
        if (other.GetColumnName().CompareNoCase(column) == 0)
            return errors + CString::Sprintf("The title gives the column name \"%s\", which \"%s\" has already: "
                                             "choose a title that differs in more than blanks and signs.\r\n",
                                             column, other.GetStatName());
    return errors;
}

CStatisticEditor::Result CStatisticEditor::Add(const CString& strTitle, const CString& strFormula, CString& strTable,
                                               long& lNewID, CString& strColumn, CString& strError) const {
    strError.Empty();
    std::vector<CQBStatistic> statistics;
    if (!LoadStatistics(statistics, strError)) return DatabaseFailed;
    CQBStatistic row;
    row.SetQBSportID(m_lSportID);
    row.SetStatName(strTitle);
    row.SetFormula(strFormula);
    row.SetColumnName(ColumnNameFor(strTitle));
    strError = Check(statistics, row, true);
    if (!strError.IsEmpty()) return Refused;

    // A sport without a table yet gets the name derived from its id. strTable receives it only at
    // the end, so after a failure the caller still holds what it passed in.
    const CString table = strTable.IsEmpty() ? StatisticsTableName(m_lSportID) : strTable;
    // The definition and the mark of its sport in one transaction; the
    // table and its column follow it (a table change commits on MariaDB).
    long id = -1;
    // A failure is the database's unless the definitions refused the row.
    bool fromDatabase = true;
    if (!VkRunInTransaction(strError, [&](CDatabase& db) {
            fromDatabase = true;
            CQBStatistics definitions(&db);
            id = definitions.Add(&row);
            if (id <= 0) {
                strError = definitions.GetLastError();
                fromDatabase = definitions.IsLastErrorFromDatabase();
                return false;
            }
            return QBMarkSportsChanged(db, QBChangeOf::Sport, m_lSportID, strError);
        }))
        return fromDatabase ? DatabaseFailed : Refused;
    Result result = Refused;
    VkRunGuarded(strError, [&] {
        CQBStatistics definitions;
        // The definition goes again when its column cannot be made.
        auto takeBack = [&](const CString& error) {
            strError = error;
            if (!definitions.Delete(id))
                strError += CString::Sprintf("\r\nThe statistic \"%s\" stays without its column: %s", strTitle,
                                             definitions.GetLastError());
            result = TableFailed;
            return false;
        };
        // The sport may have gone since the definition's commit: its table
        // is made only while it is stored, and goes again when the sport
        // went while it was being made (its delete found no table to drop).
        if (!definitions.SportStored(m_lSportID)) return takeBack(definitions.GetLastError());
        // Remembers whether this call made the table: a failure of the column may drop only such a
        // table, as an older one can hold the sport's results.
        bool created = false;
        if (!CSportStatistics(table).TableExists()) {
            if (!definitions.CreateStatisticsTable(table)) return takeBack(definitions.GetLastError());
            created = true;
        }
        if (BeforeColumnHook()) BeforeColumnHook()();
        if (!definitions.AddStatisticsColumn(row.GetColumnName(), table)) {
            // The text is copied first, because the calls below use the same object and may
            // replace its last error.
            CString error = definitions.GetLastError();
            if (created) definitions.DropStatisticsTable(table);
            // The sport's delete took its table meanwhile: that is what
            // the user is told, not the missing table.
            if (!definitions.SportStored(m_lSportID) && !definitions.GetLastError().IsEmpty())
                error = definitions.GetLastError();
            return takeBack(error);
        }
        // The sport is looked up once more after the column is made, because it may have been
        // deleted during that step. The table is dropped only under the name derived from the
        // sport's id, not under another name the caller gave.
        if (!definitions.SportStored(m_lSportID)) {
            const CString error = definitions.GetLastError();
            if (table == StatisticsTableName(m_lSportID) && CSportStatistics(table).TableExists())
                definitions.DropStatisticsTable(table);
            return takeBack(error);
        }
        // The caller's values are set only here, when the definition, table and column all exist.
        lNewID = id;
        strColumn = row.GetColumnName();
        strTable = table;
        result = Saved;
        return true;
    });
    return result;
}

void CStatisticEditor::SetBeforeColumnHookForTesting(std::function<void()> hook) {
    BeforeColumnHook() = std::move(hook);
}

CStatisticEditor::Result CStatisticEditor::Update(CQBStatistic& loaded, const CString& strTitle,
                                                  const CString& strFormula, CString& strError,
                                                  const std::function<bool(const char*)>& keepStored) const {
    // Without keepStored no column counts as kept, and both the title and the formula are taken
    // from the arguments.
    const auto kept = [&](const char* c) { return keepStored && keepStored(c); };
    strError.Empty();
    const long lStatisticID = loaded.GetID();
    std::vector<CQBStatistic> statistics;
    if (!LoadStatistics(statistics, strError)) return DatabaseFailed;
    // The stored row keeps its column and its leaders settings.
    CQBStatistic row;
    bool found = false;
    for (const CQBStatistic& s : statistics)
        if (s.GetID() == lStatisticID) {
            row = s;
            found = true;
        }
    // One never stored is refused; one another user deleted is the
    // database's refusal.
    if (!found && lStatisticID <= 0) {
        strError = "Invalid statistics id.\r\n";
        return Refused;
    }
    if (!found) {
        strError = VkRowGoneText(CQBStatistics::kRowNoun);
        return Stale;
    }
    // The row as stored now, before the edits. It tells whether another user changed it since
    // loaded was read, and gives the old title to look for in the formulas.
    const CQBStatistic before = row;
    if (!kept("stat_name")) row.SetStatName(strTitle);
    if (!kept("formula")) row.SetFormula(strFormula);
    strError = Check(statistics, row, false);
    if (!strError.IsEmpty()) return Refused;
    // The formulas that name the old title are read and rewritten in the
    // transaction of the rename.
    const bool renamed = before.GetStatName() != row.GetStatName();
    // The dialog writes the title and the formula alone.
    const auto edited = [&](const char* c) {
        return (std::strcmp(c, "stat_name") == 0 || std::strcmp(c, "formula") == 0) && !kept(c);
    };
    // A save that changes neither writes nothing, marks nothing and takes
    // no lock: the definition as just read tells another user's change.
    if (VkSameColumns(row, loaded, edited)) {
        // The edits match what the dialog loaded, so a stored row that differs from it was changed
        // by someone else. Kept columns are not compared.
        if (!VkSameColumns(before, loaded, edited)) {
            strError = CQBStatistics::kChangedByAnotherUserText;
            return Stale;
        }
        loaded = row;
        return Saved;
    }
    // A failure is the database's unless the definitions refused a row;
    // stale when another user changed or deleted one since it was read.
    bool fromDatabase = true, stale = false;
    const bool ok = VkRunInTransaction(strError, [&](CDatabase& db) {
        // Both flags are set again inside the work, so that values from an earlier run of it could
        // not decide the result.
        fromDatabase = true;
        stale = false;
        CQBStatistics definitions(&db);
        if (!VkUpdateColumns(definitions, row, loaded, edited)) {
            strError = definitions.GetLastError();
            fromDatabase = definitions.IsLastErrorFromDatabase();
            stale = definitions.IsLastErrorRowStale();
            return false;
        }
        if (!renamed) return QBMarkSportsChanged(db, QBChangeOf::Sport, m_lSportID, strError);
        const int n = definitions.GetQBStatisticsByQBSportID(m_lSportID, "", "", "");
        if (n < 0) {
            strError = definitions.GetLastError();
            return false;
        }
        // Each formula as read, and as it becomes.
        std::vector<std::pair<CQBStatistic, CQBStatistic>> dependents;
        // The formulas to change are collected as copies before the first update, so the updates
        // do not depend on the rows held by definitions. The renamed statistic is skipped because
        // its own row is already written.
        for (int i = 0; i < n; ++i) {
            const CQBStatistic& s = *definitions.GetAt(i);
            if (s.GetID() == row.GetID()) continue;
            const CString formula = RenameInFormula(s.GetFormula(), before.GetStatName(), row.GetStatName());
            // Statistics that do not name the old title are not written at all.
            if (formula == s.GetFormula()) continue;
            dependents.emplace_back(s, s);
            dependents.back().second.SetFormula(formula);
        }
        const auto formulaOnly = [](const char* c) { return std::strcmp(c, "formula") == 0; };
        for (auto& [read, dependent] : dependents)
            if (!definitions.UpdateUnchanged(&dependent, read, formulaOnly)) {
                strError = CString::Sprintf("\"%s\": %s", dependent.GetStatName(), definitions.GetLastError());
                fromDatabase = definitions.IsLastErrorFromDatabase();
                stale = definitions.IsLastErrorRowStale();
                return false;
            }
        return QBMarkSportsChanged(db, QBChangeOf::Sport, m_lSportID, strError);
    });
    // Stale is tested first, because a stale row can also count as a failure from the database and
    // would otherwise be reported as one.
    if (!ok) return stale ? Stale : fromDatabase ? DatabaseFailed : Refused;
    // loaded moves on only after the transaction succeeded, so after a failure the next save is
    // still compared with what the dialog read.
    loaded = row;
    return Saved;
}
