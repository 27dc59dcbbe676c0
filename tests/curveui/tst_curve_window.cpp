// The curve window through its widgets: what it saves is byte for byte what
// fenquar-batch writes for the same settings, its table and chart show the
// rows' figures, a file it cannot read leaves it as it was, a long run stops
// on request, and a file dropped on it opens.

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <iconv.h>

#include <map>
#include <sstream>

#include "chart_view.h"
#include "csv.h"
#include "curve_window.h"
#include "identification_dialog.h"
#include "prompts.h"
#include "row_model.h"
#include "run_rows.h"
#include "settings_panel.h"
#include "window_fixture.h"
#include "words.h"
#include "xlsx_reader.h"

using namespace curveui;
using namespace curveui::testing;
using curve::Quantity;

namespace {

// A Prompts that never opens a box of its own: it records each error text and unsaved-results
// question, returns preset answers, and drives the real identification form. Tests set answer,
// saveName, typed and printedTo before the action that prompts, and read errors, questions and
// prefilled after it.
class RecordingPrompts final : public Prompts {
public:
    // Each text passed to showError, in order; most tests expect it to be empty after a run, and
    // the unreadable-file test expects exactly one entry that names the file.
    QStringList errors;
    // Each question askUnsaved was given; closing with Cancel is expected to ask exactly once.
    QStringList questions;
    // Returned for every question: Cancel keeps the window as it is, Discard lets another file
    // replace the results, and Save makes the window save to saveName first.
    Unsaved answer = Unsaved::Cancel;
    // Returned by every saveFileName call whatever its caption, filter or suggested name, so one
    // test can steer several exports in turn by changing it between them.
    QString saveName;
    // the report's form: what it was prefilled with, and what is typed into its fields
    std::vector<report::Identification> prefilled;
    // Keyed by the form's field index, so the fields are retyped in ascending index order; a field
    // with no entry keeps the text it was prefilled with.
    std::map<std::size_t, QString> typed;
    QString printedTo; // a PDF file instead of a printer

