/*
 * Reads, checks and writes the web settings: the page colours of each sport with a master set
 * behind them, and the upload and main settings, which are single-row tables. A write validates
 * the row first and tests that no second row of its kind would arise, under a lock taken before
 * the test. Saving colours or upload settings also marks the sports concerned as changed, in the
 * transaction of the write, so that neither is kept without the other. The column tables drive all
 * of this: they pair names with members, and the colour checks and colour updates walk them. The
 * last function turns the page directory setting into a folder path.
 */
#include "data/QBWebSettings.h"

#include "data/QBSports.h"
#include "dbcore/VkColumnCopy.h"
#include "platform/ProgramFolder.h"

#include <cctype>
#include <string>

// An empty value passes, since it stands for no colour set. Otherwise the length is tested before
// the digits: "#fff" (4) and "#a0b1c2" (7) pass, while "#ffff" (5) and "red" (3) are refused.
bool VkIsColourValue(const CString& strValue) {
    const std::string v = strValue.str();
    if (v.empty()) return true;
    if (v.size() != 4 && v.size() != 7) return false;
    if (v[0] != '#') return false;
    // Starts at 1 to step over the '#'. The cast is needed because isxdigit is undefined for a
    // negative char, which a non-ASCII letter can give.
    for (size_t i = 1; i < v.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
    return true;
}

namespace {

// One line for every colour column of a row whose value is not a colour.
template <class Row>
CString ColourErrors(const Row& row, std::initializer_list<const char*> colourColumns) {
    // The columns are the outer loop, so the messages come in column order, not in the order of
    // the list passed in. A listed name that matches no column is passed over without a message.
    CString errors;
    for (const auto& c : Row::Columns())
        for (const char* name : colourColumns)
            if (CString(c.name) == name) {
                // std::get throws when the member is not a CString, so only text columns may be
                // listed.
                const CString& value = row.*std::get<CString Row::*>(c.member);
                if (!VkIsColourValue(value))
                    errors.AppendFormat("%s is not a colour (#rrggbb, #rgb or empty).\r\n", name);
            }
    return errors;
}

// The filter of the one row of a single-row settings table: the lowest id.
CString LowestID(const char* table) {
    // On an empty table MIN gives NULL, the comparison is then true for no row, and the read finds
    // nothing instead of failing.
    return CString::Sprintf("|s|id|e| = (SELECT MIN(|s|id|e|) FROM |s|%s|e|)", table);
}

}  // namespace

// The type of a member matters here: Colours() takes every CString column for a colour. A text
// column added to this table would therefore be validated as a colour and copied to all sports by
// Update.
const CVkColumns<CQBWebSettingColor>& CQBWebSettingColor::Columns() {
    static const CVkColumns<CQBWebSettingColor> columns = {
        {"id", &CQBWebSettingColor::id},
        {"qb_sport_id", &CQBWebSettingColor::qb_sport_id},
        {"master", &CQBWebSettingColor::master},
        {"active_link", &CQBWebSettingColor::active_link},
        {"bracket_background", &CQBWebSettingColor::bracket_background},
        {"bracket_font", &CQBWebSettingColor::bracket_font},
        {"bracket_main_font", &CQBWebSettingColor::bracket_main_font},
        {"bracket_shadow", &CQBWebSettingColor::bracket_shadow},
        {"hyperlink", &CQBWebSettingColor::hyperlink},
        {"standings_background", &CQBWebSettingColor::standings_background},
        {"standings_dark", &CQBWebSettingColor::standings_dark},
        {"standings_dark_font", &CQBWebSettingColor::standings_dark_font},
        {"standings_font", &CQBWebSettingColor::standings_font},
        {"standings_light", &CQBWebSettingColor::standings_light},
        {"standings_light_font", &CQBWebSettingColor::standings_light_font},
        {"visited_link", &CQBWebSettingColor::visited_link},
    };
    return columns;
}

// Built once, on the first call, by picking the CString members out of Columns(). The id, the
// sport and the master flag have other types and so drop out.
const std::vector<CQBWebSettingColor::Colour>& CQBWebSettingColor::Colours() {
    static const std::vector<Colour> colours = [] {
        std::vector<Colour> list;
        for (const auto& c : Columns())
            if (const auto* member = std::get_if<CString CQBWebSettingColor::*>(&c.member))
                list.push_back({c.name, *member});
        return list;
    }();
    return colours;
}

bool CQBWebSettingColor::IsColour(const CString& strColumn) {
    for (const Colour& c : Colours())
        if (strColumn == c.name) return true;
    return false;
}

// An empty include tests every colour. With one, a colour it rejects is not tested, so a bad value
// in a column that is not being written does not block the save.
CString CQBWebSettingColor::Validate(const std::function<bool(const char*)>& include) const {
    CString errors;
    for (const Colour& c : Colours())
        if ((!include || include(c.name)) && !VkIsColourValue(this->*c.member))
            errors.AppendFormat("%s is not a colour (#rrggbb, #rgb or empty).\r\n", c.name);
    return errors;
}

int CQBWebSettingColors::GetMasterQBWebSettingColor(CString strColumns, CString strOrder) {
    return Select(strColumns, "|s|master|e| = 1", strOrder.IsEmpty() ? CString("|s|id|e|") : strOrder);
}

// Looks for the sport's own row first and gives the master row when there is none, so the caller
// need not know which of the two it got.
int CQBWebSettingColors::GetQBWebSettingColorByQBSportID(long lQBSportID) {
    // Ordered by id so that a database that already holds two rows for a
    // sport (or two master rows) always gives the same one.
    const int n = Select("", CString::Sprintf("|s|qb_sport_id|e| = %ld AND |s|master|e| = 0", lQBSportID), "|s|id|e|");
    if (n > 0) return n;
    return Select("", "|s|master|e| = 1", "|s|id|e|");
}

CString CQBWebSettingColors::UniquenessErrors(const CQBWebSettingColor& row, bool bUpdate) {
    // The sport's row for a sport's own colours; the master row is one of
    // the whole table.
    if (row.master) LockNamesOfTable("qb_web_setting_colors");
    else LockNamesWithin("qb_sports", row.qb_sport_id);
    CString filter = row.master ? CString("|s|master|e| = 1")
                                : CString::Sprintf("|s|qb_sport_id|e| = %ld AND |s|master|e| = 0", row.qb_sport_id);
    // On an update the row itself is already stored and would match its own filter, so its id is
    // left out of the search.
    if (bUpdate) filter.AppendFormat(" AND |s|id|e| <> %ld", row.id);
    if (!Exists(filter)) return CString();
    return row.master ? "The master web setting colors already exist.\r\n"
                      : "Web setting colors for this sport already exist.\r\n";
}

// The new id is set before the sports are marked. When the marking fails the insert does not
// stand, so -1 is returned even though lNewID already holds a number.
long CQBWebSettingColors::Add(CQBWebSettingColor* pRow) {
    long lNewID = -1;
    const bool ok = RunAtomically([&] {
        lNewID = CVkTable::Add(pRow);
        return lNewID > 0 && MarkSportsOfRow(*pRow);
    });
    return ok ? lNewID : -1;
}

// For a master row the sports are found by exclusion: with sports 1, 2 and 3 and an own row for 2,
// sports 1 and 3 are marked. The IS NOT NULL in the subquery matters, because a single NULL there
// would make NOT IN true for no sport. The sports table is a local object, so its error text is
// copied before it goes.
bool CQBWebSettingColors::MarkSportsOfRow(const CQBWebSettingColor& row) {
    CQBSports sports(m_pDatabase);
    if (!row.GetMaster()) {
        // A sport's own colours are shown by that sport's pages alone.
        if (sports.MarkQBSportsChanged(QBChangeOf::Sport, row.GetQBSportID())) return true;
        m_strLastError = sports.GetLastError();
        return false;
    }
    // The master colours are those of every sport without a row of its own.
    const int n = sports.Select("id",
                                "|s|id|e| NOT IN (SELECT |s|qb_sport_id|e| FROM |s|qb_web_setting_colors|e| "
                                "WHERE |s|master|e| = 0 AND |s|qb_sport_id|e| IS NOT NULL)",
                                "");
    if (n < 0) {
        m_strLastError = sports.GetLastError();
        return false;
    }
    std::set<long> sportIDs;
    for (int i = 0; i < n; ++i) sportIDs.insert(sports.GetAt(i)->GetID());
    if (sports.MarkQBSportsChanged(sportIDs)) return true;
    m_strLastError = sports.GetLastError();
    return false;
}

// Works in two ways. Without bAllSports only this row is written, limited to the columns include
// accepts. With it, the colours of this row go into every row of the table, and include limits
// only what this row itself takes.
bool CQBWebSettingColors::Update(CQBWebSettingColor* pRow, bool bAllSports,
                                 const std::function<bool(const char*)>& include) {
    // For all sports every colour is checked whatever include says, because the other rows receive
    // all of them.
    m_strLastError = pRow->Validate(bAllSports ? std::function<bool(const char*)>() : include);
    if (pRow->GetID() <= 0) m_strLastError.AppendFormat("Invalid %s id.\r\n", Noun());
    if (!m_strLastError.IsEmpty()) return false;
    if (!bAllSports) {
        // The same test as Add, in the write's transaction: a row may not
        // become a second master row or a second row of its sport.
        return RunAtomically([&] {
            // The && order counts: the marking comes after the write, so its query for sports
            // without own colours sees the row as it now stands.
            m_strLastError = RunUniquenessTest(*pRow, true);
            return m_strLastError.IsEmpty() && UpdateRow(*pRow, include) && MarkSportsOfRow(*pRow);
        });
    }

    // The colours, not the sport or the master flag, go into every row.
    const auto isColour = [](const char* name) { return CQBWebSettingColor::IsColour(name); };
    // Tested before the transaction is opened, so a colour that is too long is refused before any
    // row is touched.
    m_strLastError = TooLongErrors(*pRow, isColour);
    if (!m_strLastError.IsEmpty()) return false;
    // With include this row takes the colours it accepts alone, the other
    // rows all of them.
    const auto ownColours = [&](const char* name) { return isColour(name) && include(name); };
    // With include and id 3 the statement covers every row but 3, which gets its own update below.
    // Without include the condition is empty and one statement covers this row too.
    const CString others = include ? CString::Sprintf(" WHERE |s|id|e| <> %ld", pRow->GetID()) : CString();
    // Every sport's pages are to be written again with the new colours:
    // without the mark nothing is saved.
    return RunAtomically([&] {
        if (!Execute("UPDATE |s|qb_web_setting_colors|e| SET " + SetList(*pRow, isColour) + others)) return false;
        // The test of include must stay first: ownColours calls it, and calling an empty
        // std::function throws. When include accepts no colour there is nothing to write to this
        // row and the update is skipped.
        if (include && VkAnyColumn<CQBWebSettingColor>(ownColours) && !UpdateRow(*pRow, ownColours)) return false;
        CQBSports sports(m_pDatabase);
        if (sports.UpdateLastAccessed(-1)) return true;
        m_strLastError = sports.GetLastError();
        return false;
    });
}

const CVkColumns<CQBWebSettingSecurity>& CQBWebSettingSecurity::Columns() {
    static const CVkColumns<CQBWebSettingSecurity> columns = {
        {"id", &CQBWebSettingSecurity::id},
        {"ftp_option", &CQBWebSettingSecurity::ftp_option},
        {"host_name", &CQBWebSettingSecurity::host_name},
        {"ssl", &CQBWebSettingSecurity::ssl},
        {"login_name", &CQBWebSettingSecurity::login_name},
        {"login_password", &CQBWebSettingSecurity::login_password},
        {"upload_directory", &CQBWebSettingSecurity::upload_directory},
        {"page_directory", &CQBWebSettingSecurity::page_directory},
        {"external_program", &CQBWebSettingSecurity::external_program},
        {"command_line_argument", &CQBWebSettingSecurity::command_line_argument},
    };
    return columns;
}

int CQBWebSettingSecurities::GetQBWebSettingSecurity(CString strColumns) {
    return Select(strColumns, LowestID(TableName()), "");
}

// The table holds one row at most: an empty filter matches any row, so an insert is refused as
// soon as one exists. An update adds no row and needs no test.
CString CQBWebSettingSecurities::UniquenessErrors(const CQBWebSettingSecurity&, bool bUpdate) {
    if (bUpdate) return CString();
    LockNamesOfTable("qb_web_setting_securities");
    return Exists("") ? "Web securities already exist.\r\n" : "";
}

// Prepared writes are switched on for this insert alone. The earlier setting is put back
// afterwards, so other writes through this object go on as before.
long CQBWebSettingSecurities::Add(CQBWebSettingSecurity* pRow) {
    const bool bPrepared = GetPreparedWrites();
    SetPreparedWrites(true);
    const long lNewID = CVkTable::Add(pRow);
    SetPreparedWrites(bPrepared);
    return lNewID;
}

bool CQBWebSettingSecurities::Update(CQBWebSettingSecurity* pRow) {
    // Checked before the prepared setting is changed, so this early return has nothing to restore.
    m_strLastError = CheckRow(*pRow, true);
    if (!m_strLastError.IsEmpty()) return false;
    const bool bPrepared = GetPreparedWrites();
    SetPreparedWrites(true);
    const bool ok = RunAtomically([&] {
        if (!UpdateRow(*pRow)) return false;
        CQBSports sports(m_pDatabase);
        if (sports.UpdateLastAccessed(-1)) return true;
        m_strLastError = sports.GetLastError();
        return false;
    });
    // Reached after success and failure alike, since the lambda's returns leave only the lambda.
    SetPreparedWrites(bPrepared);
    return ok;
}

// ------------------------------------------------------------ main settings

const CVkColumns<CQBWebSettingMain>& CQBWebSettingMain::Columns() {
    using T = CQBWebSettingMain;
    static const CVkColumns<CQBWebSettingMain> columns = {
        {"id", &T::id},
        {"contact_name", &T::contact_name},
        {"email_address", &T::email_address},
        {"home_page", &T::home_page},
        {"company_name", &T::company_name},
        {"sort", &T::sort},
        {"first_logo", &T::first_logo},
        {"second_logo", &T::second_logo},
        {"hyperlink_one", &T::hyperlink_one},
        {"hyperlink_two", &T::hyperlink_two},
        {"banner_background", &T::banner_background},
        {"banner_font", &T::banner_font},
        {"content_background", &T::content_background},
        {"content_font", &T::content_font},
        {"content_hyperlink", &T::content_hyperlink},
        {"message", &T::message},
    };
    return columns;
}

// This table mixes colours with other text, so the colour columns are named one by one. A new
// colour column must be added here as well as in Columns(), or its value goes unchecked.
CString CQBWebSettingMain::Validate() const {
    return ColourErrors(*this, {"banner_background", "banner_font", "content_background", "content_font",
                                "content_hyperlink"});
}

int CQBWebSettingMains::GetQBWebSettingMain(CString strColumns) { return Select(strColumns, LowestID(TableName()), ""); }

CString CQBWebSettingMains::UniquenessErrors(const CQBWebSettingMain&, bool bUpdate) {
    if (bUpdate) return CString();
    LockNamesOfTable("qb_web_setting_mains");
    return Exists("") ? "Web settings already exist.\r\n" : "";
}

// The insert works on a copy, so nothing it sets on the row reaches *pRow. The caller has to take
// the new id from the return value.
long CQBWebSettingMains::Add(CQBWebSettingMain* pRow) {
    CQBWebSettingMain row = *pRow;
    row.SetMessage(pRow->GetMessage());
    return CVkTable::Add(&row);
}

bool CQBWebSettingMains::Update(CQBWebSettingMain* pRow) {
    CQBWebSettingMain row = *pRow;
    row.SetMessage(pRow->GetMessage());
    return CVkTable::Update(&row);
}

// A relative directory is placed under the program folder and an absolute one is kept. If
// ToPlatformPath leaves the text as it is, "out/" gives the program folder plus "/out",
// "/srv/web/" gives "/srv/web", and an empty setting gives "/pages" under the program folder. The
// length test in the loop keeps a lone "/" from being trimmed to nothing.
CString WebPageFolder(const CString& strPageDirectory, const CString& strProgramFolder) {
    CString folder = ToPlatformPath(strPageDirectory);
    while (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == '/') folder = folder.Left(folder.GetLength() - 1);
    // Must come before the next test, which reads the first character.
    if (folder.IsEmpty()) return strProgramFolder + "/pages";
    if (folder[0] != '/') return strProgramFolder + "/" + folder;
    return folder;
}
