// The roster page of a team: one row per player with the team, the league,
// the games played and every statistic of the sport; the captain marked.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "util/HtmlFile.h"
#include "web/StatisticsPageParts.h"
#include "platform/OleDateTime.h"
#include "data/QBRosters.h"
#include "web/SportReads.h"
#include "web/StatisticSums.h"
#include "web/WebPageSettings.h"
#include "web/WebPages.h"
#include "web/WebRun.h"
#include "platform/WorkerThread.h"

// Gathers what a team's roster page shows and then builds the page, in two separate steps.
// CreateTeamRosterPage fills a CRosterPageParts from the sport's active reads or, without them,
// from the database. BuildRosterPage turns those parts into the file, either at once on the
// calling thread or on the builder thread of CRosterPagesBehind, which takes pages from a queue.
// The parts hold borrowed pointers, so the rows, names and sums behind them must stay alive until
// the page is built. Stop waits for the queued pages and hands back their failures.
CString TeamRosterPageName(CWebRun& run, const CString& strTermName, const CQBSport& sport, const CQBTeam& team) {
    return run.RowPageName(CString::Sprintf("team %ld", team.GetID()), sport.GetID(), strTermName, sport.GetSportName(),
                           team.GetTeamName());
}

// What a roster page shows, gathered before it is built.
struct CRosterPageParts {
    CHtmlFile page;
    CString heading;
    CQBTeam team;
    bool hasTable = false;
    std::vector<CQBStatistic> list{};
    // Not owned, like names and the players' rows. Null when the sport has no statistics table or
    // its sums could not be read; the build then uses an empty set of sums.
    const CSportStatisticsSums* sums = nullptr;
    const CWebNameLookups* names = nullptr;
    // The players by name, each with its participant; a roster row whose
    // participant is gone is not shown.
    std::vector<std::pair<const CQBRoster*, const CWebNameLookups::Person*>> players{};
};

namespace {

// Builds the page and closes it: false when it is incomplete.
bool BuildRosterPage(CWebRun& run, CRosterPageParts& r, CStatisticFormulasCache& formulasCache) {
    const CWebPageSettings& s = run.settings;
    CHtmlFile& page = r.page;
    run.WriteStandardHeader(page, r.heading);
    page.BeginCenter();
    page.WriteLine(CString::Sprintf("<h1><font color=\"%s\">%s</font></h1>", s.standings_font, HtmlEscape(r.heading)));
    page.WriteHorizontalRule(s.standings_font);

    page.BeginTable(1, -1, -1, 100, -1, true, "");
    page.BeginRow(s.standings_dark);
    for (const char* heading : {"Player Name", "Team Name", "League"})
        page.WriteHeaderCell(FontText(s.standings_dark_font, heading), "", -1, "", -1, false);
    // The same flag decides the cells of each row below, so headings and rows stay in step: five
    // statistics give 3 + 1 + 5 = 9 headings.
    if (r.hasTable) {
        page.WriteHeaderCell(FontText(s.standings_dark_font, "Games"), "", -1, "", -1, false);
        for (const CQBStatistic& statistic : r.list)
            page.WriteHeaderCell(FontText(s.standings_dark_font, HtmlEscape(statistic.GetStatName())), "", -1, "",
                                 -1, false);
    }
    page.EndRow();
    // Stands in for missing sums, so that the formulas and the row totals need no separate path.
    // It must live as long as the row loop, which holds references into it.
    CSportStatisticsSums noSums;
    CStatisticFormulas& formulas = SportStatisticFormulas(formulasCache, r.list, r.sums ? r.sums->Columns() : noSums.Columns());

    // The team's and league's cells in the font of the light and of the
    // other rows.
    const CString teamName = HtmlEscape(r.team.GetTeamName());
    const CString league = HtmlEscape(r.names->LeagueDisplayNameByQBTeamID(r.team.GetID()));
    // Indexed by the bool light below: false picks entry 0, true entry 1. Made once here because
    // the texts are the same for every player of the team.
    const CString teamCells[2] = {FontText(s.standings_font, teamName), FontText(s.standings_light_font, teamName)};
    const CString leagueCells[2] = {FontText(s.standings_font, league), FontText(s.standings_light_font, league)};
    for (size_t i = 0; i < r.players.size(); ++i) {
        const CQBRoster& roster = *r.players[i].first;
        const CWebNameLookups::Person* person = r.players[i].second;
        // The first row (i = 0) is light, the second is not, the third is light again.
        const bool light = i % 2 == 0;
        const CString& colour = light ? s.standings_light_font : s.standings_font;
        page.BeginRow(light ? s.standings_light : s.standings_background);
        // A null person can come from the direct database read in CreateTeamRosterPage; the row
        // then keeps its place with this text.
        const CString name =
            person ? FontText(s.standings_font, PersonNameHtml(*person)) : CString("Member not found in database.");
        page.WriteCell(roster.GetCaptain() ? FontText(colour, "<b>" + name + " (C)</b>") : FontText(colour, name), "", -1, "", -1,
                       -1, false);
        page.WriteCell(teamCells[light], "", -1, "", -1, -1, false);
        page.WriteCell(leagueCells[light], "", -1, "", -1, -1, false);
        if (r.hasTable) {
            const CStatisticTotals& totals =
                r.sums ? r.sums->Totals(roster.GetQBTeamID(), roster.GetParticipantID()) : noSums.Totals(0, 0);
            page.WriteCell(FontText(colour, std::to_string(totals.games)), "", -1, "", -1, -1, false);
            for (int k = 0; k < formulas.GetCount(); ++k)
                page.WriteCell(StatisticCellText(formulas, k, totals, colour), "", -1, "center", -1, -1, false);
        }
        page.EndRow();
    }
    page.EndTable();
    return EndCentredPage(run, page);
}

}  // namespace

