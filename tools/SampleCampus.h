// The sample campus: a realistic campus written into an empty main database
// through the table classes and their operations: earlier terms played
// through to their bracket champions, the current term in the middle of its
// season on the day it is built for. The same seed, size and day give the
// same campus (the generated passwords aside).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/CString.h"
#include "platform/OleDateTime.h"

class CDatabase;

enum class VkSampleSize { Tiny, Small, Large };

struct VkSampleOptions {
    VkSampleSize size = VkSampleSize::Small;
    unsigned long seed = 1;
    // The day the campus is built for: the current term's games before it
    // are played, those from it on are still to play. Not valid (the
    // default): today.
    COleDateTime today = COleDateTime::WithStatus(COleDateTime::invalid);
    // Progress lines ("sport 3 of 8") on standard error.
    bool progress = false;
};

struct VkSampleLogin;
// Called with the logins as soon as their desktop users are stored for
// good (qbsample writes them to its login file there); false stops the
// build with strError. Called before every sport with its number (from 0):
// false stops the build there, as a stopped run would (for tests).
struct VkSampleHooks {
    std::function<bool(const std::vector<VkSampleLogin>& logins, CString& strError)> onLogins;
    std::function<bool(int sport)> beforeSport;
};

struct VkSampleLogin {
    CString user;
    CString password;  // in clear once, for the program to print; stored only as a hash
};

struct VkSampleReport {
    std::vector<VkSampleLogin> logins;
    // Rows per table after the build (statistics tables summed as
    // "sport statistics rows").
    std::map<std::string, long> counts;
    // Lines of the consistency check: a row that names a missing row.
    std::vector<CString> orphans;
};

// "tiny", "small" or "large"; false for anything else.
bool VkParseSampleSize(const char* text, VkSampleSize& size);

// Builds the campus on an open connection to an empty database of kind 3
// or 1, whose tables exist; the table classes must be configured for the
// same data source and kind (vkdb.ini or CVkUFunctions::UseDatabase).
// Refuses a database that already holds a campus. Ends with the
// consistency check. False with strError when something could not be
// written or the check could not run; orphans found are in the report.
// Writes a marker row first and deletes it last (VkSampleCampusState).
bool VkBuildSampleCampus(CDatabase& db, int nDatabaseType, const VkSampleOptions& options, VkSampleReport& report,
                         CString& strError, const VkSampleHooks& hooks = {});

// What a database holds, as qbsample tells it: no campus, a campus, or a
// sample campus whose build was stopped part way (its marker row says the
// build began and never ended).
enum class VkCampusState { Empty, Campus, UnfinishedSample };
bool VkSampleCampusState(CDatabase& db, int nDatabaseType, VkCampusState& state, CString& strError);

// qbsample's build on a data source of kind 3 or 1, a campus whole or not
// at all. On SQLite the campus is built in a copy of the empty database
// beside its file ("<file>.sample-build"), renamed over the file once it is
// complete; a copy that a stopped run left is removed first. On MariaDB the
// marker row tells a stopped build from a campus. The table classes must
// work on that data source (CVkUFunctions::UseDatabase). False
// with strError, and state says why when the database was not empty.
bool VkBuildSampleCampusOnDataSource(const CString& strDSN, int nDatabaseType, const VkSampleOptions& options,
                                     const VkSampleHooks& hooks, VkSampleReport& report, VkCampusState& state,
                                     CString& strError);

// True when the database holds no term, sport, participant or desktop user.
bool VkIsCampusEmpty(CDatabase& db, int nDatabaseType, bool& bEmpty, CString& strError);

// Rows per table of the sample's tables (the report's counts).
bool VkCountCampusRows(CDatabase& db, int nDatabaseType, std::map<std::string, long>& counts, CString& strError);
