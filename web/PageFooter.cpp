// The footer of the pages: the league's contact lines.
#include "WebPages.h"

void WritePageFooter(CHtmlFile page) {
    const CWebPageSettings& s = g_pageSettings;
    page.BeginRightParagraph();
    page.WriteLine(CString::Sprintf("<font color=\"%s\">Contact: %s</font>", s.standings_font,
                                    HtmlEscape(s.contact_name)));
    page.WriteLineBreak();
    const CString email = HtmlEscape(s.email_address);
    page.WriteLine(CString::Sprintf("<font color=\"%s\">Email: <a href=\"mailto:%s\">%s</a></font>", s.standings_font,
                                    email, email));
    page.WriteLineBreak();
    if (!s.home_page.IsEmpty()) {
        const CString target = HtmlLinkTarget(s.home_page.Find("www.") == 0 ? "http://" + s.home_page : s.home_page);
        const CString text = HtmlEscape(s.home_page);
        if (target.IsEmpty())  // not a web address: shown, not linked
            page.WriteLine(CString::Sprintf("<font color=\"%s\">%s</font>", s.standings_font, text));
        else
            page.WriteLine(CString::Sprintf("<font color=\"%s\"><a href=\"%s\" target=\"_parent\">%s</a></font>",
                                            s.standings_font, target, text));
        page.WriteLineBreak();
    }
    page.EndParagraph();
}
