// The section "Daily" of vkqbclnt.ini in the program folder: the request a
// desktop program leaves for the web-site generator and the generator's
// answer. The client's daily schedule pane writes the sport, the first and
// last day and "Finished" = "DEFAULT", starts the generator and reads
// "Finished" until it changes; the administration program writes only the
// sport before it starts the generator's Default mode; the generator reads
// the request and writes "Finished" = "Yes" at the end of every Daily run.
// Every value is text, and a missing key reads as "DEFAULT".
#pragma once

#include "platform/CString.h"
#include "platform/OleDateTime.h"

class CDailySection {
public:
    static constexpr const char* kDefault = "DEFAULT";
    // The form of a day in the section: month and day without leading
    // zeros and a two-digit year ("9/5/03").
    static constexpr const char* kDayForm = "%#m/%#d/%y";
    // The days that form reads back as themselves: COleDateTime reads a
    // two-digit year as one from 1930 to 2029.
    static constexpr int kFirstYear = 1930;
    static constexpr int kLastYear = 2029;

    // The section of vkqbclnt.ini in the program folder.
    CDailySection();
    explicit CDailySection(const CString& strIniPath) : m_strPath(strIniPath) {}

    const CString& GetPath() const { return m_strPath; }
    CString GetSportID() const { return Read("Sport_ID"); }
    CString GetStart() const { return Read("Start"); }
    CString GetEnd() const { return Read("End"); }
    CString GetFinished() const { return Read("Finished"); }

    // The daily schedule pane's request, written in this order: "Sport_ID",
    // "Start" and "End" (kDayForm), "Finished" = "DEFAULT". False when a
    // value could not be written.
    bool WriteRequest(long lSportID, const COleDateTime& firstDay, const COleDateTime& lastDay) const;
    // The sport whose placeholder pages the generator's Default mode writes.
    bool WriteSportID(long lSportID) const;
    // The generator's answer.
    bool WriteFinished() const;

private:
    CString Read(const char* pszKey) const;
    bool Write(const char* pszKey, const CString& strValue) const;

    CString m_strPath;
};
