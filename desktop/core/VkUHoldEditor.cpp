/*
 * Holds the state behind a dialog that adds or edits one participant's hold: it loads the options,
 * the hold and the tree of scopes, and saves what the user chose. Load comes first, because Save
 * relies on the hold as it was read to notice another user's change. The user's marks in the tree
 * are reduced to one scope, which goes with the entered values into a complete row. That row is
 * written in a transaction, and the editor's own copy changes only after the commit. Failures are
 * kept as texts, with flags that tell database failures and stale rows from refusals of the input.
 */
#include "desktop/core/VkUHoldEditor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "data/Options.h"
#include "data/QBRosters.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "data/Terms.h"

// Nothing is read here; until Load the tree is a bare root.
CVkUHoldEditor::CVkUHoldEditor(const CString& strProductCode, long lParticipantID, const CString& strIDNumber,
                               const CString& strName, int nMode, long lHoldID, CDatabase* pDatabase)
    : m_pDatabase(pDatabase),
      m_strProductCode(strProductCode),
      m_lParticipantID(lParticipantID),
      m_strIDNumber(strIDNumber),
      m_strName(strName),
      m_nMode(nMode),
      m_lHoldID(lHoldID) {
    m_tree.label = "All";
}

// The hold has to be read before the tree, whose check marks come from it. A failed step does not
// stop the later ones.
bool CVkUHoldEditor::Load() {
    m_strLoadError.Empty();
    LoadMask();
    LoadHold();
    LoadTree();
    return m_strLoadError.IsEmpty();
}

// Keeps the first failure. An empty text is replaced, because Load takes an empty m_strLoadError
// for success.
void CVkUHoldEditor::LoadFailed(const CString& strError) {
    if (m_strLoadError.IsEmpty())
        m_strLoadError = strError.IsEmpty() ? CString("The database could not be read.") : strError;
}

// A negative count is a failed read; zero means no rows and passes, so callers test for n > 0
// themselves.
template <class Table>
bool CVkUHoldEditor::Loaded(int n, const Table& table) {
    if (n >= 0) return true;
    LoadFailed(table.GetLastError());
    return false;
}

// An option that is not stored leaves its member at the value it had.
void CVkUHoldEditor::LoadMask() {
    try {
        COptions options(m_pDatabase);
        int n = options.GetOptionByOption("Display_Style", "");
        if (!Loaded(n, options)) return;
        if (n > 0) {
            CString flag = options.GetAt(0)->GetFlag();
            flag.Trim();
            // A flag that is not a number gives 0.
            m_nDisplayStyle = std::atoi(flag.GetString());
        }
        n = options.GetOptionByOption("Mask", "");
        if (!Loaded(n, options)) return;
        if (n > 0) m_strMask = options.GetAt(0)->GetFlag();
        m_bSaveMask = options.IsSaveMask();
    } catch (CDBException* e) {
        LoadFailed(VkDatabaseErrorText(e));
        e->Delete();
    }
}

// Tells two cases apart that Save refuses with different texts: m_bHoldUnread means the read
// failed, while m_bFound false without it means the read worked but the hold is gone.
void CVkUHoldEditor::LoadHold() {
    m_hold = CHold();
    m_bFound = false;
    m_bHoldUnread = false;
    if (m_nMode == VK_MODE_EDIT) {
        try {
            CHolds holds(m_pDatabase);
            const int n = holds.GetHoldByID(m_lHoldID, "", "");
            m_bHoldUnread = !Loaded(n, holds);
            if (n > 0) {
                m_hold = *holds.GetAt(0);
                m_bFound = true;
            }
        } catch (CDBException* e) {
            m_bHoldUnread = true;
            LoadFailed(VkDatabaseErrorText(e));
            e->Delete();
        }
    }
    // The values the dialog starts with. For a new hold the dates are those of a default CHold and
    // the duration is a date range.
    m_initial = VkUHoldValues();
    m_initial.startDate = m_hold.GetStartDate();
    m_initial.endDate = m_hold.GetEndDate();
    if (m_nMode == VK_MODE_EDIT) {
        m_initial.description = m_hold.GetDescription();
        m_initial.duration = m_hold.GetDuration();
        // The total is taken over only for a hold that counts; under another duration it has no
        // meaning for the dialog.
        if (m_hold.GetDuration() == VK_HOLD_COUNT) m_initial.count = m_hold.GetTotalCount();
    } else {
        m_initial.duration = VK_HOLD_DATE_RANGE;
    }
}

