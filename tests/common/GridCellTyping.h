// Typing into the cells of a data grid as a user does, for the window tests.
#pragma once

#include <QtTest/QtTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include "DataGridCtrl.h"

namespace vktest {

// The in-place editor of the cell being edited (earlier editors may not be
// deleted yet).
template <class T>
T* GridEditor(CDataGridCtrl* grid) {
    T* editor = nullptr;
    for (T* e : grid->Table()->viewport()->findChildren<T*>())
        if (e->isVisible()) editor = e;
    return editor;
}

// Types into a cell; false when the cell refuses the edit.
inline bool TypeIntoCell(CDataGridCtrl* grid, int row, int column, const QString& text) {
    if (!grid->EditCell(row, column)) return false;
    auto* editor = GridEditor<QLineEdit>(grid);
    if (!editor) return false;
    editor->setText(text);
    grid->FinishEdit();
    return grid->CellText(row, column) == text;
}

// Picks a choice of a drop-down cell; false when the cell refuses the edit
// or has no such choice.
inline bool PickInCell(CDataGridCtrl* grid, int row, int column, const QString& text) {
    if (!grid->EditCell(row, column)) return false;
    auto* editor = GridEditor<QComboBox>(grid);
    if (!editor || editor->findText(text) < 0) return false;
    editor->setCurrentIndex(editor->findText(text));
    grid->FinishEdit();
    return grid->CellText(row, column) == text;
}

}  // namespace vktest