    // Only recorded, so no modal box stops the test.
    void showError(QWidget*, const QString& text) override { errors << text; }
    Unsaved askUnsaved(QWidget*, const QString& text) override {
        questions << text;
        return answer;
    }
    // Both open dialogs always answer as if cancelled: files reach the window through open() or a
    // drop instead.
    QString openFileName(QWidget*, const QString&) override { return {}; }
    QStringList openFileNames(QWidget*, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return saveName;
    }
    // The identification is copied into prefilled before anything is typed, so tests see what the
    // window itself proposed; the form is then shown without exec() and filled through its
    // widgets.
    bool askIdentification(QWidget* owner, report::Identification& id) override {
        prefilled.push_back(id);
        // the real form, filled in through its fields as a user does
        IdentificationDialog dialog(owner);
        dialog.setIdentification(id);
        dialog.show();
        for (const auto& [field, text] : typed) {
            QWidget* edit = dialog.field(field);
            // Select all, then Backspace, empties the prefilled text as a user would, so the
            // committed text replaces it rather than joining it.
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Backspace);
            // Chinese comes as an input method commits it
            QInputMethodEvent commit;
            // A commit string enters the whole text in a single event, as an input method does;
            // keyClicks would send it one key at a time instead.
            commit.setCommitString(text);
            QApplication::sendEvent(edit, &commit);
        }
        // The click goes to the real OK button, so the form's own accept path decides the result;
        // result() is checked afterwards and a rejected form returns false, as a cancelled one
        // does.
        QTest::mouseClick(dialog.buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        if (dialog.result() != QDialog::Accepted)
            return false;
        // The form's identification is written back through the reference, which is how the window
        // receives what was typed.
        id = dialog.identification();
        return true;
    }
    // An empty printedTo stands for a cancelled print dialog; otherwise the printer writes a PDF
    // to that path, which the report test turns back into text.
    bool choosePrinter(QWidget*, QPrinter& printer) override {
        if (printedTo.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printedTo);
        return true;
    }
    // The preview draws nothing, so its callback is never called here.
    void preview(QWidget*, QPrinter&, const std::function<void(QPrinter*)>&) override {}
};

// Converts UTF-8 bytes to GB18030 with iconv, to build input files in that encoding; the buffer
// starts at twice the input plus 16 bytes, e.g. 36 bytes for 10 input bytes.
QByteArray toGb18030(const QByteArray& utf8) {
    iconv_t converter = iconv_open("GB18030", "UTF-8");
    QByteArray out(utf8.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = static_cast<std::size_t>(utf8.size());
    char* o = out.data();
    std::size_t outLeft = static_cast<std::size_t>(out.size());
    iconv(converter, &in, &inLeft, &o, &outLeft);
    iconv_close(converter);
    // iconv lowers outLeft by each byte it writes, so subtracting what is left keeps just the
    // converted bytes: a 36-byte buffer with 12 left keeps 24.
    out.resize(out.size() - static_cast<qsizetype>(outLeft));
    return out;
}

// fenquar-batch's output for the same settings as the window's.
QByteArray batchOutput(const CurveSettings& settings, const QString& input, const QString& output,
                       const QStringList& more = {}) {
    // The command line starts from the settings' own batchArguments, then the extra options, then
    // the input and -o with the output, so window and command line differ only in what the
    // settings translate to.
    QStringList arguments;
    for (const std::string& argument : settings.batchArguments())
        arguments << QString::fromStdString(argument);
    arguments << more << input << QStringLiteral("-o") << output;
    QProcess batch;
    batch.start(QStringLiteral(FENQUAR_BATCH), arguments);
    // A timeout or an exit code above 1 only logs the arguments and standard error; the test then
    // compares whatever file exists, so a failed run shows as a mismatch or an empty result rather
    // than stopping here.
    if (!batch.waitForFinished(60000) || batch.exitCode() > 1)
        qWarning() << "fenquar-batch" << arguments << batch.readAllStandardError();
    // The answer is read back from the output path, not from the process's standard output.
    return readAll(output);
}

// A workbook's first sheet as the curve core reads it: a line of tab-joined cells per row.
QStringList sheetOf(const QByteArray& bytes) {
    // Each row becomes its number, a colon and its cells joined by tabs, e.g. row 2 holding n and
    // 1000 gives "2:n" followed by a tab and "1000"; two workbooks thus compare by rows and cells
    // even when their bytes differ.
    QStringList rows;
    xlsx::Reader reader(bytes.toStdString(), "");
    xlsx::Row row;
    while (reader.next(row)) {
        QStringList cells;
        for (const std::string& cell : row.cells)
            cells << QString::fromStdString(cell);
        rows << QString::number(row.number) + QLatin1Char(':') + cells.join(QLatin1Char('\t'));
    }
    return rows;
}

// Chooses the item with this text as a user does, with the arrow keys.
void choose(QComboBox* box, const QString& text) {
    // findText gives -1 when no item has this text, and the check below then fails the test with
    // the text as its message before any key is pressed.
    const int target = box->findText(text);
    QVERIFY2(target >= 0, qPrintable(text));
    box->setFocus();
    // Home goes to the first item, then Down moves one item per press until the target, so the box
    // emits its change signals as it would for a user; for the first item no Down is pressed.
    QTest::keyClick(box, Qt::Key_Home);
    while (box->currentIndex() < target)
        QTest::keyClick(box, Qt::Key_Down);
}

// Selects everything and deletes it before typing, so the field holds only the new text and each
// character arrives as a key press with the signals that brings.
void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the slot of the
// same name; makeWindow, settle, path, write, readAll, prompts_, settings_ and folder_ come from
// WindowFixture.
class CurveWindowTest : public QObject, WindowFixture<RecordingPrompts> {
    Q_OBJECT

    // A GB18030 export with a title line, semicolons, decimal commas, Chinese headers.
    QString gbkFile() {
        // Written anew into the test folder on each call: a title line comes before the Chinese
        // header, and the third data row leaves its sixth field empty.
        const QString name = path(QStringLiteral("bench-gbk.csv"));
        write(name, toGb18030("台架试验 2024-05-06\r\n"
                              "转速;耗油量;功率;扭矩;进气温度;大气压力;水蒸气分压;增压比\r\n"
                              "1000;13,6;75,40;720;26,8;99,62;1,62;1,04\r\n"
                              "1400;22,0;129,02;880;28,3;99,58;1,66;1,38\r\n"
                              "2000;31,2;176,98;845;31,2;99,54;;1,76\r\n"));
        return name;
    }

private slots:
    // Every test writes its files into folder_, so a temporary folder that could not be made stops
    // the run here.
    void initTestCase() { QVERIFY(folder_.isValid()); }

    // Each row pairs an input file with a named change made in the window after engine and Vh are
    // set; an empty change saves with the window's own choices.
    void savesWhatTheCommandLineWrites_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("change");
        const QString example = QStringLiteral(FENQUAR_EXAMPLES "/full-load-curve.csv");
        QTest::newRow("example, diesel 6.5 L") << example << QString();
        QTest::newRow("example, t column passed by, t given") << example << "no t column";
        QTest::newRow("example, uncertainties") << example << "uncertainties";
        QTest::newRow("example, written as GB18030, sorted view") << example << "gb18030 sorted";
        QTest::newRow("GBK export, semicolons, decimal commas") << gbkFile() << QString();
        QTest::newRow("GBK export, Pw from Pe's column") << gbkFile() << "Pw from 功率";
        // The line under the header holds units, including a blank under r and the ° and ·
        // characters.
        const QString units = path(QStringLiteral("units.csv"));
        write(units, "n,Gf,Pe,Me,r,t,P,Pw\r\nr/min,kg/h,kW,N·m,,°C,kPa,kPa\r\n"
                     "1000,13.6,75.40,720,1.04,26.8,99.62,1.62\r\n"
                     "1400,22.0,129.02,880,1.38,28.3,99.58,1.66\r\n");
        QTest::newRow("a units line below the header") << units << QString();
        // the conditions above the curve name two quantities: taken for the header at first
        const QString conditions = path(QStringLiteral("conditions-above.csv"));
        write(conditions, "t,P\r\n26.8,99.62\r\nn,Gf,Pe,Me,r,Pw\r\n"
                          "1000,13.6,75.40,720,1.04,1.62\r\n1400,22.0,129.02,880,1.38,1.66\r\n");
        QTest::newRow("header line chosen") << conditions << "header line 3";
    }
    void savesWhatTheCommandLineWrites() {
        QFETCH(QString, input);
        QFETCH(QString, change);
        auto window = makeWindow();
        SettingsPanel* panel = window->settingsPanel();
        window->open(input);
        settle(*window);
        // the example has neither engine nor Vh: the run says so and waits for them
        QVERIFY(prompts_.errors.isEmpty());
        choose(panel->engineBox(), SettingsPanel::tr("Diesel"));
        type(panel->valueBox(Quantity::Vh), QStringLiteral("6.5"));
        settle(*window);
        if (change == QLatin1String("no t column")) {
            // With t's column set to Not used, a constant t of 25 is typed in its place.
            choose(panel->columnBox(Quantity::t), SettingsPanel::tr("Not used"));
            type(panel->valueBox(Quantity::t), QStringLiteral("25"));
        } else if (change == QLatin1String("uncertainties")) {
            // The uncertainty group starts hidden, and only the toggle shows it.
            QVERIFY(panel->uncertaintyGroup()->isHidden());
            QTest::mouseClick(panel->uncertaintyToggle(), Qt::LeftButton);
            QVERIFY(panel->uncertaintyGroup()->isVisible());
            type(panel->valueBox(Quantity::u_t), QStringLiteral("0.5"));
            type(panel->valueBox(Quantity::u_P), QStringLiteral("0.1"));
        } else if (change.startsWith(QLatin1String("gb18030"))) {
            // The output encoding changes only the saved bytes; the descending sort afterwards
            // checks that saving ignores the view's order.
            choose(panel->outputEncodingBox(), QStringLiteral("GB18030"));
            settle(*window);
            window->sortedRows()->sort(0, Qt::DescendingOrder);
        } else if (change == QLatin1String("Pw from 功率")) {
            // Pw is taken from the column whose header is the Chinese name that Pe has.
            choose(panel->columnBox(Quantity::Pw), QStringLiteral("功率"));
        } else if (change == QLatin1String("header line 3")) {
            // The header line found on opening is 1, and the box marks it with the found suffix.
            QCOMPARE(window->shownState()->found->headerLine, std::size_t(1));
            QCOMPARE(panel->headerLineBox()->text(),
                     QStringLiteral("1") + SettingsPanel::tr(" (found)"));
            panel->headerLineBox()->setFocus();
            // Two presses of Up step the box from 1 to 3.
            QTest::keyClick(panel->headerLineBox(), Qt::Key_Up);
            QTest::keyClick(panel->headerLineBox(), Qt::Key_Up);
            type(panel->valueBox(Quantity::t), QStringLiteral("26.8"));
            type(panel->valueBox(Quantity::P), QStringLiteral("99.62"));
        }
        settle(*window);
        // On failure the message is the run's failure text, or empty when no state is shown at
        // all.
        QVERIFY2(window->shownState() &&
                     window->shownState()->outcome == BackgroundRun::Outcome::Finished,
                 qPrintable(window->shownState()
                                ? QString::fromStdString(window->shownState()->failure)
                                : QString()));
        QVERIFY(window->rowModel()->rowCount() > 0);
        if (change == QLatin1String("header line 3")) {
            QCOMPARE(window->shownState()->found->headerLine, std::size_t(3));
            QCOMPARE(panel->headerLineBox()->text(), QStringLiteral("3"));
        }

        // Taken after every change, so fenquar-batch runs with exactly the settings the window
        // used.
        const CurveSettings settings = panel->settings();
        const QString saved = path(QStringLiteral("window.csv"));
        // waitForRuns comes before the check so a save still going on in the background has ended;
        // a finished save clears the unsaved flag.
        QVERIFY(window->saveResults(saved));
        window->waitForRuns();
        QVERIFY(!window->unsavedResults());
        const QByteArray expected = batchOutput(settings, input, path(QStringLiteral("batch.csv")));
        QVERIFY(!expected.isEmpty());
        // Compared byte for byte, so encoding, separators and line endings must all match.
        QCOMPARE(readAll(saved), expected);
        QVERIFY(prompts_.errors.isEmpty());
        // a workbook by its name, as -o FILE.xlsx makes it (its creation time aside)
        const QString workbook = path(QStringLiteral("window.xlsx"));
        QVERIFY(window->saveResults(workbook));
        window->waitForRuns();
        const QByteArray batchWorkbook =
            batchOutput(settings, input, path(QStringLiteral("batch.xlsx")));
        // The workbooks are compared through sheetOf, which leaves their creation times out; the
        // next check stops two empty reads from passing as equal.
        QCOMPARE(sheetOf(readAll(workbook)), sheetOf(batchWorkbook));
        QVERIFY(!sheetOf(batchWorkbook).isEmpty());

        // the table is the same rows (in UTF-8), whatever order the view shows
        RowModel* model = window->rowModel();
        // A UTF-8 copy of the settings gives the text the table holds, whatever output encoding
        // the window writes.
        const QString expectedText = QString::fromUtf8(batchOutput(
            [&] {
                CurveSettings utf8 = settings;
                utf8.outputEncoding = text::Encoding::Utf8;
                return utf8;
            }(),
            input, path(QStringLiteral("batch-utf8.csv"))));
        QStringList lines =
            expectedText.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
        // headerLine counts from 1, so lines before the header are dropped and lines[0] becomes
        // the header: with headerLine 3, two lines go.
        const int headerAt = static_cast<int>(window->shownState()->found->headerLine) - 1;
        lines = lines.mid(headerAt);
        // One table row for each line after the header.
        QCOMPARE(model->rowCount(), lines.size() - 1);
        // Table row r, its cells taken under kFullTextRole and joined with the run's own
        // separator, must equal line r + 1; rows are read from the model, in file order, not from
        // the sorted view.
        const QChar separator = QChar(model->rows()->separator());
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data(kFullTextRole).toString();
            QCOMPARE(cells.join(separator), lines[row + 1]);
        }
        // the chart's rows are the table's, figure for figure
        const ChartRows& chart = window->chart()->rows();
        QVERIFY(!chart.rows.empty());
        const int X = model->columnNamed("X");
        for (std::size_t i = 0; i < chart.rows.size(); ++i)
            QCOMPARE(chart.rows[i].X, model->field(static_cast<int>(chart.records[i]), X));
    }

