// Runs side by side in the curve window: files added to the one open, or
// dropped together, each corrected with its own settings and none of
// another's; their check boxes and the base; a file that cannot be read is
// named and is no run; a file opened by itself is shown as it always was.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include "comparison_model.h"
#include "comparison_view.h"
#include "curve_window.h"
#include "overlay_chart.h"
#include "overlay_view.h"
#include "prompts.h"
#include "qt_text.h"
#include "row_model.h"
#include "run_list.h"
#include "run_list_view.h"
#include "settings_panel.h"
#include "window_fixture.h"
#include "words.h"

using namespace curveui;
using namespace curveui::testing;
using curve::Quantity;

namespace {

// Tests several runs side by side in the curve window: each run is a file with its own settings
// and corrected rows, held in the window's RunList. Files come in through the addRun action, which
// takes the prompts' openNames, through addRuns, or through a synthetic drag and drop. The checks
// cover RunList's base and compared order, the comparison model's rounding and interpolation, and
// the saved CSV and PDF, which are compared with the batch program's output for the same runs.
// type focuses the edit and selects all before typing, so the keystrokes replace the old text.
void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// a diesel's curve before a change, and after it on a hotter day
const QByteArray kBefore = "某柴油机外特性试验\n"
                           "排量: 6.5 L\n"
                           "n,Gf,Pe,Me,r,t,P,Pw\n"
                           "1000,13.6,75.40,720,1.04,26.8,99.62,1.62\n"
                           "1400,22.0,129.02,880,1.38,28.3,99.58,1.66\n"
                           "1800,28.4,162.11,860,1.65,30.0,99.55,1.70\n";
const QByteArray kAfter = "某柴油机外特性试验\n"
                          "排量: 6.5 L\n"
                          "n,Gf,Pe,Me,r,t,P,Pw\n"
                          "1000,13.9,77.10,736,1.04,31.8,99.62,1.62\n"
                          "1400,22.4,131.50,897,1.38,33.3,99.58,1.66\n"
                          "1800,28.9,165.20,876,1.65,35.0,99.55,1.70\n";
// the same engine at speeds of its own
const QByteArray kOtherSpeeds = "某柴油机外特性试验\n"
                                "排量: 6.5 L\n"
                                "n,Gf,Pe,Me,r,t,P,Pw\n"
                                "1200,17.9,101.16,805,1.22,27.5,99.60,1.64\n"
                                "1600,25.3,146.61,875,1.52,29.1,99.57,1.69\n";

// and one far above the others' speeds
const QByteArray kNoOverlap = "某柴油机外特性试验\n"
                              "排量: 6.5 L\n"
                              "n,Gf,Pe,Me,r,t,P,Pw\n"
                              "2600,36.0,200.1,735,1.95,30.0,99.55,1.70\n"
                              "2800,37.0,203.4,694,1.98,30.0,99.55,1.70\n";

// A run's Peo at the speed n, as its own corrected rows have it.
double peoOf(const RunList::Entry& entry, const std::string& n) {
    // Scans the run's corrected rows for a matching speed string and parses its Peo. If no row has
    // that speed it returns NaN, which makes any comparison built on it fail.
    for (const report::Row& row : entry.corrected->rows)
        if (row.n == n)
            return std::stod(row.Peo);
    return std::nan("");
}

} // namespace

// Drives the window through the same fixture as the single-file tests; helpers are private
// members, and only the private slots are run by QTest.
class CurveWindowRunsTest : public QObject, WindowFixture<QuietPrompts> {
    Q_OBJECT

