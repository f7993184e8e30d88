// The HTML page writer and its text helpers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/HtmlFile.h"
#include "platform/Notice.h"
#include "tests/common/TestFiles.h"

namespace {

using vktest::ReadWholeFile;

class HtmlFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vk-html.XXXXXX";
        m_dir = mkdtemp(tmpl);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    // What the writing function wrote into a fresh page.
    std::string Written(const std::function<void(CHtmlFile&)>& write) {
        const std::filesystem::path path = m_dir / "page.html";
        CHtmlFile page(path.string());
        write(page);
        EXPECT_TRUE(page.Close());
        return ReadWholeFile(path);
    }

    std::filesystem::path m_dir;
    CRecordingNoticeSink m_notices;
    CScopedNoticeSink m_scoped{m_notices};
};

TEST_F(HtmlFileTest, FragmentsKeepTheirAttributeOrderAndLeaveOutNegativeNumbers) {
    struct Case {
        std::function<void(CHtmlFile&)> write;
        const char* expected;
    };
    const Case cases[] = {
        {[](CHtmlFile& f) { f.BeginTable(1, -1, -1, 100, -1, true, ""); }, "<table border=\"1\" width=\"100%\">\r\n"},
        {[](CHtmlFile& f) { f.BeginTable(-1, -1, 0, 100, -1, true, ""); },
         "<table cellspacing=\"0\" width=\"100%\">\r\n"},
        {[](CHtmlFile& f) { f.BeginTable(0, 0, 0, 0, 0, false, "StatTable"); },
         "<table ID=\"StatTable\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"0\" height=\"0\">\r\n"},
        {[](CHtmlFile& f) { f.WriteCell("&nbsp;", "", -1, "center", -1, -1, false); },
         "    <td align=\"center\">&nbsp;</td>\r\n"},
        {[](CHtmlFile& f) { f.WriteCell("x", "#AABBCC", 50, "left", 20, 0, true); },
         "    <td width=\"50%\" height=\"20%\" align=\"left\" colspan=\"0\" bgcolor=\"#AABBCC\">x</td>\r\n"},
        {[](CHtmlFile& f) { f.WriteHeaderCell("T", "#123", 30, "center", -1, true); },
         "    <th width=\"30%\" align=\"center\" bgcolor=\"#123\">T</th>\r\n"},
        {[](CHtmlFile& f) { f.WriteHeaderCell("T", "", 0, "", -1, false); }, "    <th width=\"0\">T</th>\r\n"},
        {[](CHtmlFile& f) { f.BeginRow(""); f.EndRow(); }, "  <tr>\r\n  </tr>\r\n"},
        {[](CHtmlFile& f) { f.BeginRow("#010203"); }, "  <tr bgcolor=\"#010203\">\r\n"},
        {[](CHtmlFile& f) { f.WriteHorizontalRule(""); f.WriteHorizontalRule("#fff"); },
         "<hr>\r\n<hr color=\"#fff\">\r\n"},
        {[](CHtmlFile& f) { f.BeginCenter(); f.EndCenter(); f.BeginRightParagraph(); f.EndParagraph(); },
         "<center>\r\n</center>\r\n<p align=\"right\">\r\n</p>\r\n"},
        {[](CHtmlFile& f) { f.WriteLine("a"); f.WriteLineBreak(); f.WriteEnd(false); },
         "a\r\n<br>\r\n</body>\r\n\r\n</html>"},
        {[](CHtmlFile& f) { f.WriteEnd(true); }, "</html>"},
        // A colour attribute is written only for a colour value.
        {[](CHtmlFile& f) { f.BeginRow("red\" onclick=\"x"); f.WriteHorizontalRule("#12345"); },
         "  <tr>\r\n<hr>\r\n"},
        {[](CHtmlFile& f) { f.WriteCell("x", "javascript:1", -1, "left\"><script>", -1, -1, false); },
         "    <td align=\"left&quot;&gt;&lt;script&gt;\">x</td>\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Written(c.write), c.expected);
}

TEST_F(HtmlFileTest, HeaderDeclaresUtf8AndEscapesTheTitle) {
    const std::string sortable = Written([](CHtmlFile& f) {
        f.WriteHeader("A&B <Rec>", "#FFFFFF", "#00f", "bad", "", false, "StatTable", "main");
    });
    EXPECT_EQ(sortable,
              "<html>\r\n\r\n<head>\r\n<meta http-equiv=\"Content-Language\" content=\"en-us\">\r\n"
              "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
              "<meta name=\"GENERATOR\" content=\"Vellkamp\">\r\n<title>A&amp;B &lt;Rec&gt;</title>\r\n"
              "<base target=\"main\">\r\n</head>\r\n\r\n"
              "<body onLoad='initTable(\"StatTable\");' bgcolor=\"#FFFFFF\" link=\"#00f\">\r\n\r\n"
              "<SCRIPT SRC=\"sortTable.js\"></SCRIPT>\r\n\r\n");
    const std::string noBody = Written([](CHtmlFile& f) { f.WriteHeader("", "#FFFFFF", "", "", "", true, "", ""); });
    EXPECT_EQ(noBody.substr(noBody.size() - 11), "</head>\r\n\r\n");
    EXPECT_EQ(noBody.find("<body"), std::string::npos);
    EXPECT_NE(noBody.find("<title></title>"), std::string::npos);
}

TEST_F(HtmlFileTest, APageThatCannotBeCreatedIsReportedAndFails) {
    CHtmlFile page((m_dir / "no-such-folder" / "x.html").string());
    EXPECT_TRUE(page.Failed());
    page.WriteLine("lost");
    EXPECT_FALSE(page.Close());
    ASSERT_EQ(m_notices.Count(), 1u);
    EXPECT_EQ(m_notices.LastText().Left(25), "Could not open HTML file.");
}

TEST_F(HtmlFileTest, AnExistingPageIsReplacedAndCopiesShareTheFile) {
    const std::filesystem::path path = m_dir / "p.html";
    std::ofstream(path) << "old content that is longer than the new one";
    {
        CHtmlFile page(path.string());
        EXPECT_EQ(ReadWholeFile(path), "old content that is longer than the new one");  // until the close
        CHtmlFile copy = page;  // as the footer receives it
        page.WriteLine("one");
        copy.WriteLine("two");
        page.WriteLine("three");
        EXPECT_TRUE(copy.Close());
        page.WriteLine("after the close: lost");
        EXPECT_TRUE(page.Close());
    }
    EXPECT_EQ(ReadWholeFile(path), "one\r\ntwo\r\nthree\r\n");
}

// Written behind, pages reach their files in the order they were closed,
// as written directly (an existing name replaced, not written through), and
// only when closed; the pages that could not be created or written are
// those Wait names, the others are written all the same. A page that
// outlives the write-behind is written where it is closed.
TEST_F(HtmlFileTest, PagesWrittenBehindAreThePagesWrittenDirectly) {
    namespace fs = std::filesystem;
    const fs::path target = m_dir / "target.html", link = m_dir / "link.html";
    std::ofstream(target) << "target";
    fs::create_symlink(target, link);
    fs::create_directories(m_dir / "a folder" / "in the way");
    const std::string direct = Written([](CHtmlFile& f) { f.WriteLine("<b>1 & 2</b>"); f.WriteLineBreak(); });
    std::unique_ptr<CHtmlFile> late;
    {
        CHtmlWriteBehind behind;
        const std::string pages[] = {"a.html", "link.html", "a folder", "b.html"};
        for (const std::string& name : pages) {
            CHtmlFile page((m_dir / name).string(), behind);
            EXPECT_FALSE(page.Failed());
            EXPECT_TRUE(page.IsOpen());
            page.WriteLine("<b>1 & 2</b>");
            page.WriteLineBreak();
            EXPECT_TRUE(page.Close()) << name;
            EXPECT_FALSE(page.IsOpen());
        }
        {
            CHtmlFile again((m_dir / "a.html").string(), behind);  // the later page of a name is the one kept
            again.WriteLine("again");
        }  // closed as it goes
        late = std::make_unique<CHtmlFile>((m_dir / "late.html").string(), behind);
        late->WriteLine("late");
        const std::vector<CHtmlWriteBehind::Failure> failures = behind.Wait();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].path, CString((m_dir / "a folder").string()));
        EXPECT_FALSE(failures[0].created);
        EXPECT_FALSE(failures[0].reason.IsEmpty());
        EXPECT_EQ(ReadWholeFile(m_dir / "b.html"), direct);
        EXPECT_EQ(ReadWholeFile(m_dir / "a.html"), "again\r\n");
        EXPECT_TRUE(behind.Wait().empty());  // each failure once
        EXPECT_FALSE(fs::exists(m_dir / "late.html"));
    }
    EXPECT_EQ(ReadWholeFile(link), direct);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link)));
    EXPECT_EQ(ReadWholeFile(target), "target");
    EXPECT_TRUE(late->Close());
    EXPECT_EQ(ReadWholeFile(m_dir / "late.html"), "late\r\n");
    EXPECT_EQ(m_notices.Count(), 0u);  // the failures are the caller's to tell
}

