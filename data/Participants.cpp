/*
 * Stores participants under a salted digest of their member id and finds them again by it; the
 * table gets the digest and the last four characters, not the typed id. StoredForm makes that form
 * for Add and Update, and the select methods blank the digest in the rows they hold, so a filled
 * member_id means a newly typed one. After LoadMemberIDs, look-ups use a sorted list of the loaded
 * digests and a filter of those written since, and the database is asked where these can't tell.
 * UpdateUnchanged compares the stored row before it lets Update write.
 */
#include "data/Participants.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "data/Categories.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "util/VkUFunctions.h"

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
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so only a first byte is counted.
        // With "aé" and a count of 1, the walk passes 0xA9 uncounted, counts 0xC3 and stops,
        // keeping both bytes of the "é".
        if ((static_cast<unsigned char>(s[start]) & 0xC0) != 0x80) ++n;
    }
    return CString(s.substr(start));
}

}  // namespace

// Stored digests depend on this salt. If the setting changes while members are stored, the same
// typed id gives another digest and no longer finds its row.
CString GetMemberIDSalt() {
    CString salt = GetProfileText("database", "member_id_salt", "", GetProgramFolder() + "/vkdb.ini");
    if (salt.IsEmpty()) salt = kDefaultMemberIDSalt;
    return salt;
}

CString HashMemberID(CString strMemberID) { return HashMemberID(strMemberID, GetMemberIDSalt()); }

CString HashMemberID(const CString& strMemberID, const CString& strSalt) {
    // The dashes are part of what is hashed, so a change to this frame would cut off the stored
    // digests just as a new salt would.
    const CString framed = CString::Sprintf("--%s--%s--", strSalt, strMemberID);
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
        // High half first: byte 0xA7 becomes "a7", and the 20 bytes of SHA-1 become 40 digits.
        // DigestBytes relies on that length.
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
    // A stored participant may have a blank member_id, since loaded rows have theirs cleared;
    // Update takes the blank to mean that the digest stays.
    if (id < 1 && member_id.IsEmpty()) errors += "Member ID can't be blank.\r\n";
    if (last_name.IsEmpty()) errors += "Last Name can't be blank.\r\n";
    if (gender < 0 || gender > 1) errors += "Select a Gender.\r\n";
    if (category_id < 1) errors += "Select a Category.\r\n";
    return errors;
}

CString CParticipant::GetFullName() const { return last_name + ", " + first_name + " " + mi; }

CString CParticipant::GetMaskedMemberID(CString strMask) const {
    const int n = member_id_last_four.GetLength();
    // A mask no longer than the last characters leaves no room for a masked part, so they are
    // shown alone.
    if (strMask.GetLength() <= n) return member_id_last_four;
    CString text = strMask;
    // Escaped signs are parked under placeholders while the plain ones are replaced, then put back
    // with their backslash. With the mask "##-####" and the last four "1234", the text becomes
    // "00-0000", its first 7 - 4 = 3 characters are kept, and the result is "00-1234".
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
    // A digest left in a held row would be taken by Update for a typed member id and hashed a
    // second time.
    ClearLoadedMemberIDs();
    return result;
}

int CParticipants::SelectEach(CString strColumns, CString strFilter, CString strOrder,
                              const std::function<void(const CParticipant&)>& onRow) {
    return CVkTable::SelectEach(strColumns, strFilter, strOrder, [&](const CParticipant& row) {
        // The row passed in is const, so a digest can only be blanked in a copy; rows without one
        // are handed on as they are, which saves the copying.
        if (row.member_id.IsEmpty()) return onRow(row);
        CParticipant shown = row;
        shown.member_id.Empty();
        onRow(shown);
    });
}

