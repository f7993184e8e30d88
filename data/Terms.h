// Terms (seasons) of the recreation programme. Shared with the sibling
// products; the administration program adds, renames and deletes them, the
// other programs only read them.
#pragma once

#include <memory>

#include "data/QBSports.h"
#include "dbcore/VkTable.h"

class CTerm : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(CString, term_name, TermName, "")
public:
    static const CVkColumns<CTerm>& Columns();
};

class CTerms : public CVkTable<CTerm> {
public:
    explicit CTerms(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    // The term with that id (none for 0, the value of an empty option).
    int GetTermByID(long lID, CString columns, CString order) { return SelectByID(lID, columns, order); }
    // Every term, by name.
    int GetTermsByName(CString strColumns);

    // ---- administration; each replaces the loaded rows
    // A new term with a name no other term has: its id, or -1 with the
    // reasons in GetLastError.
    long Add(CString strTermName);
    // Renames the term; the name must stay unique among the other terms.
    // With pLoadedName (the name the window showed when the rename began)
    // a term another user renamed since is refused with
    // kChangedByAnotherUserText.
    bool Update(long lID, CString strTermName, const CString* pLoadedName = nullptr);
    // Deletes every sport of the term with everything below it, then the
    // term, in one transaction (the caller's, when one is open); the sports'
    // statistics tables are dropped once it has committed (inside a
    // caller's transaction: by DropPendingStatisticsTables after the
    // caller's commit). On failure nothing is deleted and GetLastError says
    // why.
    bool Delete(long lID);
    bool DropPendingStatisticsTables();

protected:
    const char* TableName() const override { return "terms"; }
    const char* Noun() const override { return "term"; }
    // No unique index holds the names: they are tested under lock.
    bool TestsNamesUnderLock() const override { return true; }
    CString UniquenessErrors(const CTerm& row, bool bUpdate) override;

private:
    // The sports of the last Delete, holding the statistics tables it left
    // to drop.
    std::unique_ptr<CQBSports> m_pSports;
};
