// The default statistics of a sport model: the "Default Stats" section of
// the administration program's ini file, one key per sport model. The text
// before the first comma of a value is not a title; every further item is
// one, the text after the last comma included. A value without a comma is
// one title. Items lose their surrounding blanks, and empty items are no
// titles.
#pragma once

#include "CString.h"
#include "Containers.h"

class CStatisticDefaults {
public:
    // The titles listed for the model in the ini file at strIniPath. False
    // (titles empty) when the file, the section or the model's key is
    // missing.
    static bool Read(const CString& strIniPath, const CString& strSportModel, CStringArray& titles);
    // The titles of one value of the section.
    static void SplitTitles(const CString& strValue, CStringArray& titles);
};