    // a change while a recalculation over the kept records is showing its first rows: that
    // run's rows give way, and the table ends with the newest settings' figures, fenquar-batch's
    void aChangeDuringARecalculationEndsWithTheNewestFigures() {
        // 200000 rows whose fields cycle with different periods, e.g. row 1601 gives n 1001, Gf
        // 18.6, Pe 116.40 and Me 861; engine and Vh are columns, so the first run needs nothing
        // from the panel.
        const QString input = path(QStringLiteral("long.csv"));
        {
            QByteArray curve = "n,Gf,Pe,Me,r,t,P,Pw,engine,Vh\n";
            for (int i = 0; i < 200000; ++i)
                curve += QByteArray::number(1000 + i % 1600) + ',' +
                         QByteArray::number(13 + i % 19) + ".6," +
                         QByteArray::number(75 + i % 120) + ".40," +
                         QByteArray::number(700 + i % 180) + ",1.38,28.3,99.58,1.66,diesel,6.5\n";
            write(input, curve);
        }
        auto window = makeWindow();
        window->open(input);
        settle(*window);
        SettingsPanel* panel = window->settingsPanel();
        QTest::mouseClick(panel->uncertaintyToggle(), Qt::LeftButton);
        // setText on its own does not report a change, so changed is emitted by hand to start the
        // recalculation at once.
        panel->valueBox(Quantity::u_t)->setText(QStringLiteral("0.5"));
        emit panel->changed();
        // its first rows shown (the results gain u_X), the run still going
        QTRY_VERIFY(window->rowModel()->columnNamed("u_X") >= 0);
        QVERIFY(window->running());
        // Me's column is given up mid-run; after settling, an Me column must still be in the
        // results, and the table must match a fresh batch run with these newest settings.
        choose(panel->columnBox(Quantity::Me), SettingsPanel::tr("Not used"));
        settle(*window);
        QCOMPARE(window->shownState()->outcome, BackgroundRun::Outcome::Finished);
        QVERIFY(window->rowModel()->columnNamed("Me") >= 0); // computed from Pe and n
        const QString expected = QString::fromUtf8(
            batchOutput(panel->settings(), input, path(QStringLiteral("long-batch.csv"))));
        const QStringList lines = expected.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const RunRows* rows = window->rowModel()->rows();
        // lines[0] is the header, so RunRows row r is compared with line r + 1, its fields joined
        // by commas.
        QCOMPARE(static_cast<qsizetype>(rows->rowCount()), lines.size() - 1);
        for (std::size_t row = 0; row < rows->rowCount(); ++row) {
            QStringList cells;
            for (const std::string& field : rows->fields(row))
                cells << QString::fromStdString(field);
            QCOMPARE(cells.join(QLatin1Char(',')), lines[static_cast<qsizetype>(row) + 1]);
        }
    }

