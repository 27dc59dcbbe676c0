// One concept, the chart of a corrected curve: its axes, its panels (power and torque,
// X, fuel per kilowatt-hour) and their legend, drawn alike on a page and on screen.
// It stays one file because the panels share one layout (one n axis, heights given
// out together) and one drawing pass; what other charts share is in chart_parts, and
// the cheap way of drawing lines, tints and marks into pixels in chart_raster.
#include "chart.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "canvas.h"
#include "chart_parts.h"
#include "chart_raster.h"
#include "words.h"

namespace report {

using namespace draw;

namespace {

// Marks a figure that is absent or could not be read.
constexpr double kNone = NAN;

// One row's figures as the chart places them; NaN where the row has none.
// Singles: a chart's positions need no more, and a long run keeps one per row.
struct Point {
    // The row's index in the order rows were added, from Data::added. It stays fixed after
    // sortByN, and rowAt, pointsOf and the row lists report it.
    std::uint32_t row;
    // The U fields are half-widths: a band runs from the value minus U to the value plus U.
    float n, Pe, Peo, Me, Meo, X, UPeo, UMeo, UX, be, beo;
    bool sweepStart; // the first of a sweep: no line from the point before
    // Only rows that did not fail can be advised. Advised points get a ring on the X panel and add
    // an entry to the legend.
    bool advised;
};

// The vertical sizes of the chart at its page size.
constexpr qreal kLegendLine = 16, kLegendWrap = 11, kMaxWrapped = 2, kMainHeight = 172, kGap = 10;
constexpr qreal kXHeightWithCurves = 78, kXHeightAlone = 150, kConsumptionHeight = 84;
constexpr qreal kBelow = 15 + 11 + 12; // the n labels, the n axis' name, a margin

struct Series {
    std::vector<QPointF> points; // (n, value)
};

// A thin dotted pen with flat caps for the edges of an uncertainty band.
QPen boundPen(const QColor& colour) {
    QPen pen(colour, 0.5);
    pen.setDashPattern({1.0, 1.6});
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// A light tint of the curve's colour between thin dotted bounds, so that it
// still reads in black and white; under the curve, which is drawn after it.
// Opaque, mixed with white: an archival PDF (PDF/A-1) has no transparency.
QColor tintOf(const QColor& colour) {
    // Keeps 18 % of each channel's distance from white, using integer arithmetic. kPowerColour
    // (20, 50, 140) becomes (213, 219, 235), and kInk becomes (210, 210, 210).
    const auto mix = [](int c) { return 255 - (255 - c) * 18 / 100; };
    return QColor(mix(colour.red()), mix(colour.green()), mix(colour.blue()));
}

} // namespace

struct Chart::Data {
    calc::NumberFormat format;
    std::vector<Point> points; // in file order, or sorted by n
    // Counts every row passed to add, failed rows included, so each Point::row is unique.
    std::size_t added = 0;
    // The last n that could be read. A row whose n is missing neither changes it nor starts a
    // sweep.
    double previousN = kNone;
    // Set from non-empty corrected texts of rows that did not fail, whether or not the text
    // parses.
    bool hasPe = false, hasMe = false, hasUX = false, hasBe = false;
    bool fitted = false; // the n, power and torque axes span the data, not round numbers

    // Whether the power and torque panel is drawn; without it the X panel takes all the height.
    bool curves() const { return hasPe || hasMe; }
    // the specific consumption's panel, between the curves and X
    qreal consumptionHeight() const { return hasBe ? kConsumptionHeight + kGap : 0; }
    // Above 80 points markers shrink. This also narrows the thinning grid in forMarkers and the
    // hit reach in rowAt.
    qreal markerSize() const { return points.size() > 80 ? 2.2 : 4.2; }

