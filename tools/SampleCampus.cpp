#include "tools/SampleCampus.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <utility>

#include "data/Categories.h"
#include "data/Consistency.h"
#include "data/DesktopUsers.h"
#include "data/Facilities.h"
#include "dbcore/DynamicRecordset.h"
#include "dbcore/StringListUtil.h"
#include "util/Holds.h"
#include "platform/Odbc.h"
#include "data/Options.h"
#include "data/Participants.h"
#include "data/PlayingAreas.h"
#include "util/ProductCodes.h"
#include "data/QBBrackets.h"
#include "data/QBColors.h"
#include "data/QBColumnHeaders.h"
#include "data/QBDayOfPlays.h"
#include "data/QBDesktopUserOptions.h"
#include "data/QBDivisions.h"
#include "data/QBExcelControls.h"
#include "data/QBGameOfTheDays.h"
#include "data/QBGames.h"
#include "data/QBLeagues.h"
#include "data/QBRankingBreakdowns.h"
#include "data/QBRankings.h"
#include "data/QBRosters.h"
#include "data/QBScoreOperations.h"
#include "data/QBSports.h"
#include "data/QBStatistics.h"
#include "data/QBTeams.h"
#include "data/QBWebSettings.h"
#include "data/SampleCampusMarker.h"
#include "data/SportStatistics.h"
#include "data/Terms.h"
#include "dbcore/VkTable.h"

namespace {

// The tables the sample fills, in the order the report lists them.
const char* const kCampusTables[] = {
    "terms",          "qb_sports",           "qb_statistics",        "qb_column_headers",
    "qb_rankings",    "qb_ranking_breakdowns", "qb_leagues",         "qb_divisions",
    "qb_day_of_plays", "qb_dop_dates",        "facilities",           "playing_areas",
    "categories",     "qb_colors",           "qb_teams",             "participants",
    "holds",          "qb_rosters",          "qb_games",             "qb_brackets",
    "qb_game_of_the_days", "qb_web_setting_colors", "qb_web_setting_securities", "desktop_users",
    "qb_desktop_user_options", "qb_excel_controls",
};

// Random numbers of the campus: std::mt19937, whose sequence the language
// fixes for a seed, with the ranges drawn here (the library's distributions
// may differ between library versions; this code does not).
class CSampleRandom {
public:
    explicit CSampleRandom(unsigned long seed) : m_engine(static_cast<std::uint32_t>(seed)) {}
    // 0 .. n-1 without bias (n > 0): draws beyond the last whole multiple
    // of n are drawn again.
    int Below(int n) {
        const std::uint64_t range = static_cast<std::uint64_t>(n), span = 0x100000000ULL;
        const std::uint64_t limit = span - span % range;
        std::uint64_t v;
        do v = m_engine();
        while (v >= limit);
        return static_cast<int>(v % range);
    }
    bool Chance(int percent) { return Below(100) < percent; }
    template <class T, std::size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Below(static_cast<int>(N))];
    }

private:
    std::mt19937 m_engine;
};

struct Shape {
    int terms, sports, divisions, divisionSize, rounds, participants, rosterSize, columnStats, computedStats;
    // Playing areas: facilities of four areas each, every fourth a pool.
    int facilities;
};

Shape ShapeOf(VkSampleSize size) {
    switch (size) {
    case VkSampleSize::Tiny: return {2, 2, 4, 6, 2, 120, 5, 3, 2, 4};
    case VkSampleSize::Small: return {2, 8, 50, 6, 4, 2000, 7, 4, 3, 4};
    case VkSampleSize::Large: break;
    }
    return {2, 40, 667, 6, 4, 20000, 7, 5, 10, 32};
}

struct SportKind {
    const char* name;
    const char* model;  // the sport model of the administration program's list
    bool sets;          // played in sets (volleyball and the like)
    bool statistics;    // keeps player statistics
    int minutes;        // the length of a game
    bool water;         // played in a pool
};
const SportKind kSportKinds[] = {
    {"Flag Football", "Flag Football", false, true, 60, false},
    {"Volleyball", "Volleyball", true, false, 50, false},
    {"Basketball", "Basketball", false, true, 50, false},
    {"Soccer", "Soccer", false, true, 60, false},
    {"Softball", "Softball", false, false, 75, false},
    {"Ultimate", "Ultimate", false, true, 60, false},
    {"Sand Volleyball", "Volleyball", true, false, 45, false},
    {"Ice Hockey", "Ice Hockey", false, true, 60, false},
    {"Inner Tube Water Polo", "Soccer", false, false, 40, true},
    {"Dodgeball", "Dodgeball", false, false, 30, false},
    {"Kickball", "Kickball", false, true, 50, false},
    {"Badminton", "Badminton", true, false, 40, false},
    {"Tennis Doubles", "Tennis", true, false, 60, false},
    {"Table Tennis", "Table Tennis", true, false, 30, false},
    {"Floor Hockey", "Floor Hockey", false, true, 45, false},
    {"Wallyball", "Wallyball", true, false, 40, false},
    {"Cornhole", "Kickball", false, false, 30, false},
    {"Bowling", "Bowling", false, true, 90, false},
    {"Golf Scramble", "Softball", false, false, 90, false},
    {"Futsal", "Soccer", false, true, 50, false},
    {"Lacrosse", "Soccer", false, true, 60, false},
    {"Team Handball", "Soccer", false, true, 50, false},
    {"Water Basketball", "Basketball", false, false, 40, true},
    {"Spikeball", "Volleyball", true, false, 30, false},
    {"Pickleball", "Tennis", true, false, 40, false},
    {"Broomball", "Floor Hockey", false, true, 50, false},
    {"Rugby Sevens", "Flag Football", false, true, 40, false},
    {"Cricket", "Softball", false, true, 90, false},
    {"Field Hockey", "Floor Hockey", false, true, 60, false},
    {"3-on-3 Basketball", "Basketball", false, true, 30, false},
    {"Euchre", "Dodgeball", false, false, 60, false},
    {"Chess", "Dodgeball", false, false, 90, false},
    {"Esports", "Dodgeball", false, true, 60, false},
    {"Disc Golf", "Ultimate", false, false, 90, false},
    {"Bocce", "Kickball", false, false, 45, false},
    {"Horseshoes", "Kickball", false, false, 45, false},
    {"Squash", "Racquetball", true, false, 40, false},
    {"Racquetball", "Racquetball", true, false, 40, false},
    {"Kick Volleyball", "Volleyball", true, false, 45, false},
    {"Wiffle Ball", "Softball", false, true, 60, false},
};
static_assert(sizeof(kSportKinds) / sizeof(kSportKinds[0]) == 40, "one kind for each sport of the large campus");

const char* const kColumnStats[][2] = {
    {"Points", "points"}, {"Assists", "assists"}, {"Steals", "steals"}, {"Fouls", "fouls"}, {"Saves", "saves"},
};
const char* const kComputedStats[][2] = {
    {"Scoring", "[Points]+[Assists]"},         {"Double Points", "[Points]*2"},
    {"Net", "[Points]-[Fouls]"},               {"Assist Ratio", "[Assists]/[Points]"},
    {"Hustle", "[Steals]+[Assists]"},          {"Discipline", "10-[Fouls]"},
    {"Impact", "[Points]+[Steals]*2"},         {"Share", "[Points]/([Points]+[Assists]+1)"},
    {"Defense", "[Steals]+[Saves]"},           {"Rating", "([Points]+[Assists]+[Steals])/3"},
};
const char* const kFirstNames[2][12] = {
    {"José", "François", "Björn", "Seán", "Mateo", "Liam", "Noah", "Ümit", "Jean-Luc", "Ravi", "Kwame", "Tomás"},
    {"Zoë", "Renée", "Siobhán", "Chloé", "Ana", "Maya", "Léa", "Søren", "Ingrid", "Amélie", "Priya", "Nuñez"},
};
const char* const kLastNames[] = {"O'Brien",   "D'Angelo", "Núñez",    "Müller",    "Smith",       "García",
                                  "O'Connor",  "Nguyen",   "Johnson",  "Kowalski",  "Lefèvre",     "Brontë",
                                  "MacLeod",   "Okafor",   "Svensson", "Dell'Acqua", "Barnes & Co", "Çelik",
                                  "Yamamoto",  "Schäfer",  "L'Écuyer", "Patel",     "Ó Súilleabháin", "Chen"};
const char* const kTeamWords[] = {"Thunder",  "Salt & Pepper", "Dragon's Den", "Les Étoiles", "Mighty Ducks",
                                  "Ballers",  "Sharks",        "Rock & Roll",  "Señors",      "Night Owls",
                                  "Comets",   "O'Malley's",    "Über Team",    "Hot Shots",   "Wolfpack",
                                  "Vikings",  "Gophers",       "Kings & Queens", "Café Crew", "Ramblers"};
const char* const kLeagueNames[][2] = {{"Men's", ""}, {"Men's Gold", "Men's"}, {"Women's", ""}, {"Co-Rec", ""}};

COleDateTime Day(int y, int m, int d) { return COleDateTime(y, m, d, 0, 0, 0); }
COleDateTime Clock(int h, int mi) {
    COleDateTime t;
    t.SetTime(h, mi, 0);
    return t;
}
// A time of day given in minutes after midnight.
COleDateTime ClockAt(int minutes) { return Clock(minutes / 60, minutes % 60); }
long DayNumber(const COleDateTime& day) { return static_cast<long>(day.GetLinearDays()); }

// Games are played from 17:00; the last one ends by 23:59.
constexpr int kFirstStart = 17 * 60, kLastEnd = 24 * 60 - 1;

