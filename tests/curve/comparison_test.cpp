// Runs side by side: the differences at shared speeds against the runs' own
// factors, the interpolation at other speeds by hand, a run without overlap,
// repeated speeds, the extremes and the rounding of the differences.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "calc/number_parse.h"
#include "comparison.h"
#include "comparison_table.h"
#include "run_names.h"
#include "run_outcome.h"
#include "run_points.h"

namespace {

using curve::ComparedRun;
using curve::Figure;
using curve::FigureSource;
using curve::RunPoint;
using Extended = long double;

const calc::NumberFormat kDot{};
// Figure's enumerators cast to indices, so that a point's figures, its uncertainties and a
// compared row's per-run entries can be indexed by Peo, Meo and beo.
constexpr std::size_t kPeo = static_cast<std::size_t>(Figure::Peo);
constexpr std::size_t kMeo = static_cast<std::size_t>(Figure::Meo);
constexpr std::size_t kBeo = static_cast<std::size_t>(Figure::beo);

// Reads a figure written by the comparison back as a long double, so its differences and percents
// can be checked against values worked out by hand.
Extended value(const std::string& text) {
    return calc::parseNumber(text, kDot);
}

// The points of a run collected as a program collects them, and each row's X.
class Collector : public curve::RunPointCollector {
public:
    // The base collector is called first, so the points are gathered exactly as the program
    // gathers them. Only rows with a result that did not fail add a factor, and the test below
    // reads factors[i] as the X of the i-th collected point.
    void row(const curve::RowView& row) override {
        RunPointCollector::row(row);
        if (row.result && !row.result->failed())
            factors.push_back(value(row.result->X));
    }
    std::vector<Extended> factors;
};

// Corrects the CSV as a gasoline run with P at 99.5 and Pw at 1.5, varying only t, so two calls on
// the same CSV differ only by their correction factor.
Collector corrected(const std::string& csv, const std::string& t) {
    curve::RunOptions options;
    options.engine = calc::Engine::Gasoline;
    options.values[curve::Quantity::t] = t;
    options.values[curve::Quantity::P] = "99.5";
    options.values[curve::Quantity::Pw] = "1.5";
    std::istringstream in(csv);
    std::ostringstream out;
    Collector collector;
    // The corrected CSV written to out is thrown away; only what the collector gathered is
    // returned.
    curve::correctCurve(in, out, worded(options), &collector);
    return collector;
}

// n, Peo, Meo, beo (and U_Peo) by hand.
RunPoint point(std::string n, std::string Peo, std::string Meo = {}, std::string beo = {},
               std::string UPeo = {}) {
    // Figures that are not given stay empty strings, and only Peo can carry an uncertainty.
    RunPoint p;
    p.n = std::move(n);
    p.figure = {std::move(Peo), std::move(Meo), std::move(beo)};
    p.uncertainty[kPeo] = std::move(UPeo);
    return p;
}

// Because both runs share the measured Pe, Me and Gf, every difference follows from the two
// factors alone, and the expected values can be derived from them.
TEST(Comparison, SharedSpeedsDifferByTheFactors) {
    // the same engine on a hot day: one measured curve corrected at 25 and 38 °C
    const std::string csv = "n,Gf,Pe,Me\n"
                            "1000,13.6,75.40,720\n"
                            "1600,25.3,146.61,875\n"
                            "2200,33.4,187.77,815\n";
    const Collector cool = corrected(csv, "25"), hot = corrected(csv, "38");
    ASSERT_EQ(cool.points().size(), 3u);
    const std::vector<ComparedRun> runs = {cool.compared("cool"), hot.compared("hot")};
    const curve::Comparison c = curve::compareRuns(runs, kDot);
    ASSERT_EQ(c.rows.size(), 3u);
    const Extended Pe[] = {75.40L, 146.61L, 187.77L}, Me[] = {720, 875, 815};
    const Extended Gf[] = {13.6L, 25.3L, 33.4L};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& other = c.rows[i].runs[1];
        const Extended Xa = cool.factors[i], Xb = hot.factors[i];
        for (std::size_t f : {kPeo, kMeo, kBeo})
            EXPECT_EQ(other[f].source, FigureSource::Measured) << c.rows[i].n;
        // Peo = X Pe, so the difference is Pe (Xb - Xa) and the percent the factors'
        const Extended expected[] = {Pe[i] * (Xb - Xa), Me[i] * (Xb - Xa),
                                     1000 * Gf[i] / (Xb * Pe[i]) - 1000 * Gf[i] / (Xa * Pe[i])};
        // beo divides by X, so its ratio is inverted. If Xb/Xa is 1.02, Peo and Meo move by 2 %
        // and beo by 100 × (1/1.02 − 1) ≈ −1.96 %.
        const Extended percent[] = {100 * (Xb / Xa - 1), 100 * (Xb / Xa - 1), 100 * (Xa / Xb - 1)};
        for (std::size_t f : {kPeo, kMeo, kBeo}) {
            // within the rounding to two decimals
            EXPECT_LE(std::fabs(value(other[f].difference) - expected[f]), 0.005L + 1e-9L)
                << c.rows[i].n << " " << other[f].difference;
            // 0.005 is half of the last kept decimal; the 1e-9 absorbs error from parsing and long
            // double arithmetic.
            EXPECT_LE(std::fabs(value(other[f].percent) - percent[f]), 0.005L + 1e-9L)
                << c.rows[i].n << " " << other[f].percent;
            // Keeps the test from passing trivially if both temperatures gave the same factor.
            EXPECT_GT(std::fabs(expected[f]), 0.5L) << "the runs differ";
            const std::string& d = other[f].difference;
            // A dot followed by exactly two digits: "12.34" has size 5 and its dot at 2, leaving
            // 3. Without a dot, find returns npos, the subtraction wraps and the check fails.
            EXPECT_EQ(d.size() - d.find('.'), 3u) << "two decimals: " << d;
        }
        EXPECT_EQ(c.rows[i].runs[0][kPeo].text, cool.points()[i].figure[kPeo]) << "as written";
        EXPECT_TRUE(c.rows[i].runs[0][kPeo].difference.empty()) << "the base has none";
    }
    // Both runs have Gf, so every point has beo and the beo column is present; with no U_Peo
    // given, there are no uncertainties.
    EXPECT_TRUE(c.figures[kBeo]);
    EXPECT_FALSE(c.uncertainties);
}

