#include "Participants.h"

#include <openssl/evp.h>

#include "Profile.h"
#include "ProgramFolder.h"

namespace {

// The salt delivered with the system; an installation may set its own.
const char* const kDefaultMemberIDSalt = "plumbergatewave";

// The last count characters of a UTF-8 text (the whole text when shorter);
// a character is never cut in two.
CString LastCharacters(const CString& text, int count) {
    const std::string& s = text.str();
    size_t start = s.size();
    for (int n = 0; n < count && start > 0;) {
        --start;
        if ((static_cast<unsigned char>(s[start]) & 0xC0) != 0x80) ++n;
    }
    return CString(s.substr(start));
}

}  // namespace

CString GetMemberIDSalt() {
    CString salt = GetProfileText("database", "member_id_salt", "", GetProgramFolder() + "/vkdb.ini");
    if (salt.IsEmpty()) salt = kDefaultMemberIDSalt;
    return salt;
}

CString HashMemberID(CString strMemberID) {
    const CString framed = CString::Sprintf("--%s--%s--", GetMemberIDSalt(), strMemberID);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(framed.GetString(), static_cast<size_t>(framed.GetLength()), digest, &length, EVP_sha1(),
                   nullptr) != 1) {
        return CString();
    }
    static const char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 0x0F];
    }
    return CString(std::move(text));
}

const CVkColumns<CParticipant>& CParticipant::Columns() {
    using P = CParticipant;
    static const CVkColumns<CParticipant> columns = {
        {"id", &P::id},
        {"member_id", &P::member_id},
        {"member_id_last_four", &P::member_id_last_four},
        {"card_number", &P::card_number},
        {"first_name", &P::first_name},
        {"mi", &P::mi},
        {"last_name", &P::last_name},
        {"participant_title_id", &P::participant_title_id},
        {"category_id", &P::category_id},
        {"gender", &P::gender},
        {"date_of_birth", &P::date_of_birth, VkDateForm::Date},
        {"address_line_1", &P::address_line_1},
        {"address_line_2", &P::address_line_2},
        {"city", &P::city},
        {"state", &P::state},
        {"zip", &P::zip},
        {"phone", &P::phone},
        {"work_phone", &P::work_phone},
        {"mobile_phone", &P::mobile_phone},
        {"fax", &P::fax},
        {"email", &P::email},
        {"emergency_name", &P::emergency_name},
        {"emergency_phone", &P::emergency_phone},
        {"job_title", &P::job_title},
        {"mail_code", &P::mail_code},
        {"comments", &P::comments},
        {"contract_unit", &P::contract_unit},
        {"contract_length", &P::contract_length},
        {"start_date", &P::start_date, VkDateForm::Date},
        {"end_date", &P::end_date, VkDateForm::Date},
        {"head_of_household", &P::head_of_household},
        {"parent_id", &P::parent_id},
        {"added_by", &P::added_by},
        {"qb_active", &P::qb_active},
        {"lq_active", &P::lq_active},
        {"bx_active", &P::bx_active},
        {"organization", &P::organization},
        {"allow_members", &P::allow_members},
        {"organization_category_id", &P::organization_category_id},
        {"modified_date", &P::modified_date, VkDateForm::DateTime},
    };
    return columns;
}

CString CParticipant::Validate() const {
    CString errors;
    if (id < 1 && member_id.IsEmpty()) errors += "Member ID can't be blank.\r\n";
    if (last_name.IsEmpty()) errors += "Last Name can't be blank.\r\n";
    if (gender < 0 || gender > 1) errors += "Select a Gender.\r\n";
    if (category_id < 1) errors += "Select a Category.\r\n";
    return errors;
}

CString CParticipant::GetFullName() const { return last_name + ", " + first_name + " " + mi; }