    // The lines of one figure: a new one at each sweep and after each gap.
    std::vector<std::vector<QPointF>> lines(float Point::*field) const {
        // For example, n values 1000, 2000, missing, 3000, then 2500 (a sweep start) give three
        // lines: {1000, 2000}, {3000} and {2500}.
        std::vector<std::vector<QPointF>> all;
        bool open = false;
        for (const Point& p : points) {
            if (std::isnan(p.n) || std::isnan(p.*field)) {
                open = false;
                continue;
            }
            if (!open || p.sweepStart)
                all.emplace_back();
            all.back().emplace_back(p.n, p.*field);
            open = true;
        }
        return all;
    }
    // A figure counts only where n is also known, because a point without n has no horizontal
    // position.
    bool any(float Point::*field) const {
        return std::any_of(points.begin(), points.end(), [field](const Point& p) {
            return !std::isnan(p.n) && !std::isnan(p.*field);
        });
    }
    struct BandPoint {
        double n, lo, hi;
    };
    // Splits the same way as lines(), but a missing U also ends a band.
    std::vector<std::vector<BandPoint>> bands(float Point::*field, float Point::*U) const {
        std::vector<std::vector<BandPoint>> all;
        bool open = false;
        for (const Point& p : points) {
            if (std::isnan(p.n) || std::isnan(p.*field) || std::isnan(p.*U)) {
                open = false;
                continue;
            }
            if (!open || p.sweepStart)
                all.emplace_back();
            all.back().push_back({p.n, p.*field - p.*U, p.*field + p.*U});
            open = true;
        }
        return all;
    }

    // Calls `mark` for each point of a figure that gets a marker, in file
    // order: one closer to a marked one than a marker's width (centres nearer
    // than two widths) is left out, so that many points still show their
    // lines. The marked ones are found through a grid of that spacing.
    template <typename Mark>
    void forMarkers(float Point::*field, const Mapping& at, Mark mark) const {
        // The grid spacing is twice the marker size, which matches the left-out rule above:
        // centres nearer than two widths.
        MarkerGrid grid(2 * markerSize());
        for (const Point& p : points) {
            if (std::isnan(p.n) || std::isnan(p.*field))
                continue;
            const QPointF where = at(p.n, p.*field);
            if (grid.place(where))
                mark(p, where);
        }
    }

    // The n axis with as many round ticks as fit under their labels.
    Axis nAxisFor(double lo, double hi, qreal width) const {
        return draw::nAxisFor(lo, hi, width, format);
    }

    // Where everything goes in a box.
    struct Layout {
        // left and right are the plots' horizontal edges, and all plots share them and nAxis.
        qreal left = 0, right = 0;
        qreal legendY = 0;
        int legendLines = 1;
        QRectF mainPlot, xPlot, consumptionPlot;
        Axis nAxis, xAxis, powerAxis, torqueAxis, consumptionAxis;
    };