TEST(Comparison, OtherSpeedsInterpolatedBetweenNeighbours) {
    const ComparedRun base{"base",
                           kDot,
                           {point("1000", "80"), point("1500", "128.5", "", "", "1.5"),
                            point("2000", "171", "", "", "1.5")}};
    const ComparedRun other{"other",
                            kDot,
                            {point("1200", "100", "", "", "2"), point("1800", "160", "", "", "3"),
                             point("2400", "190", "", "", "3")}};
    // Speeds come from the base. 1000 is below the other's lowest speed of 1200, so it gives no
    // row, leaving 1500 and 2000, both between the other's points.
    const curve::Comparison c = curve::compareRuns(std::vector{base, other}, kDot);
    // 1000 lies below the other's lowest speed: never extrapolated, no common speed
    ASSERT_EQ(c.rows.size(), 2u);
    const auto& at1500 = c.rows[0].runs[1][kPeo];
    const auto& at2000 = c.rows[1].runs[1][kPeo];
    EXPECT_EQ(c.rows[0].n, "1500");
    EXPECT_EQ(at1500.source, FigureSource::Interpolated);
    // 1500 lies halfway between 1200 and 1800, so the value is 100 + 0.5 × 60 = 130.
    EXPECT_EQ(at1500.text, "130");                   // halfway from 100 to 160
    EXPECT_EQ(at1500.difference, "1.50");            // 130 - 128.5
    EXPECT_EQ(at1500.percent, "1.17");               // 1.5 / 128.5 = 1.1673 %
    EXPECT_EQ(at1500.uncertainty, "2.5");            // halfway from 2 to 3
    EXPECT_EQ(at1500.differenceUncertainty, "2.92"); // sqrt(2.5^2 + 1.5^2) = 2.9155
    EXPECT_EQ(at2000.text, "170");                   // a third from 160 to 190
    EXPECT_EQ(at2000.difference, "-1.00");
    EXPECT_EQ(at2000.percent, "-0.58");              // -1 / 171 = -0.5848 %
    EXPECT_EQ(at2000.differenceUncertainty, "3.35"); // sqrt(3^2 + 1.5^2) = 3.3541
    EXPECT_EQ(c.rows[0].runs[1][kMeo].source, FigureSource::None) << "no Meo given";
    EXPECT_FALSE(c.figures[kMeo]);
    // Any U_Peo given is enough to turn the uncertainty columns on.
    EXPECT_TRUE(c.uncertainties);
}

