#include "uncertainty.h"

#include <cmath>

#include "calc/faults.h"
#include "calc/number_parse.h"
#include "calc/number_text.h"

namespace curve {

namespace {

using calc::ext;
using calc::Extended;
using namespace calc::correction_constants;

bool finite(Extended x) {
    return std::isfinite(x);
}
Extended square(Extended x) {
    return x * x;
}

// The root of a sum of squares of terms, each an input's uncertainty times a factor, in
// the order added. A term whose uncertainty is zero is left out (its divisions and all):
// where the figure is finite at all its factor is finite and its divisor not zero (a zero
// Vh, n or r makes qc infinite or NaN, and then there is no figure), so the term is
// (+-0)^2 = +0, and s + +0 is s for these sums, never -0; sqrt(+0) is +0. The same bits.
class Squares {
public:
    template <class Term> void add(Extended uncertainty, const Term& term) {
        if (uncertainty != 0)
            sum_ += square(term());
    }
    Extended root() const { return sum_ == 0 ? 0 : std::sqrt(sum_); }

private:
    Extended sum_ = 0;
};

// std::hypot, without its call where the second is zero (an exact Pe or Me, the common
// case): hypot(x, +-0) is fabs(x) for every x, infinities and NaNs included (C's Annex F),
// and fabs is exact, so the bits are the same.
Extended hypotOf(Extended x, Extended y) {
    return y == 0 ? std::fabs(x) : std::hypot(x, y);
}

// Fixed notation for the same decimal exponents as the general number text.
constexpr int kLowestFixedExponent = -3;
constexpr int kHighestFixedExponent = 15;

} // namespace

std::optional<UncertaintyFigures> propagateUncertainty(const calc::Correction& correction,
                                                       const RowQuantities& v,
                                                       const StandardUncertainties& u) {
    if (correction.outcome != calc::Correction::Outcome::Factor)
        return std::nullopt;
    const Extended T = v.t + ext(kZeroCelsius);
    const Extended ps = v.P - v.Pw;
    if (!(T > 0) || !(ps > 0))
        return std::nullopt;

    // X = C T^a / ps^b (times a function of qc for a diesel engine in the
    // linear regime), so d ln X = a dT / T - b dps / ps + ...
    Extended a = kGasolineTemperatureExponent;
    Extended b = kGasolinePressureExponent;
    Extended throughQc = 0; // the relative uncertainty that comes through qc
    UncertaintyFigures figures;
    if (correction.diesel) {
        const calc::DieselDetails& d = *correction.diesel;
        // qc = 33333 Gf / (Vh n r); r is 1 and exact without charging
        const Extended r = d.naturallyAspirated ? 1 : v.r;
        const Extended ur = d.naturallyAspirated ? 0 : u.r;
        const Extended qcPerGf = ext(kFourStrokeDelivery) / (v.Vh * v.n * r);
        const Extended qc = qcPerGf * v.Gf;
        Squares uqc2;
        uqc2.add(u.Gf, [&] { return qcPerGf * u.Gf; });
        uqc2.add(u.Vh, [&] { return qc * u.Vh / v.Vh; });
        uqc2.add(u.n, [&] { return qc * u.n / v.n; });
        uqc2.add(ur, [&] { return qc * ur / r; });
        const Extended uqc = uqc2.root();
        if (!finite(qc) || !finite(uqc))
            return std::nullopt;
        figures.nearRegimeBoundary = std::fabs(qc - ext(kLowDelivery)) < kCoverageFactor * uqc ||
                                     std::fabs(qc - ext(kHighDelivery)) < kCoverageFactor * uqc;

        // ln fa = aT ln(T / 298) + aP ln(99 / ps)
        const Extended aT =
            d.naturallyAspirated ? kDieselExponent07 : kDieselTemperatureExponentCharged;
        const Extended aP = d.naturallyAspirated ? 1 : kDieselExponent07;
        Extended fm = 0;
        switch (d.regime) {
        case calc::EngineFactorRegime::FixedLow:
            fm = ext(kLowEngineFactor);
            break;
        case calc::EngineFactorRegime::FixedHigh:
            fm = ext(kHighEngineFactor);
            break;
        case calc::EngineFactorRegime::Linear:
            fm = kEngineFactorSlope * qc - kEngineFactorOffset;
            if (uqc != 0) {
                const Extended lnFa = aT * std::log(T / ext(kReferenceTemperature)) +
                                      aP * std::log(ext(kReferenceDryPressure) / ps);
                throughQc = kEngineFactorSlope * lnFa * uqc; // d ln X / d qc = 0.036 ln fa
            }
            break;
        }
        // ln X = fm ln fa
        a = fm * aT;
        b = fm * aP;
    }

    Squares relative2;
    relative2.add(u.t, [&] { return a * u.t / T; });
    relative2.add(u.P, [&] { return b * u.P / ps; });
    relative2.add(u.Pw, [&] { return b * u.Pw / ps; });
    relative2.add(throughQc, [&] { return throughQc; });
    const Extended relative = relative2.root();
    const Extended X = std::fabs(ext(correction.X));
    figures.uX = X * relative;
    figures.UX = kCoverageFactor * figures.uX;
    if (!finite(figures.UX))
        return std::nullopt;

    // Peo = X Pe: u(Peo)^2 = (Pe u(X))^2 + (X u(Pe))^2, and the same for Meo
    const auto corrected = [&](const std::optional<Extended>& measured, Extended um) {
        std::optional<Extended> U;
        if (measured)
            U = kCoverageFactor * hypotOf(std::fabs(*measured) * figures.uX, X * um);
        return U;
    };
    figures.UPeo = corrected(v.Pe, u.Pe);
    figures.UMeo = corrected(v.Me, u.Me);
    if ((figures.UPeo && !finite(*figures.UPeo)) || (figures.UMeo && !finite(*figures.UMeo)))
        return std::nullopt;
    return figures;
}

std::optional<Extended> derivedUncertainty(Extended value, Extended a, Extended ua, Extended n,
                                           Extended un) {
    if (a == 0 || n == 0)
        return std::nullopt;
    const Extended u = std::fabs(value) * std::hypot(ua / a, un / n);
    if (!finite(u))
        return std::nullopt;
    return u;
}

std::string uncertaintyText(Extended value, const calc::NumberFormat& format) {
    std::string text;
    uncertaintyText(value, format, text);
    return text;
}

void uncertaintyText(Extended value, const calc::NumberFormat& format, std::string& text) {
    text.clear();
    if (std::isnan(value)) {
        text = "NAN";
        return;
    }
    if (std::isinf(value)) {
        text = value < 0 ? "-INF" : "INF";
        return;
    }
    const calc::DecimalDigits form = calc::roundToLength(calc::eighteenDigits(value), 2);
    if (form.count == 0) {
        text = '0';
        return;
    }
    // a trailing zero is one of the two digits and stays: "1.0", "0.10"
    const char first = form.digits[0];
    const char second = form.count > 1 ? form.digits[1] : '0';
    const int e = form.exponent; // the value is 0.(first)(second) x 10^e

    if (form.negative)
        text += '-';
    if (e < kLowestFixedExponent || e > kHighestFixedExponent) {
        text += first;
        text += format.decimalSeparator;
        text += second;
        text += 'E';
        calc::appendInteger(text, e - 1);
    } else if (e <= 0) {
        text += '0';
        text += format.decimalSeparator;
        text.append(static_cast<std::size_t>(-e), '0');
        text += first;
        text += second;
    } else if (e == 1) {
        text += first;
        text += format.decimalSeparator;
        text += second;
    } else {
        text += first;
        text += second;
        text.append(static_cast<std::size_t>(e - 2), '0');
    }
}

std::optional<RowError> readUncertainty(std::string_view text, const calc::NumberFormat& format,
                                        calc::Extended& value) {
    try {
        value = calc::parseNumber(text, format); // finite, or it fails
    } catch (const calc::FloatingPointError& e) {
        return RowError::of(e);
    }
    if (value < 0)
        return RowError{.cause = RowError::Cause::NegativeUncertainty, .detail = std::string(text)};
    return std::nullopt;
}

} // namespace curve
