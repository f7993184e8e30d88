/*
 * Exercises INI-file readers and writers that follow the Windows profile functions, each test
 * working on one file in a temporary folder of its own. A test puts raw bytes in place with
 * WriteFile, calls the functions with Path, then checks what they return and often, through
 * ReadFile, the exact bytes left on disk. FolderEntries shows whether a write left anything beside
 * the INI file. Later tests let processes or threads write to the same file at once; a lost key
 * there means that one writer replaced the file with a stale copy.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Profile.h"

namespace fs = std::filesystem;

namespace {

// Several tests compare the file with this text byte for byte, so the blanks around "Driver", the
// quotes, the comment and the empty line all matter. Changing it also changes the expected key
// counts and texts below.
const char* const kSample =
    "; settings of the test\n"
    "[Database]\n"
    "Driver = SQLite   \n"
    "DSN=\"Quorbell Data\"\n"
    "Count=42\n"
    "Neg=-7\n"
    "Junk=12abc\n"
    "\n"
    "[Daily]\n"
    "Sport_ID=5\n";

// Gives each test a fresh folder, so no file carries over and tests running side by side do not
// meet.
class ProfileTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/vk-profile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_path = (m_dir / "vkqbclnt.ini").string();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Binary mode keeps \r\n and byte-order marks as given. The temporary stream closes at the end
    // of the statement, so the text is on disk before the next call reads it.
    void WriteFile(const std::string& text) const { std::ofstream(m_path, std::ios::binary) << text; }
    // A missing file reads as an empty string here, the same as an empty one.
    std::string ReadFile() const {
        std::ifstream in(m_path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    const char* Path() const { return m_path.c_str(); }
    // Directory order is unspecified; comparing the result directly with a list works only because
    // the tests expect a single name.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir)) names.push_back(e.path().filename().string());
        return names;
    }

    fs::path m_dir;
    std::string m_path;
};

// Section and key names match without regard to case or outer blanks. The count returned leaves
// out the closing zero, so a buffer of 4 holds "SQL" and gives 3. Defaults are cut and trimmed at
// the end in the same way, and a null default counts as empty.
TEST_F(ProfileTest, ReadsWithWindowsRules) {
    WriteFile(kSample);
    struct Case { const char* section; const char* key; const char* def; DWORD size; const char* want; };
    const Case cases[] = {
        {"database", "DRIVER", "DEFAULT", 1024, "SQLite"},          // case-insensitive, blanks trimmed
        {"Database", "DSN", "DEFAULT", 1024, "Quorbell Data"},      // one pair of quotes removed
        {"Database", "Missing", "DEFAULT", 1024, "DEFAULT"},
        {"Nowhere", "Driver", "DEFAULT", 1024, "DEFAULT"},
        {"Database", "Driver", "DEFAULT", 4, "SQL"},                 // cut to the buffer less one
        {"Database", "Missing", "DEFAULT", 4, "DEF"},
        {"Database", "Missing", "abc  ", 1024, "abc"},               // default loses trailing blanks
        {"Database", "Missing", nullptr, 1024, ""},
        {" Daily ", " sport_id ", "DEFAULT", 1024, "5"},
    };
    for (const Case& c : cases) {
        char buffer[1024];
        // Filling the buffer first makes a missing closing zero show up as extra x characters.
        std::memset(buffer, 'x', sizeof buffer);
        const DWORD n = GetPrivateProfileString(c.section, c.key, c.def, buffer, c.size, Path());
        EXPECT_STREQ(buffer, c.want) << c.section << "/" << c.key;
        EXPECT_EQ(n, std::strlen(c.want)) << c.section << "/" << c.key;
    }
    EXPECT_EQ(GetProfileText("DATABASE", "dsn", "", Path()), "Quorbell Data");

    // Reading a number takes the leading digits, so 12abc gives 12. A key that exists but holds no
    // number gives 0; the default is only for a missing key.
    struct IntCase { const char* key; int want; };
    for (const IntCase& c : {IntCase{"Count", 42}, {"Neg", -7}, {"Junk", 12}, {"DSN", 0}, {"Missing", 9}})
        EXPECT_EQ(GetPrivateProfileInt("Database", c.key, 9, Path()), c.want) << c.key;
}

TEST_F(ProfileTest, MissingFileGivesTheDefault) {
    char buffer[16];
    EXPECT_EQ(GetPrivateProfileString("Daily", "Finished", "DEFAULT", buffer, sizeof buffer, Path()), 7u);
    EXPECT_STREQ(buffer, "DEFAULT");
    EXPECT_EQ(GetPrivateProfileInt("Daily", "Sport_ID", -1, Path()), -1);
    EXPECT_EQ(GetPrivateProfileSectionNames(buffer, sizeof buffer, Path()), 0u);
    EXPECT_EQ(buffer[0], '\0');
    // Reading must not create the file.
    EXPECT_FALSE(fs::exists(m_path));
}

TEST_F(ProfileTest, ListsSectionsAndKeys) {
    WriteFile(kSample);
    char buffer[64];
    DWORD n = GetPrivateProfileSectionNames(buffer, sizeof buffer, Path());
    // The count includes the zero after each name but not the one that closes the list. Here it is
    // 9 + 6 = 15, so n + 1 takes in all 16 characters. Passing a length keeps the zeros inside the
    // strings.
    EXPECT_EQ(std::string(buffer, n + 1), std::string("Database\0Daily\0\0", 16));
    // A null key asks for the names of all keys in the section instead of a value.
    n = GetPrivateProfileString("daily", nullptr, "", buffer, sizeof buffer, Path());
    EXPECT_EQ(std::string(buffer, n + 1), std::string("Sport_ID\0\0", 10));
    n = GetPrivateProfileSection("Daily", buffer, sizeof buffer, Path());
    EXPECT_EQ(std::string(buffer, n + 1), std::string("Sport_ID=5\0\0", 12));
    // Cut lists keep their two closing zeros.
    n = GetPrivateProfileSectionNames(buffer, 6, Path());
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(std::string(buffer, 6), std::string("Data\0\0", 6));

    CStringArray names, lines;
    GetProfileSectionNames(names, Path());
    GetProfileSectionLines("DATABASE", lines, Path());
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_EQ(names[1], "Daily");
    ASSERT_EQ(lines.GetSize(), 5);
    // The file has blanks around the equals sign and after the value; the section reader gives the
    // line back without them.
    EXPECT_EQ(lines[0], "Driver=SQLite");
}

// Every buffer size keeps the list readers inside the buffer, ends the list
// with two zeros and returns what Windows returns: the length without the
// closing zero when the list fits, else size - 2.
TEST_F(ProfileTest, ListsCutToEveryBufferSize) {
    WriteFile("[abcd]\nk=v\n[x]\nk=v\nlong=value\n");
    struct Case { DWORD size; std::string want; DWORD result; };
    // The list "abcd", zero, "x", zero is 7 characters, 8 with its closing zero. Size 8 therefore
    // returns 7, while size 7 is one short and returns 7 - 2 = 5, keeping "abcd" and its zero
    // before the two closing ones.
    const Case names[] = {
        {1, std::string("\0", 1), 0},
        {2, std::string("\0\0", 2), 0},
        {3, std::string("a\0\0", 3), 1},
        {5, std::string("abc\0\0", 5), 3},
        {6, std::string("abcd\0\0", 6), 4},  // "abcd" fills it and "x" follows
        {7, std::string("abcd\0\0\0", 7), 5},
        {8, std::string("abcd\0x\0\0", 8), 7},  // just fits
        {9, std::string("abcd\0x\0\0", 8), 7},  // the whole list
        {20, std::string("abcd\0x\0\0", 8), 7},
    };
    for (const Case& c : names) {
        // The eight extra bytes after the stated size hold a marker, so the memory stays valid
        // even if a reader goes too far. The loop further down checks that they are untouched.
        std::vector<char> buffer(c.size + 8, '#');
        EXPECT_EQ(GetPrivateProfileSectionNames(buffer.data(), c.size, Path()), c.result) << c.size;
        EXPECT_EQ(std::string(buffer.data(), c.want.size()), c.want) << c.size;
    }

    // The same rule for every reader of a list, at every size.
    const std::string full[] = {std::string("abcd\0x\0", 7), std::string("k\0long\0", 7),
                                std::string("k=v\0long=value\0", 15)};
    // The three lists are 7, 7 and 15 characters long, so sizes 1 to 24 take every reader from far
    // too small to more than enough.
    for (DWORD size = 1; size <= 24; ++size) {
        for (int reader = 0; reader < 3; ++reader) {
            SCOPED_TRACE(testing::Message() << "reader " << reader << ", size " << size);
            std::vector<char> buffer(size + 8, '#');
            // A null section lists the sections even though a key is given.
            const DWORD n = reader == 0   ? GetPrivateProfileString(nullptr, "k", "", buffer.data(), size, Path())
                            : reader == 1 ? GetPrivateProfileString("X", nullptr, "", buffer.data(), size, Path())
                                          : GetPrivateProfileSection("x", buffer.data(), size, Path());
            EXPECT_EQ(std::string(buffer.data() + size, 8), std::string(8, '#'));  // nothing past the buffer
            const std::string& list = full[reader];
            // Strictly less, because the closing zero needs a place too: a 15-character list fits
            // from size 16 on.
            if (list.size() < size) {
                EXPECT_EQ(n, list.size());
                EXPECT_EQ(std::string(buffer.data(), list.size() + 1), list + '\0');
            } else {
                const DWORD kept = size < 2 ? 0 : size - 2;
                EXPECT_EQ(n, kept);
                // Everything after the kept part must be zero: two zeros normally, one when the
                // size is 1. For the 15-character list at size 10, the first 8 characters stay and
                // two zeros follow.
                EXPECT_EQ(std::string(buffer.data(), size), list.substr(0, kept) + std::string(size - kept, '\0'));
            }
        }
    }
}

// A changed key keeps its place and spelling, a new key goes after the last line of its section
// that is not blank, and a new section is set off by an empty line. Lines that are not touched
// keep their odd spacing and quotes.
TEST_F(ProfileTest, WritesKeepEveryOtherLine) {
    WriteFile(kSample);
    EXPECT_TRUE(WritePrivateProfileString("DAILY", "sport_id", "7", Path()));   // existing key, file's spelling kept
    EXPECT_TRUE(WritePrivateProfileString("Database", "Start", "1/5/05", Path()));  // new key before the blank line
    EXPECT_TRUE(WritePrivateProfileString("Daily", "Finished", "DEFAULT", Path()));
    EXPECT_TRUE(WritePrivateProfileString("Models", "Soccer", "1", Path()));    // new section
    EXPECT_EQ(ReadFile(),
              "; settings of the test\n"
              "[Database]\n"
              "Driver = SQLite   \n"
              "DSN=\"Quorbell Data\"\n"
              "Count=42\n"
              "Neg=-7\n"
              "Junk=12abc\n"
              "Start=1/5/05\n"
              "\n"
              "[Daily]\n"
              "Sport_ID=7\n"
              "Finished=DEFAULT\n"
              "\n"
              "[Models]\n"
              "Soccer=1\n");
    EXPECT_EQ(GetProfileText("daily", "SPORT_ID", "", Path()), "7");

    EXPECT_TRUE(WritePrivateProfileString("Database", "Neg", nullptr, Path()));   // delete a key
    // A null key removes the whole section from its header up to the next header, including the
    // empty line between them, so only one empty line is left before [Models].
    EXPECT_TRUE(WritePrivateProfileString("daily", nullptr, nullptr, Path()));    // delete a section
    // Deleting something that is not there counts as success and leaves the file alone.
    EXPECT_TRUE(WritePrivateProfileString("Nowhere", "Key", nullptr, Path()));    // nothing to delete
    EXPECT_EQ(ReadFile(),
              "; settings of the test\n"
              "[Database]\n"
              "Driver = SQLite   \n"
              "DSN=\"Quorbell Data\"\n"
              "Count=42\n"
              "Junk=12abc\n"
              "Start=1/5/05\n"
              "\n"
              "[Models]\n"
              "Soccer=1\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"vkqbclnt.ini"});  // no temporary file left
}

// A new file gets plain \n and no empty line at its top. In an existing file the added line takes
// the line ends already used there.
TEST_F(ProfileTest, WritesCreateTheFileAndKeepWindowsLineEnds) {
    EXPECT_TRUE(WritePrivateProfileString("Daily", "Finished", "Yes", Path()));
    EXPECT_EQ(ReadFile(), "[Daily]\nFinished=Yes\n");

    WriteFile("[Daily]\r\nSport_ID=5\r\n");
    EXPECT_TRUE(WritePrivateProfileString("Daily", "Finished", "Yes", Path()));
    EXPECT_EQ(ReadFile(), "[Daily]\r\nSport_ID=5\r\nFinished=Yes\r\n");
    EXPECT_EQ(GetProfileText("Daily", "Finished", "", Path()), "Yes");
}

// A byte-order mark stays at the head of the file: dropped by a write, the
// bytes after it would become the head and read differently (here a second
// mark hides the section "[a" until the first one is gone).
TEST_F(ProfileTest, WritesKeepTheByteOrderMark) {
    // Only the first mark is skipped on reading. The second one stays in front of "[a", so that
    // line is no header and x belongs to no section; z has to go into the real [a] further down.
    WriteFile("\xEF\xBB\xBF\xEF\xBB\xBF[a\nx=0\n[a]\ny=1\n");
    EXPECT_TRUE(WritePrivateProfileString("a", "z", "2", Path()));
    EXPECT_EQ(ReadFile(), "\xEF\xBB\xBF\xEF\xBB\xBF[a\nx=0\n[a]\ny=1\nz=2\n");
    EXPECT_EQ(GetProfileText("a", "z", "", Path()), "2");
    EXPECT_TRUE(WritePrivateProfileString("a", "z", nullptr, Path()));
    EXPECT_EQ(GetProfileText("a", "z", "gone", Path()), "gone");
    // Adding and then removing z has to lead back to the starting bytes. If a write had dropped a
    // mark, the second call would have looked at a different head.
    EXPECT_EQ(ReadFile(), "\xEF\xBB\xBF\xEF\xBB\xBF[a\nx=0\n[a]\ny=1\n");
}

TEST_F(ProfileTest, BadWritesFailAndChangeNothing) {
    WriteFile(kSample);
    // A line break in the value would let it add a section of its own, and an equals sign in the
    // key would move the split between key and value. Both are refused before the file changes.
    EXPECT_FALSE(WritePrivateProfileString("Daily", "Finished", "Yes\n[Evil]\nx=1", Path()));
    EXPECT_FALSE(WritePrivateProfileString("Daily", "A=B", "1", Path()));
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "Finished", "Yes", Path()));
    EXPECT_EQ(ReadFile(), kSample);
    // The folder does not exist, and a write must fail there instead of creating it.
    const std::string elsewhere = (m_dir / "missing" / "x.ini").string();
    EXPECT_FALSE(WritePrivateProfileString("Daily", "Finished", "Yes", elsewhere.c_str()));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"vkqbclnt.ini"});
}

// Names that would be written where no reader finds them are refused.
TEST_F(ProfileTest, NamesThatCannotBeReadBackAreRefused) {
    WriteFile(kSample);
    struct Case { const char* section; const char* key; };
    const Case cases[] = {
        {"Daily", "[Evil]"}, {"Daily", " [x"},  {"Daily", ";note"}, {"Daily", "  ;x"},  {"Daily", ""},
        {"Daily", "   "},    {"Dai]ly", "k"}, {"Daily]", "k"},    {"", "k"},         {"  ", "k"},
        {"Dai]ly", nullptr},
    };
    for (const Case& c : cases) {
        // Cleared before each call, so the EINVAL checked below must come from that call and not
        // from an earlier case.
        errno = 0;
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, "1", Path())) << c.section << "/" << c.key;
        EXPECT_EQ(errno, EINVAL) << c.section << "/" << c.key;
    }
    EXPECT_EQ(ReadFile(), kSample);
    // Brackets and semicolons elsewhere read back.
    EXPECT_TRUE(WritePrivateProfileString("[Dai;ly", "k[1];x", "a]b", Path()));
    EXPECT_EQ(GetProfileText("[Dai;ly", "k[1];x", "", Path()), "a]b");
}

// Writers in other processes take the same lock: a write that has read the
// file holds off another process's write until it has replaced the file.
TEST_F(ProfileTest, WritersInOtherProcessesLoseNothing) {
    WriteFile("[Load]\n");
    int loaded[2], done[2];
    ASSERT_EQ(pipe(loaded), 0);
    ASSERT_EQ(pipe(done), 0);
    // The hook is a lambda without captures, so it reaches the pipe ends through statics. They are
    // set before the fork, so the child gets them in its copy of the memory.
    static int s_loadedFd, s_doneFd;
    s_loadedFd = loaded[1];
    s_doneFd = done[0];
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Reads the file, tells the parent, and gives the parent's write
        // time to land before replacing the file with what it read.
        SetProfileWriteHookForTesting([] {
            const char c = 'r';
            if (write(s_loadedFd, &c, 1) != 1) _exit(3);
            pollfd p{s_doneFd, POLLIN, 0};
            // With the lock working, the parent is stuck in its own write and cannot send the
            // byte, so this wait runs its full 500 ms. If the parent did get through, its byte
            // would end the wait early.
            poll(&p, 1, 500);
        });
        // _exit leaves without running the exit handlers or flushing the output buffers copied
        // from the parent, and keeps the child from carrying on with the rest of the tests. The
        // hook was set after the fork, so the parent does not have it.
        _exit(WritePrivateProfileString("Load", "Child", "1", Path()) ? 0 : 1);
    }
    char c = 0;
    // Blocks until the child has read the file, so the parent's write is sure to start inside the
    // gap.
    ASSERT_EQ(read(loaded[0], &c, 1), 1);
    EXPECT_TRUE(WritePrivateProfileString("Load", "Parent", "1", Path()));
    // The child has usually gone by now. The parent still holds the read end of this pipe, so the
    // write does not raise SIGPIPE; that is why the descriptors are closed only after the wait.
    ASSERT_EQ(write(done[1], "d", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {loaded[0], loaded[1], done[0], done[1]}) close(fd);
    EXPECT_EQ(GetPrivateProfileInt("Load", "Child", -1, Path()), 1);
    EXPECT_EQ(GetPrivateProfileInt("Load", "Parent", -1, Path()), 1);

    // Several processes writing keys of their own.
    constexpr int kProcesses = 4, kKeys = 40;
    std::vector<pid_t> writers;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = true;
            for (int i = 0; i < kKeys; ++i) {
                const std::string key = "P" + std::to_string(p) + "_" + std::to_string(i);
                // The write stands before && ok, so later keys are still tried after one has
                // failed.
                ok = WritePrivateProfileString("Load", key.c_str(), std::to_string(i).c_str(), Path()) && ok;
            }
            _exit(ok ? 0 : 1);
        }
        writers.push_back(pid);
    }
    // All writers must have ended before the keys are read, and their exit codes pass on any
    // failed write.
    for (pid_t pid : writers) {
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int p = 0; p < kProcesses; ++p)
        for (int i = 0; i < kKeys; ++i) {
            const std::string key = "P" + std::to_string(p) + "_" + std::to_string(i);
            // The default of -1 is never a written value, so a lost key cannot pass for a stored
            // one.
            EXPECT_EQ(GetPrivateProfileInt("Load", key.c_str(), -1, Path()), i) << key;
        }
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"vkqbclnt.ini"});
}

// Six threads add 15 keys each, 90 in all, to a file that does not exist at first, so creating it
// is part of the race. Some kinds of file lock belong to a whole process and do not hold off its
// own threads, so the test with processes does not cover this case.
TEST_F(ProfileTest, ConcurrentWritersLoseNothing) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < 15; ++i) {
                const std::string key = "K" + std::to_string(t) + "_" + std::to_string(i);
                WritePrivateProfileString("Load", key.c_str(), std::to_string(i).c_str(), Path());
            }
        });
    // Joining first makes sure that the reads below see the finished file. Results of the writes
    // are not looked at in the threads; a failed write shows up here as a missing key.
    for (auto& th : threads) th.join();
    for (int t = 0; t < 6; ++t)
        for (int i = 0; i < 15; ++i) {
            const std::string key = "K" + std::to_string(t) + "_" + std::to_string(i);
            EXPECT_EQ(GetPrivateProfileInt("Load", key.c_str(), -1, Path()), i) << key;
        }
}

}  // namespace
