#include "desktop/core/WebColorSettings.h"

#include <filesystem>
#include <set>
#include <string>

#include "dbcore/VkColumnCopy.h"
#include "desktop/core/TransactionWork.h"
#include "util/HtmlFile.h"

namespace {

constexpr const char* kStandings = "Standings and Schedule Pages";
constexpr const char* kBracket = "Bracket Pages";
constexpr const char* kLinks = "Link Colors";

using R = CQBWebSettingColor;

const CWebColorField s_fields[CWebColorSettings::kFieldCount] = {
    {"Main Background:", kStandings, false, &R::standings_background},
    {"Main Font:", kStandings, true, &R::standings_font},
    {"Dark Shadow:", kStandings, false, &R::standings_dark},
    {"Dark Shadow Font:", kStandings, true, &R::standings_dark_font},
    {"Light Shadow:", kStandings, false, &R::standings_light},
    {"Light Shadow Font:", kStandings, true, &R::standings_light_font},
    {"Main Background:", kBracket, false, &R::bracket_background},
    {"Main Font:", kBracket, true, &R::bracket_main_font},
    {"Bracket Shadow:", kBracket, false, &R::bracket_shadow},
    {"Bracket Font:", kBracket, true, &R::bracket_font},
    {"Hyperlink:", kLinks, true, &R::hyperlink},
    {"Active Hyperlink:", kLinks, true, &R::active_link},
    {"Visisted Hyperlink:", kLinks, true, &R::visited_link},
};

// Updates the row when it has an id, else adds it and gives it the new id.
// pLoaded, when the pane read the row it updates, is the row as read: the
// stored row is read under lock and, when another user changed one of the
// colours written (written, all when it is empty) since, nothing is
// written. written, when given, names the colours written into the row (the
// others stay as stored, whatever another user made of them).
bool StoreColorRow(CQBWebSettingColors& table, CQBWebSettingColor& row, bool bApplyAll,
                   const CQBWebSettingColor* pLoaded, const std::function<bool(const char*)>& written,
                   CString& strError, bool& bStale) {
    bStale = false;
    if (row.GetID() > 0) {
        if (pLoaded && !table.StoredRowUnchanged(row.GetID(), *pLoaded, written)) {
            strError = table.GetLastError();
            bStale = table.IsLastErrorRowStale();
            return false;
        }
        if (table.Update(&row, bApplyAll, written)) return true;
        strError = table.GetLastError();
        return false;
    }
    const long id = table.Add(&row);
    if (id <= 0) {
        strError = table.GetLastError();
        return false;
    }
    row.SetID(id);
    return true;
}

// A save of the row the pane read that changes none of its colours (and
// goes into no other row) writes nothing: the row is only read, without a
// lock, to tell whether another user deleted it. Handled (true) with ok the
// result, strError and bStale as a save sets them; false when the save has
// something to write.
bool SavedNothing(const CQBWebSettingColor& loaded, bool bApplyAll,
                  const std::function<bool(const char*)>& changed, bool& ok, CString& strError, bool& bStale) {
    if (bApplyAll || loaded.GetID() <= 0 || VkAnyColumn<CQBWebSettingColor>(changed)) return false;
    CVkUnwrittenRow found;
    ok = VkSaveWritingNothing<CQBWebSettingColors>(loaded.GetID(), loaded, loaded, changed, changed, strError,
                                                   found) == VkUnwritten::Saved;
    bStale = found.stale;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A pair of characters as the picker reads it.
int HexPair(char first, char second) {
    const int high = HexDigit(first);
    if (high < 0) return 0;
    const int low = HexDigit(second);
    return low < 0 ? high : high * 16 + low;
}

// A font tag around ready HTML, its colour written only when it is one.
CString Font(const CString& strColour, const char* pszHtml) {
    return CString::Sprintf("<font color=\"%s\">%s</font>", HtmlColour(strColour), pszHtml);
}

}  // namespace

const CWebColorField (&CWebColorSettings::Fields())[kFieldCount] { return s_fields; }

bool CWebColorSettings::LoadColors(long lSportID, CString& strError) {
    try {
        CQBWebSettingColors colors;
        const int n = colors.GetQBWebSettingColorByQBSportID(lSportID);
        if (n < 0) {
            strError = colors.GetLastError();
            return false;
        }
        if (n == 0) return false;
        m_rowColors = *colors.GetAt(0);
    } catch (CDBException* e) {
        strError = VkDatabaseErrorText(e);
        e->Delete();
        return false;
    }
    return true;
}

CString CWebColorSettings::Validate(const CQBWebSettingColor& colors, const std::function<bool(const char*)>& include) {
    CString errors;
    for (const CWebColorField& f : s_fields) {
        if (include && !include(ColumnOf(f))) continue;
        if (VkIsColourValue(colors.*f.member)) continue;
        CString label = f.label;
        label.TrimRight(':');
        errors.AppendFormat("%s (%s) is not a colour: use #rrggbb, #rgb or leave it empty.\r\n", label, f.group);
    }
    return errors;
}

const char* CWebColorSettings::ColumnOf(const CWebColorField& field) {
    for (const CQBWebSettingColor::Colour& c : CQBWebSettingColor::Colours())
        if (c.member == field.member) return c.name;
    return "";
}

std::function<bool(const char*)> CWebColorSettings::ChangedColours(const CQBWebSettingColor& colors) const {
    std::set<std::string> changed;
    for (const CQBWebSettingColor::Colour& c : CQBWebSettingColor::Colours())
        if (!(colors.*c.member == m_rowColors.*c.member)) changed.insert(c.name);
    return [changed](const char* pszColumn) { return changed.count(pszColumn) > 0; };
}

bool CWebColorSettings::CheckColours(const CQBWebSettingColor& colors, bool bAllOfThem, CString& strError) {
    m_bLastErrorStale = m_bLastErrorFromDatabase = false;
    strError = Validate(colors, bAllOfThem ? std::function<bool(const char*)>() : ChangedColours(colors));
    return strError.IsEmpty();
}

bool CWebColorSettings::Save(const CQBWebSettingColor& colors, bool bApplyAll, long lSportID, CString& strError) {
    // A row added (the sport's first of its own, or the first master row)
    // takes every colour; the sport's own row those that changed.
    const bool adds = m_rowColors.GetID() <= 0 || m_rowColors.GetMaster();
    if (!CheckColours(colors, adds || bApplyAll, strError)) return false;
    const auto changed = ChangedColours(colors);
    bool ok = false;
    if (!adds && SavedNothing(m_rowColors, bApplyAll, changed, ok, strError, m_bLastErrorStale)) {
        m_bLastErrorFromDatabase = !ok;
        return ok;
    }
    // The new state is built on a copy: a failed save leaves m_rowColors as
    // it was (a master row stays the master row).
    CQBWebSettingColor row;
    ok = VkRunInTransaction(strError, [&](CDatabase& db) {
        // Each attempt starts from the row as loaded.
        row = m_rowColors;
        for (const CWebColorField& f : s_fields) row.*f.member = colors.*f.member;
        CQBWebSettingColors table(&db);
        if (row.GetMaster() && row.GetID() > 0) {
            // The sport used the master colours: it gets a row of its own.
            row.SetMaster(false);
            row.SetQBSportID(lSportID);
            row.SetID(-1);
        } else if (row.GetID() <= 0) {
            // No colours were ever saved: these become the master colours.
            row.SetMaster(true);
        }
        return StoreColorRow(table, row, bApplyAll, &m_rowColors, changed, strError, m_bLastErrorStale);
    });
    if (!ok) {
        m_bLastErrorFromDatabase = true;
        return false;
    }
    m_rowColors = row;
    return true;
}

bool CWebColorSettings::SaveMaster(const CQBWebSettingColor& colors, bool bApplyAll, CString& strError) {
    const bool readMaster = m_rowColors.GetID() > 0;
    if (!CheckColours(colors, bApplyAll || !readMaster, strError)) return false;
    const auto changed = ChangedColours(colors);
    bool ok = false;
    if (readMaster && m_rowColors.GetMaster() &&
        SavedNothing(m_rowColors, bApplyAll, changed, ok, strError, m_bLastErrorStale)) {
        m_bLastErrorFromDatabase = !ok;
        return ok;
    }
    CQBWebSettingColor row;
    bool checked = true;
    ok = VkRunInTransaction(strError, [&](CDatabase& db) {
        checked = true;
        CQBWebSettingColors table(&db);
        const int n = table.GetMasterQBWebSettingColor("", "");
        if (n < 0) {
            strError = table.GetLastError();
            return false;
        }
        row = n > 0 ? *table.GetAt(0) : CQBWebSettingColor();
        row.SetMaster(true);
        for (const CWebColorField& f : s_fields) row.*f.member = colors.*f.member;
        // The master row the pane shows is written only as the pane read it,
        // and takes the colours changed alone; another takes every colour.
        const bool shown = row.GetID() > 0 && row.GetID() == m_rowColors.GetID();
        if (!shown && readMaster && !bApplyAll) {
            strError = Validate(colors);
            checked = strError.IsEmpty();
            if (!checked) return false;
        }
        return StoreColorRow(table, row, bApplyAll, shown ? &m_rowColors : nullptr,
                             shown ? changed : std::function<bool(const char*)>(), strError, m_bLastErrorStale);
    });
    if (!ok) {
        m_bLastErrorFromDatabase = checked;
        return false;
    }
    m_rowColors = row;
    return true;
}

bool CWebColorSettings::WritePreview(const CString& strPath, const CQBWebSettingColor& c, const CString& strSportName) {
    // A fresh installation has no previews folder yet. When it cannot be
    // made, opening the page fails and says why.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(strPath.str()).parent_path(), ec);
    CHtmlFile page(strPath);
    page.WriteHeader("Web Page Preview", c.standings_background, c.hyperlink, c.visited_link, c.active_link, false,
                     "", "");
    page.BeginCenter();
    const CString heading = strSportName.IsEmpty() ? CString("Web Page Preview")
                                                   : HtmlEscape(strSportName) + " Web Page Preview";
    page.WriteLine(CString::Sprintf("<h1>%s</h1>", Font(c.standings_font, heading)));
    page.WriteHorizontalRule(c.standings_font);
    page.WriteLine(CString::Sprintf("<h3>%s</h3>", Font(c.standings_font, "This is a sample standing")));

    page.BeginTable(1, -1, -1, 100, -1, true, "");
    const struct {
        const CString& background;
        const CString& font;
        const char* text;
    } standings[] = {
        {c.standings_dark, c.standings_dark_font, "This is the dark shadow and font"},
        {c.standings_background, c.standings_font, "This is how your standings would look like"},
        {c.standings_light, c.standings_light_font, "With alternating rows"},
        {c.standings_background, c.standings_font, "The first rows have the background color and font"},
        {c.standings_light, c.standings_light_font, "The alternating rows with this light shadow and font"},
        {c.standings_background, c.standings_font, "The alternating rows with this light shadow and font"},
    };
    for (const auto& s : standings) {
        page.BeginRow(s.background);
        page.WriteCell(Font(s.font, s.text), "", -1, "", -1, -1, false);
        page.EndRow();
    }
    page.EndTable();

    page.WriteHorizontalRule(c.standings_font);
    page.WriteLine(CString::Sprintf("<h3>%s</h3>", Font(c.standings_font, "This is a sample bracket")));
    // The bracket grid: each cell is text / font colour / background, with
    // B the background, S the shadow, M the main font, F the bracket font
    // and "" a blank cell.
    enum Colour { B, S, M, F };
    const CString* colour[] = {&c.bracket_background, &c.bracket_shadow, &c.bracket_main_font, &c.bracket_font};
    struct Cell {
        const char* text;
        Colour font, back;
    };
    const Cell blankB{"", B, B}, blankF{"", F, S}, blankM{"", M, B};
    const Cell bracket[9][5] = {
        {blankB, blankB, blankB, blankB, blankB},
        {{"Team1", F, S}, blankF, blankM, blankM, blankM},
        {{"G1 - Date - Time - Field", M, B}, blankF, {"Winner Game 1", F, S}, blankF, blankM},
        {{"Team2", F, S}, blankF, blankM, blankF, blankM},
        {blankM, blankM, {"G3 - Date - Time - Field", M, B}, blankF, {"Winner Game 3", F, S}},
        {{"Team3", F, S}, blankF, blankM, blankF, blankM},
        {{"G2 - Date - Time - Field", M, B}, blankF, {"Winner Game 2", F, S}, blankF, blankM},
        {{"Team4", F, S}, blankF, blankM, blankM, blankM},
        {blankB, blankB, blankB, blankB, blankB},
    };
    page.BeginTable(-1, -1, 0, 100, -1, true, "");
    for (const auto& row : bracket) {
        page.BeginRow("");
        for (const Cell& cell : row)
            page.WriteCell(Font(*colour[cell.font], *cell.text ? cell.text : "&nbsp;"), *colour[cell.back], -1,
                           "center", -1, -1, false);
        page.EndRow();
    }
    page.EndTable();

    page.BeginRightParagraph();
    page.WriteLine(Font(c.hyperlink, "Hyperlink"));
    page.WriteLineBreak();
    page.WriteLine(Font(c.active_link, "Active Hyperlink"));
    page.WriteLineBreak();
    page.WriteLine(Font(c.visited_link, "Visited Hyperlink"));
    page.WriteLineBreak();
    page.EndParagraph();
    page.EndCenter();
    return page.Close();
}

void CWebColorSettings::StartColor(const CString& strText, bool bBlackDefault, int& nRed, int& nGreen, int& nBlue) {
    nRed = nGreen = nBlue = bBlackDefault ? 0 : 255;
    const char* p = strText;
    if (strText.GetLength() != 7 || p[0] != '#') return;
    nRed = HexPair(p[1], p[2]);
    nGreen = HexPair(p[3], p[4]);
    nBlue = HexPair(p[5], p[6]);
}

CString CWebColorSettings::ColorText(int nRed, int nGreen, int nBlue) {
    return CString::Sprintf("#%02x%02x%02x", nRed & 0xff, nGreen & 0xff, nBlue & 0xff);
}
