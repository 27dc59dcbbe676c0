// Runs side by side: each run's points read once into values sorted by speed,
// then every figure found at the base's speeds, measured or interpolated, and
// its difference to the base's.
#include "comparison.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

#include "calc/extended.h"
#include "calc/faults.h"
#include "calc/number_parse.h"
#include "calc/number_text.h"

namespace curve {

using calc::Extended;

std::string_view figureSymbol(Figure figure) {
    switch (figure) {
    case Figure::Peo:
        return "Peo";
    case Figure::Meo:
        return "Meo";
    case Figure::beo:
        return "beo";
    }
    return {};
}

namespace {

using Values = std::array<std::optional<Extended>, kComparedFigures>;

// A point as numbers, and its texts in the output's decimal mark.
struct Point {
    Extended speed = 0;
    std::string n;
    Values figure, uncertainty;
    std::array<std::string, kComparedFigures> figureText;
};

// A run's points as the comparison reads them: one a speed (the later of a
// repeated one), in rising order.
struct PreparedRun {
    std::vector<Point> points;
    std::vector<std::string> repeatedSpeeds;
    bool reaches(Extended speed) const {
        return !points.empty() && points.front().speed <= speed && speed <= points.back().speed;
    }
};

std::optional<Extended> valueOf(const std::string& text, const calc::NumberFormat& format) {
    if (text.empty())
        return std::nullopt;
    try {
        const Extended value = calc::parseNumber(text, format);
        return std::isfinite(value) ? std::optional(value) : std::nullopt;
    } catch (const calc::FloatingPointError&) {
        return std::nullopt;
    }
}

// The run's text with the output's decimal mark: the same digits, never re-rounded.
std::string inFormat(std::string text, const calc::NumberFormat& from,
                     const calc::NumberFormat& to) {
    if (from.decimalSeparator == to.decimalSeparator || from.decimalSeparator.empty())
        return text;
    for (std::size_t at = text.find(from.decimalSeparator); at != std::string::npos;
         at = text.find(from.decimalSeparator, at + to.decimalSeparator.size()))
        text.replace(at, from.decimalSeparator.size(), to.decimalSeparator);
    return text;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

PreparedRun preparedRun(const ComparedRun& run, const calc::NumberFormat& format) {
    // by speed; a later point at the same speed takes the earlier one's place
    std::map<Extended, Point> bySpeed;
    std::map<Extended, bool> repeated;
    for (const RunPoint& given : run.points) {
        const std::optional<Extended> speed = valueOf(given.n, run.format);
        if (!speed)
            continue;
        Point point;
        point.speed = *speed;
        point.n = inFormat(trimmed(given.n), run.format, format);
        for (std::size_t f = 0; f < kComparedFigures; ++f) {
            point.figure[f] = valueOf(given.figure[f], run.format);
            point.uncertainty[f] = valueOf(given.uncertainty[f], run.format);
            if (point.figure[f])
                point.figureText[f] = inFormat(trimmed(given.figure[f]), run.format, format);
        }
        const auto [at, added] = bySpeed.insert_or_assign(*speed, std::move(point));
        if (!added)
            repeated[*speed] = true;
    }
    PreparedRun sorted;
    for (auto& [speed, point] : bySpeed) {
        if (repeated.contains(speed))
            sorted.repeatedSpeeds.push_back(point.n);
        sorted.points.push_back(std::move(point));
    }
    return sorted;
}

// y at `speed` on the line through (x0, y0) and (x1, y1), x0 < speed < x1.
Extended between(Extended x0, Extended y0, Extended x1, Extended y1, Extended speed) {
    return y0 + (y1 - y0) * calc::divide(speed - x0, x1 - x0);
}

struct Found {
    FigureSource source = FigureSource::None;
    Extended value = 0;
    std::optional<Extended> uncertainty;
    std::string text; // a measured figure's own text
};

// The run's figure `f` at `speed`: its own point's, else between its two
// neighbouring points where both have it; nothing beyond its ends.
Found figureAt(const PreparedRun& run, Extended speed, std::size_t f) {
    const auto above =
        std::lower_bound(run.points.begin(), run.points.end(), speed,
                         [](const Point& point, Extended wanted) { return point.speed < wanted; });
    Found found;
    if (above != run.points.end() && above->speed == speed) {
        if (above->figure[f]) {
            found.source = FigureSource::Measured;
            found.value = *above->figure[f];
            found.uncertainty = above->uncertainty[f];
            found.text = above->figureText[f];
        }
        return found;
    }
    if (above == run.points.begin() || above == run.points.end())
        return found; // never extrapolated
    const Point& low = *std::prev(above);
    const Point& high = *above;
    if (!low.figure[f] || !high.figure[f])
        return found;
    found.source = FigureSource::Interpolated;
    found.value = between(low.speed, *low.figure[f], high.speed, *high.figure[f], speed);
    // The uncertainty by the same line: the points of one curve share most of it
    // (the intake readings' and the factor's), so it is not reduced as for
    // independent points; the line is the correlated case and an upper bound.
    if (low.uncertainty[f] && high.uncertainty[f])
        found.uncertainty =
            between(low.speed, *low.uncertainty[f], high.speed, *high.uncertainty[f], speed);
    return found;
}

ComparedFigure compared(const Found& found, const calc::NumberFormat& format) {
    ComparedFigure figure;
    figure.source = found.source;
    if (found.source == FigureSource::None)
        return figure;
    figure.text = found.source == FigureSource::Measured ? found.text
                                                         : calc::generalText(found.value, format);
    if (found.uncertainty)
        figure.uncertainty = calc::generalText(*found.uncertainty, format);
    return figure;
}

// The other run's figure against the base's, in place. Returns whether it has
// a difference's uncertainty.
bool againstBase(ComparedFigure& figure, const Found& other, const Found& base,
                 const calc::NumberFormat& format) {
    if (other.source == FigureSource::None || base.source == FigureSource::None)
        return false;
    const Extended difference = other.value - base.value;
    figure.difference = calc::fixedText(difference, kDifferenceDecimals, format);
    if (base.value != 0)
        figure.percent = calc::fixedText(100 * difference / base.value, kPercentDecimals, format);
    if (!other.uncertainty || !base.uncertainty)
        return false;
    // Each run's U is expanded with k = 2 from its own standard uncertainty; for
    // independent runs sqrt(Ua^2 + Ub^2) = 2 sqrt(ua^2 + ub^2), the difference's
    // standard uncertainty expanded by the same k, so k = 2 stays.
    const Extended U =
        std::sqrt(*other.uncertainty * *other.uncertainty + *base.uncertainty * *base.uncertainty);
    figure.differenceUncertainty = calc::fixedText(U, kDifferenceDecimals, format);
    return true;
}

// The largest (or with `least`, the smallest) figure `f` of all the run's
// points, with its speed; the first on a tie.
std::optional<Extreme> extremeOf(const ComparedRun& run, std::size_t f, bool least,
                                 const calc::NumberFormat& format) {
    std::optional<Extended> best;
    std::optional<Extreme> extreme;
    for (const RunPoint& point : run.points) {
        const std::optional<Extended> value = valueOf(point.figure[f], run.format);
        if (!value || !valueOf(point.n, run.format))
            continue;
        if (best && (least ? *value >= *best : *value <= *best))
            continue;
        best = value;
        extreme = Extreme{inFormat(trimmed(point.figure[f]), run.format, format),
                          inFormat(trimmed(point.n), run.format, format)};
    }
    return extreme;
}

RunComparison summaryOf(const ComparedRun& run, const PreparedRun& prepared,
                        const calc::NumberFormat& format) {
    RunComparison summary;
    summary.name = run.name;
    summary.points = prepared.points.size();
    summary.repeatedSpeeds = prepared.repeatedSpeeds;
    summary.maxPeo = extremeOf(run, static_cast<std::size_t>(Figure::Peo), false, format);
    summary.maxMeo = extremeOf(run, static_cast<std::size_t>(Figure::Meo), false, format);
    summary.minBeo = extremeOf(run, static_cast<std::size_t>(Figure::beo), true, format);
    return summary;
}

} // namespace

Comparison compareRuns(std::span<const ComparedRun> runs, const calc::NumberFormat& format) {
    Comparison comparison;
    std::vector<PreparedRun> prepared;
    for (const ComparedRun& run : runs) {
        prepared.push_back(preparedRun(run, format));
        comparison.runs.push_back(summaryOf(run, prepared.back(), format));
    }
    if (runs.size() < 2)
        return comparison;
    const PreparedRun& base = prepared.front();
    bool anyOverlaps = false;
    for (std::size_t r = 1; r < runs.size(); ++r) {
        comparison.runs[r].overlaps =
            std::any_of(base.points.begin(), base.points.end(),
                        [&](const Point& point) { return prepared[r].reaches(point.speed); });
        anyOverlaps = anyOverlaps || comparison.runs[r].overlaps;
    }
    comparison.runs.front().overlaps = anyOverlaps;
    for (const PreparedRun& run : prepared)
        for (const Point& point : run.points)
            for (std::size_t f = 0; f < kComparedFigures; ++f)
                comparison.figures[f] = comparison.figures[f] || point.figure[f].has_value();
    for (const Point& point : base.points) {
        const bool common =
            std::any_of(prepared.begin() + 1, prepared.end(),
                        [&](const PreparedRun& run) { return run.reaches(point.speed); });
        if (!common)
            continue;
        ComparisonRow row;
        row.n = point.n;
        row.runs.resize(runs.size());
        for (std::size_t f = 0; f < kComparedFigures; ++f) {
            const Found atBase = figureAt(base, point.speed, f);
            row.runs[0][f] = compared(atBase, format);
            for (std::size_t r = 1; r < runs.size(); ++r) {
                const Found other = figureAt(prepared[r], point.speed, f);
                row.runs[r][f] = compared(other, format);
                if (againstBase(row.runs[r][f], other, atBase, format))
                    comparison.uncertainties = true;
            }
        }
        comparison.rows.push_back(std::move(row));
    }
    return comparison;
}

} // namespace curve
