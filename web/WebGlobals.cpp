#include "WebGlobals.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include "FileReplacement.h"
#include "Notice.h"
#include "OleDateTime.h"
#include "ProgramFolder.h"
#include "SportReads.h"
#include "QBTeams.h"
#include "VkUFunctions.h"

CWebPageSettings g_pageSettings;

namespace {

// The settings table objects of the run; the colour table object owns the
// connection, so it is made first and released last.
std::unique_ptr<CQBWebSettingColors> s_pColors;
std::unique_ptr<CQBWebSettingMains> s_pMains;
std::unique_ptr<CQBWebSettingSecurities> s_pSecurities;

// The master colours as LoadWebSettings read them.
CQBWebSettingColor s_masterColours;
bool s_bMasterColoursLoaded = false;

std::atomic<int> s_nFailures{0};  // pages are built on more than one thread
bool s_bSettingsLoaded = false;

// The page names of the run.
CWebPageNames s_pageNames;

// The leagues ranked for the sport whose pages are being written, with
// their ranked teams by ranking.
std::map<long, std::vector<CQBTeam>> s_rankedLeagues;
// The sports whose top leagues were all ranked at once.
std::set<long> s_rankedSports;

// The moment a test fixed for "now"; invalid: the machine's clock.
COleDateTime s_fixedNow = COleDateTime::WithStatus(COleDateTime::invalid);

// The pages of the site itself.
void ReserveSitePageNames() {
    for (const char* name : {"leagues.html", "banner.html", "content.html", "qbhome.html", "LeaguesNF.html",
                             "GameOfDay.html"})
        s_pageNames.Reserve(name);
}

void CopyColours(const CQBWebSettingColor& row) {
    CWebPageSettings& s = g_pageSettings;
    for (const CQBWebSettingColor::Colour& c : CQBWebSettingColor::Colours()) s.*c.member = HtmlColour(row.*c.member);
}
}  // namespace

