#pragma once
// Runs side by side: two or more corrected curves compared at common speeds.
//
// How to use it:
//   1. Correct each file as a single run, with a RunPointCollector (run_points.h)
//      as its observer; it keeps the corrected points (not failed, blank or summary
//      rows) as the run wrote them.
//   2. Put them in ComparedRun values, the base first, each with its name
//      (run_names.h: the same in every program) and the decimal mark its texts
//      have (RunPointCollector::compared gives both but the name).
//   3. compareRuns(runs, format) gives the rows at the common speeds, each run's
//      figure there, how it was found (measured or interpolated), the difference to
//      the base with its percent and its expanded uncertainty, which runs do not
//      overlap the base at all, and each run's extremes. Every text is in `format`.
//   4. comparison_table.h makes that one table and writes it (writeComparison),
//      the same bytes from every program.
//
// The rows are the base's speeds, in rising order, at which some other run has a
// figure. A run measured at the same speed (the same value, however written) is
// compared there as measured; else its figure is interpolated linearly between its
// two neighbouring speeds, never past its lowest or highest speed. A speed given
// twice in one run is compared by its later point (a point measured again replaces
// the first); the extremes are over all of the run's points, as its own report has.
// There are no words here: what was interpolated, which run has no overlap, which
// speeds repeat are values for the programs to say.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/number_format.h"

namespace curve {

// The corrected figures compared, as the run's result columns Peo, Meo and beo.
enum class Figure : std::uint8_t { Peo, Meo, beo };
inline constexpr std::size_t kComparedFigures = 3;
inline constexpr std::array<Figure, kComparedFigures> kFiguresCompared = {Figure::Peo, Figure::Meo,
                                                                          Figure::beo};
// "Peo", "Meo", "beo": the result columns' names.
std::string_view figureSymbol(Figure figure);

// The decimals of a difference, its uncertainty and its percent: the report's for
// Peo, Meo and beo, and two for a percent.
inline constexpr int kDifferenceDecimals = 2;
inline constexpr int kPercentDecimals = 2;

// One corrected point of a run, its texts as the run wrote them (empty: none).
struct RunPoint {
    std::string n;
    std::array<std::string, kComparedFigures> figure;      // Peo, Meo, beo
    std::array<std::string, kComparedFigures> uncertainty; // U_Peo, U_Meo, U_beo
    std::size_t line = 0;                                  // in the run's input, from 1
};

struct ComparedRun {
    std::string name;
    calc::NumberFormat format;    // the decimal mark of the points' texts
    std::vector<RunPoint> points; // in the run's order
};

// How a run's figure at a row's speed was found.
enum class FigureSource : std::uint8_t {
    None,         // no figure: outside the run's speeds, or the run has no such figure
    Measured,     // the run has a point at this very speed
    Interpolated, // linear between the run's two neighbouring speeds
};

struct ComparedFigure {
    FigureSource source = FigureSource::None;
    std::string text;        // the figure: the run's own text where measured
    std::string uncertainty; // its expanded uncertainty (k = 2); empty without one
    // Against the base's figure: this minus the base's, the same in percent of the
    // base's, and the expanded uncertainty of the difference. Empty for the base
    // itself, where either has no figure, a percent of a zero base, and an
    // uncertainty unless both have one.
    std::string difference, percent, differenceUncertainty;
};

struct ComparisonRow {
    std::string n; // the base's speed as written
    // By run as given, then by Figure.
    std::vector<std::array<ComparedFigure, kComparedFigures>> runs;
};

// A figure's extreme over a run's points and the speed of the point that has it
// (the first, on a tie).
struct Extreme {
    std::string value, n;
};

struct RunComparison {
    std::string name;
    std::size_t points = 0; // the corrected points the run gave
    // False: none of the base's speeds lies within this run's; it has no figure in
    // any row and no differences. The base overlaps whenever another run does.
    bool overlaps = true;
    std::vector<std::string> repeatedSpeeds; // given more than once; the later compared
    std::optional<Extreme> maxPeo, maxMeo, minBeo;
};

struct Comparison {
    std::vector<RunComparison> runs; // as given, the base first
    std::vector<ComparisonRow> rows; // the common speeds, rising
    // Some run has the figure (beo: a run whose fuel is known).
    std::array<bool, kComparedFigures> figures{};
    bool uncertainties = false; // some row has a difference's uncertainty
};

// `runs`: the base first and at least one other (fewer give no rows). The
// returned texts are in `format`. A text that is no number (a point's n or
// figure) is taken as absent: the run's texts are its own results, which read.
Comparison compareRuns(std::span<const ComparedRun> runs, const calc::NumberFormat& format);

} // namespace curve
