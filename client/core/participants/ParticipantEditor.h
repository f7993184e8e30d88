// What the participant dialog and its Personal Info page do to the data,
// apart from their windows: the member-id options of the shared options
// table, the categories of the two lists, loading the person to edit and
// saving an added or changed person through the participants table (which
// stores the member id only as its digest and last four).
#pragma once

#include <functional>

#include <vector>

#include "desktop/core/ChoiceLists.h"
#include "platform/CString.h"
#include "util/DialogModes.h"
#include "data/Participants.h"

// The member-id settings every member-id box of the program follows.
struct CMemberIDOptions {
    // "Display_Style": passed through to the box unchanged.
    int nDisplayStyle = 1;
    // "Mask": the box's input mask.
    CString strMask = "###-##-####";
    // "Save_Mask" is "1": member ids are taken, stored and searched with the
    // mask's literal characters.
    bool bSaveMask = false;

    // Reads the three options; a missing option (or a database that cannot
    // be read) keeps its default.
    static CMemberIDOptions Load();
    // The member id a box holds, as the program takes it: its formatted
    // text with "Save_Mask" on, its unformatted value otherwise.
    CString TakeID(const CString& strFormatted, const CString& strUnformatted) const {
        return bSaveMask ? strFormatted : strUnformatted;
    }
};

// What the dialog and its page hold when OK is pressed.
struct CParticipantValues {
    // Empty in edit mode while the member id is locked: the stored one stays.
    CString memberID;
    CString lastName, mi, firstName;
    bool eligible = true;
    // -1 when no category is chosen.
    long categoryID = -1;
    // 0 male, 1 female, -1 none chosen.
    int gender = -1;
    CString email, address1, address2, city, comments;
    // The phone, state and zip boxes show a stored value in a form of their
    // own (the phone padded, the state and zip cut to the box's width): what
    // each box showed when the dialog opened is kept beside what it holds
    // now, and an unchanged box keeps the stored value as it is.
    CString phone, phoneShown;
    CString state, stateShown;
    CString zip, zipShown;
    // Editing: the columns whose controls still show what they showed of
    // the loaded person. They are compared as the others are but not
    // written, so they keep the form they were stored in; null when every
    // column is written.
    std::function<bool(const char*)> keepStored;
};

class CParticipantEditor {
public:
    // The product code this program stamps on the participants it adds.
    static constexpr const char* kProductCode = "Q";
    static constexpr const char* kNotFoundCaption = "Warning";

    // Loads the person to edit (every column). False when there is no such
    // person or the database cannot be read.
    bool Load(long lID);
    bool IsLoaded() const { return m_bLoaded; }
    const CParticipant& Stored() const { return m_stored; }

    // Adds (mode 0) or updates (mode 1, the loaded person) with the values.
    // An added person gets this product's code, is head of household and
    // keeps the row's defaults elsewhere; an updated one has the dialog's
    // columns written alone (DialogColumn), and only while they are stored
    // as Load read them or the last save wrote them: else nothing is
    // written and strError is CParticipants::kChangedByAnotherUserText. On
    // success lID is the person's id; on failure strError holds the table's
    // lines and nothing is written. An update that changes none of those
    // columns (and types no member id) writes nothing, stamps nothing,
    // marks no sport changed and takes no lock.
    bool Save(int nMode, const CParticipantValues& values, long& lID, CString& strError);
    // The participants' columns the dialog edits; the member id's only
    // when one is typed (bMemberID).
    static bool DialogColumn(const char* pszColumn, bool bMemberID);
    // The last failed Save was the database's, not a refusal of the values.
    bool IsLastErrorFromDatabase() const { return m_bErrorFromDatabase; }
    // The last failed Save found the person deleted by another user.
    bool IsLastErrorRowGone() const { return m_bRowGone; }

    // "Member ID not found.  Switching to add mode with the new ID Number '%s'"
    static CString NotFoundMessage(const CString& strPresetID);
    // The name the holds page shows: "Last, First M".
    static CString HoldsName(const CString& strLast, const CString& strFirst, const CString& strMI);
    // The phone box's mask.
    static constexpr const char* kPhoneMask = "(###) ###-####";
    // The phone as the phone box takes it: left-padded with "0" to ten
    // characters (for display only).
    static CString DisplayPhone(const CString& strPhone);
    // The phone as the program shows it, in the phone box and in the
    // search list alike: DisplayPhone laid into kPhoneMask, each "#" taking
    // the next digit ("5551234" shows "(000) 555-1234"; a place no digit is
    // left for shows a blank). An empty phone shows empty.
    static CString PhoneText(const CString& strPhone);
    // The value to store for a box that shows a stored value: the stored
    // value when the box still holds what it showed, else what it holds.
    static CString KeepUnlessChanged(const CString& strStored, const CString& strShown, const CString& strNow);

    // The categories whose parent is lParentID (-1: the top categories), in
    // name order, each with its id. False when they cannot be read.
    static bool LoadCategories(long lParentID, std::vector<CIdEntry>& categories);
    // The parent of a category; -1 for a top category or an unknown one.
    static long ParentOf(long lCategoryID);

private:
    CParticipant m_stored;
    // The member-id digest stored when the row was read or last saved.
    CString m_strStoredDigest;
    bool m_bLoaded = false;
    bool m_bErrorFromDatabase = false;
    bool m_bRowGone = false;
};
