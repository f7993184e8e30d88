/*
 * Decides what the buttons, activation, Edit and Delete do for the selected row under the user's
 * rights, and carries out the deletes and the adding and renaming of terms. A selection is either
 * a folder row, where node tells a term or a facility, or a list entry, where parentNode or node
 * tells the kind of row. A delete goes from PlanDelete through the question to RunDelete, which
 * tests the right again and has RunChecked compare the stored name under lock before the row goes.
 * The last methods prepare a template import: whether it may run, its program and arguments, and
 * the text for a failed run.
 */
#include "server/core/shell/ServerExplorerCommands.h"

#include <memory>

#include "part/data/DataTemplateEditor.h"
#include "part/data/DataTemplates.h"
#include "data/DesktopUsers.h"
#include "platform/Notice.h"
#include "data/Facilities.h"
#include "data/PlayingAreas.h"
#include "data/QBExcelControls.h"
#include "data/QBSports.h"
#include "desktop/core/TransactionWork.h"
#include "server/core/shell/ServerExplorerModel.h"
#include "server/core/shell/ServerState.h"
#include "platform/Shell.h"
#include "util/ProductCodes.h"
#include "data/Terms.h"

namespace {

namespace N = ServerNode;
using K = ExplorerEntryKind;
using A = CServerAction;
using D = CServerDeletePlan;

constexpr const char* kNoRight = "You do not have the right to do this.";

// A row of the database (not a command, failure or folder row).
bool IsDataRow(const CServerSelection& sel) { return !sel.none && !sel.folderRow && sel.entry.IsRow(); }
bool IsFolder(const CServerSelection& sel) { return !sel.none && sel.folderRow; }

// Mode 0 opens for a new row and 1 for an existing one. ownerID is the node the row belongs to,
// such as the term of a sport, and -1 where it has none; id is -1 for a new row.
CServerAction Action(A::Kind kind, int mode, long ownerID, long id) { return {kind, mode, ownerID, id}; }

// The question before the delete of a row of that kind.
const char* QuestionOf(D::Kind kind) {
    // Each text is a format with exactly one %s, filled by Plan and again by Delete after a
    // rename. The name goes in as an argument, so a % in it does no harm.
    switch (kind) {
    case D::Term: return "Are you sure you want to delete '%s'.";
    case D::User: return "Are you sure you want to delete the user '%s'";
    default: return "Are you sure you want to delete '%s'";
    }
}

// The name is kept beside the question because RunChecked compares it with the stored row: the
// user agreed to delete a row of that name.
CServerDeletePlan Plan(D::Kind kind, const CString& text, long id) {
    return {kind, CString::Sprintf(QuestionOf(kind), text), CString(), id, text};
}

// The kind is None, so RunDelete does nothing with such a plan. Delete therefore has to look at
// the refusal before it looks at the kind.
CServerDeletePlan Refusal(const char* text) { return {D::None, CString(), text, -1, CString()}; }

// A row this program added (facilities and playing areas may be another
// product's).
bool Ours(const CListEntry& entry) { return entry.addedBy == kQuorbellProductCode; }

// The right the delete of that kind needs (the controls need none).
bool MayDelete(D::Kind kind, const CQBDesktopUserOption& r) {
    switch (kind) {
    case D::None: return false;
    case D::Term: return r.GetDeleteTerm();
    case D::Facility: return r.GetDeleteFacility();
    case D::Sport: return r.GetDeleteSport();
    case D::PlayingArea: return r.GetDeleteArea();
    case D::User: return r.GetDeleteUser();
    case D::Template: return r.GetDatabase();
    case D::Control: return true;
    }
    return false;
}

// Runs a table's delete; false with its text (or the database's).
template <class Table, class Op>
bool RunOn(Op op, CString& strError) {
    Table table;
    try {
        if (op(table)) return true;
        strError = table.GetLastError();
    } catch (CDBException* e) {
        // The text is taken before Delete frees the exception; the pointer may not be used after
        // that.
        strError = VkDatabaseErrorText(e);
        e->Delete();
    }
    if (strError.IsEmpty()) strError = "The row could not be deleted.";
    return false;
}

// Runs a table's change of a row the site's pages show, in one transaction
// that ends by marking the sports that showed the row (found before the
// change) changed; false with its text (or the database's).
template <class Table, class Op>
bool RunShown(QBChangeOf shownAs, long lID, Op op, CString& strError) {
    const bool ok = VkRunInTransaction(strError, [&](CDatabase& db) {
        // The table works on the transaction's own connection, so its change and the marks on the
        // sports are committed or undone together.
        Table table(&db);
        return QBChangeAndMarkSports(db, shownAs, lID, strError, [&] {
            if (op(table)) return true;
            strError = table.GetLastError();
            return false;
        });
    });
    // A failure may come without a text from the table or the transaction; the caller still gets
    // something to show.
    if (!ok && strError.IsEmpty()) strError = "The row could not be changed.";
    return ok;
}

CString Trimmed(CString text) {
    text.Trim();
    return text;
}

// What follows the commit of a delete: the statistics tables of the sports
// that went are dropped (a drop commits on some kinds).
template <class Table>
void AfterDelete(Table& table, CString& strError) {
    // Only a table class that has this method gets the call; for the others the body is left out
    // when the template is compiled. The delete is already committed here, so a text set now
    // reports leftover tables and not a failed delete.
    if constexpr (requires { table.DropPendingStatisticsTables(); })
        if (!table.DropPendingStatisticsTables()) strError = table.GetLastError();
}

// Runs a table's delete of the plan's row in one transaction that first
// reads the row (its id and nameColumn, named by nameOf) under lock: a row
// that is gone, or no longer has the plan's name, is left as stored and
// pStored says which. A delete that the site's pages show (shownAs) marks
// the sports that showed the row changed in the same transaction. goneText
// names the row as its list does (the table's noun when nullptr).
template <class Table, class NameOf, class Op>
bool RunChecked(const CServerDeletePlan& plan, const char* nameColumn, NameOf nameOf, Op op,
                CServerStoredRow* pStored, CString& strError, const QBChangeOf* shownAs = nullptr,
                const char* goneText = nullptr) {
    // Both live outside the work below: the table is needed again after the commit, and the
    // findings on the row must outlast a rollback.
    std::unique_ptr<Table> deleted;
    CServerStoredRow stored;
    const bool ok = VkRunInTransaction(
        strError,
        [&](CDatabase& db) {
            // Cleared at the start of the work, so that each run of it reports only what it found
            // itself.
            stored = CServerStoredRow();
            deleted.reset();
            auto table = std::make_unique<Table>(&db);
            // A plan without a name has nothing to compare, so the row is not read first and the
            // delete goes by the id alone.
            if (!plan.name.IsEmpty()) {
                // The lock keeps the name from changing between this comparison and the delete
                // below. A negative count is a failed read, 0 a row that is gone.
                const int n = table->SelectByIDForUpdate(plan.id, CString("id, ") + nameColumn);
                if (n < 0) {
                    strError = table->GetLastError();
                    return false;
                }
                if (n == 0) {
                    stored.gone = true;
                    strError = goneText ? CString(goneText) : table->RowGoneText();
                    return false;
                }
                stored.name = nameOf(*table->GetAt(0));
                // Blanks around a name do not count: "Fall " stored and "Fall" in the plan are the
                // same row. On a real difference strError gets no text, as Delete answers a rename
                // with a new question instead of a message.
                if (Trimmed(stored.name) != Trimmed(plan.name)) {
                    stored.renamed = true;
                    return false;
                }
            }
            const auto run = [&] {
                if (op(*table)) return true;
                strError = table->GetLastError();
                return false;
            };
            if (!(shownAs ? QBChangeAndMarkSports(db, *shownAs, plan.id, strError, run) : run())) return false;
            // Handed over only once the delete has succeeded, so the step after the commit finds a
            // table only when there is something to finish.
            deleted = std::move(table);
            return true;
        },
        [&](CDatabase&) {
            if (deleted) AfterDelete(*deleted, strError);
        });
    // Filled on success and on failure alike; a caller tells a gone or renamed row from other
    // failures by these flags and not by the text.
    if (pStored) *pStored = stored;
    if (!ok && !stored.renamed && strError.IsEmpty()) strError = "The row could not be deleted.";
    return ok;
}

}  // namespace

