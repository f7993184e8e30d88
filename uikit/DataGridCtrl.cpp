/*
 * Builds an editable grid with formatted columns, row captions and nested child grids on top of a
 * table widget. Callers use logical row numbers; a row with a child grid takes a second display
 * row below it, and DisplayRow and LogicalRow convert between the two. Raw values live in the
 * table's items, and FormatValue makes the shown text from them when it is needed. An edit passes
 * MayEdit, the delegate's editor, SetCellValue and ReportChange in that order, so the window can
 * refuse it first and hears of it after the value is stored. The column and row lists must change
 * together with the table, since the header and the delegate read them while painting.
 */
#include "uikit/DataGridCtrl.h"

#include "uikit/BalloonTip.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtGui/QPagedPaintDevice>
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The value has its own role instead of the display role, so a number or date keeps its type and
// precision whatever the format shows. Lock and choices sit on the item as well, which lets them
// travel with it when rows are sorted.
constexpr int kValueRole = Qt::UserRole + 1;
constexpr int kLockRole = Qt::UserRole + 2;
constexpr int kListRole = Qt::UserRole + 3;

enum class FormatKind { None, Date, Time, Number };

// Sorts a format into the kind that decides display, parsing and editor. The order of the tests
// counts: "MM/DD/YYYY hh:mm" meets the date test first and is a date.
FormatKind KindOfFormat(const QString& format) {
    if (format.isEmpty()) return FormatKind::None;
    QString upper = format.toUpper();
    // The month is looked for with its slash, because a bare "MM" also stands for the minutes in
    // "hh:mm".
    if (upper.contains("YY") || upper.contains("MM/") || upper.contains("DD")) return FormatKind::Date;
    if (format.contains('h', Qt::CaseInsensitive) && format.contains(':')) return FormatKind::Time;
    // Allowed are a prefix without letters or digits, then # 0 and commas, then decimals up to the
    // end: "$#,##0.00" is a number, "0.0%" is not. The second condition asks for at least one # or
    // 0, so that "$" alone is no number format.
    if (QRegularExpression("^[^#0-9,.A-Za-z]*[#0,]*(\\.[0#]+)?$").match(format).hasMatch() &&
        format.contains(QRegularExpression("[#0]")))
        return FormatKind::Number;
    return FormatKind::None;
}

// The text a number format shows before the number ("$" of "$0.00").
QString NumberPrefix(const QString& format) {
    // The prefix ends at the first digit mark: "$#,##0.00" gives "$", and "0.00" gives an empty
    // prefix.
    const qsizetype digits = format.indexOf(QRegularExpression("[#0,.]"));
    return digits < 0 ? QString() : format.left(digits);
}

// A number typed or stored as text for a number format: with or without
// the format's prefix, after a minus sign or not, in the "C" locale.
bool ParseNumber(const QString& format, QString text, double& number) {
    text = text.trimmed();
    // The sign comes off before the prefix, matching how FormatValue writes it: "-$5.00" gives -5,
    // while "$-5" leaves "-5" for the pattern and is refused.
    const bool negative = text.startsWith('-');
    if (negative) text.remove(0, 1);
    const QString prefix = NumberPrefix(format);
    if (!prefix.isEmpty() && text.startsWith(prefix)) text.remove(0, prefix.size());
    // Digits with at most one decimal point: no sign of its own, exponent,
    // "inf" or "nan".
    static const QRegularExpression plain(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    // On this way out `number` is left untouched, so callers must look at the result first. Commas
    // are refused too: "1,234" does not parse.
    if (!plain.match(text).hasMatch()) return false;
    bool ok = false;
    // The fixed locale makes the point the decimal sign whatever language the user's system has.
    number = QLocale::c().toDouble(text, &ok);
    if (negative) number = -number;
    return ok;
}

// "MM/DD/YYYY" in the notation of QDate::toString.
QString QtDateFormat(const QString& format) {
    QString f = format;
    // The two notations differ in the letters' case for year and day; MM is the month in both and
    // stays. "MM/DD/YY" becomes "MM/dd/yy".
    f.replace("YYYY", "yyyy").replace("YY", "yy").replace("DD", "dd");
    return f;
}

// A date typed or stored as text: in the column's date format, or as
// m/d/yyyy; invalid when it is neither or names no day of the calendar
// (02/30/2027).
QDate DateOfText(const QString& format, const QString& text) {
    const QString trimmed = text.trimmed();
    QDate date;
    // The column's own format is tried first and so decides doubtful dates: under DD/MM/YYYY,
    // "04/03/2027" is the 4th of March. "03/25/2027" has no such month there and is read by the
    // second try as the 25th of March.
    if (KindOfFormat(format) == FormatKind::Date) date = QDate::fromString(trimmed, QtDateFormat(format));
    if (!date.isValid()) date = QLocale::c().toDate(trimmed, QStringLiteral("M/d/yyyy"));
    return date;
}

QString QtTimeFormat(const QString& format) {
    // Whether the clock has twelve hours is read from the original format, before the marker is
    // cut off.
    bool ampm = format.contains('p', Qt::CaseInsensitive) || format.contains("AM", Qt::CaseInsensitive);
    QString f = format;
    // Takes a spelling such as "AM/PM" or "pm" off the end so that Qt's own marker can replace it:
    // "h:mm AM/PM" becomes "h:mm AP". Without a marker the format stays, and Qt shows hours from 0
    // to 23.
    f.replace(QRegularExpression("\\s*(AM/PM|am/pm|p\\\\m|P\\\\M|\\\\?p\\\\?m)\\s*$"), QString());
    return ampm ? f + " AP" : f;
}

int DecimalsOfFormat(const QString& format) {
    // Counts what follows the point: "$0.00" has 5 characters and its point at index 2, which
    // gives 2 decimals. A format without a point rounds to whole numbers.
    int point = format.indexOf('.');
    return point < 0 ? 0 : int(format.size()) - point - 1;
}

bool IsTickValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return false;
    // Texts need their own rule, since QVariant takes almost any non-empty text as true. Here "X",
    // "x" and whole numbers other than 0 are ticks; "0", "no" and "1.5" are not.
    if (value.typeId() == QMetaType::QString) {
        QString text = value.toString().trimmed();
        if (text.compare("X", Qt::CaseInsensitive) == 0) return true;
        bool ok = false;
        long long n = text.toLongLong(&ok);
        return ok && n != 0;
    }
    return value.toBool();
}

