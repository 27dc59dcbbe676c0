// The curve window as a new bench engineer meets it: each file keeps its own
// settings and nothing of another file's reaches it unasked; the wheel over an
// unfocused box scrolls the panel; the results come first, headed in the
// window's words and rounded as the report prints them; a FIFO or a device is
// refused by name, and so is a file that changes while it is read; the panel
// reads well to a screen reader and by keyboard; the chart's text has the
// window's size.

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "chart_view.h"
#include "curve_window.h"
#include "prompts.h"
#include "qt_translations.h"
#include "row_model.h"
#include "settings_panel.h"
#include "window_fixture.h"
#include "words.h"

using namespace curveui;
using namespace curveui::testing;
using curve::Quantity;

namespace {

// Tests the curve window as a user meets it. Each slot writes CSV fixtures into the fixture's
// temporary folder, makes a window, opens files and calls settle, then inspects the settings
// panel, the sorted table, the chart and the errors the quiet prompts record. Exported PDFs are
// read back as text through pdftotext. choose picks a combo entry by its text and emits activated
// itself, because setCurrentIndex alone emits only currentIndexChanged. type focuses the edit and
// selects all before typing, so the keystrokes replace the old text instead of adding to it.
void choose(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// a diesel engine's curve without engine or Vh: the user gives them
const QByteArray kDieselFile = "n,Gf,Pe,Me,r,t,P,Pw\n"
                               "1000,13.6,75.40,720,1.04,26.8,99.62,1.62\n"
                               "1400,22.0,129.02,880,1.38,28.3,99.58,1.66\n";
// a gasoline engine's, which says so in its title and has its own Vh
const QByteArray kGasolineFile = "某汽油机外特性试验\n"
                                 "n,Gf,Pe,Me,r,t,P,Pw,Vh\n"
                                 "1000,4.1,20.5,195.8,1,24.0,100.2,1.4,2.0\n"
                                 "6000,21.0,98.6,157.0,1,24.5,100.1,1.4,2.0\n";

} // namespace

// The fixture is a private base, as a class base without an access word is; Q_OBJECT and the moc
// include at the end let QTest run the private slots in declaration order.
class CurveWindowFilesTest : public QObject, WindowFixture<QuietPrompts> {
    Q_OBJECT

    static QString valueOf(SettingsPanel* panel, Quantity q) { return panel->valueBox(q)->text(); }

private slots:
    // Every slot writes into folder_, so the suite stops here if the temporary folder could not be
    // made.
    void initTestCase() { QVERIFY(folder_.isValid()); }