// The result holds Edit first, then Delete. Only rights and the kind of row count here: Delete is
// enabled for another product's facility or for the user's own account too, and PlanDelete then
// refuses with a reason.
CServerButtons CServerExplorerCommands::EnabledButtons(const CServerSelection& sel, const CQBDesktopUserOption& r) {
    if (sel.none) return {};
    // Of the folder rows only a term or a facility can be edited or deleted; the other folders
    // leave both buttons off.
    if (sel.folderRow && sel.node != N::Terms && sel.node != N::Facilities) return {};
    if (!sel.folderRow && !sel.entry.IsRow()) return {};
    if (sel.node == N::Terms) return {r.GetEditTerm(), r.GetDeleteTerm()};
    if (sel.parentNode == N::Terms) return {r.GetEditSport(), r.GetDeleteSport()};
    if (sel.node == N::Facilities) return {r.GetEditFacility(), r.GetDeleteFacility()};
    if (sel.parentNode == N::Facilities) return {r.GetEditArea(), r.GetDeleteArea()};
    if (sel.node == N::UserList) return {r.GetEditUser(), r.GetDeleteUser()};
    if (sel.node == N::Templates) return {r.GetDatabase(), r.GetDatabase()};
    if (sel.node == N::Controls) return {true, true};
    return {};
}

