#pragma once
// A measured curve, row by row: the columns a header names, the site
// conditions given once for the run, and for each row the figures the window
// would show for the same inputs. No files here, only texts in and texts out.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/correction.h"
#include "calc/faults.h"
#include "calc/number_format.h"
#include "calc/vapour.h"
#include "cell_kind.h"
#include "columns.h"
#include "phrased.h"
#include "plausibility.h"
#include "psychrometer.h"
#include "quantities.h"
#include "row_result.h"
#include "run_options.h"
#include "unit_conversion.h"

namespace curve {

// The figures of a row's power and torque as values, beside their texts.
struct RowPowers {
    std::optional<calc::Extended> Pe{}, Me{}; // as given, or computed from the other and n
    std::optional<calc::Extended> n{}, Gf{};
    std::optional<calc::Extended> Peo{}, beo{};
};

class CurveCorrector {
public:
    // Finds the columns by name (surrounding blanks ignored); throws RunRefused.
    // `format` is the decimal mark of the file's numbers, which the results use
    // too; the options may use "." either way. `units`, when the file has a
    // units line, holds its fields, each checked as a unit in the name would be.
    CurveCorrector(std::span<const std::string_view> header, const RunOptions& options,
                   const calc::NumberFormat& format = {},
                   std::span<const std::string_view> units = {});
    // The same with the columns as readColumns read them, found once for the run.
    CurveCorrector(std::span<const std::string_view> header,
                   std::span<const ColumnReading> readings, const RunOptions& options,
                   const calc::NumberFormat& format = {});

    // Where each quantity comes from, for the line at the start of the run.
    std::string sources() const;
    // The input's columns written back: all but the results of an earlier run
    // of ours (a file that ends in our result columns, in our order).
    const std::vector<std::size_t>& echoedColumns() const { return echoed_; }
    // The name each result column is written under: its own, or, beside an
    // input column of that name that is not ours, "fenquar_" and it.
    const std::vector<std::string>& resultNames() const { return resultNames_; }
    // The last row's texts: views into its fields and the run's options, valid
    // while those fields are.
    const RowTexts& rowTexts() const { return rowTexts_; }

    // A row of nothing but blanks: copied, no figures.
    static bool blank(std::span<const std::string_view> fields);

    // Which results follow the input's own columns, in order: X; Pw_used when
    // td, tw, phi can give Pw; Pe when computed from Me and n, Peo when there
    // is a Pe; Me when computed from Pe and n, Meo when there is a Me; be and
    // beo when there are Gf and a Pe; fm and regime unless the run is all
    // gasoline; advice, error. Given any uncertainty, u_X and U_X follow X,
    // U_Peo follows Peo, U_Meo Meo and U_beo beo.
    const std::vector<ResultColumn>& resultColumns() const { return resultColumns_; }

    // The figures for one row, or its error. `fields` are the row's fields in
    // the header's order; missing ones at the end are empty, and so are fields
    // of blanks.
    void correct(std::span<const std::string_view> fields, RowResult& result);
    // The same for a workbook's row on sheet row `line`, with its cells'
    // kinds: a cell of a quantity the kind does not fit (a percentage that is
    // not phi, a formula never computed) fails the row, naming the cell.
    void correct(std::span<const std::string_view> fields, std::span<const CellKind> kinds,
                 std::size_t line, RowResult& result);

    // A row that could not be read as CSV fields gets just this error; `reason`
    // is csv::Record::malformed.
    void failRecord(std::string_view reason, RowResult& result) const;

private:
    static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

    // the steps of the constructor, in this order
    void takeColumns(std::span<const std::string_view> header,
                     std::span<const ColumnReading> readings);
    void readOptions();
    void requireColumns() const;
    void chooseResults();
    void takeWords();
    void readOptionValues();
    // no engine column, and --engine gasoline: the gasoline factor needs only t, P and Pw
    bool allGasoline() const;
    bool hasPower() const { return has(Quantity::Pe) || computePe_; }
    bool hasTorque() const { return has(Quantity::Me) || computeMe_; }
    std::string humiditySources() const;
    const UnitConversion* conversionOf(std::size_t column) const; // by --unit, if any