    // the three fixtures, written anew
    QStringList writeRuns() {
        // Rewrites all three files on every call, so no slot sees another slot's edits.
        const QStringList files{path(QStringLiteral("before.csv")),
                                path(QStringLiteral("after.csv")),
                                path(QStringLiteral("other-speeds.csv"))};
        write(files[0], kBefore);
        write(files[1], kAfter);
        write(files[2], kOtherSpeeds);
        return files;
    }
    // Sends a drag-enter event and then a drop carrying file URLs straight to the window. The
    // enter must be accepted, since that is the window's signal that it takes the files.
    static void drop(CurveWindow& window, const QStringList& files) {
        QList<QUrl> urls;
        for (const QString& file : files)
            urls << QUrl::fromLocalFile(file);
        QMimeData mime;
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
        QTest::qWait(50); // the drop's files are taken after it has ended
    }
    // Counts a run's corrected rows, or 0 when the run has no corrected result yet.
    static std::size_t rowsOf(const RunList& runs, std::size_t run) {
        const RunList::Entry& entry = runs.at(run);
        return entry.corrected ? entry.corrected->rows.size() : 0;
    }

private slots:
    void initTestCase() { QVERIFY(folder_.isValid()); }

    void aSingleFileIsShownAsAlways() {
        const QStringList files = writeRuns();
        auto window = makeWindow();
        QVERIFY(window->open(files[0]));
        settle(*window);
        QVERIFY(!window->runListView()->isVisibleTo(window.get()));
        // A single file is still one run in the list, but the list view stays hidden.
        QCOMPARE(window->runs()->size(), std::size_t(1));
        // nothing to compare: no second correction of the file
        QVERIFY(window->runs()->at(0).status == RunList::Status::Waiting);
        for (const char* name : {"chartTabs", "tableTabs"})
            QCOMPARE(window->findChild<QTabWidget*>(QLatin1String(name))->count(), 1);
        QVERIFY(!window->action(QStringLiteral("saveComparison"))->isEnabled());
        QVERIFY(prompts_.errors.isEmpty());
    }

    // The first run's typed Vh of 3.0 must stay with it, while the added run takes 6.5 from its
    // own header line.
    void twoRunsEachWithItsOwnSettings() {
        const QStringList files = writeRuns();
        auto window = makeWindow();
        SettingsPanel* panel = window->settingsPanel();
        window->open(files[0]);
        settle(*window);
        type(panel->valueBox(Quantity::Vh), QStringLiteral("3.0"));
        settle(*window);

        // openNames is set before addRun is triggered, so the action takes files[1].
        prompts_.openNames = {files[1]};
        window->action(QStringLiteral("addRun"))->trigger();
        settle(*window);
        RunList& runs = *window->runs();
        QCOMPARE(runs.size(), std::size_t(2));
        QVERIFY(window->runListView()->isVisibleTo(window.get()));
        QCOMPARE(window->currentFile(), files[1]);
        // the second run has its own lines' Vh: the first's is only offered
        QVERIFY(panel->valueBox(Quantity::Vh)->text().isEmpty());
        QCOMPARE(*runs.at(1).settings->values[Quantity::Vh], std::string("6.5"));
        QCOMPARE(*runs.at(0).settings->values[Quantity::Vh], std::string("3.0"));
        for (std::size_t run : {0, 1}) {
            QVERIFY(runs.at(run).status == RunList::Status::Corrected);
            // Both runs are corrected, each with the 3 rows of its file.
            QCOMPARE(rowsOf(runs, run), std::size_t(3));
        }
        QCOMPARE(runs.base(), std::size_t(0));

        // the first chosen again: shown as it was left
        QTreeWidget* list = window->runListView()->list();
        list->setCurrentItem(list->topLevelItem(0));
        settle(*window);
        QCOMPARE(window->currentFile(), files[0]);
        QCOMPARE(panel->valueBox(Quantity::Vh)->text(), QStringLiteral("3.0"));
        // a change to the one shown corrects that run again, and only that one
        const std::shared_ptr<const report::Run> second = runs.at(1).corrected;
        type(panel->valueBox(Quantity::Vh), QStringLiteral("3.5"));
        settle(*window);
        QCOMPARE(*runs.at(0).settings->values[Quantity::Vh], std::string("3.5"));
        QVERIFY(runs.at(1).corrected == second);
        QVERIFY(prompts_.errors.isEmpty());
    }