    // Settings typed for the diesel file must come back with that file, and must reach the
    // gasoline file only as an offer that is applied on request or reset.
    void eachFileKeepsItsOwnSettingsAndOthersAreOnlyOffered() {
        const QString diesel = path(QStringLiteral("diesel.csv"));
        const QString gasoline = path(QStringLiteral("gasoline.csv"));
        write(diesel, kDieselFile);
        write(gasoline, kGasolineFile);
        auto window = makeWindow();
        SettingsPanel* panel = window->settingsPanel();
        window->open(diesel);
        settle(*window);
        choose(panel->engineBox(), SettingsPanel::tr("Diesel"));
        type(panel->valueBox(Quantity::Vh), QStringLiteral("3.0"));
        settle(*window);
        // The diesel run must have finished with the user's engine and Vh before the other file is
        // opened.
        QVERIFY(window->shownState()->outcome == BackgroundRun::Outcome::Finished);

        // another engine's file: what it says, nothing of the diesel's, which is offered
        window->open(gasoline);
        settle(*window);
        // The box stays at its first entry while the settings still carry Gasoline from the title,
        // so the diesel's choice did not carry over.
        QCOMPARE(panel->engineBox()->currentIndex(), 0);
        QVERIFY(valueOf(panel, Quantity::Vh).isEmpty());
        const CurveSettings used = panel->settings();
        QVERIFY(used.engine == calc::Engine::Gasoline); // from its title
        QVERIFY(!used.values[curve::Quantity::Vh]);     // its own Vh column
        // isVisibleTo checks visibility within the panel, whether or not the window itself is
        // shown.
        QVERIFY(panel->offerBar()->isVisibleTo(panel));
        QVERIFY(panel->offerLabel()->text().contains(QStringLiteral("3.0")));
        QVERIFY(panel->offerLabel()->accessibleDescription() == panel->offerLabel()->text());
        // its report says what the window showed for it, and who made it
        prompts_.saveName = path(QStringLiteral("gasoline.pdf"));
        // The export is waited for before the PDF is read, and any recorded error is printed if
        // the check fails.
        QVERIFY(window->exportReport(prompts_.saveName));
        window->waitForRuns();
        QVERIFY2(prompts_.errors.isEmpty(), qPrintable(prompts_.errors.join('\n')));
        QProcess pdfText;
        pdfText.start(QStringLiteral("pdftotext"), {prompts_.saveName, QStringLiteral("-")});
        QVERIFY(pdfText.waitForFinished(60000));
        // simplified joins pdftotext's line breaks and runs of spaces, so a phrase split across
        // lines still matches.
        const QString text = QString::fromUtf8(pdfText.readAllStandardOutput()).simplified();
        // 2.0 L comes from the gasoline file's own Vh column, and the absence of 3.0 L shows that
        // the diesel's typed Vh did not leak into this report.
        QVERIFY(text.contains(QStringLiteral("Displacement Vh 2.0 L")));
        QVERIFY(!text.contains(QStringLiteral("3.0 L")));
        QVERIFY(text.contains(QStringLiteral("fenquar-curve")) &&
                !text.contains(QStringLiteral("fenquar-batch")));
        // The report states its print rounding, with X to 8 decimals, and does not use the wording
        // that ties it to the calculator window.
        QVERIFY(text.contains(QStringLiteral("Rounded for print: X to 8 decimals;")));
        QVERIFY(!text.contains(QStringLiteral("as the calculator window")));

        // the first file again: as it was left
        window->open(diesel);
        settle(*window);
        // Reopening the diesel file restores both its engine choice and its typed Vh.
        QCOMPARE(panel->engineBox()->currentText(), SettingsPanel::tr("Diesel"));
        QCOMPARE(valueOf(panel, Quantity::Vh), QStringLiteral("3.0"));
        QVERIFY(!panel->offerBar()->isVisibleTo(panel));

        // taken when asked for; reset by the button
        window->open(gasoline);
        settle(*window);
        // Applying the offer fills in the diesel's 3.0. Reset then empties Vh and returns the
        // engine box to its first entry.
        QTest::mouseClick(panel->offerApplyButton(), Qt::LeftButton);
        settle(*window);
        QCOMPARE(valueOf(panel, Quantity::Vh), QStringLiteral("3.0"));
        QTest::mouseClick(panel->resetButton(), Qt::LeftButton);
        settle(*window);
        QVERIFY(valueOf(panel, Quantity::Vh).isEmpty());
        QCOMPARE(panel->engineBox()->currentIndex(), 0);
    }

    void aRestartAppliesNoOldSessionUnaskedAndBandsNeedTheirGroup() {
        {
            // an older window's settings: one engine, Vh and uncertainties for every file
            QSettings old(path(QStringLiteral("settings.ini")), QSettings::IniFormat);
            // clear drops keys left over from an earlier run of the suite. The end of this scope
            // destroys the QSettings object, which writes the keys to disk before the window is
            // made.
            old.clear();
            old.setValue(QStringLiteral("run/engine"), QStringLiteral("diesel"));
            old.setValue(QStringLiteral("run/Vh"), QStringLiteral("6.5"));
            old.setValue(QStringLiteral("uncertainty/t"), QStringLiteral("0.5"));
        }
        const QString file = path(QStringLiteral("restart.csv"));
        write(file, kDieselFile);
        auto window = makeWindow(false);
        SettingsPanel* panel = window->settingsPanel();
        window->open(file);
        settle(*window);
        const CurveSettings used = panel->settings();
        // None of the old engine, Vh or u_t reaches the file's settings unasked, but the offer
        // still names 6.5.
        QVERIFY(!used.engine && !used.values[curve::Quantity::Vh] &&
                !used.values[curve::Quantity::u_t]);
        QVERIFY(panel->offerBar()->isVisibleTo(panel));
        QVERIFY(panel->offerLabel()->text().contains(QStringLiteral("6.5")));
        QTest::mouseClick(panel->offerApplyButton(), Qt::LeftButton);
        settle(*window);
        // Because the offer included u_t, applying it opens the uncertainty group. The table then
        // gains a u_X column, and the chart's first row carries uncertainty values.
        QVERIFY(panel->uncertaintyToggle()->isChecked());
        QVERIFY(window->rowModel()->columnNamed("u_X") >= 0);
        QVERIFY(window->chart()->rows().rows.front().UX.size() > 0);

        // the group closed: no uncertainty reaches the run, the table or the chart
        QTest::mouseClick(panel->uncertaintyToggle(), Qt::LeftButton);
        // Clicking the toggle closes the group.
        settle(*window);
        QVERIFY(!panel->settings().values[curve::Quantity::u_t]);
        QCOMPARE(window->rowModel()->columnNamed("u_X"), -1);
        QVERIFY(window->chart()->rows().rows.front().UX.empty());
        QCOMPARE(valueOf(panel, Quantity::u_t), QStringLiteral("0.5")); // kept for reopening
    }

