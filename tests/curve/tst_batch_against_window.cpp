// The batch and the window fed the same rows: X must come out the same to the
// digit, and a row the batch fails must fail in the window with the same words.

#include <QTest>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "corrector.h"
#include "csv.h"
#include "window_fixture.h"

namespace {

const QString kNotComputed = QStringLiteral("(not computed)");

// Rows with an engine column: every regime, the helper, and the failures the
// window reports.
const std::string kMixedRows = "engine,t,P,Pw,r,Vh,n,Gf,td,tw,phi\n"
                               "diesel,35,97,2.5,1,6.5,2200,25,,,\n"
                               "diesel,35,97,2.5,1.8,6.5,2200,25,,,\n"
                               "diesel,35,97,2.5,1,6.5,2200,45,,,\n"
                               "gasoline,35,97,2.5,1,6.5,2200,25,,,\n"
                               "汽油机,25,100,1,0.8,1.6,5500,9,,,\n"
                               "柴油机,25,100,,1,6.5,2200,25,25,20,50\n"
                               "diesel,30,99.5,,1.5,6.5,1800,30,30,-2,80\n"
                               "gasoline,22,98.7,,1,1.6,5500,9,23,18,60\n"
                               "diesel, 28 ,+99,1.5e0,1.,6.5,2000,25,,,\n"
                               "diesel,-273,99,1.5,1,6.5,2000,25,,,\n"
                               "diesel,28,99,abc,1,6.5,2000,25,,,\n"
                               "diesel,28,2,2,1,6.5,2000,25,,,\n"
                               "diesel,28,99,1.5,0.9,6.5,2000,25,,,\n"
                               "diesel,hot,99,1.5,0.9,6.5,2000,25,,,\n"
                               "diesel,28,99,1.5,1,0,2000,25,,,\n"
                               "gasoline,-300,99,1.5,1,6.5,2000,25,,,\n"
                               "gasoline,1e39,99,1.5,1,6.5,2000,25,,,\n"
                               "diesel,28,99,1.5,1,6.5,2000,,,,\n";

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

class BatchAgainstWindowTest : public QObject {
    Q_OBJECT

    WindowFixture f;

    // A row as a user types it: the column's text, else the option's.
    struct Inputs {
        bool gasoline = false;
        QString t, P, Pw, r, Vh, n, Gf, td, tw, phi;
    };

    void enter(const Inputs& in) {
        Tfenq_f& w = *f.window;
        QTest::mouseClick(w.RadioButton2, Qt::LeftButton); // the boost box takes typing only here
        typeInto(w.Edit1, in.t);
        typeInto(w.Edit2, in.P);
        typeInto(w.Edit4, in.r);
        typeInto(w.Edit5, in.Vh);
        typeInto(w.Edit6, in.n);
        typeInto(w.Edit7, in.Gf);
        if (!in.Pw.isEmpty()) {
            typeInto(w.Edit3, in.Pw);
        } else {
            QTest::mouseDClick(w.Edit3, Qt::LeftButton);
            typeInto(w.Edit9, in.td);
            typeInto(w.Edit10, in.tw);
            typeInto(w.Edit11, in.phi);
            QTest::mouseClick(w.Button3, Qt::LeftButton);
            QTest::mouseClick(w.Button4, Qt::LeftButton);
            typeInto(w.Edit1, in.t); // closing put the dry bulb there; the batch keeps t
        }
        if (in.gasoline)
            QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
    }

