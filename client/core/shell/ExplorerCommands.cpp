/*
 * Turns the explorer's selection and the user's rights into decisions: which buttons are enabled,
 * which dialog follows, and what a delete has to ask. Deciding touches no data. A delete takes two
 * steps: PlanDelete builds a plan with its question or refusal, and RunDelete carries that plan
 * out in a transaction that also marks the sports concerned as changed. CBracketRename is loaded
 * with one bracket, offers the part of its name or abbreviation that may be edited, and writes the
 * result back, together with the partner bracket in a double elimination.
 */
#include "client/core/shell/ExplorerCommands.h"

#include "desktop/core/TransactionWork.h"

#include <cstring>
#include <vector>

#include "data/Facilities.h"
#include "data/PlayingAreas.h"
#include "data/QBBrackets.h"
#include "data/QBDayOfPlays.h"
#include "data/QBDivisions.h"
#include "data/QBSports.h"
#include "util/VkUFunctions.h"

namespace {

namespace N = ExplorerNode;
using K = ExplorerEntryKind;

// A facility is selected as a folder row, so its id and origin come from the selection's facility
// fields and not from the entry.
bool IsFacilityRow(const CExplorerSelection& sel) { return sel.node == N::Facilities && sel.folderRow; }
// Playing areas are recognised by the parent node, because they are listed one level below
// Facilities.
bool IsAreaNode(const CExplorerSelection& sel) { return sel.parentNode == N::Facilities; }
bool IsOurs(const CString& addedBy) { return addedBy == kQuorbellProductCode; }

}  // namespace

// The pair holds the edit state first, then the delete state. A user who may edit divisions but
// not delete them gets {true, false} on a division row.
CButtonState CExplorerCommands::EnabledButtons(const CExplorerSelection& sel, const CQBDesktopUserOption& r) {
    if (sel.none) return {};
    // Facilities are the one kind of folder row that can be edited or deleted, so other folder
    // rows stop here.
    if (sel.folderRow && sel.node != N::Facilities) return {};
    if (!sel.folderRow && !sel.entry.IsRow()) return {};
    if (sel.node == N::Facilities) {
        if (!sel.folderRow || !IsOurs(sel.facilityAddedBy)) return {};
        return {r.GetEditClientFacility(), r.GetDeleteClientFacility()};
    }
    if (IsAreaNode(sel)) {
        if (!IsOurs(sel.entry.addedBy)) return {};
        return {r.GetEditClientArea(), r.GetDeleteClientArea()};
    }
    if (sel.node == N::DaysOfPlay) return {r.GetEditDop(), r.GetDeleteDop()};
    if (sel.node == N::Leagues) return {r.GetEditLeague(), r.GetDeleteLeague()};
    // Editing a team opens its roster and asks for no right. Delete stays off, in line with
    // PlanDelete, which has no branch for teams.
    if (sel.node == N::Teams) return {true, false};
    if (sel.node == N::Divisions) return {r.GetEditDivision(), r.GetDeleteDivision()};
    if (sel.node == N::Brackets) return {r.GetEditBracket(), r.GetDeleteBracket()};
    return {};
}

// Command rows are decided by their kind alone, without looking at the rights. Ordinary rows leave
// the switch and are decided by their node, where a missing right falls through to the empty
// action at the end.
CExplorerAction CExplorerCommands::OnOpened(const CExplorerSelection& sel, const CQBDesktopUserOption& r) {
    using A = CExplorerAction;
    if (sel.none || sel.folderRow) return {};
    const long id = sel.entry.id;
    switch (sel.entry.kind) {
    case K::Failure: return {};
    case K::EditLeagues: return {A::LeaguesDialog, VK_MODE_EDIT};
    case K::AddDivision: return {A::DivisionDialog, VK_MODE_NEW, -1};
    case K::AddDayOfPlay: return {A::DaysOfPlayDialog, VK_MODE_NEW, -1};
    case K::AddFacility: return {A::FacilityDialog, VK_MODE_NEW, -1};
    case K::AddPlayingArea: return {A::PlayingAreaDialog, VK_MODE_NEW, -1};
    case K::AddBracket: return {A::SeedingDialog};
    // The last two flags tell the four score rows apart: the first is false for the playoff rows,
    // the second is true for the rows that edit a score. So EditPlayoffScore gives false, true.
    case K::EditScore: return {A::ScoresDialog, VK_MODE_NEW, -1, true, true};
    case K::NewScore: return {A::ScoresDialog, VK_MODE_NEW, -1, true, false};
    case K::EditPlayoffScore: return {A::ScoresDialog, VK_MODE_NEW, -1, false, true};
    case K::NewPlayoffScore: return {A::ScoresDialog, VK_MODE_NEW, -1, false, false};
    case K::Row: break;
    // The administration program's add rows: no such row in this explorer.
    case K::AddTerm:
    case K::AddSport:
    case K::AddUser:
    case K::AddControl:
    case K::AddTemplate: return {};
    }
    if (sel.node == N::Divisions && r.GetEditDivision()) return {A::DivisionDialog, VK_MODE_EDIT, id};
    if (sel.node == N::DaysOfPlay && r.GetEditDop()) return {A::DaysOfPlayDialog, VK_MODE_EDIT, id};
    if (IsAreaNode(sel) && r.GetEditClientArea()) {
        if (!IsOurs(sel.entry.addedBy)) return {};
        return {A::PlayingAreaDialog, VK_MODE_EDIT, id};
    }
    if (sel.node == N::Brackets && r.GetEditBracket()) return {A::BracketDialog, VK_MODE_EDIT, id};
    // Teams and search results open without a check of rights.
    if (sel.node == N::Teams) return {A::RosterDialog, VK_MODE_EDIT, id};
    if (sel.node == N::Search) return {A::ParticipantDialog, VK_MODE_EDIT, id};
    return {};
}

