/*
 * Checks calc::correctionFactor against hand-worked figures for both engines. Each case is one set
 * of seven box texts: kWorked or kReference with one or two fields swapped by with(). The cases
 * cover the factor text, the stored T and ps, and the diesel details. They also cover the
 * below-one warning, the order in which the boxes are parsed, and the fault each bad input throws.
 */
#include <gtest/gtest.h>

#include <string>

#include "calc/correction.h"
#include "calc/number_parse.h"

namespace {

using calc::Correction;
using calc::CorrectionTexts;
using calc::Engine;

const calc::NumberFormat dot{};

// t, P, Pw, r, Vh, n, Gf
const CorrectionTexts kWorked{"35", "97", "2.5", "1", "6.5", "2200", "25"};
// With t = 25 the stored T is 298, and ps = P - Pw = 99. From these both engines must give a
// factor of exactly one for any boost ratio.
const CorrectionTexts kReference{"25", "100", "1", "1", "6.5", "2200", "25"};

// The result together with the number of times correctionFactor called its below-one warning
// callback.
struct Outcome {
    Correction result;
    int warnings = 0;
};

Outcome run(Engine engine, const CorrectionTexts& texts) {
    Outcome r;
    // The callback only counts, so a test can check that the warning came, or did not come,
    // alongside a normal result or a thrown fault.
    r.result = calc::correctionFactor(engine, texts, dot, [&] { ++r.warnings; });
    return r;
}

// Takes the texts by value and swaps one field through a member pointer. Nesting two calls changes
// two fields.
CorrectionTexts with(CorrectionTexts texts, std::string CorrectionTexts::*field, std::string v) {
    texts.*field = std::move(v);
    return texts;
}

// T = 35 + 273 = 308 and ps = 97 - 2.5 = 94.5. A boost ratio of "1" makes the engine naturally
// aspirated, with fm in the linear regime.
TEST(Correction, WorkedDieselNaturallyAspirated) {
    const Outcome r = run(Engine::Diesel, kWorked);
    EXPECT_EQ(r.result.outcome, Correction::Outcome::Factor);
    EXPECT_EQ(r.result.text, "1.06896603");
    EXPECT_EQ(r.result.T, 308.0f);
    EXPECT_EQ(r.result.ps, 94.5f);
    ASSERT_TRUE(r.result.diesel);
    EXPECT_NEAR(r.result.diesel->fa, 1.07210541, 5e-8);
    EXPECT_NEAR(r.result.diesel->q, 58.2744751, 5e-6);
    EXPECT_NEAR(r.result.diesel->fm, 0.957881093, 5e-9);
    EXPECT_EQ(r.result.diesel->regime, calc::EngineFactorRegime::Linear);
    EXPECT_EQ(r.warnings, 0);
}

// At r = 1.8 the engine factor drops below the low bound and is held at 0.3.
TEST(Correction, WorkedDieselCharged) {
    const Outcome r = run(Engine::Diesel, with(kWorked, &CorrectionTexts::r, "1.8"));
    EXPECT_EQ(r.result.text, "1.02492762");
    ASSERT_TRUE(r.result.diesel);
    EXPECT_NEAR(r.result.diesel->fa, 1.08553553, 5e-8);
    EXPECT_EQ(r.result.diesel->fm, 0.3f);
    EXPECT_EQ(r.result.diesel->regime, calc::EngineFactorRegime::FixedLow);
}

// The gasoline factor has no diesel block, and its text carries more digits than the diesel text's
// eight decimals.
TEST(Correction, WorkedGasolineShowsTheSingleToFifteenDigits) {
    const Outcome r = run(Engine::Gasoline, kWorked);
    EXPECT_EQ(r.result.text, "1.07856106758118");
    EXPECT_FALSE(r.result.diesel);
}

// The diesel text always has eight decimals, while the gasoline text drops the trailing zeros.
TEST(Correction, ReferenceConditionsGiveUnity) {
    for (const char* boost : {"1", "1.5", "3"}) {
        EXPECT_EQ(run(Engine::Diesel, with(kReference, &CorrectionTexts::r, boost)).result.text,
                  "1.00000000")
            << boost;
        EXPECT_EQ(run(Engine::Gasoline, with(kReference, &CorrectionTexts::r, boost)).result.text,
                  "1")
            << boost;
    }
}

// The test is on the single value r is stored as. "1.00000001" and "0.99999999" both round to
// 1.0f, so neither warns. "1.0000001" rounds to the next single above one.
TEST(Correction, NaturallyAspiratedOnlyWhenTheStoredBoostIsExactlyOne) {
    const calc::Single fa1 = run(Engine::Diesel, kWorked).result.diesel->fa;
    for (const char* one : {"1.0", "1e0", "1.00000001", "0.99999999"}) {
        const Outcome r = run(Engine::Diesel, with(kWorked, &CorrectionTexts::r, one));
        EXPECT_EQ(r.result.diesel->fa, fa1) << one;
        EXPECT_TRUE(r.result.diesel->naturallyAspirated) << one;
        EXPECT_EQ(r.warnings, 0) << one;
    }
    const Outcome above = run(Engine::Diesel, with(kWorked, &CorrectionTexts::r, "1.0000001"));
    EXPECT_NE(above.result.diesel->fa, fa1);
    EXPECT_FALSE(above.result.diesel->naturallyAspirated);
}

// The gasoline factor ignores r, but r must still parse. A ratio of 0.5 warns once and leaves the
// text as it is in the worked case.
TEST(Correction, GasolineStillReadsTheBoostRatio) {
    const CorrectionTexts noBoost = with(kWorked, &CorrectionTexts::r, "");
    try {
        run(Engine::Gasoline, noBoost);
        FAIL();
    } catch (const calc::ConversionError& e) {
        EXPECT_STREQ(e.what(), "'' is not a valid floating point value");
    }
    const Outcome low = run(Engine::Gasoline, with(kWorked, &CorrectionTexts::r, "0.5"));
    EXPECT_EQ(low.warnings, 1);
    EXPECT_EQ(low.result.text, "1.07856106758118");
    // the displacement, speed and fuel boxes must parse too
    EXPECT_THROW(run(Engine::Gasoline, with(kWorked, &CorrectionTexts::Vh, "x")),
                 calc::ConversionError);
    EXPECT_THROW(run(Engine::Gasoline, with(kWorked, &CorrectionTexts::Gf, "")),
                 calc::ConversionError);
}

// Below-one ratios still store T and ps, but no factor is computed.
TEST(Correction, DieselBelowUnityBoostStoresTAndPsButNoFactor) {
    for (const char* low : {"0.5", "0", "-2"}) {
        const Outcome r = run(Engine::Diesel, with(kWorked, &CorrectionTexts::r, low));
        EXPECT_EQ(r.warnings, 1) << low;
        EXPECT_EQ(r.result.outcome, Correction::Outcome::NoFactorBelowUnityBoost) << low;
        EXPECT_EQ(r.result.T, 308.0f) << low;
        EXPECT_EQ(r.result.ps, 94.5f) << low;
        EXPECT_TRUE(r.result.text.empty());
        EXPECT_FALSE(r.result.diesel);
    }
    // P = Pw faults only in the factor, which is never reached
    const Outcome r = run(Engine::Diesel, with(with(kWorked, &CorrectionTexts::r, "0.5"),
                                               &CorrectionTexts::Pw, "97"));
    // With P = Pw the stored ps is 0, but the division that would fault never runs.
    EXPECT_EQ(r.result.outcome, Correction::Outcome::NoFactorBelowUnityBoost);
    EXPECT_EQ(r.result.ps, 0.0f);
}

// All seven texts are bad, so the first box read reports. That box's text is then set back to a
// good value, and the next box in the order must report.
TEST(Correction, BoxesAreReadInOrderAndTheFirstBadOneIsReported) {
    const CorrectionTexts empty{};
    try {
        // Every box is empty, so whichever box is read first throws with an empty text.
        run(Engine::Diesel, empty);
        FAIL();
    } catch (const calc::ConversionError& e) {
        EXPECT_EQ(e.text(), "");
    }
    // P, Pw, r, Vh, n, Gf, then t
    CorrectionTexts bad{"t?", "P?", "Pw?", "r?", "Vh?", "n?", "Gf?"};
    std::string CorrectionTexts::*order[] = {
        &CorrectionTexts::P, &CorrectionTexts::Pw, &CorrectionTexts::r, &CorrectionTexts::Vh,
        &CorrectionTexts::n, &CorrectionTexts::Gf, &CorrectionTexts::t};
    for (auto field : order) {
        const std::string expected = bad.*field;
        try {
            run(Engine::Gasoline, bad);
            FAIL() << expected;
        } catch (const calc::ConversionError& e) {
            EXPECT_EQ(e.text(), expected);
        }
        // Restores the box just checked, so the next run fails on the next box in the order.
        bad.*field = (kWorked.*field);
    }
}

// The warning comes before t is parsed, so r is read first for both engines.
TEST(Correction, TemperatureFaultsAreReportedAfterTheWarningForEitherEngine) {
    for (Engine engine : {Engine::Gasoline, Engine::Diesel}) {
        const CorrectionTexts belowUnity = with(kWorked, &CorrectionTexts::r, "0.9");
        int warnings = 0;
        try {
            calc::correctionFactor(engine, with(belowUnity, &CorrectionTexts::t, "abc"), dot,
                                   [&] { ++warnings; });
            FAIL() << "bad t accepted";
        } catch (const calc::ConversionError& e) {
            EXPECT_EQ(e.text(), "abc");
        }
        EXPECT_EQ(warnings, 1);
        // a t too large for a single overflows where T is stored
        EXPECT_THROW(run(engine, with(belowUnity, &CorrectionTexts::t, "1e39")), calc::Overflow);
    }
}

template <typename Fault>
void expectFault(Engine engine, const CorrectionTexts& texts, const char* why) {
    EXPECT_THROW(run(engine, texts), Fault) << why;
}

// P = Pw gives a zero ps to divide by, and P < Pw a negative one. A t below -273 makes T negative.
// Vh or n of zero divides by zero, but with Gf = 0 it is 0 / 0, which is an invalid operation
// instead. 3e38 - (-3e38) = 6e38 is beyond the single range.
TEST(Correction, Faults) {
    using T = CorrectionTexts;
    const T equalPressures = with(kWorked, &T::Pw, "97");
    expectFault<calc::DivisionByZero>(Engine::Gasoline, equalPressures, "P = Pw, gasoline");
    expectFault<calc::DivisionByZero>(Engine::Diesel, equalPressures, "P = Pw, diesel");
    const T lowPressure = with(kWorked, &T::Pw, "98");
    expectFault<calc::InvalidOperation>(Engine::Gasoline, lowPressure, "P < Pw, gasoline");
    expectFault<calc::InvalidOperation>(Engine::Diesel, lowPressure, "P < Pw, r = 1");
    expectFault<calc::InvalidOperation>(Engine::Diesel, with(lowPressure, &T::r, "2"),
                                        "P < Pw, r > 1");
    const T frozen = with(kWorked, &T::t, "-274");
    expectFault<calc::InvalidOperation>(Engine::Gasoline, frozen, "t < -273, gasoline");
    expectFault<calc::InvalidOperation>(Engine::Diesel, frozen, "t < -273, diesel");
    expectFault<calc::DivisionByZero>(Engine::Diesel, with(kWorked, &T::Vh, "0"), "Vh = 0");
    expectFault<calc::DivisionByZero>(Engine::Diesel, with(kWorked, &T::n, "0"), "n = 0");
    expectFault<calc::InvalidOperation>(
        Engine::Diesel, with(with(kWorked, &T::n, "0"), &T::Gf, "0"), "Vh n = 0 and Gf = 0");
    expectFault<calc::Overflow>(Engine::Diesel, with(kWorked, &T::P, "1e39"), "P too large");
    expectFault<calc::Overflow>(Engine::Gasoline, with(kWorked, &T::t, "1e39"), "t too large");
    expectFault<calc::Overflow>(Engine::Gasoline,
                                with(with(kWorked, &T::P, "3e38"), &T::Pw, "-3e38"),
                                "ps beyond the single range");
}

// Deliveries at 40 and 65 meet the fixed values 0.3 and 1.2 from the linear side; a thousandth
// beyond either bound takes the fixed regime. At 50 the line gives 0.3 + 10 × (0.9 / 25) = 0.66.
TEST(Correction, EngineFactorMeetsTheFixedValuesAtTheBounds) {
    // Vh n = 33333 makes q = Gf exactly
    struct Case {
        const char* Gf;
        float fm;
        calc::EngineFactorRegime regime;
    };
    const Case cases[] = {
        {"40", 0.3f, calc::EngineFactorRegime::Linear},
        {"65", 1.2f, calc::EngineFactorRegime::Linear},
        {"39.999", 0.3f, calc::EngineFactorRegime::FixedLow},
        {"65.001", 1.2f, calc::EngineFactorRegime::FixedHigh},
        {"50", 0.66f, calc::EngineFactorRegime::Linear},
    };
    for (const Case& c : cases) {
        const Outcome r =
            run(Engine::Diesel, CorrectionTexts{"35", "97", "2.5", "1", "1", "33333", c.Gf});
        ASSERT_TRUE(r.result.diesel);
        EXPECT_EQ(r.result.diesel->q, calc::parseSingle(c.Gf, dot)) << c.Gf;
        EXPECT_EQ(r.result.diesel->fm, c.fm) << c.Gf;
        EXPECT_EQ(r.result.diesel->regime, c.regime) << c.Gf;
    }
    // qc = q / r: the boost ratio moves the same delivery into the low regime
    const Outcome charged =
        run(Engine::Diesel, CorrectionTexts{"35", "97", "2.5", "2", "1", "33333", "65"});
    EXPECT_EQ(charged.result.diesel->regime, calc::EngineFactorRegime::FixedLow);
}

// The diesel text keeps its eight decimals even for zero.
TEST(Correction, ZeroAtmosphericFactorGivesZero) {
    // t = -273 makes T / 298 = 0, and 0 to any positive power is 0
    const Outcome r = run(Engine::Diesel, with(kWorked, &CorrectionTexts::t, "-273"));
    EXPECT_EQ(r.result.diesel->fa, 0.0f);
    EXPECT_EQ(r.result.text, "0.00000000");
}

} // namespace