// A command entry whose right is missing matches no line and ends in the empty action, so nothing
// opens and no message is shown.
CServerAction CServerExplorerCommands::OnActivated(const CServerSelection& sel, const CQBDesktopUserOption& r) {
    if (sel.none) return {};
    // Activating a folder never edits it; a term or facility is changed through OnEdit.
    if (sel.folderRow) return Action(A::DisableDelete, 0, -1, -1);
    const K kind = sel.entry.kind;
    const long id = sel.entry.id;
    if (kind == K::AddTerm && r.GetAddTerm()) return Action(A::AddTerm, 0, -1, -1);
    // The new sport belongs to the term whose list is open, so the node's id goes in as owner. A
    // new playing area gets its facility the same way.
    if (kind == K::AddSport && r.GetAddSport()) return Action(A::SportDialog, 0, sel.nodeID, -1);
    if (kind == K::AddFacility && r.GetAddFacility()) return Action(A::FacilityDialog, 0, -1, -1);
    if (kind == K::AddPlayingArea && r.GetAddArea()) return Action(A::PlayingAreaDialog, 0, sel.nodeID, -1);
    const bool row = IsDataRow(sel);
    if (row && sel.parentNode == N::Facilities && r.GetEditArea()) return Action(A::PlayingAreaDialog, 1, sel.nodeID, id);
    if (row && sel.parentNode == N::Terms && r.GetEditSport()) return Action(A::SportDialog, 1, sel.nodeID, id);
    if (kind == K::AddUser && r.GetAddUser()) return Action(A::UserDialog, 0, -1, -1);
    if (row && sel.node == N::UserList && r.GetEditUser()) return Action(A::UserDialog, 1, -1, id);
    if (kind == K::AddControl) return Action(A::ControlDialog, 0, -1, -1);
    if (row && sel.node == N::Controls) return Action(A::ControlDialog, 1, -1, id);
    if (kind == K::AddTemplate && r.GetDatabase()) return Action(A::TemplateDialog, 0, -1, -1);
    if (row && sel.node == N::Templates && r.GetDatabase()) return Action(A::TemplateDialog, 1, -1, id);
    return {};
}

CServerAction CServerExplorerCommands::OnEdit(const CServerSelection& sel, const CQBDesktopUserOption& r) {
    const bool row = IsDataRow(sel);
    // Read even when nothing is selected, but not used then: each branch below asks for a folder
    // or a data row, and both tests fail on an empty selection.
    const long id = sel.entry.id;
    if (IsFolder(sel) && sel.node == N::Terms && r.GetEditTerm()) return Action(A::RenameTerm, 1, -1, id);
    if (IsFolder(sel) && sel.node == N::Facilities && r.GetEditFacility()) return Action(A::FacilityDialog, 1, -1, id);
    if (row && sel.parentNode == N::Facilities && r.GetEditArea()) return Action(A::PlayingAreaDialog, 1, sel.nodeID, id);
    if (row && sel.parentNode == N::Terms && r.GetEditSport()) return Action(A::SportDialog, 1, sel.nodeID, id);
    if (row && sel.node == N::UserList && r.GetEditUser()) return Action(A::UserDialog, 1, -1, id);
    if (row && sel.node == N::Templates && r.GetDatabase()) return Action(A::TemplateDialog, 1, -1, id);
    if (row && sel.node == N::Controls) return Action(A::ControlDialog, 1, -1, id);
    return {};
}