    // the steps of a row
    void compute(std::span<const std::string_view> fields, RowResult& result);
    calc::Engine engineOf(std::span<const std::string_view> fields) const;
    void readTexts(std::span<const std::string_view> fields);
    std::span<const std::string_view> convertUnits(std::span<const std::string_view> fields);
    void readHumidity(std::span<const std::string_view> fields);
    // the steps of a full-load test (corrector_full_load.cpp)
    RowPowers completePowers(const calc::Correction& c, const std::optional<calc::Extended>& Pe,
                             const std::optional<calc::Extended>& Me, RowResult& result,
                             std::vector<RowError>& errors, AdviceSet& advice);
    std::optional<calc::Extended> computedFigure(const calc::Correction& c, Quantity quantity,
                                                 calc::Extended value, std::string& text,
                                                 std::string& correctedText,
                                                 std::vector<RowError>& errors) const;
    void writeConsumption(RowPowers& powers, std::span<const std::string_view> fields,
                          RowResult& result, AdviceSet& advice);
    RowValues rowValues(std::span<const std::string_view> fields, calc::Engine engine) const;
    void failWithFault(const calc::FloatingPointError& e, RowResult& result);
    void writeTexts(RowResult& result) const;
    // A text's value; nothing for one that is blank or no number.
    std::optional<calc::Extended> valueOf(std::string_view text) const;
    std::optional<calc::Extended> corrected(const calc::Correction& c, Quantity measured,
                                            std::string_view text, std::string& figure,
                                            std::vector<RowError>& errors) const;
    void writeUncertainty(std::span<const std::string_view> fields, const calc::Correction& c,
                          calc::Extended t, const RowPowers& powers, RowResult& result,
                          AdviceSet& advice, std::vector<RowError>& errors) const;
    void writeEngineFactor(const calc::DieselDetails& diesel, std::string& text);
    std::string_view textOf(std::span<const std::string_view> fields, Quantity quantity,
                            const std::optional<std::string>& option) const;
    bool has(Quantity quantity) const { return column(quantity) != kAbsent; }
    std::size_t& column(Quantity quantity) { return columns_[static_cast<std::size_t>(quantity)]; }
    std::size_t column(Quantity quantity) const {
        return columns_[static_cast<std::size_t>(quantity)];
    }

    std::size_t width_ = 0;
    std::array<std::size_t, kQuantities> columns_;
    std::vector<std::string> headers_; // as written, for the sources line
    bool psychrometer_ = false;        // td, tw, phi can give Pw, by `humidity_`
    HumiditySource humidity_ = HumiditySource::None;
    bool computePe_ = false; // Pe = pi Me n / 30000: Me and n, no Pe
    bool computeMe_ = false; // Me = 30000 Pe / (pi n): Pe and n, no Me
    RunOptions options_;
    bool uncertain_ = false; // any u option or column: the run writes the uncertainty figures
    std::array<calc::Extended, kUncertainties> optionUncertainties_{}; // of u_t ... u_Me
    std::vector<ResultColumn> resultColumns_;
    std::vector<std::size_t> echoed_;
    std::vector<std::string> resultNames_;
    std::vector<std::pair<std::string, std::string>> renamed_; // (our name, the name written)
    std::array<std::string, 3> regimeWords_;                   // by EngineFactorRegime
    std::array<std::string, kAdviceKinds> adviceWords_;        // by Advice
    std::string adviceSeparator_ = "; ";
    // the values of the options that give a quantity for every row, read once
    std::array<std::optional<calc::Extended>, kQuantities> optionValues_{};
    calc::KnownValues knownValues_; // of those, what the correction factor reads
    // the readings the row's Pw came from, in the order read; empty when it was given
    std::vector<std::pair<Quantity, std::string_view>> vapourReadings_;
    std::optional<calc::Extended> impliedHumidity_; // the psychrometer's, with a phi given
    std::vector<std::string_view> padded_;          // a short or blank-filled row, completed
    // the columns --unit converts, and their row's texts in the quantity's own unit
    std::vector<std::pair<std::size_t, const UnitConversion*>> conversions_;
    std::vector<std::string> converted_;
    RowTexts rowTexts_;

    const calc::NumberFormat format_;
    // the row's texts as the calculation reads them (in the fields, the options
    // or vapourPw_), and the values it parsed them to
    calc::CorrectionTextViews texts_;
    calc::CorrectionValues values_;
    std::string vapourPw_; // the psychrometer's Pw, in the storage of the row before
    std::string fixedLowFm_, fixedHighFm_;
};

} // namespace curve
