// The toolbar's and the program's commands that touch the data or start
// the generator, apart from the windows: publishing at exit and on the
// Publish tool, New Season, the stamp of a chosen sport, and the addresses
// of the preview pages.
#pragma once

#include "platform/CString.h"
#include "util/GeneratorStart.h"
#include "desktop/core/WebColorSettings.h"

class CClientCommands {
public:
    // The generator, started from the program folder with one argument.
    static constexpr const char* kGeneratorProgram = ::kGeneratorProgram;
    static constexpr const char* kGeneratorArgument = ::kGeneratorArgument;

    // Publishing at exit: a "Web Publishing" row whose flag reads as the
    // integer 0 (an empty flag and one without leading digits included)
    // turns it on; no row, or an options table that cannot be read, leaves
    // it off.
    static bool IsPublishingOn();
    // Starts the generator and does not wait for it. "" on success, else
    // the failure text of a program start ("Error: ShellExecute Falied"
    // and the reason).
    static CString StartGenerator();
    // The arguments of Publish's run (the whole site).
    static CStringArray PublishArguments();
    // The same with the arguments given (the daily schedule's "Quorbell
    // Daily", the game of the day's "Quorbell GOD" …), each passed as it
    // stands, never through a shell.
    static CString StartGenerator(const CStringArray& args);
    // What a Publish run that failed shows: what it printed on standard
    // error as it stands, or, when it printed nothing, how it ended. "" for
    // a run that ended well.
    static CString PublishFailure(int nExitCode, bool bCrashed, const CString& strPrinted);

    // Empties the sport for a new season, in one transaction. On failure
    // strError holds "New Season failed!\r\n" and the table's text.
    static bool NewSeason(long lSportID, CString& strError);
    // Stamps the sport as used now (its pages are then out of date).
    static bool StampSportUsed(long lSportID);

    // ---- preview pages (file paths; each name made safe for a file name)
    static CString ColorPreviewPath(const CString& strTerm, const CString& strSport);
    // The colour pane's target: the sport chosen at the login and its
    // preview page.
    static CWebColorTarget CurrentColorTarget();
    static CString DailyPreviewPath(const CString& strTerm, const CString& strSport);
    static CString GameOfDayPath(bool bPerSport, const CString& strTerm, const CString& strSport);
    // Whether the game of the day is one per sport: the option "Game Of
    // Day" missing, or its flag reading as 1.
    static bool IsGameOfDayPerSport();
    // A page of the site (the frame page leagues.html, or the frameless
    // index LeaguesNF.html) in the page folder of the publishing settings
    // (the row the generator reads, WebPageFolder); the program folder's
    // "pages" when the row or its folder is missing, where the generator
    // then writes (so too when the settings cannot be read, which the user
    // is told with the database's text).
    static CString CurrentPagesPath(const CString& strPage = "leagues.html");
};
