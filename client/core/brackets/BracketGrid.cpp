/*
 * Stores the bracket as rows of cells beside a list of columns, with every row held exactly as
 * long as that list. AddColumn, RemoveColumn and AddRow keep the two in step, so the one bounds
 * test in Inside covers each cell access. Reads outside the grid answer with a shared empty cell
 * or column, and writes outside it are dropped.
 */
#include "client/core/brackets/BracketGrid.h"

#include <cctype>
#include <climits>

namespace {
// Cell and GetColumn return references, so what they give for a position outside the grid has to
// outlive the call.
const CBracketColumn kNoColumn;
const CBracketCell kNoCell;
}  // namespace

long BracketNumber(const CString& strText) {
    const char* p = strText.GetString();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long value = 0;
    // The limit leaves room for one more digit: at or below (LONG_MAX - 9) / 10, value * 10 + 9
    // still fits. Once clamped, the value stays above the limit, so further digits leave it at
    // LONG_MAX. "12ab" gives 12, and a long negative number ends at -LONG_MAX.
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
        value = value > (LONG_MAX - 9) / 10 ? LONG_MAX : value * 10 + (*p - '0');
    return negative ? -value : value;
}

int CBracketGrid::AddColumn(const CString& strGroup, const CString& strCaption, int nTextLimit, int nWidth,
                            bool bHidden) {
    m_columns.push_back({strGroup, strCaption, nTextLimit, nWidth, bHidden});
    // Existing rows must grow with the column list, or Inside would accept a column their vectors
    // lack.
    for (auto& row : m_cells) row.emplace_back();
    return GetColumnCount() - 1;
}

void CBracketGrid::RemoveColumn(int nColumn) {
    if (nColumn < 0 || nColumn >= GetColumnCount()) return;
    m_columns.erase(m_columns.begin() + nColumn);
    for (auto& row : m_cells) row.erase(row.begin() + nColumn);
}

const CBracketColumn& CBracketGrid::GetColumn(int nColumn) const {
    return nColumn >= 0 && nColumn < GetColumnCount() ? m_columns[static_cast<size_t>(nColumn)] : kNoColumn;
}

void CBracketGrid::SetColumnHidden(int nColumn, bool bHidden) {
    if (nColumn >= 0 && nColumn < GetColumnCount()) m_columns[static_cast<size_t>(nColumn)].hidden = bHidden;
}

void CBracketGrid::AddRow() { m_cells.emplace_back(m_columns.size()); }

const CBracketCell& CBracketGrid::Cell(int nRow, int nColumn) const {
    return Inside(nRow, nColumn) ? m_cells[static_cast<size_t>(nRow)][static_cast<size_t>(nColumn)] : kNoCell;
}

long CBracketGrid::GetNumber(int nRow, int nColumn) const { return BracketNumber(GetText(nRow, nColumn)); }

void CBracketGrid::SetText(int nRow, int nColumn, const CString& strText) {
    if (Inside(nRow, nColumn)) m_cells[static_cast<size_t>(nRow)][static_cast<size_t>(nColumn)].text = strText;
}

void CBracketGrid::SetBack(int nRow, int nColumn, BracketColor color) {
    if (Inside(nRow, nColumn)) m_cells[static_cast<size_t>(nRow)][static_cast<size_t>(nColumn)].back = color;
}

void CBracketGrid::SetTextColor(int nRow, int nColumn, BracketColor color) {
    if (Inside(nRow, nColumn)) m_cells[static_cast<size_t>(nRow)][static_cast<size_t>(nColumn)].textColor = color;
}

void CBracketGrid::SetGameID(int nRow, int nColumn, long lGameID) {
    if (Inside(nRow, nColumn)) m_cells[static_cast<size_t>(nRow)][static_cast<size_t>(nColumn)].gameID = lGameID;
}

void CBracketGrid::SetTeamID(int nRow, int nColumn, long lTeamID) {
    if (Inside(nRow, nColumn)) m_cells[static_cast<size_t>(nRow)][static_cast<size_t>(nColumn)].teamID = lTeamID;
}

void CBracketGrid::SetTeamSet(int nRow, int nColumn, bool bSet) {
    if (Inside(nRow, nColumn)) m_cells[static_cast<size_t>(nRow)][static_cast<size_t>(nColumn)].teamSet = bSet;
}

void CBracketGrid::ClearCell(int nRow, int nColumn) {
    if (!Inside(nRow, nColumn)) return;
    CBracketCell& cell = m_cells[static_cast<size_t>(nRow)][static_cast<size_t>(nColumn)];
    cell.text.Empty();
    cell.gameID = kBracketNoGame;
    cell.teamID = kBracketNoTeam;
    cell.teamSet = false;
}

void CBracketGrid::PaintFrame(const CBracketFrame& frame, BracketColor color) {
    if (frame.distance < 0) return;
    const int c = frame.column;
    const int w = frame.WorkColumn();
    // With infoRow 5 and distance 2 the rows run from 3 to 7: rows 3 and 7 get the four-cell bars,
    // rows 4 to 6 only the connector at w + 4. With distance 0 the single row is painted as the
    // top row.
    for (int r = frame.TopRow(); r <= frame.BottomRow(); ++r) {
        if (r == frame.TopRow()) {
            if (frame.championship) SetBack(r, c, color);
            for (int i = 1; i <= 4; ++i) SetBack(r, w + i, color);
        } else if (r == frame.BottomRow()) {
            for (int i = 1; i <= 4; ++i) SetBack(r, w + i, color);
        } else {
            SetBack(r, w + 4, color);
        }
    }
}
