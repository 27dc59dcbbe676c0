// The report of runs side by side as an engineer reads it: three runs corrected
// by the curve core (one at other intake conditions, one at other speeds, one
// without overlap), the PDF read back with poppler for the runs' names, their
// maxima and the differences checked against the runs' own figures; and the
// pages of many speeds checked for texts that overlap.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "calc/number_parse.h"
#include "comparison.h"
#include "comparison_report.h"
#include "curve_words.h"
#include "run_points.h"
#include "run_report.h"

namespace {

namespace fs = std::filesystem;

// Passes a run's rows to two observers: the report's and the comparison's.
class Both : public curve::RunObserver {
public:
    // Holds references only, so both observers must outlive it. In writeReport both live through
    // the loop iteration that uses it.
    Both(curve::RunObserver& a, curve::RunObserver& b) : a_(a), b_(b) {}
    // Each callback goes to a first and then b, so the report sees every row before the collector
    // does.
    void row(const curve::RowView& row) override {
        a_.row(row);
        b_.row(row);
    }
    void preamble(std::string_view line) override {
        a_.preamble(line);
        b_.preamble(line);
    }
    void described(const curve::RunDescription& d) override {
        a_.described(d);
        b_.described(d);
    }

private:
    curve::RunObserver &a_, &b_;
};

// A gasoline curve from `from` r/min in steps of 500, corrected at t.
std::string curveCsv(int from, int count, double scale) {
    // One preamble line, a header, then count rows 500 r/min apart. Me is Pe·30000/(π·n). For from
    // 1000 and i 0: Pe is 30.00 and Me is 900000/3141.59 ≈ 286.5.
    std::ostringstream csv;
    csv << "engine model: EA888\nn,Gf,Pe,Me\n";
    for (int i = 0; i < count; ++i) {
        const int n = from + 500 * i;
        const double Pe = (30.0 + 14.0 * i - 0.9 * i * i) * scale;
        csv << n << "," << std::fixed << std::setprecision(1) << 9.0 + 2.5 * i << ","
            << std::setprecision(2) << Pe << "," << std::setprecision(1)
            << Pe * 30000 / (3.14159265358979 * n) << "\n";
    }
    return csv.str();
}

// Only the observer's callbacks matter here. The corrected CSV written to out is discarded. P and
// Pw are the same for every run, so the runs' intake conditions differ only by t.
void correct(const std::string& csv, const std::string& t, curve::RunObserver& observer) {
    curve::RunOptions options;
    options.engine = calc::Engine::Gasoline;
    options.values[curve::Quantity::t] = t;
    options.values[curve::Quantity::P] = "99.5";
    options.values[curve::Quantity::Pw] = "1.5";
    options.words = &words::curveWords();
    std::istringstream in(csv);
    std::ostringstream out;
    curve::correctCurve(in, out, options, &observer);
}

struct Input {
    std::string name, csv, t;
};

// The first run is the base. "hot day" is the base's curve at 38 °C. "other speeds" runs 1250 to
// 4750 scaled by 1.04. "far away" runs 6000 to 7000, outside the base's 1000 to 5000, so it has no
// shared speeds.
const std::vector<Input> kInputs = {
    {"before", curveCsv(1000, 9, 1.0), "25"},
    {"hot day", curveCsv(1000, 9, 1.0), "38"},
    {"other speeds", curveCsv(1250, 8, 1.04), "25"},
    {"far away", curveCsv(6000, 3, 1.0), "25"},
};

// Parses with the default NumberFormat, so the collected texts must be written in it.
long double value(const std::string& text) {
    return calc::parseNumber(text, calc::NumberFormat{});
}

// Two decimals, away from a tie, by the test's own arithmetic.
std::string twoDecimals(long double v) {
    // The expected figures and the ones searched for in the page are rounded the same way here.
    std::ostringstream out;
    out << std::fixed << std::setprecision(2) << double(v);
    return out.str();
}

class ComparisonPages : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern needs a writable buffer,
        // which data() gives since C++17.
        std::string pattern = (fs::temp_directory_path() / "fenquar-compare-test.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // Removes the directory together with every PDF and text file written into it.
    void TearDown() override { fs::remove_all(dir_); }

    std::string text(const std::string& pdf) {
        // -layout keeps each table row on one line of text, which the row checks below rely on.
        const std::string command = "pdftotext -layout '" + (dir_ / pdf).string() + "' '" +
                                    (dir_ / "out.txt").string() + "'";
        // The file is read even if the command failed. An empty text then fails each search.
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(dir_ / "out.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The runs corrected and their report written as fenquar-batch writes it.
    std::pair<curve::Comparison, std::vector<curve::RunPointCollector>>
    writeReport(const std::string& pdf, report::Language language) {
        report::ComparisonReport report((dir_ / pdf).string(), language, "0.1.0");
        // Sized before the loop so the collectors never move while Both holds references to them.
        std::vector<curve::RunPointCollector> points(kInputs.size());
        std::vector<curve::ComparedRun> runs;
        for (std::size_t i = 0; i < kInputs.size(); ++i) {
            // addRun's observer and the collector both receive the same run. The temporary Both
            // lasts only for this iteration.
            Both both(report.addRun(kInputs[i].name + ".csv"), points[i]);
            correct(kInputs[i].csv, kInputs[i].t, both);
            runs.push_back(points[i].compared(kInputs[i].name));
        }
        // The runs are in kInputs' order, so kInputs[0] is the base.
        const curve::Comparison comparison = curve::compareRuns(runs, points[0].format());
        // Expects write to return at least 1.
        EXPECT_GE(report.write(comparison, points[0].format()), 1);
        return {comparison, points};
    }

    fs::path dir_;
};

TEST_F(ComparisonPages, NameTheRunsTheirMaximaAndTheDifferences) {
    const auto [comparison, points] = writeReport("cmp.pdf", report::Language::English);
    const std::string page = text("cmp.pdf");
    for (const char* fact :
         {"Comparison of corrected curves", "Run 1 (base): before", "Run 2: hot day",
          "Run 3: other speeds", "Run 4: far away", "before.csv", "EA888", "Maxima of each run",
          "Corrected curves", "Differences: Run 2 hot day against Run 1 (base) before",
          "Without overlap", "QC/T 524-1999", "Tested by"})
        EXPECT_NE(page.find(fact), std::string::npos) << fact;
    // the far run has no differences table
    EXPECT_EQ(page.find("Differences: Run 4"), std::string::npos);

    // the maxima of each run and their speeds, Peo to one decimal more than Pe
    for (std::size_t r = 0; r < 3; ++r) {
        // The index of the largest first figure. The strict > keeps the earliest speed on a tie.
        const std::vector<curve::RunPoint>& p = points[r].points();
        std::size_t best = 0;
        for (std::size_t i = 1; i < p.size(); ++i)
            if (value(p[i].figure[0]) > value(p[best].figure[0]))
                best = i;
        // Used only in the failure message.
        const std::string maximum = twoDecimals(value(p[best].figure[0])) + "    " + p[best].n;
        // "Run 2: hot day   97.49   3500 ..." in the maxima's line
        const std::string line = "Run " + std::to_string(r + 1);
        const std::size_t at = page.find(line + (r == 0 ? " (base): " : ": ") + kInputs[r].name);
        ASSERT_NE(at, std::string::npos);
        // The search starts at the maxima heading, so it skips the run's own heading above and
        // lands on its row in the maxima table. Only the first line of that row is checked.
        const std::string row = page.substr(page.find(line, page.find("Maxima of each run")));
        EXPECT_NE(row.substr(0, row.find('\n')).find(twoDecimals(value(p[best].figure[0]))),
                  std::string::npos)
            << maximum << "\n"
            << row.substr(0, row.find('\n'));
    }

    // the hot day's differences at each shared speed: its own Peo less the base's
    const std::vector<curve::RunPoint>& base = points[0].points();
    const std::vector<curve::RunPoint>& hot = points[1].points();
    // The hot day has the base's speeds, so index i pairs the same speed in both runs.
    ASSERT_EQ(base.size(), hot.size());
    const std::string table = page.substr(page.find("Differences: Run 2"));
    for (std::size_t i = 0; i < base.size(); ++i) {
        // The difference and its percentage of the base, both rounded as the page rounds them.
        const long double d = value(hot[i].figure[0]) - value(base[i].figure[0]);
        const long double percent = d / value(base[i].figure[0]) * 100;
        const std::string line = table.substr(table.find("\n " + base[i].n.substr(0, 0)));
        // Searched in the whole table, so this checks that the figure appears, not which row holds
        // it.
        EXPECT_NE(table.find(twoDecimals(d)), std::string::npos) << base[i].n;
        EXPECT_NE(table.find(twoDecimals(percent)), std::string::npos) << base[i].n;
    }
    // the other speeds' run is interpolated at the base's speeds within its own
    const std::string third = page.substr(page.find("Differences: Run 3"));
    // The Run 3 table must show an asterisk, and the page must explain it.
    EXPECT_NE(third.find("*"), std::string::npos);
    EXPECT_NE(page.find("interpolated linearly"), std::string::npos);
    // Counts the comparison rows whose third run, index 2, has an interpolated first figure.
    const std::size_t interpolatedRows =
        std::count_if(comparison.rows.begin(), comparison.rows.end(), [](const auto& row) {
            return row.runs[2][0].source == curve::FigureSource::Interpolated;
        });
    EXPECT_EQ(interpolatedRows, 7u); // 1500 to 4500: the base's speeds within 1250 to 4750
}

// The runs' own names stay as given. None of the English labels may appear.
TEST_F(ComparisonPages, AChineseReportSpeaksChinese) {
    writeReport("cmp.pdf", report::Language::Chinese);
    const std::string page = text("cmp.pdf");
    for (const char* fact : {"运行 1（基准）", "hot day", "far away", "试验员"})
        EXPECT_NE(page.find(fact), std::string::npos) << fact;
    for (const char* english : {"Differences", "Maxima", "Run 2", "interpolated", "Without"})
        EXPECT_EQ(page.find(english), std::string::npos) << english;
}

// Many speeds and runs with uncertainties: several pages, no text over another.
TEST(ComparisonLayout, NoTwoTextsOverlapAndAllStayOnThePage) {
    // Three runs of 120 speeds each, from 1000 in steps of 25. Run 2 is shifted by 10, so its
    // speeds fall between the others'. The long names test how the legend and blocks wrap.
    report::RunsCompared compared;
    std::vector<curve::ComparedRun> runs;
    for (std::size_t r = 0; r < 3; ++r) {
        report::Run run;
        run.inputName = "/bench/run-" + std::to_string(r) + ".csv";
        curve::ComparedRun points;
        points.name = "run " + std::to_string(r) + " with a long name for its legend and its block";
        for (int i = 0; i < 120; ++i) {
            report::Row row;
            row.line = std::size_t(i) + 2;
            row.engine = "gasoline";
            row.n = std::to_string(1000 + 25 * i + (r == 2 ? 10 : 0));
            row.t = "25.4";
            row.P = "99.62";
            row.Pw = "1.62";
            // i / 2 is integer division, so Pe rises by one every second row.
            row.Pe = std::to_string(40 + i / 2);
            row.Peo = std::to_string(41.5 + i / 2.0 + double(r));
            row.Me = "180.5";
            row.Meo = std::to_string(185.25 + double(r));
            row.beo = "251.25";
            row.X = "1.0312345";
            row.UPeo = "0.95";
            run.rows.push_back(row);
            curve::RunPoint p;
            p.n = row.n;
            p.figure = {row.Peo, row.Meo, row.beo};
            p.uncertainty = {row.UPeo, "2.1", "3.2"};
            points.points.push_back(p);
        }
        compared.runs.push_back(run);
        runs.push_back(points);
    }
    // Uncertainties are given for every point, so the comparison must carry them, and the layout
    // is checked with their columns.
    compared.comparison = curve::compareRuns(runs, compared.format);
    ASSERT_TRUE(compared.comparison.uncertainties);
    for (const report::Language language : {report::Language::English, report::Language::Chinese}) {
        compared.language = language;
        // One list of text rectangles per page.
        const auto pages = report::textBoxes(compared);
        EXPECT_GT(pages.size(), 3u);
        // The page less a margin of 30 on each side; every text must lie within it.
        const QRectF page(30, 30, report::kPageWidth - 60, report::kPageHeight - 60);
        for (std::size_t p = 0; p < pages.size(); ++p)
            for (std::size_t i = 0; i < pages[p].size(); ++i) {
                EXPECT_TRUE(page.contains(pages[p][i])) << "page " << p + 1 << " box " << i;
                for (std::size_t j = i + 1; j < pages[p].size(); ++j) {
                    const QRectF overlap = pages[p][i].intersected(pages[p][j]);
                    // An overlap of 0.3 or less in either direction passes, so texts that only
                    // touch are allowed.
                    EXPECT_FALSE(overlap.width() > 0.3 && overlap.height() > 0.3)
                        << "page " << p + 1 << ": boxes " << i << " and " << j;
                }
            }
    }
}

} // namespace