// The builder thread of a CRosterPagesBehind, and the pages waiting for it.
struct CRosterPagesBehind::Builder {
    CWorkQueue<std::unique_ptr<CRosterPageParts>> queue;
    CStatisticFormulasCache formulas;  // the builder thread's
};

// The work function keeps references to run and to the Builder, so run must outlive this object.
// The Builder is on the heap, so its address stays the same.
CRosterPagesBehind::CRosterPagesBehind(CWebRun& run) {
    m_pBuilder = std::make_unique<Builder>();
    // A page that could not be built is given up, never written in part:
    // what the building threw is noted when the builder is done.
    Builder& builder = *m_pBuilder;
    builder.queue.StartWork([&run, &builder](std::unique_ptr<CRosterPageParts>& page) {
        // Takes the page over from the queue, so it is freed when this call ends, also after an
        // exception. Declared outside the try so that the handler can still reach it.
        const std::unique_ptr<CRosterPageParts> r = std::move(page);
        try {
            BuildRosterPage(run, *r, builder.formulas);
        } catch (...) {
            r->page.Abandon();
            throw;
        }
    });
}

// Stops the thread while the Builder is whole: formulas is declared after queue and would be
// destroyed before it. Failures returned here are dropped, so an owner that wants them calls Stop
// itself first.
CRosterPagesBehind::~CRosterPagesBehind() { Stop(); }

std::vector<CString> CRosterPagesBehind::Stop() {
    // Failures are taken only after the stop, because a page still waiting can add one.
    m_pBuilder->queue.Stop();  // after the pages waiting
    return m_pBuilder->queue.TakeFailures();
}