    // Drops all three files together. Each becomes a run in drop order, and all are compared with
    // run 0 as the base.
    void threeDroppedTogetherChecksAndTheBase() {
        const QStringList files = writeRuns();
        auto window = makeWindow();
        drop(*window, files);
        settle(*window);
        RunList& runs = *window->runs();
        QCOMPARE(runs.size(), std::size_t(3));
        for (std::size_t run = 0; run < 3; ++run) {
            QCOMPARE(runs.at(run).path, files[static_cast<int>(run)]);
            QVERIFY(runs.at(run).status == RunList::Status::Corrected);
        }
        QCOMPARE(rowsOf(runs, 2), std::size_t(2));
        // compared lists the base first, then the other checked runs in list order.
        QCOMPARE(runs.compared(), (std::vector<std::size_t>{0, 1, 2}));

        // the comparison at the base's speeds: the shared ones measured, the other
        // run's interpolated where the base's speed lies within its own
        ComparisonModel* model = window->comparisonView()->model();
        QVERIFY(window->comparisonView()->ready());
        // The comparison has one row per base speed: 1000, 1400 and 1800.
        QCOMPARE(model->rowCount(), 3);
        const curve::ComparisonTable& table = model->table();
        QCOMPARE(table.header.front(), std::string("n"));
        const auto column = [&](const std::string& name) {
            const auto at = std::find(table.header.begin(), table.header.end(), name);
            return at == table.header.end() ? -1 : int(at - table.header.begin());
        };
        const int dPeo = column("dPeo[after]");
        const int otherPeo = column("Peo[other-speeds]");
        QVERIFY(dPeo > 0 && otherPeo > 0);
        for (int row = 0; row < 3; ++row) {
            const std::string n = table.rows[std::size_t(row)][0];
            // The after run shares every base speed, so dPeo is the measured after value minus
            // before at the same n, rounded to two decimals. For example, a difference of 1.7049
            // becomes 1.70.
            const double expected = peoOf(runs.at(1), n) - peoOf(runs.at(0), n);
            QCOMPARE(std::stod(table.rows[std::size_t(row)][std::size_t(dPeo)]),
                     std::round(expected * 100) / 100);
            QVERIFY(!model->interpolated(row, dPeo));
        }
        // 1400 lies between the other run's 1200 and 1600; 1000 and 1800 outside it
        QCOMPARE(table.rows[1][0], std::string("1400"));
        QVERIFY(model->interpolated(1, otherPeo));
        // At 1000 the base speed lies outside the other run's range of 1200 to 1600, so that cell
        // is empty.
        QVERIFY(table.rows[0][std::size_t(otherPeo)].empty());
        const double p1200 = peoOf(runs.at(2), "1200"), p1600 = peoOf(runs.at(2), "1600");
        // 1400 is the midpoint of 1200 and 1600, so linear interpolation gives the mean of the two
        // Peo values.
        QVERIFY(std::abs(std::stod(table.rows[1][std::size_t(otherPeo)]) - (p1200 + p1600) / 2) <
                0.01);
        // Interpolated cells are shown in italics.
        QCOMPARE(model->data(model->index(1, otherPeo), Qt::FontRole).value<QFont>().italic(),
                 true);
        // the overlay draws the three, the table's tabs show the comparison
        QCOMPARE(window->overlayView()->chartRuns().size(), std::size_t(3));
        QVERIFY(window->overlayView()->chart() && !window->overlayView()->chart()->empty());
        auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tableTabs"));
        QCOMPARE(tabs->currentWidget(), window->comparisonView());

        // a run's figures at the comparison report's rounding (the base's Pe has two
        // decimals, its Me none); the full figure in the tip and in a copy
        const auto decimals = [](const QString& text) {
            // Counts the digits after the point. For "76.875" the point is at index 2 of 6
            // characters, so 6 - 2 - 1 = 3; text with no point counts as 0.
            const qsizetype point = text.indexOf(QLatin1Char('.'));
            return point < 0 ? 0 : int(text.size() - point - 1);
        };
        // Peo shows 3 decimals because the base's Pe has 2, and Meo shows 1 because Me has none;
        // the differences show 2.
        const std::vector<std::pair<std::string, int>> rounded{
            {"Peo[before]", 3}, {"Peo[other-speeds]", 3}, {"Meo[after]", 1},
            {"beo[before]", 1}, {"dPeo[after]", 2},       {"dMeo%[after]", 2}};
        int shortened = 0;
        for (const auto& [name, places] : rounded) {
            const int at = column(name);
            QVERIFY2(at > 0, name.c_str());
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex cell = model->index(row, at);
                const QString full = qs(table.rows[std::size_t(row)][std::size_t(at)]);
                const QString shown = cell.data().toString();
                QCOMPARE(cell.data(kFullTextRole).toString(), full);
                if (full.isEmpty()) {
                    QVERIFY(shown.isEmpty());
                    continue;
                }
                QCOMPARE(decimals(shown), places);
                // Rounding may move the shown value by at most half a unit in its last place, for
                // example 0.0005 for 3 decimals, plus a small allowance for floating-point error.
                QVERIFY(std::abs(shown.toDouble() - full.toDouble()) <=
                        0.5 * std::pow(10.0, -places) + 1e-9);
                // Whenever the shown text is shorter than the full figure, the full figure must
                // appear as one line of the tooltip.
                if (shown != full) {
                    ++shortened;
                    QVERIFY(cell.data(Qt::ToolTipRole)
                                .toString()
                                .split(QLatin1Char('\n'))
                                .contains(full));
                }
            }
        }
        QVERIFY(shortened > 0); // the runs' full figures have more decimals than shown
        QTableView* comparisonTable = window->comparisonView()->table();
        comparisonTable->setFocus();
        comparisonTable->selectionModel()->select(model->index(1, otherPeo),
                                                  QItemSelectionModel::ClearAndSelect);
        // Copying one selected cell gives its column name, a newline, and the full unrounded value
        // with a closing newline.
        QTest::keySequence(window.get(), QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Peo[other-speeds]\n%1\n")
                     .arg(qs(table.rows[1][std::size_t(otherPeo)])));

