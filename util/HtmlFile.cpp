#include "util/HtmlFile.h"

#include <array>

#include <cerrno>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "platform/FileReplacement.h"
#include "platform/Notice.h"
#include "platform/WorkerThread.h"

namespace {

// Writes the page's text to its file through the replacement (created
// here when it was not before): false, with the failure's reason, when the
// page is not in place; bCreated false when its file could not be made at
// its name (the temporary file could not be created or not be renamed).
bool WritePageFile(CFileReplacement& file, const CString& path, std::string_view text, bool& bCreated,
                   CString& strReason, const CHtmlPageStepHook* hook) {
    bCreated = true;
    if (!file.IsCreated() && !file.Create(path.str())) {
        bCreated = false;
        strReason = std::strerror(errno);
        return false;
    }
    if (const int injected = hook ? (*hook)(CHtmlPageStep::Writing, path) : 0) {
        file.Abandon();
        strReason = std::strerror(injected);
        return false;
    }
    if (!file.Write(text)) {
        strReason = std::strerror(errno);
        return false;
    }
    if (!file.Rename()) {
        bCreated = false;
        strReason = std::strerror(errno);
        return false;
    }
    if (hook) (*hook)(CHtmlPageStep::Written, path);
    return true;
}

}  // namespace


// ------------------------------------------------------------ write-behind

namespace {

// The pages waiting for the thread hold at most this much text; a page
// closed beyond it waits for room.
constexpr size_t kWriteBehindBytes = 8u << 20;

}  // namespace

struct CHtmlWriteBehind::State {
    struct Page {
        CString path;
        std::string text;
        std::shared_ptr<const CHtmlPageStepHook> hook;
    };
    CWorkQueue<Page> queue;
    std::vector<Failure> failures;  // under the queue's lock

    void Write(Page& page) {
        Failure failure{page.path, true, CString()};
        CFileReplacement file;
        bool written = false;
        if (!RunCatching([&] { written = WritePageFile(file, page.path, page.text, failure.created, failure.reason,
                                                           page.hook.get()); },
                         failure.reason))
            failure.created = true;
        else if (written)
            return;
        std::lock_guard<std::mutex> lock(queue.mutex);
        failures.push_back(std::move(failure));
    }
    void Add(const CString& path, std::string&& text, std::shared_ptr<const CHtmlPageStepHook> hook) {
        const size_t size = text.size();
        queue.Add({path, std::move(text), std::move(hook)}, size);
    }
    // Waits for the pages closed so far: the failures since the last call.
    std::vector<Failure> Drain() {
        queue.WaitIdle();
        std::vector<Failure> drained;
        {
            std::lock_guard<std::mutex> lock(queue.mutex);
            drained = std::exchange(failures, {});
        }
        for (const CString& reason : queue.TakeFailures()) drained.push_back({CString(), true, reason});
        return drained;
    }
};

CHtmlWriteBehind::CHtmlWriteBehind() : m_state(std::make_shared<State>()) {
    State& st = *m_state;
    st.queue.StartWork([&st](State::Page& page) { st.Write(page); }, kWriteBehindBytes);
}

CHtmlWriteBehind::~CHtmlWriteBehind() {
    m_state->queue.Stop();
    // Pages closed from now on are written at once.
    m_state.reset();
}

std::vector<CHtmlWriteBehind::Failure> CHtmlWriteBehind::Wait() { return m_state->Drain(); }

void CHtmlFile::NoticeNotCreated(const CString& strPath, const CString& strReason) {
    AfxMessageBox(CString::Sprintf("Could not open HTML file.\n%s: %s", strPath, strReason), MB_OK | MB_ICONSTOP);
}

// ------------------------------------------------------------------ pages

// The page is kept in memory and goes to its file in one write when it is
// closed (by the write-behind thread when one was running as it was made).
struct CHtmlFile::File {
    CString path;
    CFileReplacement file;  // written directly: created with the page
    std::weak_ptr<CHtmlWriteBehind::State> behind;  // the page goes there when closed
    bool writesBehind = false;  // made for a write-behind
    bool closed = false;
    bool failed = false;
    bool noticed = false;  // the failure was shown as the notice of a file not created
    CString reason;  // of the failure
    std::string text;
    std::shared_ptr<const CHtmlPageStepHook> hook;  // of its sink
    bool Close() {
        if (!IsOpen()) return true;
        closed = true;
        const std::shared_ptr<CHtmlWriteBehind::State> to = std::exchange(behind, {}).lock();
        std::string page = std::exchange(text, std::string());
        if (hook) (*hook)(Step::Closed, path);
        if (to) {
            to->Add(path, std::move(page), hook);
            return true;
        }
        // Written directly, or outlived the thread: written here.
        bool created = true;
        if (WritePageFile(file, path, page, created, reason, hook.get())) return true;
        if (!created) {
            NoticeNotCreated(path, reason);
            noticed = true;
        }
        return false;
    }
    void Abandon() {
        closed = true;
        behind.reset();
        std::string().swap(text);
        file.Abandon();
    }
    bool IsOpen() const { return !closed && (file.IsCreated() || writesBehind); }
    ~File() {
        CString ignored;
        RunCatching([this] { Close(); }, ignored);
    }
};

