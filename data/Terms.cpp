/*
 * Adds, renames, deletes and lists the rows of the terms table. Add and Update trim the name,
 * gather the reasons against it in m_strLastError and write only when there are none, with the
 * uniqueness test and the write in one callback under the name lock. Delete removes the sports
 * below a term and then the term in one atomic callback. It keeps the sports object in m_pSports,
 * because the statistics tables are dropped only after the commit.
 */
#include "data/Terms.h"

const CVkColumns<CTerm>& CTerm::Columns() {
    static const CVkColumns<CTerm> columns = {
        {"id", &CTerm::id},
        VkUniqueName("term_name", &CTerm::term_name),
    };
    return columns;
}

int CTerms::GetTermsByName(CString strColumns) { return Select(strColumns, "", "|s|term_name|e|"); }

CString CTerms::UniquenessErrors(const CTerm& row, bool bUpdate) {
    // Terms have no row above them: the fixed row of their names.
    LockNamesOfTable("terms");
    CString filter = "|s|term_name|e| = " + Quote(row.term_name);
    // An update leaves the row's own id out, so saving a term under the name it already has is no
    // duplicate.
    if (bUpdate) filter.AppendFormat(" AND |s|id|e| <> %ld", row.id);
    return Exists(filter) ? "Term name must be unique.\r\n" : "";
}

long CTerms::Add(CString strTermName) {
    return AddUnderNameLock([&] {
        CTerm row;
        row.SetTermName(strTermName);
        TrimNames(row);
        CString errors;
        if (row.GetTermName().IsEmpty()) errors += "Enter a term name.\r\n";
        errors += RunUniquenessTest(row, false);
        m_strLastError = errors;
        if (!m_strLastError.IsEmpty()) return -1L;
        return InsertRow(row);
    });
}

bool CTerms::Update(long lID, CString strTermName, const CString* pLoadedName) {
    CTerm row;
    row.SetID(lID);
    row.SetTermName(strTermName);
    TrimNames(row);
    CString errors;
    if (row.GetTermName().IsEmpty()) errors += "Enter a Term name.\r\n";
    if (lID <= 0) errors += "Invalid term_id.\r\n";
    return WriteUnderNameLock([&] {
        // A name another term has is the one reason given.
        const CString duplicate = RunUniquenessTest(row, true);
        m_strLastError = duplicate.IsEmpty() ? errors : duplicate;
        if (!m_strLastError.IsEmpty()) return false;
        // Without a loaded name there is nothing to compare, and the rename goes ahead whatever
        // the stored name is now.
        if (!pLoadedName) return UpdateRow(row);
        CTerm loaded;
        loaded.SetTermName(*pLoadedName);
        return RunAtomically([&] { return StoredRowUnchanged(lID, loaded, {}) && UpdateRow(row); });
    });
}

bool CTerms::Delete(long lID) {
    if (lID <= 0) {
        m_strLastError = "No term to delete.";
        return false;
    }
    m_strLastError.Empty();
    // Asked before RunAtomically: inside a caller's transaction the commit is still to come, so
    // the final return leaves the tables to the caller's own DropPendingStatisticsTables.
    const bool bCallersTransaction = m_pDatabase->IsInTransaction();
    m_pSports = std::make_unique<CQBSports>(m_pDatabase);
    CQBSports& sports = *m_pSports;
    const bool ok = RunAtomically([&] {
        const auto sweep = [&] {
            sports.DeleteQBSportsByTermID(lID);
            m_strLastError = sports.GetLastError();
            return m_strLastError.IsEmpty();
        };
        // Swept again once the term is gone: a sport another user added
        // meanwhile read the term under lock and is committed by now, and no
        // add after this point finds the term.
        return sweep() && Execute(CString::Sprintf("DELETE FROM |s|terms|e| WHERE |s|id|e| = %ld", lID)) && sweep();
    });
    if (!ok) {
        // The sports stay when the delete fails, so their tables must not remain listed for
        // dropping.
        sports.DiscardPendingStatisticsTables();
        if (m_strLastError.IsEmpty()) m_strLastError = "Could not delete the term.";
        return false;
    }
    return bCallersTransaction || DropPendingStatisticsTables();
}

bool CTerms::DropPendingStatisticsTables() {
    if (!m_pSports || m_pSports->DropPendingStatisticsTables()) return true;
    m_strLastError = m_pSports->GetLastError();
    return false;
}
