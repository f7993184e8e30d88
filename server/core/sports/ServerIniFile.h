// vkqbserv.ini in the program folder: the sport models the sport dialog
// offers, the standings headings with their sub-headings, and each model's
// default headings and statistics. The programs only read it.
//
// Lists are separated by ","; each item is taken exactly as written
// between two commas (no blanks trimmed) and empty items are skipped. A
// missing key, and a value that is exactly "DEFAULT", count as missing.
#pragma once

#include "platform/CString.h"
#include "platform/Containers.h"

class CServerIniFile {
public:
    // The one model offered when the file lists none.
    static constexpr const char* kCustomModel = "<Custom>";

    // The file in the program folder (g_strProgramFolder).
    CServerIniFile();
    explicit CServerIniFile(const CString& strPath) : m_strPath(strPath) {}

    const CString& GetPath() const { return m_strPath; }

    // [Models] List; the single model "<Custom>" when it lists none.
    CStringArray GetModels() const;
    // [Headings] All.
    CStringArray GetAllHeadings() const;
    // [Headings] <heading>: empty for a heading chosen by itself.
    CStringArray GetSubHeadings(const CString& strHeading) const;
    // [Default Headings] <model>, in display order; an item may already be
    // "heading:sub-heading".
    CStringArray GetDefaultHeadings(const CString& strModel) const;
    // [Default Stats] <model>: the titles of the model's default
    // statistics. The text before the first "," is not a title; a value
    // without a comma is one title. Items here are kept even when empty.
    CStringArray GetDefaultStats(const CString& strModel) const;

    // The items of a list value, empty ones left out.
    static CStringArray SplitList(const CString& strValue);

private:
    // The value; empty when missing or "DEFAULT".
    CString Read(const char* pszSection, const CString& strKey) const;

    CString m_strPath;
};