    void theWheelOverAnUnfocusedBoxScrollsThePanel() {
        auto window = makeWindow();
        // At 480 pixels high the panel overflows its scroll area, so the bar's maximum must be
        // above zero before the wheel can be tested.
        window->resize(1024, 480);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        SettingsPanel* panel = window->settingsPanel();
        QScrollBar* bar = window->panelArea()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // The table takes focus, so neither of the boxes under the wheel is focused.
        window->table()->setFocus();
        // Sends a wheel event at the box's centre. A delta of -120 is one notch turned toward the
        // user, which scrolls down.
        const auto wheel = [](QWidget* box, int delta = -120) {
            const QPointF at(box->width() / 2.0, box->height() / 2.0);
            QWheelEvent event(at, box->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(box, &event);
        };
        QSpinBox* header = panel->headerLineBox();
        QComboBox* n = panel->columnBox(Quantity::n);
        const int line = header->value();
        const int column = n->currentIndex();
        // The static_cast gives the initializer list a single element type. For each box the
        // panel's bar must move down, and the box's own value is checked afterwards to be
        // unchanged.
        for (QWidget* box : {static_cast<QWidget*>(header), static_cast<QWidget*>(n)}) {
            const int before = bar->value();
            wheel(box);
            QVERIFY2(bar->value() > before, box->metaObject()->className());
        }
        QCOMPARE(header->value(), line);
        QCOMPARE(n->currentIndex(), column);
        // focused, the box takes the wheel
        header->setFocus();
        // Once focused, the spin box takes a +120 notch itself, so its value changes.
        wheel(header, 120);
        QVERIFY(header->value() != line);
    }

    void theResultsComeFirstInTheWindowsWordsAsTheReportRoundsThem() {
        const QString diesel = path(QStringLiteral("rounding.csv"));
        // The file starts with two "name: value" lines ahead of the diesel CSV, and only the 2
        // data rows become rows.
        write(diesel, "机型: 柴油机\n排量: 6.5 L\n" + kDieselFile);
        auto window = makeWindow();
        window->open(diesel);
        settle(*window);
        const SortedRows* shown = window->sortedRows();
        QVERIFY(shown->rowCount() == 2);
        // Column 0 is X. It is shown under the window's long heading, while kFullTextRole gives
        // the bare CSV name.
        QCOMPARE(shown->headerData(0, Qt::Horizontal).toString(),
                 RowModel::tr("X, correction factor"));
        QCOMPARE(shown->headerData(0, Qt::Horizontal, kFullTextRole).toString(),
                 QStringLiteral("X"));
        // Finds the value by CSV column name in the source model and maps it through the proxy, so
        // the check holds whatever column order the proxy shows.
        const auto cell = [&](const char* csvName, int role = Qt::DisplayRole) {
            const int source = window->rowModel()->columnNamed(csvName);
            return shown->mapFromSource(window->rowModel()->index(0, source)).data(role).toString();
        };
        // Each result shows one decimal more than its measured column: Pe 75.40 has 2 decimals so
        // Peo shows 3, and Me 720 has none so Meo shows 1. The tooltip and the full-text role keep
        // every digit.
        QCOMPARE(cell("X"), QStringLiteral("1.01955640"));
        QCOMPARE(cell("Peo"), QStringLiteral("76.875")); // Pe has 2 decimals
        QCOMPARE(cell("Meo"), QStringLiteral("734.1"));  // Me has none
        QCOMPARE(cell("Peo", Qt::ToolTipRole), QStringLiteral("76.8745527982712"));
        QCOMPARE(cell("Peo", kFullTextRole), QStringLiteral("76.8745527982712"));
        // every result is left of every input column
        int lastResult = -1, firstInput = shown->columnCount();
        // lastResult ends at the rightmost result column and firstInput at the leftmost input
        // column, so results come first only if lastResult is the smaller of the two.
        for (int column = 0; column < shown->columnCount(); ++column) {
            if (window->rowModel()->resultOf(shown->sourceColumn(column)))
                lastResult = column;
            else
                firstInput = std::min(firstInput, column);
        }
        QVERIFY(lastResult >= 0 && lastResult < firstInput);
        // The column just left of the last result must be Advice.
        const QString advice = shown->headerData(lastResult - 1, Qt::Horizontal).toString();
        QCOMPARE(advice, RowModel::tr("Advice"));

        // a gasoline factor too: 8 decimals as the report prints it, not cut to "0.…"
        const QString gasoline = path(QStringLiteral("gasoline-rounding.csv"));
        write(gasoline, kGasolineFile);
        window->open(gasoline);
        settle(*window);
        const QString X = cell("X");
        // The gasoline X keeps 8 decimals: one digit, the point and eight decimals make 10
        // characters. Column 0 must be at least that text's width, so it is not elided.
        QCOMPARE(X.size(), 10);
        QVERIFY(window->table()->columnWidth(0) >=
                window->table()->fontMetrics().horizontalAdvance(X));
    }

    void aFifoOrADeviceIsRefusedByNameAtOnce() {
        // neither is opened: a FIFO nobody writes would hold the read, /dev/zero never ends
        const QString fifo = path(QStringLiteral("bench.fifo"));
        // mkfifo returns 0 on success. Nothing ever opens this FIFO for writing.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const struct {
            QString input, kind;
        } cases[] = {{fifo, QStringLiteral("FIFO")},
                     {QStringLiteral("/dev/zero"), QStringLiteral("device")}};
        // Each case gets a fresh window. open still returns true; the refusal shows up as one
        // error naming the path and its kind, with no file left current.
        for (const auto& c : cases) {
            auto window = makeWindow();
            QElapsedTimer clock;
            clock.start();
            QVERIFY(window->open(c.input));
            QTRY_VERIFY_WITH_TIMEOUT(!window->running(), 3000);
            // Finishing within two seconds shows that neither input was read until blocked or
            // endlessly.
            QVERIFY(clock.elapsed() < 2000);
            QTRY_COMPARE(prompts_.errors.size(), 1);
            QVERIFY2(prompts_.errors.front().contains(c.input) &&
                         prompts_.errors.front().contains(c.kind),
                     qPrintable(prompts_.errors.front()));
            QVERIFY(window->currentFile().isEmpty());
        }
    }