int CParticipants::GetParticipantByIDForUpdate(long lID, CString columns) {
    const int result = CVkTable::SelectForUpdate(columns, IDFilter(lID), CString());
    // CVkTable's own method is called here, so the clearing that Select does has to be repeated.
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

int CParticipants::GetParticipantByMemberID(CString strMemberID, CString strColumns) {
    if (m_bMemberIDsLoaded) {
        const long lID = GetIDByMemberID(strMemberID);
        if (lID < 1) {
            // Drops the rows of an earlier query, so that the rows held agree with the result of
            // 0.
            RemoveAll();
            return 0;
        }
        return GetParticipantByID(lID, strColumns, "");
    }
    // A digest consists of hexadecimal digits, so it can stand between the quotes without
    // escaping.
    return Select(strColumns, CString::Sprintf("|s|member_id|e| = '%s'", DigestOf(strMemberID)), "");
}

CString CParticipants::StartsWithPattern(const CString& strText, int nDatabaseType) {
    // The percent sign is added after the text has been through MakeLikeSafe, so that it still
    // works as the wildcard.
    return CVkUFunctions::MakeLikeSafe(strText, nDatabaseType) + "%";
}

CString CParticipants::SearchCondition(const CParticipantSearchFields& fields, int nDatabaseType) {
    CString where;
    // Each part begins with its own space, so " AND" can be put directly before it. The last name
    // "Sm" with category 3 gives: last_name LIKE 'Sm%' ESCAPE '!' AND category_id = 3. With no
    // field filled the condition stays empty and the search isn't narrowed.
    auto add = [&where](const CString& part) {
        if (!where.IsEmpty()) where += " AND";
        where += part;
    };
    CString id = fields.memberID;
    id.TrimRight();
    // A member id can only be matched whole, because the digest of its beginning has nothing in
    // common with the digest of the full id.
    if (!id.IsEmpty()) add(" |s|member_id|e| = '" + HashMemberID(id) + "'");
    if (!fields.lastName.IsEmpty())
        add(" |s|last_name|e| LIKE '" + StartsWithPattern(fields.lastName, nDatabaseType) + "' ESCAPE '!'");
    if (!fields.firstName.IsEmpty())
        add(" |s|first_name|e| LIKE '" + StartsWithPattern(fields.firstName, nDatabaseType) + "' ESCAPE '!'");
    if (fields.categoryID > 0) add(CString::Sprintf(" |s|category_id|e| = %ld", fields.categoryID));
    return where;
}

int CParticipants::SearchParticipants(const CParticipantSearchFields& fields, CString strColumns) {
    return Select(strColumns, SearchCondition(fields, m_nDatabaseType), "|s|last_name|e|, |s|first_name|e|, |s|mi|e|");
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The 20 bytes of a digest of 40 hexadecimal digits; false for any other
// text.
bool DigestBytes(const CString& text, std::array<unsigned char, 20>& bytes) {
    if (text.GetLength() != 40) return false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexDigit(text[static_cast<int>(2 * i)]), low = HexDigit(text[static_cast<int>(2 * i + 1)]);
        if (high < 0 || low < 0) return false;
        // The first digit of a pair is the high half: "a7" gives 10 << 4 | 7 = 167.
        bytes[i] = static_cast<unsigned char>(high << 4 | low);
    }
    return true;
}

}  // namespace

