// Named team (jersey) colours. A team names its colour by id; 0 means none.
// Colours are added here when a team is given a name not stored yet; the
// administration program changes and deletes them.
#pragma once

#include "dbcore/VkTable.h"

class CQBColor : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(CString, color_name, ColorName, "")
    VK_COLUMN(CString, hex, Hex, "")
public:
    CString Validate() const;
    static const CVkColumns<CQBColor>& Columns();
};

class CQBColors : public CVkTable<CQBColor> {
public:
    explicit CQBColors(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    // The choices offered when no colour is stored, in this order.
    static const CStringArray& BuiltInColorNames();

    int GetQBColorByID(long lID, CString columns, CString order) { return SelectByID(lID, columns, order); }
    // The colour's name; empty when there is no such colour (or on a
    // database error, whose text is then in GetLastError).
    CString GetColorName(long lColorID);
    // "<None>" and every stored name by name (the built-in names when none
    // is stored), joined with the separator.
    CString GetColorNameList(CString strSeparator);
    // The id of the colour of that name, adding it when missing; 0 for
    // "<None>"; -1 when it can be neither found nor added.
    long GetOrAddQBColorID(CString strColorName);

    // Not offered by this program.
    bool Update(CQBColor*) = delete;
    bool Delete(long) = delete;

protected:
    const char* TableName() const override { return "qb_colors"; }
    const char* Noun() const override { return "colors"; }
    CString UniquenessErrors(const CQBColor& row, bool bUpdate) override;
};
