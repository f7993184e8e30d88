#include "QBWebSettings.h"

#include "QBSports.h"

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

int CQBWebSettingColors::GetQBWebSettingColorByQBSportID(long lQBSportID) {
    // Ordered by id so that a database that already holds two rows for a
    // sport (or two master rows) always gives the same one.
    const int n = Select("", CString::Sprintf("|s|qb_sport_id|e| = %ld AND |s|master|e| = 0", lQBSportID), "|s|id|e|");
    if (n > 0) return n;
    return Select("", "|s|master|e| = 1", "|s|id|e|");
}

CString CQBWebSettingColors::UniquenessErrors(const CQBWebSettingColor& row, bool bUpdate) {
    CString filter = row.master ? CString("|s|master|e| = 1")
                                : CString::Sprintf("|s|qb_sport_id|e| = %ld AND |s|master|e| = 0", row.qb_sport_id);
    if (bUpdate) filter.AppendFormat(" AND |s|id|e| <> %ld", row.id);
    if (!Exists(filter)) return CString();
    return row.master ? "The master web setting colors already exist.\r\n"
                      : "Web setting colors for this sport already exist.\r\n";
}

bool CQBWebSettingColors::Update(CQBWebSettingColor* pRow, bool bAllSports) {
    m_strLastError = pRow->Validate();
    if (pRow->GetID() <= 0) m_strLastError.AppendFormat("Invalid %s id.\r\n", Noun());
    if (!m_strLastError.IsEmpty()) return false;
    if (!bAllSports) {
        // The same test as Add: a row may not become a second master row
        // or a second row of its sport.
        m_strLastError = RunUniquenessTest(*pRow, true);
        if (!m_strLastError.IsEmpty()) return false;
        return UpdateRow(*pRow);
    }

    // The colours, not the sport or the master flag, go into every row.
    const auto isColour = [](const char* name) {
        return CString(name) != "qb_sport_id" && CString(name) != "master";
    };
    m_strLastError = TooLongErrors(*pRow, isColour);
    if (!m_strLastError.IsEmpty()) return false;
    if (!Execute("UPDATE |s|qb_web_setting_colors|e| SET " + SetList(*pRow, isColour))) return false;
    // Every sport's pages are to be written again with the new colours; the
    // colours are saved whether or not the stamp succeeds.
    CQBSports sports(m_pDatabase);
    sports.UpdateLastAccessed(-1);
    return true;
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

int CQBWebSettingSecurities::GetQBWebSettingSecurityByID(long lID, CString strColumns, CString strOrder) {
    return Select(strColumns, CString::Sprintf("|s|id|e| = %ld", lID), strOrder);
}