        // the base: chosen in its box; its check box cannot be cleared
        RunListView* view = window->runListView();
        // The box's activated signal is emitted by hand, because setCurrentIndex does not emit it.
        view->baseBox()->setCurrentIndex(2);
        emit view->baseBox()->activated(2);
        QCOMPARE(runs.base(), std::size_t(2));
        // With run 2 as the base, compared puts it first and then follows list order: 2, 0, 1.
        QCOMPARE(runs.compared(), (std::vector<std::size_t>{2, 0, 1}));
        QTreeWidgetItem* base = view->list()->topLevelItem(2);
        QVERIFY(!(base->flags() & Qt::ItemIsUserCheckable));
        QTreeWidgetItem* first = view->list()->topLevelItem(0);
        // Unchecking run 0 drops it from the comparison.
        first->setCheckState(0, Qt::Unchecked);
        QCOMPARE(runs.compared(), (std::vector<std::size_t>{2, 1}));
        // Clearing the base's check through RunList directly is also ignored.
        runs.setChecked(2, false); // the base stays compared
        QCOMPARE(runs.compared(), (std::vector<std::size_t>{2, 1}));

        // removed: the base stays the same run; a file added twice is one run
        window->addRuns({files[1]});
        // Adding a file already in the list leaves the count at 3.
        QCOMPARE(runs.size(), std::size_t(3));
        view->list()->setCurrentItem(view->list()->topLevelItem(0));
        settle(*window);
        // Removing run 0, which is not the base, leaves the run for files[2] as the base and as
        // the current file.
        QTest::mouseClick(view->removeButton(), Qt::LeftButton);
        settle(*window);
        QCOMPARE(runs.size(), std::size_t(2));
        QCOMPARE(runs.at(runs.base()).path, files[2]);
        QVERIFY(window->currentFile() == files[2]);
        QVERIFY(prompts_.errors.isEmpty());
    }

    // far.csv's speeds of 2600 to 2800 lie entirely above the base's 1000 to 1800. It must be
    // named in the note and given no columns, while the table keeps the base's 3 rows.
    void aRunWithoutOverlapIsNamedAndTheComparisonSaved() {
        const QStringList files = writeRuns();
        const QString far = path(QStringLiteral("far.csv"));
        write(far, kNoOverlap);
        auto window = makeWindow();
        drop(*window, {files[0], far, files[1]});
        settle(*window);
        ComparisonView* view = window->comparisonView();
        QVERIFY(view->ready());
        const QString note = view->noteLabel()->text();
        QVERIFY2(note.contains(QStringLiteral("“far.csv” has no speed within the range of the "
                                              "base “before.csv”")),
                 qPrintable(note));
        QCOMPARE(view->noteLabel()->accessibleDescription(), note);
        const curve::ComparisonTable& table = view->model()->table();
        for (const std::string& column : table.header)
            QVERIFY(column.find("[far]") == std::string::npos);
        QCOMPARE(table.rows.size(), std::size_t(3));

        // saved as the table shows it, through the menu
        QAction* save = window->action(QStringLiteral("saveComparison"));
        QVERIFY(save->isEnabled());
        prompts_.saveName = path(QStringLiteral("cmp.csv"));
        save->trigger();
        QVERIFY2(prompts_.errors.isEmpty(), qPrintable(prompts_.errors.join('\n')));
        const QList<QByteArray> lines = readAll(prompts_.saveName).split('\n');
        // Columns run in compared order, the base's first, and the header ends with the last run's
        // interpolation flags.
        QVERIFY2(lines.front().startsWith("n,Peo[before],Peo[after],dPeo[after],dPeo%[after],"),
                 lines.front().constData());
        QVERIFY(lines.front().endsWith(",interpolated[after]"));
        QVERIFY(lines[2].startsWith("1400,"));
        // 1 + 3 + 1 lines: the trailing newline leaves an empty last element after split.
        QCOMPARE(lines.size(), 1 + 3 + 1); // the header, the rows, the last line's end
        // never over a run's own file
        QVERIFY(!window->saveComparison(files[1]));
        QCOMPARE(prompts_.errors.size(), 1);
        QCOMPARE(readAll(files[1]), kAfter);
        prompts_.errors.clear();

        // the report names every run, the one left out too, and tabulates the others
        prompts_.saveName = path(QStringLiteral("cmp.pdf"));
        window->action(QStringLiteral("exportComparisonReport"))->trigger();
        QVERIFY2(prompts_.errors.isEmpty(), qPrintable(prompts_.errors.join('\n')));
        QProcess pdfText;
        pdfText.start(QStringLiteral("pdftotext"), {prompts_.saveName, QStringLiteral("-")});
        QVERIFY(pdfText.waitForFinished(60000));
        const QString text = QString::fromUtf8(pdfText.readAllStandardOutput());
        // The report names every run, including far, which was left out of the table.
        for (const char* name : {"before", "after", "far", "fenquar-curve"})
            QVERIFY2(text.contains(QLatin1String(name)), name);
        QVERIFY(text.contains(QString::fromStdString(table.rows[1][std::size_t(
            std::find(table.header.begin(), table.header.end(), "dPeo[after]") -
            table.header.begin())])));
    }

    // The window's comparison, saved with after.csv as the base, must match byte for byte what the
    // batch program writes for the same runs and per-run settings.
    void theSavedComparisonIsTheCommandLines() {
        const QStringList files = writeRuns();
        auto window = makeWindow();
        SettingsPanel* panel = window->settingsPanel();
        window->open(files[0]);
        settle(*window);
        type(panel->valueBox(Quantity::Vh), QStringLiteral("6.4"));
        settle(*window);
        // both picked at once in 添加运行…
        prompts_.openNames = {files[1], files[2]};
        window->action(QStringLiteral("addRun"))->trigger();
        settle(*window);
        RunList& runs = *window->runs();
        // Making run 1 the base reorders compared to 1, 0, 2, so the saved CSV starts with after's
        // Peo.
        runs.setBase(1); // the hot day's run is the base
        QCOMPARE(runs.compared(), (std::vector<std::size_t>{1, 0, 2}));
        prompts_.saveName = path(QStringLiteral("window.csv"));
        QVERIFY(window->saveComparison(prompts_.saveName));

        // the same runs on the command line, each with its own settings after its name
        QVERIFY(window->exportComparisonReport(path(QStringLiteral("window.pdf"))));
        QStringList arguments{QStringLiteral("-o"),
                              path(QStringLiteral("batch.csv")),
                              QStringLiteral("--report"),
                              path(QStringLiteral("batch.pdf")),
                              QStringLiteral("--report-language"),
                              QStringLiteral("en"),
                              QStringLiteral("--compare")};
        // Builds one argument per compared run, in compared order: the path, followed by each of
        // its settings as ::name=value.
        for (std::size_t run : runs.compared()) {
            QString file = runs.at(run).path;
            const std::vector<std::string> own = runs.at(run).settings->toArguments();
            for (std::size_t i = 0; i + 1 < own.size(); i += 2)
                file += QStringLiteral("::%1=%2").arg(QString::fromStdString(own[i]).mid(2),
                                                      QString::fromStdString(own[i + 1]));
            arguments << file;
        }
        // Seven options come first, so index 7 is the base, after.csv, with 6.5 from its file, and
        // index 8 is before.csv, with the typed 6.4.
        QVERIFY(arguments[7].contains(QStringLiteral("::Vh=6.5")));
        QVERIFY(arguments[8].contains(QStringLiteral("::Vh=6.4")));
        QProcess batch;
        // FENQUAR_BATCH expands to a string literal naming the batch program.
        batch.start(QStringLiteral(FENQUAR_BATCH), arguments);
        QVERIFY(batch.waitForFinished(60000));
        QVERIFY2(batch.exitCode() == 0, batch.readAllStandardError().constData());
        const QByteArray saved = readAll(prompts_.saveName);
        QVERIFY(saved.startsWith("n,Peo[after],Peo[before],"));
        QCOMPARE(saved, readAll(path(QStringLiteral("batch.csv"))));
        // the report's pages say the same, but for who made them and when
        const auto pageText = [](const QString& pdf) {
            QProcess text;
            text.start(QStringLiteral("pdftotext"),
                       {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            text.waitForFinished(60000);
            QStringList lines;
            const QRegularExpression when(
                QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"));
            for (QString line : QString::fromUtf8(text.readAllStandardOutput()).split('\n'))
                if (!line.contains(QStringLiteral("fenquar-")))
                    lines << line.replace(when, QStringLiteral("(when)"));
            return lines;
        };
        const QStringList windowPages = pageText(path(QStringLiteral("window.pdf")));
        QVERIFY(windowPages.join('\n').contains(QStringLiteral("before")));
        QCOMPARE(windowPages, pageText(path(QStringLiteral("batch.pdf"))));
    }

    // An unreadable path passed to addRuns gives exactly one error naming it. The readable file
    // beside it is still added, so the list holds the open file and files[1].
    void anUnreadableFileIsNamedAndNoRunAndOpenStartsAnew() {
        const QStringList files = writeRuns();
        auto window = makeWindow();
        window->open(files[0]);
        settle(*window);
        const QString missing = path(QStringLiteral("missing.csv"));
        window->addRuns({missing, files[1]});
        settle(*window);
        QCOMPARE(prompts_.errors.size(), 1);
        QVERIFY(prompts_.errors.front().contains(QStringLiteral("missing.csv")));
        RunList& runs = *window->runs();
        QCOMPARE(runs.size(), std::size_t(2));
        QCOMPARE(runs.at(1).path, files[1]);

        // a file opened by itself: the runs are it alone
        window->open(files[2]);
        settle(*window);
        QCOMPARE(runs.size(), std::size_t(1));
        QCOMPARE(runs.at(0).path, files[2]);
        QVERIFY(!window->runListView()->isVisibleTo(window.get()));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // English is set before the tests run, so the expected headings and messages are the English
    // ones.
    words::use(words::Language::English);
    CurveWindowRunsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_curve_window_runs.moc"
