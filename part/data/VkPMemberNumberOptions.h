// How member numbers are typed and shown throughout the suite: the mask of
// the member-number fields, their display style, whether the mask's
// literals are stored with the number, whether a number that is not found
// opens the new-member dialog, and the "Social Security Number Format"
// shortcut. They are five rows of the shared options table ("SSN",
// "Display_Style", "Mask", "New_Member_Check", "Save_Mask"); the
// member-number formatting dialog edits them through this class.
#pragma once

#include "platform/CString.h"

class CDatabase;

// The five values.
struct CVkPMemberNumberValues {
    // The display styles of the member-number fields.
    enum Style { Normal, Formatted, Odometer, OdometerLight, OdometerInverted, Led, LedBold };
    static constexpr int kStyleCount = LedBold + 1;
    static constexpr const char* kSSNMask = "###-##-####";

    // The values of a database without the rows.
    bool m_bSSN = true;
    int m_nDisplayStyle = Formatted;
    CString m_strMask = kSSNMask;
    bool m_bNewMemberCheck = true;
    bool m_bSaveMask = true;
};

class CVkPMemberNumberOptions : public CVkPMemberNumberValues {
public:
    // Reads the five rows; a row that is missing keeps its value. A switch
    // is on when its flag reads as 1 (anything else is off), and a style
    // outside the seven is Formatted. False when the options cannot be read
    // (strError says why; nothing is changed). The rows are read on
    // pOptionsDatabase (a connection to the database that holds the options
    // table, owned by the caller) or, without one, on a connection of its own.
    // The values read are the loaded ones a later Save compares with.
    bool Load(CString& strError, CDatabase* pOptionsDatabase = nullptr);
    // Stores the rows whose value differs from the loaded one (the values
    // Load read or the last Save stored; those of a database without the
    // rows before a Load), in one transaction: all of them or, when one
    // fails, none (strError says why). Each is written only while its stored
    // row (read under lock) still reads as loaded: else nothing is written and
    // strError is COptions::kChangedByAnotherUserText. On success the values
    // are the loaded ones. Values all as loaded write nothing and take no
    // lock.
    bool Save(CString& strError);
    // The last failed Save found a row changed by another user since Load:
    // the options are to be read again.
    bool IsLastErrorStale() const { return m_bLastErrorStale; }

    // What the dialog's choices do: a style or a mask of one's own is no
    // longer the SSN format; ticking the SSN format sets its style and mask
    // (clearing it changes nothing else).
    void ChooseStyle(int nStyle);
    void ChangeMask(const CString& strMask);
    void SetSSN(bool bSSN);

private:
    CVkPMemberNumberValues m_loaded;
    bool m_bLastErrorStale = false;
};
