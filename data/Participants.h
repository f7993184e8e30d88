// Participants: the participant registry shared by every product of the
// suite (people and organizations). added_by records which product created
// a row.
//
// A member id is never stored in clear: member_id holds HashMemberID of it,
// which every look-up by member id uses, and member_id_last_four its last
// four characters for display. A row being added or changed carries the
// member id in clear; a loaded row never carries it (nor the digest).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "dbcore/VkTable.h"

// The member-id salt: key "member_id_salt" of section "database" in
// vkdb.ini beside the program, "plumbergatewave" when the key is missing or
// empty. Every program that stores or looks up member ids must see the same
// value, or stored digests no longer match.
CString GetMemberIDSalt();

// The stored form of a member id: the SHA-1 digest of "--<salt>--<id>--" as
// 40 lower-case hexadecimal digits. The id is hashed exactly as passed (not
// trimmed, case and separators kept), so a caller must always pass the same
// member in the same form.
CString HashMemberID(CString strMemberID);
// The same with a salt the caller has read once (bulk work).
CString HashMemberID(const CString& strMemberID, const CString& strSalt);

// Member-id digests in little room: 8 bytes each (a 64-bit hash of the
// digest, case ignored as the column compares). It tells for sure that a
// digest was not inserted; one it may hold is to be looked up where it is
// stored.
class CMemberDigestFilter {
public:
    void Clear();
    void Insert(const CString& strDigest);
    bool MayHold(const CString& strDigest) const;
    size_t GetCount() const { return m_nCount; }

private:
    static std::uint64_t Key(const CString& strDigest);
    // Open addressing, linear probing; 0 marks a free slot.
    std::vector<std::uint64_t> m_slots;
    size_t m_nCount = 0;
};

class CParticipant : public CObject {
    VK_COLUMN(long, id, ID, -1)
    // In clear, in a row being added or changed; empty in a loaded row.
    VK_COLUMN(CString, member_id, MemberID, "")
    VK_COLUMN(CString, member_id_last_four, MemberIDLastFour, "")
    VK_COLUMN(CString, card_number, CardNumber, "")
    VK_COLUMN(CString, first_name, FirstName, "")
    VK_COLUMN(CString, mi, MI, "")
    VK_COLUMN(CString, last_name, LastName, "")
    VK_COLUMN(long, participant_title_id, ParticipantTitleID, -1)
    VK_COLUMN(long, category_id, CategoryID, -1)
    // 0 male, 1 female.
    VK_COLUMN(int, gender, Gender, 0)
    VK_COLUMN(COleDateTime, date_of_birth, DateOfBirth, COleDateTime())
    VK_COLUMN(CString, address_line_1, AddressLine1, "")
    VK_COLUMN(CString, address_line_2, AddressLine2, "")
    VK_COLUMN(CString, city, City, "")
    VK_COLUMN(CString, state, State, "")
    VK_COLUMN(CString, zip, Zip, "")

    // Each phone column holds the area code and the number together; a
    // loaded row has the whole text as number and an empty area code.
public:
    CString home_area_code;
    CString phone;
    CString work_area_code;
    CString work_phone;
    CString mobile_area_code;
    CString mobile_phone;
    CString fax_area_code;
    CString fax;
    CString emergency_area_code;

    VK_COLUMN(CString, email, Email, "")
    VK_COLUMN(CString, emergency_name, EmergencyName, "")
public:
    CString emergency_phone;

    VK_COLUMN(CString, job_title, JobTitle, "")
    VK_COLUMN(CString, mail_code, MailCode, "")
    VK_COLUMN(CString, comments, Comments, "")
    VK_COLUMN(int, contract_unit, ContractUnit, 0)
    VK_COLUMN(int, contract_length, ContractLength, 0)
    VK_COLUMN(COleDateTime, start_date, StartDate, COleDateTime())
    VK_COLUMN(COleDateTime, end_date, EndDate, COleDateTime())
    VK_COLUMN(bool, head_of_household, HeadOfHousehold, false)
    VK_COLUMN(long, parent_id, ParentID, -1)
    VK_COLUMN(CString, added_by, AddedBy, "")
    VK_COLUMN(bool, qb_active, QBActive, false)
    VK_COLUMN(bool, lq_active, LQActive, false)
    VK_COLUMN(bool, bx_active, BXActive, false)
    VK_COLUMN(bool, organization, Organization, false)
    VK_COLUMN(bool, allow_members, AllowMembers, false)
    VK_COLUMN(long, organization_category_id, OrganizationCategoryID, -1)
    // Set to the current time by every Add and Update.
    VK_COLUMN(COleDateTime, modified_date, ModifiedDate, COleDateTime())

public:
    // The phones in their stored form: area code followed directly by the
    // number, or the number alone when there is no area code.
    CString GetPhone() const { return JoinPhone(home_area_code, phone); }
    CString GetWorkPhone() const { return JoinPhone(work_area_code, work_phone); }
    CString GetMobilePhone() const { return JoinPhone(mobile_area_code, mobile_phone); }
    CString GetFax() const { return JoinPhone(fax_area_code, fax); }
    CString GetEmergencyPhone() const { return JoinPhone(emergency_area_code, emergency_phone); }
    void SetPhone(CString value) { phone = std::move(value); }
    void SetWorkPhone(CString value) { work_phone = std::move(value); }
    void SetMobilePhone(CString value) { mobile_phone = std::move(value); }
    void SetFax(CString value) { fax = std::move(value); }
    void SetEmergencyPhone(CString value) { emergency_phone = std::move(value); }
    CString GetHomeAreaCode() const { return home_area_code; }
    CString GetWorkAreaCode() const { return work_area_code; }
    CString GetMobileAreaCode() const { return mobile_area_code; }
    CString GetFaxAreaCode() const { return fax_area_code; }
    CString GetEmergencyAreaCode() const { return emergency_area_code; }
    void SetHomeAreaCode(CString value) { home_area_code = std::move(value); }
    void SetWorkAreaCode(CString value) { work_area_code = std::move(value); }
    void SetMobileAreaCode(CString value) { mobile_area_code = std::move(value); }
    void SetFaxAreaCode(CString value) { fax_area_code = std::move(value); }
    void SetEmergencyAreaCode(CString value) { emergency_area_code = std::move(value); }