// The bookings of the playing areas: on each date, the minutes each area
// is taken. A game of L minutes from S takes S to S + L - 1, as its stored
// end time says, so a game may start the minute the one before it ends.
class CAreaBook {
public:
    // The earliest start from kFirstStart at which the area is free for the
    // minutes on every one of the days, the block ending by kLastEnd; -1
    // when there is none.
    int EarliestStart(long area, const std::vector<long>& days, int minutes) const {
        std::vector<std::pair<int, int>> taken;
        for (long day : days) {
            const auto it = m_taken.find({area, day});
            if (it != m_taken.end()) taken.insert(taken.end(), it->second.begin(), it->second.end());
        }
        int start = kFirstStart;
        for (bool moved = true; moved;) {
            moved = false;
            for (const auto& [from, to] : taken)
                if (from <= start + minutes - 1 && to >= start) {
                    start = to + 1;
                    moved = true;
                }
        }
        return start + minutes - 1 <= kLastEnd ? start : -1;
    }
    void Take(long area, const std::vector<long>& days, int start, int minutes) {
        for (long day : days) m_taken[{area, day}].emplace_back(start, start + minutes - 1);
    }

private:
    std::map<std::pair<long, long>, std::vector<std::pair<int, int>>> m_taken;
};

// A generated password: 16 characters of an alphabet without look-alikes,
// from OpenSSL's generator.
bool NewPassword(CString& password) {
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    const int n = static_cast<int>(sizeof(alphabet) - 1);
    unsigned char bytes[64];
    password.Empty();
    while (password.GetLength() < 16) {
        if (RAND_bytes(bytes, sizeof(bytes)) != 1) return false;
        for (unsigned char b : bytes)
            if (b < 256 - 256 % n && password.GetLength() < 16) password += alphabet[b % n];
    }
    return true;
}

class CCampusBuilder {
public:
    CCampusBuilder(CDatabase& db, int kind, const VkSampleOptions& options, const VkSampleHooks& hooks,
                   VkSampleReport& report)
        : m_db(db), m_kind(kind), m_options(options), m_hooks(hooks), m_shape(ShapeOf(options.size)),
          m_random(options.seed), m_report(report), m_scores(&db) {
        // Nothing the score entry reads of a sport's settings changes once
        // the sport is set up: it is read once for the whole campus.
        m_scores.SetRememberSettings(true);
    }

    bool Build() {
        return Terms() && Places() && CategoriesAndParticipants() && Settings() && Users() && ExcelControls() &&
               Sports();
    }
    CString Error() const { return m_error; }

private:
    struct SportRows {
        long id = -1, term = -1;
        const SportKind* kind = nullptr;
        CString statisticsTable;
        std::vector<long> teams;
        std::map<long, std::vector<long>> rosters;  // team: participants
        std::vector<long> topLeagues;
        std::vector<long> areas;  // where it plays, the first its own
        std::vector<COleDateTime> dates[2];  // of each day of play
    };

    bool Fail(const CString& what, const CString& error) {
        m_error = what + ": " + error;
        return false;
    }
    void Progress(const char* format, int a, int b) {
        if (m_options.progress) std::fprintf(stderr, format, a, b);
    }
    // Runs work in one transaction on the connection; inside one already
    // open, work joins it.
    bool Atomically(const std::function<bool()>& work) {
        CDBTransaction transaction(m_db);
        if (!transaction.IsActive()) return Fail("transaction", "could not begin");
        if (!work()) return false;
        if (!transaction.Commit()) return Fail("transaction", "could not commit");
        return true;
    }

    // ---- terms: half a year apart, the last the current one, in the
    // middle of its season on the day the campus is built for.
    bool Terms() {
        COleDateTime today = m_options.today;
        if (today.GetStatus() != COleDateTime::valid) today = COleDateTime::GetCurrentTime();
        m_today = Day(today.GetYear(), today.GetMonth(), today.GetDay());
        // A round of the season takes a week: two dates of each day of play.
        const int weeks = (SeasonSets() + 1) / 2;
        const COleDateTime monday = m_today - COleDateTimeSpan((m_today.GetDayOfWeek() + 5) % 7, 0, 0, 0);
        const COleDateTime currentStart = monday - COleDateTimeSpan(7 * (weeks / 2), 0, 0, 0);
        // Named by the half year the current term starts in, the earlier
        // ones a half year each before it.
        bool fall = currentStart.GetMonth() >= 7;
        int year = currentStart.GetYear();
        std::vector<CString> names(m_shape.terms);
        for (int i = m_shape.terms - 1; i >= 0; --i) {
            names[i] = CString::Sprintf("%s %d", fall ? "Fall" : "Spring", year);
            if (!fall) --year;
            fall = !fall;
        }
        CTerms terms(&m_db);
        for (int i = 0; i < m_shape.terms; ++i) {
            const long id = terms.Add(names[i]);
            if (id <= 0) return Fail("term", terms.GetLastError());
            m_terms.push_back(id);
            m_termStart[id] = currentStart - COleDateTimeSpan(26 * 7 * (m_shape.terms - 1 - i), 0, 0, 0);
        }
        // The campus was set up a month before its first term.
        m_setupDay = m_termStart[m_terms.front()] - COleDateTimeSpan(30, 0, 0, 0);
        return true;
    }
    int SeasonSets() const { return m_shape.rounds * (m_shape.divisionSize - 1); }
    bool IsCurrentTerm(long term) const { return term == m_terms.back(); }

    // ---- facilities and their playing areas
    bool Places() {
        static const char* const kinds[][3] = {{"Recreation Center", "REC", "Court"},
                                               {"North Fields", "NF", "Field"},
                                               {"O'Connell Gym", "OCG", "Court"},
                                               {"Aquatic Center", "AQ", "Pool"}};
        return Atomically([&] {
            CFacilities table(&m_db);
            CPlayingAreas areas(&m_db);
            for (int f = 0; f < m_shape.facilities; ++f) {
                const auto& kind = kinds[f % 4];
                const int number = f / 4 + 1;  // the second of a kind is "... 2"
                CFacility row;
                row.SetFacilityName(number == 1 ? CString(kind[0]) : CString::Sprintf("%s %d", kind[0], number));
                row.SetFacilityAbbreviation(number == 1 ? CString(kind[1]) : CString::Sprintf("%s%d", kind[1], number));
                row.SetPool(f % 4 == 3);
                row.SetCity("Springfield");
                row.SetAddedBy(kQuorbellProductCode);
                const long id = table.Add(&row);
                if (id <= 0) return Fail("facility", table.GetLastError());
                for (int a = 1; a <= 4; ++a) {
                    CPlayingArea area;
                    area.SetFacilityID(id);
                    area.SetPlayingAreaName(CString::Sprintf("%s %d", kind[2], a));
                    area.SetAreaAbbreviation(row.GetFacilityAbbreviation() + CString::Sprintf("%d", a));
                    area.SetAddedBy(kQuorbellProductCode);
                    const long areaID = areas.Add(&area);
                    if (areaID <= 0) return Fail("playing area", areas.GetLastError());
                    (row.GetPool() ? m_poolAreas : m_courtAreas).push_back(areaID);
                }
            }
            return true;
        });
    }

    // ---- categories, participants and holds
    bool CategoriesAndParticipants() {
        // A top category gets a table of its own: added before any
        // transaction (MariaDB commits at DDL).
        static const char* const tops[][3] = {{"Students", "Undergraduate", "Graduate"},
                                              {"Faculty & Staff", "Faculty", "Staff"}};
        CCategories categories(&m_db);
        for (const auto& top : tops) {
            CCategory row;
            row.SetCategoryName(top[0]);
            row.SetAddedBy(kQuorbellProductCode);
            const long id = categories.Add(&row);
            if (id <= 0) return Fail("category", categories.GetLastError());
            for (int s = 1; s <= 2; ++s) {
                CCategory sub;
                sub.SetCategoryName(top[s]);
                sub.SetParentID(id);
                sub.SetAddedBy(kQuorbellProductCode);
                const long subID = categories.Add(&sub);
                if (subID <= 0) return Fail("category", categories.GetLastError());
                m_categories.push_back(subID);
            }
        }
        // Nothing reads a new member's id while the members go in: they are
        // written many to a statement (their member ids tested in memory),
        // and their ids read afterwards in the order they were added.
        const int batch = 1000;
        for (int first = 0; first < m_shape.participants; first += batch) {
            const bool ok = Atomically([&] {
                CParticipants participants(&m_db);
                if (!participants.LoadMemberIDs()) return Fail("participants", participants.GetLastError());
                participants.SetDeferredInserts(true);
                for (int i = first; i < std::min(first + batch, m_shape.participants); ++i) {
                    CParticipant p;
                    const int gender = m_random.Below(2);
                    p.SetGender(gender);
                    p.SetFirstName(m_random.Pick(kFirstNames[gender]));
                    p.SetLastName(m_random.Pick(kLastNames));
                    p.SetMemberID(CString::Sprintf("9%07d", i + 1));
                    p.SetCategoryID(m_categories[m_random.Below(static_cast<int>(m_categories.size()))]);
                    p.SetDateOfBirth(Day(1985 + m_random.Below(20), 1 + m_random.Below(12), 1 + m_random.Below(28)));
                    p.SetEmail(CString::Sprintf("member%d@campus.example", i + 1));
                    p.SetCity("Springfield");
                    p.SetQBActive(true);
                    p.SetAddedBy(kQuorbellProductCode);
                    p.SetModifiedDate(m_setupDay);
                    if (participants.Add(&p) < 0) return Fail("participant", participants.GetLastError());
                }
                if (!participants.FlushDeferredInserts()) return Fail("participant", participants.GetLastError());
                return true;
            });
            if (!ok) return false;
        }
        // The table was empty: its ids, in order, are those of the members
        // as they were added.
        if (!ReadIDs("SELECT |s|id|e| FROM |s|participants|e| ORDER BY |s|id|e|", m_participants))
            return false;
        if (static_cast<int>(m_participants.size()) != m_shape.participants)
            return Fail("participants", CString::Sprintf("%d written, %d read back", m_shape.participants,
                                                         static_cast<int>(m_participants.size())));
        return true;
    }
    // Appends the first column of every row the statement (with name
    // markers) returns.
    bool ReadIDs(const CString& sql, std::vector<long>& ids) {
        CVkStatementRunner runner(&m_db, m_kind);
        if (runner.ForEachRecord(sql, [&](CDynamicRecordset& rs) { ids.push_back(rs.GetField(0)->AsLong()); }))
            return true;
        return Fail("ids", runner.GetLastError());
    }