// Builds the levels term, sport and team, where the teams are those the participant is on the
// roster of. A failed read returns at once: finished terms stay in the tree, and the one being
// built is dropped because it is added last.
void CVkUHoldEditor::LoadTree() {
    m_tree = VkUScopeNode();
    m_tree.label = "All";
    if (!HasScopeTree()) return;
    // The options store IDs as text, so node IDs are formatted the way BuildRow writes them before
    // comparing. The kind of scope decides which option counts: for a team scope only the third
    // one checks a node, and its term and sport stay unchecked.
    const CString ownID1 = m_hold.GetOption1(), ownID2 = m_hold.GetOption2(), ownID3 = m_hold.GetOption3();
    const bool teamScope = m_hold.IsScopeTeam(), sportScope = m_hold.IsScopeSport(),
               termScope = m_hold.IsScopeTerm();
    m_tree.checked = m_hold.IsScopeAll();
    try {
        // One table object per level, so that reading a sport's rosters does not replace the
        // sports being walked.
        CTerms terms(m_pDatabase);
        CQBSports sports(m_pDatabase);
        CQBRosters rosters(m_pDatabase);
        CQBTeams teams(m_pDatabase);
        if (!Loaded(terms.GetTermsByName("id, term_name"), terms)) return;
        for (int t = 0; t < terms.GetSize(); ++t) {
            VkUScopeNode term;
            term.label = terms.GetAt(t)->GetTermName();
            term.id = terms.GetAt(t)->GetID();
            term.checked = termScope && CString::Sprintf("%ld", term.id) == ownID1;
            const int nSports = sports.GetQBSportsByTermID(term.id, "id, term_id, sport_name", "");
            if (!Loaded(nSports, sports)) return;
            if (nSports > 0) {
                for (int s = 0; s < sports.GetSize(); ++s) {
                    VkUScopeNode sport;
                    sport.label = sports.GetAt(s)->GetSportName();
                    sport.id = sports.GetAt(s)->GetID();
                    sport.checked = sportScope && CString::Sprintf("%ld", sport.id) == ownID2;
                    const int nTeams = rosters.GetQBRostersByQBSportIDAndParticipantID(sport.id, m_lParticipantID);
                    if (!Loaded(nTeams, rosters)) return;
                    if (nTeams > 0) {
                        for (int r = 0; r < rosters.GetSize(); ++r) {
                            VkUScopeNode team;
                            team.id = rosters.GetAt(r)->GetQBTeamID();
                            team.label = teams.GetTeamNameByID(team.id);
                            team.checked = teamScope && CString::Sprintf("%ld", team.id) == ownID3;
                            sport.children.push_back(team);
                        }
                    }
                    term.children.push_back(sport);
                }
            }
            m_tree.children.push_back(term);
        }
    } catch (CDBException* e) {
        LoadFailed(VkDatabaseErrorText(e));
        e->Delete();
    }
}

CString CVkUHoldEditor::GetCountCaption() const {
    if (m_strProductCode == kQuorbellProductCode) return "Number of Games:";
    if (m_strProductCode == "L") return "Number of Classes:";
    return "Number of ?";
}

bool CVkUHoldEditor::HasCount() const { return m_strProductCode != "T"; }

// A checked node covers what lies below it, so its children are not looked at. If several branches
// are checked, the last in tree order wins. Team 7 of sport 3 in term 2 gives the IDs 2, 3, 7;
// sport 3 alone gives 2, 3, 0.
VkUHoldScope CVkUHoldEditor::FindScope(const VkUScopeNode& root) {
    VkUHoldScope scope;
    if (root.checked) {
        scope.chosen = true;
        return scope;
    }
    for (const VkUScopeNode& term : root.children) {
        if (term.checked) {
            scope = VkUHoldScope{true, term.id, 0, 0};
            continue;
        }
        for (const VkUScopeNode& sport : term.children) {
            if (sport.checked) {
                scope = VkUHoldScope{true, term.id, sport.id, 0};
                continue;
            }
            for (const VkUScopeNode& team : sport.children)
                if (team.checked) scope = VkUHoldScope{true, term.id, sport.id, team.id};
        }
    }
    return scope;
}

// The games already counted are kept when the total changes. With 10 stored and 4 left, 6 are
// used: a new total of 8 leaves 2, and a new total of 5 leaves 0 instead of -1. A new hold has its
// whole count left.
int CVkUHoldEditor::CountLeft(int nMode, long nCount, int nStoredLeft, int nStoredTotal) {
    if (nMode != VK_MODE_EDIT) return static_cast<int>(nCount);
    return static_cast<int>(std::max(0L, nCount - (nStoredTotal - nStoredLeft)));
}

// The columns Save compares with the stored row. The games left and the active flag are not among
// them, so a game counted while the dialog was open does not refuse the save.
bool CVkUHoldEditor::DialogColumn(const char* pszColumn) {
    for (const char* column : {"option_1", "option_2", "option_3", "duration", "start_date", "end_date", "total_count",
                               "description"})
        if (std::strcmp(column, pszColumn) == 0) return true;
    return false;
}

