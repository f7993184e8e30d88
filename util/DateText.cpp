/*
 * Turns texts into COleDateTime values and reports failure through the status, so callers must
 * test it before using the date.
 */
#include "util/DateText.h"

#include <cstdlib>

COleDateTime ParseDateTimeText(CString strText) {
    COleDateTime dt;
    if (!dt.ParseDateTime(strText, 0)) dt.SetStatus(COleDateTime::invalid);
    return dt;
}

COleDateTime MakeDateFromText(CString strText, BOOL bSlashed) {
    COleDateTime dt;
    const int need = bSlashed ? 10 : 8;
    // "9/5/2003" has 8 characters and fails the slashed form, which needs "09/05/2003". Characters
    // beyond the needed length are ignored.
    if (strText.GetLength() < need) {
        dt.SetStatus(COleDateTime::invalid);
        return dt;
    }
    const int month = std::atoi(strText.Mid(0, 2));
    const int day = std::atoi(bSlashed ? strText.Mid(3, 2) : strText.Mid(2, 2));
    const int year = std::atoi(bSlashed ? strText.Mid(6, 4) : strText.Mid(4, 4));
    if (dt.SetDate(year, month, day) != 0) dt.SetStatus(COleDateTime::invalid);
    return dt;
}
