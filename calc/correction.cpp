#include "correction.h"

#include "extended_precision.h"
#include "number_parse.h"
#include "number_text.h"
#include "power.h"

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

DieselDetails dieselFactors(Single T, Single ps, Single r, Single Vh, Single n, Single Gf) {
    DieselDetails d;
    d.naturallyAspirated = r == kUnity;
    if (d.naturallyAspirated) {
        // naturally aspirated: the power comes before the quotient is formed
        const Extended temperatureTerm = power(temperatureRatio(T), kDieselExponent07);
        d.fa = storeSingle(temperatureTerm * pressureRatio(ps));
    } else {
        const Extended pressureTerm = power(pressureRatio(ps), kDieselExponent07);
        d.fa = storeSingle(pressureTerm *
                           power(temperatureRatio(T), kDieselTemperatureExponentCharged));
    }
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
    return d;
}

} // namespace

Correction correctionFactor(Engine engine, const CorrectionTexts& texts, const NumberFormat& format,
                            const std::function<void()>& boostBelowOne) {
    return correctionFactor(
        engine,
        CorrectionTextViews{texts.t, texts.P, texts.Pw, texts.r, texts.Vh, texts.n, texts.Gf},
        format, boostBelowOne);
}

Correction correctionFactor(Engine engine, const CorrectionTextViews& texts,
                            const NumberFormat& format, const std::function<void()>& boostBelowOne,
                            CorrectionValues* values, const KnownValues* known) {
    const ExtendedPrecision precision;
    CorrectionValues parsed;
    CorrectionValues& v = values ? *values : parsed;
    const KnownValues none;
    const KnownValues& k = known ? *known : none;
    const auto valueOf = [&](const std::optional<Extended>& value, std::string_view text) {
        return value ? *value : parseNumber(text, format);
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
    v.n = parseNumber(texts.n, format);
    const Single n = storeSingle(v.n);
    v.Gf = parseNumber(texts.Gf, format);
    const Single Gf = storeSingle(v.Gf);

    Correction result;
    const bool belowUnityBoost = r < kUnity;
    if (belowUnityBoost && boostBelowOne)
        boostBelowOne();

    // t, T and ps come before the engine-specific steps, so their faults are
    // reported for either engine, after the warning
    v.t = parseNumber(texts.t, format);
    result.T = storeSingle(v.t + ext(kZeroCelsius));
    result.ps = dryAirPressure(P, Pw);

    // a diesel engine below unity boost has no atmospheric factor
    if (belowUnityBoost && engine == Engine::Diesel) {
        result.outcome = Correction::Outcome::NoFactorBelowUnityBoost;
        return result;
    }

    if (engine == Engine::Gasoline) {
        const Extended A = power(pressureRatio(result.ps), kGasolinePressureExponent);
        const Extended B = power(temperatureRatio(result.T), kGasolineTemperatureExponent);
        result.X = storeSingle(A * B);
        result.text = generalText(result.X, format);
        return result;
    }

    const DieselDetails d = dieselFactors(result.T, result.ps, r, Vh, n, Gf);
    result.X = storeSingle(power(ext(d.fa), ext(d.fm)));
    result.text = fixedText(result.X, kDieselDecimals, format);
    result.diesel = d;
    return result;
}

} // namespace calc