// Orders two cell values: numbers and dates by value, texts without regard
// to letter case, empty cells first.
bool ValueLess(const QVariant& a, const QVariant& b) {
    // Must stay a strict ordering, as std::stable_sort requires: two equal or two empty values
    // give false both ways round.
    bool aEmpty = !a.isValid() || a.toString().isEmpty();
    bool bEmpty = !b.isValid() || b.toString().isEmpty();
    if (aEmpty || bEmpty) return aEmpty && !bEmpty;
    auto isDate = [](const QVariant& v) {
        return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
    };
    // A QDate counts as the start of its day, so dates and date-times can be mixed in one column.
    if (isDate(a) && isDate(b)) return a.toDateTime() < b.toDateTime();
    bool okA = false, okB = false;
    double da = a.toDouble(&okA), db = b.toDouble(&okB);
    // Texts that read as numbers are compared as numbers: "9" comes before "10". One value that is
    // no number sends the pair to the text comparison.
    if (okA && okB) return da < db;
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) < 0;
}

}  // namespace

// The table inside the grid: asks the grid before an edit starts.
class CGridTable : public QTableWidget {
public:
    explicit CGridTable(CDataGridCtrl* grid) : QTableWidget(grid), m_grid(grid) {}

    // state() is protected in the base class; this opens it to the grid.
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
    // The base function calls the virtual edit below with AllEditTriggers, so an edit started from
    // code passes the same checks as one started by the user.
    void StartEdit(const QModelIndex& index) { QTableWidget::edit(index); }

    // Ends a running edit and keeps what was typed; without one it does nothing. Sorting and
    // printing call this so that they work with the stored values.
    void FinishEdit() {
        if (state() != QAbstractItemView::EditingState) return;
        QWidget* editor = indexWidget(currentIndex());
        if (!editor) return;
        // Commit comes before close: closing alone would drop the text. NoHint keeps the view from
        // moving on to another cell.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        // A cell that already shows a widget, such as an open editor, is left to the base class;
        // asking the window again would report a second edit.
        if (!index.isValid() || indexWidget(index)) return QTableWidget::edit(index, trigger, event);
        // The view also tries triggers that are not switched on. The base class turns those down,
        // and leaving here first keeps beforeEdit from being sent for an edit that cannot start.
        if (trigger != AllEditTriggers && !(editTriggers() & trigger))
            return QTableWidget::edit(index, trigger, event);
        int row = m_grid->LogicalRow(index.row());
        int column = index.column();
        // The display row that holds a child grid has no cells to edit.
        if (row < 0) return false;
        // Tick cells get no editor; a click changes them through ClickCell and ToggleTick.
        if (m_grid->GetColumnKind(column) == CDataGridCtrl::ColumnKind::Tick) return false;
        // A click on the selected cell only schedules the edit (a double
        // click may follow): the window is asked when the edit begins.
        if (trigger == SelectedClicked && !m_grid->IsColumnLocked(column) && !m_grid->IsCellLocked(row, column))
            return QTableWidget::edit(index, trigger, event);
        // This emits beforeEdit, so it stands after the tests that need no answer from the window.
        // Returning false leaves the cell without an editor.
        if (!m_grid->MayEdit(row, column)) return false;
        return QTableWidget::edit(index, trigger, event);
    }

private:
    CDataGridCtrl* m_grid;
};

// Draws the group captions above the column captions.
class CGridHeader : public QHeaderView {
public:
    CGridHeader(CDataGridCtrl* grid, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), m_grid(grid) {}

    bool HasGroups() const {
        // One captioned column is enough to give the whole header its second line.
        for (int c = 0; c < m_grid->ColumnCount(); ++c)
            if (!m_grid->ColumnGroupCaption(c).isEmpty()) return true;
        return false;
    }

    QSize sizeHint() const override {
        QSize size = QHeaderView::sizeHint();
        // UpdateHeaders fixes the header's height to this hint, so a first or last group caption
        // takes effect when it runs.
        if (HasGroups()) size.setHeight(size.height() * 2);
        return size;
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (!HasGroups()) {
            QHeaderView::paintSection(painter, rect, logicalIndex);
            return;
        }
        // The lower half takes the remainder of an odd height: 51 splits into 25 above and 26
        // below, without a gap.
        int half = rect.height() / 2;
        QRect lower(rect.left(), rect.top() + half, rect.width(), rect.height() - half);
        painter->save();
        QHeaderView::paintSection(painter, lower, logicalIndex);
        painter->restore();
        // The group caption spans the neighbouring columns of the same group.
        QString group = m_grid->ColumnGroupCaption(logicalIndex);
        // Looks for the run of equal captions around this column. With the groups A, A, B, column
        // 0 finds first 0 and last 1. Columns without a group also form runs, whose text is empty.
        int first = logicalIndex, last = logicalIndex;
        while (first > 0 && m_grid->ColumnGroupCaption(first - 1) == group) --first;
        while (last + 1 < m_grid->ColumnCount() && m_grid->ColumnGroupCaption(last + 1) == group) ++last;
        int left = sectionViewportPosition(first);
        int right = sectionViewportPosition(last) + sectionSize(last);
        // Each column paints its own piece of the band, but centres the text in the whole span and
        // clips it to the piece. In a group of two columns of 80 pixels, each shows its half of
        // one caption centred in 160.
        QRect upper(rect.left(), rect.top(), rect.width(), half);
        QRect span(left, rect.top(), right - left, half);
        painter->save();
        painter->setClipRect(upper);
        painter->fillRect(upper, palette().button());
        painter->setPen(palette().color(QPalette::Mid));
        painter->drawLine(upper.bottomLeft(), upper.bottomRight());
        // The dividing line stands at the end of the group alone, so it does not cut through the
        // caption.
        if (logicalIndex == last) painter->drawLine(upper.topRight(), upper.bottomRight());
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->drawText(span, Qt::AlignCenter, group);
        painter->restore();
    }

private:
    CDataGridCtrl* m_grid;
};