    // Corrects `csvText` with the batch and types each row into the window.
    void compare(const std::string& csvText, const curve::RunOptions& options, int expectedRows) {
        std::istringstream input(csvText);
        csv::Reader reader(input);
        csv::Record record;
        QVERIFY(reader.next(record));
        const std::vector<std::string> header(record.fields.begin(), record.fields.end());
        curve::CurveCorrector corrector(record.fields, options);

        int rows = 0;
        while (reader.next(record)) {
            ++rows;
            curve::RowResult result;
            corrector.correct(record.fields, result);

            const auto cell = [&](const char* name, const std::optional<std::string>& option) {
                const auto at = std::find(header.begin(), header.end(), name);
                if (at != header.end())
                    return QString::fromStdString(std::string(record.fields[at - header.begin()]));
                return option ? QString::fromStdString(*option) : QString();
            };
            const std::optional<std::string> none;
            Inputs in{.gasoline = false,
                      .t = cell("t", options.values[curve::Quantity::t]),
                      .P = cell("P", options.values[curve::Quantity::P]),
                      .Pw = cell("Pw", options.values[curve::Quantity::Pw]),
                      .r = cell("r", options.values[curve::Quantity::r]),
                      .Vh = cell("Vh", options.values[curve::Quantity::Vh]),
                      .n = cell("n", none),
                      .Gf = cell("Gf", none),
                      .td = cell("td", none),
                      .tw = cell("tw", none),
                      .phi = cell("phi", none)};
            // by the psychrometer rule, the window is given the Pw the row used, as typed
            if (!result.PwUsed.empty() && options.pwRule == curve::PwRule::Psychrometer)
                in.Pw = QString::fromStdString(result.PwUsed);
            const QString engine = cell("engine", none);
            in.gasoline = engine.isEmpty()
                              ? options.engine == calc::Engine::Gasoline
                              : curve::engineNamed(engine.toStdString()) == calc::Engine::Gasoline;

            enter(in);
            Tfenq_f& w = *f.window;
            w.Edit8->setText(kNotComputed);
            f.desktop.errors.clear();
            f.desktop.messages.clear();
            QTest::mouseClick(w.Button1, Qt::LeftButton);

            const QString where = QStringLiteral("row %1: ").arg(rows);
            // the row's first error is the window's: its box has the message alone, without
            // the quantity the row names and the cause it adds
            const curve::RowError first =
                result.errors.empty() ? curve::RowError{} : result.errors.front();
            const QString batchError = QString::fromStdString(
                calc::errorBoxText(calc::faultMessage(first.fault, first.detail)));
            const QString quantity =
                first.quantity
                    ? QString::fromStdString(std::string(curve::symbolOf(*first.quantity)))
                    : QString();
            // a bad Pe or Me costs only Peo or Meo: the window's X is there all the same
            const bool measuredOnly = quantity == "Pe" || quantity == "Me";
            if (!result.failed() || measuredOnly) {
                QVERIFY2(w.Edit8->text() == QString::fromStdString(result.X),
                         qPrintable(where + "window " + w.Edit8->text() + ", batch " +
                                    QString::fromStdString(result.X)));
                QVERIFY2(f.desktop.errors.isEmpty(), qPrintable(where + f.desktop.errors.join("")));
            } else if (first.cause == curve::RowError::Cause::DieselBoostBelowOne) {
                // the window warns and computes nothing
                QVERIFY2(w.Edit8->text() == kNotComputed, qPrintable(where + w.Edit8->text()));
                QVERIFY2(f.desktop.errors.isEmpty(), qPrintable(where));
                QVERIFY2(f.desktop.messages.size() == 1, qPrintable(where));
            } else {
                QVERIFY2(f.desktop.errors == QStringList{batchError},
                         qPrintable(where + "window " + f.desktop.errors.join(" | ") + ", batch " +
                                    batchError));
                QVERIFY2(w.Edit8->text() == kNotComputed, qPrintable(where + w.Edit8->text()));
            }
        }
        QCOMPARE(rows, expectedRows);
    }

private slots:
    void init() { f.open(); }
    void cleanup() { f.close(); }

    void exampleCurve() {
        curve::RunOptions options; // as in the README's command
        options.engine = calc::Engine::Diesel;
        options.values[curve::Quantity::Vh] = "6.5";
        compare(fileText(FENQUAR_EXAMPLES "/full-load-curve.csv"), options, 12);
        // and by the window's own helper, td, tw, phi typed into it
        options.pwRule = curve::PwRule::Window;
        compare(fileText(FENQUAR_EXAMPLES "/full-load-curve.csv"), options, 12);
    }

    void mixedRows() {
        curve::RunOptions helper;
        helper.pwRule = curve::PwRule::Window;
        compare(kMixedRows, helper, 18);
    }
};

QTEST_MAIN(BatchAgainstWindowTest)
#include "tst_batch_against_window.moc"
