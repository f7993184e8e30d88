#include "data/QBWebSettingsValue.h"

#include "data/QBSports.h"

#include <cstring>
#include <functional>
#include <set>
#include <string>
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

// Copies the columns that include accepts from one row to another.
template <class Row>
void CopyColumns(Row& to, const Row& from, const std::function<bool(const char*)>& include) {
    for (const auto& c : Row::Columns())
        if (include(c.name)) std::visit([&](auto member) { to.*member = from.*member; }, c.member);
}

// The columns of the parts whose value differs between two rows.
template <class Row>
std::set<std::string> ChangedColumns(const Row& a, const Row& b, unsigned parts) {
    std::set<std::string> changed;
    for (const auto& c : Row::Columns())
        if (CQBWebSettingsValue::IsColumnOf(parts, c.name) &&
            std::visit([&](auto member) { return !(a.*member == b.*member); }, c.member))
            changed.insert(c.name);
    return changed;
}

// Writes the columns of the parts that values holds otherwise than loaded
// (nothing when there are none): into the stored row
// (nRead is what the table's finder returned: the count, -1 on error) once
// it is read under lock and those columns are stored as loaded holds them,
// or, when the table has none, into a new row with every column of the
// parts from values.
template <class Row, class Table>
bool SaveRow(Table& table, int nRead, const Row& values, const Row& loaded, unsigned parts, CString& strError,
             bool& bFromDatabase, bool& bStale) {
    const auto fail = [&] {
        strError = table.GetLastError();
        bFromDatabase = table.IsLastErrorFromDatabase();
        bStale = table.IsLastErrorRowStale();
        return false;
    };
    if (nRead < 0) return fail();
    const std::set<std::string> changed = ChangedColumns(values, loaded, parts);
    if (changed.empty()) return true;
    const auto edited = [&](const char* column) { return changed.count(column) > 0; };
    Row row;
    if (nRead > 0) {
        if (!table.StoredRowUnchanged(table.GetAt(0)->GetID(), loaded, edited)) return fail();
        row = *table.GetAt(0);
        CopyColumns(row, values, edited);
    } else {
        CopyColumns(row, values,
                    [parts](const char* column) { return CQBWebSettingsValue::IsColumnOf(parts, column); });
    }
    if (row.GetID() < 1) return table.Add(&row) > 0 || fail();
    // The main row stores an empty message as its Update does.
    if constexpr (requires { row.SetMessage(row.GetMessage()); }) row.SetMessage(row.GetMessage());
    // Only the changed columns are written: the others stay in the form
    // they are stored in.
    return table.UpdateUnchanged(&row, loaded, edited) || fail();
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

bool CQBWebSettingsValue::Save(CDatabase& db, unsigned parts, const CQBWebSettingsValue& loaded, CString& strError,
                               bool* pFromDatabase, bool* pStale) const {
    bool fromDatabase = true, stale = false;
    const auto done = [&](bool ok) {
        if (pFromDatabase) *pFromDatabase = !ok && fromDatabase;
        if (pStale) *pStale = !ok && stale;
        return ok;
    };
    if (parts & Publishing) {
        CQBWebSettingSecurities securities(&db);
        if (!SaveRow(securities, securities.GetQBWebSettingSecurity(""), PublishingRow(), loaded.PublishingRow(),
                     Publishing, strError, fromDatabase, stale))
            return done(false);
    }
    if (parts & Main) {
        CQBWebSettingMains mains(&db);
        if (!SaveRow(mains, mains.GetQBWebSettingMain(""), MainRow(), loaded.MainRow(), parts & Main, strError,
                     fromDatabase, stale))
            return done(false);
    }
    if ((parts & Site) && !ChangedColumns(MainRow(), loaded.MainRow(), Site).empty()) {
        // The site's title, contact lines and division order are on every
        // sport's pages (the frame colours only on the frame pages, which
        // every run writes).
        CQBSports sports(&db);
        if (!sports.UpdateLastAccessed(-1)) {
            strError = sports.GetLastError();
            fromDatabase = sports.IsLastErrorFromDatabase();
            return done(false);
        }
    }
    return done(true);
}

bool CQBWebSettingsValue::Changes(unsigned parts, const CQBWebSettingsValue& loaded) const {
    return !ChangedColumns(ColourRow(), loaded.ColourRow(), parts).empty() ||
           !ChangedColumns(MainRow(), loaded.MainRow(), parts).empty() ||
           !ChangedColumns(PublishingRow(), loaded.PublishingRow(), parts).empty();
}

void CQBWebSettingsValue::TakeParts(const CQBWebSettingsValue& other, unsigned parts) {
    const auto ofParts = [parts](const char* column) { return IsColumnOf(parts, column); };
    CopyColumns(ColourRow(), other.ColourRow(), ofParts);
    CopyColumns(MainRow(), other.MainRow(), ofParts);
    CopyColumns(PublishingRow(), other.PublishingRow(), ofParts);
}

void CQBWebSettingsValue::Refresh(unsigned parts) {
    CQBWebSettingsValue stored;
    unsigned read = 0;
    try {
        read = stored.Load(nullptr).read;
    } catch (CDBException* e) {
        e->Delete();
        return;
    }
    TakeParts(stored, parts & read);
}