// Shows cells in their column's format and gives each kind its editor.
class CGridDelegate : public QStyledItemDelegate {
public:
    explicit CGridDelegate(CDataGridCtrl* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call comes first because it fills the text from the item's display role, which
        // is then replaced by the formatted value.
        QStyledItemDelegate::initStyleOption(option, index);
        int row = m_grid->LogicalRow(index.row());
        // The row of a child grid has no logical row and keeps the base class's option.
        if (row < 0) return;
        option->text = m_grid->CellText(row, index.column());
        if (m_grid->GetColumnKind(index.column()) == CDataGridCtrl::ColumnKind::Tick)
            option->displayAlignment = Qt::AlignCenter;
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        int row = m_grid->LogicalRow(index.row());
        int column = index.column();
        if (m_grid->GetColumnKind(column) == CDataGridCtrl::ColumnKind::List) {
            auto* combo = new QComboBox(parent);
            // Choices set on the cell replace those of its column; they are not merged.
            QStringList choices = m_grid->CellList(row, column);
            if (choices.isEmpty()) choices = m_grid->ColumnList(column);
            combo->addItems(choices);
            return combo;
        }
        // Times get a time editor. Dates fall to the default case and are typed as text, which
        // setModelData then checks.
        QString format = m_grid->ColumnFormat(column);
        switch (KindOfFormat(format)) {
        case FormatKind::Time: {
            auto* edit = new QTimeEdit(parent);
            edit->setDisplayFormat(QtTimeFormat(format));
            return edit;
        }
        default: {
            auto* edit = new QLineEdit(parent);
            // A limit of 0 means none, and the line edit keeps its own default length.
            if (int limit = m_grid->ColumnTextLimit(column); limit > 0) edit->setMaxLength(limit);
            return edit;
        }
        }
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        int row = m_grid->LogicalRow(index.row());
        int column = index.column();
        QVariant value = m_grid->CellValue(row, column);
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // findText gives -1 for a value that is not among the choices, which leaves the box
            // without a selection.
            combo->setCurrentIndex(combo->findText(value.toString()));
        } else if (auto* time = qobject_cast<QTimeEdit*>(editor)) {
            QDateTime dt = m_grid->CellDateTime(row, column);
            // A cell without a readable time opens at noon.
            time->setTime(dt.isValid() ? dt.time() : QTime(12, 0));
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // The same text that the cell shows; setModelData compares with it to see whether
            // anything was typed.
            line->setText(m_grid->CellText(row, column));
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        int row = m_grid->LogicalRow(index.row());
        int column = index.column();
        // Read before anything is stored: it tells whether there is a change and lends its type
        // and time of day to a new date.
        QVariant old = m_grid->CellValue(row, column);
        QVariant value;
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            value = combo->currentText();
        } else if (auto* time = qobject_cast<QTimeEdit*>(editor)) {
            QDateTime dt = m_grid->CellDateTime(row, column);
            // The editor knows the time alone, so the cell's own day is kept; a cell without one
            // gets this fixed day.
            QDate day = dt.isValid() ? dt.date() : QDate(1899, 12, 30);
            value = QDateTime(day, time->time());
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            const QString text = line->text();
            const QString format = m_grid->ColumnFormat(column);
            const FormatKind kind = KindOfFormat(format);
            // Compared as text, because the format may hide part of the value: 1.236 shown as
            // "1.24" must stay 1.236 when the editor is opened and closed again.
            if (text == m_grid->CellText(row, column)) {
                value = old;  // nothing typed
            } else if (kind == FormatKind::Date && text.trimmed().isEmpty()) {
                value = QString();  // the date taken away
            } else if (kind == FormatKind::Date) {
                // A date is taken as typed, and only when it is a day of the
                // calendar: anything else keeps the cell as it was.
                const QDate date = DateOfText(format, text);
                if (!date.isValid()) {
                    // The balloon explains the refusal, and the return leaves the cell as it was,
                    // with no change reported.
                    m_grid->RefuseDate(row, column);
                    return;
                }
                // A value with a time keeps that time when its date is typed anew; other cells get
                // a plain date.
                value = old.typeId() == QMetaType::QDateTime ? QVariant(QDateTime(date, old.toDateTime().time()))
                                                             : QVariant(date);
            } else if (kind == FormatKind::Number && !text.trimmed().isEmpty()) {
                double number = 0;
                // Text that is no number is stored as text and shown as typed instead of being
                // lost.
                value = ParseNumber(format, text, number) ? QVariant(number) : QVariant(text);
            } else {
                value = text;
            }
        }
        // Types are compared as well because QVariant treats equal numbers of different types as
        // equal: typing "5.0" over the integer 5 gives an equal double, which still counts as a
        // change.
        if (value == old && value.typeId() == old.typeId()) return;
        // Stored before it is reported, so that a handler of cellChanged reads the new value.
        m_grid->SetCellValue(row, column, value);
        m_grid->ReportChange(row, column);
    }

private:
    CDataGridCtrl* m_grid;
};

// ---------------------------------------------------------------- grid

CDataGridCtrl::CDataGridCtrl(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new CGridTable(this);
    // UpdateHeaders casts the header to this class, so no other header may be put in its place.
    m_table->setHorizontalHeader(new CGridHeader(this, m_table));
    m_table->setItemDelegate(new CGridDelegate(this));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // CGridTable::edit tests against these triggers before it asks the window.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // The row header stays hidden until a row gets a caption; UpdateRowHeaders then shows it.
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    layout->addWidget(m_table);

    connect(m_table, &QTableWidget::cellClicked, this, [this](int displayRow, int column) {
        // The table reports display rows. A click on the row of a child grid gives -1 and is
        // dropped here; the child reports its own clicks.
        int row = LogicalRow(displayRow);
        if (row >= 0) ClickCell(row, column);
    });
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int displayRow, int column) {
        int row = LogicalRow(displayRow);
        if (row >= 0) emit cellDoubleClicked(row, column);
    });
    // A mouse press makes the clicked cell current before it moves the
    // selection: the row is selected here first, so that the row reported
    // and the row selected agree while the window handles the change.
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int displayRow, int, int previousRow, int) {
        // Moving to another column of the same row is no change of the selection.
        if (displayRow == previousRow) return;
        if (displayRow >= 0)
            m_table->selectionModel()->select(m_table->model()->index(displayRow, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Gives -1 when no cell is current any more or when the row of a child grid became
        // current.
        emit selectionChanged(LogicalRow(displayRow));
    });
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (m_sorting) SortByColumn(column, true);
    });
}

CDataGridCtrl::~CDataGridCtrl() {
    // The table (and its header, which reads the columns) goes while the
    // columns still exist.
    m_table->blockSignals(true);
    // Deleting it here also takes it from the list of children, so the base class does not delete
    // it a second time.
    delete m_table;
}

QTableWidget* CDataGridCtrl::Table() const { return m_table; }

void CDataGridCtrl::StopReportsWithin(QWidget* window) {
    // This covers everything below the window at any depth, but not the window itself, and nothing
    // here lifts the block again.
    for (QWidget* widget : window->findChildren<QWidget*>()) widget->blockSignals(true);
}

void CDataGridCtrl::Reset() {
    // Child grids and row captions go with the rows; the columns follow, in the list and in the
    // table.
    RemoveAllRows();
    m_columns.clear();
    m_table->setColumnCount(0);
}

// ---- columns

int CDataGridCtrl::AddColumn(const QString& caption) {
    Column column;
    column.caption = caption;
    // The list grows before the table does, because the header asks the grid about its columns
    // when it is measured or painted.
    m_columns.push_back(column);
    int index = int(m_columns.size()) - 1;
    m_table->setColumnCount(int(m_columns.size()));
    m_table->setColumnWidth(index, column.width);
    UpdateHeaders();
    // Rows that exist get no items in the new column; SetCellValue makes one when a value is first
    // set. The child grids, however, must be stretched over the new column at once.
    UpdateChildSpans();
    return index;
}

