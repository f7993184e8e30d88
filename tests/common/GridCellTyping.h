// Typing into and clicking the cells of a data grid, and choosing from a
// drop-down list, as a user does, for the window tests.
#pragma once

#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include <functional>
#include <memory>
#include <vector>

#include "uikit/DataGridCtrl.h"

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

// Opens the text editor of the first cell of the window's grids (shown and
// enabled) that takes typing, as a user double-clicks it, and types into it
// without finishing; the grid, or nullptr when no cell takes typing.
inline CDataGridCtrl* TypeIntoAnyCellUnfinished(QWidget* window) {
    for (CDataGridCtrl* grid : window->findChildren<CDataGridCtrl*>()) {
        if (!grid->isVisible() || !grid->isEnabled()) continue;
        for (int row = 0; row < grid->RowCount(); ++row)
            for (int column = 0; column < grid->ColumnCount(); ++column) {
                if (grid->IsColumnHidden(column) || grid->IsColumnLocked(column) || grid->IsCellLocked(row, column) ||
                    grid->GetColumnKind(column) == CDataGridCtrl::ColumnKind::Tick || !grid->EditCell(row, column))
                    continue;
                auto* line = qobject_cast<QLineEdit*>(grid->Table()->indexWidget(grid->Table()->currentIndex()));
                if (!line) {
                    grid->FinishEdit();
                    continue;
                }
                line->selectAll();
                QTest::keyClicks(line, "7");
                return grid->IsEditing() ? grid : nullptr;
            }
    }
    return nullptr;
}

// Shows the window active and, where `typed`, types into a cell of it
// without finishing; then destroys it while it is still shown: the grid typed
// in reports nothing once the window begins to go (its hide commits the cell).
inline void DestroyWhileTyping(std::unique_ptr<QWidget> window, bool typed) {
    QVERIFY2(window, "the window did not open");
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    CDataGridCtrl* grid = TypeIntoAnyCellUnfinished(window.get());
    QCOMPARE(grid != nullptr, typed);
    QObject listener;
    int reports = 0;
    if (grid) QObject::connect(grid, &CDataGridCtrl::cellChanged, &listener, [&reports] { ++reports; });
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(reports, 0);
}

// Shows the window active, types into the line edit without leaving it, and
// destroys the window while it is still shown: the edit's end of editing,
// which its hide brings, reports nothing.
inline void DestroyWhileTypingInLine(std::unique_ptr<QWidget> window, QLineEdit* line) {
    QVERIFY2(window && line, "the window did not open");
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    line->setFocus();
    QVERIFY(QTest::qWaitFor([line] { return line->hasFocus(); }));
    line->selectAll();
    QTest::keyClicks(line, "7");
    QObject listener;
    int reports = 0;
    QObject::connect(line, &QLineEdit::editingFinished, &listener, [&reports] { ++reports; });
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(reports, 0);
}

// A table of windows for DestroyWhileTyping: each window's name, how the test
// opens it (loaded, not yet shown) and whether a cell of it takes typing; or,
// where `line` is given, the line edit of the opened window that is typed in
// instead of a cell.
template <class Test>
struct GridWindow {
    const char* name;
    std::function<std::unique_ptr<QWidget>(Test&)> open;
    bool typed = true;
    std::function<QLineEdit*(QWidget*)> line = nullptr;
};
// The rows of a data-driven test over the table (column "window").
template <class Test>
void AddGridWindowRows(const std::vector<GridWindow<Test>>& windows) {
    QTest::addColumn<int>("window");
    for (size_t i = 0; i < windows.size(); ++i) QTest::newRow(windows[i].name) << int(i);
}
// DestroyWhileTyping on the window of the current row.
template <class Test>
void DestroyRowWhileTyping(Test& test, const std::vector<GridWindow<Test>>& windows) {
    QFETCH(int, window);
    const GridWindow<Test>& w = windows[size_t(window)];
    if (w.line) {
        std::unique_ptr<QWidget> opened = w.open(test);
        QLineEdit* line = opened ? w.line(opened.get()) : nullptr;
        DestroyWhileTypingInLine(std::move(opened), line);
        return;
    }
    DestroyWhileTyping(w.open(test), w.typed);
}

// Clicks a cell with the mouse, the grid scrolled to it first as a user
// scrolls; false when the cell cannot be shown.
inline bool ClickGridCell(CDataGridCtrl* grid, int row, int column, Qt::KeyboardModifiers modifiers = {}) {
    QTableWidget* table = grid->Table();
    QWidget* viewport = table->viewport();
    QScrollBar* bar = table->verticalScrollBar();
    for (int step = 0; step <= grid->RowCount(); ++step) {
        const QRect cell = grid->CellRect(row, column);
        if (cell.isEmpty()) return false;
        const QRect inViewport(viewport->mapFrom(grid, cell.topLeft()), cell.size());
        if (viewport->rect().contains(inViewport.center())) {
            QTest::mouseClick(viewport, Qt::LeftButton, modifiers, inViewport.center());
            return true;
        }
        const int before = bar->value();
        bar->triggerAction(inViewport.center().y() < 0 ? QAbstractSlider::SliderSingleStepSub
                                                        : QAbstractSlider::SliderSingleStepAdd);
        if (bar->value() == before) return false;
    }
    return false;
}

// Double-clicks a cell with the mouse (a click first, as a user's double
// click begins); false when the cell cannot be shown.
inline bool DoubleClickGridCell(CDataGridCtrl* grid, int row, int column) {
    if (!ClickGridCell(grid, row, column)) return false;
    const QRect cell = grid->CellRect(row, column);
    QWidget* viewport = grid->Table()->viewport();
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, viewport->mapFrom(grid, cell.center()));
    return true;
}

// Opens a drop-down list with the mouse and clicks one of its entries;
// false when the list did not open or did not close on the click.
inline bool PickWithMouse(QComboBox* combo, int index) {
    if (index < 0 || index >= combo->count()) return false;
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView* view = combo->view();
    if (!QTest::qWaitFor([&] { return view->isVisible(); })) return false;
    const QModelIndex entry = combo->model()->index(index, combo->modelColumn(), combo->rootModelIndex());
    view->scrollTo(entry);
    const QPoint at = view->visualRect(entry).center();
    // The list ignores a release that comes too soon after it opened: the
    // click is repeated until the list takes it.
    return QTest::qWaitFor([&] {
        if (!view->isVisible()) return true;
        QTest::mouseMove(view->viewport(), at);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        return !view->isVisible();
    });
}

}  // namespace vktest
