#include "web/BracketLayout.h"

#include "util/HtmlFile.h"

// ---- grids

CBracketLayout::CBracketLayout(int nRows, int nColumns)
    : m_nRows(nRows > 0 ? nRows : 0), m_nColumns(nColumns > 0 ? nColumns : 0) {
    m_text.resize(static_cast<size_t>(m_nRows) * static_cast<size_t>(m_nColumns));
    m_shade.resize(m_text.size());
}

CString CBracketLayout::GetText(int nRow, int nColumn) const {
    return Inside(nRow, nColumn) ? m_text[static_cast<size_t>(nRow) * m_nColumns + nColumn] : CString();
}

CString CBracketLayout::GetShade(int nRow, int nColumn) const {
    return Inside(nRow, nColumn) ? m_shade[static_cast<size_t>(nRow) * m_nColumns + nColumn] : CString();
}

void CBracketLayout::SetText(int nRow, int nColumn, const CString& strText) {
    if (Inside(nRow, nColumn)) m_text[static_cast<size_t>(nRow) * m_nColumns + nColumn] = strText;
}

void CBracketLayout::SetShade(int nRow, int nColumn, const CString& strColor) {
    if (Inside(nRow, nColumn)) m_shade[static_cast<size_t>(nRow) * m_nColumns + nColumn] = strColor;
}

// ---- cells of a game

namespace {

void AddRound(CBracketLayout& layout, const CString& strName, int nSpan) {
    layout.roundNames.Add(strName);
    layout.roundSpans.push_back(nSpan);
}

class CGameCells {
public:
    CGameCells(CBracketLayout& layout, CBracketGameSource& games, const CBracketColors& colors)
        : m_layout(layout), m_games(games), m_colors(colors) {}

    const CQBGame* Find(int nGameNumber) { return m_games.FindGame(BracketGameLabel(nGameNumber)); }

    void Shade(int nRow, int nColumn) { m_layout.SetShade(nRow, nColumn, m_colors.shadow); }

    // The seed, team and score of one slot in three columns from nColumn.
    void Slot(int nRow, int nColumn, const CQBGame& game, bool bTop) {
        const CString seed = bTop ? game.GetTopSeedText() : game.GetBottomSeedText();
        if (!seed.IsEmpty())
            m_layout.SetText(nRow, nColumn, CString::Sprintf("<font color=\"%s\">(%s)</font>", m_colors.font,
                                                             HtmlEscape(seed)));
        Shade(nRow, nColumn);
        m_layout.SetText(nRow, nColumn + 1, Font(m_colors.font, TeamName(game, bTop)));
        Shade(nRow, nColumn + 1);
        m_layout.SetText(nRow, nColumn + 2,
                         Font(m_colors.font, bTop ? game.GetTopScoreText() : game.GetBottomScoreText()));
        Shade(nRow, nColumn + 2);
    }

    // The label and the date line in two columns from nColumn.
    void Label(int nRow, int nColumn, const CQBGame& game, const CString& strPlace) {
        m_layout.SetText(nRow, nColumn, Font(m_colors.mainFont, game.GetMatchUp()));
        m_layout.SetText(nRow, nColumn + 1, CString::Sprintf("<font color=\"%s\">%s</font>", m_colors.mainFont,
                                                             DateLine(game, strPlace)));
    }

    // A game of a round: rows t, m, b, the score column c.
    void RoundGame(const CQBGame& game, int t, int m, int b, int c) {
        Slot(t, c - 2, game, true);
        for (int row = t + 1; row < m; ++row) Shade(row, c);
        Label(m, c - 2, game, m_games.AreaAbbreviation(game.GetPlayingAreaID()));
        Shade(m, c);
        for (int row = m + 1; row < b; ++row) Shade(row, c);
        Slot(b, c - 2, game, false);
    }