void CDataGridCtrl::RemoveColumn(int column) {
    if (column < 0 || column >= ColumnCount()) return;
    // The same index leaves the list and the table, so the columns behind it stay matched as they
    // move up by one.
    m_columns.erase(m_columns.begin() + column);
    m_table->removeColumn(column);
    UpdateHeaders();
    UpdateChildSpans();
}

int CDataGridCtrl::ColumnCount() const { return int(m_columns.size()); }

// Makes a getter that answers an index out of range with the fallback. The header and the delegate
// rely on that and pass their column on unchecked.
#define VK_GRID_COLUMN_GETTER(Type, Name, member, fallback) \
    Type CDataGridCtrl::Name(int column) const {            \
        if (column < 0 || column >= ColumnCount()) return fallback; \
        return m_columns[size_t(column)].member;            \
    }
VK_GRID_COLUMN_GETTER(QString, ColumnGroupCaption, group, QString())
VK_GRID_COLUMN_GETTER(QString, ColumnCaption, caption, QString())
VK_GRID_COLUMN_GETTER(int, ColumnTextLimit, textLimit, 0)
VK_GRID_COLUMN_GETTER(int, ColumnWidth, width, 0)
VK_GRID_COLUMN_GETTER(bool, IsColumnHidden, hidden, false)
VK_GRID_COLUMN_GETTER(QString, ColumnFormat, format, QString())
VK_GRID_COLUMN_GETTER(CDataGridCtrl::ColumnKind, GetColumnKind, kind, ColumnKind::Text)
VK_GRID_COLUMN_GETTER(QStringList, ColumnList, list, QStringList())
VK_GRID_COLUMN_GETTER(bool, IsColumnLocked, locked, false)
#undef VK_GRID_COLUMN_GETTER

void CDataGridCtrl::SetColumnGroupCaption(int column, const QString& caption) {
    if (column < 0 || column >= ColumnCount()) return;
    m_columns[size_t(column)].group = caption;
    // A group caption can change the header's height as well as its text.
    UpdateHeaders();
}

void CDataGridCtrl::SetColumnCaption(int column, const QString& caption) {
    if (column < 0 || column >= ColumnCount()) return;
    m_columns[size_t(column)].caption = caption;
    UpdateHeaders();
}

void CDataGridCtrl::SetColumnTextLimit(int column, int limit) {
    // A negative limit becomes 0, which createEditor takes as no limit.
    if (column >= 0 && column < ColumnCount()) m_columns[size_t(column)].textLimit = std::max(0, limit);
}

void CDataGridCtrl::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= ColumnCount()) return;
    // ColumnWidth gives back this number even after the user has dragged the column; printing
    // reads the table's real width instead.
    m_columns[size_t(column)].width = width;
    m_table->setColumnWidth(column, width);
}

void CDataGridCtrl::SetColumnHidden(int column, bool hidden) {
    if (column < 0 || column >= ColumnCount()) return;
    m_columns[size_t(column)].hidden = hidden;
    m_table->setColumnHidden(column, hidden);
}

void CDataGridCtrl::SetColumnFormat(int column, const QString& format) {
    if (column < 0 || column >= ColumnCount()) return;
    m_columns[size_t(column)].format = format;
    // Values are stored without their format, so a repaint is enough to show them in the new one.
    m_table->viewport()->update();
}

void CDataGridCtrl::SetColumnKind(int column, ColumnKind kind) {
    if (column < 0 || column >= ColumnCount()) return;
    m_columns[size_t(column)].kind = kind;
    m_table->viewport()->update();
}

void CDataGridCtrl::SetColumnList(int column, const QStringList& choices) {
    if (column >= 0 && column < ColumnCount()) m_columns[size_t(column)].list = choices;
}

void CDataGridCtrl::SetColumnLocked(int column, bool locked) {
    if (column >= 0 && column < ColumnCount()) m_columns[size_t(column)].locked = locked;
}

void CDataGridCtrl::UpdateHeaders() {
    QStringList captions;
    for (const auto& c : m_columns) captions << c.caption;
    m_table->setHorizontalHeaderLabels(captions);
    auto* header = static_cast<CGridHeader*>(m_table->horizontalHeader());
    // Minimum and maximum are set to the same hint, which fixes the height and lets it grow or
    // shrink with the group captions.
    header->setMinimumHeight(header->sizeHint().height());
    header->setMaximumHeight(header->sizeHint().height());
    header->viewport()->update();

    UpdateRowHeaders();
}

void CDataGridCtrl::UpdateRowHeaders() {
    const bool anyCaption = m_captionCount > 0;
    if (anyCaption) {
        QStringList rowCaptions;
        for (const auto& r : m_rows) {
            rowCaptions << r.caption;
            // A child grid's display row needs an empty label of its own, or the captions after it
            // would slip: row A with a child and then row B give "A", "", "B".
            if (r.child) rowCaptions << QString();
        }
        m_table->setVerticalHeaderLabels(rowCaptions);
    }
    m_table->verticalHeader()->setVisible(anyCaption);
}

// ---- rows

void CDataGridCtrl::RenumberRows() const {
    // Does its work just when something marked the numbers as stale, so removing many rows in a
    // loop does not renumber while no number is asked for. With a child under row 0, rows 0, 1 and
    // 2 get the display rows 0, 2 and 3.
    if (!m_displayStale) return;
    m_displayRows.clear();
    m_displayRows.reserve(m_rows.size());
    int display = 0;
    for (const Row& r : m_rows) {
        m_displayRows.push_back(display);
        display += r.child ? 2 : 1;
    }
    m_displayStale = false;
}

// A child level came or went under the row: the rows below it move.
void CDataGridCtrl::ShiftRowsBelow(int row, int by) {
    // A stale list will be rebuilt from the rows anyway; shifting it first would be wasted.
    // Otherwise 0, 1, 2 becomes 0, 2, 3 when row 0 gains a child, and goes back when it loses it.
    if (m_displayStale) return;
    for (size_t r = size_t(row) + 1; r < m_displayRows.size(); ++r) m_displayRows[r] += by;
}

int CDataGridCtrl::DisplayRow(int row) const {
    // The -1 for a row out of range is refused by the table's own lookups, so callers that use the
    // result directly check the row first.
    if (row < 0 || row >= RowCount()) return -1;
    RenumberRows();
    return m_displayRows[size_t(row)];
}

