// A scorekeeper's steps in the score entry window: a game clicked in the
// games grid, the rows of the entry typed, a result picked.
#pragma once

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>

#include <initializer_list>
#include <utility>

#include "client/ui/scores/LeagueScoresDlg.h"
#include "tests/client/ui/GridTyping.h"
#include "uikit/DataGridCtrl.h"

namespace vktest {

// Types the rows from row 1 on, the winner's cell and the loser's of each.
inline bool TypeRows(CDataGridCtrl* grid, std::initializer_list<std::pair<const char*, const char*>> rows) {
    int row = 1;
    for (const auto& [winner, loser] : rows) {
        if (!TypeIntoCell(grid, row, 0, winner) || !TypeIntoCell(grid, row, 1, loser)) return false;
        ++row;
    }
    return true;
}

// Picks a result as a user does.
inline void ChooseResult(CLeagueScoresDlg& dlg, const QString& text) {
    QComboBox* combo = dlg.Combo("comboResult");
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

inline int RowOfGame(const CLeagueScoresDlg& dlg, long gameID) {
    for (size_t i = 0; i < dlg.Games().size(); ++i)
        if (dlg.Games()[i].id == gameID) return int(i);
    return -1;
}

// Clicks the game's row in the games grid.
inline void ChooseGame(CLeagueScoresDlg& dlg, long gameID) {
    const int row = RowOfGame(dlg, gameID);
    QVERIFY2(row >= 0, "the game is not listed");
    QVERIFY(ClickGridCell(dlg.GamesGrid(), row, 1));
}

}  // namespace vktest
