#include "HtmlFile.h"

#include <cerrno>
#include <cctype>
#include <cstring>
#include <string>

#include "Notice.h"

// The page is kept in memory and goes to the file in one write when it is
// closed.
struct CHtmlFile::File {
    CString path;
    FILE* fp = nullptr;
    bool failed = false;
    std::string text;
    bool Close() {
        if (!fp) return true;
        bool ok = text.empty() || std::fwrite(text.data(), 1, text.size(), fp) == text.size();
        ok = std::fclose(fp) == 0 && ok;
        fp = nullptr;
        std::string().swap(text);
        return ok;
    }
    ~File() { Close(); }
};

CHtmlFile::CHtmlFile(const CString& strPath) : m_file(std::make_shared<File>()) {
    m_file->path = strPath;
    std::remove(strPath);
    m_file->fp = std::fopen(strPath, "wb");
    if (m_file->fp) std::setvbuf(m_file->fp, nullptr, _IONBF, 0);  // the page is written whole at the close
    if (!m_file->fp) {
        m_file->failed = true;
        AfxMessageBox(CString::Sprintf("Could not open HTML file.\n%s: %s", strPath, std::strerror(errno)),
                      MB_OK | MB_ICONSTOP);
    }
}

CHtmlFile::~CHtmlFile() = default;

bool CHtmlFile::Close() {
    if (!m_file->Close()) m_file->failed = true;
    return !m_file->failed;
}

bool CHtmlFile::Failed() const { return m_file->failed; }
bool CHtmlFile::IsOpen() const { return m_file->fp != nullptr; }
const CString& CHtmlFile::GetPath() const { return m_file->path; }

void CHtmlFile::Write(const CString& strText) {
    if (!m_file->fp) return;  // not created, or closed: the text is lost
    m_file->text.append(strText.GetString(), static_cast<size_t>(strText.GetLength()));
}

namespace {

CString Attribute(const char* name, const CString& value) {
    return value.IsEmpty() ? CString() : CString::Sprintf(" %s=\"%s\"", name, value);
}

CString SizeAttributes(int nWidth, int nHeight, bool bPercent) {
    CString text;
    if (nWidth >= 0) text += CString::Sprintf(bPercent ? " width=\"%d%%\"" : " width=\"%d\"", nWidth);
    if (nHeight >= 0) text += CString::Sprintf(bPercent ? " height=\"%d%%\"" : " height=\"%d\"", nHeight);
    return text;
}

}  // namespace

void CHtmlFile::WriteHeader(CString strTitle, CString strBackground, CString strLink, CString strVisitedLink,
                            CString strActiveLink, bool bNoBody, CString strSortTableID, CString strBaseTarget) {
    Write("<html>\r\n\r\n");
    Write("<head>\r\n");
    Write("<meta http-equiv=\"Content-Language\" content=\"en-us\">\r\n");
    Write("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n");
    Write("<meta name=\"GENERATOR\" content=\"Vellkamp\">\r\n");
    Write(CString::Sprintf("<title>%s</title>\r\n", HtmlEscape(strTitle)));
    if (!strBaseTarget.IsEmpty()) Write(CString::Sprintf("<base target=\"%s\">\r\n", HtmlEscape(strBaseTarget)));
    Write("</head>\r\n\r\n");
    if (bNoBody) return;
    CString body = "<body";
    const CString id = HtmlEscape(strSortTableID);
    if (!id.IsEmpty()) body += CString::Sprintf(" onLoad='initTable(\"%s\");'", id);
    body += Attribute("bgcolor", HtmlColour(strBackground));
    body += Attribute("link", HtmlColour(strLink));
    body += Attribute("vlink", HtmlColour(strVisitedLink));
    body += Attribute("alink", HtmlColour(strActiveLink));
    body += id.IsEmpty() ? ">\r\n\r\n" : ">\r\n\r\n<SCRIPT SRC=\"sortTable.js\"></SCRIPT>\r\n\r\n";
    Write(body);
}

void CHtmlFile::WriteEnd(bool bNoBody) {
    if (!bNoBody) Write("</body>\r\n\r\n");
    Write("</html>");
}

void CHtmlFile::WriteLine(CString strText) { Write(strText + "\r\n"); }
void CHtmlFile::WriteLineBreak() { Write("<br>\r\n"); }

void CHtmlFile::WriteHorizontalRule(CString strColour) {
    const CString colour = HtmlColour(strColour);
    Write(colour.IsEmpty() ? CString("<hr>\r\n") : CString::Sprintf("<hr color=\"%s\">\r\n", colour));
}

