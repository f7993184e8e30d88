/*
 * Loads, changes and adds a participant's row and prepares its phone for display. Load keeps the
 * row and its member id digest as they were read; Save lays the entered values over that copy and
 * lets an edit through only while the stored columns still match it. An edit without a new member
 * id is first tried as one that writes nothing, and goes on to the transaction only when there is
 * something to write. After a successful edit the copy and the digest move on to what was written,
 * so a further Save compares with the new state. The category lookups stand apart and share none
 * of this state.
 */
#include "client/core/participants/ParticipantEditor.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "data/Categories.h"
#include "desktop/core/TransactionWork.h"
#include "data/Options.h"
#include "data/QBSports.h"

// Each option is read on its own, so one without a row keeps its initial value while the others
// are still filled in. The error text is dropped, and the caller gets whatever was read.
CMemberIDOptions CMemberIDOptions::Load() {
    CMemberIDOptions result;
    CString error;
    VkRunGuarded(error, [&] {
        COptions options;
        if (options.GetOptionByOption("Display_Style", "flag") > 0)
            result.nDisplayStyle = std::atoi(options.GetAt(0)->GetFlag());
        if (options.GetOptionByOption("Mask", "flag") > 0) result.strMask = options.GetAt(0)->GetFlag();
        result.bSaveMask = options.IsSaveMask();
        return true;
    });
    return result;
}

bool CParticipantEditor::Load(long lID) {
    // The old state is cleared before anything can fail, so after a failed load Save refuses an
    // edit instead of working on the previous participant.
    m_bLoaded = false;
    m_stored = CParticipant();
    m_strStoredDigest.Empty();
    if (lID < 1) return false;
    CString error;
    return VkRunGuarded(error, [&] {
        CParticipants participants;
        if (participants.GetParticipantByID(lID, "", "") < 1) return false;
        m_stored = *participants.GetAt(0);
        if (!participants.GetStoredMemberIDDigest(lID, m_strStoredDigest)) return false;
        // Set last: a row whose digest could not be read does not count as loaded, although
        // m_stored is already filled.
        m_bLoaded = true;
        return true;
    });
}

// Names the columns an edit may touch. The two member id columns join only when a new id was
// entered, so leaving that field blank keeps the stored id.
bool CParticipantEditor::DialogColumn(const char* pszColumn, bool bMemberID) {
    for (const char* column : {"first_name", "mi", "last_name", "category_id", "gender", "address_line_1",
                               "address_line_2", "city", "state", "zip", "phone", "email", "comments", "qb_active"})
        if (std::strcmp(column, pszColumn) == 0) return true;
    return bMemberID && (std::strcmp(pszColumn, "member_id") == 0 || std::strcmp(pszColumn, "member_id_last_four") == 0);
}

bool CParticipantEditor::Save(int nMode, const CParticipantValues& values, long& lID, CString& strError) {
    strError.Empty();
    m_bErrorFromDatabase = m_bRowGone = false;
    const bool bAdd = nMode == VK_MODE_NEW;
    if (!bAdd && !m_bLoaded) {
        strError = "Invalid participants id.\r\n";
        return false;
    }
    // An edit starts from the row as loaded, so fields that are not set below keep their values.
    CParticipant row = bAdd ? CParticipant() : m_stored;
    row.SetMemberID(values.memberID);
    row.SetLastName(values.lastName);
    row.SetMI(values.mi);
    row.SetFirstName(values.firstName);
    row.SetQBActive(values.eligible);
    row.SetCategoryID(values.categoryID);
    row.SetGender(values.gender);
    row.SetEmail(values.email);
    // A loaded row holds the whole phone as its number.
    row.SetHomeAreaCode(CString());
    // The phone, state and zip are shown in a form that can differ from the stored one, so an
    // untouched field must put back the stored text and not the shown one.
    row.SetPhone(KeepUnlessChanged(bAdd ? CString() : m_stored.GetPhone(), values.phoneShown, values.phone));
    row.SetAddressLine1(values.address1);
    row.SetAddressLine2(values.address2);
    row.SetCity(values.city);
    row.SetState(KeepUnlessChanged(bAdd ? CString() : m_stored.GetState(), values.stateShown, values.state));
    row.SetZip(KeepUnlessChanged(bAdd ? CString() : m_stored.GetZip(), values.zipShown, values.zip));
    row.SetComments(values.comments);
    if (bAdd) {
        row.SetAddedBy(kProductCode);
        row.SetHeadOfHousehold(true);
    }
    const bool bMemberID = !values.memberID.IsEmpty();
    // The columns an edit writes.
    const auto written = [&](const char* c) {
        // keepStored is optional; a column for which it returns true is left out of the write even
        // though it belongs to the dialog.
        return DialogColumn(c, bMemberID) && (!values.keepStored || !values.keepStored(c));
    };
    if (!bAdd && !bMemberID) {
        // An edit that changes none of them writes nothing, marks nothing
        // and takes no lock: the row is only read, to tell another user's
        // change or delete of it.
        CVkUnwrittenRow found;
        const VkUnwritten unwritten = VkSaveWritingNothing<CParticipants>(
            row.GetID(), row, m_stored, written, [](const char* c) { return DialogColumn(c, false); }, strError,
            found);
        m_bRowGone = found.rowGone;
        m_bErrorFromDatabase = unwritten == VkUnwritten::Failed;
        // Only Writes goes on to the transaction below. Saved ends here as a success, and every
        // other outcome as a failure.
        if (unwritten != VkUnwritten::Writes) return unwritten == VkUnwritten::Saved;
    }
    long lNewID = -1;
    CString writtenDigest;
    // A changed name shows on the roster and statistics pages of the
    // participant's sports.
    // A failure is the database's unless the table refused the values.
    bool fromDatabase = true;
    const bool ok = VkRunInTransaction(strError, [&](CDatabase& db) {
        fromDatabase = true;
        CParticipants participants(&db);
        // An edit writes the dialog's columns of the row it read, and only
        // while they are stored as it read them.
        CString digest = m_strStoredDigest;
        // Add counts as done only with an id above 0. UpdateUnchanged gets two tests: the first
        // names the dialog's columns, the second leaves out those that keepStored holds back.
        const bool stored =
            bAdd ? (lNewID = participants.Add(&row)) > 0
                 : participants.UpdateUnchanged(
                       &row, m_stored, digest, [bMemberID](const char* c) { return DialogColumn(c, bMemberID); },
                       [&values](const char* c) { return !values.keepStored || !values.keepStored(c); });
        // Held in a local until the transaction has succeeded, so a rollback leaves
        // m_strStoredDigest matching the row still stored.
        if (stored && !bAdd) writtenDigest = digest;
        if (!stored) {
            strError = participants.GetLastError();
            fromDatabase = participants.IsLastErrorFromDatabase();
            m_bRowGone = !bAdd && participants.IsLastErrorRowGone();
            return false;
        }
        // Marking runs inside the transaction, so if it fails the update is undone with it. An add
        // skips this step.
        return bAdd || QBMarkSportsChanged(db, QBChangeOf::Participant, row.GetID(), strError);
    });
    m_bErrorFromDatabase = !ok && fromDatabase;
    // The caller's id changes only after a successful add; a failed one leaves it as it was.
    if (ok && bAdd) lID = lNewID;
    if (ok && !bAdd) {
        // The stored row as it now is (a member id is never kept in clear).
        m_stored = row;
        m_stored.SetMemberID(CString());
        m_strStoredDigest = writtenDigest;
    }
    return ok;
}