// There are three results: a plan with a question, a refusal with its text, and an empty plan when
// the row cannot be deleted or the right is missing. The right is tested before the refusals, so a
// user without it gets no explanation.
CServerDeletePlan CServerExplorerCommands::PlanDelete(const CServerSelection& sel, const CQBDesktopUserOption& r,
                                                      long lCurrentUserID) {
    const bool row = IsDataRow(sel);
    const CString& text = sel.entry.text;
    const long id = sel.entry.id;
    if (IsFolder(sel) && sel.node == N::Terms && r.GetDeleteTerm())
        return Plan(D::Term, text, id);
    // Another product's facility or playing area is refused before the
    // question, as its delete would be.
    if (IsFolder(sel) && sel.node == N::Facilities && r.GetDeleteFacility())
        return Ours(sel.entry) ? Plan(D::Facility, text, id)
                               : Refusal("Can not delete a facility not added by Quorbell.");
    if (row && sel.parentNode == N::Terms && r.GetDeleteSport())
        return Plan(D::Sport, text, id);
    if (row && sel.parentNode == N::Facilities && r.GetDeleteArea())
        return Ours(sel.entry) ? Plan(D::PlayingArea, text, id)
                               : Refusal("Can not delete a playing area not added by Quorbell.");
    if (row && sel.node == N::UserList && r.GetDeleteUser()) {
        // A user may not delete the account they are working under.
        if (id == lCurrentUserID) return Refusal(kDeleteYourself);
        return Plan(D::User, text, id);
    }
    if (row && sel.node == N::Templates && r.GetDatabase())
        return Plan(D::Template, text, id);
    if (row && sel.node == N::Controls) return Plan(D::Control, text, id);
    return {};
}

bool CServerExplorerCommands::RunDelete(const CServerDeletePlan& plan, const CQBDesktopUserOption& rights,
                                        CString& strError, CServerStoredRow* pStored) {
    strError.Empty();
    // Emptied before the early returns, so that a caller using the same variable again does not
    // read the last call's gone or renamed.
    if (pStored) *pStored = CServerStoredRow();
    if (plan.kind == D::None) return false;
    // The right is tested here as well as in PlanDelete, since a plan can be run with rights other
    // than those it was made with.
    if (!MayDelete(plan.kind, rights)) {
        strError = kNoRight;
        return false;
    }
    const long id = plan.id;
    // Deletes of these two kinds mark the sports that showed the row; the other kinds pass no such
    // pointer. RunChecked takes an address, as nullptr stands for no marking.
    static constexpr QBChangeOf facility = QBChangeOf::Facility, area = QBChangeOf::PlayingArea;
    switch (plan.kind) {
    // In each case the column name and the getter must belong together: only id and that column
    // are read, and the getter's value is compared with the plan's name.
    case D::Term:
        return RunChecked<CTerms>(
            plan, "term_name", [](const CTerm& r) { return r.GetTermName(); },
            [id](CTerms& t) { return t.Delete(id); }, pStored, strError);
    case D::Facility:
        return RunChecked<CFacilities>(
            plan, "facility_name", [](const CFacility& r) { return r.GetFacilityName(); },
            [id](CFacilities& t) { return t.DeleteFacilityAddedByQB(id); }, pStored, strError, &facility);
    case D::Sport:
        return RunChecked<CQBSports>(
            plan, "sport_name", [](const CQBSport& r) { return r.GetSportName(); },
            [id](CQBSports& t) { return t.Delete(id, false); }, pStored, strError);
    case D::PlayingArea:
        return RunChecked<CPlayingAreas>(
            plan, "playing_area_name", [](const CPlayingArea& r) { return r.GetPlayingAreaName(); },
            [id](CPlayingAreas& t) { return t.DeletePlayingAreaAddedByQB(id); }, pStored, strError, &area);
    case D::User:
        return RunChecked<CDesktopUsers>(
            plan, "user_name", [](const CDesktopUser& r) { return r.GetUserName(); },
            [id](CDesktopUsers& t) { return t.DeleteWithChecks(id); }, pStored, strError);
    case D::Template:
        return RunChecked<CDataTemplates>(
            plan, "data_template_name", [](const CDataTemplate& r) { return r.GetDataTemplateName(); },
            [id](CDataTemplates& t) { return t.Delete(id); }, pStored, strError, nullptr,
            CDataTemplateEditor::kDeletedText);
    case D::Control:
        return RunChecked<CQBExcelControls>(
            plan, "control_name", [](const CQBExcelControl& r) { return r.GetControlName(); },
            [id](CQBExcelControls& t) { return t.Delete(id); }, pStored, strError);
    case D::None: break;
    }
    return false;
}

