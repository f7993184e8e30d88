// Filling the data grid against a bare table widget filled with the same
// items: rows of eight cells (a date, a time, five names and a number),
// appended one at a time as the windows fill their lists, the widget shown.
//
//   bench_grid [ROWS...]        (10000 and 100000 when none is given)
//
// Prints one line per size: the bare table's and the grid's milliseconds
// of processor time of the thread that builds, fills, paints once and
// closes the widget (the best of five fills, the two taking turns, so that
// a busy machine slows both alike) and their ratio.
// Runs on Qt's offscreen platform unless another is chosen.
#include <QtWidgets/QApplication>
#include <QtWidgets/QTableWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

#include "uikit/DataGridCtrl.h"

namespace {

constexpr int kColumns = 8;

QVariantList RowValues(int row) {
    return {QString("%1/%2/2027").arg(1 + row % 12, 2, 10, QChar('0')).arg(1 + row % 28, 2, 10, QChar('0')),
            QString("%1:%2 PM").arg(1 + row % 12).arg(row % 60, 2, 10, QChar('0')),
            QString("Division %1").arg(row % 40),
            QString("Team %1").arg(row % 4000),
            QString("Team %1").arg((row * 7 + 3) % 4000),
            QString("Field %1").arg(row % 25),
            QString("League %1").arg(row % 90),
            row};
}

double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The milliseconds of one fill, the widget shown and painted once.
double Timed(const std::function<void()>& fill) {
    const double start = ThreadMs();
    fill();
    return ThreadMs() - start;
}

void FillBare(int rows, const std::vector<QVariantList>& values) {
    {
        QTableWidget table;
        table.setColumnCount(kColumns);
        table.resize(800, 600);
        table.show();
        for (int r = 0; r < rows; ++r) {
            table.insertRow(r);
            const QVariantList& row = values[size_t(r)];
            for (int c = 0; c < kColumns; ++c) {
                auto* item = new QTableWidgetItem;
                item->setData(Qt::DisplayRole, row[c]);
                table.setItem(r, c, item);
            }
        }
        QApplication::processEvents();
    }
}

void FillGrid(int rows, const std::vector<QVariantList>& values) {
    {
        CDataGridCtrl grid;
        for (int c = 0; c < kColumns; ++c) grid.AddColumn(QString("Column %1").arg(c));
        grid.SetColumnFormat(0, "MM/DD/YYYY");
        grid.resize(800, 600);
        grid.show();
        for (int r = 0; r < rows; ++r) grid.AppendRow(values[size_t(r)]);
        QApplication::processEvents();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {10000, 100000};
    std::printf("%8s %10s %10s %7s\n", "rows", "bare ms", "grid ms", "ratio");
    for (int rows : sizes) {
        std::vector<QVariantList> values;
        values.reserve(size_t(rows));
        for (int r = 0; r < rows; ++r) values.push_back(RowValues(r));
        double bare = 1e300, grid = 1e300;
        for (int run = 0; run < 5; ++run) {
            bare = std::min(bare, Timed([&] { FillBare(rows, values); }));
            grid = std::min(grid, Timed([&] { FillGrid(rows, values); }));
        }
        std::printf("%8d %10.1f %10.1f %7.2f\n", rows, bare, grid, grid / bare);
        std::fflush(stdout);
    }
    return 0;
}