    // The second row leaves Gf empty, so its error field starts with "Gf:", that reason is its
    // tooltip and it gets a background; the first row's error field stays empty.
    void tableMarksFailedRowsAndCopiesAsTabSeparated() {
        const QString input = path(QStringLiteral("failing.csv"));
        write(input, "n,Gf,t,P,Pw,r,Vh,engine,note\n"
                     "1000,13.6,26.8,99.62,1.62,1.04,6.5,diesel,\"a, b\"\n"
                     "1200,,27.5,99.60,1.64,1.22,6.5,diesel,x\n");
        auto window = makeWindow();
        window->open(input);
        settle(*window);
        RowModel* model = window->rowModel();
        QCOMPARE(model->rowCount(), 2);
        const int error = model->columnNamed("error");
        QVERIFY(error >= 0);
        QVERIFY(model->field(0, error).empty());
        const QString reason = QString::fromStdString(model->field(1, error));
        QVERIFY(reason.startsWith(QLatin1String("Gf:")));
        QCOMPARE(model->index(1, 0).data(Qt::ToolTipRole).toString(), reason);
        QVERIFY(model->index(1, 0).data(Qt::BackgroundRole).isValid());
        // The quoted note in the file is shown without its quotes.
        QCOMPARE(model->index(0, model->columnNamed("note")).data().toString(),
                 QStringLiteral("a, b"));

        // the input's n and Gf, shown after the results: copied under their names
        QTableView* table = window->table();
        SortedRows* sorted = window->sortedRows();
        // n is found through the view, since the input's columns are shown after the results; the
        // selection runs from it to the next column over both rows.
        const QModelIndex n = sorted->mapFromSource(model->index(0, 0));
        table->setFocus();
        table->selectionModel()->select(QItemSelection(n, sorted->index(1, n.column() + 1)),
                                        QItemSelectionModel::ClearAndSelect);
        QTest::keySequence(window.get(), QKeySequence::Copy);
        // Copy gives a line of column names, then each row, all tab-separated; the missing Gf is
        // an empty cell and every line ends in LF.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("n\tGf\n1000\t13.6\n1200\t\n"));
    }

