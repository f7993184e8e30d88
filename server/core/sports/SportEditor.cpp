#include "server/core/sports/SportEditor.h"

#include <cstring>
#include <optional>

#include "dbcore/VkColumnCopy.h"
#include "desktop/core/TransactionWork.h"
#include "util/DailySection.h"
#include "util/GeneratorStart.h"
#include "platform/Notice.h"
#include "data/QBColumnHeaders.h"
#include "data/QBStatistics.h"

namespace {

// Saving a sport's settings is no writing of its pages: the row keeps the
// stored web-creation stamp, and the sport is marked changed after it.
bool KeepWebCreation(CDatabase& db, CQBSport& row, CString& strError) {
    CQBSports stored(&db);
    const int n = stored.GetQBSportByID(row.GetID(), "last_web_creation", "");
    if (n < 0) {
        strError = stored.GetLastError();
        return false;
    }
    if (n > 0) row.SetLastWebCreation(stored.GetAt(0)->GetLastWebCreation());
    return true;
}

// The sport's dialog columns still hold what the dialog loaded (the stored
// row is locked until the save ends).
bool Unchanged(CQBSports& sports, const CQBSport& row, const CQBSport& loaded, CString& strError,
               bool& fromDatabase) {
    if (sports.StoredRowUnchanged(row.GetID(), loaded, &CSportEditor::DialogColumn)) return true;
    strError = sports.GetLastError();
    fromDatabase = sports.IsLastErrorFromDatabase();
    return false;
}

// The sport's headings, read under lock (bLock), are still the list the
// dialog loaded: a heading another user added, removed or moved since would
// otherwise be undone by the replacement of the list. A list that differs
// is the database's refusal, as a sport row another user changed is.
bool HeadingsUnchanged(CDatabase* pDatabase, long lSportID, const CStringArray& loaded, CString& strError,
                       bool bLock = true) {
    CQBColumnHeaders stored(pDatabase);
    const CString filter = CString::Sprintf("|s|qb_sport_id|e| = %ld", lSportID);
    const int n = bLock ? stored.SelectForUpdate("", filter, "|s|index|e|") : stored.Select("", filter, "|s|index|e|");
    if (n < 0) {
        strError = stored.GetLastError();
        return false;
    }
    bool same = n == loaded.GetSize();
    for (int i = 0; same && i < n; ++i) same = stored.GetAt(i)->GetHeaderName() == loaded.GetAt(i);
    if (!same) strError = CQBSports::kChangedByAnotherUserText;
    return same;
}

bool SameHeadings(const CStringArray& a, const CStringArray& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (int i = 0; i < a.GetSize(); ++i)
        if (a.GetAt(i) != b.GetAt(i)) return false;
    return true;
}

// A save whose written columns (columns) and headings hold what the dialog
// loaded writes nothing, marks nothing and locks nothing: the sport (every
// dialog column, kept ones too) and its headings are only read, to tell
// another user's change or delete of them.
// Handled (true) with ok the save's result, strError and rowGone as a save
// sets them; false when the save has something to write.
bool SavedNothing(const CQBSport& row, const CQBSport& loaded, const std::function<bool(const char*)>& columns,
                  const CStringArray& loadedHeadings, const CStringArray* pHeadings, bool& ok, CString& strError,
                  bool& rowGone) {
    if (pHeadings && !SameHeadings(*pHeadings, loadedHeadings)) return false;
    CVkUnwrittenRow found;
    const VkUnwritten unwritten = VkSaveWritingNothing<CQBSports>(
        row.GetID(), row, loaded, columns, &CSportEditor::DialogColumn, strError, found, {},
        [&](CDatabase& db, CQBSports&) {
            return !pHeadings || HeadingsUnchanged(&db, row.GetID(), loadedHeadings, strError, false);
        });
    rowGone = found.rowGone;
    ok = unwritten == VkUnwritten::Saved;
    return unwritten != VkUnwritten::Writes;
}

}  // namespace