    // The legend's lines in `box`: as many as its entries need, two at most.
    int legendLines(const QRectF& box) const;
    // Looks at every point, whatever its n or X, so the legend's advice entry can appear even when
    // no ring is drawn.
    bool anyAdvised() const {
        return std::any_of(points.begin(), points.end(), [](const Point& p) { return p.advised; });
    }
    Layout layoutIn(const QRectF& box) const;
    void paint(Canvas& canvas, const QRectF& box) const;
    // Draws the legend (or only measures it, with no painter); returns its lines.
    int legend(Canvas& canvas, const QRectF& box) const;
};

namespace {

// Index 5, like any index not listed, gets the advice text, and legend asks for it by that index.
QString legendText(int entry) {
    switch (entry) {
    case 0:
        return tr(words::translate("report", "Pe measured"));
    case 1:
        return tr(words::translate("report", "Peo corrected"));
    case 2:
        return tr(words::translate("report", "Me measured"));
    case 3:
        return tr(words::translate("report", "Meo corrected"));
    case 4:
        return tr(words::translate("report", "±U (k = 2)"));
    case 6:
        return tr(words::translate("report", "be measured"));
    case 7:
        return tr(words::translate("report", "beo corrected"));
    default:
        return tr(words::translate("report", "row with advice"));
    }
}

// Passed through withDecimalMark before use, so its numbers follow the run's decimal mark.
const QString kBandText = QStringLiteral("0.9 ≤ X ≤ 1.1");

} // namespace

Chart::Chart(const calc::NumberFormat& format) : d_(std::make_unique<Data>()) {
    d_->format = format;
}

// Sorting happens only after every row is added, so sweeps are found in file order before sortByN
// clears them.
Chart::Chart(const std::vector<Row>& rows, const calc::NumberFormat& format, bool sortByN)
    : Chart(format) {
    for (const Row& row : rows)
        add(row);
    if (sortByN)
        this->sortByN();
}

void Chart::add(const Row& row) {
    Data& d = *d_;
    // The index is taken before the increment, so the first row is 0.
    const std::size_t i = d.added++;
    const auto value = [&](const std::string& text) {
        const auto v = numberIn(text, d.format);
        return v ? float(*v) : float(kNone);
    };
    const float n = value(row.n);
    // n falling or standing still starts a new sweep
    const bool sweepStart = !std::isnan(n) && !std::isnan(d.previousN) && n <= d.previousN;
    if (!std::isnan(n))
        d.previousN = n;
    // A failed row keeps its measured Pe, Me and be. Its corrected figures and X are NaN, it never
    // counts as advised, and it does not set the has flags.
    if (row.failed()) {
        // the measured figures stay where they are valid; the corrected have a gap
        const float none = float(kNone);
        d.points.push_back({std::uint32_t(i), n, value(row.Pe), none, value(row.Me), none, none,
                            none, none, none, value(row.be), none, sweepStart, false});
        return;
    }
    d.hasPe = d.hasPe || !row.Peo.empty();
    d.hasMe = d.hasMe || !row.Meo.empty();
    d.hasUX = d.hasUX || !row.UX.empty();
    d.hasBe = d.hasBe || !row.beo.empty();
    d.points.push_back({std::uint32_t(i), n, value(row.Pe), value(row.Peo), value(row.Me),
                        value(row.Meo), value(row.X), value(row.UPeo), value(row.UMeo),
                        value(row.UX), value(row.be), value(row.beo), sweepStart, row.advised()});
}

// Only sets the flag; layoutIn reads it on each layout.
void Chart::fitAxesToData() {
    d_->fitted = true;
}

void Chart::sortByN() {
    // The sort is stable, so rows with equal n keep their file order. Sweep starts are cleared so
    // that one line runs through the sorted points.
    std::stable_sort(d_->points.begin(), d_->points.end(),
                     [](const Point& a, const Point& b) { return a.n < b.n; });
    for (Point& p : d_->points)
        p.sweepStart = false;
}

// Defined here, where Data is a complete type, as destroying and moving d_ require.
Chart::~Chart() = default;
Chart::Chart(Chart&&) noexcept = default;
Chart& Chart::operator=(Chart&&) noexcept = default;

// The X panel is always drawn, so a chart with no plottable X counts as empty even if it has power
// or torque.
bool Chart::empty() const {
    return !d_->any(&Point::X);
}

// Adds up the same fixed parts as layoutIn. With curves, no consumption panel and one legend line,
// the height is 16 + 172 + 10 + 78 + 38 = 314.
double Chart::naturalHeight(double width) const {
    const bool curves = d_->curves();
    return kLegendLine + (d_->legendLines(QRectF(0, 0, width, 1)) - 1) * kLegendWrap +
           (curves ? kMainHeight + kGap + kXHeightWithCurves : kXHeightAlone) +
           d_->consumptionHeight() + kBelow;
}

// The temporary Canvas's recorded boxes are discarded with it.
void Chart::draw(QPainter& painter, const QRectF& box) const {
    Canvas canvas(&painter);
    d_->paint(canvas, box);
}

void Chart::draw(Canvas& canvas, const QRectF& box) const {
    d_->paint(canvas, box);
}

// Hit-tests markers on the X, power and torque panels, but not the consumption panel. The reach is
// the marker size (at least 3) plus 2: 6.2 for large markers, so the squared limit is 38.44.
// Because the test is <=, a later point at the same distance wins.
std::optional<std::size_t> Chart::rowAt(const QRectF& box, QPointF position) const {
    if (empty())
        return std::nullopt;
    const Data::Layout l = d_->layoutIn(box);
    const qreal reach = std::max<qreal>(d_->markerSize(), 3) + 2;
    std::optional<std::size_t> found;
    qreal best = reach * reach;
    const auto consider = [&](const Mapping& map, const Point& p, double value) {
        if (std::isnan(p.n) || std::isnan(value))
            return;
        const QPointF at = map(p.n, value);
        const QPointF d = at - position;
        const qreal distance = d.x() * d.x() + d.y() * d.y();
        if (distance <= best) {
            best = distance;
            found = p.row;
        }
    };
    const Mapping xMap{l.xPlot, l.nAxis, l.xAxis};
    const Mapping powerMap{l.mainPlot, l.nAxis, l.powerAxis};
    const Mapping torqueMap{l.mainPlot, l.nAxis, l.torqueAxis};
    for (const Point& p : d_->points) {
        consider(xMap, p, p.X);
        if (d_->hasPe) {
            consider(powerMap, p, p.Pe);
            consider(powerMap, p, p.Peo);
        }
        if (d_->hasMe) {
            consider(torqueMap, p, p.Me);
            consider(torqueMap, p, p.Meo);
        }
    }
    return found;
}

// Uses the first point with this row and returns its positions on the same panels rowAt searches,
// leaving out missing figures.
std::vector<QPointF> Chart::pointsOf(const QRectF& box, std::size_t row) const {
    std::vector<QPointF> at;
    if (empty())
        return at;
    const auto p = std::find_if(d_->points.begin(), d_->points.end(),
                                [row](const Point& point) { return point.row == row; });
    if (p == d_->points.end() || std::isnan(p->n))
        return at;
    const Data::Layout l = d_->layoutIn(box);
    const auto add = [&](const Mapping& map, double value) {
        if (!std::isnan(value))
            at.push_back(map(p->n, value));
    };
    add(Mapping{l.xPlot, l.nAxis, l.xAxis}, p->X);
    if (d_->hasPe) {
        add(Mapping{l.mainPlot, l.nAxis, l.powerAxis}, p->Pe);
        add(Mapping{l.mainPlot, l.nAxis, l.powerAxis}, p->Peo);
    }
    if (d_->hasMe) {
        add(Mapping{l.mainPlot, l.nAxis, l.torqueAxis}, p->Me);
        add(Mapping{l.mainPlot, l.nAxis, l.torqueAxis}, p->Meo);
    }
    return at;
}

// Runs the same marker thinning as the drawing of X, so the rows listed are exactly the X markers
// that are drawn.
std::vector<std::size_t> Chart::markedRows(const QRectF& box) const {
    std::vector<std::size_t> rows;
    if (empty())
        return rows;
    const Data::Layout l = d_->layoutIn(box);
    d_->forMarkers(&Point::X, Mapping{l.xPlot, l.nAxis, l.xAxis},
                   [&](const Point& p, QPointF) { rows.push_back(p.row); });
    return rows;
}

// The rows that get a ring on the X panel.
std::vector<std::size_t> Chart::ringedRows() const {
    std::vector<std::size_t> rows;
    for (const Point& p : d_->points)
        if (p.advised && !std::isnan(p.n) && !std::isnan(p.X))
            rows.push_back(p.row);
    return rows;
}

int Chart::Data::legend(Canvas& canvas, const QRectF& box) const {
    QPainter* painter = canvas.painter();
    const QFont font = fontOf(7);
    const Metrics metrics(font);
    // Entries start 46 in, at the plots' left edge.
    const qreal left = box.left() + 46;
    qreal x = left, y = box.top() + 6;
    int lines = 1;
    // each entry is a swatch of 22 and its words; a line full moves on to the next
    const auto place = [&](const QString& text) {
        const qreal width = 26 + metrics.horizontalAdvance(text);
        // A line breaks only when the entry is not first on its line, would pass the right edge,
        // and the legend has fewer than kMaxWrapped lines. Once at two lines, further entries run
        // past the edge.
        if (x > left && x + width > box.right() && lines < kMaxWrapped) {
            x = left;
            y += kLegendWrap;
            ++lines;
        }
        const QPointF at(x, y);
        // The text box starts after the 26-wide swatch space and is 200 wide whatever the text's
        // length. The text is recorded even without a painter, so legendLines counts the same
        // wraps that drawing produces.
        canvas.text(QRectF(x + 26, y - 5, 200, 10), Qt::AlignLeft | Qt::AlignVCenter, text, font);
        x += width + 14;
        return at;
    };
    const auto line = [&](const QString& text, const QColor& colour, bool dashed, Marker marker) {
        const QPointF at = place(text);
        if (!painter)
            return;
        QPen pen(colour, dashed ? 1.1 : 1.5);
        if (dashed)
            pen.setDashPattern({4.0, 2.5});
        pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
        painter->drawLine(at, at + QPointF(22, 0));
        // The marker sits at the swatch's middle. Its last argument is true for the solid,
        // corrected entries.
        drawMarker(painter, at + QPointF(11, 0), marker, 4, colour, !dashed);
    };
    if (hasPe) {
        line(legendText(0), kPowerColour, true, Marker::Circle);
        line(legendText(1), kPowerColour, false, Marker::Circle);
    }
    if (hasMe) {
        line(legendText(2), kTorqueColour, true, Marker::Square);
        line(legendText(3), kTorqueColour, false, Marker::Square);
    }
    if (hasBe) {
        line(legendText(6), kConsumptionColour, true, Marker::Triangle);
        line(legendText(7), kConsumptionColour, false, Marker::Triangle);
    }
    // X, the band and the advice ring follow the curve entries, so the number of legend lines
    // depends on which figures exist.
    line(QStringLiteral("X"), kInk, false, Marker::Diamond);
    {
        const QPointF at = place(withDecimalMark(kBandText, format));
        if (painter) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(kBand);
            painter->drawRect(QRectF(at.x() + 3, at.y() - 4, 16, 8));
        }
    }
    if (hasUX) {
        const QPointF at = place(legendText(4));
        if (painter) {
            const QRectF swatch(at.x() + 3, at.y() - 4, 16, 8);
            painter->setPen(Qt::NoPen);
            painter->setBrush(tintOf(kInk));
            painter->drawRect(swatch);
            painter->setPen(boundPen(kInk));
            painter->drawLine(swatch.topLeft(), swatch.topRight());
            painter->drawLine(swatch.bottomLeft(), swatch.bottomRight());
        }
    }
    if (anyAdvised()) {
        const QPointF at = place(legendText(5));
        if (painter) {
            painter->setPen(QPen(kInk, 0.9));
            painter->setBrush(Qt::NoBrush);
            painter->drawEllipse(at + QPointF(11, 0), 4.2, 4.2);
        }
    }
    return lines;
}

int Chart::Data::legendLines(const QRectF& box) const {
    // Lays out the legend with no painter and throws away the boxes it records.
    Canvas measure(nullptr);
    return legend(measure, box);
}

Chart::Data::Layout Chart::Data::layoutIn(const QRectF& box) const {
    Layout l;
    const bool withCurves = curves();
    l.left = box.left() + 46;
    // With curves the right margin matches the left, for the second axis's labels; without curves,
    // 14 is enough.
    l.right = box.right() - (withCurves ? 46 : 14);
    const qreal width = l.right - l.left;
    l.legendY = box.top() + 6;
    l.legendLines = legendLines(box);
    const qreal legendHeight = kLegendLine + (l.legendLines - 1) * kLegendWrap;
    qreal y = box.top() + legendHeight;
    // the plots share what the fixed parts leave, in their page proportion
    const qreal fixed = legendHeight + (withCurves ? kGap : 0) + (hasBe ? kGap : 0) + kBelow;
    // The plots split what is left in the ratio of their page heights. For a box of 314 with
    // curves and no consumption panel, fixed is 64 and free is 250, so the plots get 172 and 78,
    // which matches naturalHeight. free never drops below 40.
    const qreal free = std::max<qreal>(box.height() - fixed, 40);
    const qreal consumptionShare = hasBe ? kConsumptionHeight : 0;
    const qreal whole =
        (withCurves ? kMainHeight + kXHeightWithCurves : kXHeightAlone) + consumptionShare;
    const qreal mainHeight = withCurves ? free * kMainHeight / whole : 0;
    const qreal consumptionHeight = free * consumptionShare / whole;
    const qreal xHeight = free - mainHeight - consumptionHeight;

    double nLo = 0, nHi = 0;
    bool anyN = false;
    for (const Point& p : points)
        if (!std::isnan(p.n)) {
            // With no readable n at all, the n range stays 0..0.
            nLo = anyN ? std::min(nLo, double(p.n)) : p.n;
            nHi = anyN ? std::max(nHi, double(p.n)) : p.n;
            anyN = true;
        }
    // a little room at both ends, so that no point sits on the frame
    const double nPad = (nHi - nLo) * 0.02;
    l.nAxis = nAxisFor(nLo - nPad, nHi + nPad, width);
    // a screen's chart keeps the room for the data: the ticks stay round, the ends do not
    const auto fit = [this](Axis& axis, double lo, double hi) {
        if (fitted && hi > lo) {
            axis.lo = lo;
            axis.hi = hi;
        }
    };
    fit(l.nAxis, nLo - nPad, nHi + nPad);
    // The range covers measured and corrected values and the corrected value's ± U band. Points
    // without n are skipped, because they are never drawn.
    const auto axisOf = [&](float Point::*measured, float Point::*corrected, float Point::*U) {
        double lo = INFINITY, hi = -INFINITY;
        for (const Point& p : points) {
            if (std::isnan(p.n))
                continue;
            for (double v : {p.*measured, p.*corrected})
                if (!std::isnan(v)) {
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
            if (U && !std::isnan(p.*corrected) && !std::isnan(p.*U)) {
                lo = std::min(lo, double(p.*corrected - p.*U));
                hi = std::max(hi, double(p.*corrected + p.*U));
            }
        }
        const double pad = (hi - lo) * 0.04;
        // Pads by 4 % of the range and aims for 6 intervals.
        Axis axis = niceAxis(lo - pad, hi + pad, 6);
        fit(axis, lo - pad, hi + pad);
        return axis;
    };
    if (withCurves) {
        l.mainPlot = QRectF(l.left, y, width, mainHeight);
        if (hasPe)
            l.powerAxis = axisOf(&Point::Pe, &Point::Peo, &Point::UPeo);
        if (hasMe)
            l.torqueAxis = axisOf(&Point::Me, &Point::Meo, &Point::UMeo);
        y += mainHeight + kGap;
    }
    if (hasBe) {
        l.consumptionPlot = QRectF(l.left, y, width, consumptionHeight);
        l.consumptionAxis = axisOf(&Point::be, &Point::beo, nullptr);
        y += consumptionHeight + kGap;
    }
    l.xPlot = QRectF(l.left, y, width, xHeight);
    // The range always takes in the 0.9 to 1.1 band, and X is never fitted. For example, X between
    // 0.95 and 1.05 with curves becomes niceAxis(0.88, 1.12, 3): a step of 0.1, an axis from 0.8
    // to 1.2, and 1 decimal.
    double lo = 0.9, hi = 1.1;
    for (const Point& p : points) {
        if (std::isnan(p.n) || std::isnan(p.X))
            continue;
        lo = std::min(lo, double(p.X));
        hi = std::max(hi, double(p.X));
        if (!std::isnan(p.UX)) {
            lo = std::min(lo, double(p.X - p.UX));
            hi = std::max(hi, double(p.X + p.UX));
        }
    }
    l.xAxis = niceAxis(lo - 0.02, hi + 0.02, withCurves ? 3 : 6);
    return l;
}

void Chart::Data::paint(Canvas& canvas, const QRectF& box) const {
    // Draws nothing, and records nothing, when the chart is empty.
    if (!any(&Point::X))
        return;
    QPainter* painter = canvas.painter();
    const Layout l = layoutIn(box);
    const bool withCurves = curves();
    const qreal size = markerSize();
    const calc::NumberFormat& f = format;

    // vertical ticks and grid of one axis; labels on the left or the right
    const auto yTicks = [&](const QRectF& plot, const Axis& axis, bool left, bool grid) {
        const QFont font = fontOf(7);
        // The small tolerance keeps the tick at hi even when repeated additions of step overshoot
        // it slightly.
        for (double v = axis.firstTick(); v <= axis.hi + axis.step * 1e-6; v += axis.step) {
            const qreal y = plot.bottom() - (v - axis.lo) / axis.span() * plot.height();
            if (painter) {
                if (grid) {
                    painter->setPen(QPen(kGrid, 0.4));
                    painter->drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
                }
                painter->setPen(QPen(kInk, 0.6));
                const qreal x = left ? plot.left() : plot.right();
                painter->drawLine(QPointF(x, y), QPointF(left ? x - 3 : x + 3, y));
            }
            const QRectF tickBox = left ? QRectF(plot.left() - 40, y - 5, 36, 10)
                                        : QRectF(plot.right() + 4, y - 5, 36, 10);
            // Labels go through canvas.text even without a painter, so a layout pass records them.
            canvas.text(tickBox, (left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                        axis.label(v, f), font);
        }
    };
    // Only the bottom X panel labels n. The other panels draw only grid and ticks on the same
    // axis.
    const auto nGrid = [&](const QRectF& plot, const Axis& axis, bool labels) {
        const QFont font = fontOf(7);
        for (double v = axis.firstTick(); v <= axis.hi + axis.step * 1e-6; v += axis.step) {
            const qreal x = plot.left() + (v - axis.lo) / axis.span() * plot.width();
            if (painter) {
                painter->setPen(QPen(kGrid, 0.4));
                painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
                painter->setPen(QPen(kInk, 0.6));
                painter->drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 3));
            }
            if (labels)
                canvas.text(QRectF(x - 25, plot.bottom() + 4, 50, 10), Qt::AlignCenter,
                            axis.label(v, f), font);
        }
    };
    const auto frame = [&](const QRectF& plot) {
        if (!painter)
            return;
        painter->setPen(QPen(kInk, 0.8));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(plot);
    };
    const auto drawBand = [&](const std::vector<std::vector<BandPoint>>& all, const Mapping& at,
                              const QColor& colour) {
        if (!painter)
            return;
        // On a pixel device the band is built in device coordinates through PixelPainter; on other
        // devices it is drawn as painter paths.
        if (drawsPixels(painter)) {
            PixelPainter pixels(*painter);
            for (const std::vector<BandPoint>& b : all) {
                std::vector<QPointF> upper, lower;
                for (const BandPoint& p : b) {
                    upper.push_back(pixels.device(at(p.n, p.hi)));
                    lower.push_back(pixels.device(at(p.n, p.lo)));
                }
                if (b.size() == 1) {
                    pixels.strokeLines({{upper[0], lower[0]}}, QPen(colour, 0.6));
                    continue;
                }
                std::vector<QPointF> area = thinnedToColumns(upper);
                const std::vector<QPointF> below = thinnedToColumns(lower);
                // Adding the lower edge reversed makes one outline: along the upper edge left to
                // right, then back along the lower edge.
                area.insert(area.end(), below.rbegin(), below.rend());
                pixels.fillPolygon(area, tintOf(colour));
                pixels.strokeLines({upper, lower}, boundPen(colour));
            }
            return;
        }
        for (const std::vector<BandPoint>& b : all) {
            // A band of one point has no area, so it is drawn as a vertical bar from lo to hi.
            if (b.size() == 1) { // a lone point: an error bar
                painter->setPen(QPen(colour, 0.6));
                painter->drawLine(at(b[0].n, b[0].lo), at(b[0].n, b[0].hi));
                continue;
            }
            QPainterPath upper(at(b.front().n, b.front().hi)), lower(at(b.front().n, b.front().lo));
            for (std::size_t i = 1; i < b.size(); ++i) {
                upper.lineTo(at(b[i].n, b[i].hi));
                lower.lineTo(at(b[i].n, b[i].lo));
            }
            QPainterPath area = upper;
            // Walks the lower edge from its last point back to its first to close the area.
            for (std::size_t i = b.size(); i-- > 0;)
                area.lineTo(at(b[i].n, b[i].lo));
            area.closeSubpath();
            painter->setPen(Qt::NoPen);
            painter->setBrush(tintOf(colour));
            painter->drawPath(area);
            painter->setPen(boundPen(colour));
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(upper);
            painter->drawPath(lower);
        }
    };
    const auto drawSeries = [&](float Point::*field, const Mapping& at, const QColor& colour,
                                bool dashed, Marker marker) {
        if (!painter)
            return;
        QPen pen(colour, dashed ? 1.1 : 1.5);
        if (dashed)
            pen.setDashPattern({4.0, 2.5});
        pen.setCapStyle(Qt::FlatCap);
        if (drawsPixels(painter)) {
            PixelPainter pixels(*painter);
            std::vector<std::vector<QPointF>> device;
            for (const std::vector<QPointF>& line : lines(field)) {
                std::vector<QPointF>& to = device.emplace_back();
                for (const QPointF& p : line)
                    to.push_back(pixels.device(at(p.x(), p.y())));
            }
            pixels.strokeLines(device, pen);
            std::vector<QPointF> centres;
            forMarkers(field, at, [&](const Point&, QPointF where) {
                centres.push_back(pixels.device(where));
            });
            // Passes the centres and a callback that draws one marker at the origin.
            pixels.stamp(
                centres, {int(marker), size, colour.rgba(), !dashed}, size,
                [&](QPainter& on) { drawMarker(&on, QPointF(), marker, size, colour, !dashed); });
            return;
        }
        const QPainterPath path = pathThrough(lines(field), at);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path);
        // a lone point (a sweep of one, or between two gaps) is its marker alone
        forMarkers(field, at, [&](const Point&, QPointF where) {
            drawMarker(painter, where, marker, size, colour, !dashed);
        });
    };