CString CParticipant::GetMaskedMemberID(CString strMask) const {
    const int n = member_id_last_four.GetLength();
    if (strMask.GetLength() <= n) return member_id_last_four;
    CString text = strMask;
    text.Replace("\\#", "<%pound%>");
    text.Replace("\\@", "<%at%>");
    text.Replace("\\*", "<%star%>");
    text.Replace('#', '0');
    text.Replace('@', '*');
    text.Replace("<%pound%>", "\\#");
    text.Replace("<%at%>", "\\@");
    text.Replace("<%star%>", "\\*");
    return text.Left(text.GetLength() - n) + member_id_last_four;
}

int CParticipants::Select(CString strColumns, CString strFilter, CString strOrder) {
    const int result = CVkTable::Select(strColumns, strFilter, strOrder);
    ClearLoadedMemberIDs();
    return result;
}

int CParticipants::SelectBySQL(CString strSQL) {
    const int result = CVkTable::SelectBySQL(strSQL);
    ClearLoadedMemberIDs();
    return result;
}

void CParticipants::ClearLoadedMemberIDs() {
    for (CParticipant* pRow : m_arrRows) pRow->member_id.Empty();
}

int CParticipants::GetParticipantByID(long lID, CString strColumns, CString strOrder) {
    return Select(strColumns, CString::Sprintf("|s|id|e| = %ld", lID), strOrder);
}

int CParticipants::GetParticipantByMemberID(CString strMemberID, CString strColumns) {
    return Select(strColumns, CString::Sprintf("|s|member_id|e| = '%s'", HashMemberID(strMemberID)), "");
}

CString CParticipants::MemberIDErrors(const CString& strFilter) {
    const int found = Select("id", strFilter, "");
    if (found > 0) return "Member ID already exist.\r\n";
    // A test that cannot run must not let a duplicate member id through.
    if (found < 0) return m_strLastError + "\r\n";
    return CString();
}

CString CParticipants::DuplicateErrors(const CParticipant& /*row*/, bool /*bUpdate*/) {
    return "Member ID already exist.\r\n";
}

CParticipant CParticipants::StoredForm(const CParticipant& row) {
    CParticipant stored = row;
    if (!row.member_id.IsEmpty()) {
        stored.member_id = HashMemberID(row.member_id);
        stored.member_id_last_four = LastCharacters(row.member_id, 4);
    } else {
        stored.member_id_last_four.Empty();
    }
    stored.phone = row.GetPhone();
    stored.work_phone = row.GetWorkPhone();
    stored.mobile_phone = row.GetMobilePhone();
    stored.fax = row.GetFax();
    stored.emergency_phone = row.GetEmergencyPhone();
    stored.modified_date = COleDateTime::GetCurrentTime();
    return stored;
}

CString CParticipants::UniquenessErrors(const CParticipant& row, bool bUpdate) {
    // An update tests only a new member id of a valid row.
    if (bUpdate && (row.id < 1 || row.member_id.IsEmpty())) return CString();
    CString filter = CString::Sprintf("|s|member_id|e| = '%s'", HashMemberID(row.member_id));
    if (bUpdate) filter.AppendFormat(" AND |s|id|e| <> %ld", row.id);
    return MemberIDErrors(filter);
}

long CParticipants::Add(CParticipant* pRow) {
    m_strLastError = CheckRow(*pRow, false);
    if (!m_strLastError.IsEmpty()) return -1;
    return InsertRow(StoredForm(*pRow));
}

bool CParticipants::Update(CParticipant* pRow) {
    m_strLastError = CheckRow(*pRow, true);
    if (!m_strLastError.IsEmpty()) return false;

    // Every column but the id; without a new member id the stored digest
    // and last four stay as they are.
    const CParticipant stored = StoredForm(*pRow);
    const bool withMemberID = !pRow->member_id.IsEmpty();
    return UpdateRow(stored, [&](const char* name) {
        return withMemberID || (CString(name) != "member_id" && CString(name) != "member_id_last_four");
    });
}