// Say the plan names 'Fall' and another user renames the row to 'Winter' before Yes is pressed.
// RunDelete leaves the row and reports the rename, the list is read again, and the question
// returns with 'Winter'. Only a Yes to the name as stored deletes the row, and the loop goes round
// again for each further rename.
CServerExplorerCommands::Outcome CServerExplorerCommands::Delete(const CServerSelection& sel,
                                                                 const CQBDesktopUserOption& rights,
                                                                 long lCurrentUserID, CServerDeletePlan* pPlan,
                                                                 const std::function<void()>& readListAgain) {
    CServerDeletePlan plan = PlanDelete(sel, rights, lCurrentUserID);
    if (pPlan) *pPlan = plan;
    // Tested before the kind, because a refusal also has kind None and would otherwise end
    // silently as Nothing.
    if (!plan.refusal.IsEmpty()) {
        AfxMessageBox(plan.refusal, MB_OK);
        return Outcome::Refused;
    }
    if (plan.kind == D::None) return Outcome::Nothing;
    for (;;) {
        // Asked with no row locked: the delete reads its row again under
        // lock once the answer is in.
        if (MessageBox(nullptr, plan.question, GetNoticeAppTitle(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return Outcome::Declined;
        CString error;
        CServerStoredRow stored;
        if (RunDelete(plan, rights, error, &stored)) {
            // A text after success comes from the work that follows the commit. The row is gone
            // all the same, so the outcome stays Deleted.
            if (!error.IsEmpty()) AfxMessageBox(error, MB_OK);
            return Outcome::Deleted;
        }
        if (stored.renamed) {
            // Another user renamed it: the question names it as stored.
            if (readListAgain) readListAgain();
            // The plan must take the new name, or the next RunDelete would find the same
            // difference and the question would come back after every Yes.
            plan.name = stored.name;
            plan.question = CString::Sprintf(QuestionOf(plan.kind), stored.name);
            if (pPlan) *pPlan = plan;
            continue;
        }
        AfxMessageBox(error, MB_OK);
        // Gone is kept apart from Failed because the list still shows a row that no longer exists
        // and has to be read again. After other failures the list is left alone.
        if (!stored.gone) return Outcome::Failed;
        if (readListAgain) readListAgain();
        return Outcome::Gone;
    }
}

long CServerExplorerCommands::AddTerm(const CString& strName, const CQBDesktopUserOption& rights, CString& strError) {
    strError.Empty();
    if (!rights.GetAddTerm()) {
        strError = kNoRight;
        return -1;
    }
    long id = -1;
    // The new id leaves through the captured variable, while the comparison tells RunOn whether
    // the add worked. If Add throws, id keeps its -1.
    RunOn<CTerms>([&](CTerms& t) { return (id = t.Add(strName)) > 0; }, strError);
    return id > 0 ? id : -1;
}

// strLoadedName is the name the caller last read. It goes to Update with the new one, and pStale
// tells a rename refused because the stored row had changed from any other failure.
bool CServerExplorerCommands::RenameTerm(long lTermID, const CString& strName, const CString& strLoadedName,
                                         const CQBDesktopUserOption& rights, CString& strError, bool* pStale) {
    strError.Empty();
    if (pStale) *pStale = false;
    if (!rights.GetEditTerm()) {
        strError = kNoRight;
        return false;
    }
    // The term's name heads its sports' pages.
    return RunShown<CTerms>(QBChangeOf::Term, lTermID,
                            [&](CTerms& t) {
                                const bool renamed = t.Update(lTermID, strName, &strLoadedName);
                                // Asked inside the operation, because the table that knows the
                                // reason exists only while RunShown's transaction work runs.
                                if (pStale) *pStale = !renamed && t.IsLastErrorRowStale();
                                return renamed;
                            },
                            strError);
}

// "Admin " and "admin" are the same user name: outer blanks and case do not count. The copies keep
// the caller's strings as they were.
bool CServerExplorerCommands::SameUserName(const CString& a, const CString& b) {
    CString x = a, y = b;
    x.Trim();
    y.Trim();
    return x.CompareNoCase(y) == 0;
}

bool CServerExplorerCommands::HasTemplateMenu(const CServerSelection& sel, const CQBDesktopUserOption& rights) {
    return IsDataRow(sel) && sel.node == N::Templates && rights.GetDatabase();
}

bool CServerExplorerCommands::CanRunTemplate(const CListEntry& templateRow) {
    // Find gives the place of the match, or -1 for none, so 0 is a match at the very start. The
    // word may stand anywhere in the second column.
    return templateRow.IsRow() && templateRow.Column(1).Find("Import") >= 0;
}

CString CServerExplorerCommands::ImportQuestion(const CString& strPath, const CString& strTemplate) {
    return CString::Sprintf("Importing members from '%s' using the import template '%s'", strPath, strTemplate);
}

CString CServerExplorerCommands::ImportProgram() { return g_strProgramFolder + "/VkImpExp"; }

// Each value is an entry of its own, so a path with blanks stays whole: -i, Members, -f, /data/new
// members.csv.
CStringArray CServerExplorerCommands::ImportArguments(const CString& strTemplate, const CString& strPath) {
    CStringArray args;
    args.Add("-i");
    args.Add(strTemplate);
    args.Add("-f");
    args.Add(strPath);
    return args;
}

// An empty text means the import may run. The right comes first, so a user without it is not told
// what kind of template the row is.
CString CServerExplorerCommands::ImportRefusal(const CListEntry& templateRow, const CQBDesktopUserOption& rights) {
    if (!rights.GetDatabase()) return kNoRight;
    if (!CanRunTemplate(templateRow)) return "Only an import template can be run.";
    return CString();
}

CString CServerExplorerCommands::ImportFailure(int nExitCode, bool bCrashed, const CString& strOutput) {
    // An empty text means success; the output is not looked at in that case.
    if (!bCrashed && nExitCode == 0) return CString();
    CString text = bCrashed ? CString("The import stopped before it ended: nothing was imported.")
                            : CString::Sprintf("The import ended with exit code %d.", nExitCode);
    // Its own account of the run, the last lines of a long one.
    constexpr int kLastLines = 30;
    CStringArray lines;
    CString line;
    // The loop goes one step past the end and takes a line break there, so a last line without one
    // is still added. Dropping "\r" makes "\r\n" and "\n" the same.
    for (int i = 0; i <= strOutput.GetLength(); ++i) {
        const char c = i < strOutput.GetLength() ? strOutput[i] : '\n';
        if (c == '\r') continue;
        if (c != '\n') {
            line += c;
            continue;
        }
        line.TrimRight();
        // SpanIncluding gives the leading run of dots, which equals the line only when it holds
        // nothing else. So "....." is left out while "...done" is kept.
        if (!line.IsEmpty() && line.SpanIncluding(".") != line) lines.Add(line);
        line.Empty();
    }
    const int first = lines.GetSize() > kLastLines ? int(lines.GetSize()) - kLastLines : 0;
    if (first > 0) text += "\r\n...";
    for (int i = first; i < int(lines.GetSize()); ++i) text += "\r\n" + lines[i];
    return text;
}
