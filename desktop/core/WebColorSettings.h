// What the web colour pane does to the data, without a window: the
// thirteen page colours of the current sport (its own row, or the master
// row every other sport uses), their check, their save for this sport or
// for all sports, the colour texts of the picker, and the preview page.
#pragma once

#include <functional>

#include "platform/CString.h"
#include "data/QBWebSettings.h"

// One colour of the pane: its label, the group it stands in, whether the
// picker starts at black (else white) for a text that is no colour, and the
// member of the colour row it edits.
struct CWebColorField {
    const char* label;
    const char* group;
    bool blackDefault;
    CString CQBWebSettingColor::*member;
};

// The sport whose colours the pane edits, and the file its preview page is
// written to (the program that shows the pane knows both).
struct CWebColorTarget {
    long lSportID = -1;
    CString strSportName;
    CString strPreviewPath;
};

class CWebColorSettings {
public:
    static constexpr int kFieldCount = 13;
    // The colours in the order of the pane: the standings and schedule
    // pages, the bracket pages, the link colours.
    static const CWebColorField (&Fields())[kFieldCount];

    // The colours last loaded or saved, with their row id, sport id and
    // master flag; a row that was never loaded has id -1.
    CQBWebSettingColor m_rowColors;

    // Loads the sport's own colours, or the master colours when the sport
    // has none. False when neither exists (m_rowColors is then unchanged)
    // or the database cannot be read (strError).
    bool LoadColors(long lSportID, CString& strError);

    // One line for every colour that is not a colour value ("#" and six or
    // three hexadecimal digits, or empty), named by its group and label; of
    // the colours include accepts by column, when it is given.
    static CString Validate(const CQBWebSettingColor& colors, const std::function<bool(const char*)>& include = {});

    // Saves the colours in one transaction: a sport that used the master
    // colours gets a row of its own (the master row is left as it is, and
    // bApplyAll is not used); a sport with its own row has it updated, or
    // with bApplyAll every colour row; the first colours ever saved become
    // the master row. A row of the sport's own takes only the colours that
    // differ from m_rowColors, and only while each of them is stored as
    // m_rowColors holds it (else strError is
    // CQBWebSettingColors::kChangedByAnotherUserText): the others stay as
    // they are stored, another user's change of them included, and only the
    // colours written are checked (with bApplyAll, which writes all of them
    // into the other rows, every one). A save that changes no colour of
    // that row (without bApplyAll) writes nothing and locks nothing.
    // m_rowColors takes the saved row only once the save has succeeded; on
    // failure strError holds the reasons and nothing was written.
    bool Save(const CQBWebSettingColor& colors, bool bApplyAll, long lSportID, CString& strError);

    // The administration program's save: the colours go into the master row
    // (added, with no sport, when there is none yet), and with bApplyAll
    // into every colour row of every sport as well; the master row that
    // m_rowColors holds takes only the colours that differ from
    // m_rowColors, while they are stored so, as Save does. One
    // transaction; m_rowColors takes the saved master row only once the
    // save has succeeded, and on failure strError holds the reasons and
    // nothing was written.
    bool SaveMaster(const CQBWebSettingColor& colors, bool bApplyAll, CString& strError);
    // The last failed save found the row m_rowColors holds changed or
    // deleted by another user: the colours are to be read again.
    bool IsLastErrorStale() const { return m_bLastErrorStale; }
    // The last failed save was refused by the database (another user's
    // change included), not by the check of the colours.
    bool IsLastErrorFromDatabase() const { return m_bLastErrorFromDatabase; }

    // The preview page of the colours for the sport (the master colours'
    // page without a sport name): the sport name and every text escaped, a colour attribute written only for a colour
    // value. The page's folder is made when missing. False when the page
    // could not be written completely.
    static bool WritePreview(const CString& strPath, const CQBWebSettingColor& colors, const CString& strSportName);

    // ---- the picker's colour texts
    // The colour a text stands for: "#" and six characters, each pair read
    // as hexadecimal (a pair whose first character is no hexadecimal digit
    // reads 0, one whose second is not reads as its first digit). Any other
    // text gives black (bBlackDefault) or white.
    static void StartColor(const CString& strText, bool bBlackDefault, int& nRed, int& nGreen, int& nBlue);
    // "#rrggbb" in lower case, two digits each.
    static CString ColorText(int nRed, int nGreen, int nBlue);

    // The column of the colour row a field edits.
    static const char* ColumnOf(const CWebColorField& field);

private:
    // The colours, by column, that differ from m_rowColors.
    std::function<bool(const char*)> ChangedColours(const CQBWebSettingColor& colors) const;
    // The check of a save: all colours, or those that differ from
    // m_rowColors (the only ones written); false with the reasons in
    // strError.
    bool CheckColours(const CQBWebSettingColor& colors, bool bAllOfThem, CString& strError);

    bool m_bLastErrorStale = false;
    bool m_bLastErrorFromDatabase = false;
};