CHtmlFile::CHtmlFile(const CString& strPath, CHtmlPageSink& sink) : m_file(std::make_shared<File>()) {
    m_file->path = strPath;
    m_file->hook = sink.StepHookForTesting();
    if (sink.WritesBehind()) {
        m_file->behind = static_cast<CHtmlWriteBehind&>(sink).m_state;
        m_file->writesBehind = true;
        return;
    }
    CreatePageFile();
}

CHtmlFile::CHtmlFile(const CString& strPath) : m_file(std::make_shared<File>()) {
    m_file->path = strPath;
    CreatePageFile();
}

void CHtmlFile::CreatePageFile() {
    const CString& strPath = m_file->path;
    if (!m_file->file.Create(strPath.str())) {
        m_file->failed = true;
        m_file->reason = std::strerror(errno);
        NoticeNotCreated(strPath, m_file->reason);
        m_file->noticed = true;
    }
}

CHtmlFile::~CHtmlFile() = default;

bool CHtmlFile::Close() {
    if (!m_file->Close()) m_file->failed = true;
    return !m_file->failed;
}

void CHtmlFile::Abandon() {
    if (m_file->IsOpen()) m_file->failed = true;
    m_file->Abandon();
}

bool CHtmlFile::Failed() const { return m_file->failed; }
const CString& CHtmlFile::FailureReason() const { return m_file->reason; }
bool CHtmlFile::FailureNoticed() const { return m_file->noticed; }
bool CHtmlFile::IsOpen() const { return m_file->IsOpen(); }
const CString& CHtmlFile::GetPath() const { return m_file->path; }

std::string* CHtmlFile::Text() { return m_file->IsOpen() ? &m_file->text : nullptr; }

void CHtmlFile::Write(std::string_view text) {
    if (std::string* out = Text()) out->append(text);
}