const CStringArray& WebDayNames() {
    static const CStringArray names = [] {
        CStringArray a;
        for (const char* n : {"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}) a.Add(n);
        return a;
    }();
    return names;
}

CString WebProgramFolder() { return GetProgramFolder(); }

bool OpenWebDatabase(CString* pstrError) {
    CloseWebDatabase();
    s_pageNames.Clear();
    ReserveSitePageNames();
    ForgetRankedLeagues();
    try {
        s_pColors = std::make_unique<CQBWebSettingColors>();
    } catch (CDBException* e) {
        CString text;
        e->GetErrorMessage(text);
        e->Delete();
        if (pstrError) *pstrError = text;
        return false;
    }
    s_pMains = std::make_unique<CQBWebSettingMains>(s_pColors->GetDatabase());
    s_pSecurities = std::make_unique<CQBWebSettingSecurities>(s_pColors->GetDatabase());
    return true;
}

void CloseWebDatabase() {
    // SQLite plans its queries from the statistics of ANALYZE; "optimize"
    // refreshes them for the tables this run read, where they are missing or
    // stale, so that the next run's look-ups use the selective indexes.
    if (s_pColors && s_pColors->GetDatabaseType() == 3 && s_pColors->GetDatabase()) {
        try {
            s_pColors->GetDatabase()->ExecuteSQL("PRAGMA optimize");
        } catch (CDBException* e) {
            e->Delete();  // statistics are a help, not a need
        }
    }
    s_pSecurities.reset();
    s_pMains.reset();
    s_pColors.reset();
    s_bMasterColoursLoaded = false;
    s_bSettingsLoaded = false;
}

CDatabase* WebDatabase() { return s_pColors ? s_pColors->GetDatabase() : nullptr; }
int WebDatabaseType() { return s_pColors ? s_pColors->GetDatabaseType() : CVkUFunctions::GetDatabaseType(); }
CQBWebSettingColors* WebColorTable() { return s_pColors.get(); }
CQBWebSettingMains* WebMainTable() { return s_pMains.get(); }
CQBWebSettingSecurities* WebSecurityTable() { return s_pSecurities.get(); }

bool LoadWebSettings() {
    std::printf("Configuring web settings...\n");
    std::fflush(stdout);
    if (!s_pColors) {
        NoteWebFailure("The web settings cannot be read: the database is not open.");
        return false;
    }
    bool ok = true;
    s_bSettingsLoaded = true;
    CWebPageSettings& s = g_pageSettings;

    const int nColours = s_pColors->GetMasterQBWebSettingColor("", "");
    if (nColours < 0) {
        NoteWebFailure("Could not read the web colours: " + s_pColors->GetLastError());
        ok = false;
    } else if (nColours > 0) {
        s_masterColours = *s_pColors->GetAt(0);
        s_bMasterColoursLoaded = true;
        CopyColours(s_masterColours);
    }

    const int nMains = s_pMains->GetQBWebSettingMain("");
    if (nMains < 0) {
        NoteWebFailure("Could not read the main web settings: " + s_pMains->GetLastError());
        ok = false;
    } else if (nMains > 0) {
        const CQBWebSettingMain& m = *s_pMains->GetAt(0);
        s.first_logo = m.GetFirstLogo();
        s.second_logo = m.GetSecondLogo();
        s.hyperlink_one = m.GetHyperlinkOne();
        s.hyperlink_two = m.GetHyperlinkTwo();
        s.banner_background = HtmlColour(m.GetBannerBackground());
        s.banner_font = HtmlColour(m.GetBannerFont());
        s.content_background = HtmlColour(m.GetContentBackground());
        s.content_font = HtmlColour(m.GetContentFont());
        s.content_hyperlink = HtmlColour(m.GetContentHyperlink());
        s.message = m.GetMessage();
        s.sort = m.GetSort();
        s.company_name = m.GetCompanyName();
        s.contact_name = m.GetContactName();
        s.email_address = m.GetEmailAddress();
        s.home_page = m.GetHomePage();
    }

    const int nSecurities = s_pSecurities->GetQBWebSettingSecurity("");
    if (nSecurities < 0) {
        NoteWebFailure("Could not read the transfer settings: " + s_pSecurities->GetLastError());
        ok = false;
    } else if (nSecurities > 0) {
        const CQBWebSettingSecurity& t = *s_pSecurities->GetAt(0);
        s.ftp_option = t.GetFtpOption();
        s.page_directory = ToPlatformPath(t.GetPageDirectory());
        s.external_program = t.GetExternalProgram();
        s.command_line_argument = t.GetCommandLineArgument();
    }
    // The default folder also when no transfer row is saved yet: never the
    // root of the file system.
    if (s.page_directory.IsEmpty()) s.page_directory = WebProgramFolder() + "/pages";
    // A relative folder lies in the program folder, as the desktop program
    // finds it, whatever folder the generator was started from.
    else if (s.page_directory[0] != '/') s.page_directory = WebProgramFolder() + "/" + s.page_directory;
    while (s.page_directory.GetLength() > 1 && s.page_directory[s.page_directory.GetLength() - 1] == '/')
        s.page_directory = s.page_directory.Left(s.page_directory.GetLength() - 1);
    return ok;
}

bool LoadSportWebSettings(long lQBSportID) {
    if (!s_pColors) {
        NoteWebFailure("The sport's web settings cannot be read: the database is not open.");
        return false;
    }
    bool ok = true;
    const int nColours = s_pColors->GetQBWebSettingColorByQBSportID(lQBSportID);
    if (nColours < 0) {
        NoteWebFailure("Could not read the sport's web colours: " + s_pColors->GetLastError());
        ok = false;
    } else if (nColours > 0) {
        CopyColours(*s_pColors->GetAt(0));
    }
    CQBSports sports(WebDatabase());
    const int nSports = sports.GetQBSportByID(lQBSportID, "", "");
    if (nSports < 0) {
        NoteWebFailure("Could not read the sport: " + sports.GetLastError());
        ok = false;
    } else if (nSports > 0) {
        const CQBSport& sport = *sports.GetAt(0);
        CWebPageSettings& s = g_pageSettings;
        s.bracket_link = sport.GetBracketLink();
        s.daily_link = sport.GetDailyLink();
        s.god_link = sport.GetGodLink();
        s.league_link = sport.GetLeagueLink();
        s.top_ten_link = sport.GetTopTenLink();
        s.stat_top_link = sport.GetStatTopLink();
        s.stat_all_link = sport.GetStatAllLink();
    }
    return ok;
}

bool MarkSportPagesDue(long lQBSportID) {
    CQBSports sports(WebDatabase());
    if (sports.UpdateLastAccessed(lQBSportID)) return true;
    NoteWebFailure(CString::Sprintf("Could not mark sport %ld for its pages to be rewritten: %s", lQBSportID,
                                    sports.GetLastError()));
    return false;
}

bool RankLeagueOnce(const CQBLeague& league) {
    if (s_rankedLeagues.count(league.GetID())) return true;
    CQBTeams teams(WebDatabase());
    // A top league: every top league of its sport ranked at once.
    const long lSportID = league.GetQBSportID();
    if (league.GetParentID() == 0 && lSportID > 0) {
        if (!s_rankedSports.count(lSportID)) {
            // From the read made ahead of the sport's pages, when there is
            // one and no ranking was written since.
            std::map<long, std::vector<CQBTeam>> byLeague;
            CQBTeams::SportRankingRead read;
            const CSportReads* reads = ActiveSportReads(lSportID);
            const bool ranked = reads && reads->TakeRankingRead(read)
                                    ? teams.RankQBTeamsOfQBSportTopLeagues(std::move(read), byLeague)
                                    : teams.RankQBTeamsOfQBSportTopLeagues(lSportID, byLeague);
            if (!ranked) {
                NoteWebFailure("Could not rank the teams of " + league.GetLeagueName() + ": " + teams.GetLastError());
                return false;
            }
            s_rankedSports.insert(lSportID);
            for (const auto& [lLeagueID, rows] : byLeague) {
                std::vector<CQBTeam>& ranked = s_rankedLeagues[lLeagueID];
                for (const CQBTeam& team : rows)
                    if (team.GetRanking() > 0) ranked.push_back(team);
            }
        }
        // A league without teams was ranked with the others.
        s_rankedLeagues[league.GetID()];
        return true;
    }
    ForgetActiveRankingRead();
    if (!teams.RankQBTeamsOfQBLeague(league.GetID())) {
        NoteWebFailure("Could not rank the teams of " + league.GetLeagueName() + ": " + teams.GetLastError());
        return false;
    }
    // The ranking numbers follow the order of the rating: the ranked teams
    // in that order are those read back by ranking.
    std::vector<CQBTeam>& ranked = s_rankedLeagues[league.GetID()];
    for (int i = 0; i < teams.GetSize(); ++i)
        if (teams.GetAt(i)->GetRanking() > 0) ranked.push_back(*teams.GetAt(i));
    return true;
}

const std::vector<CQBTeam>* RankedTeamsOfLeague(long lQBLeagueID) {
    const auto it = s_rankedLeagues.find(lQBLeagueID);
    return it == s_rankedLeagues.end() ? nullptr : &it->second;
}

void ForgetRankedLeagues() {
    s_rankedLeagues.clear();
    s_rankedSports.clear();
}

bool WebSettingsLoaded() { return s_bSettingsLoaded; }

void RestoreMasterColours() {
    if (s_bMasterColoursLoaded) CopyColours(s_masterColours);
}

void NoteWebFailure(const CString& strReason) {
    ++s_nFailures;
    if (!strReason.IsEmpty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", strReason.GetString());
        std::fflush(stderr);
    }
}

int WebFailureCount() { return s_nFailures; }
void ResetWebFailures() { s_nFailures = 0; }

CString WebSafeName(const CString& strName) { return CWebPageNames::SafeName(strName); }

CString SportPagePrefix(long lQBSportID, const CString& strTermName, const CString& strSportName) {
    return s_pageNames.SportPrefixOf(lQBSportID, strTermName, strSportName);
}

CString SportPageName(long lQBSportID, const CString& strTermName, const CString& strSportName,
                      const CString& strSuffix) {
    return CWebPageNames::FileName(SportPagePrefix(lQBSportID, strTermName, strSportName), strSuffix);
}

CString SportPageName(const CTerm& term, const CQBSport& sport, const CString& strSuffix) {
    return SportPageName(sport.GetID(), term.GetTermName(), sport.GetSportName(), strSuffix);
}

bool ReadSiteSports(std::vector<CSiteTerm>& site) {
    site.clear();
    CTerms terms(WebDatabase());
    const int nTerms = terms.GetTermsByName("");
    if (nTerms < 0) {
        NoteWebFailure("Could not read the terms: " + terms.GetLastError());
        return false;
    }
    bool ok = true;
    for (int i = 0; i < nTerms; ++i) site.push_back({*terms.GetAt(i), {}});
    CQBSports sports(WebDatabase());
    for (CSiteTerm& entry : site) {
        const int nSports = sports.GetWebSportsByTermID(entry.term.GetID(), "", "");
        if (nSports < 0) {
            NoteWebFailure("Could not read the sports of " + entry.term.GetTermName() + ": " + sports.GetLastError());
            ok = false;
            continue;
        }
        for (int i = 0; i < nSports; ++i) entry.sports.push_back(*sports.GetAt(i));
    }
    return ok;
}

void NameSiteSports(const std::vector<CSiteTerm>& site) {
    std::vector<CWebPageNames::SiteSport> sports;
    for (const CSiteTerm& entry : site)
        for (const CQBSport& sport : entry.sports)
            sports.push_back({sport.GetID(), entry.term.GetTermName(), sport.GetSportName()});
    s_pageNames.AssignSports(std::move(sports));
}

bool NameSitePagesFor(long lQBSportID, const CString& strTermName, const CString& strSportName) {
    std::vector<CSiteTerm> site;
    const bool ok = ReadSiteSports(site);
    NameSiteSports(site);
    s_pageNames.AssignSports({{lQBSportID, strTermName, strSportName}});
    return ok;
}

void ReserveSportPageNames(long lQBSportID, const CString& strTermName, const CString& strSportName) {
    const CString prefix = SportPagePrefix(lQBSportID, strTermName, strSportName);
    for (const CString& ending : CWebPageNames::SportPageEndings())
        s_pageNames.Reserve(CWebPageNames::FileName(prefix, ending));
}

CString RowPageName(const CString& strKey, long lQBSportID, const CString& strTermName, const CString& strSportName,
                    const CString& strName, const CString& strEnding) {
    return s_pageNames.Claim(strKey, SportPagePrefix(lQBSportID, strTermName, strSportName), strName, strEnding);
}

CString PagePath(const CString& strFileName) { return g_pageSettings.page_directory + "/" + strFileName; }

bool IsRegularFile(const CString& strPath) {
    struct stat st {};
    return ::stat(strPath, &st) == 0 && S_ISREG(st.st_mode);
}

bool PageExists(const CString& strFileName) { return IsRegularFile(PagePath(strFileName)); }

bool EnsurePageFolder() {
    const CString folder = g_pageSettings.page_directory;
    if (folder.IsEmpty()) {
        NoteWebFailure("No page folder: the web settings were not loaded.");
        return false;
    }
    // Every missing folder of the path, from the top down.
    std::string path = folder.str();
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        const std::string part = path.substr(0, pos);
        struct stat st {};
        if (::stat(part.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                NoteWebFailure(CString::Sprintf("The page folder %s cannot be made: %s is not a folder.", folder,
                                                CString(part)));
                return false;
            }
            continue;
        }
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            NoteWebFailure(CString::Sprintf("The page folder %s cannot be made: %s", folder, std::strerror(errno)));
            return false;
        }
    }
    return true;
}

