// What the hold dialog does apart from its widgets: what it reads for the
// window (the member-number mask, the hold, the term / sport / team tree
// of the participant), the scope found in the tree and the row it saves.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "util/DialogModes.h"
#include "util/Holds.h"
#include "platform/OleDateTime.h"
#include "util/ProductCodes.h"

class CDatabase;


// One item of the scope tree: the root "All", its terms, their sports and
// under each sport the participant's teams in it.
struct VkUScopeNode {
    CString label;
    long id = 0;  // term, sport or team id (0 for the root)
    bool checked = false;
    std::vector<VkUScopeNode> children;
};

// A scope read from the tree: nothing checked, everything, or a term, a
// sport of it or a team of that sport.
struct VkUHoldScope {
    bool chosen = false;
    long termID = 0, sportID = 0, teamID = 0;  // 0: not limited at that level

    bool operator==(const VkUHoldScope&) const = default;
};

// What the user entered.
struct VkUHoldValues {
    CString description;
    int duration = VK_HOLD_DATE_RANGE;
    COleDateTime startDate, endDate;
    long count = 0;
};

class CVkUHoldEditor {
public:
    // nMode VK_MODE_NEW (lHoldID -1) or VK_MODE_EDIT. Without a connection
    // each table opens its own on the configured data source.
    CVkUHoldEditor(const CString& strProductCode, long lParticipantID, const CString& strIDNumber,
                   const CString& strName, int nMode, long lHoldID, CDatabase* pDatabase = nullptr);

    // Reads everything the dialog shows. A read that fails leaves its
    // defaults (the mask, an empty tree branch) and gives false, with the
    // database's text in GetLoadError. An edited hold that could not be read
    // is never saved (its stored values would be lost).
    bool Load();
    CString GetLoadError() const { return m_strLoadError; }

    // ---- after Load
    CString GetProductCode() const { return m_strProductCode; }
    long GetParticipantID() const { return m_lParticipantID; }
    CString GetIDNumber() const { return m_strIDNumber; }
    CString GetName() const { return m_strName; }
    int GetMode() const { return m_nMode; }
    // The hold edited; after a successful add, the new hold's id.
    long GetHoldID() const { return m_lHoldID; }

    // The member-number box: its mask ("###-##-####" unless the option
    // "Mask" says otherwise), display style (option "Display_Style", else 1)
    // and whether the ID number is stored with the mask's literals.
    CString GetMask() const { return m_strMask; }
    int GetDisplayStyle() const { return m_nDisplayStyle; }
    bool IsSaveMask() const { return m_bSaveMask; }

    // The caption of the count choice ("Number of Games:" for "Q", "Number
    // of Classes:" for "L", "Number of ?" otherwise) and whether the
    // product counts at all (not "T").
    CString GetCountCaption() const;
    bool HasCount() const;
    // Whether the product limits holds to terms, sports and teams (the tree).
    bool HasScopeTree() const { return m_strProductCode == kQuorbellProductCode; }

    // The values the dialog starts with.
    const VkUHoldValues& GetInitialValues() const { return m_initial; }
    // The scope tree, with the item of the hold's own scope checked.
    const VkUScopeNode& GetScopeTree() const { return m_tree; }

    // ---- saving
    // The scope of a checked tree: the root checked gives everything;
    // otherwise the last checked item in tree order wins, and the items
    // below a checked item are not looked at.
    static VkUHoldScope FindScope(const VkUScopeNode& root);
    // Games left of a count hold saved with nCount games: all of them for a
    // new hold; for an edited one nCount less the games the stored hold has
    // counted (its total less its games left), never below 0.
    static int CountLeft(int nMode, long nCount, int nStoredLeft, int nStoredTotal);
    // The hold's columns the dialog edits: an edit's save refuses a hold
    // whose stored values of these differ from those it read (the count
    // left, which scores move, is not one of them).
    static bool DialogColumn(const char* pszColumn);

    // The row the dialog saves for these values and scope over stored, the
    // hold as it is stored now (its active flag and the games it counted
    // stay; as loaded when adding).
    CHold BuildRow(const VkUHoldValues& values, const VkUHoldScope& scope, const CHold& stored) const;
    // Adds or updates the hold, in one transaction in which an edited hold
    // is read locked, as a score save leaves it. False with the reasons in
    // GetLastError (lines ending "\r\n", "Select a scope." when nothing is
    // checked, or the database's error); nothing is written then.
    bool Save(const VkUHoldValues& values, const VkUHoldScope& scope);
    CString GetLastError() const { return m_strLastError; }
    // The last failed save was refused by the database (not by the row's
    // validation): the dialog reports it as such.
    bool IsLastErrorFromDatabase() const { return m_bErrorFromDatabase; }
    // The last failed save was refused because another user changed or
    // deleted the hold since it was loaded.
    bool IsLastErrorStale() const { return m_bErrorStale; }
    // Load found the edited hold.
    bool IsFound() const { return m_bFound; }

private:
    // Each keeps the first failure in m_strLoadError.
    void LoadMask();
    void LoadHold();
    void LoadTree();
    // True for a row count; false (the table's text kept) for a failure.
    template <class Table>
    bool Loaded(int n, const Table& table);
    void LoadFailed(const CString& strError);

    CDatabase* m_pDatabase;
    CString m_strProductCode;
    long m_lParticipantID;
    CString m_strIDNumber;
    CString m_strName;
    int m_nMode;
    long m_lHoldID;

    CString m_strMask = "###-##-####";
    int m_nDisplayStyle = 1;
    bool m_bSaveMask = false;

    CHold m_hold;             // the hold as loaded (defaults when adding)
    bool m_bFound = false;    // the edited hold was found
    VkUHoldValues m_initial;
    VkUScopeNode m_tree;
    CString m_strLastError;
    bool m_bErrorFromDatabase = false;
    bool m_bErrorStale = false;
    CString m_strLoadError;
    bool m_bHoldUnread = false;  // the edited hold's read failed
};
