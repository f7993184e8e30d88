// qbsample: fills an empty main database with a sample campus, built
// through the system's own table classes: terms, sports with statistics,
// leagues, divisions, teams, participants, an earlier term played through
// with its brackets to their champions, the current term in the middle of
// its season on the day of the run, web settings and desktop users.
//
//   qbsample                        the data source and kind of vkdb.ini
//   qbsample --dsn NAME --kind N    another data source (kind 3 SQLite, 1 MySQL)
//   --size tiny|small|large         how big (default small)
//   --seed N                        the same seed gives the same campus on the same day (default 1)
//   --progress                      a line for each sport on standard error
//   --login-file PATH               the logins are written there too, readable
//                                   by the user alone, once the campus is in
//                                   place (a stopped run leaves no file naming
//                                   users that were never kept)
//
// A run is all or nothing: stopped part way, it leaves no campus on SQLite
// and a campus marked unfinished on MariaDB. The generated passwords of the
// desktop users are printed once, on standard output ("sample login: user
// NAME, password TEXT"); the database keeps only their hashes. Exit codes:
// 0 built, 1 failed, 2 usage, 3 the consistency check found rows that name
// missing rows, 4 the database already holds a campus, 5 it holds a sample
// campus whose build was stopped part way.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/SampleCampusMarker.h"
#include "tools/SampleCampus.h"
#include "util/VkUFunctions.h"

namespace {

// The login lines, written to a new file beside the path (mode 0600) and
// renamed over it.
bool WriteLogins(const CString& path, const std::vector<VkSampleLogin>& logins, CString& error) {
    const std::string target = path.str(), temporary = target + ".tmp";
    const mode_t old = umask(077);
    FILE* f = std::fopen(temporary.c_str(), "w");
    umask(old);
    bool ok = f != nullptr;
    for (const VkSampleLogin& login : logins)
        ok = ok && std::fprintf(f, "sample login: user %s, password %s\n", login.user.GetString(),
                                login.password.GetString()) > 0;
    if (f && std::fclose(f) != 0) ok = false;
    ok = ok && chmod(temporary.c_str(), 0600) == 0 && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        error = "cannot write the login file " + path + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    CString dsn, loginFile;
    int kind = -1;
    VkSampleOptions options;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        char* end = nullptr;
        if (!std::strcmp(argv[i], "--dsn") && hasValue) dsn = argv[++i];
        else if (!std::strcmp(argv[i], "--kind") && hasValue) kind = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--size") && hasValue && VkParseSampleSize(argv[i + 1], options.size)) ++i;
        else if (!std::strcmp(argv[i], "--seed") && hasValue && (options.seed = std::strtoul(argv[i + 1], &end, 10), *end == 0 && end != argv[i + 1])) ++i;
        else if (!std::strcmp(argv[i], "--progress")) options.progress = true;
        else if (!std::strcmp(argv[i], "--login-file") && hasValue) loginFile = argv[++i];
        else {
            std::fprintf(stderr, "usage: qbsample [--dsn NAME --kind N] [--size tiny|small|large] [--seed N] [--progress] "
                                 "[--login-file PATH]\n");
            return 2;
        }
    }
    if (dsn.IsEmpty()) dsn = CVkUFunctions::GetDatabaseDSN();
    if (kind < 0) kind = CVkUFunctions::GetDatabaseType();
    // Every table class of this process works on this data source and kind.
    CVkUFunctions::UseDatabase(dsn, kind);

    VkSampleHooks hooks;
    const auto start = std::chrono::steady_clock::now();
    VkSampleReport report;
    VkCampusState state = VkCampusState::Empty;
    CString error;
    if (!VkBuildSampleCampusOnDataSource(dsn, kind, options, hooks, report, state, error)) {
        if (state == VkCampusState::Campus) {
            std::fprintf(stderr, "qbsample: the database of %s already holds a campus; the sample fills an empty database only\n",
                         dsn.GetString());
            return 4;
        }
        if (state == VkCampusState::UnfinishedSample) {
            std::fprintf(stderr, "qbsample: the database of %s holds a sample campus whose build was stopped part way; %s\n",
                         dsn.GetString(), kUnfinishedSampleCampusAdvice);
            return 5;
        }
        std::fprintf(stderr, "qbsample: %s\n", error.GetString());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const VkSampleLogin& login : report.logins)
        std::printf("sample login: user %s, password %s\n", login.user.GetString(), login.password.GetString());
    // Only now: on SQLite the campus, and so its users, exist only once the
    // built copy is renamed over the database file.
    if (!loginFile.IsEmpty() && !WriteLogins(loginFile, report.logins, error)) {
        std::fflush(stdout);
        std::fprintf(stderr, "qbsample: the campus is built, but %s; its logins are the lines above\n",
                     error.GetString());
        return 1;
    }
    std::printf("qbsample: built in %.1f s:\n", seconds);
    for (const auto& [table, count] : report.counts) std::printf("  %-26s %ld\n", table.c_str(), count);
    for (const CString& orphan : report.orphans) std::printf("%s\n", orphan.GetString());
    if (!report.orphans.empty()) {
        std::printf("qbsample: %zu rows name missing rows\n", report.orphans.size());
        return 3;
    }
    std::printf("qbsample: every id names an existing row\n");
    return 0;
}
