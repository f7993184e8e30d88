// CHtmlFile writes one HTML page to a file, fragment by fragment: each call
// adds one fixed piece of markup (the head and body tag, a table, a row, a
// cell, a rule, a line break, a centred block, a right-aligned paragraph)
// to the page, which goes to the file in one write when the file is
// closed. Copies share the open file of the writer they were copied from
// (the page footer receives the page by value); the file is closed by
// Close, or when the last copy goes.
//
// Text arguments of WriteLine, WriteCell and WriteHeaderCell are ready HTML
// and are written unchanged: callers escape every text that comes from the
// database or a setting with HtmlEscape (declared below with the other text
// helpers). The writer itself makes its attributes safe: a colour attribute
// is written only for a colour value ("#" and three or six hexadecimal
// digits), the title, table id and base target are escaped. Pages declare
// UTF-8.
//
// A page reaches its file whole or not at all: it is written to a temporary
// file in its folder, which is renamed over the page's name once complete
// (FileReplacement.h). A page that could not be written keeps the page that
// stood at its name, byte for byte.
//
// A writer remembers every failure (the file could not be created, a write
// or the close failed) with its reason: Failed() tells the page function
// that its page is not in place, so that the run can report it.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CString.h"

// For tests: called on the thread that takes the step, with the page's
// path, when a page is closed (complete in memory), when its file is about
// to be written (a result other than 0 is the errno the write then fails
// with) and when its file is in place. It may throw.
enum class CHtmlPageStep { Closed, Writing, Written };
using CHtmlPageStepHook = std::function<int(CHtmlPageStep, const CString&)>;

// Where the pages made for it go: CHtmlWriteAtOnce writes each page's file
// as the page is closed (the file is created with the page); while a
// CHtmlWriteBehind lives, its pages go to their files on a thread of their
// own: a page is created and written when it is closed, in the order the
// pages are closed, while the next page is built. Until then nothing of the
// page is in the page folder, and its writer cannot know whether its file
// will be written: Close says true and Failed false unless a write to the
// page failed before. Wait() says which pages could not be written. Its
// pages are made on the thread that made it; a page closed after it went
// is written at once.
class CHtmlPageSink {
public:
    virtual ~CHtmlPageSink() = default;

    // For tests: the hook of the pages made for the sink from now on (an
    // empty hook for none).
    void SetStepHookForTesting(CHtmlPageStepHook hook) {
        m_pStepHook = hook ? std::make_shared<const CHtmlPageStepHook>(std::move(hook)) : nullptr;
    }
    const std::shared_ptr<const CHtmlPageStepHook>& StepHookForTesting() const { return m_pStepHook; }

    struct Failure {
        CString path;          // empty for a failure of the thread itself
        bool created = false;  // false: the file could not be made at its name
        CString reason;        // the system's text
    };
    // Whether the pages go to their files behind.
    virtual bool WritesBehind() const = 0;
    // Waits until every page closed so far is in its file (or failed) and
    // gives the pages written behind that failed since the last call.
    virtual std::vector<Failure> Wait() = 0;

private:
    std::shared_ptr<const CHtmlPageStepHook> m_pStepHook;
};

class CHtmlWriteAtOnce final : public CHtmlPageSink {
public:
    bool WritesBehind() const override { return false; }
    std::vector<Failure> Wait() override { return {}; }
};

class CHtmlWriteBehind final : public CHtmlPageSink {
public:
    CHtmlWriteBehind();
    // Waits for every page closed before.
    ~CHtmlWriteBehind() override;
    CHtmlWriteBehind(const CHtmlWriteBehind&) = delete;
    CHtmlWriteBehind& operator=(const CHtmlWriteBehind&) = delete;

    bool WritesBehind() const override { return true; }
    std::vector<Failure> Wait() override;

    struct State;  // the page queue and its thread's failures

private:
    friend class CHtmlFile;
    std::shared_ptr<State> m_state;
};

class CHtmlFile {
public:
    // A new page for the path, going to its file through the sink (written
    // at once without one); what stood there stays until the page is
    // closed. When its file cannot be created, the notice "Could not open
    // HTML file." is shown (with the path and the reason on the console) and
    // every later write is lost; Failed() is then true.
    explicit CHtmlFile(const CString& strPath);
    CHtmlFile(const CString& strPath, CHtmlPageSink& sink);
    // The notice of a page file that could not be created, with the reason.
    static void NoticeNotCreated(const CString& strPath, const CString& strReason);
    virtual ~CHtmlFile();
    CHtmlFile(const CHtmlFile&) = default;
    CHtmlFile& operator=(const CHtmlFile&) = default;

    // Closes the file for every copy. False when the page is incomplete: it
    // could not be created, or a write or the close failed.
    bool Close();
    // Gives the page up for every copy (its building failed): nothing of it
    // reaches its file, what stood there stays, and the page has failed.
    void Abandon();
    // True once the file could not be created or a write failed; the
    // system's text of the failure.
    bool Failed() const;
    const CString& FailureReason() const;
    // True when the failure was shown already, as the notice of a file that
    // could not be created ("Could not open HTML file."): the caller need
    // not report it again.
    bool FailureNoticed() const;
    bool IsOpen() const;
    const CString& GetPath() const;

