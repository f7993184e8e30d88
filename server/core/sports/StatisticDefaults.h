// The default statistics of a sport model as the statistics maintenance
// takes them: the ini file's default statistics of the model (see
// CServerIniFile::GetDefaultStats), each title without its surrounding
// blanks, and empty titles left out.
#pragma once

#include "platform/CString.h"
#include "platform/Containers.h"

class CStatisticDefaults {
public:
    // The titles listed for the model in the ini file at strIniPath. False
    // (titles empty) when the file, the section or the model's key is
    // missing.
    static bool Read(const CString& strIniPath, const CString& strSportModel, CStringArray& titles);
};