int CDataGridCtrl::LogicalRow(int displayRow) const {
    if (displayRow < 0) return -1;
    RenumberRows();
    // The display rows rise with the rows: the last row shown at or above.
    auto at = std::upper_bound(m_displayRows.begin(), m_displayRows.end(), displayRow);
    // With the display rows 0, 2, 3, display row 2 is row 1. Display row 1 lands on row 0, whose
    // number is 0 and not 1, so it belongs to a child grid and gives -1. An empty list ends here.
    if (at == m_displayRows.begin()) return -1;
    --at;
    return *at == displayRow ? int(at - m_displayRows.begin()) : -1;  // else the row of a child level
}

int CDataGridCtrl::RowCount() const { return int(m_rows.size()); }

int CDataGridCtrl::AddRow(qint64 key) { return AppendRow({}, key); }

int CDataGridCtrl::AppendRow(const QVariantList& values, qint64 key) {
    // The new row goes below every row shown: no other row moves.
    const int display = m_table->rowCount();
    // The list must be current before one number is added to it; the new last number is then right
    // without renumbering, which keeps filling a large grid quick.
    RenumberRows();
    // The grid's lists know the row before the table inserts it, so code that runs during the
    // insertion can already convert its number.
    m_rows.push_back(Row{});
    m_rows.back().key = key;
    m_displayRows.push_back(display);
    const int row = RowCount() - 1;
    m_table->insertRow(display);
    for (int c = 0; c < ColumnCount(); ++c) {
        // Missing values give cells without a value, and values beyond the last column are
        // ignored.
        QTableWidgetItem* item = NewItem(c < values.size() ? values[c] : QVariant());
        m_table->setItem(display, c, item);
    }
    // Without an item the table would print a row number in the visible header.
    if (m_captionCount > 0) m_table->setVerticalHeaderItem(display, new QTableWidgetItem(QString()));
    // A grid inside another has become taller, and the row that holds it must follow.
    if (m_parentLevel) ChildResized();
    return row;
}

void CDataGridCtrl::RemoveRow(int row) {
    if (row < 0 || row >= RowCount()) return;
    int display = DisplayRow(row);
    if (m_rows[size_t(row)].child) {
        // The lower of the two display rows goes first; removing the upper one first would move
        // the child's row up to `display`.
        m_table->removeRow(display + 1);
        delete m_rows[size_t(row)].child.data();
    }
    m_table->removeRow(display);
    // Counted before the row is erased, as its caption is gone afterwards.
    if (!m_rows[size_t(row)].caption.isEmpty()) --m_captionCount;
    m_rows.erase(m_rows.begin() + row);
    // The rows below have moved, by two where a child went along, so all numbers are worked out
    // again at the next use.
    m_displayStale = true;
    UpdateHeaders();
    ChildResized();
}

void CDataGridCtrl::RemoveAllRows() {
    // The row data is about to go, and with it the way to the child grids; deleting null for rows
    // without one does nothing.
    for (auto& r : m_rows) delete r.child.data();
    m_rows.clear();
    m_displayRows.clear();
    // An empty list is correct for an empty grid, so no renumbering is pending.
    m_displayStale = false;
    m_captionCount = 0;
    m_table->setRowCount(0);
    UpdateHeaders();
    ChildResized();
}

void CDataGridCtrl::SetRowCaption(int row, const QString& caption) {
    if (row < 0 || row >= RowCount()) return;
    QString& own = m_rows[size_t(row)].caption;
    const int before = m_captionCount;
    // Adds 1 when a row without a caption gets one, takes 1 away when a caption is cleared, and
    // adds 0 when one text replaces another. It must be worked out before the old caption is
    // overwritten.
    m_captionCount += int(!caption.isEmpty()) - int(!own.isEmpty());
    own = caption;
    // The header shows or goes with the first caption or the last; else
    // only this row's caption changes.
    if (before == 0 || m_captionCount == 0)
        UpdateRowHeaders();
    else
        m_table->setVerticalHeaderItem(DisplayRow(row), new QTableWidgetItem(caption));
}

QString CDataGridCtrl::RowCaption(int row) const {
    return row >= 0 && row < RowCount() ? m_rows[size_t(row)].caption : QString();
}

void CDataGridCtrl::SetRowKey(int row, qint64 key) {
    if (row >= 0 && row < RowCount()) m_rows[size_t(row)].key = key;
}

qint64 CDataGridCtrl::RowKey(int row) const { return row >= 0 && row < RowCount() ? m_rows[size_t(row)].key : kNoKey; }

int CDataGridCtrl::RowOfKey(qint64 key) const {
    // Rows without a key all carry kNoKey, so a search for it would find an arbitrary one of them.
    if (key == kNoKey) return -1;
    // Goes from the top through all rows: with a key used twice the upper row is found.
    for (int r = 0; r < RowCount(); ++r)
        if (m_rows[size_t(r)].key == key) return r;
    return -1;
}

// ---- cells

bool CDataGridCtrl::ValidCell(int row, int column) const {
    return row >= 0 && row < RowCount() && column >= 0 && column < ColumnCount();
}

QTableWidgetItem* CDataGridCtrl::Item(int row, int column) const {
    // A valid cell can have no item too, for one in a column added after its row; callers test for
    // null.
    if (!ValidCell(row, column)) return nullptr;
    return m_table->item(DisplayRow(row), column);
}

// A cell's item, given its value before it goes into the table (a value set
// afterwards would be one more change for the table to report).
QTableWidgetItem* CDataGridCtrl::NewItem(const QVariant& value) {
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    // A value that is not valid leaves the role unset, and CellValue then gives back an invalid
    // QVariant.
    if (value.isValid()) item->setData(kValueRole, value);
    return item;
}

void CDataGridCtrl::SetCellValue(int row, int column, const QVariant& value) {
    // Neither asks about locks nor emits cellChanged: code that fills the grid is not answered
    // with reports of its own changes. Editors call ReportChange themselves.
    if (QTableWidgetItem* item = Item(row, column))
        item->setData(kValueRole, value);
    else if (ValidCell(row, column))
        m_table->setItem(DisplayRow(row), column, NewItem(value));
}

QVariant CDataGridCtrl::CellValue(int row, int column) const {
    QTableWidgetItem* item = Item(row, column);
    return item ? item->data(kValueRole) : QVariant();
}

