// One run of the generator: everything a run keeps from one page to the
// next lives here and goes with it: the run's connection and its settings
// table objects, the page settings, the page names, the leagues ranked for
// the sport being written, the sport's reads and statistic sums, the names
// the statistics pages show, the failures counted, and the workers open
// for it (the reads ahead, the page files written behind, the roster pages
// built behind).
//
// The run control makes one for each run; a test makes one for each test.
// While it lives it is the run that the page functions work for
// (CWebRun::Current); a run made while another lives stands in for it
// until it goes.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "CString.h"
#include "HtmlFile.h"
#include "OleDateTime.h"
#include "QBTeams.h"
#include "QBWebSettings.h"
#include "StatisticSums.h"
#include "WebGlobals.h"
#include "WebPageNames.h"

class CDatabase;
class CRosterPagesBehind;
class CSportReads;
class CSportReadsAhead;

class CWebRun {
public:
    CWebRun();
    ~CWebRun();
    CWebRun(const CWebRun&) = delete;
    CWebRun& operator=(const CWebRun&) = delete;

    // The run the page functions work for: the one made last of those that
    // live. Every page function is called while one lives.
    static CWebRun& Current();

    CWebPageSettings settings;

    // The settings table objects of the run; the colour table object owns
    // the connection, so it is made first and released last.
    std::unique_ptr<CQBWebSettingColors> colors;
    std::unique_ptr<CQBWebSettingMains> mains;
    std::unique_ptr<CQBWebSettingSecurities> securities;
    // The master colours as LoadWebSettings read them.
    CQBWebSettingColor masterColours;
    bool masterColoursLoaded = false;
    bool settingsLoaded = false;

    std::atomic<int> failures{0};  // pages are built on more than one thread

    CWebPageNames pageNames;

    // The leagues ranked for the sport whose pages are being written, with
    // their ranked teams by ranking; the sports whose top leagues were all
    // ranked at once.
    std::map<long, std::vector<CQBTeam>> rankedLeagues;
    std::set<long> rankedSports;

    // The moment a test fixed for "now"; invalid: the machine's clock.
    COleDateTime fixedNow = COleDateTime::WithStatus(COleDateTime::invalid);

    // The reads of the open read scope; when the reads of the open (or
    // last) scope began, when they were read ahead.
    std::unique_ptr<CSportReads> activeReads;
    long beganSportID = -1;
    COleDateTime began;

    // The sums of the sport read last, on the connection they were read on.
    struct Sums {
        CDatabase* db = nullptr;
        long sportID = -1;
        CString table;
        std::unique_ptr<CSportStatisticsSums> sums;
    } sums;
    // The names of the players and teams, on the connection they were read on.
    struct Names {
        CDatabase* db = nullptr;
        std::unique_ptr<CWebNameLookups> names;
    } names;

    // The formulas of the statistics pages built on the run's thread.
    CStatisticFormulasCache formulas;

    // The standings columns of the sport being written.
    CStringArray standingsLabels;
    CStringArray standingsAlignments;

    // Where the run's pages go: written at once, or behind while a
    // CRunPagesBehind lives.
    CHtmlWriteAtOnce writeAtOnce;
    CHtmlPageSink* pageSink = &writeAtOnce;

    // The workers open for the run (null: none).
    CSportReadsAhead* readsAhead = nullptr;
    CRosterPagesBehind* rosterPagesBehind = nullptr;

private:
    CWebRun* m_pOuter = nullptr;
};

// While it lives, the pages of the run are written behind (CHtmlWriteBehind);
// it waits for them as it goes.
class CRunPagesBehind {
public:
    explicit CRunPagesBehind(CWebRun& run) : m_run(run), m_pBefore(run.pageSink) {
        if (const auto& hook = m_pBefore->StepHookForTesting()) m_files.SetStepHookForTesting(*hook);
        run.pageSink = &m_files;
    }
    ~CRunPagesBehind() { m_run.pageSink = m_pBefore; }
    CRunPagesBehind(const CRunPagesBehind&) = delete;
    CRunPagesBehind& operator=(const CRunPagesBehind&) = delete;

private:
    CWebRun& m_run;
    CHtmlPageSink* m_pBefore;
    CHtmlWriteBehind m_files;
};

// The run of the page functions, for the files that serve them.
inline CWebRun& Run() { return CWebRun::Current(); }