    // ---- web colours and publishing settings
    bool Settings() {
        return Atomically([&] {
            CQBWebSettingColors colors(&m_db);
            CQBWebSettingColor master;
            master.SetMaster(true);
            master.SetActiveLink("#CC3300");
            master.SetBracketBackground("#FFFFFF");
            master.SetBracketFont("#000000");
            master.SetBracketMainFont("#003366");
            master.SetBracketShadow("#999999");
            master.SetHyperlink("#003399");
            master.SetStandingsBackground("#FFFFFF");
            master.SetStandingsDark("#003366");
            master.SetStandingsDarkFont("#FFFFFF");
            master.SetStandingsFont("#000000");
            master.SetStandingsLight("#E6EEF7");
            master.SetStandingsLightFont("#000000");
            master.SetVisitedLink("#660099");
            if (colors.Add(&master) <= 0) return Fail("web setting colors", colors.GetLastError());
            CQBWebSettingSecurities securities(&m_db);
            CQBWebSettingSecurity security;
            // "Do not transfer files.": the campus has no upload program.
            security.SetFtpOption(2);
            security.SetPageDirectory("pages");
            if (securities.Add(&security) <= 0) return Fail("web setting security", securities.GetLastError());
            // The site's title and banner, its home page text and the
            // contact lines of every page's footer.
            CQBWebSettingMains mains(&m_db);
            CQBWebSettingMain main;
            main.SetCompanyName("Springfield University Intramural Sports");
            main.SetContactName("Campus Recreation, O'Connell Gym");
            main.SetEmailAddress("intramurals@campus.example");
            main.SetHomePage("www.campus.example/intramurals");
            main.SetMessage("Welcome to intramural sports! Standings, schedules, brackets and statistics are "
                            "updated after every game night.");
            main.SetSort(1);  // by day and league
            main.SetBannerBackground("#003366");
            main.SetBannerFont("#FFFFFF");
            main.SetContentBackground("#E6EEF7");
            main.SetContentFont("#000000");
            main.SetContentHyperlink("#003399");
            if (mains.Add(&main) <= 0) return Fail("web settings", mains.GetLastError());
            return true;
        });
    }

    // ---- desktop users with their rights, each user and rights row together
    bool Users() {
        struct UserKind {
            const char* name;
            const char* first;
            const char* last;
            bool admin;
        };
        static const UserKind users[] = {{"admin", "Campus", "Administrator", true}, {"scorekeeper", "Renée", "D'Angelo", false}};
        for (const UserKind& u : users) {
            CString password;
            if (!NewPassword(password)) return Fail("desktop user", "no random password could be generated");
            const bool ok = Atomically([&] {
                CDesktopUsers table(&m_db);
                CDesktopUser user;
                user.SetUserName(u.name);
                user.SetFirstName(u.first);
                user.SetLastName(u.last);
                user.SetPassword(password);
                user.SetQuorbell(true);
                const long id = table.Add(&user);
                if (id <= 0) return Fail("desktop user", table.GetLastError());
                CQBDesktopUserOptions options(&m_db);
                CQBDesktopUserOption rights;
                rights.SetDesktopUserID(id);
                SetRights(rights, u.admin);
                if (options.Add(&rights) <= 0) return Fail("desktop user rights", options.GetLastError());
                return true;
            });
            if (!ok) return false;
            m_report.logins.push_back({u.name, password});
        }
        CString error;
        if (m_hooks.onLogins && !m_hooks.onLogins(m_report.logins, error)) return Fail("sample logins", error);
        return true;
    }
    static void SetRights(CQBDesktopUserOption& r, bool admin) {
        // Every user keeps scores and rosters; the administrator may do all.
        r.SetAddLeagueScore(true);
        r.SetEditLeagueScore(true);
        r.SetDeleteLeagueScore(true);
        r.SetAddBracketScore(true);
        r.SetEditBracketScore(true);
        r.SetDeleteBracketScore(true);
        r.SetLeaguePlay(true);
        r.SetBracketPlay(true);
        r.SetAddParticipant(true);
        r.SetAddRoster(true);
        r.SetViewCalendar(true);
        r.SetChangePassword(true);
        if (!admin) return;
        for (auto setter : {&CQBDesktopUserOption::SetChange, &CQBDesktopUserOption::SetAddArea,
                            &CQBDesktopUserOption::SetAddFacility, &CQBDesktopUserOption::SetAddSport,
                            &CQBDesktopUserOption::SetAddTerm, &CQBDesktopUserOption::SetAddUser,
                            &CQBDesktopUserOption::SetAdmin, &CQBDesktopUserOption::SetColorScheme,
                            &CQBDesktopUserOption::SetDatabase, &CQBDesktopUserOption::SetDeleteArea,
                            &CQBDesktopUserOption::SetDeleteFacility, &CQBDesktopUserOption::SetDeleteSport,
                            &CQBDesktopUserOption::SetDeleteTerm, &CQBDesktopUserOption::SetDeleteUser,
                            &CQBDesktopUserOption::SetEditArea, &CQBDesktopUserOption::SetEditFacility,
                            &CQBDesktopUserOption::SetEditSport, &CQBDesktopUserOption::SetEditTerm,
                            &CQBDesktopUserOption::SetEditUser, &CQBDesktopUserOption::SetFramesSetup,
                            &CQBDesktopUserOption::SetMaintenance, &CQBDesktopUserOption::SetOptions,
                            &CQBDesktopUserOption::SetSecurity, &CQBDesktopUserOption::SetWebSettings,
                            &CQBDesktopUserOption::SetAddDivision, &CQBDesktopUserOption::SetDeleteDivision,
                            &CQBDesktopUserOption::SetEditDivision, &CQBDesktopUserOption::SetAddBracket,
                            &CQBDesktopUserOption::SetDeleteBracket, &CQBDesktopUserOption::SetEditBracket,
                            // the desktop program's own rights
                            &CQBDesktopUserOption::SetPrinting, &CQBDesktopUserOption::SetParticipant,
                            &CQBDesktopUserOption::SetParticipantSearch, &CQBDesktopUserOption::SetChangeEligibility,
                            &CQBDesktopUserOption::SetClientMaintenance, &CQBDesktopUserOption::SetAddLeague,
                            &CQBDesktopUserOption::SetEditLeague, &CQBDesktopUserOption::SetDeleteLeague,
                            &CQBDesktopUserOption::SetAddDop, &CQBDesktopUserOption::SetEditDop,
                            &CQBDesktopUserOption::SetDeleteDop, &CQBDesktopUserOption::SetAddClientFacility,
                            &CQBDesktopUserOption::SetEditClientFacility, &CQBDesktopUserOption::SetDeleteClientFacility,
                            &CQBDesktopUserOption::SetAddClientArea, &CQBDesktopUserOption::SetEditClientArea,
                            &CQBDesktopUserOption::SetDeleteClientArea, &CQBDesktopUserOption::SetNewSeason,
                            &CQBDesktopUserOption::SetClientWebPages, &CQBDesktopUserOption::SetClientColorScheme,
                            &CQBDesktopUserOption::SetViewPages})
            (r.*setter)(true);
    }

    // ---- the game sheet and the score card every sport prints with: the
    // cells of the workbooks tools/templates makes (their layout files list
    // the same cells)
    bool ExcelControls() {
        return Atomically([&] {
            CQBExcelControls controls(&m_db);
            CQBExcelControl sheet;
            sheet.SetControlName("Game Sheet");
            sheet.SetControlType(0);
            sheet.SetFileName("GameSheet.xls");
            sheet.SetSportCell("B3");
            sheet.SetLeagueCell("B4");
            sheet.SetDivisionCell("B5");
            sheet.SetDateCell("E3");
            sheet.SetTimeCell("E4");
            sheet.SetFieldCell("E5");
            sheet.SetHomeTeamCell("B7");
            sheet.SetHomeColorCell("B8");
            sheet.SetAwayTeamCell("E7");
            sheet.SetAwayColorCell("E8");
            sheet.SetHomeIDCell("A11");
            sheet.SetHomeRosterCell("B11");
            sheet.SetAwayIDCell("D11");
            sheet.SetAwayRosterCell("E11");
            sheet.SetLineSpace(1);
            sheet.SetRosterSpots(20);
            sheet.SetWorksheetNumber(1);
            m_gameSheetControl = controls.Add(&sheet);
            if (m_gameSheetControl <= 0) return Fail("game sheet control", controls.GetLastError());
            CQBExcelControl card;
            card.SetControlName("Score Card");
            card.SetControlType(1);
            card.SetFileName("ScoreCard.xls");
            card.SetHeaderCell("A2");
            card.SetHomeTeamCell("A5");
            card.SetAwayTeamCell("A6");
            card.SetColumnFactor(10);
            card.SetRowFactor(17);
            card.SetWorksheetNumber(1);
            m_scoreCardControl = controls.Add(&card);
            if (m_scoreCardControl <= 0) return Fail("score card control", controls.GetLastError());
            return true;
        });
    }