// A page never writes through what stood at its name: a link stays
// pointing at its untouched target, a file with permissions of its own is
// replaced by a new file with those of any new page.
TEST_F(HtmlFileTest, AnExistingNameGetsAFileOfItsOwn) {
    namespace fs = std::filesystem;
    const fs::path target = m_dir / "target.html", link = m_dir / "link.html", locked = m_dir / "locked.html";
    std::ofstream(target) << "target";
    fs::create_symlink(target, link);
    std::ofstream(locked) << "locked";
    fs::permissions(locked, fs::perms::owner_read);
    Written([](CHtmlFile& f) { f.WriteLine("x"); });
    const fs::perms fresh = fs::status(m_dir / "page.html").permissions();
    for (const fs::path& path : {link, locked}) {
        CHtmlFile page(path.string());
        page.WriteLine("new");
        EXPECT_TRUE(page.Close()) << path;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << path;
        EXPECT_EQ(fs::status(path).permissions(), fresh) << path;
        EXPECT_EQ(ReadWholeFile(path), "new\r\n") << path;
    }
    EXPECT_EQ(ReadWholeFile(target), "target");
}

// The files of the folder by name.
std::vector<std::string> FolderFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A page whose write fails (here a full disk, through the writer's seam)
// keeps the page that stood at its name byte for byte and says why, and
// leaves no temporary file; a new page that fails leaves nothing at all.
// Written directly and written behind alike.
TEST_F(HtmlFileTest, AFailedWriteKeepsThePageThatStoodThere) {
    namespace fs = std::filesystem;
    static const char kOld[] = "<html>old\r\n\0page\xC3\xA9";
    const std::string before = std::string(kOld, sizeof kOld - 1) + std::string(5000, 'x');
    const fs::path old = m_dir / "old.html", fresh = m_dir / "new.html";
    const CHtmlFile::StepHook fullDisk = [](CHtmlFile::Step step, const CString&) {
        return step == CHtmlFile::Step::Writing ? ENOSPC : 0;
    };
    for (bool behind : {false, true}) {
        SCOPED_TRACE(behind ? "written behind" : "written directly");
        std::ofstream(old, std::ios::binary) << before;
        auto writer = behind ? std::make_unique<CHtmlWriteBehind>() : nullptr;
        CHtmlWriteAtOnce atOnce;
        CHtmlPageSink& sink = writer ? static_cast<CHtmlPageSink&>(*writer) : atOnce;
        sink.SetStepHookForTesting(fullDisk);
        for (const fs::path& path : {old, fresh}) {
            CHtmlFile page(path.string(), sink);
            page.WriteLine("the new page");
            EXPECT_EQ(page.Close(), behind);  // behind: not known before the write
            if (!behind) {
                EXPECT_EQ(page.FailureReason(), CString("No space left on device"));
            }
        }
        if (writer) {
            const std::vector<CHtmlWriteBehind::Failure> failures = writer->Wait();
            ASSERT_EQ(failures.size(), 2u);
            for (const CHtmlWriteBehind::Failure& failure : failures) {
                EXPECT_TRUE(failure.created);
                EXPECT_EQ(failure.reason, CString("No space left on device"));
            }
            EXPECT_EQ(failures[0].path, CString(old.string()));
        }
        EXPECT_EQ(ReadWholeFile(old), before);
        EXPECT_EQ(FolderFiles(m_dir), std::vector<std::string>{"old.html"});
    }
    EXPECT_EQ(m_notices.Count(), 0u);  // the page files were made: nothing failed to open
}

// What the writing thread's work throws is a failure of that page, named
// with the text thrown: the page before it stays, the pages after it are
// written.
TEST_F(HtmlFileTest, WhatTheWritingThreadThrowsFailsThatPageOnly) {
    namespace fs = std::filesystem;
    std::ofstream(m_dir / "b.html") << "b before";
    std::vector<CHtmlWriteBehind::Failure> failures;
    {
        CHtmlWriteBehind behind;
        behind.SetStepHookForTesting([](CHtmlFile::Step step, const CString& path) -> int {
            if (step == CHtmlFile::Step::Writing && path.Right(6) == "b.html") throw std::runtime_error("out of order");
            return 0;
        });
        for (const char* name : {"a.html", "b.html", "c.html"}) {
            CHtmlFile page((m_dir / name).string(), behind);
            page.WriteLine(name);
            EXPECT_TRUE(page.Close());
        }
        failures = behind.Wait();
    }
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, CString((m_dir / "b.html").string()));
    EXPECT_EQ(failures[0].reason, CString("out of order"));
    EXPECT_EQ(ReadWholeFile(m_dir / "a.html"), "a.html\r\n");
    EXPECT_EQ(ReadWholeFile(m_dir / "b.html"), "b before");
    EXPECT_EQ(ReadWholeFile(m_dir / "c.html"), "c.html\r\n");
    EXPECT_EQ(FolderFiles(m_dir), (std::vector<std::string>{"a.html", "b.html", "c.html"}));
}