    // One line per problem, each ending "\r\n"; empty when the row is valid.
    CString Validate() const;
    // "Last, First M" (nothing trimmed).
    CString GetFullName() const;
    // The member id as the member-id field shows it: the mask with its
    // placeholders turned to '0' ('#') and '*' ('@'), its escaped pairs
    // ("\#", "\@", "\*") kept as written, and the last characters replaced
    // by member_id_last_four; the last four alone when the mask is not
    // longer than they are.
    CString GetMaskedMemberID(CString strMask) const;

    static const CVkColumns<CParticipant>& Columns();

private:
    static CString JoinPhone(const CString& areaCode, const CString& number) {
        return areaCode.IsEmpty() ? number : areaCode + number;
    }
};

// What a participant search is made of; an empty field does not count.
struct CParticipantSearchFields {
    // The member id as typed (already taken with or without the mask's
    // literals); found only whole, through its digest.
    CString memberID;
    // Matched from the start of the stored name; "%", "_" and every other
    // character stand for themselves.
    CString lastName;
    CString firstName;
    // A category or sub-category id; 0 or less: any. A top category
    // matches the people stored in it, not those of its sub-categories.
    long categoryID = -1;

    // The quick search asks for a member id or a name.
    bool HasCriteria() const { return !memberID.IsEmpty() || !lastName.IsEmpty() || !firstName.IsEmpty(); }
    bool operator==(const CParticipantSearchFields& o) const {
        return memberID == o.memberID && lastName == o.lastName && firstName == o.firstName &&
               categoryID == o.categoryID;
    }
};

class CParticipants : public CVkTable<CParticipant> {
public:
    explicit CParticipants(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase), m_strSalt(GetMemberIDSalt()) {}

    // Select, SelectEach and SelectBySQL never put the stored digest into a
    // row: a requested member_id loads as empty text.
    int Select(CString strColumns, CString strFilter, CString strOrder);
    int SelectEach(CString strColumns, CString strFilter, CString strOrder,
                   const std::function<void(const CParticipant&)>& onRow);
    int SelectBySQL(CString strSQL);

    CString GetColumnList() const { return DefaultColumns(); }
    // Through this table's Select, which keeps the digest out of the row.
    int GetParticipantByID(long lID, CString columns, CString order) { return Select(columns, IDFilter(lID), order); }
    // The mechanism's find-by-id would load the stored digest.
    int SelectByID(long, CString = CString(), CString = CString()) = delete;
    int SelectByIDForUpdate(long, CString = CString()) = delete;
    // GetParticipantByID for a write that depends on what it reads
    // (CVkTable::SelectForUpdate): inside a transaction the row stays locked
    // until it ends. The digest stays out of the row here too.
    int GetParticipantByIDForUpdate(long lID, CString columns);
    // Finds the participant whose stored digest is HashMemberID(strMemberID).
    int GetParticipantByMemberID(CString strMemberID, CString strColumns);
    // The participants the fields select (everyone when none is given), by
    // last name, first name and middle initial.
    int SearchParticipants(const CParticipantSearchFields& fields, CString strColumns);
    // The condition of SearchParticipants for a database kind (name markers;
    // empty when no field is given): the parts joined by " AND ", typed
    // text only ever inside an escaped LIKE pattern, the member id only as
    // its digest.
    static CString SearchCondition(const CParticipantSearchFields& fields, int nDatabaseType);
    // A LIKE pattern that matches the text at the start of a value, the
    // text's own characters standing for themselves, for use with
    // " ESCAPE '!'"; quotes doubled for the kind, no name marker left in it.
    static CString StartsWithPattern(const CString& strText, int nDatabaseType);

