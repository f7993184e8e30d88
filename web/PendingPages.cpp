// Placeholders of the pages that are written in other files of this folder
// while those files are being built: weak definitions that write nothing
// and report a failure, so that the program links. A real definition of the
// same function overrides its placeholder. This file goes once every page
// is in.
#include "Notice.h"
#include "WebPages.h"

#define VK_PENDING __attribute__((weak))

namespace {
bool Pending(const char* pszName) {
    NoteWebFailure(CString::Sprintf("%s is not built yet.", pszName));
    return false;
}
}  // namespace

VK_PENDING bool CreateDailySchedulePage() { return Pending("The daily schedule page"); }
VK_PENDING bool CreateSportPages(CTerm, CQBSport) { return Pending("The sport menu page"); }
VK_PENDING WebResult CreateLeaguesPage(CTerm, CQBSport) {
    Pending("The leagues page");
    return WebResult::Failed;
}
VK_PENDING WebResult CreateDivisionPage(CTerm, CQBSport, CQBDivision, CQBDayOfPlay, CQBLeague) {
    Pending("The division page");
    return WebResult::Failed;
}
VK_PENDING bool CreateStatisticsPages(CTerm, CQBSport) { return Pending("The statistics pages"); }
VK_PENDING WebResult FillStatisticCalculations(CQBSport, CQBStatistic, bool) {
    Pending("The statistic sums");
    return WebResult::Failed;
}
VK_PENDING WebResult CreateTeamRosterPage(CString, CQBSport, CQBTeam) {
    Pending("The team roster page");
    return WebResult::Failed;
}
VK_PENDING WebResult CreateTopTenPage(CTerm, CQBSport) {
    Pending("The Top Ten page");
    return WebResult::Failed;
}
VK_PENDING bool CreateGameOfTheDayPage(CString, long, bool) { return Pending("The game of the day page"); }
VK_PENDING WebResult CreateBracketsPage(CTerm, CQBSport) {
    Pending("The brackets page");
    return WebResult::Failed;
}
VK_PENDING WebResult CreateBracketPage(CString, CString, CQBBracket) {
    Pending("The bracket page");
    return WebResult::Failed;
}
VK_PENDING WebResult WriteBracketPage(CString, CString, CQBBracket) {
    Pending("The bracket page");
    return WebResult::Failed;
}
VK_PENDING WebResult WriteLosersSideBracketPage(CString, CString, CQBBracket) {
    Pending("The losers-side bracket page");
    return WebResult::Failed;
}