    // The champion cell: the deciding game's winner when it is played
    // (the home side on a tie), else "Winner" and the label of the cell
    // four columns from the right in the champion's row.
    void Champion(const CQBGame& game, int nRow) {
        const int last = m_layout.GetColumns() - 1;
        if (game.GetPlayed()) {
            const bool top = BracketHomeSideWins(game) == game.GetHomeHigh();
            m_layout.SetText(nRow, last, Font(m_colors.font, TeamName(game, top)));
        } else {
            const CString label = LabelFrom(m_layout.GetText(nRow, last - 3));
            m_layout.SetText(nRow, last,
                             CString::Sprintf("<font color=\"%s\">%s</font>", m_colors.font, BracketWinnerOf(label)));
        }
        Shade(nRow, last);
    }

    CString Font(const CString& strColor, const CString& strText) const {
        return CString::Sprintf("<font color=\"%s\">%s</font>", strColor, HtmlEscape(strText));
    }

private:
    CString TeamName(const CQBGame& game, bool bTop) {
        auto name = [this](long lTeamID) { return m_games.TeamName(lTeamID); };
        return bTop ? game.GetTopTeamName(name) : game.GetBottomTeamName(name);
    }

    // "m/d/yyyy&nbsp;&nbsp;&nbsp;h:mm AM&nbsp;&nbsp;&nbsp;place", or
    // "&nbsp;" for a game without a date.
    static CString DateLine(const CQBGame& game, const CString& strPlace) {
        const COleDateTime date = game.GetGameTime();
        if (date.GetStatus() != COleDateTime::valid || date.m_dt == 0) return "&nbsp;";
        return CString::Sprintf("%s&nbsp;&nbsp;&nbsp;%s&nbsp;&nbsp;&nbsp;%s", date.Format("%#m/%#d/%Y"),
                                game.GetStartTime().Format("%#I:%M %p"), HtmlEscape(strPlace));
    }

    // The label of a label cell: its text from the last "G" on, without the
    // closing font tag. The cell's text is escaped and its colour a colour
    // value, so no "G" stands inside a tag or an entity and the piece is
    // plain text; a cell without one gives nothing.
    static CString LabelFrom(const CString& strCell) {
        const int at = strCell.ReverseFind('G');
        if (at < 0) return CString();
        CString label = strCell.Mid(at);
        const CString close = "</font>";
        if (label.Right(close.GetLength()) == close) label = label.Left(label.GetLength() - close.GetLength());
        return label;
    }

    CBracketLayout& m_layout;
    CBracketGameSource& m_games;
    const CBracketColors& m_colors;
};

}  // namespace

// ---- main layout

CBracketLayout LayOutMainBracket(const CQBBracket& bracket, CBracketGameSource& games, const CBracketColors& colors) {
    if (bracket.GetNumberOfTeams() > kMaxBracketTeams) return CBracketLayout();
    const bool doubleElimination = bracket.GetDoubleElimination();
    const int k = BracketRounds(bracket.GetNumberOfTeams());
    const int S = 1 << k;
    CBracketLayout layout(2 * S, 3 * k + 1 + (doubleElimination ? 8 : 0));
    CGameCells cells(layout, games, colors);

    // A round over the three columns of its games, a championship game over
    // its four, the champion over the last column.
    // A round is titled by its games' stored round, the name that also sets
    // its win bonus; a round without one by the rule over the bracket's teams.
    for (int r = 0; r < k; ++r) {
        CString title;
        for (int n = 0, g = BracketFirstGameNumber(S, r); n < (S >> (r + 1)) && title.IsEmpty(); ++n, ++g)
            if (const CQBGame* game = cells.Find(g)) title = game->GetPlayoffRoundName();
        AddRound(layout, title.IsEmpty() ? BracketRoundTitle(r, k, bracket.GetNumberOfTeams()) : title, 3);
    }
    if (doubleElimination) {
        AddRound(layout, kBracketChampionshipTitle, 4);
        AddRound(layout, "Championship (2)", 4);
    }
    AddRound(layout, kBracketChampionCaption, 1);

    int g = 1;
    for (int r = 0; r < k; ++r) {
        const int c = 2 + 3 * r;
        const int B = 1 << r;
        const int count = S >> (r + 1);
        int y = 0;
        g = BracketFirstGameNumber(S, r);
        for (int n = 0; n < count; ++n, ++g) {
            const CQBGame* game = cells.Find(g);
            if (game) cells.RoundGame(*game, y + B, y + 2 * B, y + 3 * B, c);
            y += 4 * B;
        }
    }

    int handled = 0;
    if (doubleElimination) {
        for (int i = 0; i < 2; ++i) {
            const CQBGame* game = cells.Find(g);
            if (game) {
                const int q = S + i;
                const int a = layout.GetColumns() - 9 + 4 * i;
                if (game->GetPlayed() && game->GetResult() == kQBResultRemoved) {
                    for (int col = a; col <= a + 3; ++col) cells.Shade(q, col);
                    ++g;
                    layout.removed = true;
                    break;
                }
                cells.Shade(q, a);
                cells.Slot(q, a + 1, *game, true);
                cells.Label(q + 1, a + 1, *game, bracket.GetBracketAbbreviation());
                cells.Shade(q + 1, a + 3);
                cells.Slot(q + 2, a + 1, *game, false);
                if (i == 0)
                    layout.SetText(q + 3, a + 2,
                                   CString::Sprintf("<font color=\"%s\" size=\"3\">Loser Champion</font>",
                                                    colors.mainFont));
            }
            ++g;
            handled = i + 1;
        }
    }

    if (const CQBGame* deciding = cells.Find(g - (layout.removed ? 1 : 0) - 1))
        cells.Champion(*deciding, S + handled);
    return layout;
}