    // The member id of the row is stored as its digest together with its
    // last four characters; an empty member id leaves both stored columns
    // as they are (Update) or empty (Add). Update with include writes only
    // the columns it accepts (the stamp modified_date always): the other
    // columns keep what is stored.
    long Add(CParticipant* pRow);
    bool Update(CParticipant* pRow, const std::function<bool(const char*)>& include = {});

    // Participants are never deleted by this program.
    bool Delete(long lID) = delete;

    // The member-id digest stored for participant lID (empty when it has
    // none or there is no such participant): what a window that edits the
    // participant compares at its save. False on a database error.
    bool GetStoredMemberIDDigest(long lID, CString& strDigest);
    // An edit window's save of the columns it edits (include; member_id
    // stands for the digest with its last four) of a participant it read
    // earlier: in one transaction (the caller's, when one is open) the
    // stored row is read under lock and those columns compared with
    // loaded, the digest with strLoadedDigest (a loaded row never carries
    // it); then the checks of Update and the write of those columns and
    // modified_date alone. A difference writes nothing and gives
    // kChangedByAnotherUserText; a participant that is gone, "Invalid
    // participants id.". On success pRow holds the last four written and
    // strLoadedDigest the digest now stored. Of the columns compared, only
    // those write accepts (every one when it is empty) are written; the
    // others stay as stored.
    bool UpdateUnchanged(CParticipant* pRow, const CParticipant& loaded, CString& strLoadedDigest,
                         const std::function<bool(const char*)>& include,
                         const std::function<bool(const char*)>& write = {});
    // The mechanism's check compares the column that holds the digest with
    // a loaded row, which never carries it: UpdateUnchanged above.
    bool StoredRowUnchanged(long, const CParticipant&, const std::function<bool(const char*)>&) = delete;

    // Take one product's eligibility away (qb_active, lq_active, bx_active
    // to 0) from the participants of a category and of its direct
    // sub-categories, or from every participant when lCategoryID is below 1.
    // One statement each; false on a database error (GetLastError).
    bool MarkIneligibleForQB(long lCategoryID);
    bool MarkIneligibleForLQ(long lCategoryID);
    bool MarkIneligibleForBX(long lCategoryID);
    // The facility product's form: start_date and end_date become 1 January
    // 2000 for the participants of that category alone (sub-categories
    // keep theirs), or for every participant when lCategoryID is below 1.
    bool MarkIneligibleByDates(long lCategoryID);

    // Bulk work (an import): reads once the id of every stored member-id
    // digest. From then on GetIDByMemberID and GetParticipantByMemberID
    // answer who has a member id from memory, Add and Update test member-id
    // uniqueness against it, and Add remembers what it adds. Meant for a
    // run that holds the registry in one transaction on one connection.
    // False on a database error.
    bool LoadMemberIDs();
    bool HasMemberIDs() const { return m_bMemberIDsLoaded; }
    // The id of the participant with that member id; -1 when there is none
    // (or the look-up fails: then GetLastError says why).
    long GetIDByMemberID(const CString& strMemberID);

protected:
    const char* TableName() const override { return "participants"; }
    const char* Noun() const override { return "participants"; }
    // "Member ID already exist." when another participant has the member
    // id's digest (an update tests only a new member id of a valid row).
    CString UniquenessErrors(const CParticipant& row, bool bUpdate) override;
    // A member id stored by another writer after the test: the test's line.
    CString DuplicateErrors(const CParticipant& row, bool bUpdate) override;

private:
    // The line to add when the member id of that digest is taken by a
    // participant other than lOwnID (or the test cannot run); empty when
    // it is free.
    CString MemberIDErrors(const CString& strDigest, long lOwnID);
    // The row as it is written: the phones joined with their area codes,
    // the member-id digest and last four, the current modification time.
    CParticipant StoredForm(const CParticipant& row) const;
    void ClearLoadedMemberIDs();
    bool MarkIneligible(const char* column, long lCategoryID);

    // The participant whose member id has that digest, from what
    // LoadMemberIDs read and what was written since: its id, -1 when there
    // is none; -2 when memory cannot tell (the table is to be asked).
    long LoadedIDOf(const CString& strDigest) const;
    // The loaded entry of a digest (nullptr when there is none).
    struct CLoadedDigest {
        std::array<unsigned char, 20> digest;
        long id;
    };
    CLoadedDigest* FindLoaded(const CString& strDigest);
    const CLoadedDigest* FindLoaded(const CString& strDigest) const;
    // HashMemberID with this object's salt, the last answer kept (a row is
    // hashed by the look-up, the uniqueness test and the write).
    const CString& DigestOf(const CString& strMemberID) const;

    // The member-id salt, read once per table object.
    CString m_strSalt;
    bool m_bMemberIDsLoaded = false;
    // The digests read by LoadMemberIDs with their ids, by digest (an id of
    // -1: the participant's member id changed since); the digests written
    // since then, and stored digests of another form, in the filter.
    std::vector<CLoadedDigest> m_loadedDigests;
    CMemberDigestFilter m_writtenDigests;
    mutable CString m_strLastMemberID, m_strLastDigest;
};
