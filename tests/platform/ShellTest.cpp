/*
 * Runs real scripts, links and broken files from a temporary program folder to check how programs
 * are resolved, started and refused. Most cases call ShellExecuteOpen or ResolveProgramPath and
 * compare the shell code and the reason text with what the file on disk calls for. The fixture
 * points the process-wide program folder at its own directory and resets it afterwards. Started
 * programs run detached, so their effects are seen only through files they write. The remaining
 * tests cover message texts, command line splitting and the desktop's PDF lookup.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <optional>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>

#include "platform/ProgramFolder.h"
#include "platform/Shell.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh folder that also serves as the program folder, so a bare name such as
// "report.sh" resolves to a file made by MakeFile.
class ShellTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vk-shell-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        SetProgramFolderForTesting(CString(m_dir.string()));
    }
    void TearDown() override {
        SetProgramFolderForTesting(CString());
        fs::remove_all(m_dir);
    }
    // The stream is a temporary, closed before chmod runs. The mode is set explicitly because a
    // newly created file has no execute bit. A folder within the name, as in "sub/tool.sh", must
    // already exist.
    void MakeFile(const std::string& name, const std::string& text, mode_t mode) const {
        const fs::path p = m_dir / name;
        std::ofstream(p, std::ios::binary) << text;
        chmod(p.c_str(), mode);
    }
    // Gives up after 1000 waits of 10 ms, about ten seconds, and then returns an empty string. It
    // waits only for the file to exist, so a program whose text matters should write elsewhere and
    // rename.
    std::string WaitForFile(const fs::path& p) const {
        // The started program runs on its own: poll until it has written.
        for (int i = 0; i < 1000 && !fs::exists(p); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path m_dir;
};

TEST_F(ShellTest, StartsAProgramDetachedWithLiteralArguments) {
    // Writes its arguments one per line, then renames the file into place.
    MakeFile("report.sh", "#!/bin/sh\nout=\"$1\"; shift\nprintf '%s\\n' \"$@\" > \"$out.part\"\nmv \"$out.part\" \"$out\"\n",
             0755);
    // The script takes this first argument as its output path and shifts it away, so it is absent
    // from the expected text.
    const fs::path out = m_dir / "args.txt";
    CStringArray args;
    // A shell would expand, split or unquote several of these. The empty last argument must
    // survive too, which is why the expected text ends in a blank line.
    for (const char* a : {out.c_str(), "Quorbell", "Fall 2005", "$HOME", "a;b", "\"q\"", ""}) args.Add(a);
    // Filled beforehand to show that a successful start clears it.
    CString reason("untouched");
    // A bare name is a file in the program folder.
    EXPECT_EQ(ShellExecuteOpen("report.sh", args, &reason), SE_START_OK);
    EXPECT_EQ(reason, "");
    EXPECT_EQ(WaitForFile(out), "Quorbell\nFall 2005\n$HOME\na;b\n\"q\"\n\n");
    // The program was never our child: nothing is left to reap.
    int status = 0;
    // With a child still running waitpid would return 0, and with a finished one its id; -1 with
    // ECHILD means there is none.
    errno = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(ShellTest, FailuresGiveTheShellCodesAndTexts) {
    MakeFile("plain.txt", "not a program\n", 0644);
    MakeFile("garbage", "\x01\x02\x03 not a program\n", 0755);
    fs::create_directory(m_dir / "folder");
    struct Case { CString program; int code; };
    // Each entry fails for its own reason: no such file, no execute bit, a folder, an executable
    // file of no known format, and a file used as a folder. A missing parent folder still counts
    // as file not found.
    const Case cases[] = {
        {"VkMissing.exe", SE_ERR_FNF},
        {(m_dir / "nowhere" / "x").string(), SE_ERR_FNF},
        {"plain.txt", SE_ERR_ACCESSDENIED},
        {"folder", SE_ERR_ACCESSDENIED},
        {"garbage", SE_ERR_BADFORMAT},
        {"plain.txt\\inside", SE_ERR_PNF},
        {"", SE_ERR_FNF},
    };
    for (const Case& c : cases) {
        CString reason;
        EXPECT_EQ(ShellExecuteOpen(c.program, CStringArray(), &reason), c.code) << c.program;
        EXPECT_EQ(reason, ShellExecuteReason(c.code, c.program)) << c.program;
    }
    // A failed start must not leave a child behind either, not even a finished one waiting to be
    // reaped.
    int status = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
}

TEST_F(ShellTest, ExeNamesFindTheProgramWithoutTheSuffix) {
    MakeFile("VkQbWeb", "#!/bin/sh\n", 0755);
    // The suffix is dropped here because only "VkQbWeb" exists. Below, no "sub/Tool" exists, so
    // the name keeps its suffix, and the absolute path comes back unchanged.
    EXPECT_EQ(ResolveProgramPath("VkQbWeb.exe"), CString((m_dir / "VkQbWeb").string()));
    EXPECT_EQ(ResolveProgramPath("sub\\Tool.exe"), CString((m_dir / "sub/Tool.exe").string()));
    EXPECT_EQ(ResolveProgramPath("/opt/x/VkFTP.exe"), "/opt/x/VkFTP.exe");
}

// A relative name is a file in the program folder: it never reaches a
// program outside it, while an absolute path (the configured program) runs.
TEST_F(ShellTest, RelativeNamesStayInTheProgramFolder) {
    char pattern[] = "/tmp/vk-shell-outside-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path outside = pattern;
    const fs::path marker = outside / "ran";
    const fs::path script = outside / "mark.sh";
    // The marker file is the only evidence that this script ran.
    std::ofstream(script) << "#!/bin/sh\ntouch \"" << marker.string() << "\"\n";
    chmod(script.c_str(), 0755);
    fs::create_directory(m_dir / "sub");
    // Two ways out without any "..": a link to the script itself and a link to its folder.
    fs::create_symlink(script, m_dir / "linked.sh");
    fs::create_directory_symlink(outside, m_dir / "out");

    // Both temporary folders lie in /tmp, so one step up and the other folder's name reach the
    // script.
    const std::string up = "..\\" + outside.filename().string() + "\\mark.sh";
    // "sub/../mark.sh" would end inside the program folder, yet it is refused like the others.
    const std::string refused[] = {
        up, "sub\\..\\" + up, "../../../../../../../.." + script.string(), "sub/../mark.sh", "..", ".",
        "linked.sh", "out/mark.sh", "..\\..\\..\\usr\\bin\\touch",
    };
    for (const std::string& name : refused) {
        CString reason;
        // An empty path is the resolver's refusal, which the start reports as access denied rather
        // than as file not found.
        EXPECT_EQ(ResolveProgramPath(name.c_str()), "") << name;
        EXPECT_EQ(ShellExecuteOpen(name.c_str(), CStringArray(), &reason), SE_ERR_ACCESSDENIED) << name;
        EXPECT_EQ(reason, ShellExecuteReason(SE_ERR_ACCESSDENIED, name.c_str())) << name;
    }
    // Names inside the folder resolve there, links within it included.
    MakeFile("sub/tool.sh", "#!/bin/sh\n", 0755);
    fs::create_symlink(m_dir / "sub" / "tool.sh", m_dir / "tool.sh");
    // A single dot is accepted and stays in the result; for the link below, the answer is the
    // link's own path, not its target.
    EXPECT_EQ(ResolveProgramPath("sub\\.\\tool.sh"), CString((m_dir / "sub/./tool.sh").string()));
    EXPECT_EQ(ResolveProgramPath("tool.sh"), CString((m_dir / "tool.sh").string()));

    // The absolute path of the configured program is started as given.
    EXPECT_FALSE(fs::exists(marker));
    // The marker was absent just before, so it can only come from this start.
    EXPECT_EQ(ShellExecuteOpen(script.c_str(), CStringArray()), SE_START_OK);
    WaitForFile(marker);
    EXPECT_TRUE(fs::exists(marker));
    // This folder lies beside m_dir, so TearDown would not remove it.
    fs::remove_all(outside);
}

TEST(Shell, FailureMessages) {
    EXPECT_EQ(ShellExecuteFailureMessage(2, "VkQbWeb.exe"),
              "Error: ShellExecute Falied\nThe specified file was not found.\nVkQbWeb.exe");
    // A code without a reason text, like the success code below, leaves the heading alone, without
    // the program's name.
    EXPECT_EQ(ShellExecuteFailureMessage(4, "VkQbWeb.exe"), "Error: ShellExecute Falied");
    EXPECT_EQ(ShellExecuteFailureMessage(SE_START_OK, "VkQbWeb.exe"), "Error: ShellExecute Falied");
    EXPECT_EQ(ShellExecuteReason(11, "x"), "\nThe .exe file is invalid (non-Win32\xC2\xAE .exe or error in .exe image).");
    EXPECT_EQ(ShellExecuteReason(5, "x"), "\nThe operating system denied access to the specified file.");
    EXPECT_EQ(ShellExecuteReason(0, "x"), "\nThe operating system is out of memory or resources.");
    struct Map { int err; int code; };
    // Naming Map in the first element gives the list its type; the bare pairs after it could not
    // be deduced by themselves.
    for (const Map& m : {Map{ENOENT, 2}, {EACCES, 5}, {ENOEXEC, 11}, {ENOMEM, 8}, {ENOTDIR, 3}, {0, SE_START_OK}})
        EXPECT_EQ(ShellErrorFromErrno(m.err), m.code) << m.err;
}

TEST(Shell, SplitCommandLine) {
    struct Case { const char* text; std::vector<const char*> want; };
    // Backslashes are special only before a quote: the two in a\\b both stay, while four before a
    // quote become two and the quote still opens a quoted part. Inside quotes a doubled quote
    // stands for one, and an empty pair makes an empty argument.
    const Case cases[] = {
        {"Quorbell GOD \"Fall 2005\" 12", {"Quorbell", "GOD", "Fall 2005", "12"}},
        {"-i \"My Template\" -f \"/tmp/a b.txt\"", {"-i", "My Template", "-f", "/tmp/a b.txt"}},
        {"  Q  1\t0  ", {"Q", "1", "0"}},
        {"a\\\\b \"c\\\"d\" \"\" e", {"a\\\\b", "c\"d", "", "e"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"x\\\\\\\\\"y z\"", {"x\\\\y z"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        CStringArray got = SplitCommandLine(c.text);
        // Stops the test on a wrong count, since the loop below would otherwise index past the end
        // of the result.
        ASSERT_EQ(got.GetSize(), static_cast<int>(c.want.size())) << c.text;
        for (size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(got[static_cast<int>(i)], c.want[i]) << c.text;
    }
}

TEST(Shell, OpenDocumentOfAMissingFile) {
    CString reason;
    EXPECT_EQ(ShellOpenDocument("/tmp/vk-no-such-folder/leagues.html", &reason), SE_ERR_FNF);
    EXPECT_EQ(reason, "\nThe specified file was not found.\n/tmp/vk-no-such-folder/leagues.html");
}

}  // namespace

namespace {

// Whether a program opens PDF files is the desktop's own answer: none in a
// desktop whose data and configuration folders are empty, one where a
// program is registered and chosen for the type.
TEST_F(ShellTest, ADesktopProgramForPdfFilesIsLookedUp) {
    if (!fs::exists("/usr/bin/xdg-mime")) {
        EXPECT_FALSE(HasDesktopApplicationFor("application/pdf"));
        GTEST_SKIP() << "no /usr/bin/xdg-mime";
    }
    // Settings of the user's own session that could change the answer are saved and removed first.
    const char* names[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP",
                           "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const char* name : names) {
        const char* value = getenv(name);
        // The value is copied because the pointer from getenv may not outlive the changes below;
        // nullopt keeps an unset variable apart from an empty one.
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        unsetenv(name);
    }
    const fs::path data = m_dir / "data", config = m_dir / "config";
    fs::create_directories(data / "applications");
    fs::create_directories(config);
    // The system-wide lists are redirected as well as the user's, or programs installed on the
    // machine would be found.
    for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS"}) setenv(name, data.c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) setenv(name, config.c_str(), 1);

    EXPECT_FALSE(HasDesktopApplicationFor("application/pdf"));
    std::ofstream(data / "applications" / "vk-viewer.desktop")
        << "[Desktop Entry]\nType=Application\nName=Viewer\nExec=/bin/true %f\nMimeType=application/pdf;\n";
    // The desktop entry registers the viewer for the type, and this list chooses it as the
    // default. The lookup below must see both, although the same question was answered with no a
    // moment earlier.
    std::ofstream(config / "mimeapps.list") << "[Default Applications]\napplication/pdf=vk-viewer.desktop\n";
    EXPECT_TRUE(HasDesktopApplicationFor("application/pdf"));
    EXPECT_FALSE(HasDesktopApplicationFor("application/x-vk-nothing"));

    // The checks above do not end the test when they fail, so the environment is restored for
    // later tests either way.
    for (const auto& [name, value] : saved) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
}

}  // namespace
