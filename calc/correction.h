#pragma once
// The power correction factor X of the equal-fuel-quantity method: measured
// effective power and torque times X give their values at the standard
// reference intake conditions (298 K, 99 kPa dry-air pressure).

#include <functional>
#include <optional>
#include <string>

#include "extended.h"
#include "number_format.h"

namespace calc {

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

// Which rule gave the diesel engine factor fm.
enum class EngineFactorRegime { FixedLow, Linear, FixedHigh };

struct DieselDetails {
    Single fa = 0; // atmospheric factor
    Single q = 0;  // fuel delivery per litre and cycle (four-stroke)
    Single fm = 0; // engine factor
    EngineFactorRegime regime = EngineFactorRegime::FixedLow;
};

struct Correction {
    enum class Outcome {
        Factor,              // X computed; `text` is what the result box shows
        NoFactorBelowUnityBoost // diesel with r < 1: nothing is computed
    };
    Outcome outcome = Outcome::Factor;
    Single X = 0;
    std::string text; // general text (gasoline) or 8 decimals (diesel)
    Single T = 0;     // absolute intake temperature, K
    Single ps = 0;    // dry-air pressure, kPa
    std::optional<DieselDetails> diesel;
};

// The dry-air pressure ps = P - Pw, kPa, as the calculation stores it.
inline Single dryAirPressure(Single P, Single Pw) { return storeSingle(ext(P) - ext(Pw)); }

// Parses the boxes in the order P, Pw, r, Vh, n, Gf; calls `boostBelowOne` when
// r < 1 (for either engine, before t is read); then parses t and computes.
// Every failure leaves as an exception at the step where it happens.
Correction correctionFactor(Engine engine, const CorrectionTexts& texts,
                            const NumberFormat& format,
                            const std::function<void()>& boostBelowOne);

} // namespace calc
