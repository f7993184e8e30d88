// What the explorer's events do, apart from the widgets: which of the two
// buttons an entry enables, which dialog an opened entry leads to, and what
// Delete, a bracket's rename and its abbreviation change do to the data.
//
// Rows that another product added (facilities and playing areas whose
// added_by is not this product's code) are shown but never changed or
// deleted from here.
#pragma once

#include "platform/CString.h"
#include "util/DialogModes.h"
#include "client/core/shell/ExplorerModel.h"
#include "data/QBBrackets.h"
#include "data/QBDesktopUserOptions.h"

// The explorer's state at an event.
struct CExplorerSelection {
    CString node;        // the current node's text
    CString parentNode;  // its parent's text ("" for the root)
    // Nothing selected in the list (a toolbar button with no selected row).
    bool none = false;
    // A folder row (a child node) is selected; entry.text is then the child
    // node's text.
    bool folderRow = false;
    CListEntry entry;
    // The facility of a folder row of "Facilities", or of the current node
    // when it is a facility node (its id and who added it).
    long facilityID = -1;
    CString facilityAddedBy;
};

struct CButtonState {
    bool edit = false;
    bool del = false;
    bool operator==(const CButtonState& o) const { return edit == o.edit && del == o.del; }
};

// A dialog to open (the launchers of the main window), with its mode and
// row id (-1 new).
struct CExplorerAction {
    enum Kind {
        None,
        LeaguesDialog,
        DivisionDialog,
        DaysOfPlayDialog,
        FacilityDialog,
        PlayingAreaDialog,
        SeedingDialog,
        ScoresDialog,
        BracketDialog,
        RosterDialog,
        ParticipantDialog,
    };
    Kind kind = None;
    VkDialogMode mode = VK_MODE_NEW;
    long id = -1;
    // ScoresDialog: league scores (else bracket scores), "Edit Scores" (else "New Scores").
    bool leagueScores = true;
    bool editScores = false;
};

// A delete the Delete button asks for: the question, and what it deletes.
struct CDeletePlan {
    enum Kind { None, Facility, PlayingArea, OpenLeagues, Division, DayOfPlay, Bracket };
    Kind kind = None;
    CString question;
    CString caption;  // "" for the program's title
    long id = -1;
    // A row another product added: refused with this text, nothing asked.
    CString refusal;
};

class CExplorerCommands {
public:
    static CButtonState EnabledButtons(const CExplorerSelection& sel, const CQBDesktopUserOption& rights);
    static CExplorerAction OnOpened(const CExplorerSelection& sel, const CQBDesktopUserOption& rights);
    static CExplorerAction OnEdit(const CExplorerSelection& sel, const CQBDesktopUserOption& rights);
    static CDeletePlan PlanDelete(const CExplorerSelection& sel, const CQBDesktopUserOption& rights);
    // Carries out a confirmed plan (the leagues-dialog plan deletes
    // nothing). False with the table's text in strError.
    static bool RunDelete(const CDeletePlan& plan, CString& strError);
};

// The rename and the abbreviation change of a bracket from its context
// menu. A double-elimination bracket is two rows; the user edits the
// common part and both sides change together, in one transaction.
class CBracketRename {
public:
    enum Side { Single, Winners, Losers };
    // Loads the bracket; false when it no longer exists.
    bool Load(long lBracketID);
    Side GetSide() const { return m_side; }
    // The text offered for editing: the name (abbreviation) without the
    // side's ending.
    CString NameToEdit() const;
    CString AbbreviationToEdit() const;
    // Stores the edited text for the bracket (and the other side of a
    // pair). False with strError on failure; nothing then changes.
    bool Rename(const CString& strEdited, CString& strError);
    bool ChangeAbbreviation(const CString& strEdited, CString& strError);

private:
    // Changes the name or abbreviation (strCurrent; for a pair the common
    // part strBase with each side's ending) to the edited text.
    bool Apply(bool (CQBBrackets::*change)(long, CString, CString), const CString& strCurrent, const CString& strBase,
               const char* own, const char* other, const CString& strEdited, CString& strError);

    long m_lSportID = -1;
    CString m_strName;
    CString m_strAbbreviation;
    Side m_side = Single;
};