    // ---- sports
    bool Sports() {
        const int perSport = m_shape.divisions / m_shape.sports, extra = m_shape.divisions % m_shape.sports;
        for (int s = 0; s < m_shape.sports; ++s) {
            if (m_hooks.beforeSport && !m_hooks.beforeSport(s))
                return Fail("sample campus", CString::Sprintf("stopped before sport %d", s + 1));
            Progress("qbsample: sport %d of %d\n", s + 1, m_shape.sports);
            SportRows sport;
            sport.kind = &kSportKinds[s];
            sport.term = m_terms[s % m_terms.size()];
            // Its areas, beginning with a facility of its own (the sports
            // take turns), the others after it for what does not fit there.
            const std::vector<long>& areas = sport.kind->water ? m_poolAreas : m_courtAreas;
            const size_t first = (4 * static_cast<size_t>(s / static_cast<int>(m_terms.size()))) % areas.size();
            sport.areas.assign(areas.begin() + first, areas.end());
            sport.areas.insert(sport.areas.end(), areas.begin(), areas.begin() + first);
            if (!AddSport(sport)) return false;
            if (s == 0) m_firstSport = sport.id;
            const int divisions = perSport + (s < extra ? 1 : 0);
            // The rest of the sport is one transaction.
            if (!Atomically([&] {
                    return Setup(sport, divisions) && Season(sport) && Brackets(sport) && GamesOfTheDay(sport);
                }))
                return false;
        }
        return true;
    }

    // The sport row, and its statistics table with the definitions (the
    // table and its columns before any transaction: MariaDB commits at DDL).
    bool AddSport(SportRows& sport) {
        CQBSports sports(&m_db);
        CQBSport row;
        row.SetTermID(sport.term);
        row.SetSportName(sport.kind->name);
        row.SetSportModel(sport.kind->model);
        row.SetScoringModel(sport.kind->sets ? 1 : 0);
        row.SetSportsmanship(true);
        row.SetMinimumSportsmanship(2.5);
        row.SetJerseyColor(true);
        row.SetNoShowLimit(true);
        row.SetNoShowCount(2);
        row.SetParticipants(true);
        row.SetStatistics(sport.kind->statistics);
        row.SetDefaultHour(sport.kind->minutes / 60);
        row.SetDefaultMinute(sport.kind->minutes % 60);
        // Without a "Ranking" column the rankings switches are off.
        row.SetShowRankings(false);
        row.SetPrintRankings(false);
        // Standings by league points, the most first.
        row.SetSortHeading1("Points");
        row.SetSorting1(1);
        row.SetLastAccessed(m_setupDay);
        row.SetLastWebCreation(m_setupDay);
        row.SetGamesheetControlID(m_gameSheetControl);
        row.SetScorecardControlID(m_scoreCardControl);
        sport.id = sports.Add(&row);
        if (sport.id <= 0) return Fail("sport", sports.GetLastError());
        if (!sport.kind->statistics) return true;
        sport.statisticsTable = StatisticsTableName(sport.id);
        row.SetID(sport.id);
        row.SetStatisticsTable(sport.statisticsTable);
        if (!sports.Update(&row)) return Fail("sport", sports.GetLastError());
        CQBStatistics statistics(&m_db);
        if (!statistics.CreateStatisticsTable(sport.statisticsTable)) return Fail("statistics", statistics.GetLastError());
        for (int i = 0; i < m_shape.columnStats; ++i) {
            CQBStatistic definition;
            definition.SetQBSportID(sport.id);
            definition.SetStatName(kColumnStats[i][0]);
            definition.SetColumnName(kColumnStats[i][1]);
            // Listed on the leaders page, the most first: points in totals
            // and per game, the others in one list each.
            definition.SetPrint(true);
            definition.SetSort("DESC");
            definition.SetOther(i == 0 ? "Both" : i % 2 ? "Total" : "Per Game");
            if (statistics.Add(&definition) <= 0) return Fail("statistic", statistics.GetLastError());
            if (!statistics.AddStatisticsColumn(kColumnStats[i][1], sport.statisticsTable))
                return Fail("statistics column", statistics.GetLastError());
        }
        for (int i = 0; i < m_shape.computedStats; ++i) {
            CQBStatistic definition;
            definition.SetQBSportID(sport.id);
            definition.SetStatName(kComputedStats[i][0]);
            definition.SetFormula(kComputedStats[i][1]);
            // A formula's leaders are listed in totals; the first two are.
            definition.SetPrint(i < 2);
            definition.SetSort("DESC");
            definition.SetOther("Total");
            if (statistics.Add(&definition) <= 0) return Fail("statistic", statistics.GetLastError());
        }
        return true;
    }

    // Headings, rating categories, days of play, leagues, divisions with
    // their teams, colours and rosters.
    bool Setup(SportRows& sport, int nDivisions) {
        CQBColumnHeaders headers(&m_db);
        CStringArray headings;
        // Headings of the administration program's list, so that the
        // standings pages and the desktop program find their values and the
        // sport dialog keeps them.
        for (const char* name :
             {"Team Name", "Game:Games", "Wins", "Losses", "Ties", "Points", "Winning Percentage", "Rating Score"})
            headings.Add(name);
        if (!headers.ReplaceQBColumnHeaders(sport.id, headings)) return Fail("column headers", headers.GetLastError());
        static const struct {
            const char* name;
            bool offense;
            std::vector<CQBRankings::Range> ranges;
        } categories[] = {{"Offense", true, {{"0", "1", 1}, {"2", "3", 2}, {"4", "", 3}}},
                          {"Point Diff", false, {{"", "-1", 0}, {"0", "0", 1}, {"1", "", 2}}},
                          {"Sportsmanship", false, {{"0", "3.4", 0}, {"3.5", "5", 2}}}};
        CQBRankings rankings(&m_db);
        for (const auto& c : categories)
            if (rankings.AddCategory(sport.id, c.name, c.offense, c.ranges) <= 0)
                return Fail("rating category", rankings.GetLastError());

        // Two days of play, a date of each for every game set of the
        // season: two a week from the first week of the term.
        const int roundsPerSeason = SeasonSets();
        long dops[2];
        CQBDayOfPlays days(&m_db);
        // Nothing reads the dates' ids: they go in together, before the
        // divisions that play on them.
        CQBDOPDates dates(&m_db);
        dates.SetDeferredInserts(true);
        for (int d = 0; d < 2; ++d) {
            CQBDayOfPlay day;
            day.SetQBSportID(sport.id);
            day.SetDOPName(d == 0 ? "Monday & Wednesday" : "Tuesday & Thursday");
            day.SetGameSets(3);
            const COleDateTime start = m_termStart.at(sport.term) + COleDateTimeSpan(d, 0, 0, 0);
            day.SetStartDate(start);
            d == 0 ? (day.SetMonday(true), day.SetWednesday(true)) : (day.SetTuesday(true), day.SetThursday(true));
            dops[d] = days.Add(&day);
            if (dops[d] <= 0) return Fail("day of play", days.GetLastError());
            for (int r = 0; r < roundsPerSeason; ++r) {
                CQBDOPDate date;
                date.SetQBDayOfPlayID(dops[d]);
                const COleDateTime when = start + COleDateTimeSpan(7 * (r / 2) + 2 * (r % 2), 0, 0, 0);
                date.SetDate(when);
                date.SetIndex(r);
                if (dates.Add(&date) < 0) return Fail("day of play date", dates.GetLastError());
                sport.dates[d].push_back(when);
            }
        }
        if (!dates.FlushDeferredInserts()) return Fail("day of play date", dates.GetLastError());

        // Leagues: three at the top, one with a sub-league.
        CQBLeagues leagues(&m_db);
        std::map<std::string, long> leagueIDs;
        std::vector<long> playing;
        for (const auto& names : kLeagueNames) {
            CQBLeague league;
            league.SetQBSportID(sport.id);
            league.SetLeagueName(names[0]);
            league.SetParentID(*names[1] ? leagueIDs[names[1]] : 0);
            const long id = leagues.Add(&league);
            if (id <= 0) return Fail("league", leagues.GetLastError());
            leagueIDs[names[0]] = id;
            playing.push_back(id);
            if (!*names[1]) sport.topLeagues.push_back(id);
        }

        // Divisions, each made with its teams; the teams named and coloured.
        CQBDivisions divisions(&m_db);
        CQBTeams teams(&m_db);
        CQBColors colors(&m_db);
        const CStringArray& colorNames = CQBColors::BuiltInColorNames();
        std::set<std::string> names;
        const int length = sport.kind->minutes, gamesPerSet = m_shape.divisionSize / 2;
        for (int v = 0; v < nDivisions; ++v) {
            // The division plays every game set on one playing area, its
            // games one after the other, on dates and times that no other
            // game takes there.
            const int day = v % 2;
            std::vector<long> days;
            for (const COleDateTime& date : sport.dates[day]) days.push_back(DayNumber(date));
            long area = -1;
            int start = -1;
            for (size_t a = 0; a < sport.areas.size() && start < 0; ++a)
                if ((start = m_book.EarliestStart(sport.areas[a], days, gamesPerSet * length)) >= 0) area = sport.areas[a];
            if (start < 0)
                return Fail("schedule", CString::Sprintf("no playing area of %s is free for division %d", sport.kind->name, v + 1));
            m_book.Take(area, days, start, gamesPerSet * length);

            // As the schedule save leaves it: the day of play, the game
            // sets (one a date), the game length, scheduled by the instant
            // schedule on a fixed playing area, from the first game's time
            // to the end of the last one.
            CQBDivision division;
            division.SetQBLeagueID(playing[v % playing.size()]);
            division.SetQBDayOfPlayID(dops[day]);
            division.SetDivisionName(CString::Sprintf("%s %d", day ? "Tuesday" : "Monday", v / 2 + 1));
            division.SetNumberOfTeams(m_shape.divisionSize);
            division.SetGameSets(roundsPerSeason);
            division.SetGameLengthHour(length / 60);
            division.SetGameLengthMinute(length % 60);
            division.SetScheduled(true);
            division.SetScheduleType(0);
            division.SetSetting(1);
            division.SetStartTime(ClockAt(start));
            division.SetEndTime(ClockAt(start + gamesPerSet * length - 1));
            const long id = divisions.Add(&division);
            if (id <= 0) return Fail("division", divisions.GetLastError());
            if (teams.ListQBTeamsOfDivisionByNumber(id) != m_shape.divisionSize)
                return Fail("teams", teams.GetLastError());
            std::vector<CQBTeam> rows;
            for (int t = 0; t < teams.GetSize(); ++t) rows.push_back(*teams.GetAt(t));
            for (CQBTeam& team : rows) {
                CString name = m_random.Pick(kTeamWords);
                for (int n = 2; !names.insert(name.str()).second; ++n)
                    name = CString::Sprintf("%s %d", m_random.Pick(kTeamWords), n);
                team.SetTeamName(name);
                // Named by hand: no longer the division's placeholder.
                team.SetDefaultTeam(false);
                // Each colour is looked up or added once for the campus.
                const CString colorName = colorNames.GetAt(m_random.Below(colorNames.GetSize()));
                long& color = m_colorIDs[colorName.str()];
                if (color <= 0) color = colors.GetOrAddQBColorID(colorName);
                if (color <= 0) return Fail("colour", colors.GetLastError());
                team.SetQBColorID(color);
                if (!teams.Update(&team)) return Fail("team", teams.GetLastError());
                sport.teams.push_back(team.GetID());
                m_divisionTeams[id].push_back(team.GetID());
            }
            m_divisionPlace[id] = {day, area, start};
            m_sportDivisions[sport.id].push_back(id);
        }

        // Rosters: distinct participants on each team, the first its captain.
        // Nothing reads their ids: they go in many to a statement, the
        // uniqueness test of each looking at those still queued in memory.
        CQBRosters rosters(&m_db);
        rosters.SetDeferredInserts(true);
        for (long team : sport.teams) {
            std::set<long> on;
            while (static_cast<int>(on.size()) < m_shape.rosterSize) {
                const long p = m_participants[m_random.Below(static_cast<int>(m_participants.size()))];
                if (!on.insert(p).second) continue;
                CQBRoster roster;
                roster.SetQBTeamID(team);
                roster.SetParticipantID(p);
                roster.SetCaptain(on.size() == 1);
                if (rosters.Add(&roster) < 0) return Fail("roster", rosters.GetLastError());
                sport.rosters[team].push_back(p);
            }
        }
        if (!rosters.FlushDeferredInserts()) return Fail("roster", rosters.GetLastError());
        return true;
    }

