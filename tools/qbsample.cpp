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
//
// The generated passwords of the desktop users are printed once, on
// standard output ("sample login: user NAME, password TEXT"); the database
// keeps only their hashes. Exit codes: 0 built, 1 failed, 2 usage, 3 the
// consistency check found rows that name missing rows, 4 the database
// already holds a campus.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Odbc.h"
#include "SampleCampus.h"
#include "VkUFunctions.h"

int main(int argc, char** argv) {
    CString dsn;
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
        else {
            std::fprintf(stderr, "usage: qbsample [--dsn NAME --kind N] [--size tiny|small|large] [--seed N] [--progress]\n");
            return 2;
        }
    }
    if (dsn.IsEmpty()) dsn = CVkUFunctions::GetDatabaseDSN();
    if (kind < 0) kind = CVkUFunctions::GetDatabaseType();
    // Every table class of this process works on this data source and kind.
    CVkUFunctions::UseDatabase(dsn, kind);

    CDatabase db;
    try {
        db.Open(dsn, FALSE, FALSE, "ODBC;", TRUE);
    } catch (CDBException* e) {
        std::fprintf(stderr, "qbsample: cannot open the data source %s: %s\n", dsn.GetString(), e->m_strError.GetString());
        e->Delete();
        return 1;
    }
    CString error;
    bool empty = false;
    if (!VkIsCampusEmpty(db, kind, empty, error)) {
        std::fprintf(stderr, "qbsample: %s\n", error.GetString());
        return 1;
    }
    if (!empty) {
        std::fprintf(stderr, "qbsample: the database of %s already holds a campus; the sample fills an empty database only\n",
                     dsn.GetString());
        return 4;
    }
    const auto start = std::chrono::steady_clock::now();
    VkSampleReport report;
    if (!VkBuildSampleCampus(db, kind, options, report, error)) {
        std::fprintf(stderr, "qbsample: %s\n", error.GetString());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const VkSampleLogin& login : report.logins)
        std::printf("sample login: user %s, password %s\n", login.user.GetString(), login.password.GetString());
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