CExplorerAction CExplorerCommands::OnEdit(const CExplorerSelection& sel, const CQBDesktopUserOption& r) {
    using A = CExplorerAction;
    if (sel.none) return {};
    // This test has to stay ahead of the folder row test below: a facility is itself a folder row
    // and would be dropped there.
    if (sel.node == N::Facilities) {
        if (r.GetEditClientFacility() && IsFacilityRow(sel) && IsOurs(sel.facilityAddedBy))
            return {A::FacilityDialog, VK_MODE_EDIT, sel.facilityID};
        return {};
    }
    if (sel.folderRow || sel.entry.kind == K::Failure) return {};
    // A command row edits nothing, but on "Leagues" every row opens the
    // leagues dialog.
    if (sel.node == N::Leagues) return {A::LeaguesDialog, VK_MODE_EDIT};
    if (sel.entry.IsCommand()) return {};
    const long id = sel.entry.id;
    if (IsAreaNode(sel)) {
        if (!r.GetEditClientArea() || !IsOurs(sel.entry.addedBy)) return {};
        return {A::PlayingAreaDialog, VK_MODE_EDIT, id};
    }
    if (sel.node == N::Divisions && r.GetEditDivision()) return {A::DivisionDialog, VK_MODE_EDIT, id};
    if (sel.node == N::DaysOfPlay && r.GetEditDop()) return {A::DaysOfPlayDialog, VK_MODE_EDIT, id};
    if (sel.node == N::Brackets && r.GetEditBracket()) return {A::BracketDialog, VK_MODE_EDIT, id};
    if (sel.node == N::Teams) return {A::RosterDialog, VK_MODE_EDIT, id};
    return {};
}

// Fills the plan in the order kind, question, title, id, refusal. A missing right gives an empty
// plan, but a facility or area of other origin still gives a full one with a refusal text, so that
// the user learns the reason. A division with id 7 gives its warning question, the title "Confirm
// Delete", 7 and an empty refusal.
CDeletePlan CExplorerCommands::PlanDelete(const CExplorerSelection& sel, const CQBDesktopUserOption& r) {
    using P = CDeletePlan;
    if (sel.none) return {};
    const CString& t = sel.entry.text;
    if (sel.node == N::Facilities) {
        if (!IsFacilityRow(sel) || !r.GetDeleteClientFacility()) return {};
        P plan{P::Facility, CString::Sprintf("Are you sure you want to delete '%s'", t), "", sel.facilityID, ""};
        if (!IsOurs(sel.facilityAddedBy)) plan.refusal = "Can not delete a facility not added by Quorbell.";
        return plan;
    }
    if (sel.folderRow || sel.entry.kind == K::Failure) return {};
    // On "Leagues" Delete opens the leagues dialog, whatever row is selected.
    if (sel.node == N::Leagues) return {P::OpenLeagues, "", "", -1, ""};
    if (sel.entry.IsCommand()) return {};
    const long id = sel.entry.id;
    if (IsAreaNode(sel)) {
        if (!r.GetDeleteClientArea()) return {};
        P plan{P::PlayingArea, CString::Sprintf("Are you sure you want to delete '%s'", t), "", id, ""};
        if (!IsOurs(sel.entry.addedBy)) plan.refusal = "Can not delete a playing area not added by Quorbell.";
        return plan;
    }
    if (sel.node == N::Divisions && r.GetDeleteDivision())
        return {P::Division,
                CString::Sprintf("Are you sure you want to delete '%s'.\n\nWARNING:  This will remove all teams and "
                                 "scheduled games.",
                                 t),
                "Confirm Delete", id, ""};
    if (sel.node == N::DaysOfPlay && r.GetDeleteDop())
        return {P::DayOfPlay,
                CString::Sprintf("Are you sure you want to delete '%s'.\n\nWARNING:  This will remove all divisions, "
                                 "teams, and scheduled games.",
                                 t),
                "Confirm Delete", id, ""};
    if (sel.node == N::Brackets && r.GetDeleteBracket())
        return {P::Bracket,
                CString::Sprintf("Are you sure you want to delete '%s'.\n\nWARNING:  This will remove all scheduled games.", t),
                "Confirm Delete", id, ""};
    return {};
}

