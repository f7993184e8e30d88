// What the administration program's explorer events do, apart from the
// widgets: which of Edit and Delete a row enables, which dialog activation
// and Edit open, what Delete removes, the term's add and rename, and the
// start of the member import from the template list and the report of a
// failed import.
//
// Each command checks the user's rights where it runs, not only when its
// button is enabled. The spreadsheet controls have no right of their own:
// every administrator may use them; the data templates need the database
// right.
#pragma once

#include <functional>

#include "platform/CString.h"
#include "platform/Containers.h"
#include "desktop/core/ExplorerEntries.h"
#include "data/QBDesktopUserOptions.h"

// The explorer's state at an event.
struct CServerSelection {
    CString node;        // the current node's text
    CString parentNode;  // its parent's text ("" for the root)
    // The current node's record id: the term of a term node, the facility of
    // a facility node (-1 for the fixed nodes), and who added that facility.
    long nodeID = -1;
    CString nodeAddedBy;
    bool none = false;  // no row selected
    // A folder row (a child node) is selected: entry.text is its text and
    // entry.id its record id.
    bool folderRow = false;
    CListEntry entry;
};

struct CServerButtons {
    bool edit = false;
    bool del = false;
    bool operator==(const CServerButtons& o) const { return edit == o.edit && del == o.del; }
};

// What an event asks the view to do.
struct CServerAction {
    enum Kind {
        None,
        DisableDelete,  // a folder row was activated
        AddTerm,        // the input dialog "Term -"
        RenameTerm,     // the input dialog "Edit Term -" for the term `id`
        SportDialog,
        FacilityDialog,
        PlayingAreaDialog,
        UserDialog,
        TemplateDialog,
        ControlDialog,
    };
    Kind kind = None;
    int mode = 0;        // 0 adds, 1 edits
    long ownerID = -1;   // the term of a sport, the facility of a playing area
    long id = -1;        // the row (-1 new)
    bool operator==(const CServerAction& o) const {
        return kind == o.kind && mode == o.mode && ownerID == o.ownerID && id == o.id;
    }
};

// A delete the Delete button asks for.
struct CServerDeletePlan {
    enum Kind { None, Term, Facility, Sport, PlayingArea, User, Template, Control };
    Kind kind = None;
    CString question;  // Yes/No
    CString refusal;   // shown instead of the question; nothing is deleted
    long id = -1;
    // The row's name as the question names it: the delete runs only while
    // the stored row still has it ("" deletes whatever it is named).
    CString name;
};

// What a delete found of its row under lock when it deleted nothing for it.
struct CServerStoredRow {
    bool gone = false;     // another user deleted it
    bool renamed = false;  // another user renamed it: name is the stored name
    CString name;
};

class CServerExplorerCommands {
public:
    static constexpr const char* kDeleteYourself = "Can not delete yourself.";
    static constexpr const char* kRestartNotice = "Any changes will not show until you restart.";

    static CServerButtons EnabledButtons(const CServerSelection& sel, const CQBDesktopUserOption& rights);
    static CServerAction OnActivated(const CServerSelection& sel, const CQBDesktopUserOption& rights);
    static CServerAction OnEdit(const CServerSelection& sel, const CQBDesktopUserOption& rights);
    // lCurrentUserID: the logged-in user, who cannot delete his own row
    // (whatever it is named now).
    static CServerDeletePlan PlanDelete(const CServerSelection& sel, const CQBDesktopUserOption& rights,
                                        long lCurrentUserID);
    // Carries out a confirmed plan, checking the right again, in one
    // transaction that first reads the row under lock: a row another user
    // deleted, or renamed from the plan's name, is left as stored (pStored
    // says which, with "The <noun> was deleted by another user." in
    // strError for a deleted one). False with the table's text (or the
    // missing right) in strError; nothing changed then. True with a text in
    // strError: deleted, but what had to follow the commit failed.
    static bool RunDelete(const CServerDeletePlan& plan, const CQBDesktopUserOption& rights, CString& strError,
                          CServerStoredRow* pStored = nullptr);
    // The whole Delete command: plans it, shows a refusal or asks the
    // question (Yes/No), runs it and shows a failure's text. No question is
    // asked while a row is locked. A row another user renamed meanwhile is
    // not deleted: readListAgain runs and the question is asked once more
    // with the stored name (and the check again after its Yes). A row
    // another user deleted is told, and readListAgain runs (Outcome::Gone).
    // The plan (its kind tells the view what to refill) goes to pPlan.
    enum class Outcome { Nothing, Refused, Declined, Failed, Gone, Deleted };
    static Outcome Delete(const CServerSelection& sel, const CQBDesktopUserOption& rights, long lCurrentUserID,
                          CServerDeletePlan* pPlan = nullptr, const std::function<void()>& readListAgain = {});

    // The term's add and rename: the new id (or true), else -1 (false) with
    // strError. A rename names the term as the explorer showed it
    // (strLoadedName): a term another user renamed or deleted since is not
    // renamed, and *pStale tells that the list is to be read again.
    static long AddTerm(const CString& strName, const CQBDesktopUserOption& rights, CString& strError);
    static bool RenameTerm(long lTermID, const CString& strName, const CString& strLoadedName,
                           const CQBDesktopUserOption& rights, CString& strError, bool* pStale = nullptr);

    // Two user names are the same user (blanks at either end and the case
    // of ASCII letters do not count, as in the database).
    static bool SameUserName(const CString& a, const CString& b);

    // ---- the template list's menu and the member import
    // The menu opens on a template row of "Templates" for a user with the
    // database right.
    static bool HasTemplateMenu(const CServerSelection& sel, const CQBDesktopUserOption& rights);
    // "Run Template" is offered for an import template only.
    static bool CanRunTemplate(const CListEntry& templateRow);
    static CString ImportQuestion(const CString& strPath, const CString& strTemplate);
    // The import program (in the program folder) and its arguments, each
    // one argument of the new process.
    static CString ImportProgram();
    static CStringArray ImportArguments(const CString& strTemplate, const CString& strPath);
    // Why the import cannot be started ("" when it can): the missing right,
    // or a template that is not an import.
    static CString ImportRefusal(const CListEntry& templateRow, const CQBDesktopUserOption& rights);
    // What to show once the import program has ended: "" when it succeeded
    // (exit code 0), else its exit (or that it crashed) and what it wrote,
    // its last lines when it wrote many.
    static CString ImportFailure(int nExitCode, bool bCrashed, const CString& strOutput);
};