    // The legend comes first. Without a painter it still records its boxes.
    legend(canvas, box);

    const QFont axisFont = fontOf(8);
    if (withCurves) {
        const QRectF& plot = l.mainPlot;
        nGrid(plot, l.nAxis, false);
        // measured dashed, corrected solid, the corrected one's band below them;
        // the first pair has its axis and grid on the left, a second its axis on the right
        const auto pair = [&](float Point::*measured, float Point::*corrected, float Point::*U,
                              const Axis& axis, const QString& label, const QString& shortLabel,
                              const QColor& colour, Marker marker, bool onLeft) {
            // Only the left-hand pair draws the horizontal grid, so a second pair does not draw it
            // twice.
            yTicks(plot, axis, onLeft, onLeft);
            // The axis name sits at the box's edge on the side of its ticks, with the plot's
            // height as its room.
            canvas.upwardText(QPointF(onLeft ? box.left() + 4 : box.right() - 4, plot.center().y()),
                              label, axisFont, plot.height(), shortLabel);
            const Mapping at{plot, l.nAxis, axis};
            // The band goes first, so the measured and corrected lines lie on top of the tint.
            drawBand(bands(corrected, U), at, colour);
            drawSeries(measured, at, colour, true, marker);
            drawSeries(corrected, at, colour, false, marker);
        };
        if (hasPe)
            pair(&Point::Pe, &Point::Peo, &Point::UPeo, l.powerAxis,
                 tr(words::translate("report", "power Pe, Peo / kW")), QStringLiteral("Peo / kW"),
                 kPowerColour, Marker::Circle, true);
        // Torque takes the left side only when there is no power.
        if (hasMe)
            pair(&Point::Me, &Point::Meo, &Point::UMeo, l.torqueAxis,
                 tr(words::translate("report", "torque Me, Meo / N·m")),
                 QStringLiteral("Meo / N·m"), kTorqueColour, Marker::Square, !hasPe);
        frame(plot);
    }
    if (hasBe) {
        // measured dashed, corrected solid, triangles: legible without colour
        const QRectF& plot = l.consumptionPlot;
        nGrid(plot, l.nAxis, false);
        yTicks(plot, l.consumptionAxis, true, true);
        canvas.upwardText(QPointF(box.left() + 4, plot.center().y()),
                          tr(words::translate("report", "be, beo / g/(kW·h)")), axisFont,
                          plot.height(), QStringLiteral("beo / g/(kW·h)"));
        const Mapping at{plot, l.nAxis, l.consumptionAxis};
        drawSeries(&Point::be, at, kConsumptionColour, true, Marker::Triangle);
        drawSeries(&Point::beo, at, kConsumptionColour, false, Marker::Triangle);
        frame(plot);
    }