namespace {

bool IsColourValue(const std::string& v) {
    if ((v.size() != 4 && v.size() != 7) || v[0] != '#') return false;
    for (size_t i = 1; i < v.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
    return true;
}

// Bytes that may start a character the text does not keep as it stands:
// the five that become entities, control characters (C0 other than tab
// and line ends, DEL) and the lead bytes of C1 controls (C2) and of the
// direction characters (D8 for U+061C, E2 for U+200E, U+200F, U+202A to
// U+202E and U+2066 to U+2069).
constexpr std::array<bool, 256> kSpecialBytes = [] {
    std::array<bool, 256> special{};
    for (unsigned char c : {'&', '<', '>', '"', '\''}) special[c] = true;
    for (int c = 0; c < 0x20; ++c) special[c] = c != '\t' && c != '\n' && c != '\r';
    for (int c : {0x7F, 0xC2, 0xD8, 0xE2}) special[c] = true;
    return special;
}();

// The position of the first byte to look at, npos for none.
size_t FindEscape(const std::string& in, size_t from) {
    for (size_t i = from; i < in.size(); ++i)
        if (kSpecialBytes[static_cast<unsigned char>(in[i])]) return i;
    return std::string::npos;
}

// The character at i (its lead byte special): a control character to leave
// out, a direction character, or neither.
enum class CharKind { Other, Control, Direction, IsolateStart, IsolateEnd };
CharKind KindAt(const std::string& in, size_t i, size_t& length) {
    const auto byte = [&](size_t k) { return k < in.size() ? static_cast<unsigned char>(in[k]) : 0u; };
    const unsigned c = byte(i), c1 = byte(i + 1), c2 = byte(i + 2);
    length = 1;
    if (c < 0x20 || c == 0x7F) return CharKind::Control;
    if (c == 0xC2 && c1 >= 0x80 && c1 <= 0x9F) {  // U+0080 to U+009F
        length = 2;
        return CharKind::Control;
    }
    if (c == 0xD8 && c1 == 0x9C) {  // U+061C
        length = 2;
        return CharKind::Direction;
    }
    if (c == 0xE2 && c1 == 0x80 && (c2 == 0x8E || c2 == 0x8F || (c2 >= 0xAA && c2 <= 0xAE))) {
        length = 3;
        return CharKind::Direction;
    }
    if (c == 0xE2 && c1 == 0x81 && c2 >= 0xA6 && c2 <= 0xA9) {
        length = 3;
        return c2 == 0xA9 ? CharKind::IsolateEnd : CharKind::IsolateStart;
    }
    return CharKind::Other;
}

// Appends the text with control characters other than tab and line ends
// left out and, when bEscape, & < > " ' as entities. A text with direction
// characters stands between U+2068 and U+2069 (an isolate of its own,
// closed whatever the text opened), so that its marks cannot turn the text
// around it; an isolate end without its start in the text is left out, so
// that it cannot end the isolate early.
void AppendPageText(std::string& out, const std::string& in, bool bEscape) {
    const size_t start = out.size();
    bool direction = false;
    int openIsolates = 0;
    size_t done = 0;
    for (size_t i = FindEscape(in, 0); i != std::string::npos; i = FindEscape(in, done)) {
        out.append(in, done, i - done);
        done = i + 1;
        if (bEscape) {
            switch (in[i]) {
            case '&': out += "&amp;"; continue;
            case '<': out += "&lt;"; continue;
            case '>': out += "&gt;"; continue;
            case '"': out += "&quot;"; continue;
            case '\'': out += "&#39;"; continue;
            default: break;
            }
        }
        size_t length = 1;
        const CharKind kind = KindAt(in, i, length);
        done = i + length;
        if (kind == CharKind::Control) continue;
        if (kind == CharKind::IsolateEnd && openIsolates == 0) {
            direction = true;
            continue;
        }
        if (kind == CharKind::IsolateStart) ++openIsolates;
        if (kind == CharKind::IsolateEnd) --openIsolates;
        if (kind != CharKind::Other) direction = true;
        out.append(in, i, length);
    }
    out.append(in, done, std::string::npos);
    if (direction) {
        out.insert(start, "\xE2\x81\xA8");  // U+2068
        out += "\xE2\x81\xA9";              // U+2069
    }
}

void AppendEscaped(std::string& out, const std::string& in) { AppendPageText(out, in, true); }

void AppendNumber(std::string& out, int n) {
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

// ` name="value"` with the value as given; nothing for an empty value.
void AppendAttribute(std::string& out, std::string_view name, const std::string& value) {
    if (value.empty()) return;
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
}

void AppendEscapedAttribute(std::string& out, std::string_view name, const CString& value) {
    if (value.IsEmpty()) return;
    out += ' ';
    out += name;
    out += "=\"";
    AppendEscaped(out, value.str());
    out += '"';
}

void AppendColourAttribute(std::string& out, std::string_view name, const CString& colour) {
    if (IsColourValue(colour.str())) AppendAttribute(out, name, colour.str());
}

// ` name="n"`, or ` name="n%"` when bPercent.
void AppendNumberAttribute(std::string& out, std::string_view name, int n, bool bPercent = false) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendNumber(out, n);
    out += bPercent ? "%\"" : "\"";
}

void AppendSizeAttributes(std::string& out, int nWidth, int nHeight, bool bPercent) {
    if (nWidth >= 0) AppendNumberAttribute(out, "width", nWidth, bPercent);
    if (nHeight >= 0) AppendNumberAttribute(out, "height", nHeight, bPercent);
}

}  // namespace

void CHtmlFile::WriteHeader(const CString& strTitle, const CString& strBackground, const CString& strLink,
                            const CString& strVisitedLink, const CString& strActiveLink, bool bNoBody,
                            const CString& strSortTableID, const CString& strBaseTarget) {
    std::string* out = Text();
    if (!out) return;
    *out += "<html>\r\n\r\n"
            "<head>\r\n"
            "<meta http-equiv=\"Content-Language\" content=\"en-us\">\r\n"
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
            "<meta name=\"GENERATOR\" content=\"Vellkamp\">\r\n"
            "<title>";
    AppendEscaped(*out, strTitle.str());
    *out += "</title>\r\n";
    if (!strBaseTarget.IsEmpty()) {
        *out += "<base target=\"";
        AppendEscaped(*out, strBaseTarget.str());
        *out += "\">\r\n";
    }
    *out += "</head>\r\n\r\n";
    if (bNoBody) return;
    *out += "<body";
    if (!strSortTableID.IsEmpty()) {
        *out += " onLoad='initTable(\"";
        AppendEscaped(*out, strSortTableID.str());
        *out += "\");'";
    }
    AppendColourAttribute(*out, "bgcolor", strBackground);
    AppendColourAttribute(*out, "link", strLink);
    AppendColourAttribute(*out, "vlink", strVisitedLink);
    AppendColourAttribute(*out, "alink", strActiveLink);
    *out += strSortTableID.IsEmpty() ? ">\r\n\r\n" : ">\r\n\r\n<SCRIPT SRC=\"sortTable.js\"></SCRIPT>\r\n\r\n";
}

void CHtmlFile::WriteEnd(bool bNoBody) {
    Write(bNoBody ? "</html>" : "</body>\r\n\r\n</html>");
}

void CHtmlFile::WriteLine(const CString& strText) {
    if (std::string* out = Text()) {
        *out += strText.str();
        *out += "\r\n";
    }
}

void CHtmlFile::WriteLineBreak() { Write("<br>\r\n"); }

void CHtmlFile::WriteHorizontalRule(const CString& strColour) {
    std::string* out = Text();
    if (!out) return;
    *out += "<hr";
    AppendColourAttribute(*out, "color", strColour);
    *out += ">\r\n";
}

void CHtmlFile::BeginCenter() { Write("<center>\r\n"); }
void CHtmlFile::EndCenter() { Write("</center>\r\n"); }
void CHtmlFile::BeginRightParagraph() { Write("<p align=\"right\">\r\n"); }
void CHtmlFile::EndParagraph() { Write("</p>\r\n"); }

void CHtmlFile::BeginTable(int nBorder, int nCellPadding, int nCellSpacing, int nWidth, int nHeight, bool bPercent,
                           const CString& strTableID) {
    std::string* out = Text();
    if (!out) return;
    *out += "<table";
    AppendEscapedAttribute(*out, "ID", strTableID);
    if (nBorder >= 0) AppendNumberAttribute(*out, "border", nBorder);
    if (nCellPadding >= 0) AppendNumberAttribute(*out, "cellpadding", nCellPadding);
    if (nCellSpacing >= 0) AppendNumberAttribute(*out, "cellspacing", nCellSpacing);
    AppendSizeAttributes(*out, nWidth, nHeight, bPercent);
    *out += ">\r\n";
}

void CHtmlFile::EndTable() { Write("</table>\r\n"); }

void CHtmlFile::BeginRow(const CString& strBackground) {
    std::string* out = Text();
    if (!out) return;
    *out += "  <tr";
    AppendColourAttribute(*out, "bgcolor", strBackground);
    *out += ">\r\n";
}

void CHtmlFile::EndRow() { Write("  </tr>\r\n"); }

void CHtmlFile::WriteCell(const CString& strText, const CString& strBackground, int nWidth, const CString& strAlign,
                          int nHeight, int nColSpan, bool bPercent) {
    std::string* out = Text();
    if (!out) return;
    *out += "    <td";
    AppendSizeAttributes(*out, nWidth, nHeight, bPercent);
    AppendEscapedAttribute(*out, "align", strAlign);
    if (nColSpan >= 0) AppendNumberAttribute(*out, "colspan", nColSpan);
    AppendColourAttribute(*out, "bgcolor", strBackground);
    *out += '>';
    *out += strText.str();
    *out += "</td>\r\n";
}

void CHtmlFile::WriteHeaderCell(const CString& strText, const CString& strBackground, int nWidth,
                                const CString& strAlign, int nHeight, bool bPercent) {
    std::string* out = Text();
    if (!out) return;
    *out += "    <th";
    AppendSizeAttributes(*out, nWidth, nHeight, bPercent);
    AppendEscapedAttribute(*out, "align", strAlign);
    AppendColourAttribute(*out, "bgcolor", strBackground);
    *out += '>';
    *out += strText.str();
    *out += "</th>\r\n";
}

// ---- text helpers

CString HtmlEscape(const CString& strText) {
    const std::string& in = strText.str();
    if (FindEscape(in, 0) == std::string::npos) return strText;
    std::string out;
    out.reserve(in.size() + 16);
    AppendPageText(out, in, true);
    return CString(std::move(out));
}

CString HtmlEscapeLines(const CString& strText) {
    CString html = HtmlEscape(strText);
    html.Replace("\r\n", "\n");
    html.Replace('\r', '\n');
    html.Replace("\n", "<br>\r\n");
    return html;
}

CString IsolatedName(const CString& strName) {
    const std::string& in = strName.str();
    if (FindEscape(in, 0) == std::string::npos) return strName;
    std::string out;
    out.reserve(in.size() + 6);
    AppendPageText(out, in, false);
    return CString(std::move(out));
}

void AppendFixed(std::string& out, double value, int nDecimals) {
    if (value == std::trunc(value) && std::fabs(value) < 1e15 && !(value == 0 && std::signbit(value))) {
        char digits[24];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value)).ptr);
        if (nDecimals > 0) {
            out += '.';
            out.append(static_cast<size_t>(nDecimals), '0');
        }
        return;
    }
    fmt::format_to(std::back_inserter(out), "{:.{}f}", value, nDecimals);
}

CString HtmlColour(const CString& strColour) { return IsColourValue(strColour.str()) ? strColour : CString(); }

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
