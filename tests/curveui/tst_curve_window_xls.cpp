// The curve window reads .xls through the same reader process as fenquar-batch
// (this build's fenquar-xls-cells, handed to it as the program does): a real
// workbook opens with its rows, and a reader that hangs is stopped by 停止 and
// by closing the window, each within a second, the reader killed and reaped.

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "curve_window.h"
#include "prompts.h"
#include "window_fixture.h"

using namespace curveui;
using namespace curveui::testing;

namespace {

// The processes whose parent is this one, reaped or not.
int childProcesses() {
    int found = 0;
    const std::string self = std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        std::string state, parent;
        rest >> state >> parent;
        found += parent == self;
    }
    return found;
}

} // namespace

class CurveWindowXlsTest : public QObject, WindowFixture<QuietPrompts> {
    Q_OBJECT

    // a window whose .xls files are read by `reader`
    std::unique_ptr<CurveWindow> makeWindow(const char* reader) {
        BackgroundRun::useXlsReader(reader);
        return WindowFixture::makeWindow();
    }
    static QString workbook() { return QStringLiteral(FENQUAR_TEST_DATA "/gnumeric-curve.xls"); }

private slots:
    void initTestCase() { QVERIFY(folder_.isValid()); }

    void aWorkbookOpensWithItsRows() {
        auto window = makeWindow(FENQUAR_XLS_READER);
        window->open(workbook());
        window->waitForRuns();
        QVERIFY(window->shownState());
        // read to its header and columns (the engine and Vh are still to be given)
        const std::optional<curve::RunDescription> found = window->shownState()->found;
        QVERIFY2(found.has_value(),
                 qPrintable(QString::fromStdString(window->shownState()->failure)));
        QCOMPARE(found->container, curve::RunDescription::Container::Workbook);
        QCOMPARE(found->header, (std::vector<std::string>{"n", "Gf", "Pe", "r", "t", "P", "Pw"}));
        QCOMPARE(childProcesses(), 0);
    }

    void aHangingReaderIsStopped() {
        auto window = makeWindow(FENQUAR_XLS_HANGS);
        window->open(workbook());
        QTRY_VERIFY_WITH_TIMEOUT(window->cancelButton()->isVisible(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(childProcesses(), 1, 5000);
        const auto asked = std::chrono::steady_clock::now();
        QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
        window->waitForRuns();
        QVERIFY(std::chrono::steady_clock::now() - asked < std::chrono::seconds(1));
        QCOMPARE(window->shownState()->outcome, BackgroundRun::Outcome::Cancelled);
        QCOMPARE(childProcesses(), 0);
    }

    void closingTheWindowEndsAHangingReader() {
        auto window = makeWindow(FENQUAR_XLS_HANGS);
        window->open(workbook());
        QTRY_COMPARE_WITH_TIMEOUT(childProcesses(), 1, 5000);
        const auto asked = std::chrono::steady_clock::now();
        window.reset();
        QTRY_COMPARE_WITH_TIMEOUT(childProcesses(), 0, 1000);
        QVERIFY(std::chrono::steady_clock::now() - asked < std::chrono::seconds(1));
    }
};

QTEST_MAIN(CurveWindowXlsTest)
#include "tst_curve_window_xls.moc"
