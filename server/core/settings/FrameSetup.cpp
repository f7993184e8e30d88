/*
 * Checks, stores and previews the look of the site's frame pages, and puts logo files in place.
 * Save runs Check on the entered values, writes them in a transaction and only then updates the
 * caller's loaded values and the shared g_WebSettings, which Read refreshes and returns.
 * WritePreview works from the settings passed to it and applies the same logo and link rules as
 * Check, so unsaved or older values cannot put other kinds into the pages. ChooseLogo only handles
 * the files and returns the new name; storing that name is left to a later Save.
 */
#include "server/core/settings/FrameSetup.h"

#include <filesystem>
#include <system_error>

#include "dbcore/VkColumnCopy.h"
#include "desktop/core/TransactionWork.h"
#include "util/HtmlFile.h"
#include "platform/Notice.h"
#include "data/QBWebSettingsValue.h"

namespace fs = std::filesystem;

namespace {

// The cast matters where char is signed: without it, bytes from 0x80 up, as in accented letters,
// would be negative and count as control characters.
bool HasControlCharacter(const CString& strText) {
    for (char c : strText.str())
        if (static_cast<unsigned char>(c) < 0x20) return true;
    return false;
}

bool BeginsWithNoCase(const CString& strText, const char* pszStart) {
    CString start = strText.Left(static_cast<int>(std::char_traits<char>::length(pszStart)));
    start.MakeLower();
    return start == pszStart;
}

// A font tag around ready HTML, its colour written only when it is one.
CString Font(const CString& strColour, const CString& strHtml) {
    // strHtml goes in as it is, so stored text has to pass through HtmlEscape before it gets here.
    return CString::Sprintf("<font color=\"%s\">%s</font>", HtmlColour(strColour), strHtml);
}

// A link written as the pages write it, or nothing when it is of another
// kind.
CString AllowedLink(const CString& strLink) { return CFrameSetup::IsAllowedLink(strLink) ? strLink : CString(); }

CString PlainLogo(const CString& strLogo) { return CFrameSetup::IsPlainLogoName(strLogo) ? strLogo : CString(); }

// Copies src to the folder under name; false with strError when it fails.
// A file that is already the destination is left as it is.
bool CopyInto(const fs::path& src, const fs::path& folder, const CString& strName, bool bAskToReplace,
              CString& strError) {
    // The error code keeps these calls from throwing. A folder that could not be made is not
    // reported here; the copy below then fails and supplies the message.
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path dst = folder / strName.str();
    // Happens when the user picks a logo straight from the destination folder; copying a file onto
    // itself would be an error.
    if (fs::exists(dst, ec) && fs::equivalent(src, dst, ec)) return true;
    // Answering No still returns true: the file already there is kept and counts as in place, so
    // the choice of the logo goes on under that name.
    if (bAskToReplace && fs::exists(dst, ec) &&
        AfxMessageBox("File already exist in QbServer directory. Do you want to replace existing file.",
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
        return true;
    ec.clear();
    fs::copy_file(src, dst, fs::copy_options::overwrite_existing, ec);
    if (!ec) return true;
    strError.Format("Could not copy '%s' into %s: %s", strName, CString(folder.string()), CString(ec.message()));
    return false;
}

}  // namespace

// Two dots are refused anywhere in the name, so "a..b.png" fails as well as "..". An empty name
// passes, and callers that need a file must test for it themselves.
bool CFrameSetup::IsPlainLogoName(const CString& strName) {
    return strName.Find('/') < 0 && strName.Find('\\') < 0 && strName.Find("..") < 0 && strName != "." &&
           !HasControlCharacter(strName);
}

bool CFrameSetup::IsAllowedLink(const CString& strLink) {
    if (strLink.IsEmpty()) return true;
    if (HasControlCharacter(strLink)) return false;
    return strLink.Find("www.") == 0 || BeginsWithNoCase(strLink, "http://") ||
           BeginsWithNoCase(strLink, "https://") || BeginsWithNoCase(strLink, "mailto:");
}

CString CFrameSetup::Check(const CQBWebSettingsValue& v, const std::function<bool(const char*)>& include) {
    // An empty include means that every field is checked.
    const auto checked = [&](const char* column) { return !include || include(column); };
    CString lines;
    // The table holds references into v, not copies, so it must not outlive this call. The column
    // names are what include is asked about; the labels appear in the message.
    const struct {
        const CString& value;
        const char* column;
        const char* label;
    } colours[] = {{v.banner_background, "banner_background", "Background Color (Banner Frame)"},
                   {v.banner_font, "banner_font", "Font Color (Banner Frame)"},
                   {v.content_background, "content_background", "Background Color (Content Frame)"},
                   {v.content_font, "content_font", "Font Color (Content Frame)"},
                   {v.content_hyperlink, "content_hyperlink", "Hyperlink Color (Content Frame)"}};
    for (const auto& c : colours)
        if (checked(c.column) && !VkIsColourValue(c.value))
            lines.AppendFormat("%s is not a colour: use #rrggbb, #rgb or leave it empty.\r\n", c.label);
    const struct {
        const CString& logo;
        const CString& link;
        const char* logoColumn;
        const char* linkColumn;
        const char* name;
    } logos[] = {{v.first_logo, v.hyperlink_one, "first_logo", "hyperlink_one", "First Logo"},
                 {v.second_logo, v.hyperlink_two, "second_logo", "hyperlink_two", "Second Logo"}};
    for (const auto& l : logos) {
        if (checked(l.logoColumn) && !IsPlainLogoName(l.logo))
            lines.AppendFormat("%s must be a file name without a folder.\r\n", l.name);
        if (checked(l.linkColumn) && !IsAllowedLink(l.link))
            lines.AppendFormat("The hyperlink of the %s must begin with http://, https://, mailto: or www.\r\n",
                               l.name);
    }
    return lines;
}

CQBWebSettingsValue CFrameSetup::Read() {
    g_WebSettings.Refresh(CQBWebSettingsValue::Frames);
    return g_WebSettings;
}

// The order is check, merge, write, then update memory. A refusal by Check returns before the
// transaction, with both flags still false.
bool CFrameSetup::Save(CQBWebSettingsValue& loaded, const CQBWebSettingsValue& entered, CString& strError,
                       bool* pFromDatabase, bool* pStale, const std::function<bool(const char*)>& asLoaded) {
    if (pFromDatabase) *pFromDatabase = false;
    if (pStale) *pStale = false;
    // What the pane shows as it loaded it is written back as stored: only
    // what was edited is checked.
    strError = Check(entered, asLoaded ? [&](const char* column) { return !asLoaded(column); }
                                       : std::function<bool(const char*)>());
    if (!strError.IsEmpty()) return false;
    CQBWebSettingsValue values = entered;
    // Done after the check and before the comparison. If the stored first_logo is "old/a.png" and
    // only the banner font was edited, the logo is neither refused nor rewritten, because its
    // column comes back from loaded unchanged.
    if (asLoaded) VkCopyColumns(values.MainRow(), loaded.MainRow(), asLoaded);
    // Starts as true so that a failure that occurs before values.Save can set it, such as one in
    // the transaction itself, counts as the database's.
    bool fromDatabase = true;
    // Nothing changed writes nothing and takes no lock.
    const bool ok = !values.Changes(CQBWebSettingsValue::Frames, loaded) ||
                    VkRunInTransaction(strError, [&](CDatabase& db) {
                        return values.Save(db, CQBWebSettingsValue::Frames, loaded, strError, &fromDatabase, pStale);
                    });
    if (!ok) {
        if (pFromDatabase) *pFromDatabase = fromDatabase;
        return false;
    }
    // loaded must follow the stored row: the next Save compares against it, and an old copy would
    // make the user's own save look like a change by somebody else.
    loaded.TakeParts(values, CQBWebSettingsValue::Frames);
    g_WebSettings.TakeParts(values, CQBWebSettingsValue::Frames);
    return true;
}

CString CFrameSetup::PreviewFolder() { return g_strProgramFolder + "/previews"; }

CString CFrameSetup::PagesFolder() { return WebPageFolder(g_WebSettings.page_directory, g_strProgramFolder); }

bool CFrameSetup::WritePreview(const CString& strFolder, const CQBWebSettingsValue& s) {
    std::error_code ec;
    fs::create_directories(strFolder.str(), ec);
    const char* const kTitle = "Web Page Preview";
    bool ok = true;

    CHtmlFile banner(strFolder + "/banner.html");
    banner.WriteHeader(kTitle, s.banner_background, s.hyperlink, s.visited_link, s.active_link, false, "", "main");
    banner.BeginCenter();
    banner.BeginTable(0, -1, -1, 100, -1, true, "");
    banner.BeginRow("");
    banner.WriteCell(HtmlLogoCell(PlainLogo(s.first_logo), AllowedLink(s.hyperlink_one), 75, 60), "", 20, "center",
                     -1, -1, true);
    banner.WriteCell(CString::Sprintf("<h1><a href=\"qbhome.html\">%s</a></h1>",
                                      Font(s.banner_font, HtmlEscape(s.company_name))),
                     "", 60, "center", -1, -1, true);
    banner.WriteCell(HtmlLogoCell(PlainLogo(s.second_logo), AllowedLink(s.hyperlink_two), 60, 60), "", 20, "center",
                     -1, -1, true);
    banner.EndRow();
    banner.EndTable();
    banner.EndCenter();
    banner.WriteEnd(false);
    // Close stands on the left so that it runs even when ok is already false; the other way round,
    // an earlier failure would skip closing this page.
    ok = banner.Close() && ok;

    CHtmlFile content(strFolder + "/content.html");
    content.WriteHeader(kTitle, s.content_background, "", "", "", false, "", "");
    const struct {
        bool term;
        const char* text;
    } lines[] = {{true, "Spring Term"}, {false, "Softball"},      {false, "Volleyball"},
                 {true, "Fall Term"},   {false, "Flag Football"}, {false, "Soccer"}};
    for (size_t i = 0; i < std::size(lines); ++i) {
        if (lines[i].term)
            content.WriteLine(Font(s.content_font, CString::Sprintf("<h2>%s</h2>", lines[i].text)));
        else
            content.WriteLine(Font(s.content_hyperlink, CString::Sprintf("&nbsp;&nbsp;&nbsp;%s", lines[i].text)));
        // Breaks go between the lines only: six lines get five breaks.
        if (i + 1 < std::size(lines)) content.WriteLineBreak();
    }
    content.WriteEnd(false);
    ok = content.Close() && ok;

    CHtmlFile home(strFolder + "/qbhome.html");
    home.WriteHeader(kTitle, s.standings_background, s.hyperlink, s.visited_link, s.active_link, false, "", "");
    home.WriteLine(Font(s.standings_font, HtmlEscape(s.message)));
    home.WriteLineBreak();
    home.BeginRightParagraph();
    home.WriteLine(Font(s.standings_font, "Contact: " + HtmlEscape(s.contact_name)));
    home.WriteLineBreak();
    // Escaped once and used twice below, in the link's address and as its visible text.
    const CString email = HtmlEscape(s.email_address);
    home.WriteLine(Font(s.standings_font, CString::Sprintf("Email: <a href=\"mailto:%s\">%s</a>", email, email)));
    home.WriteLineBreak();
    if (!s.home_page.IsEmpty()) {
        const CString target = HtmlLinkTarget(
            IsAllowedLink(s.home_page) && s.home_page.Find("www.") == 0 ? "http://" + s.home_page
                                                                            : AllowedLink(s.home_page));
        const CString text = HtmlEscape(s.home_page);
        home.WriteLine(Font(s.standings_font,
                            target.IsEmpty() ? text : CString::Sprintf("<a href=\"%s\">%s</a>", target, text)));
        home.WriteLineBreak();
    }
    home.EndParagraph();
    home.WriteEnd(false);
    ok = home.Close() && ok;

    CHtmlFile frames(strFolder + "/leagues.html");
    frames.WriteHeader(kTitle, "", "", "", "", true, "", "");
    frames.WriteLine(kHtmlFrameSet);
    frames.WriteEnd(true);
    ok = frames.Close() && ok;
    return ok;
}

// Runs in three stages: validate the chosen file, copy it to both folders, then remove the old
// logo. strNewName is set only after both copies succeeded.
bool CFrameSetup::ChooseLogo(const CString& strCurrent, const CString& strOther, const CString& strChosenPath,
                             CString& strNewName, CString& strError) {
    strError.Empty();
    const fs::path chosen(strChosenPath.str());
    const CString name(chosen.filename().string());
    // The empty name is tested separately because IsPlainLogoName accepts it; a path that ends in
    // a separator has no file name.
    if (name.IsEmpty() || !IsPlainLogoName(name)) {
        strError.Format("'%s' cannot be a logo: choose a file whose name has no '..'.", name);
        return false;
    }
    std::error_code ec;
    // Also false for a folder, a missing file or one whose state cannot be read, so all of these
    // end here.
    if (!fs::is_regular_file(chosen, ec)) {
        strError.Format("Could not read '%s'.", strChosenPath);
        return false;
    }
    const fs::path previews(PreviewFolder().str());
    const fs::path pages(PagesFolder().str());
    // The new file is in place in both folders before the old one goes.
    if (!CopyInto(chosen, previews, name, true, strError)) return false;
    if (!CopyInto(chosen, pages, name, false, strError)) return false;
    strNewName = name;

    // The names saved in g_WebSettings count as in use because this choice is not stored yet: if
    // the user never saves, the site still refers to the old file.
    const bool inUse = strCurrent == name || strCurrent == strOther || strCurrent == g_WebSettings.first_logo ||
                       strCurrent == g_WebSettings.second_logo;
    // The old name is joined to both folders for deletion, so one with a folder or ".." in it
    // could reach a file elsewhere and is left alone.
    if (strCurrent.IsEmpty() || !IsPlainLogoName(strCurrent) || inUse) return true;
    const fs::path oldPreview = previews / strCurrent.str();
    if (fs::exists(oldPreview, ec) &&
        AfxMessageBox(CString::Sprintf("Delete '%s' from the QbServer directory.", strCurrent),
                      MB_YESNO | MB_ICONQUESTION) == IDYES)
        fs::remove(oldPreview, ec);
    // The result is not looked at: an old file that cannot be removed does not undo the choice, as
    // the new logo is already in place.
    fs::remove(pages / strCurrent.str(), ec);
    return true;
}
