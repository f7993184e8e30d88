// How long QbClient takes from the start of its process to its main window
// shown and filled: a timed run by hand on a campus (not a test).
//
//   printf 'admin\n<password>\n' | qbclient_start_time [--sport-id N]
//
// The user and password come from standard input; the login dialog itself
// (a person typing) is left out and everything after it is run as the
// program runs it: the login's checks, the main window, its lists, tree and
// outlook bar for the sport (by default the one with the most teams). Prints
// the milliseconds since the process started.
#include <QtWidgets/QApplication>

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "client/core/shell/ClientState.h"
#include "desktop/core/LoginLogic.h"
#include "client/ui/shell/MainFrame.h"
#include "platform/Notice.h"
#include "platform/ProgramFolder.h"
#include "data/QBSports.h"
#include "client/ui/shell/QbClientFormView.h"
#include "data/QBTeams.h"
#include "data/Terms.h"

namespace {
// Milliseconds since this process started (from /proc).
double MillisecondsSinceStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    const double started = std::stod(field) / double(sysconf(_SC_CLK_TCK));
    double uptime = 0;
    std::ifstream("/proc/uptime") >> uptime;
    return (uptime - started) * 1000.0;
}

long BiggestSport() {
    CQBSports sports;
    const int n = sports.ListQBSports("id");
    long best = -1, most = -1;
    for (int i = 0; i < n; ++i) {
        CQBTeams teams;
        const long id = sports.GetAt(i)->GetID();
        const int count = teams.GetQBTeamsByQBSportID(id, "id", "", "");
        if (count > most) most = count, best = id;
    }
    return best;
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    std::string user, password;
    std::getline(std::cin, user);
    std::getline(std::cin, password);
    long sportID = -1;
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--sport-id")) sportID = std::atol(argv[++i]);
    try {
        if (sportID <= 0) sportID = BiggestSport();
        g_strProgramFolder = GetProgramFolder();
        if (!CLoginLogic::Authenticate(CString(user).MakeUpper(), CString(password), g_CurrentUser, g_CurrentRights)) {
            std::fprintf(stderr, "qbclient_start_time: the login was refused\n");
            return 1;
        }
        CQBSports sports;
        if (sports.GetQBSportByID(sportID, "id, term_id, sport_name", "") != 1) return 1;
        g_lSportID = sportID;
        g_strSportName = sports.GetAt(0)->GetSportName();
        g_lTermID = sports.GetAt(0)->GetTermID();
        CTerms terms;
        if (terms.GetTermByID(g_lTermID, "", "") == 1) g_strTermName = terms.GetAt(0)->GetTermName();
    } catch (CDBException* e) {
        std::fprintf(stderr, "qbclient_start_time: %s\n", e->m_strError.GetString());
        e->Delete();
        return 1;
    }
    const double loggedIn = MillisecondsSinceStart();
    CMainFrame frame;
    frame.showMaximized();
    frame.View()->OnInitialUpdate();
    QApplication::processEvents();
    const double filled = MillisecondsSinceStart();
    std::printf("sport %ld (%s): login checked after %.0f ms; main window shown and filled after %.0f ms\n", g_lSportID,
                g_strSportName.GetString(), loggedIn, filled);
    return 0;
}
