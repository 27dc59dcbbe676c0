// A run on several threads gives what the one-thread run gives, byte for
// byte, with an observer and without: the output, the counts, the rows told to
// the observer in order, and,
// when it ends halfway (a stop asked by the progress callback, an input that
// cannot be read on), what was written before and the error.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "case_name.h"
#include "csv.h"
#include "run.h"
#include "run_outcome.h"
#include "workbook_parts.h"

namespace {

// Rows of a turbocharged diesel, varied so that every kind of row comes up
// again and again across blocks: failed rows, blank rows, summary rows, a
// malformed record, a row too long.
std::string curveRows(std::size_t count) {
    std::string s;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(1000 + 100 * (i % 17));
        const std::string Gf = std::to_string(20 + i % 13) + "." + std::to_string(i % 10);
        const std::string t = std::to_string(20 + i % 11) + ".5";
        switch (i % 997) {
        case 5:
            s += "\n";
            continue;
        case 6:
            s += " , ,,,,,,\n";
            continue;
        case 17:
            s += "平均," + Gf + ",,,,,,\n";
            continue;
        case 40:
            s += n + "," + Gf + ",\"stray\"quote\",600,1.8," + t + ",99.5,1.7\n";
            continue;
        case 41:
            s += n + "," + Gf + ",150,600,1.8," + t + ",99.5,1.7,beyond\n";
            continue;
        default:
            break;
        }
        const std::string Pw = i % 101 == 3 ? "99.5" : i % 89 == 7 ? "x" : "1.7";
        s += n + "," + Gf + "," + std::to_string(100 + i % 60) + ".25," +
             std::to_string(600 + i % 300) + ",1." + std::to_string(i % 9) + "," + t + ",99.5," +
             Pw + "\n";
    }
    return s;
}

const std::string kHeader = "n,Gf,Pe,Me,r,t,P,Pw\n";

// The same kind of curve as a workbook's sheet, with the cells only a
// workbook has: phi a percentage throughout, now and then t a percentage
// (which fails its row) or Pe a formula never computed (which fails it too,
// naming the cell), and blank and summary rows between.
std::string curveWorkbook(std::size_t count) {
    std::string rows = R"(<row r="1">)";
    const char* names[] = {"n", "Gf", "Pe", "Me", "r", "t", "P", "Pw", "phi"};
    for (int i = 0; i < 9; ++i)
        rows +=
            inlineCell(std::string(1, char('A' + i)) + "1", std::string("<t>") + names[i] + "</t>");
    rows += "</row>";
    for (std::size_t i = 0; i < count; ++i) {
        const std::string line = std::to_string(i + 2);
        const auto cell = [&](char column) { return std::string(1, column) + line; };
        rows += R"(<row r=")" + line + R"(">)";
        if (i % 499 == 17) {
            rows += inlineCell(cell('A'), "<t>平均</t>") + numberCell(cell('B'), "25.5");
        } else if (i % 499 != 5) { // a row of no cells: blank
            rows +=
                numberCell(cell('A'), std::to_string(1000 + 100 * (i % 17))) +
                numberCell(cell('B'), std::to_string(20 + i % 13) + "." + std::to_string(i % 10));
            rows += i % 131 == 7 ? R"(<c r=")" + cell('C') + R"("><f>B2*5.5</f></c>)"
                                 : numberCell(cell('C'), std::to_string(100 + i % 60) + ".25");
            rows +=
                numberCell(cell('D'), std::to_string(600 + i % 300)) +
                numberCell(cell('E'), "1." + std::to_string(i % 9)) +
                numberCell(cell('F'), std::to_string(20 + i % 11) + ".5", i % 97 == 3 ? 1 : 0) +
                numberCell(cell('G'), "99.5") +
                (i % 89 == 7 ? inlineCell(cell('H'), "<t>x</t>") : numberCell(cell('H'), "1.7")) +
                numberCell(cell('I'), "0." + std::to_string(40 + i % 50), 1);
        }
        rows += "</row>";
    }
    return workbook(rows, R"(<xf numFmtId="0"/><xf numFmtId="9"/>)");
}
const std::string kPreamble = "Bench 3,engine 6.5 L\ntested: 2026-12-17\n";

curve::RunOptions dieselSite() {
    curve::RunOptions o;
    o.engine = calc::Engine::Diesel;
    o.values[curve::Quantity::Vh] = "6.5";
    return o;
}

// Every row as the observer saw it, in order, kept as a hash of its texts.
class Recorder : public curve::RunObserver {
public:
    void row(const curve::RowView& v) override {
        add(std::to_string(v.line) + (v.blank ? " blank" : "") + (v.summary ? " summary" : ""));
        for (std::string_view text : {v.engine, v.t, v.P, v.Pw, v.r, v.Vh, v.n, v.Gf, v.Pe, v.Me})
            add(text);
        if (v.result)
            for (const std::string* text : {&v.result->X, &v.result->Peo, &v.result->Meo,
                                            &v.result->fm, &v.result->advice, &v.result->error})
                add(*text);
        ++rows;
    }
    void preamble(std::string_view line) override { add(line); }
    std::uint64_t hash = 14695981039346656037u; // FNV-1a
    std::size_t rows = 0;

private:
    void add(std::string_view text) {
        for (const char c : text)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
        hash = (hash ^ 0xFFu) * 1099511628211u; // where one text ends
    }
};

struct Ending {
    std::string output, error;
    std::uint64_t seen = 0;
    std::size_t seenRows = 0;
    std::size_t rows = 0, failed = 0;
    std::vector<std::size_t> summaryLines;
    std::vector<std::size_t> progress;
};

