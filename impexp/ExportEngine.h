// The export job: members of the member database through an export template
// of that database, appended to a file as fixed-width windows-1252 records.
#pragma once

#include <ostream>

#include "platform/CString.h"

// Dates in the eight-digit form mmddyyyy, or empty; an empty query selects
// every member (narrowed by the dates). Messages go to out. True when the
// export ran to its end.
bool ExportMembers(CString strTemplateName, CString strFileName, CString strModifiedDate, CString strExpirationDate,
                   CString strQuery, std::ostream& out);
bool ExportMembers(CString strTemplateName, CString strFileName, CString strModifiedDate, CString strExpirationDate,
                   CString strQuery);