    // ---- the league season

    // A result drawn for a game: every kind the score entry offers, in the
    // texts it stores for the sport's kind (a sport played in sets counts
    // the sets won, the winner's first, and stores the sets played).
    void DrawResult(CQBGame& game, bool sets) {
        const int roll = m_random.Below(100);
        const double homeRating = 3.0 + 0.5 * m_random.Below(5), awayRating = 3.0 + 0.5 * m_random.Below(5);
        game.SetHomeSportsmanship(homeRating);
        game.SetAwaySportsmanship(awayRating);
        const bool homeWins = m_random.Chance(55);
        auto score = [&](int winner, int loser, const char* text) {
            game.SetHomeScore(homeWins ? winner : loser);
            game.SetAwayScore(homeWins ? loser : winner);
            game.SetResult(text);
        };
        int set = 1;
        auto play = [&](bool homeTakes) {
            const int loser = 10 + m_random.Below(12);
            game.SetHomeSet(set, homeTakes ? 25 : loser);
            game.SetAwaySet(set, homeTakes ? loser : 25);
            ++set;
        };
        auto unrated = [&](bool both) {
            if (both || homeWins) game.SetAwaySportsmanship(kQBNoSportsmanship);
            if (both || !homeWins) game.SetHomeSportsmanship(kQBNoSportsmanship);
        };
        if (roll < 4) {  // rained out
            score(0, 0, sets ? "0-0 Rain Out/Cancelled" : "Rain Out/Cancelled");
            if (sets) game.SetNumberOfSets(3);
        } else if (roll < 9) {  // forfeit: the loser has no rating
            sets ? score(2, 0, "2-0 F") : score(1, 0, "Forfeit");
            if (sets) game.SetNumberOfSets(2);
            unrated(false);
        } else if (roll < 13) {  // no-show
            sets ? score(2, 0, "2-0 NS") : score(1, 0, "No Show");
            if (sets) game.SetNumberOfSets(2);
            unrated(false);
        } else if (roll < 15) {  // both sides forfeited or did not show
            if (sets)
                score(0, 0, roll == 13 ? "0-0 DF" : "0-0 DNS");
            else
                score(0, 0, roll == 13 ? "Double Forfeit" : "Double No Show");
            if (sets) game.SetNumberOfSets(3);
            unrated(true);
        } else if (roll < 24) {  // both credited with a win, or a tie
            const bool bothWin = roll < 16;
            if (sets) {
                play(homeWins);
                play(!homeWins);
                game.SetNumberOfSets(2);
                score(1, 1, bothWin ? "1-1 Both Win" : "1-1 Tie");
            } else {
                const int s = m_random.Below(5);
                score(s, s, bothWin ? "Both Win" : "<none>");
            }
        } else if (sets) {  // best of three sets
            const bool third = m_random.Chance(40);
            game.SetNumberOfSets(third ? 3 : 2);
            if (third) play(!homeWins);
            play(homeWins);
            play(homeWins);
            score(2, third ? 1 : 0, third ? "2-1" : "2-0");
        } else {
            const int loser = m_random.Below(6);
            score(loser + 1 + m_random.Below(5), loser, "<none>");
        }
    }

    // Enters a game's result through the score entry's operation: a new
    // result, or a correction of the one it has.
    bool EnterResult(const CQBGame& game, bool bCorrection) {
        const CQBGameScore score = CQBGameScore::Of(game);
        if (bCorrection ? m_scores.SaveEditedResult(game.GetID(), score) : m_scores.SaveNewResult(game.GetID(), score))
            return true;
        return Fail("score of game " + game.GetMatchUp(), m_scores.GetErrorTitle() + " " + m_scores.GetLastError());
    }
    bool Rank(const SportRows& sport) {
        CQBLeagues leagues(&m_db);
        for (long league : sport.topLeagues) {
            if (leagues.GetQBLeagueByID(league, "", "") != 1) return Fail("league", leagues.GetLastError());
            leagues.GetAt(0)->RankQBTeams(&m_db);
        }
        return true;
    }

    // Schedules every division round by round (each team plays each other
    // team of its division once a round), then plays the dates in order up
    // to the day the campus is built for, ranking the leagues after each
    // date. The holds are given halfway through the season, before the
    // games they count (in the current term before its last game night).
    bool Season(SportRows& sport) {
        struct Slot {
            long id;
            CQBGame game;
        };
        std::vector<std::vector<Slot>> byDate(sport.dates[0].size());
        // The games go in many to a statement; their ids are read once all
        // are written (below).
        CQBGames games(&m_db);
        games.SetDeferredInserts(true);
        std::vector<std::pair<size_t, size_t>> added;  // date, place in it
        const int length = sport.kind->minutes;
        for (long division : m_sportDivisions[sport.id]) {
            const std::vector<long>& t = m_divisionTeams[division];
            const int n = static_cast<int>(t.size());
            const DivisionPlace& place = m_divisionPlace[division];
            // The circle method: team 0 stays, the others turn.
            std::vector<int> order(n);
            for (int i = 0; i < n; ++i) order[i] = i;
            int date = 0;
            for (int round = 0; round < m_shape.rounds; ++round)
                for (int r = 0; r < n - 1; ++r, ++date) {
                    for (int g = 0; g < n / 2; ++g) {
                        int home = order[g], away = order[n - 1 - g];
                        if ((round + r) % 2) std::swap(home, away);
                        // As the schedule save writes a game: its set and
                        // number from 0, the match-up of the visiting and
                        // home team's places in the division, the date, the
                        // time, the end a minute before the game length is
                        // over, and the playing area.
                        CQBGame game;
                        game.SetGameSet(date);
                        game.SetGameNumber(g);
                        game.SetMatchUp(CString::Sprintf("%d-%d", away + 1, home + 1));
                        game.SetHomeTeamID(t[home]);
                        game.SetAwayTeamID(t[away]);
                        game.SetGameTime(sport.dates[place.day][date]);
                        game.SetStartTime(ClockAt(place.start + g * length));
                        game.SetEndTime(ClockAt(place.start + (g + 1) * length - 1));
                        game.SetPlayingAreaID(place.area);
                        game.SetAddedBy(kQuorbellProductCode);
                        if (games.Add(&game) < 0) return Fail("game", games.GetLastError());
                        added.emplace_back(date, byDate[date].size());
                        byDate[date].push_back({-1, game});
                    }
                    std::rotate(order.begin() + 1, order.end() - 1, order.end());
                }
        }
        if (!games.FlushDeferredInserts()) return Fail("game", games.GetLastError());
        // Its teams had no games before: their games' ids, in order, are
        // those of the games as they were added.
        CStringArray teamIDs;
        for (long team : sport.teams) teamIDs.Add(CString::Sprintf("%ld", team));
        std::vector<long> ids;
        CStringListUtil util;
        if (!ReadIDs("SELECT |s|id|e| FROM |s|qb_games|e| WHERE |s|home_team_id|e| IN (" +
                         util.JoinStringArray(", ", teamIDs) + ") ORDER BY |s|id|e|",
                     ids))
            return false;
        if (ids.size() != added.size())
            return Fail("games", CString::Sprintf("%d written, %d read back", static_cast<int>(added.size()),
                                                  static_cast<int>(ids.size())));
        for (size_t i = 0; i < ids.size(); ++i) {
            Slot& slot = byDate[added[i].first][added[i].second];
            slot.id = ids[i];
            slot.game.SetID(ids[i]);
        }

        // The game set before which the holds are given.
        int holdSet = static_cast<int>(byDate.size()) / 2;
        if (IsCurrentTerm(sport.term)) {
            holdSet = 0;
            while (holdSet + 1 < static_cast<int>(byDate.size()) && sport.dates[0][holdSet + 1] < m_today) ++holdSet;
        }
        // Nothing reads a date's player statistics while they go in: they
        // are written many to a statement before its transaction ends.
        CSportStatistics statistics(sport.statisticsTable, &m_db);
        statistics.SetDeferredInserts(true);
        for (size_t set = 0; set < byDate.size(); ++set) {
            if (static_cast<int>(set) == holdSet && !Holds(sport, sport.dates[0][set] - COleDateTimeSpan(1, 0, 0, 0)))
                return false;
            std::vector<Slot> date;
            for (Slot& slot : byDate[set]) {
                // Games from the day the campus is built for on are still to
                // be played.
                if (!(slot.game.GetGameTime() < m_today)) continue;
                // Now and then a result is entered wrongly first and then
                // corrected: the correction takes the first one back.
                const bool corrected = m_random.Chance(5);
                if (corrected) {
                    CQBGame wrong = slot.game;
                    DrawResult(wrong, sport.kind->sets);
                    if (!EnterResult(wrong, false)) return false;
                }
                DrawResult(slot.game, sport.kind->sets);
                if (!EnterResult(slot.game, corrected)) return false;
                m_playedGames[sport.id].push_back(slot.game);
                date.push_back(slot);
            }
            if (date.empty()) continue;
            if (!Atomically([&] { return Rank(sport) && PlayerStatistics(sport, statistics, date); })) return false;
        }
        return true;
    }

