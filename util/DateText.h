// Date texts typed into grid cells or given on a command line, turned into
// date-time values.
#pragma once

#include "platform/CString.h"
#include "platform/OleDateTime.h"

// A date and/or time text in the forms the program writes (m/d/yyyy with
// an optional time, ISO, or a time alone); invalid when it cannot be read,
// the empty text included.
COleDateTime ParseDateTimeText(CString strText);
// A date at 00:00:00 from fixed character positions: mm/dd/yyyy when
// bSlashed (the separators are not looked at), else mmddyyyy. Each part is
// read as atoi reads it. Too short a text, or a year outside 100-9999, a
// month outside 1-12 or a day outside the month, gives an invalid date.
COleDateTime MakeDateFromText(CString strText, BOOL bSlashed);
