// Every choice in the curve window itself: a refused column resolved in the panel, a
// message that names the control (never an option), a gasoline file asked only for its
// engine (also by a workbook's own title row), a file that is no curve refused, a
// workbook's sheet chosen in the window, a choice the file cannot be read with undone.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "curve_window.h"
#include "prompts.h"
#include "row_model.h"
#include "settings_panel.h"
#include "window_fixture.h"
#include "words.h"

using namespace curveui;
using namespace curveui::testing;
using curve::Quantity;

namespace {

void choose(QComboBox* box, const QString& text) {
    QVERIFY(box);
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// a diesel's rows; the header is the test's
const QByteArray kDieselRows = "1000,13.6,75.40,720,1.04,26.8,99.62,1.62,diesel,6.5\n"
                               "1400,22.0,129.02,880,1.38,28.3,99.58,1.66,diesel,6.5\n";

} // namespace

class CurveWindowChoicesTest : public QObject, WindowFixture<QuietPrompts> {
    Q_OBJECT

    static BackgroundRun::Outcome outcome(const CurveWindow& window) {
        return window.shownState() ? window.shownState()->outcome : BackgroundRun::Outcome::Failed;
    }
    // the message line, which names a control and no option
    static QString problem(const CurveWindow& window) {
        const QString text = window.settingsPanel()->problemLabel()->text();
        [&] { QVERIFY2(!text.contains(QStringLiteral("--")), qPrintable(text)); }();
        return text;
    }

private slots:
    void initTestCase() { QVERIFY(folder_.isValid()); }

    // each refused column, resolved through the panel alone
    void aRefusedColumnIsResolvedInThePanel_data() {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("column"); // the refused one
        QTest::addColumn<QString>("choice"); // under 列
        QTest::addColumn<QString>("said");   // in the message line
        QTest::newRow("another unit, right after all")
            << QByteArray("n,Gf [g/s],Pe,Me,r,t,P,Pw,engine,Vh") << "Gf [g/s]"
            << SettingsPanel::tr("Take for %1").arg("Gf") << "in g/s, not in kg/h";
        QTest::newRow("a word of t beside t: the word's column taken")
            << QByteArray("n,Gf,Pe,Me,r,温度1,P,Pw,engine,Vh,t") << "温度1"
            << SettingsPanel::tr("Take for %1").arg("t") << "has the word for t";
        QTest::newRow("a second Pw passed through")
            << QByteArray("n,Gf,Pe,Me,r,t,P,Pw,engine,Vh,Pw [kPa]") << "Pw [kPa]"
            << SettingsPanel::tr("Not used") << "both give Pw";
    }
    void aRefusedColumnIsResolvedInThePanel() {
        QFETCH(QByteArray, header);
        QFETCH(QString, column);
        QFETCH(QString, choice);
        QFETCH(QString, said);
        QByteArray rows = kDieselRows;
        if (header.endsWith(",t"))
            rows.replace("diesel,6.5\n", "diesel,6.5,20\n");
        if (header.endsWith("[kPa]"))
            rows.replace("diesel,6.5\n", "diesel,6.5,1.7\n");
        const QString file = path(QStringLiteral("refused.csv"));
        write(file, header + '\n' + rows);
        auto window = makeWindow();
        SettingsPanel* panel = window->settingsPanel();
        QVERIFY(window->open(file));
        settle(*window);
        QCOMPARE(outcome(*window), BackgroundRun::Outcome::Failed);
        const QString text = problem(*window);
        QVERIFY2(text.contains(said) && text.contains(QStringLiteral("Columns")), qPrintable(text));
        QVERIFY(panel->columnChoices()->isVisibleTo(panel));
        choose(panel->columnChoice(column), choice);
        settle(*window);
        QCOMPARE(outcome(*window), BackgroundRun::Outcome::Finished);
        QVERIFY(problem(*window).isEmpty());
        // the choice stays where it was made, and the same run is written for the command line
        QCOMPARE(panel->columnChoice(column)->currentText(), choice);
        QVERIFY(panel->commandLabel()->text().contains(QStringLiteral("--")));
    }

