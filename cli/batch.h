#pragma once
// A measured curve, row by row: the columns a header names, the site
// conditions given once for the run, and for each row the figures the window
// would show for the same inputs. No files here, only texts in and texts out.

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calc/correction.h"
#include "calc/number_format.h"
#include "calc/vapour.h"

namespace batch {

// A run that cannot start: a missing or doubled column, a bad option value.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Site conditions that hold for the whole run, as typed; a column of the same
// name, when the file has one, wins over them.
struct RunOptions {
    std::optional<calc::Engine> engine;
    std::optional<std::string> t, P, Pw, r, Vh;
};

// "gasoline"/"diesel" (any case) or 汽油机/柴油机, spaces around allowed.
std::optional<calc::Engine> engineNamed(std::string_view name);

// Written instead of figures for a diesel row whose boost ratio is below 1:
// the window warns and computes nothing there.
inline constexpr std::string_view kDieselBoostBelowOne = "非增压柴油机r=1；增压柴油机r>1";

enum class ResultColumn { X, Peo, Meo, fm, regime, advice, error };
std::string_view columnName(ResultColumn column);

struct RowResult {
    std::string X, Peo, Meo, fm, regime, advice, error;

    bool failed() const { return !error.empty(); }
    const std::string& operator[](ResultColumn column) const;
};

// The texts a row's figures come from: the column's field or the option's value.
struct RowTexts {
    std::optional<calc::Engine> engine; // none when the row names no known engine
    std::string_view t, P, Pw, r, Vh, n, Gf, Pe, Me;
};

class CurveCorrector {
public:
    // Finds the columns by name (surrounding spaces ignored); throws UsageError.
    CurveCorrector(std::span<const std::string_view> header, const RunOptions& options);

    // Which results follow the input's own columns, in order: X, Peo and Meo
    // when the input has Pe and Me, fm and regime unless the run is all
    // gasoline, advice, error.
    const std::vector<ResultColumn>& resultColumns() const { return resultColumns_; }
    std::size_t inputWidth() const { return width_; }

    // The figures for one row, or its error. `fields` are the row's fields in
    // the header's order.
    void correct(std::span<const std::string_view> fields, RowResult& result);

    // What the last correct() read `fields` from; Pw is the helper's two-decimal
    // text when it came from td, tw and phi. Valid while `fields` and this
    // corrector are unchanged; empty where the row has no such field.
    RowTexts rowTexts(std::span<const std::string_view> fields) const;

    // A row that could not be read as CSV fields gets just this message.
    static void fail(std::string_view message, RowResult& result);

private:
    static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

    void compute(std::span<const std::string_view> fields, RowResult& result);
    void writeEngineFactor(const calc::DieselDetails& diesel, std::string& text);
    std::string_view textOf(std::span<const std::string_view> fields, std::size_t column,
                            const std::optional<std::string>& option) const;

    std::size_t width_ = 0;
    std::size_t engine_ = kAbsent, t_ = kAbsent, P_ = kAbsent, Pw_ = kAbsent, r_ = kAbsent,
                Vh_ = kAbsent, n_ = kAbsent, Gf_ = kAbsent, Pe_ = kAbsent, Me_ = kAbsent,
                td_ = kAbsent, tw_ = kAbsent, phi_ = kAbsent;
    bool psychrometer_ = false;
    bool PwFromHelper_ = false; // the last row's Pw is the helper's text in texts_.Pw
    RunOptions options_;
    std::vector<ResultColumn> resultColumns_;

    const calc::NumberFormat format_{}; // files always use "."
    calc::CorrectionTexts texts_;       // kept between rows so their storage is reused
    calc::VapourTexts vapourTexts_;
    std::string fixedLowFm_, fixedHighFm_;
};

} // namespace batch