QString CDataGridCtrl::FormatValue(int column, const QVariant& value) const {
    // The column is not checked here; CellText does that before it calls.
    const Column& c = m_columns[size_t(column)];
    // Ticks come before the test for missing values and before any format, so a tick column shows
    // "X" or nothing.
    if (c.kind == ColumnKind::Tick) return IsTickValue(value) ? QStringLiteral("X") : QString();
    if (!value.isValid() || value.isNull()) return QString();
    switch (KindOfFormat(c.format)) {
    case FormatKind::Date:
        if (value.typeId() == QMetaType::QDate) return value.toDate().toString(QtDateFormat(c.format));
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().date().toString(QtDateFormat(c.format));
        // A text in a date column is not converted: it leaves the switch and is shown as stored by
        // the last line.
        break;
    case FormatKind::Time:
        if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QTime) {
            QTime t = value.typeId() == QMetaType::QTime ? value.toTime() : value.toDateTime().time();
            return QLocale::c().toString(t, QtTimeFormat(c.format));
        }
        break;
    case FormatKind::Number: {
        // Blank text is an empty cell, not a number that failed to parse.
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()) return QString();
        bool ok = false;
        double number = 0;
        if (value.typeId() == QMetaType::QString) ok = ParseNumber(c.format, value.toString(), number);
        else number = value.toDouble(&ok);
        if (ok) {
            // Formatted without its sign, so that the sign can stand before the prefix: -5 under
            // "$0.00" gives "-$5.00" and not "$-5.00".
            const QString digits = QLocale::c().toString(std::abs(number), 'f', DecimalsOfFormat(c.format));
            // A value that rounds to zero loses its minus: -0.001 with two decimals has the digits
            // "0.00", without any of 1 to 9.
            const bool negative = number < 0 && digits.contains(QRegularExpression("[1-9]"));
            return (negative ? "-" : "") + NumberPrefix(c.format) + digits;
        }
        break;
    }
    case FormatKind::None: break;
    }
    // 15 significant digits hide the rounding noise of a double: 0.1 + 0.2 shows as 0.3.
    if (value.typeId() == QMetaType::Double) return QLocale::c().toString(value.toDouble(), 'g', 15);
    if (value.typeId() == QMetaType::QDate) return value.toDate().toString("MM/dd/yyyy");
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().toString("MM/dd/yyyy hh:mm:ss");
    return value.toString();
}

QString CDataGridCtrl::CellText(int row, int column) const {
    if (!ValidCell(row, column)) return QString();
    return FormatValue(column, CellValue(row, column));
}

bool CDataGridCtrl::IsCellTicked(int row, int column) const { return IsTickValue(CellValue(row, column)); }

// Stored as 1 or 0, which IsTickValue reads back as a number; clearing a tick thus leaves a 0 and
// not an empty cell.
void CDataGridCtrl::SetCellTicked(int row, int column, bool ticked) { SetCellValue(row, column, ticked ? 1 : 0); }

QDateTime CDataGridCtrl::CellDateTime(int row, int column) const {
    // Goes from the surest reading to the loosest: a typed date, a text that is just a date, then
    // date with time. A date alone means midnight, and the result is invalid when nothing fits.
    QVariant value = CellValue(row, column);
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
    if (value.typeId() == QMetaType::QDate) return QDateTime(value.toDate(), QTime(0, 0));
    QString text = value.toString().trimmed();
    if (text.isEmpty()) return QDateTime();
    // This needs the whole text to be a date, so "3/4/2027 2:30 PM" passes on to the patterns
    // below, where the second one fits.
    if (QDate date = DateOfText(ColumnFormat(column), text); date.isValid()) return QDateTime(date, QTime(0, 0));
    for (const char* f : {"M/d/yyyy h:mm:ss AP", "M/d/yyyy h:mm AP", "M/d/yyyy H:mm:ss", "M/d/yyyy H:mm"}) {
        QDateTime dt = QLocale::c().toDateTime(text, QString::fromLatin1(f));
        if (dt.isValid()) return dt;
    }
    // The last try; its result goes back even when it is invalid.
    QDateTime iso = QDateTime::fromString(text, Qt::ISODate);
    return iso;
}

void CDataGridCtrl::SetCellBackColor(int row, int column, const QColor& color) {
    if (QTableWidgetItem* item = Item(row, column)) item->setBackground(color);
}

QColor CDataGridCtrl::CellBackColor(int row, int column) const {
    QTableWidgetItem* item = Item(row, column);
    if (!item) return QColor();
    QVariant back = item->data(Qt::BackgroundRole);
    // A cell without its own colour answers with the grid's background, which is also what
    // printing fills it with.
    return back.isValid() ? item->background().color() : m_background;
}

void CDataGridCtrl::SetCellTextColor(int row, int column, const QColor& color) {
    if (QTableWidgetItem* item = Item(row, column)) item->setForeground(color);
}

QColor CDataGridCtrl::CellTextColor(int row, int column) const {
    QTableWidgetItem* item = Item(row, column);
    if (!item) return QColor();
    QVariant fore = item->data(Qt::ForegroundRole);
    return fore.isValid() ? item->foreground().color() : m_table->palette().color(QPalette::Text);
}

void CDataGridCtrl::SetCellList(int row, int column, const QStringList& choices) {
    // An empty list has the same effect as none: createEditor falls back to the column's choices.
    if (QTableWidgetItem* item = Item(row, column)) item->setData(kListRole, choices);
}

QStringList CDataGridCtrl::CellList(int row, int column) const {
    QTableWidgetItem* item = Item(row, column);
    return item ? item->data(kListRole).toStringList() : QStringList();
}

void CDataGridCtrl::SetCellLocked(int row, int column, bool locked) {
    if (QTableWidgetItem* item = Item(row, column)) item->setData(kLockRole, locked);
}

bool CDataGridCtrl::IsCellLocked(int row, int column) const {
    QTableWidgetItem* item = Item(row, column);
    return item && item->data(kLockRole).toBool();
}

QRect CDataGridCtrl::CellRect(int row, int column) const {
    // Callers get an empty rectangle for a cell that does not exist or whose column is hidden.
    if (!ValidCell(row, column) || IsColumnHidden(column)) return QRect();
    QRect rect = m_table->visualRect(m_table->model()->index(DisplayRow(row), column));
    if (rect.isEmpty()) return QRect();
    // The table gives positions within its viewport; they are moved into the grid's own
    // coordinates. A cell scrolled out of view can lie outside the grid.
    return QRect(m_table->viewport()->mapTo(this, rect.topLeft()), rect.size());
}

void CDataGridCtrl::SetBackgroundColor(const QColor& color) {
    // Remembered besides the palette because CellBackColor and new child grids use it. Child grids
    // that exist keep their colour.
    m_background = color;
    QPalette palette = m_table->palette();
    palette.setColor(QPalette::Base, color);
    m_table->setPalette(palette);
}

// ---- selection and editing