    // a quantity's box set to 不使用 passes its refused column through as well
    void notUsedForAQuantityPassesItsRefusedColumnThrough() {
        const QString file = path(QStringLiteral("gf.csv"));
        write(file, "n,Gf [g/s],Pe,Me,r,t,P,Pw,engine,Vh\n" + kDieselRows);
        auto window = makeWindow();
        SettingsPanel* panel = window->settingsPanel();
        QVERIFY(window->open(file));
        settle(*window);
        choose(panel->columnBox(Quantity::Gf), SettingsPanel::tr("Not used"));
        settle(*window);
        // a diesel needs Gf: the message says so in the window's words
        QCOMPARE(
            problem(*window),
            SettingsPanel::tr("A diesel needs %1: choose its column.").arg(QStringLiteral("Gf")));
    }

    void aGasolineFileIsAskedOnlyForItsEngine() {
        const QString file = path(QStringLiteral("gasoline.csv"));
        write(file, "n,Pe,Me,t,P,Pw\n"
                    "1000,20.5,195.8,24.0,100.2,1.4\n"
                    "6000,98.6,157.0,24.5,100.1,1.4\n");
        auto window = makeWindow();
        SettingsPanel* panel = window->settingsPanel();
        QVERIFY(window->open(file));
        settle(*window);
        QCOMPARE(problem(*window),
                 SettingsPanel::tr("Choose the engine, gasoline or diesel, under “Engine”."));
        choose(panel->engineBox(), SettingsPanel::tr("Gasoline"));
        settle(*window);
        QCOMPARE(outcome(*window), BackgroundRun::Outcome::Finished);
        // a diesel is asked for what its formula needs
        choose(panel->engineBox(), SettingsPanel::tr("Diesel"));
        settle(*window);
        const QString text = problem(*window);
        QVERIFY(text.contains(QStringLiteral("needs r")) && text.contains(QStringLiteral("Vh")));

        // in Chinese, with the control's name
        words::use(words::Language::Chinese);
        auto chinese = makeWindow();
        QVERIFY(chinese->open(file));
        settle(*chinese);
        QCOMPARE(problem(*chinese), QStringLiteral("请在「发动机」中选择汽油机或柴油机。"));
        words::use(words::Language::English);
    }

    // a workbook's own title row says the engine, as a CSV's title line does
    void aWorkbooksTitleRowGivesTheEngine() {
        const QString csv = path(QStringLiteral("titled.csv"));
        write(csv, "某汽油机外特性试验\n"
                   "n,Pe,Me,t,P,Pw\n"
                   "1000,20.5,195.8,24.0,100.2,1.4\n");
        const QString book = path(QStringLiteral("titled.xlsx"));
        QProcess convert;
        convert.start(QStringLiteral("ssconvert"), {csv, book});
        QVERIFY(convert.waitForFinished(60000));
        QCOMPARE(convert.exitCode(), 0);
        auto window = makeWindow();
        QVERIFY(window->open(book));
        settle(*window);
        QCOMPARE(outcome(*window), BackgroundRun::Outcome::Finished);
        QVERIFY(window->settingsPanel()->settings().engine == calc::Engine::Gasoline);
    }

