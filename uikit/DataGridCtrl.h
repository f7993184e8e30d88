// The data grid: rows and columns of cells, both counted from 0.
//
// A cell holds a value (a QVariant: text, number, date, date-time, flag),
// a back colour, a text colour, an optional list of choices and a lock. A
// column has a group caption (shown above its caption, shared by the
// neighbouring columns of the same group), a caption, a text limit, a width,
// a hidden flag, a display format and a kind:
//   Text  typed in place (a date is taken as typed; one that names no day
//         of the calendar is refused, and the cell keeps its value);
//   Tick  a flag cell that reads "X" when set; clicking it toggles it;
//   List  chosen from a drop-down list: the cell's own list, or else the
//         column's.
//
// Display formats: "MM/DD/YYYY" (any of MM, DD, YYYY, YY in any order)
// for dates, "0.00" (the number of zeros after the point gives the decimals,
// numbers with a "." in every locale) for numbers, with a currency sign
// before it ("$0.00") for amounts, "h:mm AM/PM" (or the
// "p\m" spelling) for times of day. A cell's text is its value in the
// column's format.
//
// A row can carry a key: the id of what the row shows, kept with the row
// wherever it moves (sorting, rows removed above it), never in a cell.
//
// Two levels: any row of the top level can have a child level of its own,
// another CDataGridCtrl with its own columns and rows, shown under the row.
//
// Editing: before an edit or a tick begins, a locked cell refuses it and
// beforeEdit lets the window refuse it too; a finished edit reports
// cellChanged. Values set by code report nothing.
#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <vector>

// Cell colours the programs' grids share: grey marks a cell that cannot be
// edited, silver a cell of a row that is chosen elsewhere.
inline const QColor kGridGrey(128, 128, 128);
inline const QColor kGridSilver(192, 192, 192);

class QTableWidget;
class QTableWidgetItem;
class QPagedPaintDevice;
class CGridTable;

class CDataGridCtrl : public QWidget {
    Q_OBJECT
public:
    enum class ColumnKind { Text, Tick, List };

    explicit CDataGridCtrl(QWidget* parent = nullptr);
    ~CDataGridCtrl() override;

    // Removes every row and column (a grid about to be drawn anew).
    void Reset();

    // Columns.
    int AddColumn(const QString& caption = QString());
    void RemoveColumn(int column);
    int ColumnCount() const;
    void SetColumnGroupCaption(int column, const QString& caption);
    QString ColumnGroupCaption(int column) const;
    void SetColumnCaption(int column, const QString& caption);
    QString ColumnCaption(int column) const;
    // Longest text that can be typed into the column's cells (0: no limit).
    void SetColumnTextLimit(int column, int limit);
    int ColumnTextLimit(int column) const;
    void SetColumnWidth(int column, int width);
    int ColumnWidth(int column) const;
    void SetColumnHidden(int column, bool hidden);
    bool IsColumnHidden(int column) const;
    void SetColumnFormat(int column, const QString& format);
    QString ColumnFormat(int column) const;
    void SetColumnKind(int column, ColumnKind kind);
    ColumnKind GetColumnKind(int column) const;
    // The choices of a List column (cells without a list of their own).
    void SetColumnList(int column, const QStringList& choices);
    QStringList ColumnList(int column) const;
    // A locked column refuses editing in every cell.
    void SetColumnLocked(int column, bool locked);
    bool IsColumnLocked(int column) const;

    // Rows. AppendRow takes one value per column (fewer leaves the rest
    // empty) and the row's key; both return the new row's index.
    static constexpr qint64 kNoKey = -1;
    int AppendRow(const QVariantList& values, qint64 key = kNoKey);
    int AddRow(qint64 key = kNoKey);
    void RemoveRow(int row);
    void RemoveAllRows();
    int RowCount() const;
    // The text shown in the row's header (the header shows when any row has
    // a caption).
    void SetRowCaption(int row, const QString& caption);
    QString RowCaption(int row) const;
    // The row's key (kNoKey when it has none or the row does not exist).
    void SetRowKey(int row, qint64 key);
    qint64 RowKey(int row) const;
    // The first row with the key, or -1 (rows without a key are found by none).
    int RowOfKey(qint64 key) const;

