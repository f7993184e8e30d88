/*
 * Looks up team colours by id or name, adds missing names and builds the list of choices. Id 0 and
 * the kNoColor text both stand for no colour: the list begins with that text, and
 * GetOrAddQBColorID turns it back into 0 without a query.
 */
#include "data/QBColors.h"

namespace {
const char* const kNoColor = "<None>";
}

const CVkColumns<CQBColor>& CQBColor::Columns() {
    static const CVkColumns<CQBColor> columns = {
        {"id", &CQBColor::id},
        VkUniqueName("color_name", &CQBColor::color_name),
        {"hex", &CQBColor::hex},
    };
    return columns;
}

CString CQBColor::Validate() const { return color_name.IsEmpty() ? "Color name can't be blank.\r\n" : ""; }

const CStringArray& CQBColors::BuiltInColorNames() {
    static const CStringArray names = [] {
        CStringArray a;
        for (const char* name : {"Black", "Blue", "Brown", "Gold", "Green", "Grey", "Hot Pink", "Lt. Blue", "Lt. Brown",
                                 "Lime Green", "Maroon", "Navy Blue", "Orange", "Pink", "Purple", "Red", "Royal Blue",
                                 "Tan", "White", "Yellow"})
            a.Add(name);
        return a;
    }();
    return names;
}

CString CQBColors::GetColorName(long lColorID) {
    if (GetQBColorByID(lColorID, "color_name", "") > 0) return GetAt(0)->GetColorName();
    return CString();
}

CString CQBColors::GetColorNameList(CString strSeparator) {
    CStringArray names;
    names.Add(kNoColor);
    Select("", "", "color_name");
    for (int i = 0; i < GetSize(); ++i) names.Add(GetAt(i)->GetColorName());
    // The no-colour entry is already in the list, so a size of 1 means no stored colour was read.
    if (names.GetSize() == 1) names.Append(BuiltInColorNames());
    CStringListUtil util;
    return util.JoinStringArray(strSeparator, names);
}

long CQBColors::GetOrAddQBColorID(CString strColorName) {
    if (strColorName == kNoColor) return 0;
    // Only the id is loaded. When no row matches, the name is added with an empty hex value.
    if (Select("id", "|s|color_name|e| = " + Quote(strColorName), "") > 0) return GetAt(0)->GetID();
    CQBColor color;
    color.SetColorName(strColorName);
    return Add(&color);
}

CString CQBColors::UniquenessErrors(const CQBColor& row, bool /*bUpdate*/) {
    // bUpdate can be ignored because this class deletes Update: the row tested is new and has no
    // stored row to leave out.
    return Exists("|s|color_name|e| = " + Quote(row.color_name)) ? "Color name must be unique.\r\n" : "";
}