    // Player statistics of the games of a date: three players of each side
    // of every game played out.
    template <class Slots>
    bool PlayerStatistics(SportRows& sport, CSportStatistics& statistics, const Slots& date) {
        if (!sport.kind->statistics) return true;
        for (const auto& slot : date) {
            const CQBGame& game = slot.game;
            const CString result = game.GetResult();
            if (result.Find(kQBResultRainOut) >= 0 || result.Find("F") >= 0 || result.Find("S") >= 0) continue;
            for (long team : {game.GetHomeTeamID(), game.GetAwayTeamID()}) {
                const std::vector<long>& players = sport.rosters[team];
                for (int p = 0; p < 3 && p < static_cast<int>(players.size()); ++p) {
                    CSportStatistic row;
                    row.SetQBTeamID(team);
                    row.SetParticipantID(players[p]);
                    row.SetQBGameID(slot.id);
                    row.SetQBSportID(sport.id);
                    for (int c = 0; c < m_shape.columnStats; ++c) row.SetValue(kColumnStats[c][1], m_random.Below(6));
                    if (!statistics.Add(&row)) return Fail("player statistics", statistics.GetLastError());
                }
            }
        }
        if (!statistics.FlushDeferredInserts()) return Fail("player statistics", statistics.GetLastError());
        return true;
    }

    // ---- brackets: a single and a double elimination of eight, seeded by
    // the sport's ratings, played through to a champion.
    bool Brackets(SportRows& sport) {
        // The current term's season is not over yet: its brackets are to come.
        if (IsCurrentTerm(sport.term)) return true;
        CQBTeams ranked(&m_db);
        if (ranked.ListQBTeamsOfSportByRating(sport.id) < 8)
            return Fail("bracket", "fewer than eight teams: " + ranked.GetLastError());
        std::vector<long> seeds;
        for (int i = 0; i < 8; ++i) seeds.push_back(ranked.GetAt(i)->GetID());
        COleDateTime when = sport.dates[0].back() + COleDateTimeSpan(7, 0, 0, 0);
        return Single(sport, seeds, when) && Double(sport, seeds, when + COleDateTimeSpan(14, 0, 0, 0));
    }
    long AddBracket(long sport, const char* name, const char* abbreviation, bool dbl) {
        CQBBrackets brackets(&m_db);
        CQBBracket b;
        b.SetQBSportID(sport);
        b.SetBracketName(name);
        b.SetBracketAbbreviation(abbreviation);
        b.SetNumberOfTeams(8);
        b.SetDoubleElimination(dbl);
        const long id = brackets.Add(&b);
        if (id <= 0) Fail("bracket", brackets.GetLastError());
        return id;
    }
    struct Slot {
        long team = -1;
        int seed = 0;
        CString holder;
        long from = 0;
    };
    // A bracket game as the bracket save writes it: no game set or number,
    // the better seed at home (the top slot without seeds), each seed with
    // its team, on the first playing area of the sport free on that date,
    // ending a minute before the sport's game length is over.
    long AddBracketGame(long bracket, const char* label, const char* round, const Slot& top, const Slot& bottom,
                        const COleDateTime& when, const SportRows& sport) {
        const int length = sport.kind->minutes;
        const std::vector<long> days = {DayNumber(when)};
        long area = -1;
        int start = -1;
        for (size_t a = 0; a < sport.areas.size() && start < 0; ++a)
            if ((start = m_book.EarliestStart(sport.areas[a], days, length)) >= 0) area = sport.areas[a];
        if (start < 0) {
            Fail("bracket game", CString::Sprintf("no playing area of %s is free for game %s", sport.kind->name, label));
            return -1;
        }
        m_book.Take(area, days, start, length);

        const bool topHome = top.seed > 0 ? bottom.seed <= 0 || bottom.seed > top.seed : bottom.seed <= 0;
        const Slot& home = topHome ? top : bottom;
        const Slot& away = topHome ? bottom : top;
        CQBGames games(&m_db);
        CQBGame g;
        g.SetPlayoff(true);
        g.SetQBBracketID(bracket);
        g.SetMatchUp(label);
        g.SetPlayoffRoundName(round);
        g.SetHomeHigh(topHome);
        g.SetAddedBy(kQuorbellProductCode);
        g.SetGameTime(when);
        g.SetStartTime(ClockAt(start));
        g.SetEndTime(ClockAt(start + length - 1));
        g.SetPlayingAreaID(area);
        g.SetHomeTeamID(home.team);
        g.SetHomeSeed(home.seed > 0 ? CString::Sprintf("%d", home.seed) : CString());
        g.SetPlayoffHomeTeamName(home.holder);
        g.SetAwayTeamID(away.team);
        g.SetAwaySeed(away.seed > 0 ? CString::Sprintf("%d", away.seed) : CString());
        g.SetPlayoffAwayTeamName(away.holder);
        g.SetPlayoffTopTeamFrom(top.from);
        g.SetPlayoffBottomTeamFrom(bottom.from);
        const long id = games.Add(&g);
        if (id <= 0) Fail("bracket game", games.GetLastError());
        return id;
    }
    Slot Seed(const std::vector<long>& seeds, int n) { return {seeds[n - 1], n, CString(), 0}; }
    static Slot Fed(const char* holder, long from) { return {-1, 0, holder, from}; }

    // Plays a bracket game through the score entry's operation (the
    // standings, the loser and the winner advanced, the second championship
    // game decided). The better seed wins, unless an upset.
    bool PlayBracketGame(long id, bool sets, long& winner) {
        CQBGames games(&m_db);
        if (games.GetQBGameByID(id, "", "") != 1) return Fail("bracket game", games.GetLastError());
        CQBGame game = *games.GetAt(0);
        if (game.GetHomeTeamID() <= 0 || game.GetAwayTeamID() <= 0)
            return Fail("bracket game", "game " + game.GetMatchUp() + " has no two teams");
        const bool upset = m_random.Chance(25);
        const bool homeWins = (std::atol(game.GetHomeSeed()) < std::atol(game.GetAwaySeed())) != upset;
        // A sport played in sets wins two sets to none; another sport by
        // a few points.
        const int loserScore = sets ? 0 : m_random.Below(4);
        const int winnerScore = sets ? 2 : loserScore + 1 + m_random.Below(3);
        game.SetHomeScore(homeWins ? winnerScore : loserScore);
        game.SetAwayScore(homeWins ? loserScore : winnerScore);
        game.SetResult(sets ? "2-0" : "<none>");
        if (sets) {
            game.SetNumberOfSets(2);
            for (int set = 1; set <= 2; ++set) {
                game.SetHomeSet(set, homeWins ? 25 : 18);
                game.SetAwaySet(set, homeWins ? 18 : 25);
            }
        }
        game.SetHomeSportsmanship(4.0);
        game.SetAwaySportsmanship(4.0);
        winner = homeWins ? game.GetHomeTeamID() : game.GetAwayTeamID();
        return EnterResult(game, false);
    }

