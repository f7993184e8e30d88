// The footer of the pages: the league's contact lines.
#include "web/WebPages.h"
#include "web/WebRun.h"

// Writes the right-aligned contact block from the run's web settings: contact name, mail link and,
// when one is set, the home page.
void WritePageFooter(CWebRun& run, CHtmlFile page) {
    const CWebPageSettings& s = run.settings;
    page.BeginRightParagraph();
    page.WriteLine(FontText(s.standings_font, "Contact: " + HtmlEscape(s.contact_name)));
    page.WriteLineBreak();
    const CString email = HtmlEscape(s.email_address);
    page.WriteLine(FontText(s.standings_font, "Email: <a href=\"mailto:" + email + "\">" + email + "</a>"));
    page.WriteLineBreak();
    if (!s.home_page.IsEmpty()) {
        const CString target = HtmlLinkTarget(s.home_page.Find("www.") == 0 ? "http://" + s.home_page : s.home_page);
        const CString text = HtmlEscape(s.home_page);
        if (target.IsEmpty())  // not a web address: shown, not linked
            page.WriteLine(FontText(s.standings_font, text));
        else
            page.WriteLine(
                FontText(s.standings_font, "<a href=\"" + target + "\" target=\"_parent\">" + text + "</a>"));
        page.WriteLineBreak();
    }
    page.EndParagraph();
}