// Expects a plan from PlanDelete whose question has already been answered, since it asks nothing
// itself. Each kind runs its deletion and the marking of sports in one transaction; a false from
// the inner work passes the failure outward, with the table's text in strError.
bool CExplorerCommands::RunDelete(const CDeletePlan& plan, CString& strError) {
    // A refusal ends the call before any transaction is opened.
    if (!plan.refusal.IsEmpty()) {
        strError = plan.refusal;
        return false;
    }
    switch (plan.kind) {
    case CDeletePlan::None:
    case CDeletePlan::OpenLeagues:
        return true;
    case CDeletePlan::Facility:
        // Its name was on the pages of every sport with a game there.
        return VkRunInTransaction(strError, [&](CDatabase& db) {
            CFacilities table(&db);
            // The deletion is handed over as a callback, which gives the helper control both
            // before and after the rows go. The table is built on the transaction's own
            // connection, so its work belongs to the same transaction.
            return QBChangeAndMarkSports(db, QBChangeOf::Facility, plan.id, strError, [&] {
                if (table.DeleteFacilityAddedByQB(plan.id)) return true;
                strError = table.GetLastError();
                return false;
            });
        });
    case CDeletePlan::PlayingArea:
        // Its name was on the pages of every sport with a game there.
        return VkRunInTransaction(strError, [&](CDatabase& db) {
            CPlayingAreas table(&db);
            return QBChangeAndMarkSports(db, QBChangeOf::PlayingArea, plan.id, strError, [&] {
                if (table.DeletePlayingAreaAddedByQB(plan.id)) return true;
                strError = table.GetLastError();
                return false;
            });
        });
    case CDeletePlan::Division:
        return VkRunInTransaction(strError, [&](CDatabase& db) {
            CQBDivisions table(&db);
            return QBChangeAndMarkSports(db, QBChangeOf::Division, plan.id, strError, [&] {
                if (table.Delete(plan.id)) return true;
                strError = table.GetLastError();
                return false;
            });
        });
    case CDeletePlan::DayOfPlay:
        // The divisions played on the day go with it, with their teams and
        // games, as the question says.
        return VkRunInTransaction(strError, [&](CDatabase& db) {
            return QBChangeAndMarkSports(db, QBChangeOf::DayOfPlay, plan.id, strError, [&] {
                // Two table objects are used: one holds the list being walked, the other deletes,
                // so a deletion cannot disturb the rows that GetAt(i) still has to return.
                CQBDivisions divisions(&db), remover(&db);
                const int n = divisions.GetQBDivisionsByQBDayOfPlayID(plan.id, "id", "");
                // Only a negative count is an error. With 0 divisions the loop is skipped and just
                // the day itself is deleted.
                if (n < 0) {
                    strError = divisions.GetLastError();
                    return false;
                }
                // The first failure ends the work: if the second of three divisions fails, neither
                // the third nor the day is tried.
                for (int i = 0; i < n; ++i)
                    if (!remover.Delete(divisions.GetAt(i)->GetID())) {
                        strError = remover.GetLastError();
                        return false;
                    }
                // The day goes last, after the divisions that refer to it.
                CQBDayOfPlays table(&db);
                if (table.Delete(plan.id)) return true;
                strError = table.GetLastError();
                return false;
            });
        });
    case CDeletePlan::Bracket:
        return VkRunInTransaction(strError, [&](CDatabase& db) {
            CQBBrackets table(&db);
            return QBChangeAndMarkSports(db, QBChangeOf::Bracket, plan.id, strError, [&] {
                if (table.Delete(plan.id)) return true;
                strError = table.GetLastError();
                return false;
            });
        });
    }
    // Reached only by a kind that has no case above.
    return false;
}