    bool Single(SportRows& sport, const std::vector<long>& s, const COleDateTime& when) {
        const long b = AddBracket(sport.id, "Champions Cup", "CC", false);
        if (b <= 0) return false;
        const long q1 = AddBracketGame(b, "G1", "Quarterfinals", Seed(s, 1), Seed(s, 8), when, sport);
        const long q2 = AddBracketGame(b, "G2", "Quarterfinals", Seed(s, 4), Seed(s, 5), when, sport);
        const long q3 = AddBracketGame(b, "G3", "Quarterfinals", Seed(s, 2), Seed(s, 7), when, sport);
        const long q4 = AddBracketGame(b, "G4", "Quarterfinals", Seed(s, 3), Seed(s, 6), when, sport);
        const COleDateTime later = when + COleDateTimeSpan(2, 0, 0, 0), last = when + COleDateTimeSpan(4, 0, 0, 0);
        const long s1 = AddBracketGame(b, "G5", "Semifinals", Fed("Winner G1", q1), Fed("Winner G2", q2), later, sport);
        const long s2 = AddBracketGame(b, "G6", "Semifinals", Fed("Winner G3", q3), Fed("Winner G4", q4), later, sport);
        const long f = AddBracketGame(b, "G7", "Finals", Fed("Winner G5", s1), Fed("Winner G6", s2), last, sport);
        for (long id : {q1, q2, q3, q4, s1, s2, f})
            if (id <= 0) return false;
        long winner = -1;
        for (long id : {q1, q2, q3, q4, s1, s2, f})
            if (!PlayBracketGame(id, sport.kind->sets, winner)) return false;
        m_champions.push_back(winner);
        return true;
    }

    bool Double(SportRows& sport, const std::vector<long>& s, const COleDateTime& when) {
        const long w = AddBracket(sport.id, "Open Playoffs", "OP", true), l = w + 1;
        if (w <= 0) return false;
        CQBBrackets brackets(&m_db);
        if (brackets.GetBracketAbbreviationByID(l) != "OPL") return Fail("bracket", "no losers side after the winners side");
        auto day = [&](int n) { return when + COleDateTimeSpan(n, 0, 0, 0); };
        const long w1 = AddBracketGame(w, "G1", "Quarterfinals", Seed(s, 1), Seed(s, 8), day(0), sport);
        const long w2 = AddBracketGame(w, "G2", "Quarterfinals", Seed(s, 4), Seed(s, 5), day(0), sport);
        const long w3 = AddBracketGame(w, "G3", "Quarterfinals", Seed(s, 2), Seed(s, 7), day(0), sport);
        const long w4 = AddBracketGame(w, "G4", "Quarterfinals", Seed(s, 3), Seed(s, 6), day(0), sport);
        const long w5 = AddBracketGame(w, "G5", "Semifinals", Fed("Winner G1", w1), Fed("Winner G2", w2), day(2), sport);
        const long w6 = AddBracketGame(w, "G6", "Semifinals", Fed("Winner G3", w3), Fed("Winner G4", w4), day(2), sport);
        const long w7 = AddBracketGame(w, "G7", "Finals", Fed("Winner G5", w5), Fed("Winner G6", w6), day(4), sport);
        const long w8 = AddBracketGame(w, "G8", "Championship", Fed("Winner G7", w7), Fed("OPL::Champion", 0), day(6), sport);
        const long w9 = AddBracketGame(w, "G9", "Championship(2)", Fed("Winner G8", w8), Fed("Loser G8", -w8), day(7), sport);
        const long l1 = AddBracketGame(l, "G1", "Round 1", Fed("Loser OPW::G1", -w1), Fed("Loser OPW::G2", -w2), day(1), sport);
        const long l2 = AddBracketGame(l, "G2", "Round 1", Fed("Loser OPW::G3", -w3), Fed("Loser OPW::G4", -w4), day(1), sport);
        const long l3 = AddBracketGame(l, "G3", "Round 2", Fed("Winner G1", l1), Fed("Loser OPW::G6", -w6), day(3), sport);
        const long l4 = AddBracketGame(l, "G4", "Round 2", Fed("Winner G2", l2), Fed("Loser OPW::G5", -w5), day(3), sport);
        const long l5 = AddBracketGame(l, "G5", "Round 3", Fed("Winner G3", l3), Fed("Winner G4", l4), day(4), sport);
        const long l6 = AddBracketGame(l, "G6", "Round 4", Fed("Winner G5", l5), Fed("Loser OPW::G7", -w7), day(5), sport);
        for (long id : {w1, w2, w3, w4, w5, w6, w7, w8, w9, l1, l2, l3, l4, l5, l6})
            if (id <= 0) return false;
        CQBGames games(&m_db);
        games.UpdateChampionLinks("OPL", l6);
        if (!games.GetLastError().IsEmpty()) return Fail("champion links", games.GetLastError());
        long winner = -1;
        for (long id : {w1, w2, w3, w4, l1, l2, w5, w6, l3, l4, l5, w7, l6, w8})
            if (!PlayBracketGame(id, sport.kind->sets, winner)) return false;
        // The second championship game is played when the losers side's
        // champion won the first.
        if (games.GetQBGameByID(w9, "", "") != 1) return Fail("bracket game", games.GetLastError());
        if (games.GetAt(0)->GetResult() != kQBResultRemoved && !PlayBracketGame(w9, sport.kind->sets, winner)) return false;
        m_champions.push_back(winner);
        return true;
    }

    // ---- games of the day: one row for each sport, as the desktop stores
    // a choice (the game picked last, the one picked before as the
    // previous game), and the global row with the first sport's first game.
    bool GamesOfTheDay(const SportRows& sport) {
        CQBGameOfTheDays table(&m_db);
        const std::vector<CQBGame>& played = m_playedGames[sport.id];
        if (played.empty()) return true;
        const size_t step = std::max<size_t>(1, played.size() / 3);
        const CQBGame& previous = played[std::min(step, played.size() - 1)];
        const CQBGame& chosen = played[std::min(2 * step, played.size() - 1)];
        CQBGameOfTheDay row;
        row.SetQBSportID(sport.id);
        row.SetGameDate(chosen.GetGameTime());
        row.SetQBGameID(chosen.GetID());
        row.SetPreviousQBGameID(previous.GetID() != chosen.GetID() ? previous.GetID() : -1);
        row.SetShowPrevious(row.GetPreviousQBGameID() > 0);
        row.SetHeader("Game of the Day");
        row.SetComments(CString::Sprintf("%s: a game to watch", sport.kind->name));
        if (table.Add(&row) <= 0) return Fail("game of the day", table.GetLastError());
        if (sport.id != m_firstSport) return true;
        CQBGameOfTheDay global;
        global.SetQBSportID(-1);
        global.SetGlobal(true);
        global.SetGameDate(played.front().GetGameTime());
        global.SetQBGameID(played.front().GetID());
        global.SetHeader("Game of the Day");
        global.SetComments("The game of all sports to watch");
        if (table.Add(&global) <= 0) return Fail("game of the day", table.GetLastError());
        return true;
    }

    // ---- holds: a few players of the sport held for two or three games,
    // given on a day before the games they count, as the hold dialog gives
    // them (every game still to serve).
    bool Holds(const SportRows& sport, const COleDateTime& given) {
        // Nothing reads the holds' ids: they go in together, before the
        // games they count.
        CHolds holds(&m_db);
        holds.SetDeferredInserts(true);
        for (size_t t = 0; t < sport.teams.size(); t += 5) {
            const long team = sport.teams[t];
            CHold hold;
            hold.SetActive(true);
            hold.SetParticipantID(sport.rosters.at(team).back());
            hold.SetOption1(CString::Sprintf("%ld", sport.term));
            hold.SetOption2(CString::Sprintf("%ld", sport.id));
            hold.SetOption3(t % 2 ? CString::Sprintf("%ld", team) : CString());
            hold.SetDuration(VK_HOLD_COUNT);
            hold.SetTotalCount(2 + m_random.Below(2));
            hold.SetCountLeft(hold.GetTotalCount());
            hold.SetStartDate(given);
            hold.SetEndDate(given);
            hold.SetDescription("Unsportsmanlike conduct & ejection");
            hold.SetAddedBy(kQuorbellProductCode);
            if (holds.Add(&hold) < 0) return Fail("hold", holds.GetLastError());
        }
        if (!holds.FlushDeferredInserts()) return Fail("hold", holds.GetLastError());
        return true;
    }

    CDatabase& m_db;
    const int m_kind;
    const VkSampleOptions m_options;
    const VkSampleHooks& m_hooks;
    const Shape m_shape;
    CSampleRandom m_random;
    VkSampleReport& m_report;
    CQBScoreOperations m_scores;
    CString m_error;
    std::vector<long> m_terms, m_categories, m_participants, m_champions;
    std::vector<long> m_courtAreas, m_poolAreas;
    CAreaBook m_book;
    COleDateTime m_today, m_setupDay;
    std::map<long, COleDateTime> m_termStart;  // term: Monday of its first week
    std::map<long, std::vector<long>> m_divisionTeams, m_sportDivisions;
    struct DivisionPlace {
        int day = 0;  // of the sport's two days of play
        long area = -1;
        int start = 0;  // minutes after midnight of its first game
    };
    std::map<long, DivisionPlace> m_divisionPlace;
    std::map<long, std::vector<CQBGame>> m_playedGames;
    std::map<std::string, long> m_colorIDs;  // colour name: its row
    long m_firstSport = -1;
    long m_gameSheetControl = -1, m_scoreCardControl = -1;
};

}  // namespace

bool VkParseSampleSize(const char* text, VkSampleSize& size) {
    const CString t = text;
    if (t == "tiny") size = VkSampleSize::Tiny;
    else if (t == "small") size = VkSampleSize::Small;
    else if (t == "large") size = VkSampleSize::Large;
    else return false;
    return true;
}

bool VkIsCampusEmpty(CDatabase& db, int nDatabaseType, bool& bEmpty, CString& strError) {
    bEmpty = true;
    for (const char* table : {"terms", "qb_sports", "participants", "desktop_users"}) {
        CString error;
        const long n = VkCountTableRows(db, nDatabaseType, table, error);
        if (n < 0) {
            strError = CString::Sprintf("cannot read table %s (are the tables created?): ", table) + error;
            return false;
        }
        if (n > 0) bEmpty = false;
    }
    return true;
}