    // The head (title as plain text, escaped here) and, unless bNoBody, the
    // body tag with the colours that are colour values. A sortable table id
    // adds the initTable call and loads "sortTable.js" from the page folder.
    void WriteHeader(const CString& strTitle, const CString& strBackground, const CString& strLink,
                     const CString& strVisitedLink, const CString& strActiveLink, bool bNoBody,
                     const CString& strSortTableID, const CString& strBaseTarget);
    // "</body>" unless bNoBody, then "</html>".
    void WriteEnd(bool bNoBody);
    // The text (ready HTML) and a line end.
    void WriteLine(const CString& strText);
    void WriteLineBreak();
    void WriteHorizontalRule(const CString& strColour);
    void BeginCenter();
    void EndCenter();
    void BeginRightParagraph();
    void EndParagraph();
    // Numbers below 0 leave their attribute out; bPercent makes width and
    // height percentages.
    void BeginTable(int nBorder, int nCellPadding, int nCellSpacing, int nWidth, int nHeight, bool bPercent,
                    const CString& strTableID);
    void EndTable();
    void BeginRow(const CString& strBackground);
    void EndRow();
    // A data cell; the text is ready HTML.
    void WriteCell(const CString& strText, const CString& strBackground, int nWidth, const CString& strAlign,
                   int nHeight, int nColSpan, bool bPercent);
    // A header cell (th); the text is ready HTML.
    void WriteHeaderCell(const CString& strText, const CString& strBackground, int nWidth, const CString& strAlign,
                         int nHeight, bool bPercent);

    using Step = CHtmlPageStep;
    using StepHook = CHtmlPageStepHook;

private:
    struct File;
    void CreatePageFile();
    // The page's text so far; null when the file is not open (not
    // created, or closed): what is written then is lost.
    std::string* Text();
    void Write(std::string_view text);
    std::shared_ptr<File> m_file;
};

// ---- text helpers for the pages

// Text from the database or a setting, made safe to stand in HTML content
// or inside a double- or single-quoted attribute: & < > " ' become entities,
// control characters other than tab and line ends (C0, DEL, C1) are left
// out, and a text with direction characters (U+061C, U+200E, U+200F,
// U+202A to U+202E, U+2066 to U+2069) is isolated between U+2068 and
// U+2069, so that its marks cannot turn the text around it; a text without
// them is written as it stands. The writer's title, table id and base
// target are made safe the same way.
CString HtmlEscape(const CString& strText);
// A text of several lines as typed (a message, comments): escaped as
// HtmlEscape does, each line break (CR LF, CR or LF) shown as one.
CString HtmlEscapeLines(const CString& strText);
// A name that a page puts into a longer text before the text is escaped
// (a heading, a title): its control characters left out and, when it holds
// direction characters, isolated as HtmlEscape isolates a text, so that its
// marks turn none of the text after it. Not escaped.
CString IsolatedName(const CString& strName);
// Appends the value with nDecimals (0 or more) decimals, as "%.<n>f" writes it
// in the "C" locale: whole numbers without the floating-point formatter.
void AppendFixed(std::string& out, double value, int nDecimals);
// The colour when it is a colour value ("#" and 3 or 6 hexadecimal digits),
// otherwise empty (the attribute is then left out).
CString HtmlColour(const CString& strColour);
// A link target from a setting (home page, logo link, logo image), escaped
// for an attribute; empty when it names a scheme other than http, https,
// mailto or ftp (a "javascript:" link is never written). Blanks become
// "%20" when bBlanksAsPercent20.
CString HtmlLinkTarget(const CString& strTarget, bool bBlanksAsPercent20 = false);
// A banner cell's content: the logo image (nWidth by nHeight), linked when
// it has a link ("www." links get "http://" in front); "&nbsp;" without a
// logo. Logo and link are written as HtmlLinkTarget makes them.
CString HtmlLogoCell(const CString& strLogo, const CString& strLink, int nWidth, int nHeight);
// The frame set of the site's frame page: the banner above, the contents
// frame left of the main frame (banner.html, content.html, qbhome.html).
inline constexpr const char* kHtmlFrameSet =
    "<frameset rows=\"88,*\" framespacing=\"0\" border=\"0\" frameborder=\"1\">\r\n"
    "  <frame name=\"banner\" scrolling=\"no\" noresize target=\"contents\" src=\"banner.html\">\r\n"
    "  <frameset cols=\"186,*\">\r\n"
    "    <frame name=\"contents\" target=\"main\" src=\"content.html\" scrolling=\"auto\" noresize>\r\n"
    "    <frame name=\"main\" src=\"qbhome.html\">\r\n"
    "  </frameset>\r\n"
    "</frameset>";