namespace {

void NotePageNotWritten(const CString& strPath, const CString& strReason) {
    NoteWebFailure(strReason.IsEmpty() ? CString::Sprintf("The page %s was not written completely.", strPath)
                                       : CString::Sprintf("The page %s was not written completely: %s.", strPath,
                                                          strReason));
}

}  // namespace

bool FinishPage(CHtmlFile& page) {
    if (page.Close()) return true;
    NotePageNotWritten(page.GetPath(), page.FailureReason());
    return false;
}

bool WaitForPageFiles() {
    bool ok = true;
    for (const CHtmlWriteBehind::Failure& failure : CHtmlWriteBehind::WaitForRunning()) {
        ok = false;
        if (failure.path.IsEmpty()) {
            NoteWebFailure("A page file was not written: " + failure.reason);
            continue;
        }
        if (!failure.created) CHtmlFile::NoticeNotCreated(failure.path, failure.reason);
        NotePageNotWritten(failure.path, failure.reason);
    }
    return ok;
}

CString PageTitle(const CString& strHeading) {
    for (const CString& title : {g_pageSettings.company_name, strHeading}) {
        CString text = title;
        if (!text.Trim().IsEmpty()) return title;
    }
    return "Intramural Sports";
}

void WriteStandardHeader(CHtmlFile& page, const CString& strHeading, const CString& strSortTableID) {
    const CWebPageSettings& s = g_pageSettings;
    page.WriteHeader(PageTitle(strHeading), s.standings_background, s.hyperlink, s.visited_link, s.active_link, false,
                     strSortTableID, "");
}