    void aFileThatChangesWhileReadIsRefused() {
        const QString input = path(QStringLiteral("growing.csv"));
        {
            QFile file(input);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("n,Gf,t,P,Pw,r,Vh,engine\n");
            // 400000 rows keep the read busy long enough for the append below to land while the
            // run is still going.
            for (int i = 0; i < 400000; ++i)
                file.write("1000,13.6,26.8,99.62,1.62,1.04,6.5,diesel\n");
        }
        auto window = makeWindow();
        QVERIFY(window->open(input));
        // rows shown: the run has taken the file's size and time
        QTRY_VERIFY_WITH_TIMEOUT(window->rowModel()->rowCount() > 0, 5000);
        // The run must still be going here, or the append would change nothing that is being read.
        QVERIFY(window->running());
        {
            QFile file(input);
            QVERIFY(file.open(QIODevice::Append));
            file.write("1400,22.0,28.3,99.58,1.66,1.38,6.5,diesel\n");
        }
        settle(*window);
        QTRY_COMPARE(prompts_.errors.size(), 1);
        QVERIFY2(prompts_.errors.front().contains(QStringLiteral("changed while it was read")),
                 qPrintable(prompts_.errors.front()));
        QVERIFY(window->currentFile().isEmpty());
    }

    void thePanelReadsToAScreenReaderAndByKeyboard() {
        const QString file = path(QStringLiteral("keyboard.csv"));
        write(file, kDieselFile);
        auto window = makeWindow();
        window->resize(1024, 600);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->open(file);
        settle(*window);
        SettingsPanel* panel = window->settingsPanel();
        // Each status label copies its text into accessibleDescription, so a screen reader speaks
        // the same words.
        for (QLabel* label : {panel->foundLabel(), panel->commandLabel(), window->summaryLabel()}) {
            QVERIFY(!label->text().isEmpty());
            QCOMPARE(label->accessibleDescription(), label->text());
        }
        // the engine's own label, with a mnemonic
        bool labelled = false;
        // Some label must have the engine box as its buddy and an ampersand in its text; Qt turns
        // the ampersand into an Alt shortcut that focuses the buddy.
        for (QLabel* label : panel->findChildren<QLabel*>())
            labelled = labelled || (label->buddy() == panel->engineBox() &&
                                    label->text().contains(QLatin1Char('&')));
        QVERIFY(labelled);
        // Tab goes down the rows
        QWidget* at = panel->encodingBox();
        int y = -1;
        // Walks the focus chain from the encoding box, for at most 40 steps or until it leaves the
        // panel. Each visible widget that takes Tab focus must sit no higher than the previous
        // one.
        for (int steps = 0; steps < 40 && panel->isAncestorOf(at); ++steps) {
            const int top = at->mapTo(panel, QPoint(0, 0)).y();
            if (at->isVisibleTo(panel) && at->focusPolicy() & Qt::TabFocus) {
                QVERIFY2(top >= y, qPrintable(at->accessibleName()));
                y = top;
            }
            at = at->nextInFocusChain();
        }
        // a mnemonic brings its box into view
        QScrollBar* bar = window->panelArea()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // Scrolling to the top first means the viewport check below tests that the shortcut
        // brought tw's box into view.
        bar->setValue(0);
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::AltModifier); // tw
        QCOMPARE(QApplication::focusWidget(), panel->columnBox(Quantity::tw));
        const QRect visible = window->panelArea()->viewport()->rect();
        const QPoint where =
            panel->columnBox(Quantity::tw)->mapTo(window->panelArea()->viewport(), QPoint(0, 0));
        QVERIFY(visible.contains(where));