TEST(Comparison, RunWithoutOverlapIsNamedNotDropped) {
    const ComparedRun base{"base", kDot, {point("1000", "80"), point("2000", "170")}};
    const ComparedRun distant{"distant", kDot, {point("3000", "150"), point("3500", "140")}};
    const ComparedRun close{"close", kDot, {point("2000", "172")}};
    const curve::Comparison alone = curve::compareRuns(std::vector{base, distant}, kDot);
    ASSERT_EQ(alone.runs.size(), 2u);
    // Without a second overlapping run the base has nothing to compare with, so it is marked as
    // not overlapping too.
    EXPECT_FALSE(alone.runs[1].overlaps);
    EXPECT_FALSE(alone.runs[0].overlaps) << "nothing to compare the base with";
    EXPECT_TRUE(alone.rows.empty());
    // The extremes come from the run's own points, so a run with no row still reports 150 at 3000.
    EXPECT_EQ(alone.runs[1].maxPeo->value, "150") << "its extremes are still there";

    const curve::Comparison three = curve::compareRuns(std::vector{base, distant, close}, kDot);
    EXPECT_FALSE(three.runs[1].overlaps);
    EXPECT_TRUE(three.runs[2].overlaps);
    ASSERT_EQ(three.rows.size(), 1u);
    EXPECT_EQ(three.rows[0].runs[1][kPeo].source, FigureSource::None);
    // Rows are formed where the base meets any overlapping run; the distant run gets no figure
    // there, and close gives 172 − 170 = 2.00.
    EXPECT_EQ(three.rows[0].runs[2][kPeo].difference, "2.00");
}

TEST(Comparison, SameSpeedHoweverWrittenAndRepeatedSpeeds) {
    const calc::NumberFormat comma{","};
    // a decimal comma, 1000.0 for 1000, a speed measured twice, a sweep downwards
    const ComparedRun base{"base",
                           kDot,
                           {point("1000", "80.5", "700", "230.25"), point("1500", "120", "760"),
                            point("1500", "121", "765", "225")}};
    const ComparedRun other{
        "other", comma, {point("1500,0", "122,75", "770"), point("1000,0", "80,25", "705", "231")}};
    // Speeds match by value, so "1000,0" meets "1000". The rows follow the base's ascending speeds
    // even though the other run sweeps downwards.
    const curve::Comparison c = curve::compareRuns(std::vector{base, other}, kDot);
    ASSERT_EQ(c.rows.size(), 2u);
    EXPECT_EQ(c.rows[0].n, "1000");
    EXPECT_EQ(c.rows[0].runs[1][kPeo].source, FigureSource::Measured);
    EXPECT_EQ(c.rows[0].runs[1][kPeo].text, "80.25") << "in the output's decimal mark";
    // 80.25 − 80.5 = −0.25; beo gives 231 − 230.25 = 0.75.
    EXPECT_EQ(c.rows[0].runs[1][kPeo].difference, "-0.25");
    EXPECT_EQ(c.rows[0].runs[1][kBeo].difference, "0.75");
    // the later of the base's two points at 1500 is compared
    EXPECT_EQ(c.rows[1].runs[0][kPeo].text, "121");
    // 122.75 − 121 = 1.75, using the later point at 1500.
    EXPECT_EQ(c.rows[1].runs[1][kPeo].difference, "1.75");
    EXPECT_EQ(c.rows[1].runs[1][kBeo].source, FigureSource::None) << "the other has no beo";
    EXPECT_EQ(c.runs[0].repeatedSpeeds, std::vector<std::string>{"1500"});
    // Three points at two distinct speeds count as two, with the repeated speed listed once.
    EXPECT_EQ(c.runs[0].points, 2u);
    // the extremes are the run's own, over all its points
    EXPECT_EQ(c.runs[0].maxPeo->value, "121");
    EXPECT_EQ(c.runs[0].maxMeo->n, "1500");
    EXPECT_EQ(c.runs[0].minBeo->value, "225");
    EXPECT_EQ(c.runs[1].maxPeo->value, "122.75");
    // The extreme's value is rewritten in the output's decimal mark, but its speed stays as the
    // run wrote it.
    EXPECT_EQ(c.runs[1].maxPeo->n, "1500.0");
    EXPECT_EQ(c.runs[1].minBeo->n, "1000.0");
}