// ---- losers-side layout

namespace {

int LosersSideRows(int S) {
    switch (S) {
    case 4: return 40;
    case 8: return 54;
    case 16: return 62;
    case 32: return 66;
    default: return 68;
    }
}

// The first row, the gap inside a game and the gap after a game of a round
// with M teams (M / 2 games); K and L keep their values for other sizes.
void LosersSideSpacing(int M, bool bOdd, int& y0, int& K, int& L) {
    struct Spacing {
        int M, y0, K, L;
    };
    static const Spacing even[] = {{32, 4, 0, 1}, {16, 4, 1, 3}, {8, 4, 3, 7}, {4, 4, 7, 15}, {2, 6, 15, 15}};
    static const Spacing odd[] = {{32, 3, 0, 1}, {16, 2, 1, 3}, {8, 0, 3, 7}, {4, 0, 5, 19}, {2, 0, 10, 0}};
    y0 = 0;
    for (const Spacing& s : bOdd ? odd : even)
        if (s.M == M) {
            y0 = s.y0;
            K = s.K;
            L = s.L;
        }
}

}  // namespace

CBracketLayout LayOutLosersSideBracket(const CQBBracket& bracket, CBracketGameSource& games,
                                       const CBracketColors& colors) {
    if (bracket.GetNumberOfTeams() > kMaxBracketTeams) return CBracketLayout();
    const int k = BracketRounds(bracket.GetNumberOfTeams());
    const int S = 1 << k;
    CBracketLayout layout(LosersSideRows(S), 6 * k - 5);
    CGameCells cells(layout, games, colors);

    for (int p = 1; p <= 2 * (k - 1); ++p) AddRound(layout, CString::Sprintf("Round %d", p), 3);
    AddRound(layout, kBracketChampionCaption, 1);

    int g = 1;
    int M = S / 2;
    int K = 1, L = 1;
    for (int p = 0; p <= 2 * k - 3; ++p) {
        const int c = 2 + 3 * p;
        int y0 = 0;
        LosersSideSpacing(M, p % 2 == 1, y0, K, L);
        int y = y0;
        for (int n = 0; n < M / 2; ++n, ++g) {
            const CQBGame* game = cells.Find(g);
            if (!game) {
                y += L + 2 * K + 3;
                continue;
            }
            const int t = y;
            const int m = t + K + 1;
            const int b = m + K + 1;
            cells.RoundGame(*game, t, m, b, c);
            y = b + L + 1;
        }
        if (p % 2 == 1) M /= 2;
    }

    if (const CQBGame* deciding = cells.Find(g - 1)) {
        cells.Champion(*deciding, 11);
        layout.SetText(12, layout.GetColumns() - 1,
                       CString::Sprintf("<font color=\"%s\">Advances to Championship</font>", colors.mainFont));
    }
    return layout;
}
