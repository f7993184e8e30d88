// The bracket pages of a sport: the index page that lists the sport's
// playoff brackets, and one page per bracket that shows it as a table (the
// cell grids of BracketLayout.h). The two halves of a double-elimination
// bracket are two bracket rows, each with its page; the pages link to each
// other when the other half's page is written too.
#include <cstdio>

#include "web/BracketLayout.h"
#include "web/SportReads.h"
#include "web/WebPages.h"
#include "web/WebRun.h"

namespace {

CString IndexPageName(CWebRun& run, const CTerm& term, const CQBSport& sport) {
    return run.SportPageName(term, sport, "Brackets.html");
}

CString BracketPageName(CWebRun& run, const CString& strTermName, const CString& strSportName,
                        const CQBBracket& bracket) {
    return run.RowPageName(CString::Sprintf("bracket %ld", bracket.GetID()), bracket.GetQBSportID(), strTermName,
                           strSportName, bracket.GetBracketName(), "Bracket.html");
}

// Why a bracket gets no page: no teams, or more than a bracket can have.
// Empty when it gets one.
CString SkipReason(const CQBBracket& bracket) {
    if (bracket.GetNumberOfTeams() < 1) return "no teams";
    if (bracket.GetNumberOfTeams() > kMaxBracketTeams)
        return CString::Sprintf("more than %d teams", kMaxBracketTeams);
    return CString();
}

void WriteBracketPageHeader(CWebRun& run, CHtmlFile& page, const CString& strHeading) {
    const CWebPageSettings& s = run.settings;
    page.WriteHeader(run.PageTitle(strHeading), s.bracket_background, s.hyperlink, s.visited_link, s.active_link, false,
                     "", "");
}

// The other half of a double-elimination bracket, found by its name: the
// stored row when it exists in the sport and gets a page of its own.
enum class OtherHalf { Found, None, Failed };
OtherHalf FindOtherHalf(CWebRun& run, const CQBBracket& bracket, const CString& strName, CQBBracket& other) {
    CQBBrackets brackets(run.WebDatabase());
    const int n = brackets.GetQBBracketsByName(bracket.GetQBSportID(), strName);
    if (n < 0) {
        run.NoteWebFailure("Could not read the brackets: " + brackets.GetLastError());
        return OtherHalf::Failed;
    }
    for (int i = 0; i < n; ++i)
        if (brackets.GetAt(i)->GetID() != bracket.GetID() && SkipReason(*brackets.GetAt(i)).IsEmpty()) {
            other = *brackets.GetAt(i);
            return OtherHalf::Found;
        }
    return OtherHalf::None;
}

// "<a href="T_SNBracket.html">N (A)</a>": the link to the other half.
CString OtherHalfLink(CWebRun& run, const CString& strTermName, const CString& strSportName, const CQBBracket& other,
                      const CString& strAbbreviation) {
    return CString::Sprintf("<a href=\"%s\">%s (%s)</a>",
                            HtmlEscape(BracketPageName(run, strTermName, strSportName, other)),
                            HtmlEscape(other.GetBracketName()), HtmlEscape(strAbbreviation));
}

// The bracket's table: a header row of round names, then one row per grid
// row.
void WriteBracketTable(CWebRun& run, CHtmlFile& page, const CBracketLayout& layout) {
    const CWebPageSettings& s = run.settings;
    page.BeginTable(-1, 0, 0, 100, -1, true, "");
    page.BeginRow(s.bracket_background);
    for (int i = 0; i < layout.roundNames.GetSize(); ++i) {
        const int last = layout.roundNames.GetSize() - 1;
        // The second championship game shown as removed: its name blanked.
        const bool blank = layout.removed && i == last - 1 && layout.roundNames[i] == "Championship (2)";
        const CString text = blank ? CString("&nbsp;")
                                   : CString::Sprintf("<font color=\"%s\"><b>%s</b></font>", s.bracket_main_font,
                                                      HtmlEscape(layout.roundNames[i]));
        page.WriteCell(text, "", -1, "center", -1, layout.roundSpans[static_cast<size_t>(i)], false);
    }
    page.EndRow();
    for (int r = 0; r < layout.GetRows(); ++r) {
        page.BeginRow(s.bracket_background);
        for (int c = 0; c < layout.GetColumns(); ++c) {
            const CString text = layout.GetText(r, c);
            page.WriteCell(text.IsEmpty() ? CString("&nbsp;") : text, layout.GetShade(r, c), -1, "center", -1, -1,
                           false);
        }
        page.EndRow();
    }
    page.EndTable();
}

CBracketColors BracketColors(CWebRun& run) {
    const CWebPageSettings& s = run.settings;
    return CBracketColors{s.bracket_font, s.bracket_main_font, s.bracket_shadow};
}

// The steps both bracket pages share: the skip and progress lines, the page
// head and heading; then the caller's body. Empty when the bracket was
// skipped, Failed when the page or a query failed.
template <class Body>
WebResult WriteBracketPageWith(CWebRun& run, const CString& strTermName, const CString& strSportName,
                               const CQBBracket& bracket, Body body) {
    const CString reason = SkipReason(bracket);
    if (!reason.IsEmpty()) {
        std::printf("Skipping %s %s %s bracket : %s\n", strTermName.GetString(), strSportName.GetString(),
                    bracket.GetBracketName().GetString(), reason.GetString());
        return WebResult::Empty;
    }
    std::printf("Creating %s %s %s bracket\n", strTermName.GetString(), strSportName.GetString(),
                bracket.GetBracketName().GetString());
    if (!run.EnsurePageFolder()) return WebResult::Failed;
    const CWebPageSettings& s = run.settings;
    CHtmlFile page(run.PagePath(BracketPageName(run, strTermName, strSportName, bracket)), run.Sink());
    WriteBracketPageHeader(run, page, bracket.GetBracketName() + " Bracket");
    page.BeginCenter();
    page.WriteLine(CString::Sprintf("<h1><font color=\"%s\">%s Bracket</font></h1>", s.bracket_main_font,
                                    HtmlEscape(bracket.GetBracketName())));
    page.EndCenter();

    CBracketDatabaseGames games(run.WebDatabase(), bracket.GetID());
    if (const CSportReads* reads = run.ActiveSportReads(bracket.GetQBSportID())) {
        games.UseKnownTeamNames([reads](long lTeamID, CString& strName) { return reads->FindTeamName(lTeamID, strName); });
        games.UseKnownAreaAbbreviations([reads](long lPlayingAreaID, CString& strAbbreviation) {
            return reads->FindAreaAbbreviation(lPlayingAreaID, strAbbreviation);
        });
    }
    const bool bodyOk = body(page, games);
    WritePageFooter(run, page);
    page.WriteEnd(false);
    bool ok = run.FinishPage(page) && bodyOk;
    if (games.Failed()) {
        run.NoteWebFailure(CString::Sprintf("Could not read the games of the bracket %s: %s", bracket.GetBracketName(),
                                            games.GetError()));
        ok = false;
    }
    return ok ? WebResult::Written : WebResult::Failed;
}

}  // namespace

