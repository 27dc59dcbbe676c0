/*
 * Checks curve::propagateUncertainty against the calc correction it is fed. Each row's values go
 * to calc as texts, as the batch core does, and the resulting Correction, the row and its standard
 * uncertainties give the figures. Points kept away from the diesel regime boundaries are checked
 * against a seeded Monte Carlo propagation and against exact inputs. Single tests cover the
 * boundaries themselves, rows that get no figures, torque in place of power, and the
 * two-significant-digit text of an uncertainty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "calc/correction.h"
#include "calc/number_text.h"
#include "case_name.h"
#include "uncertainty.h"

namespace {

using calc::Engine;
using calc::EngineFactorRegime;
using calc::Extended;
using curve::RowQuantities;
using curve::StandardUncertainties;

// The default number format, used for every text here; the last test sets a comma format against
// it.
const calc::NumberFormat dot{};

// What the batch core does with a row: the values as texts through calc.
calc::Correction correct(Engine engine, const RowQuantities& v) {
    // Pe and Me are left out: correctionFactor gets only the seven inputs of X.
    const auto text = [](Extended x) { return calc::generalText(x, dot); };
    const calc::CorrectionTexts texts{text(v.t),  text(v.P), text(v.Pw), text(v.r),
                                      text(v.Vh), text(v.n), text(v.Gf)};
    return calc::correctionFactor(engine, texts, dot, {});
}

std::optional<curve::UncertaintyFigures> propagate(Engine engine, const RowQuantities& v,
                                                   const StandardUncertainties& u) {
    return curve::propagateUncertainty(correct(engine, v), v, u);
}

struct SmoothPoint {
    std::string name;
    Engine engine;
    RowQuantities values;
    // nullopt for gasoline, where the Correction must carry no diesel part at all.
    std::optional<EngineFactorRegime> regime; // diesel
};
void PrintTo(const SmoothPoint& p, std::ostream* os) {
    *os << p.name;
}

// Uncertainties of an ordinary test cell, each input's share of u(X) noticeable.
const StandardUncertainties kCell{.t = 0.5L,
                                  .P = 0.3L,
                                  .Pw = 0.2L,
                                  .r = 0.01L,
                                  .Vh = 0.05L,
                                  .n = 15,
                                  .Gf = 0.2L,
                                  .Pe = 0.4L,
                                  .Me = 0};

// Every point shares these site values; only r and Gf vary, which moves qc (the bracketed numbers
// in kSmooth) between the diesel regimes.
RowQuantities point(Extended r, Extended Gf) {
    return {
        .t = 35, .P = 97, .Pw = 2.5L, .r = r, .Vh = 6.5L, .n = 2200, .Gf = Gf, .Pe = 120, .Me = {}};
}

// Points whose 2 u spread stays clear of the regime boundaries (qc in brackets).
const SmoothPoint kSmooth[] = {
    {"gasoline", Engine::Gasoline, point(1.8L, 25), std::nullopt},
    {"diesel_naturally_aspirated", Engine::Diesel, point(1, 25), EngineFactorRegime::Linear}, // 58
    {"diesel_charged_fixed_low", Engine::Diesel, point(1.8L, 25),
     EngineFactorRegime::FixedLow},                                                         // 32
    {"diesel_charged_linear", Engine::Diesel, point(1.1L, 25), EngineFactorRegime::Linear}, // 53
    {"diesel_charged_fixed_high", Engine::Diesel, point(1.1L, 35),
     EngineFactorRegime::FixedHigh}, // 74
};

class SmoothPoints : public testing::TestWithParam<SmoothPoint> {};

// An independent propagation: normal draws of every input through the real
// calculation, r held at exactly 1 where it selects the formula without
// charging (u(r) must not enter there, although it is given).
TEST_P(SmoothPoints, FirstOrderAgreesWithMonteCarlo) {
    const SmoothPoint& p = GetParam();
    const calc::Correction c = correct(p.engine, p.values);
    ASSERT_EQ(c.diesel.has_value(), p.regime.has_value());
    if (p.regime) {
        ASSERT_EQ(c.diesel->regime, *p.regime);
        // The point with r = 1 must be the only naturally aspirated one.
        ASSERT_EQ(c.diesel->naturallyAspirated, p.values.r == 1);
    }
    const auto figures = curve::propagateUncertainty(c, p.values, kCell);
    ASSERT_TRUE(figures);
    EXPECT_FALSE(figures->nearRegimeBoundary);
    // UX is the expanded uncertainty with coverage factor 2, exactly twice uX.
    EXPECT_EQ(figures->UX, 2 * figures->uX);
    ASSERT_TRUE(figures->UPeo);
    EXPECT_FALSE(figures->UMeo);

    constexpr int kDraws = 100000;
    // A fixed seed makes the draws repeatable; with 100000 draws the sampling error of a standard
    // deviation is about 1/sqrt(200000), roughly 0.2 %, well inside the 3 % tolerance.
    std::mt19937_64 random(14);
    const auto draw = [&random](Extended mean, Extended u) {
        // normal_distribution needs a positive deviation, so an exact input (u = 0, such as Me in
        // kCell) is passed through unchanged.
        return u == 0 ? mean : std::normal_distribution<Extended>(mean, u)(random);
    };
    Extended sumX = 0, sumXX = 0, sumPeo = 0, sumPeoPeo = 0;
    for (int i = 0; i < kDraws; ++i) {
        const RowQuantities& v = p.values;
        RowQuantities drawn = v;
        drawn.t = draw(v.t, kCell.t);
        drawn.P = draw(v.P, kCell.P);
        drawn.Pw = draw(v.Pw, kCell.Pw);
        // A drawn r would almost never be exactly 1 and would switch calc to the charged formula.
        if (v.r != 1)
            drawn.r = draw(v.r, kCell.r);
        drawn.Vh = draw(v.Vh, kCell.Vh);
        drawn.n = draw(v.n, kCell.n);
        drawn.Gf = draw(v.Gf, kCell.Gf);
        // X goes through the same text path as the real row; ext widens the correction's X to
        // Extended.
        const Extended X = calc::ext(correct(p.engine, drawn).X);
        // Pe is drawn independently of the other inputs, so Peo's spread combines u(X) and u(Pe).
        const Extended Peo = X * draw(*v.Pe, kCell.Pe);
        sumX += X;
        sumXX += X * X;
        sumPeo += Peo;
        sumPeoPeo += Peo * Peo;
    }
    const auto deviation = [](Extended sum, Extended sumOfSquares) {
        const Extended mean = sum / kDraws;
        // Sample standard deviation from running sums: the population variance times n/(n - 1).
        return std::sqrt((sumOfSquares / kDraws - mean * mean) * kDraws / (kDraws - 1));
    };
    const double ratioX = static_cast<double>(deviation(sumX, sumXX) / figures->uX);
    // UPeo is expanded by 2, so it is halved to compare like with like.
    const double ratioPeo =
        static_cast<double>(deviation(sumPeo, sumPeoPeo) / (*figures->UPeo / 2));
    EXPECT_NEAR(ratioX, 1, 0.03);
    EXPECT_NEAR(ratioPeo, 1, 0.03);
}

TEST_P(SmoothPoints, ExactInputsGiveZero) {
    const SmoothPoint& p = GetParam();
    // Empty uncertainties are all zero: figures are still given, and every one of them is zero.
    const auto figures = propagate(p.engine, p.values, {});
    ASSERT_TRUE(figures);
    EXPECT_EQ(figures->uX, 0);
    EXPECT_EQ(figures->UX, 0);
    EXPECT_EQ(figures->UPeo, 0);
    EXPECT_FALSE(figures->nearRegimeBoundary);
}

INSTANTIATE_TEST_SUITE_P(Uncertainty, SmoothPoints, testing::ValuesIn(kSmooth),
                         caseName<SmoothPoint>);

// With Vh = 1 and n = 33333, qc is Gf. At exactly 40 and 65 calc takes the
// linear rule, and so does the propagation: qc enters. Next to a boundary the
// figure is marked as untrustworthy.
TEST(Uncertainty, RegimeBoundaries) {
    struct Case {
        Extended Gf;
        EngineFactorRegime regime;
        bool qcEnters;
        bool near;
    };
    // 39.5 and 65.5 lie half a unit outside the linear range yet are flagged as near, while 30 and
    // 52 are not.
    const Case cases[] = {
        {30, EngineFactorRegime::FixedLow, false, false},
        {39.5L, EngineFactorRegime::FixedLow, false, true},
        {40, EngineFactorRegime::Linear, true, true},
        {52, EngineFactorRegime::Linear, true, false},
        {65, EngineFactorRegime::Linear, true, true},
        {65.5L, EngineFactorRegime::FixedHigh, false, true},
    };
    // Only u(Gf) differs between the two sets. Because qc equals Gf here, uX grows with u(Gf) only
    // where qc enters the formula.
    const StandardUncertainties withoutGf{.t = 0.5L, .P = 0.3L};
    StandardUncertainties withGf = withoutGf;
    withGf.Gf = 0.5L;
    for (const Case& k : cases) {
        const RowQuantities v{.t = 35,
                              .P = 97,
                              .Pw = 2.5L,
                              .r = 1,
                              .Vh = 1,
                              .n = 33333,
                              .Gf = k.Gf,
                              .Pe = {},
                              .Me = {}};
        const calc::Correction c = correct(Engine::Diesel, v);
        // Checked first, so a wrong regime in calc does not show up as a propagation failure.
        ASSERT_EQ(c.diesel->regime, k.regime) << k.Gf;
        const auto with = curve::propagateUncertainty(c, v, withGf);
        const auto without = curve::propagateUncertainty(c, v, withoutGf);
        ASSERT_TRUE(with && without) << k.Gf;
        EXPECT_EQ(with->uX > without->uX, k.qcEnters) << k.Gf;
        EXPECT_EQ(with->nearRegimeBoundary, k.near) << k.Gf;
    }
}

TEST(Uncertainty, NoFiguresWithoutAFactorOrADerivative) {
    RowQuantities v = point(0.9L, 25);
    EXPECT_FALSE(propagate(Engine::Diesel, v, kCell)); // diesel below unity boost
    v = point(1, 25);
    v.t = -273; // T = 0: calc gives X = 0, whose derivative in T is unbounded
    // X is shown to be 0 first, so the next expectation tests the unbounded derivative and not a
    // missing factor.
    ASSERT_EQ(correct(Engine::Diesel, v).X, 0.0f);
    EXPECT_FALSE(propagate(Engine::Diesel, v, kCell));
}

TEST(Uncertainty, CorrectedTorqueOnlyWhenTheRowHasIt) {
    RowQuantities v = point(1, 25);
    v.Pe.reset();
    v.Me = 400;
    // Only u(t) and u(Me) = 2 are given, with Me = 400.
    const auto figures = propagate(Engine::Diesel, v, {.t = 0.5L, .Me = 2});
    ASSERT_TRUE(figures);
    EXPECT_FALSE(figures->UPeo);
    ASSERT_TRUE(figures->UMeo);
    const Extended X = calc::ext(correct(Engine::Diesel, v).X);
    // UMeo = 2 * sqrt((Me * uX)^2 + (X * u(Me))^2). Exact equality holds only if the propagation
    // combines the terms this same way.
    EXPECT_EQ(*figures->UMeo, 2 * std::hypot(400 * figures->uX, X * 2));
}

TEST(Uncertainty, TwoSignificantDigits) {
    struct Case {
        Extended value;
        std::string text;
    };
    // Half up at two significant digits, with a trailing zero kept (1 gives "1.0", 0.0001 gives
    // "0.00010"). Exponent form is used for 0.000099 and for 9.99e14 once it rounds to 1.0E15, but
    // not for 123456, which gives "120000". A carry can reach three digits, so 99.5 gives "100".
    const Case cases[] = {
        {0, "0"},
        {0.0023L, "0.0023"},
        {0.00234L, "0.0023"},
        {0.00235L, "0.0024"}, // half up at the cut
        {0.0001L, "0.00010"},
        {0.000099L, "9.9E-5"},
        {0.0999L, "0.10"},
        {1, "1.0"},
        {1.25L, "1.3"},
        {9.96L, "10"},
        {34, "34"},
        {345, "350"},
        {99.5L, "100"},
        {123456, "120000"},
        {9.99e14L, "1.0E15"},
        {2.3e20L, "2.3E20"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(curve::uncertaintyText(c.value, dot), c.text) << calc::generalText(c.value, dot);
    // The decimal separator, also in exponent form, comes from the NumberFormat passed in.
    EXPECT_EQ(curve::uncertaintyText(1.25L, calc::NumberFormat{","}), "1,3");
    EXPECT_EQ(curve::uncertaintyText(2.5e-7L, calc::NumberFormat{","}), "2,5E-7");
}

} // namespace
