// The two string-list operations with which the table classes build their
// column lists and value lists.
#pragma once

#include "platform/Containers.h"

class CStringListUtil {
public:
    CStringListUtil() = default;
    ~CStringListUtil() = default;

    // The items in array order with the separator between each two ("" for
    // an empty array). An empty separator stands for ",".
    CString JoinStringArray(const CString& separator, const CStringArray& items) const;

    // Appends to pieces (which it does not empty first) the parts of text
    // between separators; an empty part is kept only when keepEmpty is TRUE,
    // and the part after the last separator only when it is not empty. An
    // empty separator stands for ",".
    void SplitString(const CString& text, const CString& separator, CStringArray& pieces, BOOL keepEmpty) const;
};
