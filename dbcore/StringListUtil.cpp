/*
 * Joins and splits text lists. Both directions read an empty separator as a comma, which also
 * keeps the split moving, because each pass steps past at least one character.
 */
#include "dbcore/StringListUtil.h"

CString CStringListUtil::JoinStringArray(const CString& separator, const CStringArray& items) const {
    const CString sep = separator.IsEmpty() ? CString(",") : separator;
    CString result;
    for (int i = 0; i < items.GetSize(); ++i) {
        if (i > 0) result += sep;
        result += items.GetAt(i);
    }
    return result;
}

void CStringListUtil::SplitString(const CString& text, const CString& separator, CStringArray& pieces,
                                  BOOL keepEmpty) const {
    const CString sep = separator.IsEmpty() ? CString(",") : separator;
    int start = 0;
    for (int found = text.Find(sep, 0); found >= 0; found = text.Find(sep, start)) {
        const CString piece = text.Mid(start, found - start);
        if (!piece.IsEmpty() || keepEmpty) pieces.Add(piece);
        start = found + sep.GetLength();
    }
    // Without a separator in the text start is still 0, so the whole text becomes the one piece.
    const CString rest = text.Mid(start);
    if (!rest.IsEmpty()) pieces.Add(rest);
}
