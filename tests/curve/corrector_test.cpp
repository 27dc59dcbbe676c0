/*
 * Tests the batch corrector, which takes a header of column names and run options, then turns each
 * row of text fields into a RowResult of result texts. The helpers here build a fresh
 * CurveCorrector for each row or header, so each case is judged alone; header problems are thrown
 * as RunRefused from the constructor. The cases cover the figures and errors of single rows, which
 * column or option supplies a quantity, how header names are recognised or refused, which result
 * columns a run writes, advice on implausible values, decimal commas, and the uncertainty figures,
 * which are checked against calc::correctionFactor and curve::propagateUncertainty called
 * directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "calc/number_parse.h"
#include "case_name.h"
#include "corrector.h"
#include "header_names.h"
#include "run_outcome.h"
#include "run_refused.h"
#include "uncertainty.h"

namespace {

using curve::CurveCorrector;
using curve::ResultColumn;
using curve::RowResult;
using curve::RunOptions;
using Fields = std::vector<std::string>;

// Views into the caller's strings, so the fields must outlive the corrector's use of them; callers
// pass named vectors or temporaries that live until the end of the full expression holding the
// call.
std::vector<std::string_view> views(const Fields& fields) {
    return {fields.begin(), fields.end()};
}

// One corrector per call, so nothing from an earlier row or test can leak into the result; a
// header the corrector refuses throws out of this helper and fails the test.
RowResult correct(const Fields& header, const Fields& row, const RunOptions& options = {}) {
    CurveCorrector corrector(views(header), worded(options));
    RowResult result;
    corrector.correct(views(row), result);
    return result;
}

// Only RunRefused is caught and turned into its message; any other exception goes through to the
// test. A header the constructor takes gives the marker text "(accepted)", which the header cases
// compare against.
std::string usageError(const Fields& header, const RunOptions& options = {}) {
    try {
        CurveCorrector corrector(views(header), worded(options));
    } catch (const curve::RunRefused& e) {
        return e.what();
    }
    return "(accepted)";
}

// With the engine fixed by the run, a header needs no engine column: the gasoline-only test below
// asks such a run for r, Vh, n and Gf but not for engine.
RunOptions dieselRun() {
    RunOptions o;
    o.engine = calc::Engine::Diesel;
    return o;
}

// Standard uncertainties of a test cell for the whole run; u(Vh) exact.
RunOptions withUncertainties(RunOptions o) {
    o.values[curve::Quantity::u_t] = "0.5";
    o.values[curve::Quantity::u_P] = "0.1";
    o.values[curve::Quantity::u_Pw] = "0.05";
    o.values[curve::Quantity::u_r] = "0.01";
    o.values[curve::Quantity::u_n] = "5";
    o.values[curve::Quantity::u_Gf] = "0.1";
    o.values[curve::Quantity::u_Pe] = "0.4";
    o.values[curve::Quantity::u_Me] = "2";
    return o;
}

// Every input a row can have, as columns.
const Fields kAllColumns = {"engine", "t",  "P",  "Pw", "r",  "Vh", "n",
                            "Gf",     "Pe", "Me", "td", "tw", "phi"};

// What a row should give; members left out are empty.
struct Expected {
    // Designated initialisers set only the texts a case expects; every other member stays empty,
    // and the parameterised test compares all seven, so an unexpected text fails the case.
    std::string X{}, Peo{}, Meo{}, fm{}, regime{}, advice{}, error{};
};

struct RowCase {
    const char* name;
    Fields row; // in the order of kAllColumns
    Expected expected;
};

// GoogleTest calls this to print a parameter in failure messages, instead of dumping the struct's
// bytes.
void PrintTo(const RowCase& c, std::ostream* os) {
    printCase(c.name, c.row, os);
}

class Rows : public testing::TestWithParam<RowCase> {};

// Every row is read under kAllColumns with default options, so the engine and all inputs come from
// the row's thirteen cells.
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
                 .regime = "linear",
                 // 1000 N·m at 2200 r/min is 230 kW, not 100
                 .advice = "Pe and Me·n/9549 differ by more than 2 %: Me in N·m, n in r/min, Pe "
                           "in kW?"}},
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
        // es(20) - 6.62e-4 * 100 * 5 = 2.0076: Pw 2.01
        RowCase{"psychrometer where Pw is empty",
                {"diesel", "25", "100", "", "1", "6.5", "2200", "25", "", "", "25", "20", "63"},
                {.X = "1.00987089", .fm = "0.957881093025208", .regime = "linear"}},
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

// A failed row writes only its error: Expected leaves X, Peo, Meo, fm, regime and advice empty,
// and the test checks each of them.
Expected failed(std::string error) {
    return {.error = std::move(error)};
}

// Unreadable fields are all named, joined by "; ", in the order the corrector reads them and not
// in column order: in the short row td and tw come before r, and t is read last. A field a short
// row leaves out counts as empty. A reading error also comes before the diesel r rule, as the row
// with both a bad t and r = 0.9 shows. A bad Pe keeps X, fm and regime and loses only Peo.
INSTANTIATE_TEST_SUITE_P(
    Failures, Rows,
    testing::Values(
        RowCase{"not a number",
                {"diesel", "28", "99", "abc", "1", "6.5", "2000", "25", "", "", "", "", ""},
                failed("Pw: 'abc' is not a valid floating point value.")},
        RowCase{"empty fuel consumption",
                {"diesel", "28", "99", "1.5", "1", "6.5", "2000", "", "", "", "", "", ""},
                failed("Gf: '' is not a valid floating point value.")},
        RowCase{"no dry air",
                {"diesel", "28", "2", "2", "1", "6.5", "2000", "25", "", "", "", "", ""},
                failed("P: Pw ≥ P, so P − Pw ≤ 0 (Floating point division by zero.)")},
        RowCase{"less than no dry air",
                {"gasoline", "28", "2", "3", "1", "6.5", "2000", "25", "", "", "", "", ""},
                failed("P: Pw ≥ P, so P − Pw ≤ 0 (Invalid floating point operation.)")},
        RowCase{"no speed",
                {"diesel", "28", "99", "1.5", "1", "6.5", "0", "25", "", "", "", "", ""},
                failed("n: n = 0, so Gf / (Vh · n) divides by zero (Floating point division by "
                       "zero.)")},
        RowCase{"every text that does not read is named",
                {"diesel", "28", "x", "1.5", "1", "6.5", "", "25", "", "", "", "", ""},
                failed("P: 'x' is not a valid floating point value.; n: '' is not a valid "
                       "floating point value.")},
        RowCase{"below absolute zero",
                {"gasoline", "-300", "99", "1.5", "1", "6.5", "2000", "25", "", "", "", "", ""},
                failed("t: t ≤ −273 °C, so T ≤ 0 K (Invalid floating point operation.)")},
        RowCase{"beyond single range",
                {"diesel", "28", "99", "1.5", "1", "6.5", "2000", "1e39", "", "", "", "", ""},
                failed("Gf: Floating point overflow.")},
        RowCase{"diesel below unity boost",
                {"diesel", "28", "99", "1.5", "0.9", "6.5", "2000", "25", "", "", "", "", ""},
                failed("非增压柴油机r=1；增压柴油机r>1")},
        RowCase{"diesel below unity boost with a bad t",
                {"diesel", "?", "99", "1.5", "0.9", "6.5", "2000", "25", "", "", "", "", ""},
                failed("t: '?' is not a valid floating point value.")},
        RowCase{"unknown engine",
                {"petrol", "28", "99", "1.5", "1", "6.5", "2000", "25", "", "", "", "", ""},
                failed("engine: unknown engine 'petrol' (gasoline, diesel, 汽油机 or 柴油机)")},
        RowCase{"bad measured power",
                {"diesel", "28", "99", "1.5", "1", "6.5", "2000", "25", "75,4", "", "", "", ""},
                // a bad Pe costs only Peo
                {.X = "1.02635610",
                 .fm = "1.16766917705536",
                 .regime = "linear",
                 .error = "Pe: '75,4' is not a valid floating point value."}},
        RowCase{"bad psychrometer reading",
                {"diesel", "28", "99", "", "1", "6.5", "2000", "25", "", "", "28", "x", "60"},
                failed("tw: 'x' is not a valid floating point value.")},
        RowCase{"too few fields: the rest is empty",
                {"diesel", "28", "99"},
                // the psychrometer's phi only checks it: an empty one is no error
                failed("td: '' is not a valid floating point value.; tw: '' is not a valid "
                       "floating point value.; r: '' is not a valid floating point value.; Vh: "
                       "'' is not a valid floating point value.; n: '' is not a valid floating "
                       "point value.; Gf: '' is not a valid floating point value.")},
        RowCase{"a field of blanks is quoted as written",
                {"diesel", "28", "99", "1.5", "1", "6.5", "2000", " \t ", "", "", "", "", ""},
                failed("Gf: ' \t ' is not a valid floating point value.")},
        RowCase{
            "extra fields that are empty are accepted",
            {"gasoline", "40", "111", "1", "1", "6.5", "2200", "25", "", "", "", "", "", " ", ""},
            {.X = "0.90758615732193"}},
        RowCase{"too many fields",
                {"diesel", "28", "99", "1.5", "1", "6.5", "2000", "25", "", "", "", "", "", "x"},
                failed("the row has 14 fields, the header 13")}),
    caseName<RowCase>);

// Under PwRule::Window the psychrometer's Pw is rounded to two decimals before it enters X: each
// case must give the same X as a row whose Pw cell holds the rounded text, for instance
// 1.00381402683258 becomes "1.00", -1.26795050498962 becomes "-1.27" and phi 0 gives "0.00".
TEST(Batch, PsychrometerPwIsRoundedToTwoDecimalsOnTheWay) {
    // by the window's helper rule, whose results these are
    RunOptions helper = dieselRun();
    helper.pwRule = curve::PwRule::Window;
    // the helper's own results are 1.00381402683258 and -1.26795050498962
    const struct {
        Fields readings; // td, tw, phi
        std::string transferred;
    } cases[] = {
        {{"25", "20", "50"}, "1.00"}, {{"30", "-2", "80"}, "-1.27"}, {{"25", "20", "0"}, "0.00"}};
    const Fields header = {"t", "P", "Pw", "r", "Vh", "n", "Gf", "td", "tw", "phi"};
    for (const auto& c : cases) {
        const Fields viaHelper = {"30",          "97",         "",   "1.3",
                                  "6.5",         "2200",       "25", c.readings[0],
                                  c.readings[1], c.readings[2]};
        // The psychrometer cells are left empty so that Pw comes from the typed cell alone.
        const Fields typed = {"30", "97", c.transferred, "1.3", "6.5", "2200", "25", "", "", ""};
        const RowResult a = correct(header, viaHelper, helper);
        EXPECT_EQ(a.error, "");
        EXPECT_EQ(a.X, correct(header, typed, dieselRun()).X) << c.transferred;
    }
    // and the rounding shows: the unrounded Pw gives another X
    const Fields unrounded = {"30", "97", "1.00381402683258", "1.3", "6.5", "2200", "25", "",
                              "",   ""};
    const Fields rounded = {"30", "97", "1.00", "1.3", "6.5", "2200", "25", "", "", ""};
    // Without this check the cases above would pass even with no rounding, if X did not change
    // with the third decimal of Pw.
    EXPECT_NE(correct(header, unrounded, dieselRun()).X, correct(header, rounded, dieselRun()).X);
}

// A column in the header always supplies its quantity, even when its cell is empty; the run's
// option is used only when no column gives that quantity.
TEST(Batch, AColumnWinsOverItsOptionEvenWhenEmpty) {
    RunOptions site = dieselRun();
    site.values[curve::Quantity::t] = "35";
    site.values[curve::Quantity::P] = "97";
    site.values[curve::Quantity::Pw] = "2.5";
    site.values[curve::Quantity::r] = "1";
    site.values[curve::Quantity::Vh] = "6.5";
    const Fields point = {"n", "Gf"};
    // With t, P, Pw, r and Vh all taken from the options, a header of n and Gf alone is enough.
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
        {"Vh", "", "Vh: '' is not a valid floating point value."},
        {"engine", "gasoline", "1.07856106758118"},
    };
    // The error text stands in for X when a row fails, so the empty Vh cell is expected to fail
    // even though the option holds 6.5, and an engine column of "gasoline" beats the diesel run
    // and gives the gasoline X.
    for (const auto& c : cases) {
        const RowResult r = correct({"n", "Gf", c.column}, {"2200", "25", c.cell}, site);
        EXPECT_EQ(r.error.empty() ? r.X : r.error, c.X) << c.column << "=" << c.cell;
    }
    // Pw: a cell with text wins; an empty one gives way to the psychrometer, then
    // the psychrometer wins over --Pw
    const Fields withPsychrometer = {"n", "Gf", "Pw", "td", "tw", "phi"};
    // A Pw cell with text is used directly, and the psychrometer readings beside it are ignored.
    EXPECT_EQ(correct(withPsychrometer, {"2200", "25", "2.5", "25", "20", "50"}, site).X,
              "1.06896603");
    // es(20) - 6.62e-4 * 97 * 5 = 2.0175
    EXPECT_EQ(correct(withPsychrometer, {"2200", "25", "", "25", "20", "50"}, site).X,
              correct({"n", "Gf", "Pw"}, {"2200", "25", "2.02"}, site).X);
    // With no psychrometer columns, an empty Pw cell is an error and does not fall back to the 2.5
    // option.
    EXPECT_EQ(correct({"n", "Gf", "Pw"}, {"2200", "25", ""}, site).error,
              "Pw: '' is not a valid floating point value.");
}

TEST(Batch, HeaderProblemsStopTheRun) {
    // The run fixes t, P, r and Vh but not Pw, n or Gf, so each header must give n and Gf and give
    // Pw either as a column or through td and tw. Under the default rule td and tw are enough and
    // phi is optional; under the window rule a header of td and tw still lacks Pw.
    RunOptions site = dieselRun();
    site.values[curve::Quantity::t] = "25";
    site.values[curve::Quantity::P] = "100";
    site.values[curve::Quantity::r] = "1";
    site.values[curve::Quantity::Vh] = "6.5";
    RunOptions badOption = site;
    badOption.values[curve::Quantity::P] = "99,5";
    RunOptions hugeOption = site;
    hugeOption.values[curve::Quantity::t] = "1e39";
    RunOptions withT = site;
    // Maps the quantity t to the column 'T', which would otherwise be refused as a single letter
    // of the wrong case.
    withT.columns = {{"t", "T"}};
    RunOptions ignoringT = site;
    ignoringT.ignored = {"T"};
    RunOptions badMapping = site;
    // The key of a mapping must be a quantity's name; the refusal lists every accepted name.
    badMapping.columns = {{"temperature", "T"}};
    RunOptions ignoringStem = site;
    ignoringStem.ignored = {"温度"};
    RunOptions windowRule = site;
    windowRule.pwRule = curve::PwRule::Window;
    // Option texts are parsed when the corrector is built, so '99,5' and the out-of-range '1e39'
    // refuse the whole run. Names longer than one letter are matched regardless of case ('GF',
    // 'pw'), single letters are not, and a column may repeat only if it names no quantity.
    const struct {
        Fields header;
        RunOptions options;
        std::string error;
    } cases[] = {
        {{"n"}, {}, "missing columns: engine, t, P, Pw, r, Vh, Gf"},
        {{"n", "Gf", "td"}, site, "missing columns: Pw"},
        {{"n", "Gf", "td", "tw"}, windowRule, "missing columns: Pw"},
        {{"n", "Gf", "td", "tw"}, site, "(accepted)"},
        {{"n", "Gf", "td", "tw", "phi"}, site, "(accepted)"},
        {{" n ", "Gf ", "Pw"}, site, "(accepted)"},
        {{"n", "Gf", "Pw", "comment", "comment"}, site, "(accepted)"},
        {{"n", "Gf", "Pw", "n"}, site, "the column 'n' appears twice"},
        {{"n", "Gf", "Pw", "X", "error"}, site, "(accepted)"}, // another tool's, kept
        // a quantity's word in a column not taken, while the run has the quantity
        {{"n", "Gf", "Pw", "温度"},
         site,
         "the column '温度' looks like t (intake temperature), which the run takes from its "
         "value 25 for the whole run"},
        {{"n", "Gf", "Pw", "t", "P", "进气温度2"},
         site,
         "the column '进气温度2' looks like t (intake temperature), which the run takes from "
         "'t'"},
        {{"n", "Gf", "Pw", "燃油"},
         site,
         "the column '燃油' looks like Gf (fuel consumption), which the run takes from 'Gf'"},
        {{"n", "Gf", "Pw", "湿度2", "phi"},
         site,
         "the column '湿度2' looks like phi (relative humidity), which the run takes from 'phi'"},
        {{"n", "Gf", "Pw", "温度"}, ignoringStem, "(accepted)"},
        {{"n", "Gf", "Pw", "功率"}, site, "(accepted)"}, // nothing else gives Pe: taken
        {{"n", "Gf", "Pw", "排气温度", "机油压力", "冷却液温度", "燃油消耗率 [g/(kW·h)]"},
         site,
         "(accepted)"},
        {{"n", "燃油消耗量 [g/(kW·h)]", "Pw"},
         site,
         "the column '燃油消耗量 [g/(kW·h)]' is in g/(kW·h), but Gf is in kg/h; nothing is "
         "converted"},
        {{"n", "Gf", "Pw", "n [rpm]"}, site, "the columns 'n' and 'n [rpm]' both give n"},
        {{"n", "Gf", "P [hPa]"},
         site,
         "the column 'P [hPa]' is in hPa, but P is in kPa; nothing is converted"},
        {{"n", "Gf", "Pw", "r [-]"},
         site,
         "the column 'r [-]' is in -, but r has no unit; nothing is converted"},
        {{"n", "Gf", "Pw", "T"},
         site,
         "the column 'T' looks like t (intake temperature) but is not taken, since a single "
         "letter keeps its case"},
        {{"n", "Gf", "Pw", "T"}, withT, "(accepted)"},
        {{"n", "Gf", "Pw", "T"}, ignoringT, "(accepted)"},
        {{"n", "Gf", "Pw"},
         badMapping,
         "'temperature' is not one of engine, t, P, Pw, r, Vh, n, Gf, Pe, Me, td, "
         "tw, phi, be, u_t, u_P, u_Pw, u_r, u_Vh, u_n, u_Gf, u_Pe, u_Me"},
        {{"n", "Gf", "Pw"}, withT, "the header has no column 'T'"},
        {{"n", "Gf", "Pw"}, badOption, "P: '99,5' is not a valid floating point value."},
        {{"n", "Gf", "Pw", "t"}, hugeOption, "t: Floating point overflow."},
        {{"n", "GF", "pw"}, site, "(accepted)"},
        {{"n", "Gf", "Pw", "U_t"},
         site,
         "the column 'U_t' looks like an expanded uncertainty, but the run takes standard ones "
         "(u_t = U / k, half of U for k = 2); nothing is converted"},
        {{"n", "Gf", "Pw", "u_Gf [%]"},
         site,
         "the column 'u_Gf [%]' is in %, but u_Gf is in kg/h; nothing is converted"},
    };
    // Each message is compared whole, so the wording, the quantity order in "missing columns" and
    // the quoting are all part of what is checked.
    for (const auto& c : cases)
        EXPECT_EQ(usageError(c.header, c.options), c.error);
}

// The result columns depend on the inputs. Pe adds Peo; Me adds Meo; Pe or Me together with n and
// Gf adds be and beo; a diesel run or an engine column adds fm and regime; a psychrometer adds
// PwUsed and psUsed; any uncertainty adds uX, UX and a U column for each of Peo, Meo and beo.
// Advice and error are always last.
TEST(Batch, ResultColumnsFollowWhatTheInputHas) {
    using enum ResultColumn;
    RunOptions site;
    site.values[curve::Quantity::t] = "25";
    site.values[curve::Quantity::P] = "100";
    site.values[curve::Quantity::Pw] = "1";
    site.values[curve::Quantity::r] = "1";
    site.values[curve::Quantity::Vh] = "6.5";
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
        {{"n", "Gf", "Me", "Pe"}, diesel, {X, Peo, Meo, be, beo, fm, regime, advice, error}},
        {{"n", "Gf", "Pe"}, gasoline, {X, Peo, Me, Meo, be, beo, advice, error}},
        {{"Pe"}, gasoline, {X, Peo, advice, error}},
        {{"n", "Gf", "td", "tw"}, diesel, {X, PwUsed, psUsed, fm, regime, advice, error}},
        {{"n", "Gf", "engine"}, gasoline, {X, fm, regime, advice, error}},
        // given any uncertainty, as an option or a column
        {{"n", "Gf", "Me", "Pe"},
         withUncertainties(diesel),
         {X, uX, UX, Peo, UPeo, Meo, UMeo, be, beo, Ubeo, fm, regime, advice, error}},
        {{"n", "Gf", "u_Gf"}, gasoline, {X, uX, UX, advice, error}},
    };
    // The vectors are compared in order, so the position of each result column is fixed as well as
    // the set.
    for (const auto& c : cases)
        EXPECT_EQ(CurveCorrector(views(c.header), c.options).resultColumns(), c.columns);
}

// What no bench measures gets a word, and still the window's figures.
TEST(Batch, ImplausibleValuesAreAdvisedAndTheFiguresStillWritten) {
    // Advice notes are joined by "; ": the range notes first, then the plausibility notes that ask
    // about units. qc is judged only for a charged diesel: the r = 1.8 row gives 33333 · 25000 /
    // (6.5 · 2200 · 1.8) ≈ 32 400, far above 200, while the same fuel with r = 1 gets no advice.
    const struct {
        const char* name;
        Fields row; // in the order of kAllColumns
        std::string advice;
    } cases[] = {
        {"no fuel",
         {"diesel", "25", "100", "1", "1", "6.5", "2200", "0", "", "", "", "", ""},
         "Gf ≤ 0: not a fuel consumption"},
        {"a negative speed",
         {"gasoline", "25", "100", "1", "1", "6.5", "-2200", "25", "", "", "", "", ""},
         "n ≤ 0: not a speed"},
        {"mL typed as L",
         {"gasoline", "25", "100", "1", "1", "6500", "2200", "25", "", "", "", "", ""},
         "Vh outside 0.05 to 100 L: mL typed as L?"},
        {"a negative vapour pressure",
         {"gasoline", "25", "100", "-1", "1", "6.5", "2200", "25", "", "", "", "", ""},
         "Pw below 0"},
        {"hPa typed as kPa",
         {"gasoline", "25", "1000", "1", "1", "6.5", "2200", "25", "", "", "", "", ""},
         "ps outside 80 to 110 kPa; X outside 0.9 to 1.1; P outside 50 to 120 kPa: is it in kPa?"},
        {"kelvin typed as °C",
         {"gasoline", "298", "100", "1", "1", "6.5", "2200", "25", "", "", "", "", ""},
         "t outside 10 to 40 °C; X outside 0.9 to 1.1; t outside −40 to 60 °C: is it in °C?"},
        {"a charged diesel's fuel in g/h",
         {"diesel", "25", "100", "1", "1.8", "6.5", "2200", "25000", "", "", "", "", ""},
         "qc outside 5 to 200 mg per cycle and litre: is Gf in kg/h, Vh in L?"},
        {"wet and dry bulb swapped",
         {"diesel", "25", "100", "", "1", "6.5", "2200", "25", "", "", "20", "25", ""},
         "tw above td: wet and dry bulb swapped?"},
        {"humidity above 100 %",
         {"diesel", "25", "100", "1.5", "1", "6.5", "2200", "25", "", "", "25", "", "150"},
         "phi outside 0 to 100 %"},
        {"a naturally aspirated diesel's delivery is not judged",
         {"diesel", "25", "100", "1", "1", "6.5", "2200", "25000", "", "", "", "", ""},
         ""},
    };
    // Advice never turns a row into a failure: X is still written and the error stays empty.
    for (const auto& c : cases) {
        const RowResult r = correct(kAllColumns, c.row);
        EXPECT_EQ(r.advice, c.advice) << c.name;
        EXPECT_NE(r.X, "") << c.name;
        EXPECT_FALSE(r.failed()) << c.name << ": " << r.error;
    }
    // the values behind the words
    const RowResult r = correct(kAllColumns, cases[0].row);
    // Besides the text, the notes keep flags that can be tested one at a time, and the no-fuel
    // diesel row still records which engine-factor regime it used (FixedLow).
    EXPECT_TRUE(r.notes.has(curve::Advice::FuelNotPositive));
    EXPECT_FALSE(r.notes.has(curve::Advice::SpeedNotPositive));
    EXPECT_EQ(r.rule, calc::EngineFactorRegime::FixedLow);
}

// The gasoline factor uses t, P and Pw alone: a file of those gives the figures
// of the full row; what it has besides is judged.
TEST(Batch, AGasolineRunNeedsOnlyWhatItsFactorUses) {
    // No engine column, so every row of these headers is gasoline; the full row below gives the
    // reference figures.
    RunOptions gasoline;
    gasoline.engine = calc::Engine::Gasoline;
    const RowResult full = correct(kAllColumns, {"gasoline", "35", "97", "2.5", "1", "6.5", "2200",
                                                 "25", "55.5", "", "", "", ""});
    // t, P and Pw give X and Pe gives Peo, with the same texts as the full thirteen-column row.
    const RowResult bare = correct({"t", "P", "Pw", "Pe"}, {"35", "97", "2.5", "55.5"}, gasoline);
    EXPECT_EQ(bare.X, full.X);
    EXPECT_EQ(bare.Peo, full.Peo);
    EXPECT_EQ(bare.error, "");
    // A column the gasoline factor does not use is still read: an implausible value gets advice
    // and unreadable text is an error.
    EXPECT_EQ(correct({"t", "P", "Pw", "n"}, {"35", "97", "2.5", "0"}, gasoline).advice,
              "n ≤ 0: not a speed");
    EXPECT_EQ(correct({"t", "P", "Pw", "r"}, {"35", "97", "2.5", "0.8"}, gasoline).advice,
              "r below 1");
    EXPECT_EQ(correct({"t", "P", "Pw", "n"}, {"35", "97", "2.5", "x"}, gasoline).error,
              "n: 'x' is not a valid floating point value.");
    EXPECT_EQ(usageError({"t", "P", "Pw"}, dieselRun()), "missing columns: r, Vh, n, Gf");
    // With no engine set in the options, an engine column may hold diesel rows, so the run asks
    // for what a diesel row needs.
    RunOptions mixed; // an engine column may hold diesel rows
    EXPECT_EQ(usageError({"engine", "t", "P", "Pw"}, mixed), "missing columns: r, Vh, n, Gf");
}

// Names are matched whole, ignoring case and surrounding blanks; an unknown name gives an empty
// result rather than an error.
TEST(Batch, EngineNames) {
    for (const char* name : {"gasoline", "GASOLINE", " Gasoline ", "汽油机"})
        EXPECT_EQ(curve::engineNamed(name), calc::Engine::Gasoline) << name;
    for (const char* name : {"diesel", "Diesel", "柴油机 "})
        EXPECT_EQ(curve::engineNamed(name), calc::Engine::Diesel) << name;
    for (const char* name : {"", "petrol", "dies", "diesel engine", "柴油"})
        EXPECT_FALSE(curve::engineNamed(name)) << name;
}

// The RowResult is reused across rows, as a batch would reuse it.
TEST(Batch, AFailedRowLeavesNothingOfTheRowBefore) {
    CurveCorrector corrector(views(kAllColumns), worded({}));
    RowResult result;
    const Fields good = {"diesel", "35", "97", "2.5", "1", "6.5", "2200",
                         "25",     "1",  "1",  "",    "",  ""};
    Fields bad = good;
    bad[1] = "x"; // t, read last
    corrector.correct(views(good), result);
    ASSERT_EQ(result.error, "");
    corrector.correct(views(bad), result);
    EXPECT_EQ(result.error, "t: 'x' is not a valid floating point value.");
    // A failed row must clear every result column the previous good row filled, so that no stale
    // figure is written beside the new error.
    for (ResultColumn column : corrector.resultColumns()) {
        if (column != ResultColumn::error) {
            EXPECT_EQ(result[column], "") << curve::columnName(column);
        }
    }
    // A good row after the failure gives its figures again, so the failure left no state in the
    // corrector.
    corrector.correct(views(good), result);
    EXPECT_EQ(result.X, "1.06896603");
    EXPECT_EQ(result.error, "");
}

TEST(Batch, ColumnNamesAsPeopleWriteThem) {
    using Kind = curve::HeaderName::Kind;
    using Q = curve::Quantity;
    // Kind says how a name was read: Quantity for a usable name, with or without a unit; WrongUnit
    // when the unit differs from the quantity's; Stem for a quantity's word with something added;
    // CaseVariant for a single letter or a capital U_ prefix; Result for a name the corrector
    // writes; Other for anything else. The quantity given for Other and Result is only a filler.
    const struct {
        const char* name;
        Kind kind;
        Q quantity;
    } cases[] = {
        {"Pe [kW]", Kind::Quantity, Q::Pe},
        {"n (r/min)", Kind::Quantity, Q::n},
        {"n [rpm]", Kind::Quantity, Q::n},
        {"n/1/min", Kind::Quantity, Q::n},
        {"t/°C", Kind::Quantity, Q::t},
        {"t (℃)", Kind::Quantity, Q::t},
        {"Me [N·m]", Kind::Quantity, Q::Me},
        {"Me (Nm)", Kind::Quantity, Q::Me},
        {"phi [%]", Kind::Quantity, Q::phi},
        {"ENGINE", Kind::Quantity, Q::engine},
        {"vh", Kind::Quantity, Q::Vh},
        {"GF", Kind::Quantity, Q::Gf},
        {"pe", Kind::Quantity, Q::Pe},
        {"PHI", Kind::Quantity, Q::phi},
        {"进气温度 t：", Kind::Quantity, Q::t},
        {"发动机转速 n", Kind::Quantity, Q::n},
        {"耗油量 Gf", Kind::Quantity, Q::Gf},
        {"进气压力 P：", Kind::Quantity, Q::P},
        {"大气压力（kPa）", Kind::Quantity, Q::P},
        {"水蒸气分压", Kind::Quantity, Q::Pw},
        {"增压比", Kind::Quantity, Q::r},
        {"排量/L", Kind::Quantity, Q::Vh},
        {"油耗", Kind::Quantity, Q::Gf},
        {"功率 [kW]", Kind::Quantity, Q::Pe},
        {"转矩", Kind::Quantity, Q::Me},
        {"干球温度：", Kind::Quantity, Q::td},
        {"湿球温度", Kind::Quantity, Q::tw},
        {"相对湿度", Kind::Quantity, Q::phi},
        {"机型", Kind::Quantity, Q::engine},
        // as bench software and spreadsheets write them
        {"大气压", Kind::Quantity, Q::P},
        {"大气压力(kPa)", Kind::Quantity, Q::P},
        {"环境压力 [kPa]", Kind::Quantity, Q::P},
        {"环境温度", Kind::Quantity, Q::t},
        {"气温(℃)", Kind::Quantity, Q::t},
        {"湿度", Kind::Quantity, Q::phi},
        {"相对湿度(%)", Kind::Quantity, Q::phi},
        {"有效功率(kW)", Kind::Quantity, Q::Pe},
        {"输出功率", Kind::Quantity, Q::Pe},
        {"燃油消耗量", Kind::Quantity, Q::Gf},
        {"燃油流量(kg/h)", Kind::Quantity, Q::Gf},
        {"油耗量", Kind::Quantity, Q::Gf},
        {"输出扭矩(N·m)", Kind::Quantity, Q::Me},
        {"转速(r/min)", Kind::Quantity, Q::n},
        {"发动机转速 [rpm]", Kind::Quantity, Q::n},
        {"燃油消耗量(g/s)", Kind::WrongUnit, Q::Gf},
        {"燃油消耗率", Kind::Quantity, Q::be}, // a specific consumption, g/(kW·h)
        {"燃油消耗率(g/(kW·h))", Kind::Quantity, Q::be},
        {"比油耗", Kind::Quantity, Q::be},
        {"be [g/kWh]", Kind::Quantity, Q::be},
        {"排气温度", Kind::Other, Q::engine},
        {"温度", Kind::Stem, Q::t},
        {"进气温度2", Kind::Stem, Q::t},
        {"压力1", Kind::Stem, Q::P},
        {"湿度 2", Kind::Stem, Q::phi},
        {"功率2", Kind::Stem, Q::Pe},
        {"燃油", Kind::Stem, Q::Gf},
        {"T", Kind::CaseVariant, Q::t},
        {"p", Kind::CaseVariant, Q::P},
        {"R", Kind::CaseVariant, Q::r},
        {"N (r/min)", Kind::CaseVariant, Q::n},
        {"P [hPa]", Kind::WrongUnit, Q::P},
        {"t [K]", Kind::WrongUnit, Q::t},
        {"r [-]", Kind::WrongUnit, Q::r},
        {"Gf (g/s)", Kind::WrongUnit, Q::Gf},
        {"Peo", Kind::Result, Q::engine},
        {"notes", Kind::Other, Q::engine},
        {"Temp", Kind::Other, Q::engine},
        {"x", Kind::Other, Q::engine},
        {"u_t [K]", Kind::Quantity, Q::u_t},
        {"u_gf", Kind::Quantity, Q::u_Gf},
        {"u_Me (N·m)", Kind::Quantity, Q::u_Me},
        {"u_T", Kind::CaseVariant, Q::u_t},
        {"U_t", Kind::CaseVariant, Q::u_t},
        {"U_Pw", Kind::CaseVariant, Q::u_Pw},
        {"U_gf", Kind::CaseVariant, Q::u_Gf},
        {"u_Gf [%]", Kind::WrongUnit, Q::u_Gf},
        {"u_X", Kind::Result, Q::engine},
        {"U_Peo", Kind::Result, Q::engine},
        {"u_x", Kind::Other, Q::engine},
    };
    for (const auto& c : cases) {
        const curve::HeaderName h = curve::readHeaderName(c.name);
        EXPECT_EQ(h.kind, c.kind) << c.name;
        // A quantity is checked only where the kind names one; Other and Result carry none worth
        // comparing.
        if (c.kind != Kind::Other && c.kind != Kind::Result) {
            EXPECT_EQ(h.quantity, c.quantity) << c.name;
        }
    }
}

TEST(Batch, DecimalCommaInAndOut) {
    RunOptions site = dieselRun();
    site.values[curve::Quantity::Vh] = "6.5"; // the command line's "." becomes the file's mark
    const Fields header = {"n", "Gf", "Pe", "r", "t", "P", "Pw"};
    // The comma format applies to reading cells and writing results; the options pass through
    // worded as in every other run.
    CurveCorrector comma(views(header), worded(site), calc::NumberFormat{","});
    RowResult result;
    comma.correct(views({"2200", "25", "100", "1", "35", "97", "2,5"}), result);
    EXPECT_EQ(result.X, "1,06896603");
    EXPECT_EQ(result.Peo, "106,896603107452");
    EXPECT_EQ(result.fm, "0,957881093025208");
    // The option's "6.5" is shown with the file's comma.
    EXPECT_EQ(comma.rowTexts().Vh, "6,5");
    comma.correct(views({"2200", "25", "100", "1", "35", "97", "2.5"}), result);
    // Under the comma format a dot is not a decimal mark, so "2.5" is refused instead of read as
    // 2.5.
    EXPECT_EQ(result.error, "Pw: '2.5' is not a valid floating point value.");
}

} // namespace

// --- uncertainty ---------------------------------------------------------

TEST(BatchUncertainty, TheFiguresAreThoseOfThePropagationAtTheRowsValues) {
    // a gasoline row, a diesel one without charging, a charged one near qc = 40
    // (33333 * 34.3 / (6.5 * 2300 * 1.9) = 40.25); u_Vh and u_Gf as columns
    const Fields header = {"engine", "t", "P", "Pw", "r", "n", "Gf", "Pe", "Me", "u_Vh", "u_Gf"};
    // In the third row qc sits near 40, which is expected to bring the note that only first-order
    // figures are given. The empty u_Vh cell there counts as exact.
    const std::vector<Fields> rows = {
        {"gasoline", "25.5", "99.1", "1.3", "1", "5500", "9", "80.2", "139", "0.01", "0.05"},
        {"diesel", "35", "97", "2.5", "1", "2200", "25", "100", "1000", "0", "0.2"},
        {"diesel", "35.6", "99.49", "1.79", "1.90", "2300", "34.3", "192.69", "800", "", "0.3"},
    };
    // withUncertainties sets no u_Vh, so u_Vh comes only from the column, and the u_Gf column
    // overrides the option's 0.1.
    RunOptions options = withUncertainties({});
    options.values[curve::Quantity::Vh] = "6.5";
    CurveCorrector corrector(views(header), worded(options));
    const calc::NumberFormat dot{};
    for (const Fields& row : rows) {
        RowResult result;
        corrector.correct(views(row), result);
        ASSERT_EQ(result.error, "") << row[0];
        // Parses the row's own text with the dot format, so the reference computation starts from
        // exactly the numbers the corrector reads.
        const auto value = [&](std::size_t i) { return calc::parseNumber(row[i], dot); };
        // The fields are given in the order t, P, Pw, r, Vh, n, Gf; Vh is the run's option text,
        // since the header has no Vh column.
        const calc::CorrectionTexts texts{row[1], row[2], row[3], row[4], "6.5", row[5], row[6]};
        const calc::Correction c =
            calc::correctionFactor(*curve::engineNamed(row[0]), texts, dot, {});
        const curve::RowQuantities values{.t = value(1),
                                          .P = value(2),
                                          .Pw = value(3),
                                          .r = value(4),
                                          .Vh = 6.5L,
                                          .n = value(5),
                                          .Gf = value(6),
                                          .Pe = value(7),
                                          .Me = value(8)};
        // These mirror withUncertainties for the quantities without a column, and use the row's
        // cells for Vh and Gf.
        const curve::StandardUncertainties u{.t = 0.5L,
                                             .P = 0.1L,
                                             .Pw = 0.05L,
                                             .r = 0.01L,
                                             .Vh = row[9].empty() ? 0 : value(9),
                                             .n = 5,
                                             .Gf = value(10),
                                             .Pe = 0.4L,
                                             .Me = 2};
        // The result is optional; the test requires it here because each row is valid.
        const auto figures = curve::propagateUncertainty(c, values, u);
        ASSERT_TRUE(figures);
        EXPECT_EQ(result.X, c.text);
        EXPECT_EQ(result.uX, curve::uncertaintyText(figures->uX, dot)) << row[0];
        EXPECT_EQ(result.UX, curve::uncertaintyText(figures->UX, dot)) << row[0];
        EXPECT_EQ(result.UPeo, curve::uncertaintyText(*figures->UPeo, dot)) << row[0];
        EXPECT_EQ(result.UMeo, curve::uncertaintyText(*figures->UMeo, dot)) << row[0];
        // The note appears in the advice exactly when the propagation reports that the row sits
        // near a regime boundary.
        EXPECT_EQ(result.advice.find(curve::kFirstOrderOnly) != std::string::npos,
                  figures->nearRegimeBoundary);
    }
    // the figures as they come out, to see that they are figures at all
    RowResult result;
    corrector.correct(views(rows[1]), result);
    EXPECT_EQ(result.uX + " " + result.UX + " " + result.UPeo + " " + result.UMeo,
              "0.0021 0.0042 0.95 6.0"); // as worked out by hand
    corrector.correct(views(rows[2]), result);
    // In the third row the note is the only advice, so the text equals it exactly.
    EXPECT_EQ(result.advice, curve::kFirstOrderOnly);
}

// Only u_t has an option; every other uncertainty is unset, so uX depends on u_t alone.
TEST(BatchUncertainty, AColumnWinsOverItsOptionAndAnEmptyCellIsExact) {
    RunOptions site = dieselRun();
    site.values[curve::Quantity::P] = "97";
    site.values[curve::Quantity::Pw] = "2.5";
    site.values[curve::Quantity::r] = "1";
    site.values[curve::Quantity::Vh] = "6.5";
    site.values[curve::Quantity::u_t] = "0.5";
    const Fields header = {"n", "Gf", "t", "u_t"};
    RunOptions columnOnly = site;
    // Removes the u_t option, so in the expected runs u_t can only come from the column.
    columnOnly.values[curve::Quantity::u_t].reset();
    const struct {
        const char* cell;
        const RunOptions& options; // the run that must give the same figures
        Fields row;
    } cases[] = {
        {"0.2", columnOnly, {"2200", "25", "35", "0.2"}},
        {" 0.5 ", site, {"2200", "25", "35"}}, // no u_t column: the option
        {"", columnOnly, {"2200", "25", "35", "0"}},
    };
    for (const auto& c : cases) {
        const RowResult withColumn = correct(header, {"2200", "25", "35", c.cell}, site);
        // Takes as many header names as the expected row has cells, so the second case drops the
        // u_t column and the run falls back on the 0.5 option.
        const Fields shortHeader(header.begin(), header.begin() + std::ptrdiff_t(c.row.size()));
        const RowResult expected = correct(shortHeader, c.row, c.options);
        EXPECT_EQ(withColumn.uX, expected.uX) << c.cell;
        EXPECT_EQ(withColumn.UX, expected.UX) << c.cell;
    }
    // An empty u_t cell means exact rather than "use the option", and with every other uncertainty
    // unset uX is "0".
    EXPECT_EQ(correct(header, {"2200", "25", "35", ""}, site).uX, "0");
    // Without the u_t column the option's 0.5 applies, so uX is non-zero.
    EXPECT_NE(correct({"n", "Gf", "t"}, {"2200", "25", "35"}, site).uX, "0");
}

TEST(BatchUncertainty, ABadUncertaintyCostsOnlyTheFiguresItEnters) {
    // Pe and Me columns bring Peo and Meo, with their uncertainty figures alongside uX and UX.
    RunOptions site = withUncertainties(dieselRun());
    site.values[curve::Quantity::Vh] = "6.5";
    const Fields header = {"n", "Gf", "t", "P", "Pw", "r", "Pe", "Me", "u_Gf", "u_Pe"};
    // u_Gf enters uX, UX, UMeo and UPeo, whereas u_Pe enters only UPeo; so a bad u_Gf empties all
    // four and a bad u_Pe only UPeo. A negative value, unreadable text and a number too large to
    // read ('1e5000') are each errors.
    const struct {
        Fields uCells; // u_Gf, u_Pe
        std::string error;
        bool uX, UPeo; // which figures are still written
    } cases[] = {
        {{"0.1", "0.4"}, "", true, true},
        {{"-0.1", "0.4"},
         "u_Gf: '-0.1' is negative: an uncertainty is zero or more.",
         false,
         false},
        {{"abc", "0.4"}, "u_Gf: 'abc' is not a valid floating point value.", false, false},
        {{"1e5000", "0.4"}, "u_Gf: '1e5000' is not a valid floating point value.", false, false},
        {{"0.1", "-1"}, "u_Pe: '-1' is negative: an uncertainty is zero or more.", true, false},
        {{"x", "y"},
         "u_Gf: 'x' is not a valid floating point value.; u_Pe: 'y' is not a valid floating "
         "point value.",
         false,
         false},
    };
    for (const auto& c : cases) {
        const RowResult r = correct(
            header, {"2200", "25", "35", "97", "2.5", "1", "100", "1000", c.uCells[0], c.uCells[1]},
            site);
        // The error names each bad uncertainty, yet the row does not fail: X and Peo are still
        // written.
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.X, "1.06896603") << c.error; // X and the rest stay
        EXPECT_EQ(r.Peo, "106.896603107452") << c.error;
        EXPECT_EQ(!r.uX.empty(), c.uX) << c.error;
        EXPECT_EQ(!r.UX.empty(), c.uX) << c.error;
        EXPECT_EQ(!r.UMeo.empty(), c.uX) << c.error;
        EXPECT_EQ(!r.UPeo.empty(), c.UPeo) << c.error;
    }
    // a bad Pe costs U_Peo too; a failed row has no uncertainty figures
    const RowResult badPe =
        correct(header, {"2200", "25", "35", "97", "2.5", "1", "75,4", "1000", "0.1", "0.4"}, site);
    // A bad Pe loses Peo and so UPeo, but UX does not use Pe and stays.
    EXPECT_EQ(badPe.error, "Pe: '75,4' is not a valid floating point value.");
    EXPECT_EQ(badPe.UPeo, "");
    EXPECT_NE(badPe.UX, "");
    const RowResult failed =
        correct(header, {"2200", "x", "35", "97", "2.5", "1", "100", "1000", "0.1", "0.4"}, site);
    // An unreadable Gf fails the whole row, so no uncertainty figure is written at all.
    EXPECT_EQ(failed.error, "Gf: 'x' is not a valid floating point value.");
    EXPECT_EQ(failed.uX + failed.UX + failed.UPeo + failed.UMeo, "");

    // an option's bad value stops the run
    RunOptions badOption = site;
    // In an option the same faults refuse the whole run at construction, and an empty option text
    // is unreadable rather than exact.
    badOption.values[curve::Quantity::u_Pw] = "-0.05";
    RunOptions emptyOption = site;
    emptyOption.values[curve::Quantity::u_n] = "";
    EXPECT_EQ(usageError(header, badOption),
              "u_Pw: '-0.05' is negative: an uncertainty is zero or more.");
    EXPECT_EQ(usageError(header, emptyOption), "u_n: '' is not a valid floating point value.");
}

TEST(BatchUncertainty, DecimalCommaAndTheSourcesLine) {
    RunOptions site = dieselRun();
    site.values[curve::Quantity::Vh] = "6.5";
    site.values[curve::Quantity::u_t] = "0.5";
    // The bracketed unit matches u_Gf's own unit, so this column is accepted.
    const Fields header = {"n", "Gf", "r", "t", "P", "Pw", "u_Gf [kg/h]"};
    CurveCorrector comma(views(header), worded(site), calc::NumberFormat{","});
    RowResult result;
    comma.correct(views({"2200", "25", "1", "35", "97", "2,5", "0,2"}), result);
    EXPECT_EQ(result.error, "");
    // The uncertainty figure uses the comma format too.
    EXPECT_EQ(result.uX, "0,0017");
    // sources() describes where each quantity came from: the u_t option is echoed with the file's
    // comma, and u_Gf names its column as written in the header.
    EXPECT_TRUE(comma.sources().ends_with(", u_t --u-t 0,5, u_Gf from column 'u_Gf [kg/h]'"))
        << comma.sources();
}
