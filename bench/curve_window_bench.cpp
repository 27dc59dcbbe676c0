// The curve window on a file of a million rows, as the user meets it: how long
// until the table shows the first rows (painted by the event loop), until the
// whole run is through, and the longest the window stood still meanwhile; the
// same for four changes (a value for the run, a column dropped for a value, a
// column set to none, the uncertainties switched on), each also until the table is painted after
// the run has ended (the new figures in every row, as the user sees them), and for a sort by a
// column's header (n, then Peo, a result); and the peak resident memory. Wall time, offscreen
// platform:
//   curve_window_bench [ROWS]
// On the shared 2-core machine, a million rows, before the chart was drawn and
// the sort found off the window's thread and the rows kept in blocks (load
// about 9): opening 73 ms to the first rows but the window still for 5.6 s,
// recalculating still for 12 s, a sort 11 s on the window's thread, peak 498 MiB.
// After (load about 5): opening 124 ms, still for 0.22 s at the most;
// recalculating 107 ms, 0.10 s; sorting shown after 0.27 s, 0.05 s; peak 385 MiB.
// Since a change corrects the kept records: docs/benchmarks.md.

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "curve_window.h"
#include "prompts.h"
#include "row_model.h"
#include "settings_panel.h"
#include "words.h"

namespace {

class NoPrompts final : public curveui::Prompts {
public:
    void showError(QWidget*, const QString& text) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    }
    Unsaved askUnsaved(QWidget*, const QString&) override { return Unsaved::Discard; }
    QString openFileName(QWidget*, const QString&) override { return {}; }
    QStringList openFileNames(QWidget*, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    bool askIdentification(QWidget*, report::Identification&) override { return false; }
    bool choosePrinter(QWidget*, QPrinter&) override { return false; }
    void preview(QWidget*, QPrinter&, const std::function<void(QPrinter*)>&) override {}
};

// A diesel full-load curve, its points repeated with the speed stepping on.
void writeCurve(const QString& path, long rows) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    file.write("n,Gf,Pe,Me,r,t,P,Pw,engine,Vh\n");
    std::string row;
    for (long i = 0; i < rows; ++i) {
        const long n = 1000 + (i % 1600);
        row = std::to_string(n) + "," + std::to_string(13 + (i % 19)) + ".6," +
              std::to_string(75 + (i % 120)) + ".40," + std::to_string(700 + (i % 180)) +
              ",1.38,28.3,99.58,1.66,diesel,6.5\n";
        file.write(row.data(), static_cast<qint64>(row.size()));
    }
}

long peakMebibytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

double msSince(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The longest the event loop went without turning, from construction on: what
// the user feels as the window freezing.
class Stalls : public QObject {
public:
    Stalls() {
        since_.start();
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            longest_ = std::max(longest_, msSince(since_));
            since_.restart();
        });
        timer_.start();
    }
    double longest() const { return std::max(longest_, msSince(since_)); }

private:
    QTimer timer_;
    QElapsedTimer since_;
    double longest_ = 0;
};

// Whether the table's viewport has been painted with rows since the last reset.
class PaintedRows : public QObject {
public:
    explicit PaintedRows(curveui::CurveWindow& window) : window_(window) {
        window.table()->viewport()->installEventFilter(this);
    }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && window_.table()->model()->rowCount() > 0)
            painted = true;
        return false;
    }

private:
    curveui::CurveWindow& window_;
};

struct Timing {
    double firstRows = 0, whole = 0, shown = 0, longestStall = 0;
};