WebResult CreateBracketsPage(CWebRun& run, CTerm term, CQBSport sport) {
    const CString termName = term.GetTermName();
    const CString sportName = sport.GetSportName();
    const CWebPageSettings& s = run.settings;
    bool ok = true;

    CQBBrackets brackets(run.WebDatabase());
    const int n = brackets.GetQBBracketsByQBSportID(sport.GetID(), "", "", "");
    if (n < 0) {
        run.NoteWebFailure(
            CString::Sprintf("Could not read the brackets of %s %s: %s", termName, sportName, brackets.GetLastError()));
        ok = false;
    }
    // Each bracket's page first, so that the index links only the pages
    // that were written.
    std::vector<CQBBracket> rows;
    std::vector<WebResult> results;
    for (int i = 0; i < (n > 0 ? n : 0); ++i) rows.push_back(*brackets.GetAt(i));
    for (const CQBBracket& bracket : rows) {
        results.push_back(CreateBracketPage(run, termName, sportName, bracket));
        ok = WebOk(results.back()) && ok;
    }

    if (!run.EnsurePageFolder()) return WebResult::Failed;
    CHtmlFile page(run.PagePath(IndexPageName(run, term, sport)), run.Sink());
    WriteBracketPageHeader(run, page, sportName + " Brackets");
    page.BeginCenter();
    page.WriteLine(
        CString::Sprintf("<h1><font color=\"%s\">%s Brackets</font></h1>", s.bracket_main_font, HtmlEscape(sportName)));
    page.EndCenter();
    page.WriteHorizontalRule(s.bracket_main_font);
    bool linked = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const CString name = rows[i].GetBracketName();
        if (WebLinked(results[i])) {
            page.WriteLine(CString::Sprintf("<font color=\"%s\"><a href=\"%s\">%s</a></font>", s.bracket_main_font,
                                            HtmlEscape(BracketPageName(run, termName, sportName, rows[i])),
                                            HtmlEscape(name)));
            linked = true;
        } else {
            // No page to link (no teams, or the page failed): the name alone.
            page.WriteLine(CString::Sprintf("<font color=\"%s\">%s</font>", s.bracket_main_font, HtmlEscape(name)));
        }
        page.WriteLineBreak();
        page.WriteLineBreak();
    }
    page.WriteHorizontalRule(s.bracket_main_font);
    WritePageFooter(run, page);
    page.WriteEnd(false);
    ok = run.FinishPage(page) && ok;
    if (!ok) return WebResult::Failed;
    return linked ? WebResult::Written : WebResult::Empty;
}

