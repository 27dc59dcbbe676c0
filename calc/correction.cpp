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
    const ExtendedPrecision precision;
    const Single P = parseSingle(texts.P, format);
    const Single Pw = parseSingle(texts.Pw, format);
    const Single r = parseSingle(texts.r, format);
    const Single Vh = parseSingle(texts.Vh, format);
    const Single n = parseSingle(texts.n, format);
    const Single Gf = parseSingle(texts.Gf, format);

    Correction result;
    const bool belowUnityBoost = r < kUnity;
    if (belowUnityBoost && boostBelowOne)
        boostBelowOne();

    // t, T and ps come before the engine-specific steps, so their faults are
    // reported for either engine, after the warning
    result.T = storeSingle(parseNumber(texts.t, format) + ext(kZeroCelsius));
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
