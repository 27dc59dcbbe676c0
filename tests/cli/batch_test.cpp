/*
 * Tests batch::CurveCorrector, which is built from a header of column names and RunOptions and
 * then turns each row's fields into result texts in a RowResult. Problems with the header or
 * options throw UsageError from the constructor. Problems within a row end up in RowResult::error,
 * with the other results left empty. The helpers build a fresh corrector per call; only the last
 * test reuses one, across rows. Engine-name matching and the choice of result columns are checked
 * as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "batch.h"
#include "case_name.h"

namespace {

using batch::CurveCorrector;
using batch::ResultColumn;
using batch::RowResult;
using batch::RunOptions;
using Fields = std::vector<std::string>;

// The views point into the Fields vector, which must outlive every use of them; the helpers keep
// both vectors alive for the whole call.
std::vector<std::string_view> views(const Fields& fields) {
    return {fields.begin(), fields.end()};
}

// A new corrector per call, so no state carries between cases.
RowResult correct(const Fields& header, const Fields& row, const RunOptions& options = {}) {
    CurveCorrector corrector(views(header), options);
    RowResult result;
    corrector.correct(views(row), result);
    return result;
}

// Returns the UsageError message, or "(accepted)" when construction succeeds.
std::string usageError(const Fields& header, const RunOptions& options = {}) {
    try {
        CurveCorrector corrector(views(header), options);
    } catch (const batch::UsageError& e) {
        return e.what();
    }
    return "(accepted)";
}

RunOptions dieselRun() {
    RunOptions o;
    o.engine = calc::Engine::Diesel;
    return o;
}

// Every input a row can have, as columns.
const Fields kAllColumns = {"engine", "t",  "P",  "Pw", "r",  "Vh", "n",
                            "Gf",     "Pe", "Me", "td", "tw", "phi"};

// What a row should give; members left out are empty.
struct Expected {
    // All seven default to empty, and every one is compared, so an unexpected text in any column
    // fails.
    std::string X{}, Peo{}, Meo{}, fm{}, regime{}, advice{}, error{};
};

struct RowCase {
    const char* name;
    // Fields match kAllColumns by position; the failure cases also use shorter and longer rows to
    // test the count check.
    Fields row; // in the order of kAllColumns
    Expected expected;
};

void PrintTo(const RowCase& c, std::ostream* os) { printCase(c.name, c.row, os); }

class Rows : public testing::TestWithParam<RowCase> {};

// Parse messages here end with a period, unlike ConversionError::what() in the calc tests.
TEST_P(Rows, GiveTheFiguresOrTheError) {
    const RowResult r = correct(kAllColumns, GetParam().row);
    const Expected& e = GetParam().expected;
    EXPECT_EQ(r.X, e.X);
    EXPECT_EQ(r.Peo, e.Peo);
    EXPECT_EQ(r.Meo, e.Meo);
    EXPECT_EQ(r.fm, e.fm);
    EXPECT_EQ(r.regime, e.regime);
    EXPECT_EQ(r.advice, e.advice);
    EXPECT_EQ(r.error, e.error);
}

// The worked examples of the window, then what a bench file adds to them.
INSTANTIATE_TEST_SUITE_P(
    Figures, Rows,
    testing::Values(
        RowCase{"diesel naturally aspirated",
                {"diesel", "35", "97", "2.5", "1", "6.5", "2200", "25", "100", "1000", "", "", ""},
                {.X = "1.06896603",
                 // the single X is 1.06896603107452392578125
                 .Peo = "106.896603107452",
                 .Meo = "1068.96603107452",
                 .fm = "0.957881093025208",
                 .regime = "linear"}},
        RowCase{"diesel charged",
                {"柴油机", "35", "97", "2.5", "1.8", "6.5", "2200", "25", "", "", "", "", ""},
                {.X = "1.02492762", .fm = "0.300000011920929", .regime = "fixed-low"}},
        RowCase{"diesel rich",
                {"Diesel", "35", "97", "2.5", "1", "6.5", "2200", "45", "", "", "", "", ""},
                {.X = "1.08713877", .fm = "1.20000004768372", .regime = "fixed-high"}},
        RowCase{"gasoline",
                {" gasoline ", "35", "97", "2.5", "1", "6.5", "2200", "25", "55.5", "", "", "", ""},
                // 1.0785610675811767578125 * 55.5 = 59.86013925075531...
                {.X = "1.07856106758118", .Peo = "59.8601392507553"}},
        RowCase{"gasoline below unity boost notes it",
                {"汽油机", "25", "100", "1", "0.8", "1.6", "5500", "9", "", "", "", "", ""},
                {.X = "1", .advice = "r below 1"}},
        RowCase{"psychrometer where Pw is empty",
                {"diesel", "25", "100", "", "1", "6.5", "2200", "25", "", "", "25", "20", "50"},
                {.X = "1.00000000", .fm = "0.957881093025208", .regime = "linear"}},
        RowCase{"a given Pw wins over the psychrometer",
                {"diesel", "35", "97", "2.5", "1", "6.5", "2200", "25", "", "", "25", "20", "50"},
                {.X = "1.06896603", .fm = "0.957881093025208", .regime = "linear"}},
        RowCase{"all ranges out",
                {"gasoline", "45", "80", "1", "0.5", "6.5", "2200", "25", "", "", "", "", ""},
                {.X = "1.36312675476074",
                 .advice = "r below 1; t outside 10 to 40 °C; ps outside 80 to 110 kPa; "
                           "X outside 0.9 to 1.1"}},
        RowCase{"upper ends belong to the range",
                {"gasoline", "40", "111", "1", "1", "6.5", "2200", "25", "", "", "", "", ""},
                {.X = "0.90758615732193"}},
        RowCase{"lower ends belong to the range",
                {"gasoline", "10", "81", "1", "1", "6.5", "2200", "25", "", "", "", "", ""},
                {.X = "1.25197696685791", .advice = "X outside 0.9 to 1.1"}},
        RowCase{"t is judged as typed, not as stored",
                {"gasoline", "40.00001", "100", "1", "1", "6.5", "2200", "25", "", "", "", "", ""},
                {.X = "1.02990424633026", .advice = "t outside 10 to 40 °C"}}),
    caseName<RowCase>);

// Only error is set, so a failed row must leave every result column empty.
Expected failed(std::string error) {
    return {.error = std::move(error)};
}

// A bad t is reported before the diesel boost rule, so fields are read before that rule is
// checked. Field-count mismatches in both directions quote both counts.
INSTANTIATE_TEST_SUITE_P(
    Failures, Rows,
    testing::Values(
        RowCase{"not a number",
                {"diesel", "28", "99", "abc", "1", "6.5", "2000", "25", "", "", "", "", ""},
                failed("'abc' is not a valid floating point value.")},
        RowCase{"empty fuel consumption",
                {"diesel", "28", "99", "1.5", "1", "6.5", "2000", "", "", "", "", "", ""},
                failed("'' is not a valid floating point value.")},
        RowCase{"no dry air",
                {"diesel", "28", "2", "2", "1", "6.5", "2000", "25", "", "", "", "", ""},
                failed("Floating point division by zero.")},
        RowCase{"below absolute zero",
                {"gasoline", "-300", "99", "1.5", "1", "6.5", "2000", "25", "", "", "", "", ""},
                failed("Invalid floating point operation.")},
        RowCase{"beyond single range",
                {"diesel", "28", "99", "1.5", "1", "6.5", "2000", "1e39", "", "", "", "", ""},
                failed("Floating point overflow.")},
        RowCase{"diesel below unity boost",
                {"diesel", "28", "99", "1.5", "0.9", "6.5", "2000", "25", "", "", "", "", ""},
                failed("非增压柴油机r=1；增压柴油机r>1")},
        RowCase{"diesel below unity boost with a bad t",
                {"diesel", "?", "99", "1.5", "0.9", "6.5", "2000", "25", "", "", "", "", ""},
                failed("'?' is not a valid floating point value.")},
        RowCase{"unknown engine",
                {"petrol", "28", "99", "1.5", "1", "6.5", "2000", "25", "", "", "", "", ""},
                failed("unknown engine 'petrol' (gasoline, diesel, 汽油机 or 柴油机)")},
        RowCase{"bad measured power",
                {"diesel", "28", "99", "1.5", "1", "6.5", "2000", "25", "75,4", "", "", "", ""},
                failed("'75,4' is not a valid floating point value.")},
        RowCase{"bad psychrometer reading",
                {"diesel", "28", "99", "", "1", "6.5", "2000", "25", "", "", "28", "x", "60"},
                failed("'x' is not a valid floating point value.")},
        RowCase{"too few fields",
                {"diesel", "28", "99"},
                failed("the row has 3 fields, the header 13")},
        RowCase{"too many fields",
                {"diesel", "28", "99", "1.5", "1", "6.5", "2000", "25", "", "", "", "", "", "x"},
                failed("the row has 14 fields, the header 13")}),
    caseName<RowCase>);

// Pw from td, tw and phi is rounded to two decimals before use. X from the readings must equal X
// from the rounded Pw typed in directly, and the unrounded Pw must give a different X.
TEST(Batch, PsychrometerPwIsRoundedToTwoDecimalsOnTheWay) {
    // the helper's own results are 1.00381402683258 and -1.26795050498962
    const struct {
        Fields readings; // td, tw, phi
        std::string transferred;
    } cases[] = {
        {{"25", "20", "50"}, "1.00"}, {{"30", "-2", "80"}, "-1.27"}, {{"25", "20", "0"}, "0.00"}};
    // There is no engine column; dieselRun supplies the engine.
    const Fields header = {"t", "P", "Pw", "r", "Vh", "n", "Gf", "td", "tw", "phi"};
    for (const auto& c : cases) {
        const Fields viaHelper = {"30",          "97",         "",   "1.3",
                                  "6.5",         "2200",       "25", c.readings[0],
                                  c.readings[1], c.readings[2]};
        const Fields typed = {"30", "97", c.transferred, "1.3", "6.5", "2200", "25", "", "", ""};
        const RowResult a = correct(header, viaHelper, dieselRun());
        EXPECT_EQ(a.error, "");
        EXPECT_EQ(a.X, correct(header, typed, dieselRun()).X) << c.transferred;
    }
    // and the rounding shows: the unrounded Pw gives another X
    const Fields unrounded = {"30", "97", "1.00381402683258", "1.3", "6.5", "2200", "25", "",
                              "",   ""};
    const Fields rounded = {"30", "97", "1.00", "1.3", "6.5", "2200", "25", "", "", ""};
    EXPECT_NE(correct(header, unrounded, dieselRun()).X, correct(header, rounded, dieselRun()).X);
}

// A header column replaces its option even when the cell is empty, so an empty Vh is a parse error
// rather than a fall back to the option.
TEST(Batch, AColumnWinsOverItsOptionEvenWhenEmpty) {
    RunOptions site = dieselRun();
    site.t = "35";
    site.P = "97";
    site.Pw = "2.5";
    site.r = "1";
    site.Vh = "6.5";
    const Fields point = {"n", "Gf"};
    // Everything but n and Gf comes from site, giving the diesel example's X.
    EXPECT_EQ(correct(point, {"2200", "25"}, site).X, "1.06896603"); // all from the options

    const struct {
        const char* column;
        const char* cell;
        const char* X; // or the error
    } cases[] = {
        {"t", "35", "1.06896603"}, // same as the option
        {"t", "25", "1.04556847"}, // the column's value, not the option's
        {"P", "100", "1.03743958"},
        {"r", "1.8", "1.02492762"},
        {"Vh", "", "'' is not a valid floating point value."},
        {"engine", "gasoline", "1.07856106758118"},
    };
    // Each case adds one column to n and Gf; the row's error is compared when there is one,
    // otherwise X.
    for (const auto& c : cases) {
        const RowResult r = correct({"n", "Gf", c.column}, {"2200", "25", c.cell}, site);
        EXPECT_EQ(r.error.empty() ? r.X : r.error, c.X) << c.column << "=" << c.cell;
    }
    // Pw: a cell with text wins; an empty one gives way to the psychrometer, then
    // the psychrometer wins over --Pw
    const Fields withPsychrometer = {"n", "Gf", "Pw", "td", "tw", "phi"};
    // An empty Pw cell uses the psychrometer columns, which override the Pw option. Without those
    // columns, an empty Pw cell is an error.
    EXPECT_EQ(correct(withPsychrometer, {"2200", "25", "2.5", "25", "20", "50"}, site).X,
              "1.06896603");
    EXPECT_EQ(correct(withPsychrometer, {"2200", "25", "", "25", "20", "50"}, site).X,
              correct({"n", "Gf", "Pw"}, {"2200", "25", "1.00"}, site).X);
    EXPECT_EQ(correct({"n", "Gf", "Pw"}, {"2200", "25", ""}, site).error,
              "'' is not a valid floating point value.");
}

// Missing columns are listed in one fixed order with their alternatives. Names are trimmed but
// case-sensitive. An unknown column may repeat, but a known one may not. Result names cannot be
// inputs. An option's parse or overflow error is prefixed with its flag.
TEST(Batch, HeaderProblemsStopTheRun) {
    RunOptions site = dieselRun();
    site.t = "25";
    site.P = "100";
    site.r = "1";
    site.Vh = "6.5";
    RunOptions badOption = site;
    badOption.P = "99,5";
    RunOptions hugeOption = site;
    hugeOption.t = "1e39";
    const struct {
        Fields header;
        RunOptions options;
        std::string error;
    } cases[] = {
        {{"n"},
         {},
         "missing columns: engine (or --engine), t (or --t), P (or --P), Pw (or --Pw, or "
         "td, tw and phi), r (or --r), Vh (or --Vh), Gf"},
        {{"n", "Gf", "td", "tw"}, site, "missing columns: Pw (or --Pw, or td, tw and phi)"},
        {{"n", "Gf", "td", "tw", "phi"}, site, "(accepted)"},
        {{" n ", "Gf ", "Pw"}, site, "(accepted)"},
        {{"n", "Gf", "Pw", "comment", "comment"}, site, "(accepted)"},
        {{"n", "Gf", "Pw", "n"}, site, "the column 'n' appears twice"},
        {{"n", "Gf", "Pw", "X"},
         site,
         "the input has a column 'X', which is one of the results; rename or remove it"},
        {{"n", "Gf", "Pw", "error"},
         site,
         "the input has a column 'error', which is one of the results; rename or remove it"},
        {{"n", "Gf", "Pw"}, badOption, "--P: '99,5' is not a valid floating point value."},
        {{"n", "Gf", "Pw", "t"}, hugeOption, "--t: Floating point overflow."},
        {{"N", "GF", "pw"}, site, "missing columns: Pw (or --Pw, or td, tw and phi), n, Gf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(usageError(c.header, c.options), c.error);
}

// Result columns come in a fixed order, whatever the header order. fm and regime appear for
// diesel, or whenever an engine column is present; Peo and Meo follow Pe and Me.
TEST(Batch, ResultColumnsFollowWhatTheInputHas) {
    using enum ResultColumn;
    RunOptions site;
    site.t = "25";
    site.P = "100";
    site.Pw = "1";
    site.r = "1";
    site.Vh = "6.5";
    RunOptions gasoline = site;
    gasoline.engine = calc::Engine::Gasoline;
    RunOptions diesel = site;
    diesel.engine = calc::Engine::Diesel;
    const struct {
        Fields header;
        RunOptions options;
        std::vector<ResultColumn> columns;
    } cases[] = {
        {{"n", "Gf"}, diesel, {X, fm, regime, advice, error}},
        {{"n", "Gf", "Me", "Pe"}, diesel, {X, Peo, Meo, fm, regime, advice, error}},
        {{"n", "Gf", "Pe"}, gasoline, {X, Peo, advice, error}},
        {{"n", "Gf", "engine"}, gasoline, {X, fm, regime, advice, error}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CurveCorrector(views(c.header), c.options).resultColumns(), c.columns);
}

// Names are trimmed, and the Latin ones match in any case. Only whole names count, so prefixes and
// extra words are refused.
TEST(Batch, EngineNames) {
    for (const char* name : {"gasoline", "GASOLINE", " Gasoline ", "汽油机"})
        EXPECT_EQ(batch::engineNamed(name), calc::Engine::Gasoline) << name;
    for (const char* name : {"diesel", "Diesel", "柴油机 "})
        EXPECT_EQ(batch::engineNamed(name), calc::Engine::Diesel) << name;
    for (const char* name : {"", "petrol", "dies", "diesel engine", "柴油"})
        EXPECT_FALSE(batch::engineNamed(name)) << name;
}

// One RowResult is reused across rows. A row that fails must clear every result set by the good
// row before it, and the corrector must keep working afterwards.
TEST(Batch, AFailedRowLeavesNothingOfTheRowBefore) {
    CurveCorrector corrector(views(kAllColumns), {});
    RowResult result;
    const Fields good = {"diesel", "35", "97", "2.5", "1", "6.5", "2200",
                         "25",     "1",  "1",  "",    "",  ""};
    Fields bad = good;
    // Index 8 in kAllColumns is Pe.
    bad[8] = "x"; // Pe, read after X is known
    corrector.correct(views(good), result);
    ASSERT_EQ(result.error, "");
    corrector.correct(views(bad), result);
    EXPECT_EQ(result.error, "'x' is not a valid floating point value.");
    // Indexes the result by column so every column the corrector writes is checked, whatever the
    // header.
    for (ResultColumn column : corrector.resultColumns()) {
        if (column != ResultColumn::error) {
            EXPECT_EQ(result[column], "") << batch::columnName(column);
        }
    }
    corrector.correct(views(good), result);
    EXPECT_EQ(result.X, "1.06896603");
    EXPECT_EQ(result.error, "");
}

} // namespace