// A run started by `start`: until the table has been painted with the new
// run's rows (by the event loop, as the user sees them), until the run has
// ended; and the longest stall of the event loop meanwhile.
Timing timeRun(curveui::CurveWindow& window, const std::function<void()>& start) {
    PaintedRows painted(window);
    bool reset = false;
    const QMetaObject::Connection connection =
        QObject::connect(window.rowModel(), &QAbstractItemModel::modelReset, [&] {
            reset = true;
            painted.painted = false;
        });
    Stalls stalls;
    QElapsedTimer timer;
    timer.start();
    start();
    Timing timing;
    while (!reset || !painted.painted)
        QTest::qWait(1);
    timing.firstRows = msSince(timer);
    QObject::disconnect(connection);
    while (window.running())
        QTest::qWait(1);
    timing.whole = msSince(timer);
    // the new figures in every row are shown once the table is painted after the run's end
    painted.painted = false;
    window.table()->viewport()->update();
    while (!painted.painted)
        QTest::qWait(1);
    timing.shown = msSince(timer);
    QTest::qWait(20); // what the end of the run paints
    timing.longestStall = stalls.longest();
    return timing;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as it comes, also into a pipe
    QApplication application(argc, argv);
    words::use(words::Language::English);
    const long rows = argc > 1 ? std::stol(argv[1]) : 1'000'000;
    QTemporaryDir folder;
    const QString input = folder.filePath(QStringLiteral("curve.csv"));
    writeCurve(input, rows);
    QSettings settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    NoPrompts prompts;
    curveui::CurveWindow window(prompts, settings);
    window.show();
    QTest::qWait(50);

    const Timing opened = timeRun(window, [&] { window.open(input); });
    std::printf("open %ld rows: first rows shown after %.0f ms, whole run %.0f ms (%d rows); "
                "longest stall of the window %.0f ms; peak memory so far %ld MiB\n",
                rows, opened.firstRows, opened.whole, window.rowModel()->rowCount(),
                opened.longestStall, peakMebibytes());
    // a change as the user makes it, timed until every row's new figures are painted
    const auto change = [&](const char* what, const std::function<void()>& make) {
        const Timing again = timeRun(window, make);
        std::printf("recalculate (%s): first rows shown after %.0f ms, new figures in every row "
                    "shown after %.0f ms (run %.0f ms); longest stall %.0f ms; peak memory so far "
                    "%ld MiB\n",
                    what, again.firstRows, again.shown, again.whole, again.longestStall,
                    peakMebibytes());
    };
    curveui::SettingsPanel* panel = window.settingsPanel();
    // typed while the uncertainties are switched off: a run again with the same figures
    // (as the bench has always timed it, for figures beside the earlier ones)
    change("u(t) = 0.5", [&] {
        panel->valueBox(curve::Quantity::u_t)->setText(QStringLiteral("0.5"));
        emit panel->changed();
    });
    // t for the whole run: its column set to none, the value typed
    change("t: no column, 25 for the whole run", [&] {
        panel->valueBox(curve::Quantity::t)->setText(QStringLiteral("25"));
        QComboBox* column = panel->columnBox(curve::Quantity::t);
        column->setCurrentIndex(column->findText(curveui::SettingsPanel::tr("Not used")));
        emit column->activated(column->currentIndex());
    });
    // a mapping: Me no column, so computed from Pe and n
    change("Me: no column", [&] {
        QComboBox* column = panel->columnBox(curve::Quantity::Me);
        column->setCurrentIndex(column->findText(curveui::SettingsPanel::tr("Not used")));
        emit column->activated(column->currentIndex());
    });

    // the uncertainties switched on, u(t) = 0.5 taking effect: five result columns more
    change("uncertainties on, u(t) = 0.5", [&] { panel->uncertaintyToggle()->click(); });

    // sorting by a column, from the click on its header until the table shows the new order
    const auto sortBy = [&](const char* name) {
        QHeaderView* header = window.table()->horizontalHeader();
        const QAbstractItemModel* model = window.table()->model();
        int section = 0;
        for (int i = 0; i < model->columnCount(); ++i)
            if (model->headerData(i, Qt::Horizontal, curveui::kFullTextRole).toString() ==
                QLatin1String(name))
                section = i;
        window.table()->scrollTo(model->index(0, section)); // its header in view, to click
        QTest::qWait(20);
        Stalls stalls;
        bool sorted = false;
        const QMetaObject::Connection connection = QObject::connect(
            window.sortedRows(), &curveui::SortedRows::sorted, [&sorted] { sorted = true; });
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
        const double clicked = msSince(timer);
        while (!sorted)
            QTest::qWait(1);
        const double shown = msSince(timer);
        QObject::disconnect(connection);
        QTest::qWait(20);
        std::printf("sort by %s: the click returns after %.0f ms, the order shown after %.0f ms; "
                    "longest stall %.0f ms; peak memory so far %ld MiB\n",
                    name, clicked, shown, stalls.longest(), peakMebibytes());
    };
    sortBy("n");
    // a result: each row corrected again from its kept record for its key
    sortBy("Peo");
    std::printf("peak resident memory: %ld MiB\n", peakMebibytes());
    return 0;
}