struct Case {
    std::string name;
    // made when the case runs: every test of the suite's program starts it
    std::function<std::string()> input;
    // stop when the progress callback is told this many rows; 0: never
    std::size_t stopAt = 0;
    bool forceUtf8 = false;
    bool workbook = false;
    std::string ending = ""; // how the run ends: "", "stopped", "read error"
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// `observed`: with an observer; without one a CSV run's threads write their own blocks.
Ending runOn(const Case& c, unsigned threads, bool observed = true) {
    std::istringstream in(c.input());
    std::ostringstream out;
    Recorder recorder;
    Ending e;
    curve::FileOptions file;
    file.threads = threads;
    file.outputWorkbook = c.workbook;
    if (c.forceUtf8)
        file.encoding = text::Encoding::Utf8;
    file.progress = [&](std::size_t rows) {
        e.progress.push_back(rows);
        return c.stopAt == 0 || rows < c.stopAt;
    };
    try {
        const curve::RunSummary s = curve::correctCurve(in, out, worded(dieselSite()),
                                                        observed ? &recorder : nullptr, file);
        e.rows = s.rows;
        e.failed = s.failed;
        e.summaryLines = s.summaryLines;
    } catch (const curve::Stopped& stopped) {
        e.error = std::string("stopped: ") + stopped.what();
    } catch (const curve::InputError& error) {
        e.error = std::string("read error: ") + error.what();
    }
    e.output = out.str();
    e.seen = recorder.hash;
    e.seenRows = recorder.rows;
    return e;
}

// A workbook's cells as the one-thread run reads them back to CSV: its bytes
// carry the time it was written.
std::string readBack(const std::string& workbook) {
    std::istringstream in(workbook);
    std::ostringstream out;
    curve::correctCurve(in, out, worded(dieselSite()));
    return out.str();
}

class Threads : public testing::TestWithParam<Case> {};

TEST_P(Threads, TheOutputAndTheObserverAreTheOneThreadRuns) {
    const Case& c = GetParam();
    const Ending one = runOn(c, 1);
    // the case is what it says
    ASSERT_TRUE(one.error.starts_with(c.ending)) << one.error;
    ASSERT_EQ(one.error.empty(), c.ending.empty()) << one.error;
    ASSERT_GT(one.seenRows, 0u);
    ASSERT_NE(one.output, "");
    for (unsigned threads : {2u, 4u, 8u}) {
        const Ending many = runOn(c, threads);
        if (c.workbook)
            EXPECT_EQ(readBack(many.output), readBack(one.output)) << threads << " threads";
        else
            EXPECT_TRUE(many.output == one.output) << threads << " threads: the output differs";
        EXPECT_EQ(many.seenRows, one.seenRows) << threads << " threads";
        EXPECT_EQ(many.seen, one.seen) << threads << " threads: the observer saw other rows";
        EXPECT_EQ(many.error, one.error) << threads << " threads";
        EXPECT_EQ(many.rows, one.rows) << threads << " threads";
        EXPECT_EQ(many.failed, one.failed) << threads << " threads";
        EXPECT_EQ(many.summaryLines, one.summaryLines) << threads << " threads";
        EXPECT_EQ(many.progress, one.progress) << threads << " threads";
    }
    // the same, told to nobody
    for (unsigned threads : {2u, 3u, 8u}) {
        const Ending many = runOn(c, threads, false);
        if (c.workbook)
            EXPECT_EQ(readBack(many.output), readBack(one.output)) << threads << " threads";
        else
            EXPECT_TRUE(many.output == one.output) << threads << " threads: the output differs";
        EXPECT_EQ(many.error, one.error) << threads << " threads";
        EXPECT_EQ(many.rows, one.rows) << threads << " threads";
        EXPECT_EQ(many.failed, one.failed) << threads << " threads";
        EXPECT_EQ(many.summaryLines, one.summaryLines) << threads << " threads";
        EXPECT_EQ(many.progress, one.progress) << threads << " threads";
    }
}

std::string withInvalidByteInRow(std::string rows, std::size_t row) {
    std::size_t at = 0;
    for (std::size_t i = 1; i < row; ++i)
        at = rows.find('\n', at) + 1;
    rows.insert(at + 2, "\xFF");
    return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Run, Threads,
    testing::Values(
        Case{.name = "rows_of_every_kind",
             .input = [] { return kPreamble + kHeader + curveRows(20'000); }},
        Case{.name = "units_line_and_crlf",
             .input =
                 [] {
                     std::string crlf = "n,Gf,Pe,Me,r,t,P,Pw\r\nr/min,kg/h,kW,N·m,,°C,kPa,kPa\r\n";
                     for (char ch : curveRows(5'000))
                         crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
                     return crlf;
                 }},
        Case{.name = "fewer_rows_than_a_block", .input = [] { return kHeader + curveRows(30); }},
        Case{.name = "stopped_by_the_progress_callback",
             .input = [] { return kHeader + curveRows(20'000); },
             .stopAt = 8192,
             .ending = "stopped"},
        Case{.name = "an_invalid_byte_in_row_150000",
             .input = [] { return kHeader + withInvalidByteInRow(curveRows(160'000), 150'000); },
             .forceUtf8 = true,
             .ending = "read error"},
        Case{.name = "a_workbook_read", .input = [] { return curveWorkbook(6'000); }},
        Case{.name = "a_workbook_read_and_written",
             .input = [] { return curveWorkbook(3'000); },
             .workbook = true},
        Case{.name = "a_workbook_written",
             .input = [] { return kHeader + curveRows(3'000); },
             .workbook = true}),
    caseName<Case>);

} // namespace
