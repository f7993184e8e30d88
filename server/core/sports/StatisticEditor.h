// What the statistic editor does to the data: a new statistic of a sport
// (its definition, the sport's statistics table when it has none yet, and
// the statistic's column), or a changed title and formula of one.
//
// Before anything is written a statistic is checked: the definition's own
// lines (a title that starts with a letter, unique within the sport), a
// formula the formula engine can compute over the sport's statistics, and
// for a new statistic a column name, made from the title, that the
// statistics table can take and that no other statistic of the sport has.
// A new statistic's definition and column are written together: when the
// table or the column cannot be made, the definition is taken back, so the
// definitions and the table always agree.
#pragma once

#include <functional>

#include <vector>

#include "platform/CString.h"
#include <functional>

#include "platform/Containers.h"
#include "data/QBStatistics.h"

class CStatisticEditor {
public:
    enum Result {
        Saved,
        Refused,         // a check, a table's test of the values or another user's change refused it:
                         // nothing was written
        TableFailed,     // the table or the column could not be made: nothing was kept
        DatabaseFailed,  // the database failed (a lock, the connection): nothing was written
        Stale,           // another user changed or deleted the statistic (or a formula naming it) since
                         // it was read: the database's refusal, nothing was written
    };

    explicit CStatisticEditor(long lSportID) : m_lSportID(lSportID) {}

    // Runs in Add right before its column is made, the sport and its table
    // found stored (a test deletes the sport there); an empty function: none.
    static void SetBeforeColumnHookForTesting(std::function<void()> hook);

    // The sport's statistics (for the editor's list of titles). False with
    // strError on a database error.
    bool LoadStatistics(std::vector<CQBStatistic>& statistics, CString& strError) const;

    // The column name a title gives: every blank and sign that a database
    // or a web address cannot take becomes "_".
    static CString ColumnNameFor(const CString& strTitle);

    // Adds a statistic. strTable names the sport's statistics table (empty:
    // none known yet; it then becomes the sport's "statistics_<id>") and
    // keeps the name afterwards. On Saved lNewID and strColumn hold the new
    // statistic's id and column.
    Result Add(const CString& strTitle, const CString& strFormula, CString& strTable, long& lNewID,
               CString& strColumn, CString& strError) const;
    // Changes a statistic's title and formula; its column and its leaders
    // settings stay as stored. loaded is the statistic (its id, title and
    // formula) as the dialog read it, or as its last save wrote it: one
    // whose title or formula another user changed since is refused with
    // CQBStatistics::kChangedByAnotherUserText, one another user deleted
    // with the deleted-by-another-user text (both Stale); a saved one
    // becomes the new loaded. A new title is written into the formulas of the sport's other
    // statistics that name the old one, in the same transaction, so that
    // they go on computing. keepStored, when given, names the columns
    // (stat_name, formula) whose boxes still show what they showed: they
    // stay as stored. Nothing is written when both do, or when the title
    // and formula are those loaded: the sport is then not marked changed,
    // and no lock is taken.
    Result Update(CQBStatistic& loaded, const CString& strTitle, const CString& strFormula, CString& strError,
                  const std::function<bool(const char*)>& keepStored = {}) const;

    // The titles of the statistics (other than the one named, by id) whose
    // formulas name strTitle in square brackets, letter case ignored.
    static CStringArray FormulasNaming(const std::vector<CQBStatistic>& statistics, const CQBStatistic& named);
    // The formula with every "[strFrom]" (letter case ignored) made
    // "[strTo]".
    static CString RenameInFormula(const CString& strFormula, const CString& strFrom, const CString& strTo);

    // The lines (each ending "\r\n") that refuse statistic's formula among
    // the sport's statistics (statistic itself included or not, by id):
    // empty when the formula is empty or can be computed. A formula names
    // statistics of the sport in square brackets and joins them and numbers
    // with "+", "-", "*", "/" and parentheses.
    static CString FormulaErrors(const std::vector<CQBStatistic>& statistics, const CQBStatistic& statistic);

    // Every check of a statistic before it is written (bNew: its column
    // too), against the sport's statistics (the statistic itself, by id,
    // among them or not): the lines that refuse it, empty when it can be
    // written.
    static CString Check(const std::vector<CQBStatistic>& statistics, const CQBStatistic& statistic, bool bNew);

private:
    long m_lSportID;
};