void CHtmlFile::BeginCenter() { Write("<center>\r\n"); }
void CHtmlFile::EndCenter() { Write("</center>\r\n"); }
void CHtmlFile::BeginRightParagraph() { Write("<p align=\"right\">\r\n"); }
void CHtmlFile::EndParagraph() { Write("</p>\r\n"); }

void CHtmlFile::BeginTable(int nBorder, int nCellPadding, int nCellSpacing, int nWidth, int nHeight, bool bPercent,
                           CString strTableID) {
    CString text = "<table";
    text += Attribute("ID", HtmlEscape(strTableID));
    if (nBorder >= 0) text += CString::Sprintf(" border=\"%d\"", nBorder);
    if (nCellPadding >= 0) text += CString::Sprintf(" cellpadding=\"%d\"", nCellPadding);
    if (nCellSpacing >= 0) text += CString::Sprintf(" cellspacing=\"%d\"", nCellSpacing);
    text += SizeAttributes(nWidth, nHeight, bPercent);
    text += ">\r\n";
    Write(text);
}

void CHtmlFile::EndTable() { Write("</table>\r\n"); }

void CHtmlFile::BeginRow(CString strBackground) {
    const CString colour = HtmlColour(strBackground);
    Write(colour.IsEmpty() ? CString("  <tr>\r\n") : CString::Sprintf("  <tr bgcolor=\"%s\">\r\n", colour));
}

void CHtmlFile::EndRow() { Write("  </tr>\r\n"); }

void CHtmlFile::WriteCell(CString strText, CString strBackground, int nWidth, CString strAlign, int nHeight,
                          int nColSpan, bool bPercent) {
    CString text = "    <td";
    text += SizeAttributes(nWidth, nHeight, bPercent);
    text += Attribute("align", HtmlEscape(strAlign));
    if (nColSpan >= 0) text += CString::Sprintf(" colspan=\"%d\"", nColSpan);
    text += Attribute("bgcolor", HtmlColour(strBackground));
    text += CString::Sprintf(">%s</td>\r\n", strText);
    Write(text);
}

void CHtmlFile::WriteHeaderCell(CString strText, CString strBackground, int nWidth, CString strAlign, int nHeight,
                                bool bPercent) {
    CString text = "    <th";
    text += SizeAttributes(nWidth, nHeight, bPercent);
    text += Attribute("align", HtmlEscape(strAlign));
    text += Attribute("bgcolor", HtmlColour(strBackground));
    text += CString::Sprintf(">%s</th>\r\n", strText);
    Write(text);
}

// ---- text helpers

CString HtmlEscape(const CString& strText) {
    const std::string& in = strText.str();
    if (in.find_first_of("&<>\"'") == std::string::npos) return strText;
    std::string out;
    out.reserve(in.size() + 16);
    for (char c : in) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return CString(std::move(out));
}

CString HtmlColour(const CString& strColour) {
    const std::string& v = strColour.str();
    if ((v.size() != 4 && v.size() != 7) || v[0] != '#') return CString();
    for (size_t i = 1; i < v.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return CString();
    return strColour;
}

CString HtmlLinkTarget(const CString& strTarget, bool bBlanksAsPercent20) {
    CString target = strTarget;
    target.Trim();
    // A scheme is the letters, digits, '+', '-' or '.' before the first ':'
    // that comes before any '/', '?' or '#'.
    const std::string& s = target.str();
    const size_t colon = s.find(':');
    if (colon != std::string::npos && s.find_first_of("/?#") > colon) {
        CString scheme(s.substr(0, colon));
        scheme.MakeLower();
        if (scheme != "http" && scheme != "https" && scheme != "mailto" && scheme != "ftp") return CString();
    }
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20) return CString();
    if (bBlanksAsPercent20) target.Replace(" ", "%20");
    return HtmlEscape(target);
}

CString HtmlLogoCell(const CString& strLogo, const CString& strLink, int nWidth, int nHeight) {
    const CString image = HtmlLinkTarget(strLogo, true);
    if (image.IsEmpty()) return "&nbsp;";
    const CString img =
        CString::Sprintf("<img src=\"%s\" border=\"0\" width=\"%d\" height=\"%d\">", image, nWidth, nHeight);
    const CString link = HtmlLinkTarget(strLink.Find("www.") == 0 ? "http://" + strLink : strLink, true);
    if (link.IsEmpty()) return img;
    return CString::Sprintf("<a href=\"%s\">%s</a>", link, img);
}