// With a base of 100 the percent equals the difference, so each case checks both roundings at
// once.
TEST(Comparison, DifferencesRoundedHalfUpToTwoDecimals) {
    struct Case {
        const char *base, *other, *difference, *percent;
    } cases[] = {
        {"100", "100.125", "0.13", "0.13"},  // a tie at the cut goes up
        {"100", "99.875", "-0.13", "-0.13"}, // and away from zero below
        {"100", "100.004", "0.00", "0.00"},  // a difference that rounds to zero has no sign
        {"100", "99.996", "0.00", "0.00"},   {"0", "1.5", "1.50", ""}, // no percent of a zero base
        {"200", "150", "-50.00", "-25.00"},
    };
    for (const Case& k : cases) {
        const ComparedRun a{"a", kDot, {point("1000", k.base)}};
        const ComparedRun b{"b", kDot, {point("1000", k.other)}};
        // One shared speed gives exactly one row, with run b's Peo compared against a's.
        const curve::Comparison c = curve::compareRuns(std::vector{a, b}, kDot);
        ASSERT_EQ(c.rows.size(), 1u);
        EXPECT_EQ(c.rows[0].runs[1][kPeo].difference, k.difference) << k.other;
        EXPECT_EQ(c.rows[0].runs[1][kPeo].percent, k.percent) << k.other;
    }
}

} // namespace

namespace {

TEST(ComparisonTable, FiguresDifferencesAndMarkersInOneTable) {
    const ComparedRun base{
        "before",
        kDot,
        {point("1000", "80", "760", "", "1.5"), point("1500", "128.5", "818", "", "1.5")}};
    const ComparedRun after{
        "after", kDot, {point("1000", "81", "770", "", "2"), point("2000", "171", "816", "", "3")}};
    const ComparedRun distant{"distant", kDot, {point("3000", "150")}};
    // At 1500 the after run is interpolated between 81 and 171, giving 126, which differs by −2.50
    // and −2.5/128.5 = −1.95 %. Its Meo is 793, which is −25.00 and −3.06 %. U_dPeo at 1000 is
    // sqrt(2² + 1.5²) = 2.50.
    const curve::Comparison c = curve::compareRuns(std::vector{base, after, distant}, kDot);
    std::ostringstream out;
    // The table is written with ';' as separator and CRLF line ends, as the expected text shows.
    // The empty U_dMeo fields come from no U_Meo being given, and "*" marks the interpolated row.
    curve::writeComparisonCsv(curve::comparisonTable(c), out, ';', csv::LineEnd::CrLf);
    // no beo column (no run has one), no column of the run without overlap
    EXPECT_EQ(out.str(), "n;Peo[before];Peo[after];dPeo[after];dPeo%[after];U_dPeo[after];"
                         "Meo[before];Meo[after];dMeo[after];dMeo%[after];U_dMeo[after];"
                         "interpolated[after]\r\n"
                         "1000;80;81;1.00;1.25;2.50;760;770;10.00;1.32;;\r\n"
                         "1500;128.5;126;-2.50;-1.95;2.92;818;793;-25.00;-3.06;;*\r\n");
}

} // namespace

namespace {

// The cases show that stems are used when they are distinct. When stems collide, the files or
// given arguments are used as written, identical arguments are numbered from #2, and a name
// without an extension, or one starting with a dot, stays whole.
TEST(RunNames, StemsTheFilesAsGivenWhereTheyShareOneACountWhereTheSame) {
    using Names = std::vector<std::string>;
    const struct {
        Names files, given, names;
    } cases[] = {
        {{"/data/full-load-curve.csv", "full-load-curve-after.csv"},
         {},
         {"full-load-curve", "full-load-curve-after"}},
        {{"before/run.csv", "after/run.csv", "other.xlsx"},
         {},
         {"before/run.csv", "after/run.csv", "other"}},
        {{"C:\\bench\\run.xlsx", "run.csv"}, {}, {"C:\\bench\\run.xlsx", "run.csv"}},
        // the command line's arguments with a file's own options
        {{"a.csv", "a.csv", "a.csv", "a.csv", "b.csv"},
         {"a.csv", "a.csv::t=38.5", "a.csv", "a.csv", "b.csv::Pw=1.5"},
         {"a.csv", "a.csv::t=38.5", "a.csv#2", "a.csv#3", "b"}},
        {{".profile", "noextension"}, {}, {".profile", "noextension"}},
    };
    // When given is empty, the names are formed from the file paths alone.
    for (const auto& c : cases)
        EXPECT_EQ(curve::runNames(c.files, c.given), c.names) << c.files.front();
}

} // namespace