// Returns Empty for a team without roster entries. Written means the file is finished, or, with a
// builder running, only that the page was queued; a later exception then shows up through Stop.
WebResult CreateTeamRosterPage(CWebRun& run, CString strTermName, CQBSport sport, CQBTeam team) {
    CDatabase* db = run.WebDatabase();
    if (!db) {
        run.NoteWebFailure("No database connection for the roster pages.");
        return WebResult::Failed;
    }
    const CSportReads* reads = run.ActiveSportReads(sport.GetID());
    CQBRosters rosters(db);
    const long entries = reads ? static_cast<long>(reads->TeamRoster(team.GetID()).size())
                               : rosters.CountByQBTeamID(team.GetID());
    if (entries < 0) {
        run.NoteWebFailure("Could not count the roster of " + team.GetTeamName() + ": " + rosters.GetLastError());
        return WebResult::Failed;
    }
    // Decided before the CHtmlFile is made, so an empty team opens no page.
    if (entries == 0) return WebResult::Empty;
    const CWebNameLookups* names = run.GetWebNameLookups(*db);
    if (!names) {
        run.NoteWebFailure("Could not read the names of the players and teams.");
        return WebResult::Failed;
    }

    printf("Creating Roster for %s %s %s\n", strTermName.GetString(), sport.GetSportName().GetString(),
           team.GetTeamName().GetString());
    fflush(stdout);
    bool ok = true;
    // Sets only page, heading and team; the other members keep their defaults until filled below.
    auto r = std::make_unique<CRosterPageParts>(CRosterPageParts{
        CHtmlFile(run.PagePath(TeamRosterPageName(run, strTermName, sport, team)), run.Sink()),
        CString::Sprintf("Team Stats for %s as of %s", IsolatedName(team.GetTeamName()), run.WebNow().Format("%#m/%#d/%Y")), team});
    r->names = names;
    r->hasTable = !sport.GetStatisticsTable().IsEmpty();
    if (r->hasTable) {
        if (reads) {
            r->list = reads->StatisticsByName();
        } else {
            CQBStatistics statistics(db);
            if (statistics.GetQBStatisticsByName(sport.GetID()) < 0) {
                run.NoteWebFailure("Could not read the statistics of " + sport.GetSportName() + ": " +
                                   statistics.GetLastError());
                // A failed read does not end the work: the page is still built from what was read,
                // but the result is Failed and the page is not queued.
                ok = false;
            }
            for (int i = 0; i < statistics.GetSize(); ++i) r->list.push_back(*statistics.GetAt(i));
        }
        // Fetched here rather than in the build, so that the builder thread does no database
        // reading for them.
        r->sums = run.GetStatisticsSums(*db, run.WebDatabaseType(), sport);
        if (!r->sums) {
            run.NoteWebFailure("Could not read the statistics table of " + sport.GetSportName() + ".");
            ok = false;
        }
    }
    if (reads) {
        for (const CQBRoster& roster : reads->TeamRoster(team.GetID()))
            if (const CWebNameLookups::Person* person = names->FindParticipant(roster.GetParticipantID()))
                r->players.emplace_back(&roster, person);
        // Everything is read: built behind when the sport's pages are.
        if (CRosterPagesBehind* behind = run.rosterPagesBehind.get(); ok && behind) {
            // r is empty after the move, so the function must return here and not reach the direct
            // build below.
            behind->GetBuilder()->queue.Add(std::move(r));
            return WebResult::Written;
        }
    } else {
        const int count = rosters.GetTeamRoster(team.GetID(), "", false);
        if (count < 0) {
            run.NoteWebFailure("Could not read the roster of " + team.GetTeamName() + ": " + rosters.GetLastError());
            ok = false;
        }
        // These pointers lead into the local rosters, which ends with this call; such a page is
        // therefore built below and never queued.
        for (int i = 0; i < count; ++i)
            r->players.emplace_back(rosters.GetAt(i), names->FindParticipant(rosters.GetAt(i)->GetParticipantID()));
    }
    // The build stands before ok, so the page is written even after an earlier failure. This path
    // uses the run's formula cache, the builder thread its own.
    ok = BuildRosterPage(run, *r, run.formulas) && ok;
    return ok ? WebResult::Written : WebResult::Failed;
}
