// The save of a row that this product shares with its sibling products
// (facilities, playing areas): in edit mode the stored row is read and, when
// another product added it, left alone; otherwise the row is stamped with
// this product's code, filled and added or updated, all in one transaction
// on a connection of its own. An edit ends by marking the sports whose
// pages show the row (those with a game on it) changed; one that changes
// nothing writes nothing, marks nothing and takes no lock.
#pragma once

#include <functional>
#include <optional>

#include "platform/CString.h"
#include "dbcore/VkColumnCopy.h"
#include "data/QBSports.h"
#include "desktop/core/TransactionWork.h"
#include "platform/Odbc.h"
#include "util/ProductCodes.h"

// load selects the stored row (edit mode only; the count, -1 on error);
// readOnly gives the message for a row another product added; fill sets the
// dialog's values on the row; check, when given, tests them against what
// is stored, on the save's connection (false with strError set refuses the
// save); shownAs is the kind of change an edit of the row is to the pages.
// An edit of a row that is not found goes on with a new row, which Update
// refuses with the table's "Invalid ... id.". lSavedID is set on success.
//
// loaded, in edit mode, holds the row as the dialog read it (with its id),
// or as its last save wrote it: the stored row is then read under lock in
// place of load, and a row whose dialog columns (edited) another user
// changed since is refused with the table's kChangedByAnotherUserText. A
// saved edit leaves the row as written in loaded. Empty (an editor that
// read nothing): the stored row is saved over as it is found.
//
// keepStored, when given, names the dialog columns whose controls still
// show what they showed of loaded: an edit with a loaded row leaves them as
// stored and writes the other dialog columns alone.
//
// pFromDatabase, when given, tells on failure whether the database failed
// (a connection, the transaction's begin or commit, a statement) rather than
// refusing the values or the row; pStale whether the refusal was another
// user's change or delete of the row since loaded.
template <class Table, class Row>
bool VkSaveProductRow(bool bEdit, QBChangeOf shownAs, const std::function<int(Table&)>& load,
                      const std::function<CString(const CString&)>& readOnly,
                      const std::function<void(Row&)>& fill,
                      const std::function<bool(CDatabase&, const Row&, CString&)>& check, std::optional<Row>& loaded,
                      const std::function<bool(const char*)>& edited, long& lSavedID, CString& strError,
                      bool* pFromDatabase = nullptr, const std::function<bool(const char*)>& keepStored = {},
                      bool* pStale = nullptr) {
    strError.Empty();
    long saved = -1;
    Row written;
    // Until the work says otherwise, a failure is the database's.
    bool fromDatabase = true, stale = false;
    const auto finish = [&](bool ok) {
        if (pFromDatabase) *pFromDatabase = !ok && fromDatabase;
        if (pStale) *pStale = !ok && stale;
        if (ok) {
            lSavedID = saved;
            if (bEdit && loaded) loaded = written;
        }
        return ok;
    };
    // An edit that changes none of the columns it writes writes nothing,
    // marks nothing and locks nothing: the stored row is only read, to tell
    // another user's change or delete of it.
    if (bEdit && loaded) {
        Row filled = *loaded;
        fill(filled);
        Row row = filled;
        if (keepStored) VkCopyColumns<Row>(row, *loaded, keepStored);
        CVkUnwrittenRow found;
        const VkUnwritten unwritten = VkSaveWritingNothing<Table>(
            loaded->GetID(), row, *loaded, {}, edited, strError, found,
            [&](CDatabase& db, bool& bWrites) {
                // A refusal of the values is left to the save that writes.
                CString refusal;
                bWrites = check && !check(db, filled, refusal);
                return true;
            },
            [&](CDatabase&, Table& table) {
                if (table.GetAt(0)->GetAddedBy() == kQuorbellProductCode) return true;
                strError = readOnly(table.GetAt(0)->GetAddedBy());
                fromDatabase = false;
                return false;
            });
        stale = found.stale;
        if (unwritten == VkUnwritten::Saved) {
            saved = loaded->GetID();
            written = *loaded;
        }
        if (unwritten != VkUnwritten::Writes) return finish(unwritten == VkUnwritten::Saved);
    }
    const bool ok = VkRunInTransaction(strError, [&](CDatabase& db) {
        fromDatabase = true;
        stale = false;
        Table table(&db);
        Row row;
        if (bEdit) {
            const int n = !loaded ? load(table)
                          : table.StoredRowUnchanged(loaded->GetID(), *loaded, edited) ? 1
                                                                                       : -1;
            if (n < 0) {
                strError = table.GetLastError();
                fromDatabase = table.IsLastErrorFromDatabase();
                stale = loaded && table.IsLastErrorRowStale();
                return false;
            }
            if (n > 0) {
                row = *table.GetAt(0);
                if (row.GetAddedBy() != kQuorbellProductCode) {
                    strError = readOnly(row.GetAddedBy());
                    fromDatabase = false;
                    return false;
                }
            }
        }
        const Row stored = row;
        row.SetAddedBy(kQuorbellProductCode);
        fill(row);
        if (check && !check(db, row, strError)) {
            fromDatabase = false;
            return false;
        }
        if (bEdit) {
            const bool bKeep = loaded && keepStored;
            if (bKeep) VkCopyColumns<Row>(row, stored, keepStored);
            const bool updated =
                bKeep ? table.UpdateUnchanged(&row, *loaded,
                                              [&](const char* name) { return edited(name) && !keepStored(name); })
                      : table.Update(&row);
            if (!updated) {
                strError = table.GetLastError();
                fromDatabase = table.IsLastErrorFromDatabase();
                stale = table.IsLastErrorRowStale();
                return false;
            }
            saved = row.GetID();
            written = row;
            return QBMarkSportsChanged(db, shownAs, saved, strError);
        }
        saved = table.Add(&row);
        if (saved > 0) return true;
        strError = table.GetLastError();
        fromDatabase = table.IsLastErrorFromDatabase();
        return false;
    });
    return finish(ok);
}
