#pragma once
// The measurement uncertainty of a row's correction factor and of the corrected
// power and torque, by first-order propagation (GUM): each input's standard
// uncertainty times the analytical derivative of the method's real-valued
// formulas at the row's values, the inputs taken as uncorrelated.
//
// What the figure leaves out: correlations between the inputs (P and Pw from
// one barometer, for instance), the method's own error (how well the formulas
// describe an engine), the rounding of the stored singles, and the part that a
// first-order expansion misses where the formulas bend sharply: next to the
// diesel regime boundaries qc = 40 and 65, where fm has a kink.

#include <optional>
#include <string>
#include <string_view>

#include "calc/correction.h"
#include "calc/extended.h"
#include "calc/number_format.h"
#include "row_result.h"

namespace curve {

// A row's inputs as parsed (not stored as singles); Pe and Me when it has them.
struct RowQuantities {
    calc::Extended t = 0, P = 0, Pw = 0, r = 0, Vh = 0, n = 0, Gf = 0;
    std::optional<calc::Extended> Pe, Me;
};

// Standard uncertainties in each quantity's own unit; zero means exact. The
// caller accepts only finite values >= 0.
struct StandardUncertainties {
    calc::Extended t = 0, P = 0, Pw = 0, r = 0, Vh = 0, n = 0, Gf = 0, Pe = 0, Me = 0;
};

inline constexpr calc::Extended kCoverageFactor = 2;

struct UncertaintyFigures {
    calc::Extended uX = 0; // standard uncertainty of X
    calc::Extended UX = 0; // expanded, k = 2
    // Expanded uncertainties of Peo = X Pe and Meo = X Me, from u(X) and u(Pe)
    // (u(Me)), when the row has Pe (Me).
    std::optional<calc::Extended> UPeo, UMeo;
    // Diesel: qc lies within 2 u(qc) of 40 or 65, so the kink of fm is inside
    // the spread and the first-order figure is not to be trusted.
    bool nearRegimeBoundary = false;
};

// The figures for a row whose factor `correction` calc has computed from the
// same inputs; the engine, the formula (r exactly 1 as a single: naturally
// aspirated) and the fm regime are taken from it, so they are the ones the row
// shows. At qc exactly 40 or 65 calc uses the linear rule, and so does the
// propagation here: its sensitivity to qc is the larger of the two one-sided
// ones (the fixed side has none). In the fixed regimes qc, and so Gf, Vh, n
// and r, does not enter; with r exactly 1, u(r) never does.
//
// The derivatives are taken at the row's values as parsed; X, and with it
// Peo and Meo, is the single the row shows. A row whose calculation failed
// has no `correction` and so no figures. Nor are there any (nullopt) for a row
// without a factor (a diesel engine with r < 1), where the formulas have no
// derivative (T = t + 273 <= 0 or ps = P - Pw <= 0, which calc lets through
// only in degenerate cases), or where a figure is beyond the extended range.
std::optional<UncertaintyFigures> propagateUncertainty(const calc::Correction& correction,
                                                       const RowQuantities& values,
                                                       const StandardUncertainties& u);

// The standard uncertainty of a product or quotient `value` of `a` and the
// speed `n` (Pe = pi Me n / 30000, Me = 30000 Pe / (pi n)): the relative ones
// in quadrature. Nothing where a or n is zero or the figure is not finite.
std::optional<calc::Extended> derivedUncertainty(calc::Extended value, calc::Extended a,
                                                 calc::Extended ua, calc::Extended n,
                                                 calc::Extended un);

// An uncertainty written with two significant digits: the 18-digit decimal
// form rounded half up to two digits (not rounded up, as some laboratories
// do). Fixed notation from 0.00010 up to below 10^15, with as many digits as
// the two significant ones need: "0.0023", "0.10", "1.0", "34", "350";
// otherwise "9.9E-5", "1.2E15". Zero is "0".
std::string uncertaintyText(calc::Extended value, const calc::NumberFormat& format);
// The same into `text`, whose storage is reused (a run writes five of them a row).
void uncertaintyText(calc::Extended value, const calc::NumberFormat& format, std::string& text);

// Nothing when `text` is a standard uncertainty, a number of zero or more (and
// then `value` is it), else why not: an option's value or a row's field.
std::optional<RowError> readUncertainty(std::string_view text, const calc::NumberFormat& format,
                                        calc::Extended& value);

} // namespace curve