    // Cells.
    void SetCellValue(int row, int column, const QVariant& value);
    QVariant CellValue(int row, int column) const;
    // The value as shown: formatted by the column, "X" or "" for a tick cell.
    QString CellText(int row, int column) const;
    // A tick cell is set when its value is true, a non-zero number or "X".
    bool IsCellTicked(int row, int column) const;
    void SetCellTicked(int row, int column, bool ticked);
    // The value as a date-time: a date or date-time value, or a text in the
    // column's date format or as m/d/yyyy; invalid when it is none of these.
    QDateTime CellDateTime(int row, int column) const;
    void SetCellBackColor(int row, int column, const QColor& color);
    // The cell's own back colour, or the grid's when it has none.
    QColor CellBackColor(int row, int column) const;
    void SetCellTextColor(int row, int column, const QColor& color);
    QColor CellTextColor(int row, int column) const;
    void SetCellList(int row, int column, const QStringList& choices);
    QStringList CellList(int row, int column) const;
    void SetCellLocked(int row, int column, bool locked);
    bool IsCellLocked(int row, int column) const;
    // The cell's rectangle in pixels within the grid widget (empty when the
    // cell is hidden or does not exist).
    QRect CellRect(int row, int column) const;

    // The colour of cells without one of their own.
    void SetBackgroundColor(const QColor& color);
    QColor BackgroundColor() const { return m_background; }

    // Selection.
    void SelectRow(int row);
    // Selects the row with the key, as after a reload the row acted on;
    // false, and the selection left alone, when no row has it.
    bool SelectRowOfKey(qint64 key);
    int SelectedRow() const;
    int CurrentColumn() const;
    void SelectCell(int row, int column);

    // Ends an edit in progress, keeping what was typed (reports cellChanged
    // when the value changed).
    void FinishEdit();
    bool IsEditing() const;
    // Starts editing a cell as a user does (refused as a user would be).
    bool EditCell(int row, int column);
    // A user's click on a cell: reports cellClicked, then toggles a tick cell
    // unless it is refused.
    void ClickCell(int row, int column);
    void DoubleClickCell(int row, int column);

    // Sorting: off, the rows stay in the order they were added. SortByColumn
    // sorts once by the cells' values (not when rows have child levels).
    void SetSortingEnabled(bool enabled);
    bool IsSortingEnabled() const { return m_sorting; }
    void SortByColumn(int column, bool ascending = true);

    // Child levels (two-level grid).
    CDataGridCtrl* CreateChildLevel(int row);
    CDataGridCtrl* ChildLevel(int row) const;
    void RemoveChildLevel(int row);
    // The top-level grid of a child level, or nullptr.
    CDataGridCtrl* ParentLevel() const { return m_parentLevel; }

    // Prints the grid on a page device (a PDF writer or a printer) with a
    // title and a subtitle above it, scaled to the page width.
    void Print(QPagedPaintDevice* device, const QString& title, const QString& subtitle = QString());

    // The inner table (tests drive it with QTest).
    QTableWidget* Table() const;

    // Stops the reports of every widget within the window: its grids (child
    // levels too), line edits and the rest. A window whose widgets report to
    // its members calls this from its destructor: a window that goes while
    // still shown hides after its members are gone, and hiding commits a
    // cell still being typed in and ends the editing of a line edit.
    static void StopReportsWithin(QWidget* window);

signals:
    void cellClicked(int row, int column);
    void cellDoubleClicked(int row, int column);
    void cellChanged(int row, int column);
    void beforeEdit(int row, int column, bool* cancel);
    void selectionChanged(int row);

private:
    friend class CGridTable;
    friend class CGridDelegate;
    struct Column {
        QString group, caption, format;
        int textLimit = 0;
        int width = 100;
        bool hidden = false;
        bool locked = false;
        ColumnKind kind = ColumnKind::Text;
        QStringList list;
    };
    struct Row {
        qint64 key = kNoKey;
        QString caption;
        QPointer<CDataGridCtrl> child;
    };

    int DisplayRow(int row) const;
    int LogicalRow(int displayRow) const;
    QTableWidgetItem* Item(int row, int column) const;
    QTableWidgetItem* NewItem(const QVariant& value);
    void RenumberRows() const;
    void ShiftRowsBelow(int row, int by);
    bool ValidCell(int row, int column) const;
    bool MayEdit(int row, int column);
    void ToggleTick(int row, int column);
    void UpdateHeaders();
    void UpdateRowHeaders();
    void UpdateChildRow(int row);
    void UpdateChildSpans();
    QString FormatValue(int column, const QVariant& value) const;
    void ReportChange(int row, int column);
    // A typed date that names no day: the balloon at the cell.
    void RefuseDate(int row, int column);
    int ContentHeight() const;
    void ChildResized();

    CGridTable* m_table;
    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    // The table row of each row (a child level takes a table row of its
    // own under its row), renumbered when rows move.
    mutable std::vector<int> m_displayRows;
    mutable bool m_displayStale = false;
    int m_captionCount = 0;  // rows with a caption
    QColor m_background = Qt::white;
    bool m_sorting = false;
    CDataGridCtrl* m_parentLevel = nullptr;
};