COleDateTime WebNow() {
    return s_fixedNow.GetStatus() == COleDateTime::valid ? s_fixedNow : COleDateTime::GetCurrentTime();
}

void SetWebClockForTesting(const COleDateTime& when) { s_fixedNow = when; }

CString WebToday() { return WebNow().Format("%m/%d/%Y"); }

bool ReadSportAndTermNames(long lQBSportID, CString& strSportName, CString& strTermName) {
    strSportName.Empty();
    strTermName.Empty();
    CQBSports sports(WebDatabase());
    const int nSports = sports.GetQBSportByID(lQBSportID, "term_id, sport_name", "");
    if (nSports < 0) {
        NoteWebFailure("Could not read the sport: " + sports.GetLastError());
        return false;
    }
    if (nSports == 0) return true;
    CTerms terms(WebDatabase());
    const int nTerms = terms.GetTermByID(sports.GetAt(0)->GetTermID(), "term_name", "");
    if (nTerms < 0) {
        NoteWebFailure("Could not read the term: " + terms.GetLastError());
        return false;
    }
    if (nTerms == 0) return true;
    strSportName = sports.GetAt(0)->GetSportName();
    strTermName = terms.GetAt(0)->GetTermName();
    return true;
}

bool CopyPageToPreviews(const CString& strPagePath, const CString& strFileName) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(WebProgramFolder().GetString()) / "previews";
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Replaced whole, as the page itself: the desktop program never shows
    // half a page.
    if (!ec) {
        errno = 0;
        std::ifstream in(strPagePath.GetString(), std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        if (!in)
            ec.assign(errno ? errno : ENOENT, std::generic_category());
        else if (!ReplaceFileWith((folder / strFileName.GetString()).string(), text.str()))
            ec.assign(errno, std::generic_category());
    }
    if (ec) {
        NoteWebFailure(CString::Sprintf("Could not copy %s to %s: %s", strFileName, folder.string().c_str(),
                                        ec.message().c_str()));
        return false;
    }
    return true;
}