// ---- CBracketRename

namespace {
// Cuts the ending only when the text really has it: with the ending "-A", "Gold-A" gives "Gold"
// and "Gold" comes back unchanged. The length test keeps Right from being asked for more
// characters than there are.
CString WithoutEnding(const CString& text, const char* ending) {
    const int n = static_cast<int>(std::strlen(ending));
    if (text.GetLength() >= n && text.Right(n) == ending) return text.Left(text.GetLength() - n);
    return text;
}
}  // namespace

// Has to succeed before the other methods are used, as they work on the members set here. When no
// row is found, the members keep their former values.
bool CBracketRename::Load(long lBracketID) {
    try {
        CQBBrackets table;
        if (table.GetQBBracketByID(lBracketID, "", "") <= 0) return false;
        const CQBBracket* b = table.GetAt(0);
        m_lSportID = b->GetQBSportID();
        m_strName = b->GetBracketName();
        m_strAbbreviation = b->GetBracketAbbreviation();
        // The losers flag is tested first and wins over the double elimination flag. A bracket
        // with only the latter is the winners side, and one with neither is Single.
        m_side = b->GetLosersSide() ? Losers : b->GetDoubleElimination() ? Winners : Single;
        return true;
    } catch (CDBException* e) {
        e->Delete();
        return false;
    }
}

CString CBracketRename::NameToEdit() const {
    if (m_side == Winners) return WithoutEnding(m_strName, CQBBrackets::kWinnersNameEnding);
    if (m_side == Losers) return WithoutEnding(m_strName, CQBBrackets::kLosersNameEnding);
    return m_strName;
}

// Unlike the name, the abbreviation loses its last character without a comparison, which relies on
// endings one character long: "GLDX" gives "GLD". The test for an empty text avoids a length of
// -1.
CString CBracketRename::AbbreviationToEdit() const {
    if (m_side == Single || m_strAbbreviation.IsEmpty()) return m_strAbbreviation;
    return m_strAbbreviation.Left(m_strAbbreviation.GetLength() - 1);
}

// Expects the edited text without its ending, as NameToEdit offers it. For a Single bracket
// endings are passed as well, but Apply does not use them.
bool CBracketRename::Rename(const CString& strEdited, CString& strError) {
    return Apply(&CQBBrackets::RenameQBBracket, m_strName, NameToEdit(),
                 m_side == Winners ? CQBBrackets::kWinnersNameEnding : CQBBrackets::kLosersNameEnding,
                 m_side == Winners ? CQBBrackets::kLosersNameEnding : CQBBrackets::kWinnersNameEnding, strEdited,
                 strError);
}

bool CBracketRename::ChangeAbbreviation(const CString& strEdited, CString& strError) {
    return Apply(&CQBBrackets::ChangeQBBracketAbbreviation, m_strAbbreviation, AbbreviationToEdit(),
                 m_side == Winners ? CQBBrackets::kWinnersAbbreviationEnding : CQBBrackets::kLosersAbbreviationEnding,
                 m_side == Winners ? CQBBrackets::kLosersAbbreviationEnding : CQBBrackets::kWinnersAbbreviationEnding,
                 strEdited, strError);
}

// Shared by both renames; the member pointer selects which column changes. Brackets are addressed
// by sport and current text, not by id, so the old text must match what is stored. The members are
// not updated afterwards: load the bracket again before a second rename.
bool CBracketRename::Apply(bool (CQBBrackets::*change)(long, CString, CString), const CString& strCurrent,
                           const CString& strBase, const char* own, const char* other, const CString& strEdited,
                           CString& strError) {
    return VkRunInTransaction(strError, [&](CDatabase& db) {
        CQBBrackets table(&db);
        // A Single bracket changes once, with its full text. Otherwise both sides change: "Gold"
        // edited to "Silver" turns "Gold" + own into "Silver" + own, then the same with the other
        // ending. The && skips the second change when the first fails.
        const bool ok = m_side == Single ? (table.*change)(m_lSportID, strCurrent, strEdited)
                                         : (table.*change)(m_lSportID, strBase + own, strEdited + own) &&
                                               (table.*change)(m_lSportID, strBase + other, strEdited + other);
        if (!ok) strError = table.GetLastError();
        // The sport is marked only after a successful change, and a failed marking fails the whole
        // work, so pages are not left looking current after a rename.
        return ok && QBMarkSportsChanged(db, QBChangeOf::Sport, m_lSportID, strError);
    });
}