    // the view keeps no order of its own until a sort: rows that come after one follow it
    // in the file's order, and the file's order again maps each row to itself
    void rowsComingAfterASortFollowIt() {
        // A model over three rows whose notes are c, a and b, viewed through SortedRows without a
        // window.
        auto rows = std::make_shared<RunRows>(',');
        const std::vector<std::string_view> names = {"n", "note"};
        rows->setHeader(names, {});
        const auto add = [&](std::string_view n, std::string_view note) {
            const std::vector<std::string_view> fields = {n, note};
            rows->append(fields);
        };
        add("1", "c");
        add("2", "a");
        add("3", "b");
        RowModel model;
        model.setRows(rows);
        SortedRows sorted(&model);
        // Lists each shown row's vertical header (its row in the file, from 1), and appends -1
        // after any row whose mapping to the model and back does not give the same row.
        const auto order = [&] {
            QList<int> shown;
            for (int row = 0; row < sorted.rowCount(); ++row) {
                shown << sorted.headerData(row, Qt::Vertical).toInt();
                const QModelIndex source = sorted.mapToSource(sorted.index(row, 0));
                if (sorted.mapFromSource(source).row() != row)
                    shown << -1;
            }
            return shown;
        };
        QCOMPARE(order(), (QList<int>{1, 2, 3}));
        sorted.sort(1);
        QTRY_VERIFY(!sorted.sorting());
        // Sorted by note (a, b, c), the rows come as 2, 3, 1.
        QCOMPARE(order(), (QList<int>{2, 3, 1}));
        add("4", "0");
        add("5", "z");
        QVERIFY(model.refresh());
        // Rows 4 and 5 arrive after the sort and go to the end, although note 0 would sort first.
        QCOMPARE(order(), (QList<int>{2, 3, 1, 4, 5}));
        // -1 drops the order at once, without waiting; the file's order returns and the row added
        // next maps to itself.
        sorted.sort(-1);
        QVERIFY(!sorted.sorting());
        QCOMPARE(order(), (QList<int>{1, 2, 3, 4, 5}));
        add("6", "y");
        QVERIFY(model.refresh());
        QCOMPARE(order(), (QList<int>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(sorted.mapFromSource(model.index(5, 0)).row(), 5);
    }

    // Ascending, the notes run -2, the decimal-comma 9,5, 10, then a, b, nan, with the empty note
    // last: file rows 6, 4, 1, 7, 2, 5, 3; descending reverses all but the empty one.
    void sortingByAHeaderOrdersTheViewAndKeepsTheCurrentRow() {
        const QString input = path(QStringLiteral("notes.csv"));
        // file rows 1 to 7 by their note: numbers by value (either mark), texts ("nan"
        // too), empty last
        write(input, "n,Gf,t,P,Pw,r,Vh,engine,note\n"
                     "1000,13.6,26.8,99.62,1.62,1.04,6.5,diesel,10\n"
                     "1100,13.6,26.8,99.62,1.62,1.04,6.5,diesel,b\n"
                     "1200,13.6,26.8,99.62,1.62,1.04,6.5,diesel,\n"
                     "1300,13.6,26.8,99.62,1.62,1.04,6.5,diesel,\"9,5\"\n"
                     "1400,13.6,26.8,99.62,1.62,1.04,6.5,diesel,nan\n"
                     "1500,13.6,26.8,99.62,1.62,1.04,6.5,diesel,-2\n"
                     "1600,13.6,26.8,99.62,1.62,1.04,6.5,diesel,a\n");
        auto window = makeWindow();
        window->open(input);
        settle(*window);
        QTableView* table = window->table();
        SortedRows* sorted = window->sortedRows();
        // the column as the view shows it, after the results
        const int note = sorted
                             ->mapFromSource(window->rowModel()->index(
                                 0, window->rowModel()->columnNamed("note")))
                             .column();
        const auto fileRows = [&] {
            QList<int> rows;
            for (int row = 0; row < sorted->rowCount(); ++row)
                rows << sorted->headerData(row, Qt::Vertical).toInt();
            return rows;
        };
        // Scrolls the note column into view and clicks 4 pixels inside its section's left edge,
        // halfway down the header.
        const auto clickHeader = [&] {
            QHeaderView* header = table->horizontalHeader();
            table->scrollTo(sorted->index(0, note));
            QTest::mouseClick(
                header->viewport(), Qt::LeftButton, {},
                QPoint(header->sectionViewportPosition(note) + 4, header->height() / 2));
        };
        QCOMPARE(fileRows(), (QList<int>{1, 2, 3, 4, 5, 6, 7}));

        clickHeader();
        QTRY_VERIFY(!sorted->sorting());
        QCOMPARE(fileRows(), (QList<int>{6, 4, 1, 7, 2, 5, 3}));
        QCOMPARE(sorted->index(1, note).data().toString(), QStringLiteral("9,5"));

        clickHeader(); // again: the other way round
        QTRY_VERIFY(!sorted->sorting());
        QCOMPARE(fileRows(), (QList<int>{5, 2, 7, 1, 4, 6, 3}));

        // the current row stays current; a newer order wins over one still on its way
        table->setCurrentIndex(sorted->index(3, 0)); // file row 1
        // Two sorts issued back to back: the ascending one is last and must be what shows, and the
        // current row must still be model row 0.
        sorted->sort(note, Qt::DescendingOrder);
        sorted->sort(note, Qt::AscendingOrder);
        QTRY_VERIFY(!sorted->sorting());
        QTRY_COMPARE(fileRows(), (QList<int>{6, 4, 1, 7, 2, 5, 3}));
        QCOMPARE(sorted->mapToSource(table->currentIndex()).row(), 0);

        // a recalculation shows the new rows in the file's order
        sorted->sort(note, Qt::AscendingOrder);
        window->settingsPanel()->uncertaintyToggle()->setChecked(true);
        type(window->settingsPanel()->valueBox(Quantity::u_t), QStringLiteral("0.5"));
        settle(*window);
        QTRY_COMPARE(fileRows(), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        QVERIFY(window->rowModel()->columnNamed("u_X") >= 0);
    }

    // The table holds each record of the CSV the run writes, field for field,
    // whatever the row is: the units line, quoted fields, blank, summary, short,
    // long and malformed rows, failures and advice.
    void tableIsTheCsvFieldForField() {
        // The rows cover a title line, units, a quoted note holding a comma, doubled quotes and a
        // line break, a short row, a long row, a badly quoted row, an empty row and a closing
        // Average row.
        const QString input = path(QStringLiteral("every-kind.csv"));
        write(input, "a title line\n"
                     "engine,n,Gf,t,P,Pw,r,Vh,Pe,note\n"
                     ",r/min,kg/h,°C,kPa,kPa,,L,kW,\n"
                     "diesel,1000,13.6,26.8,99.62,1.62,1.04,6.5,80.2,\"a, \"\"b\"\"\nc\"\n"
                     "diesel,1200,1; 2,27.5,99.60,1.64,0.9,6.5,81,semi\n"
                     "dizel,1400,15,27.5,99.60,99.60,1.2,6.5,8x1,\n"
                     ",,,,,,,,,\n"
                     "diesel,0,15,-300\n"
                     "diesel,1400,15,27.5,99.60,1.6,1.2,6.5,81,long,more\n"
                     "diesel,1400,15,27.5,99.60,1.6,1.2,6.5,81,\"bad\"quote\n"
                     "gasoline,1400,15,45,130,1.6,0.9,6.5,81,advice\n"
                     "Average,1300,14,27,99.6,1.6,1.1,6.5,80,\n");
        auto window = makeWindow();
        window->open(input);
        settle(*window);
        QVERIFY(window->shownState() &&
                window->shownState()->outcome == BackgroundRun::Outcome::Finished);
        CurveSettings settings = window->settingsPanel()->settings();
        // UTF-8 because the table holds UTF-8 text whatever the run writes.
        settings.outputEncoding = text::Encoding::Utf8;
        const QByteArray expected = batchOutput(settings, input, path(QStringLiteral("b.csv")));
        std::istringstream in(expected.toStdString());
        csv::Reader reader(in);
        csv::Record record;
        // The first two records are the title and the header, and the header must equal the
        // table's own.
        QVERIFY(reader.nextRow(record) && reader.nextRow(record)); // the title, the header
        RowModel* model = window->rowModel();
        QCOMPARE(model->rows()->header(),
                 std::vector<std::string>(record.fields.begin(), record.fields.end()));
        int row = 0;
        for (; reader.nextRow(record); ++row)
            for (int column = 0; column < model->columnCount(); ++column) {
                const auto at = static_cast<std::size_t>(column);
                // A record shorter than the table compares as empty strings in the columns it
                // lacks.
                QCOMPARE(model->field(row, column),
                         at < record.fields.size() ? std::string(record.fields[at]) : "");
            }
        // The table has no more rows than the CSV has records after the header.
        QCOMPARE(model->rowCount(), row);
    }

    // The table's rows are kept in blocks; a record never straddles two, and its
    // fields come back as they went in, whatever they hold and however long.
    void rowsStayWholeAcrossTheirBlocks() {
        // Records are added until their text passes two blocks plus 1000 bytes, so at least two
        // block edges are crossed.
        RunRows rows(',');
        const std::string_view names[] = {"n", "note", "X"};
        const curve::ResultColumn results[] = {curve::ResultColumn::X};
        rows.setHeader(names, results);
        std::vector<std::vector<std::string>> records;
        std::size_t bytes = 0;
        curve::RowResult result;
        while (bytes < 2 * RunRows::kBlockBytes + 1000) {
            const std::size_t i = records.size();
            const std::string n = std::to_string(i);
            // Row 7's note alone is longer than a block; other notes hold quotes, a comma, LF and
            // CR (every fifth row), 300 characters (every ninth that is not a fifth) or a number.
            const std::string note = i == 7       ? std::string(RunRows::kBlockBytes + 5, 'w')
                                     : i % 5 == 0 ? "a \"quote\", and\na line\r"
                                     : i % 9 == 0 ? std::string(300, 'x') // a longer length
                                                  : std::to_string(i * 7919);
            const std::string_view fields[] = {n, note};
            // Rows 4, 15, 26 and so on keep only n, as a blank row does, and are expected back
            // with that one field.
            if (i % 11 == 4) { // a blank row, as it came
                rows.append(std::span(fields, 1));
                records.push_back({n});
            } else {
                result.X = i % 3 == 0 ? std::string() : "1.0" + n;
                // Rows 6, 19, 32 and so on get no result, so their X is expected empty; rows whose
                // number divides by 3 get an X that is itself empty.
                rows.append(fields, i % 13 == 6 ? nullptr : &result);
                records.push_back({n, note, i % 13 == 6 ? std::string() : result.X});
            }
            bytes += n.size() + note.size() + result.X.size();
        }
        QCOMPARE(rows.header(), (std::vector<std::string>{"n", "note", "X"}));
        QCOMPARE(rows.rowCount(), records.size());
        for (std::size_t i = 0; i < records.size(); ++i)
            QCOMPARE(rows.fields(i), records[i]);
        // The note column has an entry for every row, empty for a row that kept only n.
        const std::vector<std::string> notes = rows.column(1);
        for (std::size_t i = 0; i < records.size(); ++i)
            QCOMPARE(notes[i], records[i].size() > 1 ? records[i][1] : std::string());
        // A range running past the last row is cut to the rows there are: two here.
        QCOMPARE(rows.column(0, records.size() - 2, records.size() + 5).size(), std::size_t(2));
        // A column beyond the header's three gives an empty string for each requested row.
        QCOMPARE(rows.column(3, 0, 3), (std::vector<std::string>(3)));
    }

    void aFileThatCannotBeReadLeavesTheWindowAsItWas_data() {
        QTest::addColumn<QString>("name");
        // The folder itself is opened when the name is a dot; a null array writes no file at all.
        QTest::addColumn<QByteArray>("bytes"); // null: no such file
        QTest::newRow("missing") << "missing.csv" << QByteArray();
        QTest::newRow("empty") << "empty.csv" << QByteArray("");
        QTest::newRow("a folder") << "." << QByteArray();
        QTest::newRow("not UTF-16 after its mark")
            << "broken.csv" << QByteArray("\xff\xfe\x00\xd8", 4);
    }
    // A good file is opened first; Discard answers the question its unsaved results bring, so the
    // bad file is really tried.
    void aFileThatCannotBeReadLeavesTheWindowAsItWas() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QString good = path(QStringLiteral("good.csv"));
        write(good, "n,Gf,t,P,Pw,r,Vh,engine\n1000,13.6,26.8,99.62,1.62,1.04,6.5,diesel\n");
        const QString bad = name == QLatin1String(".") ? folder_.path() : path(name);
        if (!bytes.isNull())
            write(bad, bytes);
        auto window = makeWindow();
        window->open(good);
        settle(*window);
        QCOMPARE(window->rowModel()->rowCount(), 1);
        prompts_.answer = Prompts::Unsaved::Discard; // the results of the good file
        // open() is expected to return true even though the file cannot be read; the failure comes
        // as exactly one error naming the file, or the folder's path.
        QVERIFY(window->open(bad));
        settle(*window);
        QCOMPARE(prompts_.errors.size(), 1);
        QVERIFY2(
            prompts_.errors.front().contains(name == QLatin1String(".") ? folder_.path() : name),
            qPrintable(prompts_.errors.front()));
        // The window keeps its file, its one row, its save action and a single recent file.
        QCOMPARE(window->currentFile(), good);
        QCOMPARE(window->rowModel()->rowCount(), 1);
        QVERIFY(window->action(QStringLiteral("save"))->isEnabled());
        QCOMPARE(window->recentFiles().size(), 1);
    }

    void aLongRunStopsWhenCancelled() {
        const QString input = path(QStringLiteral("long.csv"));
        {
            QFile file(input);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("n,Gf,t,P,Pw,r,Vh,engine\n");
            const QByteArray row = "1000,13.6,26.8,99.62,1.62,1.04,6.5,diesel\n";
            // 400000 identical rows, so the run is still going when its first rows appear within
            // five seconds.
            for (int i = 0; i < 400000; ++i)
                file.write(row);
        }
        auto window = makeWindow();
        window->open(input);
        QTRY_VERIFY_WITH_TIMEOUT(window->rowModel()->rowCount() > 0, 5000);
        QVERIFY(window->cancelButton()->isVisible());
        QVERIFY(window->progressBar()->isVisible());
        QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
        window->waitForRuns();
        // The outcome is Cancelled, fewer rows than written are kept, the cancel button hides, and
        // the partial rows do not count as unsaved.
        QCOMPARE(window->shownState()->outcome, BackgroundRun::Outcome::Cancelled);
        QVERIFY(window->rowModel()->rowCount() < 400000);
        QVERIFY(!window->cancelButton()->isVisible());
        QVERIFY(!window->unsavedResults());
    }

    void aDroppedFileOpensAndClosingAsksAboutUnsavedResults() {
        const QString input = path(QStringLiteral("dropped.csv"));
        write(input, "n,Gf,t,P,Pw,r,Vh,engine\n1000,13.6,26.8,99.62,1.62,1.04,6.5,diesel\n");
        auto window = makeWindow();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(input)});
        // The drag enter must be accepted before the drop is sent, or the drop would not be taken.
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &drop);
        // Polled, since opening the dropped file may finish after the event returns.
        QTRY_COMPARE(window->currentFile(), input);
        settle(*window);
        QCOMPARE(window->rowModel()->rowCount(), 1);
        QVERIFY(window->unsavedResults());
        QCOMPARE(window->recentFiles(), QStringList{input});

