// A change of the settings that leaves the reading alone corrects the records
// the shown run kept, without reading the file again: its rows, figures and
// summary must be those of a run that reads the file afresh, for every kind of
// change, and also when a change comes while such a run is still going. The
// table keeps no results of a corrected row but corrects it again when it is
// read: every field must be the saved file's (fenquar-batch's), byte for byte,
// read after the run or while it goes, and a sort by a result reads the same.
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "background_run.h"
#include "csv.h"
#include "run_rows.h"
#include "sort_order.h"
#include "words.h"

using curve::Quantity;
using curveui::BackgroundRun;
using curveui::CurveSettings;

namespace {

// Above the header, a units line, blank, summary, short, long and unreadable rows.
const char kCurve[] = "Engine test 7, diesel\n"
                      "n,Gf,Pe,Me,r,t,P,Pw,engine,Vh\n"
                      "r/min,kg/h,kW,N·m,,°C,kPa,kPa,,L\n"
                      "1000,13.6,75.40,720,1.04,26.8,99.62,1.62,diesel,6.5\n"
                      "1400,22.0,129.02,880,1.38,28.3,99.58,1.66,diesel,6.5\n"
                      ",,,,,,,,,\n"
                      "1600,24.1,141.3,843,1.41,29.0,99.50\n"
                      "1800,26.0,150.1,796,1.44,29.4,99.47,1.70,diesel,6.5,extra\n"
                      "2000,\"27.5,161.0,769,1.46,29.9,99.41,1.71,diesel,6.5\n";

struct Shown {
    std::unique_ptr<BackgroundRun> run;
    BackgroundRun::State state;
};

Shown finished(std::unique_ptr<BackgroundRun> run) {
    run->wait();
    Shown shown{std::move(run), {}};
    shown.state = shown.run->state();
    return shown;
}

// Everything the window shows of a run: its header and each row's fields, its summary.
std::vector<std::vector<std::string>> tableOf(const BackgroundRun::State& state) {
    std::vector<std::vector<std::string>> table;
    if (!state.rows)
        return table;
    table.push_back(state.rows->header());
    for (std::size_t row = 0; row < state.rows->rowCount(); ++row)
        table.push_back(state.rows->fields(row));
    table.push_back({std::to_string(state.summary.rows), std::to_string(state.summary.failed),
                     std::to_string(state.summary.summaryLines.size())});
    return table;
}

// The records of a saved CSV below its header, every `step`th from the first, and how many
// there are.
struct Saved {
    std::vector<std::vector<std::string>> records;
    std::size_t count = 0;
};
Saved savedRecords(const std::string& path, const std::vector<std::string>& header,
                   std::size_t step) {
    std::ifstream in(path, std::ios::binary);
    csv::Reader reader(in);
    csv::Record record;
    Saved saved;
    bool below = false;
    while (reader.next(record)) {
        std::vector<std::string> fields(record.fields.begin(), record.fields.end());
        if (!below) {
            below = fields == header; // the lines above the header are passed over
            continue;
        }
        if (saved.count++ % step == 0)
            saved.records.push_back(std::move(fields));
    }
    return saved;
}

// Every `step`th row of the table against the file saved with the same settings: the
// table's fields are the saved record's, which goes on only with a long row's fields
// beyond the header (written after the results, not shown); and the first rows of each
// column as a sort reads them.
void compareWithSaved(const std::string& input, const CurveSettings& settings,
                      const curveui::RunRows& rows, const std::string& output,
                      std::size_t step = 1) {
    const std::unique_ptr<BackgroundRun> save = BackgroundRun::saveCsv(input, settings, output);
    save->wait();
    QCOMPARE(save->state().outcome, BackgroundRun::Outcome::Finished);
    const std::vector<std::string> header = rows.header();
    const Saved saved = savedRecords(output, header, step);
    QCOMPARE(saved.count, rows.rowCount());
    for (std::size_t i = 0; i < saved.records.size(); ++i) {
        const std::vector<std::string> shown = rows.fields(i * step);
        const std::vector<std::string>& file = saved.records[i];
        QVERIFY2(shown.size() <= file.size(), std::to_string(i * step).c_str());
        QVERIFY2(std::equal(shown.begin(), shown.end(), file.begin()),
                 (std::to_string(i * step) + ": " + file.front()).c_str());
    }
    constexpr std::size_t kSortedRows = 500;
    for (std::size_t column = 0; column < header.size(); ++column) {
        const std::vector<std::string> sorted = rows.column(column, 0, kSortedRows);
        QCOMPARE(sorted.size(), std::min(kSortedRows, rows.rowCount()));
        for (std::size_t row = 0; row < sorted.size(); ++row) {
            const std::vector<std::string> shown = rows.fields(row);
            QCOMPARE(sorted[row], column < shown.size() ? shown[column] : std::string());
        }
    }
}

CurveSettings changed(const std::string& change) {
    CurveSettings s;
    if (change == "u(t)") {
        s.values[Quantity::u_t] = "0.5";
    } else if (change == "t for the run") {
        s.ignored.push_back("t");
        s.values[Quantity::t] = "25";
    } else if (change == "Me no column") {
        s.ignored.push_back("Me");
    } else if (change == "Pe no column") {
        s.ignored.push_back("Pe");
    } else if (change == "gasoline") {
        s.engine = calc::Engine::Gasoline;
        s.ignored.push_back("engine");
    } else if (change == "Pw from P") {
        s.columns.emplace_back("Pw", "P");
    } else if (change == "header line") {
        s.headerLine = 2;
    } else if (change == "decimal comma") {
        s.decimalMark = ',';
    }
    return s;
}

} // namespace

class RecalculationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        words::use(words::Language::English);
        QVERIFY(folder_.isValid());
        input_ = folder_.filePath(QStringLiteral("curve.csv")).toStdString();
        std::ofstream(input_, std::ios::binary) << kCurve;
    }

    // each kind of change against a fresh run of the same settings
    void sameAsFresh_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("kept"); // corrected from the kept records, or read again
        QTest::newRow("a value for the run") << QStringLiteral("u(t)") << true;
        QTest::newRow("a column dropped for a value") << QStringLiteral("t for the run") << true;
        QTest::newRow("a mapping: no Me column") << QStringLiteral("Me no column") << true;
        QTest::newRow("the engine") << QStringLiteral("gasoline") << true;
        QTest::newRow("a mapping: no Pe column") << QStringLiteral("Pe no column") << true;
        QTest::newRow("a mapping the file refuses") << QStringLiteral("Pw from P") << true;
        QTest::newRow("the header line: read again") << QStringLiteral("header line") << false;
        QTest::newRow("the decimal mark: read again") << QStringLiteral("decimal comma") << false;
    }
    void sameAsFresh() {
        QFETCH(QString, change);
        QFETCH(bool, kept);
        const Shown first = finished(BackgroundRun::show(input_, CurveSettings{}));
        QCOMPARE(first.state.outcome, BackgroundRun::Outcome::Finished);
        const CurveSettings settings = changed(change.toStdString());
        const Shown again = finished(BackgroundRun::show(input_, settings, first.run.get()));
        const Shown fresh = finished(BackgroundRun::show(input_, settings));
        QCOMPARE(again.run->replayed(), kept);
        QCOMPARE(again.state.outcome, fresh.state.outcome);
        QCOMPARE(again.state.failure, fresh.state.failure);
        if (!fresh.state.found)
            return;
        if (fresh.state.outcome == BackgroundRun::Outcome::Finished)
            QVERIFY(tableOf(fresh.state).size() > 5);
        QVERIFY(tableOf(again.state) == tableOf(fresh.state));
        for (std::size_t q = 0; q < curve::kQuantities; ++q) {
            const curve::QuantitySource& a = again.state.found->sources[q];
            const curve::QuantitySource& f = fresh.state.found->sources[q];
            QVERIFY(a.kind == f.kind && a.column == f.column && a.option == f.option);
        }
        QCOMPARE(again.run->chartRows()->rows.size(), fresh.run->chartRows()->rows.size());
        if (fresh.state.outcome == BackgroundRun::Outcome::Finished) {
            QVERIFY(again.state.rows->correctsAgain());
            compareWithSaved(input_, settings, *again.state.rows, saved("again.csv"));
            compareWithSaved(input_, settings, *fresh.state.rows, saved("fresh.csv"));
            if (QTest::currentTestFailed())
                return;
        }
        // a run again over the kept records keeps them for the next
        const Shown third = finished(BackgroundRun::show(input_, CurveSettings{}, again.run.get()));
        QCOMPARE(third.run->replayed(), kept);
        QVERIFY(tableOf(third.state) == tableOf(first.state));
    }

    // a workbook's cells have kinds and its rows their sheet row: corrected again with them
    void workbookSameAsSaved() {
        const std::string input = FENQUAR_EXAMPLES "/full-load-curve-excel.xlsx";
        CurveSettings settings; // the example names neither its engine nor its Vh
        settings.engine = calc::Engine::Diesel;
        settings.values[Quantity::Vh] = "6.5";
        const Shown first = finished(BackgroundRun::show(input, settings));
        QVERIFY2(first.state.outcome == BackgroundRun::Outcome::Finished,
                 first.state.failure.c_str());
        QVERIFY(first.state.rows->correctsAgain());
        compareWithSaved(input, settings, *first.state.rows, saved("excel.csv"));
        settings.values[Quantity::u_t] = "0.5";
        const Shown again = finished(BackgroundRun::show(input, settings, first.run.get()));
        QVERIFY(again.run->replayed());
        compareWithSaved(input, settings, *again.state.rows, saved("excel-u.csv"));
    }

    // the rows read while the run goes on are already the saved file's
    void readWhileRunning() {
        const std::string input = longCurve();
        const Shown first = finished(BackgroundRun::show(input, CurveSettings{}));
        const std::unique_ptr<BackgroundRun> run =
            BackgroundRun::show(input, changed("Me no column"), first.run.get());
        std::vector<std::vector<std::string>> early;
        while (early.empty()) {
            const BackgroundRun::State state = run->state();
            QVERIFY(state.outcome != BackgroundRun::Outcome::Failed);
            if (state.rows && state.rows->rowCount() > 10)
                for (std::size_t row = 0; row < 10; ++row)
                    early.push_back(state.rows->fields(row));
        }
        run->wait();
        const BackgroundRun::State state = run->state();
        QCOMPARE(state.summary.rows, kLongRows);
        compareWithSaved(input, changed("Me no column"), *state.rows, saved("long-saved.csv"),
                         kLongStep);
        for (std::size_t row = 0; row < early.size(); ++row)
            QVERIFY(early[row] == state.rows->fields(row));
    }

    // a sort by a result of a run corrected again, its keys made on several threads (each
    // correcting its share again by a copy of its own): the order of one thread, ties in the
    // records' order and empty fields last, and each thread's fields those of the saved file
    void sortOnThreads() {
        const std::string input = longCurve();
        const Shown first = finished(BackgroundRun::show(input, CurveSettings{}));
        const Shown again = finished(BackgroundRun::show(input, changed("u(t)"), first.run.get()));
        const curveui::RunRows& rows = *again.state.rows;
        QVERIFY(rows.correctsAgain());
        compareWithSaved(input, changed("u(t)"), rows, saved("sorted-saved.csv"), kLongStep);
        const std::vector<std::string> header = rows.header();
        const std::atomic<bool> dropped = false;
        const std::size_t count = rows.rowCount();
        for (const char* name : {"Peo", "advice", "n"}) {
            const auto at = std::find(header.begin(), header.end(), std::string(name));
            QVERIFY2(at != header.end(), name);
            const auto column = static_cast<std::size_t>(at - header.begin());
            const std::vector<std::string> values = rows.column(column);
            curveui::RunRows::Corrections own;
            QVERIFY(rows.column(column, count / 3, count, own) ==
                    std::vector<std::string>(values.begin() + count / 3, values.end()));
            for (const bool descending : {false, true}) {
                const std::vector<int> one =
                    curveui::sortedOrder(rows, count, column, descending, dropped, 1);
                const std::vector<int> four =
                    curveui::sortedOrder(rows, count, column, descending, dropped, 4);
                QCOMPARE(one.size(), count);
                QVERIFY2(one == four, name);
                for (std::size_t i = 1; i < count; ++i) {
                    const std::string& a = values[static_cast<std::size_t>(one[i - 1])];
                    const std::string& b = values[static_cast<std::size_t>(one[i])];
                    QVERIFY(!a.empty() || b.empty());
                    if (a == b)
                        QVERIFY(one[i - 1] < one[i]);
                }
            }
        }
    }

    // blank, failing and multi-line rows among hundreds: the table marks its corrected rows
    // a bit each, 64 a word, and the kept records' lines run on between the records that
    // start elsewhere (a title and rows of two lines), so these fall on and across the
    // words' and the steps' edges
    void mixedRowsSameAsFresh() {
        const std::string input = folder_.filePath(QStringLiteral("mixed.csv")).toStdString();
        {
            std::ofstream out(input, std::ios::binary);
            out << "\"Engine test 7,\nsecond line\"\nn,Gf,Pe,Me,r,t,P,Pw,engine,Vh\n"
                   "r/min,kg/h,kW,N·m,,°C,kPa,kPa,,L\n";
            for (int i = 0; i < 300; ++i) {
                if (i % 37 == 5 || i % 64 == 63) {
                    out << ",,,,,,,,,\n";
                    continue;
                }
                out << 1000 + i * 5 << ",22.0,129.02,880,1.38,28.3,99.58,1.66,"
                    << (i % 61 == 3 ? "petrol" : "diesel") << ",6.5";
                if (i % 53 == 7)
                    out << ",\"a note\nof two lines\"";
                out << '\n';
            }
        }
        const Shown first = finished(BackgroundRun::show(input, CurveSettings{}));
        QVERIFY2(first.state.outcome == BackgroundRun::Outcome::Finished,
                 first.state.failure.c_str());
        QVERIFY(first.state.rows->rowCount() >= 300);
        const Shown again = finished(BackgroundRun::show(input, changed("u(t)"), first.run.get()));
        const Shown fresh = finished(BackgroundRun::show(input, changed("u(t)")));
        QVERIFY(again.run->replayed());
        QVERIFY(again.state.rows->correctsAgain());
        QVERIFY(tableOf(again.state) == tableOf(fresh.state));
        compareWithSaved(input, changed("u(t)"), *again.state.rows, saved("mixed-saved.csv"));
        compareWithSaved(input, CurveSettings{}, *first.state.rows, saved("mixed-first.csv"));
    }

    // the order of fields that meet each other's edges: -0 and 0 (a tie), either decimal
    // mark and exponents, the largest values, texts that only look like numbers, texts
    // equal and unequal, empty fields; in runs of equal fields across the threads' parts.
    // Each way, on one thread and on four, it is the order of the rule written plainly:
    // numbers by value, then texts by their bytes, empty fields last, ties stable.
    void sortOrderAtTheEdges() {
        const std::vector<std::string> kinds = {
            "0",     "-0",  "0,0",      "1e3",       "1000",
            "-5",    "nan", "inf",      "abc",       "Abc",
            "",      "1,5", "1.5",      "-1e308",    "1.7976931348623157e308",
            "x",     "é",   "4.9e-324", "-4.9e-324", "2,5e-1",
            "1.0.0", " 7",  "abc",      "ab"};
        curveui::RunRows rows(',');
        const std::vector<std::string_view> names = {"value"};
        rows.setHeader(names, {});
        std::vector<std::string> values;
        std::uint64_t state = 2026;
        for (std::size_t i = 0; i < 30000; ++i) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            // runs of one field now and then, so that ties cross the parts' bounds
            const std::size_t kind = i % 7000 < 50 ? 3 : (state >> 33) % kinds.size();
            values.push_back(kinds[kind]);
            const std::vector<std::string_view> fields = {values.back()};
            rows.append(fields);
        }
        // where a field goes: a finite number (either mark), a text, empty
        const auto place = [](const std::string& field, double& number) {
            if (field.empty())
                return 2;
            std::string dotted = field;
            std::replace(dotted.begin(), dotted.end(), ',', '.');
            const char* end = dotted.data() + dotted.size();
            const auto [at, error] = std::from_chars(dotted.data(), end, number);
            return error == std::errc() && at == end && std::isfinite(number) ? 0 : 1;
        };
        const std::atomic<bool> dropped = false;
        for (const bool descending : {false, true}) {
            std::vector<int> expected(values.size());
            std::iota(expected.begin(), expected.end(), 0);
            std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                const std::string& fa = values[static_cast<std::size_t>(a)];
                const std::string& fb = values[static_cast<std::size_t>(b)];
                double na = 0, nb = 0;
                const int pa = place(fa, na), pb = place(fb, nb);
                if ((pa == 2) != (pb == 2))
                    return pb == 2;
                const auto before = [](int p, double n, const std::string& f, int q, double m,
                                       const std::string& g) {
                    if (p != q)
                        return p < q;
                    return p == 0 ? n < m : p == 1 && f < g;
                };
                return descending ? before(pb, nb, fb, pa, na, fa) : before(pa, na, fa, pb, nb, fb);
            });
            for (const unsigned threads : {1u, 4u})
                QVERIFY(curveui::sortedOrder(rows, values.size(), 0, descending, dropped,
                                             threads) == expected);
        }
    }

    // a file changed since it was read is read again
    void changedFileReadAgain() {
        const std::string input = folder_.filePath(QStringLiteral("changed.csv")).toStdString();
        std::ofstream(input, std::ios::binary) << kCurve;
        const Shown first = finished(BackgroundRun::show(input, CurveSettings{}));
        std::ofstream(input, std::ios::binary | std::ios::app)
            << "2200,29.0,170.2,739,1.48,30.2,99.38,1.72,diesel,6.5\n";
        const Shown again = finished(BackgroundRun::show(input, changed("u(t)"), first.run.get()));
        const Shown fresh = finished(BackgroundRun::show(input, changed("u(t)")));
        QVERIFY(!again.run->replayed());
        QVERIFY(tableOf(again.state) == tableOf(fresh.state));
    }

    // a change while a run over the kept records is going: that run is dropped
    // unfinished, and the next shows the figures of the newest settings
    void changeDuringRecalculation() {
        const std::string input = longCurve();
        const Shown first = finished(BackgroundRun::show(input, CurveSettings{}));
        std::unique_ptr<BackgroundRun> dropped =
            BackgroundRun::show(input, changed("u(t)"), first.run.get());
        QVERIFY(dropped->replayed());
        const Shown newest =
            finished(BackgroundRun::show(input, changed("Me no column"), first.run.get()));
        dropped.reset(); // as the window drops it: cancelled, waited for
        const Shown fresh = finished(BackgroundRun::show(input, changed("Me no column")));
        QVERIFY(newest.run->replayed());
        QCOMPARE(newest.state.summary.rows, kLongRows);
        QVERIFY(tableOf(newest.state) == tableOf(fresh.state));
        compareWithSaved(input, changed("Me no column"), *newest.state.rows, saved("newest.csv"),
                         kLongStep);
    }

    // the table's rows hold a figure as four bits a character: every field reads back as it came
    void fieldsReadBackAsTheyCame() {
        const std::vector<std::string> texts = {"",      "0",         "1.0195564012345",
                                                "12345", "-0,5",      "1.5E+12",
                                                "2e-7",  "abc",       "1.5 kW",
                                                "1.2.3", "°C",        "+",
                                                "E",     "0.1234567", std::string(200, '9')};
        curveui::RunRows rows(',');
        const std::vector<std::string_view> names = {"n", "X", "error"};
        const std::vector<curve::ResultColumn> results = {curve::ResultColumn::X,
                                                          curve::ResultColumn::error};
        rows.setHeader(names, results);
        for (const std::string& text : texts) {
            curve::RowResult result;
            result.X = text;
            result.error = text.empty() ? std::string() : "n: " + text;
            const std::vector<std::string_view> fields = {text};
            rows.append(fields, &result);
        }
        QCOMPARE(rows.rowCount(), texts.size());
        const std::vector<std::string> X = rows.column(1);
        for (std::size_t row = 0; row < texts.size(); ++row) {
            const std::string error = texts[row].empty() ? std::string() : "n: " + texts[row];
            QVERIFY(rows.fields(row) == (std::vector<std::string>{texts[row], texts[row], error}));
            QCOMPARE(X[row], texts[row]);
        }
    }

private:
    static constexpr std::size_t kLongRows = 200000;
    static constexpr std::size_t kLongStep = 97; // the rows compared with the saved file
    std::string saved(const char* name) const {
        return folder_.filePath(QString::fromUtf8(name)).toStdString();
    }
    // A diesel curve of kLongRows rows, its points repeated, written once.
    std::string longCurve() const {
        const std::string input = saved("long.csv");
        if (std::ifstream(input).good())
            return input;
        std::ofstream out(input, std::ios::binary);
        out << "n,Gf,Pe,Me,r,t,P,Pw,engine,Vh\n";
        for (std::size_t i = 0; i < kLongRows; ++i)
            out << 1000 + i % 1600 << ',' << 13 + i % 19 << ".6," << 75 + i % 120 << ".40,"
                << 700 + i % 180 << ",1.38,28.3,99.58,1.66,diesel,6.5\n";
        return input;
    }

    QTemporaryDir folder_;
    std::string input_;
};

QTEST_GUILESS_MAIN(RecalculationTest)
#include "tst_recalculation.moc"
