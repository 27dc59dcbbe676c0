// The figures a full-load test adds to the window's: the specific fuel
// consumption, the power or torque computed from the other and n, the checks
// between them, and Pw from the humidity readings by the psychrometer rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "calc/number_parse.h"
#include "calc/number_text.h"
#include "corrector.h"
#include "run_outcome.h"

namespace {

using curve::Advice;
using curve::CurveCorrector;
using curve::ResultColumn;
using curve::RowResult;
using curve::RunOptions;
using Fields = std::vector<std::string>;
using Extended = long double;

// Default number format, used both to read the figures here and to print the ones built by the
// tests.
const calc::NumberFormat kDot{};
// π to long double precision, for the reference power π·Me·n/30000.
constexpr Extended kPi = 3.141592653589793238462643383279502884L;

// The views point into `fields`, which must outlive them. Temporaries passed in live until the end
// of the full expression that uses them.
std::vector<std::string_view> views(const Fields& fields) {
    return {fields.begin(), fields.end()};
}

// A full site for the diesel, so rows need only n, Gf and Pe or Me.
RunOptions dieselSite() {
    RunOptions o;
    o.engine = calc::Engine::Diesel;
    o.values[curve::Quantity::t] = "28";
    o.values[curve::Quantity::P] = "99.5";
    o.values[curve::Quantity::Pw] = "1.7";
    o.values[curve::Quantity::Vh] = "6.5";
    o.values[curve::Quantity::r] = "1.6";
    return o;
}

// Builds a corrector for the header and corrects one row with it.
RowResult correct(const Fields& header, const Fields& row, const RunOptions& options) {
    CurveCorrector corrector(views(header), worded(options));
    RowResult result;
    corrector.correct(views(row), result);
    return result;
}

Extended value(const std::string& text) {
    return calc::parseNumber(text, kDot);
}

// Relative tolerance of 1e-13. For an expected 0 the bound is 0, so the text must read exactly
// zero. An empty text ends only this helper, not the test.
void expectClose(const std::string& text, Extended expected, const std::string& what) {
    ASSERT_FALSE(text.empty()) << what;
    EXPECT_LE(std::fabs(value(text) - expected), 1e-13L * std::fabs(expected))
        << what << ": " << text;
}

TEST(FullLoad, SpecificConsumptionMeasuredAndCorrected) {
    const Fields header = {"n", "Gf", "Pe", "Me"};
    const Fields rows[] = {{"1000", "13.6", "75.40", "720"},
                           {"1800", "28.4", "162.11", "860"},
                           {"2600", "35.3", "187.87", "690"},
                           {"1400", "22.0", "129.02", "880"}};
    for (const Fields& row : rows) {
        const RowResult r = correct(header, row, dieselSite());
        ASSERT_FALSE(r.failed()) << r.error;
        const Extended Gf = value(row[1]), Pe = value(row[2]);
        // be is 1000·Gf/Pe in g/(kW·h): 1000·13.6/75.40 ≈ 180.37 at 1000 r/min.
        expectClose(r.be, 1000 * Gf / Pe, "be at " + row[0]);
        // beo uses the corrected power Peo read back from its text.
        expectClose(r.beo, 1000 * Gf / value(r.Peo), "beo at " + row[0]);
        EXPECT_TRUE(r.Pe.empty() && r.Me.empty()) << "nothing computed where both are given";
    }
    // at zero power there is no specific consumption, and no failure
    const RowResult idle = correct(header, {"700", "1.2", "0", "0"}, dieselSite());
    EXPECT_FALSE(idle.failed()) << idle.error;
    EXPECT_EQ(idle.be, "");
    EXPECT_EQ(idle.beo, "");
}

TEST(FullLoad, PowerFromTorqueAndTorqueFromPower) {
    const struct {
        const char* n;
        const char* Me;
    } points[] = {{"1000", "720"}, {"2000", "845"}, {"2600", "690.5"}, {"800", "0"}};
    for (const auto& p : points) {
        const RowResult fromTorque = correct({"n", "Gf", "Me"}, {p.n, "25", p.Me}, dieselSite());
        ASSERT_FALSE(fromTorque.failed()) << fromTorque.error;
        // Reference power π·Me·n/30000 in kW: 720 N·m at 1000 r/min gives 24π ≈ 75.40.
        const Extended Pe = kPi * value(p.Me) * value(p.n) / 30000;
        expectClose(fromTorque.Pe, Pe, std::string("Pe of Me ") + p.Me);
        // Zero torque gives zero power, and the ratio below would divide by Me = 0, so those
        // checks are skipped.
        if (Pe == 0)
            continue;
        // Peo from the computed Pe, and back: the torque of that power is the torque
        expectClose(fromTorque.Peo, value(fromTorque.Pe) * value(fromTorque.Meo) / value(p.Me),
                    "Peo");
        // The computed Pe fed back as input must return the original torque and the same X.
        const RowResult fromPower =
            correct({"n", "Gf", "Pe"}, {p.n, "25", fromTorque.Pe}, dieselSite());
        ASSERT_FALSE(fromPower.failed()) << fromPower.error;
        expectClose(fromPower.Me, value(p.Me), std::string("Me back from Pe ") + fromTorque.Pe);
        EXPECT_EQ(fromPower.X, fromTorque.X);
    }
    // the result columns say which was computed
    using enum ResultColumn;
    // The computed column follows X when Me is given and follows Peo when Pe is given.
    EXPECT_EQ(CurveCorrector(views({"n", "Gf", "Me"}), dieselSite()).resultColumns(),
              (std::vector<ResultColumn>{X, Pe, Peo, Meo, be, beo, fm, regime, advice, error}));
    EXPECT_EQ(CurveCorrector(views({"n", "Gf", "Pe"}), dieselSite()).resultColumns(),
              (std::vector<ResultColumn>{X, Peo, Me, Meo, be, beo, fm, regime, advice, error}));
}

TEST(FullLoad, NoTorqueAtStandstill) {
    RunOptions gasoline = dieselSite();
    gasoline.engine = calc::Engine::Gasoline;
    const RowResult r = correct({"n", "Pe"}, {"0", "50"}, gasoline);
    // n = 0 fails only the torque from power. X and Peo are still written.
    EXPECT_EQ(r.error, "n: Floating point division by zero.");
    EXPECT_NE(r.X, "") << "the gasoline factor does not need n";
    EXPECT_NE(r.Peo, "");
    EXPECT_EQ(r.Me, "");
}

// Pe beside pi Me n / 30000: 2 % apart is rounding, more is a slip.
TEST(FullLoad, PowerAndTorqueThatDisagreeAreAdvised) {
    const Extended n = 2000, Me = 845;
    // 845 N·m at 2000 r/min gives about 176.98 kW, the figure of the last case.
    const Extended Pc = kPi * Me * n / 30000;
    const struct {
        const char* name;
        std::string Pe, Me;
        bool advised;
    } cases[] = {
        {"1.9 % high", calc::generalText(Pc * 1.019L, kDot), "845", false},
        {"2.1 % high", calc::generalText(Pc * 1.021L, kDot), "845", true},
        {"1.9 % low", calc::generalText(Pc * 0.981L, kDot), "845", false},
        {"2.1 % low", calc::generalText(Pc * 0.979L, kDot), "845", true},
        {"ten times the power", "1769.8", "845", true},
        {"torque ten times", "176.98", "8450", true},
        {"torque in kN·m", "176.98", "0.845", true},
        {"as the bench wrote it", "176.98", "845", false},
    };
    for (const auto& c : cases) {
        const RowResult r =
            correct({"n", "Gf", "Pe", "Me"}, {"2000", "31.2", c.Pe, c.Me}, dieselSite());
        EXPECT_EQ(r.notes.has(Advice::PowerTorqueMismatch), c.advised) << c.name;
        EXPECT_FALSE(r.failed()) << c.name;
        // An advice never stops the figures from being written.
        EXPECT_NE(r.Peo, "") << c.name << ": the figures are still written";
        if (c.advised) {
            // The advice names the formula the power was checked by.
            EXPECT_NE(r.advice.find("Me·n/9549"), std::string::npos) << r.advice;
        }
    }
    // the slip of the brief: 754.0 kW at 1000 r/min with 720 N·m
    EXPECT_TRUE(correct({"n", "Gf", "Pe", "Me"}, {"1000", "13.6", "754.0", "720"}, dieselSite())
                    .notes.has(Advice::PowerTorqueMismatch));
}

TEST(FullLoad, AFilesOwnSpecificConsumptionIsKeptAndChecked) {
    // 1000·31.2/176.98 ≈ 176.29 g/(kW·h). The given "176.3" falls within 2 % and is not advised.
    const Extended be = 1000 * 31.2L / 176.98L;
    const struct {
        std::string given;
        bool advised;
    } cases[] = {{calc::generalText(be * 1.019L, kDot), false},
                 {calc::generalText(be * 1.021L, kDot), true},
                 {calc::generalText(be * 0.979L, kDot), true},
                 {"176.3", false}};
    // A be column recognised by its Chinese name and unit.
    const Fields header = {"n", "Gf", "Pe", "燃油消耗率 (g/(kW·h))"};
    CurveCorrector corrector(views(header), worded(dieselSite()));
    EXPECT_NE(corrector.sources().find("be from column '燃油消耗率 (g/(kW·h))'"), std::string::npos)
        << corrector.sources();
    // ours is written beside the file's own, under another name where they share it
    const auto named = [](const Fields& h, const char* name) {
        const CurveCorrector c(views(h), worded(dieselSite()));
        const std::vector<std::string>& names = c.resultNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // The file's column has another name, so ours can be plain "be".
    EXPECT_TRUE(named(header, "be"));
    // The file already has "be", so ours is written as "fenquar_be".
    EXPECT_TRUE(named({"n", "Gf", "Pe", "be"}, "fenquar_be"));
    // One corrector serves all rows, and the notes are checked per row.
    for (const auto& c : cases) {
        RowResult r;
        const Fields row = {"2000", "31.2", "176.98", c.given};
        corrector.correct(views(row), r);
        EXPECT_EQ(r.notes.has(Advice::ConsumptionMismatch), c.advised) << c.given;
        // The be written is always ours, computed from Gf and Pe, whatever the file gave.
        expectClose(r.be, be, "be");
    }
}

// es by the helper's polynomial, by hand: 0.6133 + 0.04312 t + 0.001628 t^2 +
// 1.492e-5 t^3 + 5.773e-7 t^4; then es(tw) - 6.62e-4 P (td - tw).
TEST(FullLoad, PwByThePsychrometerRule) {
    const struct {
        Fields row; // t, P, td, tw, phi
        const char* Pw;
        bool humidityAdvised;
    } cases[] = {
        // es(18.1) = 2.07755, minus 6.62e-4 * 99.62 * 6.4 = 0.42207: 1.65548
        {{"24.5", "99.62", "24.5", "18.1", "51"}, "1.66", false},
        // es(21.4) = 2.54892, minus 6.62e-4 * 99.5 * 6.6 = 0.43473: 2.11419
        {{"28.0", "99.5", "28.0", "21.4", "55"}, "2.11", false},
        // saturated: es(20) = 2.33863
        {{"20", "100", "20", "20", "100"}, "2.34", false},
        // es(15) = 1.70598, minus 6.62e-4 * 90 * 20 = 1.19160: 0.51438, 9 % where 50 is given
        {{"35", "90", "35", "15", "50"}, "0.51", true},
        // no phi: nothing to check
        {{"35", "90", "35", "15", ""}, "0.51", false},
    };
    const Fields header = {"t", "P", "td", "tw", "phi", "n", "Gf"};
    for (const auto& c : cases) {
        Fields row = c.row;
        // n and Gf are appended because the header asks for them.
        row.insert(row.end(), {"2000", "30"});
        RunOptions o = dieselSite();
        // Pw is unset so it must be derived from td and tw.
        o.values[curve::Quantity::Pw].reset();
        const RowResult r = correct(header, row, o);
        ASSERT_FALSE(r.failed()) << r.error;
        // PwUsed is written to two decimals: 1.65548 reads "1.66".
        EXPECT_EQ(r.PwUsed, c.Pw) << row[2] << "/" << row[3];
        EXPECT_EQ(r.notes.has(Advice::HumidityMismatch), c.humidityAdvised) << row[2];
        // the X of that Pw typed
        o.values[curve::Quantity::Pw] = c.Pw;
        EXPECT_EQ(r.X, correct({"t", "P", "n", "Gf"}, {row[0], row[1], "2000", "30"}, o).X);
    }
}

TEST(FullLoad, PwFromDryBulbAndHumidityAlone) {
    RunOptions o = dieselSite();
    o.values[curve::Quantity::Pw].reset();
    // 0.51 * es(24.5) = 0.51 * 3.07436 = 1.56793; 0.78 * es(30) = 0.78 * 4.24255 = 3.30919
    const Fields header = {"td", "phi", "n", "Gf"};
    // With no wet bulb, Pw is phi times es(td), as in the comment above.
    EXPECT_EQ(correct(header, {"24.5", "51", "2000", "30"}, o).PwUsed, "1.57");
    EXPECT_EQ(correct(header, {"30", "78", "2000", "30"}, o).PwUsed, "3.31");
    EXPECT_NE(CurveCorrector(views(header), worded(o)).sources().find("td and phi"),
              std::string::npos);
    // the window's helper needs all three
    o.pwRule = curve::PwRule::Window;
    EXPECT_NE(run("td,phi,n,Gf\n24.5,51,2000,30\n", o).usageError.find("missing columns: Pw"),
              std::string::npos);
}

TEST(FullLoad, PwRuleIsSaidInTheSourcesLine) {
    RunOptions o = dieselSite();
    o.values[curve::Quantity::Pw].reset();
    const Fields header = {"td", "tw", "phi", "n", "Gf", "Me"};
    const std::string psychrometer = CurveCorrector(views(header), worded(o)).sources();
    EXPECT_NE(psychrometer.find("Pw from td and tw, psychrometer rule with each row's P"),
              std::string::npos)
        << psychrometer;
    EXPECT_NE(psychrometer.find("Pe computed from Me and n (π·Me·n/30000)"), std::string::npos)
        << psychrometer;
    o.pwRule = curve::PwRule::Window;
    const std::string window = CurveCorrector(views(header), worded(o)).sources();
    // The sources line names the rule, so a window-rule run says so.
    EXPECT_NE(window.find("--pw-rule window"), std::string::npos) << window;
}

// Reads the whole file as bytes. A file that cannot be opened gives an empty string.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The CSV without the columns named.
std::string withoutColumns(const std::string& csv, const std::vector<std::string>& names) {
    std::istringstream in(csv);
    std::string line, out;
    std::vector<bool> dropped;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream s(line);
        for (std::string field; std::getline(s, field, ',');)
            fields.push_back(field);
        // getline drops an empty last field, so a trailing comma adds it back.
        if (!line.empty() && line.back() == ',')
            fields.emplace_back();
        if (dropped.empty())
            for (const std::string& f : fields)
                dropped.push_back(std::find(names.begin(), names.end(), f) != names.end());
        std::string kept;
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (i >= dropped.size() || !dropped[i])
                kept += (kept.empty() && i == 0 ? "" : ",") + fields[i];
        // Every line comes back ending in "\n".
        out += kept + "\n";
    }
    return out;
}

// The window's rule gives the figures earlier runs gave, byte for byte, beside
// the columns that are new.
TEST(FullLoad, TheWindowRuleReproducesEarlierRuns) {
    // Only the engine and Vh are given; the rest come from the example file.
    RunOptions o;
    o.engine = calc::Engine::Diesel;
    o.values[curve::Quantity::Vh] = "6.5";
    o.pwRule = curve::PwRule::Window;
    const Outcome window = run(fileText(FENQUAR_EXAMPLES "/full-load-curve.csv"), o);
    ASSERT_EQ(window.usageError, "");
    // Dropping the newer columns must leave exactly the stored earlier output.
    EXPECT_EQ(withoutColumns(window.output, {"Pw_used", "ps_used", "be", "beo"}),
              fileText(FENQUAR_TEST_DATA "/full-load-curve.window-rule.csv"));
    // and the psychrometer's differs only where td, tw, phi gave Pw
    o.pwRule = curve::PwRule::Psychrometer;
    const Outcome psychrometer = run(fileText(FENQUAR_EXAMPLES "/full-load-curve.csv"), o);
    std::istringstream a(window.output), b(psychrometer.output);
    int differing = 0;
    for (std::string x, y; std::getline(a, x) && std::getline(b, y);)
        differing += x != y;
    // Exactly two lines differ between the rules: the rows whose Pw came from td, tw and phi.
    EXPECT_EQ(differing, 2);
}

} // namespace