WebResult CreateBracketPage(CWebRun& run, CString strTermName, CString strSportName, CQBBracket bracket) {
    return bracket.GetLosersSide() ? WriteLosersSideBracketPage(run, strTermName, strSportName, bracket)
                                   : WriteBracketPage(run, strTermName, strSportName, bracket);
}

WebResult WriteBracketPage(CWebRun& run, CString strTermName, CString strSportName, CQBBracket bracket) {
    return WriteBracketPageWith(
        run, strTermName, strSportName, bracket, [&](CHtmlFile& page, CBracketGameSource& games) {
            const CWebPageSettings& s = run.settings;
            // The losers half: the name with " Losers" for " Winners", the
            // abbreviation with "L" for its last character.
            CString link;
            OtherHalf found = OtherHalf::None;
            if (bracket.GetDoubleElimination()) {
                CString losersName = bracket.GetBracketName();
                losersName.Replace(CQBBrackets::kWinnersNameEnding, CQBBrackets::kLosersNameEnding);
                const CString losersAbbreviation =
                    CQBBrackets::SideAbbreviation(bracket.GetBracketAbbreviation(),
                                                  CQBBrackets::kLosersAbbreviationEnding);
                CQBBracket losers;
                found = FindOtherHalf(run, bracket, losersName, losers);
                if (found == OtherHalf::Found)
                    link = OtherHalfLink(run, strTermName, strSportName, losers, losersAbbreviation);
            }
            if (!link.IsEmpty()) page.WriteLine(link);
            page.WriteHorizontalRule(s.bracket_main_font);
            WriteBracketTable(run, page, LayOutMainBracket(bracket, games, BracketColors(run)));
            page.WriteHorizontalRule(s.bracket_main_font);
            if (!link.IsEmpty()) page.WriteLine(link);
            return found != OtherHalf::Failed;
        });
}

WebResult WriteLosersSideBracketPage(CWebRun& run, CString strTermName, CString strSportName, CQBBracket bracket) {
    return WriteBracketPageWith(
        run, strTermName, strSportName, bracket, [&](CHtmlFile& page, CBracketGameSource& games) {
            const CWebPageSettings& s = run.settings;
            // The winners half: " Winners" for " Losers", "W" for the last
            // character of the abbreviation.
            CString winnersName = bracket.GetBracketName();
            winnersName.Replace(CQBBrackets::kLosersNameEnding, CQBBrackets::kWinnersNameEnding);
            const CString winnersAbbreviation =
                CQBBrackets::SideAbbreviation(bracket.GetBracketAbbreviation(),
                                              CQBBrackets::kWinnersAbbreviationEnding);
            CString link;
            CQBBracket winners;
            const OtherHalf found = FindOtherHalf(run, bracket, winnersName, winners);
            if (found == OtherHalf::Found)
                link = OtherHalfLink(run, strTermName, strSportName, winners, winnersAbbreviation);
            if (!link.IsEmpty()) page.WriteLine(link);
            page.WriteHorizontalRule(s.bracket_main_font);
            WriteBracketTable(run, page, LayOutLosersSideBracket(bracket, games, BracketColors(run)));
            page.WriteHorizontalRule(s.bracket_main_font);
            if (!link.IsEmpty()) page.WriteLine(link);
            return found != OtherHalf::Failed;
        });
}