// The pages' numbers read as the printf forms they replace.
TEST_F(HtmlFileTest, FixedNumbersReadAsPrintfWritesThem) {
    const double values[] = {0.0, -0.0, 1.0, -1.0, 7.0, 2.5, -2.5, 0.5, 1.5, 0.0005, 0.0015, 0.1235, 0.333333,
                             -0.0004, 123456.789, 1e14, -1e14 + 1, 1e15, 3e20, 1e300, -7.25,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min()};
    const struct {
        const char* format;
        int decimals;
    } forms[] = {{"%0.f", 0}, {"%0.2f", 2}, {"%1.3f", 3}, {"%0.3f", 3}};
    for (const auto& form : forms) {
        for (double value : values) {
            std::string text = "x";
            AppendFixed(text, value, form.decimals);
            EXPECT_EQ(text, "x" + CString::Sprintf(form.format, value).str()) << form.format << " " << value;
        }
    }
}

// Page text keeps no control character but tab and line ends, and a text
// with direction characters is an isolate of its own; a text without them
// stays as it was, byte for byte.
TEST_F(HtmlFileTest, ControlAndDirectionCharactersInPageText) {
    const std::string fsi = "\u2068", pdi = "\u2069";
    const struct {
        const char* name;
        std::string in, out;
    } cases[] = {
        {"plain text and letters of any script", "Çelik, Øberg & 東京 – “Co”", "Çelik, Øberg &amp; 東京 – “Co”"},
        {"tab and line ends stay", "a\tb\r\nc", "a\tb\r\nc"},
        {"C0 controls and DEL go", std::string("A\x01" "B\x1b[31mC\x7f" "D\x00" "E", 13), "AB[31mCDE"},
        {"C1 controls go", "x\u0085y\u009bz\u0080", "xyz"},
        {"right-to-left override", "\u202Eevil", fsi + "\u202Eevil" + pdi},
        {"marks and embeddings", "a\u200Fb\u202Bc\u202Cd\u061C", fsi + "a\u200Fb\u202Bc\u202Cd\u061C" + pdi},
        {"an isolate of the name's own", "\u2067abc\u2069 x", fsi + "\u2067abc\u2069 x" + pdi},
        {"an isolate end without its start goes", "\u2069\u202Eevil<", fsi + "\u202Eevil&lt;" + pdi},
        {"a lead byte of no special character", "\u2013\u00e9\u0600", "\u2013\u00e9\u0600"},
        {"a cut character", "ab\xE2", "ab\xE2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HtmlEscape(CString(c.in)).str(), c.out) << c.name;
        const std::string page =
            Written([&](CHtmlFile& p) { p.WriteHeader(CString(c.in), "", "", "", "", false, "", ""); });
        EXPECT_NE(page.find("<title>" + c.out + "</title>"), std::string::npos) << c.name;
    }
    // A name put into a longer text: isolated, not escaped; the text after
    // it then stands outside its isolate.
    EXPECT_EQ(IsolatedName("Fox & Co"), "Fox & Co");
    EXPECT_EQ(IsolatedName("a\x01\u202Eb<").str(), fsi + "a\u202Eb<" + pdi);
    EXPECT_EQ(HtmlEscape("Team " + IsolatedName("\u202Eb") + " as of").str(),
              fsi + "Team " + fsi + "\u202Eb" + pdi + " as of" + pdi);
}

TEST_F(HtmlFileTest, TextHelpers) {
    EXPECT_EQ(HtmlEscape("<b>A&B \"Co\"</b> it's"), "&lt;b&gt;A&amp;B &quot;Co&quot;&lt;/b&gt; it&#39;s");
    EXPECT_EQ(HtmlEscape("plain"), "plain");
    for (const char* good : {"#FFFFFF", "#abc", "#0a0B0c", ""}) EXPECT_EQ(HtmlColour(good), good);
    for (const char* bad : {"red", "#GGGGGG", "#1234", "FFFFFF", "#FFFFFF\"", "#FFF;x"}) EXPECT_EQ(HtmlColour(bad), "");
    struct Link {
        const char* in;
        bool blanks;
        const char* out;
    };
    const Link links[] = {
        {"http://example.org/a b", false, "http://example.org/a b"},
        {"http://example.org/a b", true, "http://example.org/a%20b"},
        {"logos/our logo.png", true, "logos/our%20logo.png"},
        {"HTTPS://x.org/?a=1&b=2", false, "HTTPS://x.org/?a=1&amp;b=2"},
        {"mailto:rec@example.org", false, "mailto:rec@example.org"},
        {"javascript:alert(1)", false, ""},
        {" JavaScript:alert(1)", false, ""},
        {"data:text/html,x", false, ""},
        {"a\"onmouseover=\"x", false, "a&quot;onmouseover=&quot;x"},
        {"page.html#top:x", false, "page.html#top:x"},
    };
    for (const Link& l : links) EXPECT_EQ(HtmlLinkTarget(l.in, l.blanks), l.out) << l.in;
}

}  // namespace
