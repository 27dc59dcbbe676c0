#pragma once
// The power correction factor X of the equal-fuel-quantity method: measured
// effective power and torque times X give their values at the standard
// reference intake conditions (298 K, 99 kPa dry-air pressure).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "extended.h"
#include "number_format.h"

namespace calc {

// The method's constants as the calculation holds them: whole numbers are
// singles, decimal ones extended; the fixed engine factors are the singles
// nearest to 0.3 and 1.2.
namespace correction_constants {
inline constexpr Single kZeroCelsius = 273;
inline constexpr Single kReferenceDryPressure = 99;
inline constexpr Single kReferenceTemperature = 298;
inline constexpr Single kFourStrokeDelivery = 33333;
inline constexpr Single kUnity = 1;
inline constexpr Single kLowDelivery = 40;
inline constexpr Single kHighDelivery = 65;
inline constexpr Extended kGasolinePressureExponent = 1.2L;
inline constexpr Extended kGasolineTemperatureExponent = 0.6L;
inline constexpr Extended kDieselExponent07 = 0.7L;
inline constexpr Extended kDieselTemperatureExponentCharged = 1.5L;
inline constexpr Extended kEngineFactorSlope = 0.036L;
inline constexpr Extended kEngineFactorOffset = 1.14L;
inline constexpr Single kLowEngineFactor = 0.3f;
inline constexpr Single kHighEngineFactor = 1.2f;
} // namespace correction_constants

enum class Engine { Gasoline, Diesel };

// The texts of the input boxes, as typed.
struct CorrectionTexts {
    std::string t;  // intake air temperature, degC
    std::string P;  // site atmospheric pressure, kPa
    std::string Pw; // water-vapour partial pressure, kPa
    std::string r;  // boost ratio (1 without charging)
    std::string Vh; // total displacement, L
    std::string n;  // engine speed, r/min
    std::string Gf; // fuel consumption, kg/h
};

// The same texts held elsewhere (a row of a file): nothing is copied.
struct CorrectionTextViews {
    std::string_view t, P, Pw, r, Vh, n, Gf;
};

// The values the texts were parsed to, in extended, before each was stored as
// a single: what a caller judging the same texts would parse them to again.
struct CorrectionValues {
    Extended t = 0, P = 0, Pw = 0, r = 0, Vh = 0, n = 0, Gf = 0;
};

// Values parsed before from the same texts with the same format (a condition
// given once for a whole run): taken as they are instead of parsing the text
// again. A text that did not parse has no value here and is parsed, failing
// at its step as always.
struct KnownValues {
    std::optional<Extended> P, Pw, r, Vh;
};

// Which rule gave the diesel engine factor fm.
enum class EngineFactorRegime { FixedLow, Linear, FixedHigh };

struct DieselDetails {
    bool naturallyAspirated = false; // r exactly 1 chose the formula without charging
    Single fa = 0;                   // atmospheric factor
    Single q = 0;                    // fuel delivery per litre and cycle (four-stroke)
    Single fm = 0;                   // engine factor
    EngineFactorRegime regime = EngineFactorRegime::FixedLow;
};

struct Correction {
    enum class Outcome {
        Factor,                 // X computed; `text` is what the result box shows
        NoFactorBelowUnityBoost // diesel with r < 1: T and ps only, no factor
    };
    Outcome outcome = Outcome::Factor;
    Single X = 0;
    std::string text; // general text (gasoline) or 8 decimals (diesel)
    Single T = 0;     // absolute intake temperature, K
    Single ps = 0;    // dry-air pressure, kPa
    std::optional<DieselDetails> diesel;
};

// The dry-air pressure ps = P - Pw, kPa, as the calculation stores it.
inline Single dryAirPressure(Single P, Single Pw) {
    return storeSingle(ext(P) - ext(Pw));
}

// Parses the boxes in the order P, Pw, r, Vh, n, Gf; calls `boostBelowOne` when
// r < 1 (for either engine, before t is read); then parses t and stores T and
// ps; then computes the factor, except for a diesel engine with r < 1, which
// ends there with T and ps set. Every failure leaves as an exception at the
// step where it happens.
Correction correctionFactor(Engine engine, const CorrectionTexts& texts, const NumberFormat& format,
                            const std::function<void()>& boostBelowOne);
// The same; `values`, when given, gets each value as it is parsed (t last,
// and only once it was reached); `known` holds values parsed before.
Correction correctionFactor(Engine engine, const CorrectionTextViews& texts,
                            const NumberFormat& format, const std::function<void()>& boostBelowOne,
                            CorrectionValues* values = nullptr, const KnownValues* known = nullptr);

} // namespace calc