std::uint64_t CMemberDigestFilter::Key(const CString& strDigest) {
    // FNV-1a over the lower-case bytes, then mixed so that the low bits
    // spread over the slots; never 0 (a free slot).
    std::uint64_t h = 14695981039346656037ULL;
    for (const char c : strDigest.str()) {
        // Upper-case letters are folded so that a digest stored as "AB..." and one made here as
        // "ab..." get the same key.
        h ^= static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        h *= 1099511628211ULL;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h ? h : 1;
}

void CMemberDigestFilter::Clear() {
    m_slots.clear();
    // Clearing alone would keep the capacity; this asks for the memory to be given back.
    m_slots.shrink_to_fit();
    m_nCount = 0;
}

void CMemberDigestFilter::Insert(const CString& strDigest) {
    // At most seven slots of eight taken.
    if (8 * (m_nCount + 1) > 7 * m_slots.size()) {
        // With 1024 slots the limit is 896 keys: a call made with 896 held has 8 * 897 = 7176 >
        // 7168 and doubles the table. An empty table meets the condition too, so the first call
        // creates the slots.
        std::vector<std::uint64_t> old;
        old.swap(m_slots);
        // The size has to stay a power of two, because "key & (size - 1)" picks the slot and wraps
        // the index round.
        m_slots.assign(old.empty() ? 1024 : 2 * old.size(), 0);
        m_nCount = 0;
        for (const std::uint64_t key : old)
            if (key) {
                // The old keys are all different, so the move needs only the next free slot and no
                // comparison.
                size_t i = key & (m_slots.size() - 1);
                while (m_slots[i]) i = (i + 1) & (m_slots.size() - 1);
                m_slots[i] = key;
                ++m_nCount;
            }
    }
    const std::uint64_t key = Key(strDigest);
    size_t i = key & (m_slots.size() - 1);
    while (m_slots[i] && m_slots[i] != key) i = (i + 1) & (m_slots.size() - 1);
    // A key that is already present is neither stored nor counted again.
    if (!m_slots[i]) {
        m_slots[i] = key;
        ++m_nCount;
    }
}

// False is certain, true is not: two digests can share a key, so a hit only means that the
// database has to be asked.
bool CMemberDigestFilter::MayHold(const CString& strDigest) const {
    if (m_slots.empty()) return false;
    const std::uint64_t key = Key(strDigest);
    // The search may end at the first free slot because keys are never removed singly, which
    // leaves no gaps in a run. Insert keeps some slots free, so the loop comes to an end.
    for (size_t i = key & (m_slots.size() - 1); m_slots[i]; i = (i + 1) & (m_slots.size() - 1))
        if (m_slots[i] == key) return true;
    return false;
}

// Remembers the last id, since one save needs its digest for the duplicate test and again for the
// stored form. The reference returned is to a member that a call with another id overwrites, so
// copy it to keep it. An empty digest from a failed hash is not reused.
const CString& CParticipants::DigestOf(const CString& strMemberID) const {
    if (m_strLastDigest.IsEmpty() || strMemberID != m_strLastMemberID) {
        m_strLastDigest = HashMemberID(strMemberID, m_strSalt);
        m_strLastMemberID = strMemberID;
    }
    return m_strLastDigest;
}

const CParticipants::CLoadedDigest* CParticipants::FindLoaded(const CString& strDigest) const {
    CLoadedDigest key{};
    if (!DigestBytes(strDigest, key.digest)) return nullptr;
    // The binary search needs the list in digest order. Among equal digests it lands on the first
    // one.
    const auto it = std::lower_bound(m_loadedDigests.begin(), m_loadedDigests.end(), key,
                                     [](const CLoadedDigest& a, const CLoadedDigest& b) { return a.digest < b.digest; });
    return it != m_loadedDigests.end() && it->digest == key.digest ? &*it : nullptr;
}

CParticipants::CLoadedDigest* CParticipants::FindLoaded(const CString& strDigest) {
    // The const overload does the search; the const can be cast away because this object and its
    // list are not const here.
    return const_cast<CLoadedDigest*>(static_cast<const CParticipants*>(this)->FindLoaded(strDigest));
}

// Gives the participant's id, -1 when the digest is surely not taken, or -2 when only the database
// can tell. An entry that Update has retired has no id above 0 and so falls through to the filter.
long CParticipants::LoadedIDOf(const CString& strDigest) const {
    const CLoadedDigest* loaded = FindLoaded(strDigest);
    if (loaded && loaded->id > 0) return loaded->id;
    return m_writtenDigests.MayHold(strDigest) ? -2 : -1;
}

bool CParticipants::LoadMemberIDs() {
    m_loadedDigests.clear();
    m_writtenDigests.Clear();
    // Stays false until the list is complete and sorted, so a failed load leaves the look-ups to
    // the database.
    m_bMemberIDsLoaded = false;
    // The digests are read as they are stored: rows never carry them. A
    // stored value that is no digest of this form goes to the filter.
    const bool ok = ForEachRecord("SELECT |s|id|e|, |s|member_id|e| FROM |s|participants|e|", [&](CDynamicRecordset& rs) {
        const CDynamicField* digest = rs.GetField(1);
        // A participant without a digest can't be found by member id and takes none, so it is
        // passed over.
        if (digest->m_bNull) return;
        const CString text = digest->AsString();
        CLoadedDigest entry{};
        if (DigestBytes(text, entry.digest)) {
            entry.id = rs.GetField(0)->AsLong();
            m_loadedDigests.push_back(entry);
        } else {
            m_writtenDigests.Insert(text);
        }
    });
    if (!ok) {
        // A list read halfway would report taken member ids as free.
        m_loadedDigests.clear();
        m_writtenDigests.Clear();
        return false;
    }
    // The list gets no new entries after loading, as Add and Update put their digests in the
    // filter; this keeps it sorted and lets the spare capacity go.
    m_loadedDigests.shrink_to_fit();
    // By digest; of equal ones (a registry that holds a member id twice)
    // the first read answers, as before.
    std::stable_sort(m_loadedDigests.begin(), m_loadedDigests.end(),
                     [](const CLoadedDigest& a, const CLoadedDigest& b) { return a.digest < b.digest; });
    m_bMemberIDsLoaded = true;
    return true;
}

long CParticipants::GetIDByMemberID(const CString& strMemberID) {
    const CString digest = DigestOf(strMemberID);
    if (m_bMemberIDsLoaded) {
        const long lID = LoadedIDOf(digest);
        // The digest may have been written since loading, so -2 goes on to the query.
        if (lID != -2) return lID;
    }
    if (Select("id", CString::Sprintf("|s|member_id|e| = '%s'", digest), "|s|id|e|") <= 0) return -1;
    return GetAt(0)->GetID();
}

CString CParticipants::MemberIDErrors(const CString& strDigest, long lOwnID) {
    if (m_bMemberIDsLoaded) {
        const long lID = LoadedIDOf(strDigest);
        if (lID == -1) return CString();
        // A loaded digest is a clash only when someone else holds it: participant 12 may enter his
        // own member id again.
        if (lID > 0) return lID != lOwnID ? "Member ID already exist.\r\n" : "";
    }
    CString filter = CString::Sprintf("|s|member_id|e| = '%s'", strDigest);
    // A new row comes with -1 and has no row of its own to leave out.
    if (lOwnID > 0) filter += CString::Sprintf(" AND |s|id|e| <> %ld", lOwnID);
    const int found = Select("id", filter, "");
    if (found > 0) return "Member ID already exist.\r\n";
    // A test that cannot run must not let a duplicate member id through.
    if (found < 0) return m_strLastError + "\r\n";
    return CString();
}

CString CParticipants::DuplicateErrors(const CParticipant& /*row*/, bool /*bUpdate*/) {
    return "Member ID already exist.\r\n";
}

CParticipant CParticipants::StoredForm(const CParticipant& row) const {
    CParticipant stored = row;
    if (!row.member_id.IsEmpty()) {
        stored.member_id = DigestOf(row.member_id);
        // The last four have to be taken here from the typed text, as they can't be had from the
        // digest.
        stored.member_id_last_four = LastCharacters(row.member_id, 4);
    } else {
        stored.member_id_last_four.Empty();
    }
    // The phone numbers are read through their getters, so what those return is what gets stored.
    stored.phone = row.GetPhone();
    stored.work_phone = row.GetWorkPhone();
    stored.mobile_phone = row.GetMobilePhone();
    stored.fax = row.GetFax();
    stored.emergency_phone = row.GetEmergencyPhone();
    stored.modified_date = COleDateTime::GetCurrentTime();
    return stored;
}

CString CParticipants::UniquenessErrors(const CParticipant& row, bool bUpdate) {
    // Only a new member id is tested, and on an update only for a valid row.
    if (row.member_id.IsEmpty() || (bUpdate && row.id < 1)) return CString();
    return MemberIDErrors(DigestOf(row.member_id), bUpdate ? row.id : -1);
}

long CParticipants::Add(CParticipant* pRow) {
    m_strLastError = CheckRow(*pRow, false);
    const CParticipant stored = StoredForm(*pRow);
    if (!m_strLastError.IsEmpty()) return -1;
    const long lID = InsertRow(stored);  // 0: queued (SetDeferredInserts)
    // A queued row has no id yet, so its digest goes to the filter and not to the list. A later
    // look-up then gets -2 and asks the database for the id.
    if (lID >= 0 && m_bMemberIDsLoaded && !stored.member_id.IsEmpty()) m_writtenDigests.Insert(stored.member_id);
    return lID;
}

bool CParticipants::Update(CParticipant* pRow, const std::function<bool(const char*)>& include) {
    m_strLastError = CheckRow(*pRow, true);
    const CParticipant stored = StoredForm(*pRow);
    const bool withMemberID = !pRow->member_id.IsEmpty();
    if (!m_strLastError.IsEmpty()) return false;

    // A new member id of a participant whose digests are held in memory:
    // the old digest is no longer taken.
    CString oldDigest;
    // False when the typed id is the one already loaded for this participant, as then nothing
    // changes hands. The old digest has to be read before UpdateRow, which overwrites it.
    const bool moveDigest = m_bMemberIDsLoaded && withMemberID && LoadedIDOf(stored.member_id) != pRow->id;
    if (moveDigest &&
        !ForEachRecord(CString::Sprintf("SELECT |s|member_id|e| FROM |s|participants|e| WHERE |s|id|e| = %ld", pRow->id),
                       [&](CDynamicRecordset& rs) { oldDigest = rs.GetField(0)->AsString(); }))
        return false;

    // Every column but the id; without a new member id the stored digest
    // and last four stay as they are.
    if (!UpdateRow(stored, [&](const char* name) {
            // The modification time is written even when include leaves it out, so a partial save
            // is stamped too.
            if (include && !include(name) && std::strcmp(name, "modified_date") != 0) return false;
            return withMemberID || (CString(name) != "member_id" && CString(name) != "member_id_last_four");
        }))
        return false;
    // The digests in memory change only after the write has succeeded; a failed one leaves them as
    // they were.
    if (moveDigest) {
        CLoadedDigest* loaded = FindLoaded(oldDigest);
        // When two participants share the old digest, the entry found may belong to the other and
        // is then left alone. Setting the id to -1 instead of erasing the entry keeps the order
        // and moves nothing.
        if (loaded && loaded->id == pRow->id) loaded->id = -1;
        m_writtenDigests.Insert(stored.member_id);
    }
    return true;
}

bool CParticipants::GetStoredMemberIDDigest(long lID, CString& strDigest) {
    // Emptied first, so that a participant without a row doesn't leave the caller with an earlier
    // digest.
    strDigest.Empty();
    return ForEachRecord(CString::Sprintf("SELECT |s|member_id|e| FROM |s|participants|e| WHERE |s|id|e| = %ld", lID),
                         [&](CDynamicRecordset& rs) { strDigest = rs.GetField(0)->AsString(); });
}

bool CParticipants::UpdateUnchanged(CParticipant* pRow, const CParticipant& loaded, CString& strLoadedDigest,
                                    const std::function<bool(const char*)>& include,
                                    const std::function<bool(const char*)>& write) {
    const auto included = [&](const char* name) { return !include || include(name); };
    const bool bDigest = included("member_id");
    CString written;
    const bool ok = RunAtomically([&] {
        // The digest is compared apart; the modification time is a stamp.
        const bool same = CVkTable::StoredRowUnchanged(pRow->id, loaded, [&](const char* name) {
            return included(name) && std::strcmp(name, "member_id") != 0 && std::strcmp(name, "modified_date") != 0;
        });
        // The held row is looked at only when the comparison succeeded. It still carries its
        // digest because CVkTable's method was called directly, so the digest must be read before
        // ClearLoadedMemberIDs.
        const bool sameDigest = !same || !bDigest || GetAt(0)->member_id == strLoadedDigest;
        written = same ? GetAt(0)->member_id : CString();
        ClearLoadedMemberIDs();
        if (!same) return false;
        if (!sameDigest) {
            m_strLastError = kChangedByAnotherUserText;
            m_bLastErrorFromDatabase = true;
            return false;
        }
        // The two predicates differ: include names the columns that are compared, write narrows
        // those that are stored. A caller can thus compare phone and email but write the phone
        // alone.
        if (!Update(pRow, [&](const char* name) { return included(name) && (!write || write(name)); }))
            return false;
        if (!pRow->member_id.IsEmpty() && bDigest) {
            const CParticipant stored = StoredForm(*pRow);
            written = stored.member_id;
            pRow->member_id_last_four = stored.member_id_last_four;
        }
        return true;
    });
    // The caller's digest moves on only when the whole save succeeded. After a failure it still is
    // the one that was loaded, and after a success the next save compares with what was just
    // written.
    if (ok) strLoadedDigest = written;
    return ok;
}

// Clears one activity column, for every participant when the category is below 1. Category 5 with
// the children 8 and 9 gives "IN (5, 8, 9)". The column name goes into the SQL as it is, so it
// must be a fixed name like those passed below.
bool CParticipants::MarkIneligible(const char* column, long lCategoryID) {
    CString condition;
    if (lCategoryID >= 1) {
        condition.Format(" WHERE |s|category_id|e| IN (%ld", lCategoryID);
        CCategories categories(m_pDatabase);
        if (categories.GetCategoriesByParentID(lCategoryID, "id", "") < 0) {
            // The look-up ran on another table object, so its error is copied to where the caller
            // will ask for it.
            m_strLastError = categories.GetLastError();
            return false;
        }
        for (int i = 0; i < categories.GetSize(); ++i) condition.AppendFormat(", %ld", categories.GetAt(i)->GetID());
        condition += ")";
    }
    return Execute(CString::Sprintf("UPDATE |s|participants|e| SET |s|%s|e| = 0%s", column, condition));
}

bool CParticipants::MarkIneligibleForQB(long lCategoryID) { return MarkIneligible("qb_active", lCategoryID); }
bool CParticipants::MarkIneligibleForLQ(long lCategoryID) { return MarkIneligible("lq_active", lCategoryID); }
bool CParticipants::MarkIneligibleForBX(long lCategoryID) { return MarkIneligible("bx_active", lCategoryID); }

// Start and end are both set to January 1, 2000, which leaves a period that is long over. Unlike
// MarkIneligible, this matches the given category alone, without its children; 0 or less means
// every participant.
bool CParticipants::MarkIneligibleByDates(long lCategoryID) {
    const CString date = CVkUFunctions::FormatSQLDate(COleDateTime(2000, 1, 1, 0, 0, 0), m_nDatabaseType);
    const CString condition = lCategoryID > 0 ? CString::Sprintf(" WHERE |s|category_id|e| = %ld", lCategoryID) : CString();
    return Execute(CString::Sprintf("UPDATE |s|participants|e| SET |s|start_date|e| = %s, |s|end_date|e| = %s%s", date,
                                    date, condition));
}