        // a long message keeps its line's height: the boxes below stay where they are
        const int boxAt = panel->encodingBox()->mapTo(panel, QPoint(0, 0)).y();
        choose(panel->columnBox(Quantity::Gf), SettingsPanel::tr("Not used"));
        settle(*window);
        QVERIFY(!panel->problemLabel()->text().isEmpty());
        QCOMPARE(panel->problemLabel()->accessibleDescription(), panel->problemLabel()->text());
        QCOMPARE(panel->encodingBox()->mapTo(panel, QPoint(0, 0)).y(), boxAt);
    }

    void theChartsTextHasTheWindowsSizeAndItsAxesTheData() {
        const QString file = path(QStringLiteral("chart.csv"));
        write(file, kGasolineFile);
        auto window = makeWindow();
        window->resize(1024, 768);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->open(file);
        settle(*window);
        ChartView* chart = window->chart();
        // The chart is measured only once it reports that it has been drawn.
        QTRY_VERIFY(chart->drawn());
        // the page's 7-unit labels come out near the window's font size
        QVERIFY(7 * chart->scale() >= 0.8 * QFontInfo(chart->font()).pixelSize());
        // a curve from 1000 to 6000 r/min fills the width: its first point is near the left
        window->table()->setCurrentIndex(window->sortedRows()->index(0, 0));
        const std::vector<QPointF> first = chart->markedPoints();
        QVERIFY(!first.empty());
        QVERIFY(first.front().x() < chart->width() * 0.2);
        // the tip names the row as the table does
        QVERIFY(chart->figuresOf(0).startsWith(
            ChartView::tr("Row %1 (line %2 of the file)").arg(1).arg(3)));
    }

    void qtsOwnWordsAreChineseToo() {
        // Loading Chinese returns true and translates Qt's own words, such as Cancel. Asking for
        // English returns false, and the untranslated source text comes back.
        QVERIFY(useQtTranslations(words::Language::Chinese));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
        QVERIFY(!useQtTranslations(words::Language::English));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }

    void theGuideOpensOnF1() {
        auto window = makeWindow();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // F1 on the active window must create a QTextBrowser named guide whose text states the
        // settings rule.
        QTest::keyClick(window.get(), Qt::Key_F1);
        auto* guide = window->findChild<QTextBrowser*>(QStringLiteral("guide"));
        QVERIFY(guide);
        QVERIFY(guide->toPlainText().contains(QStringLiteral("Settings belong to the file")));
    }
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // English is set before the tests run, so every expected string in them is the English one.
    words::use(words::Language::English);
    CurveWindowFilesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_curve_window_files.moc"
