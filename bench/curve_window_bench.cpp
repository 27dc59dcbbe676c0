// The curve window on a file of a million rows: how long until the first rows
// are in the table, until the whole run is through, and the same again for a
// recalculation after a setting changes; and the peak resident memory. Wall
// time, offscreen platform:
//   curve_window_bench [ROWS]

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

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

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Milliseconds until the table has rows (painted), then until the run has ended.
std::pair<double, double> timeRun(curveui::CurveWindow& window, const std::function<void()>& start) {
    // the table starts again when the new run's rows come in
    bool reset = false;
    const QMetaObject::Connection connection = QObject::connect(
        window.rowModel(), &QAbstractItemModel::modelReset, [&reset] { reset = true; });
    QElapsedTimer timer;
    timer.start();
    start();
    while (!reset)
        QTest::qWait(1);
    const double adopted = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    while (window.rowModel()->rowCount() == 0)
        QTest::qWait(1);
    std::printf("  the new run's table, still empty, after %.0f ms\n", adopted);
    QObject::disconnect(connection);
    window.table()->viewport()->repaint();
    const double first = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    window.waitForRuns();
    return {first, static_cast<double>(timer.nsecsElapsed()) / 1e6};
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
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

    const auto [openFirst, openAll] = timeRun(window, [&] { window.open(input); });
    std::printf("open %ld rows: first rows shown after %.0f ms, whole run %.0f ms, %d rows\n", rows,
                openFirst, openAll, window.rowModel()->rowCount());
    QLineEdit* t = window.settingsPanel()->valueBox(batch::Quantity::u_t);
    const auto [againFirst, againAll] = timeRun(window, [&] {
        t->setText(QStringLiteral("0.5"));
        emit window.settingsPanel()->changed();
    });
    std::printf("recalculate (u(t) = 0.5): first rows shown after %.0f ms, whole run %.0f ms\n",
                againFirst, againAll);
    QElapsedTimer timer;
    timer.start();
    window.sortedRows()->sort(0, Qt::DescendingOrder);
    std::printf("sort by n: %.0f ms\n", static_cast<double>(timer.nsecsElapsed()) / 1e6);
    std::printf("peak resident memory: %ld MiB\n", peakKilobytes() / 1024);
    return 0;
}
