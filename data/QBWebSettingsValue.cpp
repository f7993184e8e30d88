#include "data/QBWebSettingsValue.h"

#include "data/QBSports.h"

#include <cstring>
#include <variant>

namespace {

bool IsSiteColumn(const char* pszColumn) {
    for (const char* name : {"contact_name", "email_address", "home_page", "company_name", "sort"})
        if (std::strcmp(pszColumn, name) == 0) return true;
    return false;
}

template <class Row>
bool HasColumn(const char* pszColumn) {
    for (const auto& c : Row::Columns())
        if (std::strcmp(c.name, pszColumn) == 0) return true;
    return false;
}

// Copies the columns of the parts from one row to another.
template <class Row>
void CopyColumns(Row& to, const Row& from, unsigned parts) {
    for (const auto& c : Row::Columns())
        if (CQBWebSettingsValue::IsColumnOf(parts, c.name))
            std::visit([&](auto member) { to.*member = from.*member; }, c.member);
}

// The stored row (nRead is what the table's finder returned: the count, -1
// on error), or a new one, with the columns of the parts from values, added
// or updated.
template <class Row, class Table>
bool SaveRow(Table& table, int nRead, const Row& values, unsigned parts, CString& strError) {
    if (nRead < 0) {
        strError = table.GetLastError();
        return false;
    }
    Row row = nRead > 0 ? *table.GetAt(0) : Row();
    CopyColumns(row, values, parts);
    const bool saved = row.GetID() < 1 ? table.Add(&row) > 0 : table.Update(&row);
    if (!saved) strError = table.GetLastError();
    return saved;
}

}  // namespace

bool CQBWebSettingsValue::IsColumnOf(unsigned parts, const char* pszColumn) {
    if (std::strcmp(pszColumn, "id") == 0) return false;
    return ((parts & Colours) && CQBWebSettingColor::IsColour(pszColumn)) ||
           ((parts & Site) && IsSiteColumn(pszColumn)) ||
           ((parts & Frames) && HasColumn<CQBWebSettingMain>(pszColumn) && !IsSiteColumn(pszColumn)) ||
           ((parts & Publishing) && HasColumn<CQBWebSettingSecurity>(pszColumn));
}

const std::array<CString CQBWebSettingMain::*, 5>& CQBWebSettingsValue::FrameColours() {
    static const std::array<CString CQBWebSettingMain::*, 5> colours = {
        &CQBWebSettingMain::banner_background, &CQBWebSettingMain::banner_font, &CQBWebSettingMain::content_background,
        &CQBWebSettingMain::content_font, &CQBWebSettingMain::content_hyperlink};
    return colours;
}

CQBWebSettingsValue::LoadResult CQBWebSettingsValue::Load(CDatabase* pDatabase) {
    LoadResult result;
    const auto take = [&result](EPart part, auto& table, int nRead, auto& row) {
        if (nRead < 0) {
            result.failures.push_back({part, table.GetLastError()});
        } else if (nRead > 0) {
            row = *table.GetAt(0);
            result.read |= part;
        }
    };
    CQBWebSettingColors colours(pDatabase);
    take(Colours, colours, colours.GetMasterQBWebSettingColor("", ""), ColourRow());
    CQBWebSettingMains mains(colours.GetDatabase());
    take(Main, mains, mains.GetQBWebSettingMain(""), MainRow());
    if (result.read & Main) message = GetMessage();
    CQBWebSettingSecurities securities(colours.GetDatabase());
    take(Publishing, securities, securities.GetQBWebSettingSecurity(""), PublishingRow());
    return result;
}

bool CQBWebSettingsValue::Save(CDatabase& db, unsigned parts, CString& strError) const {
    if (parts & Publishing) {
        CQBWebSettingSecurities securities(&db);
        if (!SaveRow(securities, securities.GetQBWebSettingSecurity(""), PublishingRow(), Publishing, strError))
            return false;
    }
    if (parts & Main) {
        CQBWebSettingMains mains(&db);
        if (!SaveRow(mains, mains.GetQBWebSettingMain(""), MainRow(), parts & Main, strError)) return false;
    }
    if (parts & Site) {
        // The site's title, contact lines and division order are on every
        // sport's pages (the frame colours only on the frame pages, which
        // every run writes).
        CQBSports sports(&db);
        if (!sports.UpdateLastAccessed(-1)) {
            strError = sports.GetLastError();
            return false;
        }
    }
    return true;
}

void CQBWebSettingsValue::TakeParts(const CQBWebSettingsValue& other, unsigned parts) {
    CopyColumns(ColourRow(), other.ColourRow(), parts);
    CopyColumns(MainRow(), other.MainRow(), parts);
    CopyColumns(PublishingRow(), other.PublishingRow(), parts);
}