        prompts_.answer = Prompts::Unsaved::Cancel;
        // With Cancel, close() fails after one question; with Save, the results go to saveName and
        // close() succeeds.
        QVERIFY(!window->close());
        QCOMPARE(prompts_.questions.size(), 1);
        prompts_.answer = Prompts::Unsaved::Save;
        prompts_.saveName = path(QStringLiteral("on-close.csv"));
        QVERIFY(window->close());
        // Empty settings, since the file itself holds every column the run needs.
        QCOMPARE(readAll(prompts_.saveName),
                 batchOutput({}, input, path(QStringLiteral("on-close-batch.csv"))));
    }

    void theReportIsTheCommandLinesWithTheFormsIdentification() {
        const QString input = path(QStringLiteral("identified.csv"));
        write(input, "发动机型号: YC6L-280\r\n试验员: 王工\r\n"
                     "n,Gf,t,P,Pw,r,Vh,engine,Pe,Me\r\n"
                     "1000,13.6,26.8,99.62,1.62,1.04,6.5,diesel,75.40,720\r\n"
                     "1400,22.0,28.3,99.58,1.66,1.38,6.5,diesel,129.02,880\r\n"
                     "2000,31.2,31.2,99.54,1.70,1.76,6.5,diesel,176.98,845\r\n");
        auto window = makeWindow();
        // The bench is stored under report/bench before the window opens, as if kept from an
        // earlier report.
        settings_->setValue(QStringLiteral("report/bench"), QStringLiteral("3号台"));
        window->open(input);
        settle(*window);
        // the operator typed over the file's; the bench kept from the last report
        prompts_.typed = {{7, QStringLiteral("李工")},
                          {1, QStringLiteral("YC6L-280")},
                          {6, QStringLiteral("2024-05-06")}};
        const auto identificationOptions = [] {
            return QStringList{QStringLiteral("--engine-model"),    QStringLiteral("YC6L-280"),
                               QStringLiteral("--bench"),           QStringLiteral("3号台"),
                               QStringLiteral("--test-date"),       QStringLiteral("2024-05-06"),
                               QStringLiteral("--operator"),        QStringLiteral("李工"),
                               QStringLiteral("--report-language"), QStringLiteral("en")};
        };
        // the run's time is printed to the second: the same moment in both
        const auto sameTime = [](QByteArray text) {
            static const QRegularExpression time(
                QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d UTC[+-]\\d\\d:\\d\\d"));
            return QString::fromUtf8(text).replace(time, QStringLiteral("TIME"));
        };
        // pdftotext writes the PDF's text to standard output when given "-" as its target.
        const auto pdfText = [](const QString& pdf) {
            QProcess text;
            text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
            text.waitForFinished(60000);
            return text.readAllStandardOutput();
        };
        QString pdfOfWindow;
        // The SVG is compared as its bytes and the PDF by its text; each export and batch run must
        // agree once the program name is swapped.
        for (const QString& suffix : {QStringLiteral("svg"), QStringLiteral("pdf")}) {
            prompts_.saveName = path(QStringLiteral("window.") + suffix);
            window->action(QStringLiteral("exportReport"))->trigger();
            window->waitForRuns();
            QVERIFY2(prompts_.errors.isEmpty(), qPrintable(prompts_.errors.join('\n')));
            const QString batchReport = path(QStringLiteral("batch-report.") + suffix);
            batchOutput(
                window->settingsPanel()->settings(), input, path(QStringLiteral("batch.csv")),
                QStringList{QStringLiteral("--report"), batchReport} + identificationOptions());
            const QByteArray windows = suffix == QLatin1String("svg") ? readAll(prompts_.saveName)
                                                                      : pdfText(prompts_.saveName);
            QVERIFY(windows.contains("李工") && windows.contains("3号台") &&
                    windows.contains("YC6L-280") && !windows.contains("王工"));
            // the same pages, but for the program that made them
            QVERIFY(windows.contains("fenquar-curve") && !windows.contains("fenquar-batch"));
            QCOMPARE(sameTime(windows).replace(QStringLiteral("fenquar-curve"),
                                               QStringLiteral("fenquar-batch")),
                     sameTime(suffix == QLatin1String("svg") ? readAll(batchReport)
                                                             : pdfText(batchReport)));
            if (suffix == QLatin1String("pdf"))
                pdfOfWindow = sameTime(windows);
        }
        // Two exports bring two prefills: the first from the file's lines and the kept bench with
        // no date, the second carrying the typed date but the file's operator again.
        QCOMPARE(prompts_.prefilled.size(), std::size_t(2));
        // first the file's lines and the kept bench; then what was typed, but the file's own
        // operator again
        QCOMPARE(prompts_.prefilled[0].engineModel, std::string("YC6L-280"));
        QCOMPARE(prompts_.prefilled[0].operatorName, std::string("王工"));
        QCOMPARE(prompts_.prefilled[0].bench, std::string("3号台"));
        QCOMPARE(prompts_.prefilled[0].testDate, std::string());
        QCOMPARE(prompts_.prefilled[1].testDate, std::string("2024-05-06"));
        QCOMPARE(prompts_.prefilled[1].operatorName, std::string("王工"));

        // printed: the same pages as vectors and text, through the printer
        prompts_.typed.clear();
        // Only the operator is retyped; equality with the exported PDF's text means the prefill
        // for printing must supply the same model, bench and date as before.
        prompts_.typed = {{7, QStringLiteral("李工")}};
        prompts_.printedTo = path(QStringLiteral("printed.pdf"));
        window->action(QStringLiteral("print"))->trigger();
        window->waitForRuns();
        QVERIFY(prompts_.errors.isEmpty());
        QCOMPARE(sameTime(pdfText(prompts_.printedTo)), pdfOfWindow);
    }

    // Opened as in the first test, so the chart has points for each row of the example.
    void theTablesRowIsMarkedOnItsPointsAndAClickedPointSelectsItsRow() {
        auto window = makeWindow();
        window->open(QStringLiteral(FENQUAR_EXAMPLES "/full-load-curve.csv"));
        settle(*window);
        choose(window->settingsPanel()->engineBox(), SettingsPanel::tr("Diesel"));
        type(window->settingsPanel()->valueBox(Quantity::Vh), QStringLiteral("6.5"));
        settle(*window);
        ChartView* chart = window->chart();
        QTableView* table = window->table();
        QVERIFY(chart->markedPoints().empty());
        const auto markOf = [&](int row) {
            const QModelIndex index = table->model()->index(row, 0);
            table->scrollTo(index);
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                              table->visualRect(index).center());
            return chart->markedPoints();
        };
        // Clicking the second row marks five points, each of which must map back to record 1.
        const std::vector<QPointF> second = markOf(1);
        QCOMPARE(chart->currentRecord(), std::optional<std::size_t>(1));
        // a mark on X, Pe, Peo, Me and Meo, each on the row's own point
        QCOMPARE(second.size(), std::size_t(5));
        for (const QPointF& at : second)
            QCOMPARE(chart->recordAt(at), std::optional<std::size_t>(1));
        const std::vector<QPointF> fourth = markOf(3);
        // The fourth row's marks sit elsewhere from the second's.
        QVERIFY(fourth.front() != second.front());
        // and back: a click on the second row's point selects it in the table
        QTest::mouseClick(chart, Qt::LeftButton, {}, second.front().toPoint());
        QCOMPARE(table->currentIndex().row(), 1);
        QVERIFY(chart->markedPoints() == second);
    }

    void theReportsFormGoesByKeyboard() {
        IdentificationDialog dialog;
        dialog.show();
        // Waiting for activation puts focus in the form before Tab is pressed.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Each field must have an accessible name, and Tab from field i must reach field i + 1.
        for (std::size_t i = 0; i < kIdentificationFields; ++i) {
            QVERIFY(!dialog.field(i)->accessibleName().isEmpty());
            // Tab goes down the form in order
            QCOMPARE(QApplication::focusWidget(), dialog.field(i));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // each label's mnemonic reaches its field
        QTest::keyClick(&dialog, Qt::Key_M, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), dialog.field(1));
        // Typed around spaces and then dropped with Escape: the form is rejected, yet
        // identification() still reads the field, trimmed to 6L.
        QTest::keyClicks(dialog.field(1), QStringLiteral(" 6L "));
        QTest::keyClick(&dialog, Qt::Key_P, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), dialog.field(7));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.identification().engineModel, std::string("6L"));
    }

    void everyBoxHasAnAccessibleName() {
        auto window = makeWindow();
        // Combo boxes, line edits, push buttons, tables and spin boxes need an accessible name; a
        // push button may rely on its text instead.
        for (QWidget* box : window->findChildren<QWidget*>()) {
            if (qobject_cast<QComboBox*>(box) || qobject_cast<QLineEdit*>(box) ||
                qobject_cast<QPushButton*>(box) || qobject_cast<QTableView*>(box) ||
                qobject_cast<QAbstractSpinBox*>(box)) {
                if (box->parent() && (qobject_cast<QComboBox*>(box->parent()) ||
                                      qobject_cast<QAbstractSpinBox*>(box->parent())))
                    continue; // a combo box's or a spin box's own line edit
                QVERIFY2(!box->accessibleName().isEmpty() ||
                             (qobject_cast<QPushButton*>(box) &&
                              !static_cast<QPushButton*>(box)->text().isEmpty()),
                         qPrintable(box->metaObject()->className()));
            }
        }
    }
    // A quantity added to the table has its row, its caption and its place in
    // the command line without a word of the panel changed.
    void panelHasARowForEveryQuantityOfTheTable() {
        // Built alone, without a window; the toggle is opened because the uncertainty rows count
        // only while open.
        SettingsPanel panel;
        panel.uncertaintyToggle()->setChecked(true); // the uncertainties count only while open
        int typed = 0;
        // Each quantity must have a column box with a captioned label as its buddy, and a value
        // box exactly when it has a run option.
        for (const curve::QuantityInfo& info : curve::quantityTable()) {
            QComboBox* column = panel.columnBox(info.quantity);
            QVERIFY(column);
            bool captioned = false;
            for (const QLabel* label : panel.findChildren<QLabel*>())
                captioned = captioned || (label->buddy() == column && !label->text().isEmpty());
            QVERIFY2(captioned, info.symbol.data());
            QLineEdit* value = panel.valueBox(info.quantity);
            QCOMPARE(value != nullptr, curve::hasRunOption(info.quantity));
            // Values 1.25, 2.25 and so on, one per value box in table order, so every option's
            // value is distinct.
            if (value)
                value->setText(QString::number(++typed) + QStringLiteral(".25"));
        }
        QVERIFY(typed > 0);
        const std::vector<std::string> arguments = panel.settings().batchArguments();
        for (const curve::QuantityInfo& info : curve::quantityTable()) {
            if (!curve::hasRunOption(info.quantity))
                continue;
            // Each run option's name must appear in batchArguments, followed by the text typed in
            // its box.
            const auto at =
                std::find(arguments.begin(), arguments.end(), curve::optionName(info.quantity));
            QVERIFY2(at != arguments.end() && at + 1 != arguments.end(), info.symbol.data());
            QCOMPARE(QString::fromStdString(*(at + 1)), panel.valueBox(info.quantity)->text());
        }
    }
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // English is chosen before any window exists, so texts looked up with tr() match what the
    // widgets show.
    words::use(words::Language::English);
    CurveWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_curve_window.moc"