bool CSportEditor::DialogColumn(const char* pszColumn) {
    for (const char* other : {"id", "term_id", "last_accessed", "last_web_creation"})
        if (std::strcmp(pszColumn, other) == 0) return false;
    return true;
}

bool CSportEditor::AskRemovals(const CQBSport& row, CQBSports::Removals& agreed, CString& strError) {
    agreed = CQBSports::Removals();
    CQBSports::Removals pending;
    if (!VkRunGuarded(strError, [&] {
            pending = CQBSports().PendingRemovals(row);
            return true;
        }))
        return false;
    auto yes = [](const char* question) { return AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES; };
    agreed.rosters = pending.rosters && yes(CQBSports::kRemoveRostersQuestion);
    agreed.statistics = pending.statistics && yes(CQBSports::kRemoveStatisticsQuestion);
    return true;
}

bool CSportEditor::Load(long lSportID, CQBSport& row, CStringArray& headings, CString& strError) {
    return VkRunGuarded(strError, [&] {
        CQBSports sports;
        const int n = sports.GetQBSportByID(lSportID, "", "");
        if (n < 0) {
            strError = sports.GetLastError();
            return false;
        }
        if (n == 0) {
            strError = sports.RowGoneText();
            return false;
        }
        row = *sports.GetAt(0);
        CQBColumnHeaders headers;
        const int count = headers.GetQBColumnHeadersByQBSportID(lSportID, "", "");
        if (count < 0) {
            strError = headers.GetLastError();
            return false;
        }
        headings.RemoveAll();
        for (int i = 0; i < count; ++i) headings.Add(headers.GetAt(i)->GetHeaderName());
        return true;
    });
}

bool CSportEditor::Add(const CQBSport& row, const CStringArray& headings, long& lSportID, CString& strError,
                       CQBSport* pSaved, bool* pFromDatabase) {
    long newID = -1;
    CQBSport added;
    // A failure is the database's unless a table refused the values.
    bool fromDatabase = true;
    const bool ok = VkRunInTransaction(strError, [&](CDatabase& db) {
        fromDatabase = true;
        CQBSport copy = row;
        copy.SetID(-1);
        CQBSports sports(&db);
        newID = sports.Add(&copy);
        if (newID < 0) {
            strError = sports.GetLastError();
            fromDatabase = sports.IsLastErrorFromDatabase();
            return false;
        }
        CQBColumnHeaders headers(&db);
        if (!headers.ReplaceQBColumnHeaders(newID, headings)) {
            strError = headers.GetLastError();
            fromDatabase = headers.IsLastErrorFromDatabase();
            return false;
        }
        added = copy;
        added.SetID(newID);
        return true;
    });
    if (pFromDatabase) *pFromDatabase = !ok && fromDatabase;
    if (ok) {
        lSportID = newID;
        if (pSaved) *pSaved = added;
    }
    return ok;
}