// Starts from an empty CHold, so whatever is not set here has that class's default and not the
// stored value. Anything of the stored hold that must survive an edit has to be copied from stored
// explicitly.
CHold CVkUHoldEditor::BuildRow(const VkUHoldValues& values, const VkUHoldScope& scope, const CHold& stored) const {
    CHold row;
    if (m_lHoldID > 0) row.SetID(m_lHoldID);
    row.SetParticipantID(m_lParticipantID);
    // An edited hold keeps its active flag; a new one is in force.
    row.SetActive(m_nMode == VK_MODE_EDIT && m_bFound ? stored.GetActive() : true);
    if (m_strProductCode == kQuorbellProductCode || m_strProductCode == "T") {
        // An ID of 0 becomes an empty text: a scope of term 12 gives "12" and two empty options,
        // and the scope of everything gives three empty ones.
        auto id = [](long value) { return value > 0 ? CString::Sprintf("%ld", value) : CString(); };
        row.SetOption1(id(scope.termID));
        row.SetOption2(id(scope.sportID));
        row.SetOption3(id(scope.teamID));
    }
    row.SetDescription(values.description);
    row.SetDuration(values.duration);
    if (values.duration == VK_HOLD_DATE_RANGE) {
        row.SetStartDate(values.startDate);
        row.SetEndDate(values.endDate);
    } else if (m_nMode == VK_MODE_EDIT && m_bFound) {
        // Dates the dialog does not show stay as stored.
        row.SetStartDate(stored.GetStartDate());
        row.SetEndDate(stored.GetEndDate());
    }
    if (values.duration == VK_HOLD_COUNT) {
        row.SetTotalCount(static_cast<int>(values.count));
        // A hold that counted no games (a date range until now) has all
        // of them left.
        const bool counted = stored.GetDuration() == VK_HOLD_COUNT;
        row.SetCountLeft(CountLeft(m_nMode, values.count, counted ? stored.GetCountLeft() : 0,
                                   counted ? stored.GetTotalCount() : 0));
    }
    row.SetAddedBy(m_strProductCode);
    return row;
}

// Checks what needs no database first, then does the reading, comparing and writing in one
// transaction. On false, m_strLastError has the reason, and the flags say whether it came from the
// database and whether the row was stale.
bool CVkUHoldEditor::Save(const VkUHoldValues& values, const VkUHoldScope& scope) {
    m_bErrorFromDatabase = false;
    m_bErrorStale = false;
    if (m_bHoldUnread) {
        // Saved over a hold that was never read, its values would be lost.
        m_strLastError = "The hold could not be read, so it is not changed.\r\n" + m_strLoadError;
        m_bErrorFromDatabase = true;
        return false;
    }
    if (!scope.chosen) {
        // Validate's complaints about the other values are added, so the user sees them together
        // with the missing scope.
        m_strLastError = "Select a scope.\r\n" + BuildRow(values, scope, m_hold).Validate();
        return false;
    }
    if (m_nMode == VK_MODE_EDIT && !m_bFound) {
        m_strLastError = "The hold no longer exists.\r\n";
        return false;
    }
    try {
        CHolds holds(m_pDatabase);
        CDatabase* pDatabase = holds.GetDatabase();
        if (!pDatabase) {
            m_strLastError = holds.GetLastError();
            m_bErrorFromDatabase = true;
            return false;
        }
        // Results are collected outside the transaction's function and copied to the members only
        // after success. Run may repeat the function after a deadlock, and a lost attempt must
        // leave no trace in the editor.
        long lNewID = -1;
        CHold written;
        const bool ok = CDBTransaction::Run(*pDatabase, [&](CDBTransaction& transaction) {
            // Cleared again for each attempt, since an earlier one may have set them.
            m_bErrorFromDatabase = false;
            m_bErrorStale = false;
            auto fail = [&](const CString& strError, bool bFromDatabase) {
                m_strLastError = strError;
                m_bErrorFromDatabase = bFromDatabase;
                return false;
            };
            if (!transaction.IsActive()) return fail(transaction.NotBegunText(), true);
            // The games the hold has counted are those of the stored row,
            // whatever score was saved or deleted since the dialog opened.
            // The dialog's columns are written only while they are stored
            // as the dialog read them (the row locked until the end).
            CHold stored = m_hold;
            if (m_nMode == VK_MODE_EDIT) {
                // Another user's change or delete is the database's refusal.
                if (!holds.StoredRowUnchanged(m_lHoldID, m_hold, &DialogColumn)) {
                    m_bErrorStale = holds.IsLastErrorRowStale();
                    return fail(holds.GetLastError(), true);
                }
                // The row just read and locked, so CountLeft works with the current number of
                // games left and not the one from Load.
                stored = *holds.GetAt(0);
            }
            CHold row = BuildRow(values, scope, stored);
            if (m_nMode == VK_MODE_EDIT) {
                if (!holds.Update(&row)) return fail(holds.GetLastError(), holds.IsLastErrorFromDatabase());
                written = row;
            } else {
                lNewID = holds.Add(&row);
                if (lNewID < 0) return fail(holds.GetLastError(), holds.IsLastErrorFromDatabase());
            }
            // Leaving the function with false, here or above, rolls the write back.
            if (!transaction.Commit()) return fail("Commit failed. Nothing was changed.", true);
            return true;
        });
        if (!ok) return false;
        if (m_nMode != VK_MODE_EDIT) m_lHoldID = lNewID;
        else m_hold = written;
    } catch (CDBException* e) {
        m_strLastError = VkDatabaseErrorText(e);
        m_bErrorFromDatabase = true;
        e->Delete();
        return false;
    }
    m_strLastError.Empty();
    return true;
}
