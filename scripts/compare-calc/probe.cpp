// One side of the comparison: calc's results as plain strings, so that two
// builds of calc (one with its namespace renamed) can sit in one program.
// PROBE names the side's namespace.

#include <cstring>
#include <string>

#include "correction.h"
#include "number_parse.h"
#include "number_text.h"
#include "power.h"
#if __has_include("power_chain.h")
#include "power_chain.h" // the quick chains, where this side has them
#define PROBE_POWER_CHAIN 1
#endif
#include "vapour.h"

#include "curve/fuel_per_kwh.h"
#include "curve/power_torque.h"
#include "curve/uncertainty.h"

namespace PROBE {

namespace {

std::string bits(long double x) {
    unsigned char b[10];
    std::memcpy(b, &x, sizeof b);
    std::string s;
    for (int i = 9; i >= 0; --i) {
        s += "0123456789abcdef"[b[i] >> 4];
        s += "0123456789abcdef"[b[i] & 15];
    }
    return s;
}

std::string bits(float x) {
    return bits(static_cast<long double>(x));
}

template <class F> std::string guarded(F f) {
    try {
        return f();
    } catch (const std::exception& e) {
        return std::string("fault: ") + e.what();
    }
}

calc::NumberFormat format(bool comma) {
    calc::NumberFormat f;
    f.decimalSeparator = comma ? "," : ".";
    return f;
}

} // namespace

std::string parse(const std::string& text, bool comma) {
    return guarded([&] { return bits(calc::parseNumber(text, format(comma))); });
}

std::string power(long double base, long double exponent) {
    return guarded([&] { return bits(calc::power(base, exponent)); });
}

std::string texts(long double value, int decimals, bool comma) {
    return guarded([&] {
        return calc::generalText(value, format(comma)) + " | " +
               calc::fixedText(value, decimals, format(comma));
    });
}

// The texts with any separator a format may hold: none, one of two bytes, or
// one longer than the texts themselves.
std::string textsWith(long double value, int decimals, const std::string& separator) {
    return guarded([&] {
        calc::NumberFormat f;
        f.decimalSeparator = separator;
        return calc::generalText(value, f) + " | " + calc::fixedText(value, decimals, f);
    });
}

// The 18-digit form itself, which the uncertainty and the report round on.
std::string eighteen(long double value) {
    return guarded([&] {
        const calc::DecimalDigits form = calc::eighteenDigits(value);
        return std::string(form.negative ? "-" : "") + std::string(form.view()) + "E" +
               std::to_string(form.exponent);
    });
}

std::string correction(bool diesel, const std::string (&t)[7], bool comma) {
    return guarded([&] {
        const calc::CorrectionTexts texts{t[0], t[1], t[2], t[3], t[4], t[5], t[6]};
        std::string warned;
        const calc::Correction c =
            calc::correctionFactor(diesel ? calc::Engine::Diesel : calc::Engine::Gasoline, texts,
                                   format(comma), [&] { warned = "below one; "; });
        std::string s = warned + bits(c.X) + " " + c.text + " " + bits(c.T) + " " + bits(c.ps);
        if (c.outcome != calc::Correction::Outcome::Factor)
            s += " no factor";
        if (c.diesel)
            s += " " + std::to_string(c.diesel->naturallyAspirated) + " " + bits(c.diesel->fa) +
                 " " + bits(c.diesel->q) + " " + bits(c.diesel->fm) + " " +
                 std::to_string(static_cast<int>(c.diesel->regime));
        return s;
    });
}

std::string vapour(const std::string (&t)[3], bool comma) {
    return guarded([&] {
        const calc::VapourPressure v = calc::vapourPressure({t[0], t[1], t[2]}, format(comma));
        return bits(v.es) + " " + bits(v.Pw) + " " + v.text + " " +
               calc::transferText(v.text, format(comma));
    });
}

// The curve's figures of a full-load test from values: Pe of Me and n, the
// check of a Pe against it, be of Gf and Pe.
std::string fullLoad(long double Me, long double n, long double Gf, long double Pe) {
    std::string s = guarded([&] { return bits(curve::powerOf(Me, n)); });
    s += guarded([&] { return " " + std::to_string(curve::disagree(Pe, curve::powerOf(Me, n))); });
    const auto be = curve::fuelPerKilowattHour(Gf, Pe);
    return s + " " + (be ? bits(*be) : std::string("none"));
}

// The power chains as the correction factor stores them into a single:
// kind 0 is b1^e1 * b2^e2, kind 1 b1^e1 * b2, kind 2 b1^e1. A side with
// power_chain.h computes them its quick way, one without as the expression.
std::string storedPowers(int kind, long double b1, long double e1, long double b2, long double e2) {
    return guarded([&]() -> std::string {
#ifdef PROBE_POWER_CHAIN
        if (kind == 0)
            return bits(calc::storedPowerProduct({b1, e1}, {b2, e2}));
        if (kind == 1)
            return bits(calc::storedPowerTimes({b1, e1}, b2));
        return bits(calc::storedPower({b1, e1}));
#else
        const long double first = calc::power(b1, e1);
        if (kind == 0)
            return bits(calc::storeSingle(first * calc::power(b2, e2)));
        if (kind == 1)
            return bits(calc::storeSingle(first * b2));
        return bits(calc::storeSingle(first));
#endif
    });
}

// Whether this side took the quick way for storedPowers' inputs: "quick",
// "x87", or "-" for a side without one.
std::string quickPowers(int kind, long double b1, long double e1, long double b2, long double e2) {
#ifdef PROBE_POWER_CHAIN
    const calc::PowerTerm terms[] = {{b1, e1}, {b2, e2}};
    const bool quick =
        calc::power_chain::quickSingle(terms, kind == 0 ? 2 : 1, kind == 1 ? b2 : 1).has_value();
    return quick ? "quick" : "x87";
#else
    (void)kind, (void)b1, (void)e1, (void)b2, (void)e2;
    return "-";
#endif
}

// The uncertainty figures of a row from the correction's texts (t, P, Pw, r, Vh, n, Gf),
// the standard uncertainties u (of those, then Pe and Me) and Pe, Me (none where zero):
// their bits and their two-digit texts.
std::string uncertainty(bool diesel, const std::string (&t)[7], const long double (&u)[9],
                        long double Pe, long double Me, bool comma) {
    return guarded([&]() -> std::string {
        const calc::CorrectionTexts texts{t[0], t[1], t[2], t[3], t[4], t[5], t[6]};
        const calc::Correction c = calc::correctionFactor(
            diesel ? calc::Engine::Diesel : calc::Engine::Gasoline, texts, format(comma), [] {});
        long double v[7];
        for (int i = 0; i < 7; ++i)
            v[i] = calc::parseNumber(t[i], format(comma));
        curve::RowQuantities values{v[0], v[1], v[2], v[3], v[4], v[5], v[6], {}, {}};
        if (Pe != 0)
            values.Pe = Pe;
        if (Me != 0)
            values.Me = Me;
        const curve::StandardUncertainties standard{u[0], u[1], u[2], u[3], u[4],
                                                    u[5], u[6], u[7], u[8]};
        const auto figures = curve::propagateUncertainty(c, values, standard);
        if (!figures)
            return "none";
        const auto both = [&](long double x) {
            return bits(x) + " " + curve::uncertaintyText(x, format(comma)) + " ";
        };
        std::string s = both(figures->uX) + both(figures->UX);
        s += figures->UPeo ? both(*figures->UPeo) : "- ";
        s += figures->UMeo ? both(*figures->UMeo) : "- ";
        return s + std::to_string(figures->nearRegimeBoundary);
    });
}

// Into `text` where this side can (a template, so that the test is one of its argument's).
template <class Text>
void uncertaintyInto(long double value, const calc::NumberFormat& f, Text& text) {
    if constexpr (requires { curve::uncertaintyText(value, f, text); })
        curve::uncertaintyText(value, f, text);
    else
        text = curve::uncertaintyText(value, f);
}

// An uncertainty's text of any value, as the run writes it into a string it reuses.
std::string uncertaintyText(long double value, bool comma) {
    return guarded([&] {
        std::string text = "a text left from the row before";
        uncertaintyInto(value, format(comma), text);
        return text;
    });
}

} // namespace PROBE