CString CParticipantEditor::NotFoundMessage(const CString& strPresetID) {
    return CString::Sprintf("Member ID not found.  Switching to add mode with the new ID Number '%s'", strPresetID);
}

CString CParticipantEditor::HoldsName(const CString& strLast, const CString& strFirst, const CString& strMI) {
    return CString::Sprintf("%s, %s %s", strLast, strFirst, strMI);
}

CString CParticipantEditor::DisplayPhone(const CString& strPhone) {
    // Pads on the left to ten characters: "5551234" becomes "0005551234", and longer text stays as
    // it is. Empty text would become ten zeros, which is why PhoneText returns early for it.
    CString shown = strPhone;
    while (shown.GetLength() < 10) shown = "0" + shown;
    return shown;
}

CString CParticipantEditor::PhoneText(const CString& strPhone) {
    if (strPhone.IsEmpty()) return CString();
    const std::string digits = DisplayPhone(strPhone).str();
    std::string text;
    size_t next = 0;
    // Each '#' of the mask takes the next digit and other mask characters are copied. A mask
    // "##-##" would turn "123" into "12-3" and a trailing blank; digits beyond the last '#' are
    // dropped.
    for (const char* m = kPhoneMask; *m; ++m) {
        if (*m != '#') {
            text += *m;
            continue;
        }
        while (next < digits.size() && !std::isdigit(static_cast<unsigned char>(digits[next]))) ++next;
        text += next < digits.size() ? digits[next++] : ' ';
    }
    return CString(text);
}

// Without this, saving an untouched field would store its display form: a phone stored as
// "5551234" but shown padded with zeros stays "5551234". On an add the stored text is empty, so a
// field left as shown is saved empty.
CString CParticipantEditor::KeepUnlessChanged(const CString& strStored, const CString& strShown,
                                              const CString& strNow) {
    return strNow == strShown ? strStored : strNow;
}

bool CParticipantEditor::LoadCategories(long lParentID, std::vector<CIdEntry>& categories) {
    categories.clear();
    CString error;
    return VkRunGuarded(error, [&] {
        CCategories table;
        const int n = table.GetCategoriesByParentID(lParentID, "id, category_name", "");
        for (int i = 0; i < n; ++i) categories.push_back({table.GetAt(i)->GetCategoryName(), table.GetAt(i)->GetID()});
        // A negative count is a failed read. A parent without categories gives 0, which is a
        // success with an empty list.
        return n >= 0;
    });
}

long CParticipantEditor::ParentOf(long lCategoryID) {
    // Remains -1 when the lookup fails before it returns a value.
    long parent = -1;
    CString error;
    VkRunGuarded(error, [&] {
        CCategories table;
        parent = table.GetParentID(lCategoryID);
        return true;
    });
    return parent;
}
