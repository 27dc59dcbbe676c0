#include "correction.h"

#include <bit>
#include <cstdint>

#include "extended_precision.h"
#include "number_parse.h"
#include "number_text.h"
#include "power.h"
#include "power_chain.h"

namespace calc {

namespace {

using namespace correction_constants;

constexpr int kDieselDecimals = 8;

Extended pressureRatio(Single ps) {
    return divide(ext(kReferenceDryPressure), ext(ps));
}
Extended temperatureRatio(Single T) {
    return ext(T) / ext(kReferenceTemperature);
}

std::uint32_t bitsOf(Single s) {
    return std::bit_cast<std::uint32_t>(s);
}

// The site's conditions are the same row after row in most runs, and with them
// T, ps and so fa, and in a regime of fixed fm the factor X and its text: each
// thread keeps its last row's, keyed by the exact bits of what they are made
// from (a function of those alone), so a row that repeats them skips the
// powers. A step that fails keeps nothing.
struct LastDieselFactors {
    bool known = false;
    bool naturallyAspirated = false;
    std::uint32_t T = 0, ps = 0;
    Single fa = 0;
};
struct LastDieselFactor {
    bool known = false;
    std::uint32_t fa = 0, fm = 0;
    Single X = 0;
    std::string text, separator; // the 8-decimal text of X with that separator
};
thread_local LastDieselFactors lastFactors;
thread_local LastDieselFactor lastFactor;
constexpr KnownValues kNoneKnown{};

Single atmosphericFactor(Single T, Single ps, bool naturallyAspirated) {
    LastDieselFactors& last = lastFactors;
    if (last.known && last.T == bitsOf(T) && last.ps == bitsOf(ps) &&
        last.naturallyAspirated == naturallyAspirated)
        return last.fa;
    Single fa = 0;
    if (naturallyAspirated) {
        // naturally aspirated: the power comes before the quotient is formed,
        // so the quotient is formed first only where it cannot fail
        const PowerTerm temperatureTerm{temperatureRatio(T), kDieselExponent07};
        fa = ps > 0 ? storedPowerTimes(temperatureTerm, pressureRatio(ps))
                    : storeSingle(power(temperatureTerm.base, temperatureTerm.exponent) *
                                  pressureRatio(ps));
    } else {
        // the temperature's quotient cannot fail, so forming it before the
        // first power changes no fault
        fa = storedPowerProduct({pressureRatio(ps), kDieselExponent07},
                                {temperatureRatio(T), kDieselTemperatureExponentCharged});
    }
    last = {true, naturallyAspirated, bitsOf(T), bitsOf(ps), fa};
    return fa;
}

// X = fa^fm and its text, as `result` takes them.
void dieselFactor(Single fa, Single fm, const NumberFormat& format, Correction& result) {
    LastDieselFactor& last = lastFactor;
    if (last.known && last.fa == bitsOf(fa) && last.fm == bitsOf(fm) &&
        last.separator == format.decimalSeparator) {
        result.X = last.X;
        result.text = last.text;
        return;
    }
    last.known = false;
    result.X = storedPower({ext(fa), ext(fm)});
    result.text = fixedText(result.X, kDieselDecimals, format);
    last.text = result.text;
    if (last.separator != format.decimalSeparator)
        last.separator = format.decimalSeparator;
    last.X = result.X;
    last.fa = bitsOf(fa);
    last.fm = bitsOf(fm);
    last.known = true;
}

// Filled in place: a DieselDetails made apart and copied is read in 16-byte
// parts from its 4-byte stores, which waits for them to reach the cache.
void dieselFactors(Single T, Single ps, Single r, Single Vh, Single n, Single Gf,
                   DieselDetails& d) {
    d.naturallyAspirated = r == kUnity;
    d.fa = atmosphericFactor(T, ps, d.naturallyAspirated);
    d.q = storeSingle(divide(ext(kFourStrokeDelivery) * ext(Gf), ext(Vh) * ext(n)));
    // qc = q / r is never stored; each use recomputes it in extended
    if (ext(d.q) / ext(r) < ext(kLowDelivery)) {
        d.fm = kLowEngineFactor;
        d.regime = EngineFactorRegime::FixedLow;
    } else if (ext(d.q) / ext(r) > ext(kHighDelivery)) {
        d.fm = kHighEngineFactor;
        d.regime = EngineFactorRegime::FixedHigh;
    } else {
        d.fm = storeSingle(ext(d.q) / ext(r) * kEngineFactorSlope - kEngineFactorOffset);
        d.regime = EngineFactorRegime::Linear;
    }
}

// The steps of correctionFactor into `result`, the caller's own, so that the
// result is made where it is kept and never copied.
void computeFactor(Engine engine, const CorrectionTextViews& texts, const NumberFormat& format,
                   const std::function<void()>& boostBelowOne, CorrectionValues& v,
                   const KnownValues& k, Correction& result) {
    const auto parse = [&](std::string_view text) {
        return parseNumberInExtendedPrecision(text, format);
    };
    const auto valueOf = [&](const std::optional<Extended>& value, std::string_view text) {
        return value ? *value : parse(text);
    };
    // each parsed, then stored: the order of the faults is the order of the boxes
    v.P = valueOf(k.P, texts.P);
    const Single P = storeSingle(v.P);
    v.Pw = valueOf(k.Pw, texts.Pw);
    const Single Pw = storeSingle(v.Pw);
    v.r = valueOf(k.r, texts.r);
    const Single r = storeSingle(v.r);
    v.Vh = valueOf(k.Vh, texts.Vh);
    const Single Vh = storeSingle(v.Vh);
    v.n = parse(texts.n);
    const Single n = storeSingle(v.n);
    v.Gf = parse(texts.Gf);
    const Single Gf = storeSingle(v.Gf);

    const bool belowUnityBoost = r < kUnity;
    if (belowUnityBoost && boostBelowOne)
        boostBelowOne();

    // t, T and ps come before the engine-specific steps, so their faults are
    // reported for either engine, after the warning
    v.t = parse(texts.t);
    result.T = storeSingle(v.t + ext(kZeroCelsius));
    result.ps = dryAirPressure(P, Pw);

    // a diesel engine below unity boost has no atmospheric factor
    if (belowUnityBoost && engine == Engine::Diesel) {
        result.outcome = Correction::Outcome::NoFactorBelowUnityBoost;
        return;
    }

    if (engine == Engine::Gasoline) {
        result.X = storedPowerProduct({pressureRatio(result.ps), kGasolinePressureExponent},
                                      {temperatureRatio(result.T), kGasolineTemperatureExponent});
        result.text = generalText(result.X, format);
        return;
    }

    DieselDetails& d = result.diesel.emplace();
    dieselFactors(result.T, result.ps, r, Vh, n, Gf, d);
    dieselFactor(d.fa, d.fm, format, result);
}

} // namespace

Correction correctionFactor(Engine engine, const CorrectionTextViews& texts,
                            const NumberFormat& format, const std::function<void()>& boostBelowOne,
                            CorrectionValues* values, const KnownValues* known) {
    const ExtendedPrecision precision;
    const KnownValues& k = known ? *known : kNoneKnown;
    Correction result;
    if (values) {
        computeFactor(engine, texts, format, boostBelowOne, *values, k, result);
    } else { // made only when needed: zeroing it costs more than a parse
        CorrectionValues parsed;
        computeFactor(engine, texts, format, boostBelowOne, parsed, k, result);
    }
    return result;
}

Correction correctionFactor(Engine engine, const CorrectionTexts& texts, const NumberFormat& format,
                            const std::function<void()>& boostBelowOne) {
    return correctionFactor(
        engine,
        CorrectionTextViews{texts.t, texts.P, texts.Pw, texts.r, texts.Vh, texts.n, texts.Gf},
        format, boostBelowOne);
}

} // namespace calc