    // a cover sheet first: the sheet with the header is read, and the others chosen
    void aWorkbooksSheetIsChosenInTheWindow() {
        const QString cover = path(QStringLiteral("cover.csv"));
        write(cover, "封面\n试验报告\n");
        const QByteArray header = "汽油机外特性试验\nn,Pe,Me,t,P,Pw\n";
        const QString first = path(QStringLiteral("run1.csv"));
        write(first, header + "1000,20.5,195.8,24.0,100.2,1.4\n");
        const QString second = path(QStringLiteral("run2.csv"));
        write(second, header + "2000,40.5,193.8,24.0,100.2,1.4\n"
                               "3000,60.5,192.8,24.0,100.2,1.4\n");
        const QString book = path(QStringLiteral("sheets.xlsx"));
        QProcess merge;
        merge.start(QStringLiteral("ssconvert"),
                    {QStringLiteral("--merge-to=") + book, cover, first, second});
        QVERIFY(merge.waitForFinished(60000));
        QCOMPARE(merge.exitCode(), 0);

        auto window = makeWindow();
        SettingsPanel* panel = window->settingsPanel();
        QVERIFY(window->open(book));
        settle(*window);
        QVERIFY2(prompts_.errors.isEmpty(), qPrintable(prompts_.errors.join('\n')));
        QVERIFY2(outcome(*window) == BackgroundRun::Outcome::Finished,
                 qPrintable(panel->problemLabel()->text()));
        QVERIFY(panel->sheetBox()->isVisibleTo(panel));
        QCOMPARE(panel->sheetBox()->currentText(), QStringLiteral("run1.csv"));
        QCOMPARE(window->shownState()->summary.rows, std::size_t{1});
        QVERIFY(panel->outputSheetLabel()->text().contains(QStringLiteral("“run1.csv”")));
        QVERIFY(panel->commandLabel()->text().contains(QStringLiteral("--sheet run1.csv")));

        choose(panel->sheetBox(), QStringLiteral("run2.csv"));
        settle(*window);
        QCOMPARE(outcome(*window), BackgroundRun::Outcome::Finished);
        QCOMPARE(window->shownState()->summary.rows, std::size_t{2});
        QVERIFY(panel->outputSheetLabel()->text().contains(QStringLiteral("“run2.csv”")));
        // every sheet stays offered once one is asked for
        QCOMPARE(panel->sheetBox()->count(), 4);
    }

    // fm, be and beo as the report's table prints them; the full figure in the tip
    void fmAndBeAreShownAsTheReportPrintsThem() {
        const QString file = path(QStringLiteral("diesel.csv"));
        write(file, "n,Gf,Pe,Me,r,t,P,Pw,engine,Vh\n" + kDieselRows);
        auto window = makeWindow();
        QVERIFY(window->open(file));
        settle(*window);
        QCOMPARE(outcome(*window), BackgroundRun::Outcome::Finished);
        const RowModel* model = window->rowModel();
        int checked = 0;
        for (int column = 0; column < model->columnCount(); ++column) {
            const std::optional<curve::ResultColumn> result = model->resultOf(column);
            const int decimals =
                result == curve::ResultColumn::fm                                         ? 4
                : result == curve::ResultColumn::be || result == curve::ResultColumn::beo ? 1
                                                                                          : -1;
            if (decimals < 0)
                continue;
            const QModelIndex cell = model->index(0, column);
            const QString shown = model->data(cell).toString();
            const QString full = model->data(cell, kFullTextRole).toString();
            QCOMPARE(shown.size() - shown.indexOf(QLatin1Char('.')) - 1, decimals);
            QVERIFY2(full.size() > shown.size(), qPrintable(full));
            QVERIFY(model->data(cell, Qt::ToolTipRole).toString().contains(full));
            ++checked;
        }
        QCOMPARE(checked, 3);
    }

    // ps beside Pw where Pw is computed: P − Pw* as the correction stored it
    void psIsShownBesideAComputedPw() {
        const QString file = path(QStringLiteral("psychrometer.csv"));
        write(file, "n,Gf,Pe,Me,r,t,P,td,tw,engine,Vh\n"
                    "1800,28.4,162.11,860,1.65,30.0,99.55,30.0,23.5,diesel,6.5\n");
        auto window = makeWindow();
        QVERIFY(window->open(file));
        settle(*window);
        QCOMPARE(outcome(*window), BackgroundRun::Outcome::Finished);
        const RowModel* model = window->rowModel();
        const int Pw = model->columnNamed("Pw_used");
        const int ps = model->columnNamed("ps_used");
        QVERIFY(Pw >= 0 && ps == Pw + 1);
        QCOMPARE(model->data(model->index(0, Pw)).toString(), QStringLiteral("2.47"));
        const QModelIndex cell = model->index(0, ps);
        QCOMPARE(model->data(cell).toString(), QStringLiteral("97.08"));
        QCOMPARE(model->data(cell, kFullTextRole).toString(), QStringLiteral("97.0800018310547"));
        QVERIFY(model->headerData(ps, Qt::Horizontal).toString().startsWith(QStringLiteral("ps*")));
    }

    void aFileThatIsNoCurveIsRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("said");
        QTest::newRow("prose") << QByteArray("Dear bench,\nthe power was good today.\n"
                                             "Speed and torque next week.\n")
                               << "names two of the run's quantities";
        static constexpr char kPngStart[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10";
        QByteArray binary(kPngStart, sizeof kPngStart - 1); // the NULs are part of it
        binary += QByteArray(200, '\x01');
        QTest::newRow("binary") << binary << "binary data";
    }
    void aFileThatIsNoCurveIsRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, said);
        const QString file = path(QStringLiteral("nocurve.txt"));
        write(file, bytes);
        auto window = makeWindow();
        QVERIFY(window->open(file));
        settle(*window);
        QCOMPARE(prompts_.errors.size(), 1);
        QVERIFY2(prompts_.errors.front().contains(QStringLiteral("not a measured curve")) &&
                     prompts_.errors.front().contains(said),
                 qPrintable(prompts_.errors.front()));
        QVERIFY(window->currentFile().isEmpty());
    }
    // a change the file cannot be read with: the results, the boxes and the file's kept
    // settings stay those of before, and the message line says why
    void aChoiceTheFileCannotBeReadWithIsUndone() {
        const QString file = path(QStringLiteral("gb18030.csv"));
        // 汽油机试验 in GB18030: no UTF-8
        write(file, "\xc6\xfb\xd3\xcd\xbb\xfa\xca\xd4\xd1\xe9\n"
                    "n,Pe,Me,t,P,Pw\n"
                    "1000,20.5,195.8,24.0,100.2,1.4\n");
        auto window = makeWindow();
        SettingsPanel* panel = window->settingsPanel();
        QVERIFY(window->open(file));
        settle(*window);
        QCOMPARE(outcome(*window), BackgroundRun::Outcome::Finished);
        const CurveSettings before = panel->settings();

        choose(panel->encodingBox(), QStringLiteral("UTF-8"));
        settle(*window);
        QCOMPARE(prompts_.errors.size(), 1);
        QCOMPARE(outcome(*window), BackgroundRun::Outcome::Finished);
        QCOMPARE(window->shownState()->summary.rows, std::size_t{1});
        QCOMPARE(panel->encodingBox()->currentIndex(), 0);
        QVERIFY(panel->settings().encoding == before.encoding);
        QVERIFY2(problem(*window).startsWith(QStringLiteral("The change was not applied: ")),
                 qPrintable(problem(*window)));
        // what resolves it is said as the panel's control
        QVERIFY2(problem(*window).endsWith(
                     SettingsPanel::tr("line %1: not valid %2, as chosen under “Encoding”; "
                                       "another encoding there may read it")
                         .arg(QStringLiteral("1"), QStringLiteral("UTF-8"))),
                 qPrintable(problem(*window)));

        // opened again, the file has the settings its results were made with
        const QString other = path(QStringLiteral("other.csv"));
        write(other, "n,Gf,Pe,Me,r,t,P,Pw,engine,Vh\n" + kDieselRows);
        QVERIFY(window->open(other));
        settle(*window);
        QVERIFY(window->open(file));
        settle(*window);
        QCOMPARE(prompts_.errors.size(), 1);
        QCOMPARE(window->currentFile(), file);
        QCOMPARE(panel->encodingBox()->currentIndex(), 0);
    }
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    words::use(words::Language::English);
    CurveWindowChoicesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_curve_window_choices.moc"