bool VkCountCampusRows(CDatabase& db, int nDatabaseType, std::map<std::string, long>& counts, CString& strError) {
    counts.clear();
    for (const char* table : kCampusTables) {
        CString error;
        const long n = VkCountTableRows(db, nDatabaseType, table, error);
        if (n < 0) {
            strError = CString::Sprintf("cannot count table %s: ", table) + error;
            return false;
        }
        counts[table] = n;
    }
    CQBSports sports(&db);
    if (sports.ListQBSports("id, statistics_table") < 0) {
        strError = sports.GetLastError();
        return false;
    }
    long statistics = 0;
    for (int i = 0; i < sports.GetSize(); ++i) {
        const CString table = sports.GetAt(i)->GetStatisticsTable();
        if (table.IsEmpty() || !IsStatisticsTableName(table)) continue;
        CString error;
        const long n = VkCountTableRows(db, nDatabaseType, table, error);
        if (n < 0) {
            strError = "cannot count " + table + ": " + error;
            return false;
        }
        statistics += n;
    }
    counts["sport statistics rows"] = statistics;
    return true;
}

bool VkSampleCampusState(CDatabase& db, int nDatabaseType, VkCampusState& state, CString& strError) {
    bool empty = false;
    if (!VkIsCampusEmpty(db, nDatabaseType, empty, strError)) return false;
    state = VkCampusState::Empty;
    if (empty) return true;
    bool marked = false;
    if (!VkHasSampleCampusMarker(db, marked, strError)) return false;
    state = marked ? VkCampusState::UnfinishedSample : VkCampusState::Campus;
    return true;
}

bool VkBuildSampleCampus(CDatabase& db, int nDatabaseType, const VkSampleOptions& options, VkSampleReport& report,
                         CString& strError, const VkSampleHooks& hooks) {
    report = VkSampleReport();
    if (nDatabaseType != VK_DB_SQLITE && nDatabaseType != VK_DB_MYSQL) {
        strError = "the sample campus is built on a database of kind 3 (SQLite) or 1 (MySQL/MariaDB)";
        return false;
    }
    bool empty = false;
    if (!VkIsCampusEmpty(db, nDatabaseType, empty, strError)) return false;
    if (!empty) {
        strError = "the database already holds a campus (terms, sports, participants or users); the sample fills an "
                   "empty database only";
        return false;
    }
    if (!VkSetSampleCampusMarker(db, true, strError)) return false;
    // Every table writes through statements prepared once on the
    // connection, its values bound.
    const bool bulk = db.GetBulkWrites();
    db.SetBulkWrites(true);
    CCampusBuilder builder(db, nDatabaseType, options, hooks, report);
    const bool built = builder.Build();
    db.SetBulkWrites(bulk);
    if (!built) {
        strError = builder.Error();
        return false;
    }
    if (!VkCountCampusRows(db, nDatabaseType, report.counts, strError)) return false;
    std::vector<VkOrphan> orphans;
    if (!VkFindOrphans(db, nDatabaseType, orphans, strError)) return false;
    for (const VkOrphan& orphan : orphans) report.orphans.push_back(VkOrphanText(orphan));
    // A bulk-filled SQLite database has no statistics yet: without them the
    // planner takes the first index it sees (the games' bracket id, -1 for
    // every league game) over the selective ones.
    if (nDatabaseType == 3) {
        try {
            db.ExecuteSQL("ANALYZE");
        } catch (CDBException* e) {
            e->GetErrorMessage(strError);
            e->Delete();
            return false;
        }
    }
    return VkSetSampleCampusMarker(db, false, strError);
}

namespace {

// Runs a statement; false with the database's text.
bool RunStatement(CDatabase& db, const CString& sql, CString& strError) {
    try {
        db.ExecuteSQL(sql);
        return true;
    } catch (CDBException* e) {
        e->GetErrorMessage(strError);
        e->Delete();
        return false;
    }
}

// The file of an SQLite connection's main database ("" for one in memory).
bool SqliteFile(CDatabase& db, std::string& file, CString& strError) {
    CDynamicRecordset rs(&db);
    if (rs.Open("PRAGMA database_list") < 0) {
        strError = rs.GetLastOpenError();
        return false;
    }
    for (; !rs.IsEOF(); rs.MoveNext())
        if (rs.GetValueAsString("name") == "main") file = rs.GetValueAsString("file").str();
    return true;
}

// The data source with its database file replaced: "ODBC;" and the
// attributes of the data source (a name becomes DSN=name), Database= last.
CString WithDatabaseFile(const CString& strDSN, const std::string& file) {
    std::string text = strDSN.str();
    if (text.rfind("ODBC;", 0) == 0) text = text.substr(5);
    if (text.find('=') == std::string::npos) text = "DSN=" + text;
    std::string out = "ODBC;";
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t end = text.find(';', begin);
        if (end == std::string::npos) end = text.size();
        const std::string attribute = text.substr(begin, end - begin);
        CString key = CString(attribute.substr(0, attribute.find('='))).Trim();
        if (!attribute.empty() && key.CompareNoCase("Database") != 0) out += attribute + ";";
        begin = end + 1;
    }
    return CString(out + "Database=" + file);
}

void RemoveDatabaseFiles(const std::string& file) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(file + suffix, ignored);
}

}  // namespace

bool VkBuildSampleCampusOnDataSource(const CString& strDSN, int nDatabaseType, const VkSampleOptions& options,
                                     const VkSampleHooks& hooks, VkSampleReport& report, VkCampusState& state,
                                     CString& strError) {
    state = VkCampusState::Empty;
    CDatabase db;
    try {
        db.Open(strDSN, FALSE, FALSE, "ODBC;", TRUE);
    } catch (CDBException* e) {
        strError = "cannot open the data source " + strDSN + ": " + e->m_strError;
        e->Delete();
        return false;
    }
    std::string file;
    if (nDatabaseType == VK_DB_SQLITE && !SqliteFile(db, file, strError)) return false;
    // What a stopped run left beside the file.
    const std::string copy = file.empty() ? std::string() : file + ".sample-build";
    if (!copy.empty()) RemoveDatabaseFiles(copy);
    if (!VkSampleCampusState(db, nDatabaseType, state, strError)) return false;
    if (state != VkCampusState::Empty) {
        strError = state == VkCampusState::UnfinishedSample
                       ? "the database holds a sample campus whose build was stopped part way"
                       : "the database already holds a campus";
        return false;
    }
    if (copy.empty()) return VkBuildSampleCampus(db, nDatabaseType, options, report, strError, hooks);

    // SQLite: the campus goes into a copy of the empty database; the table
    // classes work on the copy meanwhile.
    if (copy.find(';') != std::string::npos) {
        strError = "the database file's path holds a ';': " + CString(file);
        return false;
    }
    if (!RunStatement(db, "VACUUM INTO '" + CVkSqlDialect::MakeSQLSafe(CString(copy)) + "'", strError)) {
        strError = "cannot copy the empty database: " + strError;
        return false;
    }
    db.Close();
    const CString copySource = WithDatabaseFile(strDSN, copy);
    const CString previousDSN = CVkSqlDialect::GetDatabaseDSN();
    const int previousType = CVkSqlDialect::GetDatabaseType();
    CVkSqlDialect::UseDatabase(copySource, nDatabaseType);
    bool built = false;
    {
        CDatabase building;
        try {
            building.Open(copySource, FALSE, FALSE, "ODBC;", TRUE);
            std::string opened;
            if (!SqliteFile(building, opened, strError)) throw strError;
            if (opened != copy) throw CString("the data source does not open the copy " + CString(copy));
            built = VkBuildSampleCampus(building, nDatabaseType, options, report, strError, hooks) &&
                    RunStatement(building, "PRAGMA wal_checkpoint(TRUNCATE)", strError);
        } catch (CDBException* e) {
            strError = "cannot open the copy of the database: " + e->m_strError;
            e->Delete();
        } catch (const CString& error) {
            strError = error;
        }
    }
    CVkSqlDialect::UseDatabase(previousDSN, previousType);
    // The file cannot be replaced under a connection of another program,
    // even an idle one: it would go on with the old file. Leaving WAL mode
    // needs the database to itself (another connection, busy or not, makes
    // it fail with "database is locked"), and the exclusive lock taken then
    // keeps every other connection out until the copy is in place.
    CDatabase alone;
    if (built) {
        try {
            alone.Open(strDSN, FALSE, FALSE, "ODBC;", TRUE);
            alone.ExecuteSQL("PRAGMA journal_mode=DELETE");
            CDynamicRecordset mode(&alone);
            if (mode.Open("PRAGMA journal_mode") < 0 || mode.IsEOF() ||
                mode.GetField(0)->AsString().CompareNoCase("delete") != 0)
                throw new CDBException(SQL_ERROR, CString("the database stays in WAL mode"));
            mode.Close();
            alone.ExecuteSQL("BEGIN EXCLUSIVE");
        } catch (CDBException* e) {
            strError = "another program has the database open: close it and run again (" + e->m_strError + ")";
            e->Delete();
            built = false;
        }
    }
    if (built) {
        std::error_code ec;
        std::filesystem::remove(file + "-wal", ec);
        std::filesystem::remove(file + "-shm", ec);
        std::filesystem::rename(copy, file, ec);
        if (ec) {
            strError = "cannot put the sample campus in place of " + CString(file) + ": " + CString(ec.message());
            built = false;
        }
    }
    // The lock ends with the connection, on the file that was replaced.
    alone.Close();
    if (!built) RemoveDatabaseFiles(copy);
    return built;
}