void CDataGridCtrl::SelectRow(int row) {
    if (row < 0 || row >= RowCount()) {
        m_table->clearSelection();
        // The current cell goes too; that sends selectionChanged with -1 if a row was current.
        m_table->setCurrentItem(nullptr);
        return;
    }
    // The cursor keeps its column. Without a current cell the column is -1 and becomes 0, and the
    // next line holds it within the columns there are.
    int column = std::max(0, m_table->currentColumn());
    m_table->setCurrentCell(DisplayRow(row), std::min(column, std::max(0, ColumnCount() - 1)));
    // When the row was current already, no change of the current cell is reported and nothing
    // would select it again; this does.
    m_table->selectRow(DisplayRow(row));
}

bool CDataGridCtrl::SelectRowOfKey(qint64 key) {
    const int row = RowOfKey(key);
    // An unknown key leaves the selection as it was.
    if (row < 0) return false;
    SelectRow(row);
    return true;
}

void CDataGridCtrl::SelectCell(int row, int column) {
    if (!ValidCell(row, column)) return;
    m_table->setCurrentCell(DisplayRow(row), column);
}

int CDataGridCtrl::SelectedRow() const {
    QList<QTableWidgetItem*> selected = m_table->selectedItems();
    // Reads the selection, not the current cell, so after the selection is cleared this gives -1.
    if (selected.isEmpty()) return -1;
    return LogicalRow(selected.front()->row());
}

int CDataGridCtrl::CurrentColumn() const { return m_table->currentColumn(); }

bool CDataGridCtrl::MayEdit(int row, int column) {
    if (!isEnabled() || !ValidCell(row, column)) return false;
    // Locks are tested before the signal: the window is not asked about cells that cannot be
    // edited anyway.
    if (IsColumnLocked(column) || IsCellLocked(row, column)) return false;
    bool cancel = false;
    // Handlers answer through a pointer to a local variable, so they must be connected directly; a
    // queued one would write after this function has returned.
    emit beforeEdit(row, column, &cancel);
    return !cancel;
}

void CDataGridCtrl::RefuseDate(int row, int column) {
    const QRect cell = CellRect(row, column);
    // Slightly inside the cell, so the pointer clearly touches it; a cell without a rectangle uses
    // the grid's corner instead.
    const QPoint at = mapToGlobal((cell.isEmpty() ? QPoint(0, 0) : cell.topLeft()) + QPoint(10, 5));
    CBalloonTip::LaunchAt(QStringLiteral("Invalid Date Format!"),
                          QStringLiteral("Please enter in the format %1.").arg(ColumnFormat(column)), at,
                          CBalloonTip::Error, 3000);
}

void CDataGridCtrl::ReportChange(int row, int column) {
    // The whole view is repainted, as the new value may change text that the table itself did not
    // notice.
    m_table->viewport()->update();
    emit cellChanged(row, column);
}

void CDataGridCtrl::ToggleTick(int row, int column) {
    if (!MayEdit(row, column)) return;
    // The tick is read after MayEdit, so a value that a beforeEdit handler set is the one that is
    // turned round.
    SetCellTicked(row, column, !IsCellTicked(row, column));
    ReportChange(row, column);
}

void CDataGridCtrl::FinishEdit() { m_table->FinishEdit(); }

bool CDataGridCtrl::IsEditing() const { return m_table->IsEditing(); }

bool CDataGridCtrl::EditCell(int row, int column) {
    if (!ValidCell(row, column)) return false;
    QModelIndex index = m_table->model()->index(DisplayRow(row), column);
    // The cell must be current before the edit starts, because FinishEdit looks for the editor at
    // the current cell.
    m_table->setCurrentIndex(index);
    m_table->StartEdit(index);
    // Tells whether an editor really opened: locked cells, tick cells and edits the window refuses
    // give false.
    return IsEditing();
}

void CDataGridCtrl::ClickCell(int row, int column) {
    if (!ValidCell(row, column)) return;
    // After a mouse click the cell is current already; this serves calls from code, so that both
    // ways leave the same state behind.
    if (m_table->currentRow() != DisplayRow(row) || m_table->currentColumn() != column) SelectCell(row, column);
    emit cellClicked(row, column);
    // Checked once more because a handler of cellClicked may have removed the row or the column.
    if (GetColumnKind(column) == ColumnKind::Tick && ValidCell(row, column)) ToggleTick(row, column);
}

void CDataGridCtrl::DoubleClickCell(int row, int column) {
    if (!ValidCell(row, column)) return;
    // Just reports the double click; unlike one made with the mouse, it starts no edit.
    emit cellDoubleClicked(row, column);
}

// ---- sorting

void CDataGridCtrl::SetSortingEnabled(bool enabled) {
    m_sorting = enabled;
    // A header click sorts only on a header that takes clicks.
    m_table->horizontalHeader()->setSectionsClickable(enabled);
}

void CDataGridCtrl::SortByColumn(int column, bool ascending) {
    if (column < 0 || column >= ColumnCount() || RowCount() < 2) return;
    // A grid with any child level is not sorted. Without them display and logical rows are the
    // same, which the item moves below depend on.
    for (const auto& r : m_rows)
        if (r.child) return;
    // An open edit is stored first, so that its value takes part in the order and no editor stays
    // on a row that moves.
    FinishEdit();
    std::vector<int> order(static_cast<size_t>(RowCount()));
    std::iota(order.begin(), order.end(), 0);
    std::vector<QVariant> keys;
    for (int r = 0; r < RowCount(); ++r) keys.push_back(CellValue(r, column));
    // Rows with equal keys keep their order. For descending the arguments are swapped; negating
    // the result would break the ordering for equal keys.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return ascending ? ValueLess(keys[size_t(a)], keys[size_t(b)]) : ValueLess(keys[size_t(b)], keys[size_t(a)]);
    });
    // Move whole rows: every cell keeps its value, colours, list and lock.
    std::vector<std::vector<QTableWidgetItem*>> items(static_cast<size_t>(RowCount()));
    // All items leave the table before the first goes back: taking one hands it over to this
    // function, while setting one onto a filled cell would delete the item there.
    for (int r = 0; r < RowCount(); ++r)
        for (int c = 0; c < ColumnCount(); ++c) items[size_t(r)].push_back(m_table->takeItem(r, c));
    std::vector<Row> rows;
    for (size_t i = 0; i < order.size(); ++i) {
        // order[i] is the old row that moves to place i: with 2, 0, 1 the third row becomes the
        // first.
        int from = order[i];
        rows.push_back(m_rows[size_t(from)]);
        for (int c = 0; c < ColumnCount(); ++c) m_table->setItem(int(i), c, items[size_t(from)][size_t(c)]);
    }
    m_rows = std::move(rows);
    m_displayStale = true;
    // The captions moved with their rows, so the header labels are written again.
    UpdateHeaders();
}

// ---- child levels