bool CSportEditor::Update(CQBSport& row, CQBSport& loaded, CStringArray& loadedHeadings, const CStringArray& headings,
                          CString& strError, bool* pFromDatabase, bool* pRowGone,
                          const std::function<bool(const char*)>& keepStored) {
    strError.Empty();
    if (pRowGone) *pRowGone = false;
    // What cannot be read for the questions is the database's failure.
    if (pFromDatabase) *pFromDatabase = true;
    const CQBSport given = row;
    if (keepStored) VkCopyColumns<CQBSport>(row, loaded, keepStored);
    std::function<bool(const char*)> columns;
    if (keepStored) columns = [&](const char* c) { return DialogColumn(c) && !keepStored(c); };
    bool saved = false, gone = false;
    if (SavedNothing(row, loaded, columns ? columns : std::function<bool(const char*)>(&DialogColumn),
                     loadedHeadings, &headings, saved, strError, gone)) {
        if (pFromDatabase) *pFromDatabase = !saved;
        if (pRowGone) *pRowGone = gone;
        if (!saved) row = given;
        return saved;
    }
    // The questions come first: nothing is written, and nothing held,
    // until every answer is in.
    CQBSports::Removals agreed;
    if (!AskRemovals(row, agreed, strError)) {
        row = given;
        return false;
    }
    const CQBSport original = given;
    std::optional<CQBSports> sports;
    CString dropFailure;
    // A failure is the database's unless a table refused the values or
    // another user changed the sport since it was loaded.
    bool fromDatabase = true;
    const bool ok = VkRunInTransaction(
        strError,
        [&](CDatabase& db) {
            fromDatabase = true;
            sports.emplace(&db);
            if (!Unchanged(*sports, row, loaded, strError, fromDatabase) ||
                !HeadingsUnchanged(&db, row.GetID(), loadedHeadings, strError) ||
                !KeepWebCreation(db, row, strError))
                return false;
            if (!sports->Update(&row, agreed, columns)) {
                strError = sports->GetLastError();
                fromDatabase = sports->IsLastErrorFromDatabase();
                return false;
            }
            CQBColumnHeaders headers(&db);
            if (!headers.ReplaceQBColumnHeaders(row.GetID(), headings)) {
                strError = headers.GetLastError();
                fromDatabase = headers.IsLastErrorFromDatabase();
                return false;
            }
            return QBMarkSportsChanged(db, QBChangeOf::Sport, row.GetID(), strError);
        },
        [&](CDatabase&) {
            if (!sports->DropPendingStatisticsTables())
                dropFailure = "The sport was saved, but its statistics table could not be dropped: " +
                              sports->GetLastError();
        });
    if (pFromDatabase) *pFromDatabase = !ok && fromDatabase;
    if (pRowGone) *pRowGone = !ok && sports && sports->IsLastErrorRowGone();
    if (!ok) {
        row = original;
        return false;
    }
    loaded = row;
    const CStringArray written = headings;
    loadedHeadings = written;
    if (!dropFailure.IsEmpty()) strError = dropFailure;
    return true;
}

bool CSportEditor::UpdateRow(CQBSport& row, CQBSport& loaded, CString& strError) {
    bool saved = false, gone = false;
    if (SavedNothing(row, loaded, &DialogColumn, {}, nullptr, saved, strError, gone)) return saved;
    CQBSports::Removals agreed;
    if (!AskRemovals(row, agreed, strError)) return false;
    const CQBSport original = row;
    const bool ok = VkRunInTransaction(strError, [&](CDatabase& db) {
        CQBSports sports(&db);
        bool fromDatabase = true;  // every failure here shows in a message box
        if (!Unchanged(sports, row, loaded, strError, fromDatabase) || !KeepWebCreation(db, row, strError))
            return false;
        if (!sports.Update(&row, agreed)) {
            strError = sports.GetLastError();
            return false;
        }
        return QBMarkSportsChanged(db, QBChangeOf::Sport, row.GetID(), strError);
    });
    if (ok)
        loaded = row;
    else
        row = original;
    return ok;
}

CString CSportEditor::AnnounceNewSport(long lSportID) {
    if (!CDailySection().WriteSportID(lSportID))
        return "The new sport's pages were not written: vkqbclnt.ini could not be written.";
    CStringArray args;
    args.Add(kGeneratorArgument);
    args.Add(kDefaultRun);
    return VkStartGenerator(args);
}

bool CSportEditor::LeavesStandingsUnsorted(const CQBSport& row, const CStringArray& headings) {
    return !headings.IsEmpty() && row.GetSortHeading1().IsEmpty();
}

void CSportEditor::DiscardStatistics(long lSportID, const CString& strStatisticsTable) {
    if (lSportID <= 0 || strStatisticsTable.IsEmpty()) return;
    CString error;
    VkRunGuarded(error, [&] {
        CQBStatistics statistics;
        statistics.DeleteQBStatisticsByQBSportID(lSportID);
        statistics.DropStatisticsTable(strStatisticsTable);
        return true;
    });
}