    const QRectF& plot = l.xPlot;
    const Axis& axis = l.xAxis;
    const Mapping at{plot, l.nAxis, axis};
    const auto yOf = [&](double v) {
        return plot.bottom() - (v - axis.lo) / axis.span() * plot.height();
    };
    if (painter) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(kBand);
        // The 0.9 to 1.1 band is filled before the grid, so grid lines show across it.
        painter->drawRect(QRectF(plot.left(), yOf(1.1), plot.width(), yOf(0.9) - yOf(1.1)));
    }
    nGrid(plot, l.nAxis, true);
    yTicks(plot, axis, true, true);
    if (painter) {
        QPen edge(kGrey, 0.7);
        edge.setDashPattern({2.0, 2.0});
        painter->setPen(edge);
        painter->drawLine(QPointF(plot.left(), yOf(0.9)), QPointF(plot.right(), yOf(0.9)));
        painter->drawLine(QPointF(plot.left(), yOf(1.1)), QPointF(plot.right(), yOf(1.1)));
    }
    canvas.upwardText(QPointF(box.left() + 4, plot.center().y()),
                      tr(words::translate("report", "factor X")), axisFont, plot.height(),
                      QStringLiteral("X"));
    // The X band and curve are drawn after the dashed band edges, so they lie on top.
    drawBand(bands(&Point::X, &Point::UX), at, kInk);
    drawSeries(&Point::X, at, kInk, false, Marker::Diamond);
    if (painter) {
        // a ring round every row with advice, every one of them: the page's
        // note asks for them to be marked on the curve
        const qreal radius = size + 1.5;
        if (drawsPixels(painter)) {
            PixelPainter pixels(*painter);
            std::vector<QPointF> centres;
            for (const Point& p : points)
                if (p.advised && !std::isnan(p.n) && !std::isnan(p.X))
                    centres.push_back(pixels.device(at(p.n, p.X)));
            pixels.stamp(centres, {-1, radius, kInk.rgba(), false}, radius + 1, [&](QPainter& on) {
                on.setPen(QPen(kInk, 0.9));
                on.setBrush(Qt::NoBrush);
                on.drawEllipse(QPointF(), radius, radius);
            });
        } else {
            painter->setPen(QPen(kInk, 0.9));
            painter->setBrush(Qt::NoBrush);
            for (const Point& p : points)
                if (p.advised && !std::isnan(p.n) && !std::isnan(p.X))
                    painter->drawEllipse(at(p.n, p.X), radius, radius);
        }
    }
    frame(plot);
    // The n axis name goes 15 below the X plot, under the tick labels, which occupy 4 to 14 below
    // it.
    canvas.text(QRectF(l.left, plot.bottom() + 15, l.right - l.left, 11), Qt::AlignCenter,
                tr(words::translate("report", "speed n / (r/min)")), axisFont);
}

} // namespace report