CDataGridCtrl* CDataGridCtrl::ChildLevel(int row) const {
    return row >= 0 && row < RowCount() ? m_rows[size_t(row)].child.data() : nullptr;
}

CDataGridCtrl* CDataGridCtrl::CreateChildLevel(int row) {
    if (row < 0 || row >= RowCount()) return nullptr;
    // A row has at most one child level; asking again gives the same one.
    if (CDataGridCtrl* existing = ChildLevel(row)) return existing;
    auto* child = new CDataGridCtrl;
    child->m_parentLevel = this;
    child->layout()->setContentsMargins(24, 0, 0, 4);
    child->SetBackgroundColor(m_background);
    // The row is made as tall as the whole child, so the outer grid does the scrolling.
    child->m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    int display = DisplayRow(row) + 1;
    // The table gets its new display row first; then the child is recorded and the rows below are
    // shifted by one, so that the numbers match the table again.
    m_table->insertRow(display);
    m_rows[size_t(row)].child = child;
    ShiftRowsBelow(row, 1);
    m_table->setCellWidget(display, 0, child);
    // The child sits in the first cell and is stretched over all columns. A single column needs no
    // span.
    if (ColumnCount() > 1) m_table->setSpan(display, 0, 1, ColumnCount());
    if (m_captionCount > 0) UpdateRowHeaders();
    m_table->setRowHeight(display, child->ContentHeight());
    // This grid has grown by the new row; if it is itself a child, the levels above adjust.
    if (m_parentLevel) m_parentLevel->ChildResized();
    return child;
}

void CDataGridCtrl::RemoveChildLevel(int row) {
    CDataGridCtrl* child = ChildLevel(row);
    if (!child) return;
    // Worked out while the child still counts; its row lies directly below its owner.
    int display = DisplayRow(row) + 1;
    m_rows[size_t(row)].child = nullptr;
    ShiftRowsBelow(row, -1);
    m_table->removeRow(display);  // deletes the child with its cell
    UpdateRowHeaders();
    ChildResized();
}

void CDataGridCtrl::UpdateChildSpans() {
    for (int r = 0; r < RowCount(); ++r)
        if (m_rows[size_t(r)].child) {
            int display = DisplayRow(r) + 1;
            // Spans that already fit are left alone, which matters as this runs for each column
            // added or removed.
            if (m_table->columnSpan(display, 0) != std::max(1, ColumnCount()) && ColumnCount() > 1)
                m_table->setSpan(display, 0, 1, ColumnCount());
        }
}

int CDataGridCtrl::ContentHeight() const {
    // The header's size hint serves also before the child has been laid out. With a header of 24,
    // a frame of 1, five rows of 22 and a lower margin of 4 the sum is 24 + 2 + 110 + 4 = 140.
    int height = m_table->horizontalHeader()->sizeHint().height() + 2 * m_table->frameWidth();
    for (int d = 0; d < m_table->rowCount(); ++d) height += m_table->rowHeight(d);
    QMargins margins = layout()->contentsMargins();
    return height + margins.top() + margins.bottom();
}

void CDataGridCtrl::ChildResized() {
    for (int r = 0; r < RowCount(); ++r)
        if (CDataGridCtrl* child = m_rows[size_t(r)].child.data())
            m_table->setRowHeight(DisplayRow(r) + 1, child->ContentHeight());
    // The inner rows get their heights first, because the level above measures this grid by them.
    // The calls end at the outermost grid, which has no parent level.
    if (m_parentLevel) m_parentLevel->ChildResized();
}

// ---- printing

void CDataGridCtrl::Print(QPagedPaintDevice* device, const QString& title, const QString& subtitle) {
    FinishEdit();
    QPainter painter(device);
    // Inactive means the device could not be opened for painting; nothing is drawn then.
    if (!painter.isActive()) return;
    QRect page(0, 0, device->width(), device->height());
    QFont titleFont = font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    QRect titleRect = painter.boundingRect(page, Qt::AlignHCenter | Qt::AlignTop, title);
    painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignTop, title);
    // `top` moves down past each line of heading and tells where the cells may begin.
    int top = titleRect.bottom() + 8;
    if (!subtitle.isEmpty()) {
        painter.setFont(font());
        QRect subRect = painter.boundingRect(QRect(0, top, page.width(), page.height()), Qt::AlignHCenter, subtitle);
        painter.drawText(subRect, Qt::AlignHCenter, subtitle);
        top = subRect.bottom() + 12;
    }
    // The cells at their screen sizes, scaled to the page width.
    int rowHeight = m_table->verticalHeader()->defaultSectionSize();
    int headerHeight = m_table->horizontalHeader()->sizeHint().height();
    int width = 0;
    for (int c = 0; c < ColumnCount(); ++c)
        if (!IsColumnHidden(c)) width += m_table->columnWidth(c);
    // Each logical row counts once at the default height; child levels are not part of the
    // printout.
    int height = headerHeight + RowCount() * rowHeight;
    // With no visible column the headings stand alone, and the division below is avoided.
    if (width <= 0) return;
    // The smaller factor wins, so all rows fit on one page: with 2000 by 2800 free and cells of
    // 500 by 1400, the choice between 4 and 2 is 2. It can enlarge as well as shrink.
    double scale = std::min(1.0 * page.width() / width, 1.0 * (page.height() - top) / std::max(1, height));
    // Moved before scaling, so that `top` stays in the device's units; from here on coordinates
    // are screen sizes.
    painter.translate(0, top);
    painter.scale(scale, scale);
    painter.setFont(font());
    int x = 0;
    for (int c = 0; c < ColumnCount(); ++c) {
        if (IsColumnHidden(c)) continue;
        int w = m_table->columnWidth(c);
        QRect head(x, 0, w, headerHeight);
        painter.fillRect(head, QColor(0xe0, 0xe0, 0xe0));
        painter.drawRect(head);
        QString caption = ColumnGroupCaption(c).isEmpty() ? ColumnCaption(c) : ColumnGroupCaption(c) + "\n" + ColumnCaption(c);
        painter.drawText(head, Qt::AlignCenter, caption);
        for (int r = 0; r < RowCount(); ++r) {
            QRect cell(x, headerHeight + r * rowHeight, w, rowHeight);
            painter.fillRect(cell, CellBackColor(r, c));
            painter.setPen(QColor(0xc0, 0xc0, 0xc0));
            painter.drawRect(cell);
            painter.setPen(CellTextColor(r, c));
            // The text keeps 3 pixels from the lines at both sides; it is the same formatted text
            // the screen shows.
            painter.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, CellText(r, c));
        }
        // The last cell left its text colour in the pen; without this the next column's header
        // would be drawn in it.
        painter.setPen(Qt::black);
        x += w;
    }
}
