// One concept, the chart of several runs side by side: their styles, legend and
// panels of corrected (and on request measured) Peo, Meo and beo against n.
#include "overlay_chart.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "canvas.h"
#include "chart_parts.h"
#include "words.h"

namespace report {

using namespace draw;

namespace {

// Marks a missing figure; every test uses std::isnan, since NaN never compares equal to itself.
constexpr float kNone = NAN;

// One row's figures as the chart places them; NaN where the row has none.
struct Point {
    // Index of the source row in the rows given to add, kept through sortByN so rowAt and pointsOf
    // report the caller's row rather than the point's position.
    std::size_t row;
    float n;
    // Indexed by the Figure enum below, whose order must match the order given here.
    std::array<float, 6> v; // Pe, Peo, Me, Meo, be, beo
    // Set by add where n does not rise; lines starts a new polyline at such a point.
    bool sweepStart;
};

enum Figure { kPe, kPeo, kMe, kMeo, kBe, kBeo };

struct Curve {
    std::string name;
    std::vector<Point> points;
    bool shown = true;
};

// A run's look: colour for the screen, dash pattern and marker for black and
// white. Six of each; past six runs the markers shift, so no two runs share both.
struct Style {
    QColor colour;
    QList<qreal> dashes; // empty: solid
    Marker marker;
};

// Colour and dash cycle with run % 6, while the marker index also adds run / 6, so runs repeating
// a colour and dash differ in marker: run 0 gets a Circle, run 6 the same colour and solid line
// but a Square ((6 + 1) % 6 = 1), run 12 a Triangle ((12 + 2) % 6 = 2).
Style styleOf(std::size_t run) {
    static const QColor colours[] = {kPowerColour,    kTorqueColour,      kConsumptionColour,
                                     QColor(0, 0, 0), QColor(150, 85, 0), QColor(100, 30, 120)};
    static const QList<qreal> dashes[] = {{},          {5.0, 2.5},
                                          {1.2, 1.8},  {6.0, 2.0, 1.2, 2.0},
                                          {10.0, 3.0}, {6.0, 2.0, 1.2, 2.0, 1.2, 2.0}};
    static const Marker markers[] = {Marker::Circle,  Marker::Square,       Marker::Triangle,
                                     Marker::Diamond, Marker::TriangleDown, Marker::Cross};
    const std::size_t i = run % 6;
    return {colours[i], dashes[i], markers[(run + run / 6) % 6]};
}

QPen penOf(const Style& style, bool measured) {
    // Measured curves get half the width of corrected ones (0.7 against 1.4), which the legend's
    // two samples also show.
    QPen pen(style.colour, measured ? 0.7 : 1.4);
    if (!style.dashes.isEmpty())
        pen.setDashPattern(style.dashes);
    // Flat caps keep the drawn dashes at the lengths given in the pattern.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// The sizes at the page's scale.
constexpr qreal kLegendLine = 16, kLegendWrap = 11, kGap = 10;
constexpr qreal kBelow = 15 + 11 + 12; // the n labels, the n axis' name, a margin
constexpr qreal kLeft = 46, kRight = 14;
constexpr qreal kKeyWidth = 22, kNameWidth = 170; // a longer run name is cut with an ellipsis

// The panels, top to bottom, with their page heights.
struct PanelKind {
    Figure measured, corrected;
    qreal height;
};
// Each panel pairs a measured figure with its corrected one; the heights are proportions that
// layoutIn scales to the box and naturalHeight sums as they are.
constexpr PanelKind kPanels[] = {{kPe, kPeo, 150}, {kMe, kMeo, 150}, {kBe, kBeo, 100}};

// withMeasured names both figures; paintPanel passes the measured switch here, so the name follows
// what is drawn.
QString axisName(Figure corrected, bool withMeasured) {
    switch (corrected) {
    case kPeo:
        return tr(withMeasured ? words::translate("report", "power Pe, Peo / kW")
                               : words::translate("report", "power Peo / kW"));
    case kMeo:
        return tr(withMeasured ? words::translate("report", "torque Me, Meo / N·m")
                               : words::translate("report", "torque Meo / N·m"));
    default:
        return tr(withMeasured ? words::translate("report", "be, beo / g/(kW·h)")
                               : words::translate("report", "beo / g/(kW·h)"));
    }
}

// The symbol and unit alone, where the plot is too short for its name.
QString shortAxisName(Figure corrected) {
    switch (corrected) {
    case kPeo:
        return QStringLiteral("Peo / kW");
    case kMeo:
        return QStringLiteral("Meo / N·m");
    default:
        return QStringLiteral("beo / g/(kW·h)");
    }
}

} // namespace

// Holds all state behind the chart's handle: the runs in the order added, whose index is the run
// number used by styleOf, setShown and RunRow, and the switches for measured curves and fitted
// axes. The layout is rebuilt from a box for each paint, rowAt and pointsOf, so hit tests match
// what was drawn into the same box.
struct OverlayChart::Data {
    calc::NumberFormat format;
    std::vector<Curve> curves;
    bool measured = false, fitted = false;

    struct Panel {
        PanelKind kind;
        QRectF plot;
        Axis axis;
    };
    struct Layout {
        Axis nAxis;
        std::vector<Panel> panels;
    };

    // True when the run has at least one point where both n and the figure are present, that is,
    // something that can be plotted.
    bool any(const Curve& run, Figure figure) const {
        return std::any_of(run.points.begin(), run.points.end(), [figure](const Point& p) {
            return !std::isnan(p.n) && !std::isnan(p.v[figure]);
        });
    }
    bool anyShown(Figure figure) const {
        return std::any_of(curves.begin(), curves.end(),
                           [&](const Curve& r) { return r.shown && any(r, figure); });
    }
    // A panel appears only if some shown run has its corrected figure; measured values alone never
    // bring in a panel.
    std::vector<PanelKind> panelKinds() const {
        std::vector<PanelKind> kinds;
        for (const PanelKind& kind : kPanels)
            if (anyShown(kind.corrected))
                kinds.push_back(kind);
        return kinds;
    }
    // Runs with more than 80 points get smaller markers (2.2 instead of 4.2), which also narrows
    // MarkerGrid's spacing and rowAt's reach.
    qreal markerSize(const Curve& run) const { return run.points.size() > 80 ? 2.2 : 4.2; }

    // The lines of one figure of a run: a new one at each sweep and after each gap.
    static std::vector<std::vector<QPointF>> lines(const Curve& run, Figure figure) {
        // Example: n of 800, 1200, NaN, 1600, 2000, then 800 flagged as a sweep start, gives three
        // lines: {800, 1200}, {1600, 2000} and one from the second 800; a point between two gaps
        // makes a one-point line.
        std::vector<std::vector<QPointF>> all;
        bool open = false;
        for (const Point& p : run.points) {
            if (std::isnan(p.n) || std::isnan(p.v[figure])) {
                open = false;
                continue;
            }
            if (!open || p.sweepStart)
                all.emplace_back();
            all.back().emplace_back(p.n, p.v[figure]);
            open = true;
        }
        return all;
    }

    int legend(Canvas& canvas, const QRectF& box) const;
    // Runs the legend against a Canvas with no painter; place advances the same way whether or not
    // it paints, so the count equals what paint lays out.
    int legendLines(const QRectF& box) const {
        Canvas measure(nullptr);
        return legend(measure, box);
    }
    Layout layoutIn(const QRectF& box) const;
    Axis axisOf(const PanelKind& kind) const;
    void paint(Canvas& canvas, const QRectF& box) const;
    void paintPanel(Canvas& canvas, const Panel& panel, const Axis& nAxis, bool nLabels,
                    const QRectF& box) const;
};

// Draws a run's legend sample centred in box: its corrected-curve pen over at most kKeyWidth,
// shortened to the box width when that is narrower, with the same filled marker its corrected
// points get.
void OverlayChart::drawKey(QPainter& painter, const QRectF& box, std::size_t run) {
    const Style style = styleOf(run);
    const QPointF centre = box.center();
    const qreal half = std::min<qreal>(box.width() / 2, kKeyWidth / 2);
    painter.setPen(penOf(style, false));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(centre - QPointF(half, 0), centre + QPointF(half, 0));
    drawMarker(&painter, centre, style.marker, 4.2, style.colour, true);
}

// Each shown run's key and name, then (with the measured curves) what the
// filled and the open markers mean; as many lines as they need.
int OverlayChart::Data::legend(Canvas& canvas, const QRectF& box) const {
    QPainter* painter = canvas.painter();
    const QFont font = fontOf(7);
    const Metrics metrics(font);
    const qreal left = box.left() + kLeft;
    qreal x = left, y = box.top() + 6;
    // Counts lines; layoutIn and naturalHeight reserve kLegendLine for the first and kLegendWrap
    // for each further one.
    int lines = 1;
    const auto place = [&](const QString& text) {
        const QString shown = metrics.elidedText(text, Qt::ElideMiddle, kNameWidth);
        const qreal width = kKeyWidth + 4 + metrics.horizontalAdvance(shown);
        // Wraps only when the entry is not first on its line, so an entry wider than the box sits
        // alone on its line instead of leaving an empty one above it.
        if (x > left && x + width > box.right()) {
            x = left;
            y += kLegendWrap;
            ++lines;
        }
        const QPointF at(x, y);
        canvas.text(QRectF(x + kKeyWidth + 4, y - 5, kNameWidth + 10, 10),
                    Qt::AlignLeft | Qt::AlignVCenter, shown, font);
        x += width + 14;
        return at;
    };
    for (std::size_t i = 0; i < curves.size(); ++i) {
        if (!curves[i].shown)
            continue;
        const QPointF at = place(QString::fromStdString(curves[i].name));
        // The key is drawn only when painting; measuring skips it but still advances by place.
        if (painter)
            drawKey(*painter, QRectF(at - QPointF(0, 5), QSizeF(kKeyWidth, 10)), i);
    }
    // With measured curves on, two ink-coloured samples explain the line weights and the filled
    // against open markers.
    if (measured) {
        const auto marked = [&](const QString& text, bool filled) {
            const QPointF at = place(text);
            if (!painter)
                return;
            QPen pen(kInk, filled ? 1.4 : 0.7);
            pen.setCapStyle(Qt::FlatCap);
            painter->setPen(pen);
            painter->drawLine(at, at + QPointF(kKeyWidth, 0));
            drawMarker(painter, at + QPointF(kKeyWidth / 2, 0), Marker::Circle, 4.2, kInk, filled);
        };
        marked(tr(words::translate("report", "corrected")), true);
        marked(tr(words::translate("report", "measured")), false);
    }
    return lines;
}

// Takes the range over all shown runs' points that have n, counting the measured figure only while
// measured curves are shown, so switching them can change the scale.
Axis OverlayChart::Data::axisOf(const PanelKind& kind) const {
    double lo = INFINITY, hi = -INFINITY;
    for (const Curve& run : curves) {
        if (!run.shown)
            continue;
        for (const Point& p : run.points) {
            if (std::isnan(p.n))
                continue;
            for (Figure f : {kind.corrected, kind.measured}) {
                if (f == kind.measured && !measured)
                    continue;
                if (!std::isnan(p.v[f])) {
                    lo = std::min(lo, double(p.v[f]));
                    hi = std::max(hi, double(p.v[f]));
                }
            }
        }
    }
    // Example: values from 20 to 120 give a pad of 4 and niceAxis is asked for 16 to 124 with six
    // ticks; when fitted, lo and hi become exactly 16 and 124 while niceAxis's step stays.
    const double pad = (hi - lo) * 0.04;
    Axis axis = niceAxis(lo - pad, hi + pad, 6);
    // hi > lo leaves the single-value and no-data cases on niceAxis's range.
    if (fitted && hi > lo) {
        axis.lo = lo - pad;
        axis.hi = hi + pad;
    }
    return axis;
}

OverlayChart::Data::Layout OverlayChart::Data::layoutIn(const QRectF& box) const {
    Layout l;
    const qreal left = box.left() + kLeft, right = box.right() - kRight;
    const qreal legendHeight = kLegendLine + (legendLines(box) - 1) * kLegendWrap;
    const std::vector<PanelKind> kinds = panelKinds();
    qreal whole = 0;
    for (const PanelKind& kind : kinds)
        whole += kind.height;
    const qreal gaps = kinds.empty() ? 0 : kGap * qreal(kinds.size() - 1);
    // the panels share what the fixed parts leave, in their page proportion
    const qreal free = std::max<qreal>(box.height() - legendHeight - gaps - kBelow, 40);
    qreal y = box.top() + legendHeight;
    for (const PanelKind& kind : kinds) {
        // Example: a box 500 high with one legend line and three panels leaves 500 − 16 − 20 − 38
        // = 426; each 150 panel gets 159.75 and the be panel 106.5.
        const qreal height = free * kind.height / whole;
        l.panels.push_back({kind, QRectF(left, y, right - left, height), axisOf(kind)});
        y += height + kGap;
    }

    double nLo = INFINITY, nHi = -INFINITY;
    for (const Curve& run : curves)
        if (run.shown)
            for (const Point& p : run.points)
                if (!std::isnan(p.n)) {
                    nLo = std::min(nLo, double(p.n));
                    nHi = std::max(nHi, double(p.n));
                }
    // With no shown n the bounds stay infinite; this collapses them to 0 so nAxisFor gets finite
    // values.
    if (!(nHi >= nLo))
        nLo = nHi = 0;
    // a little room at both ends, so that no point sits on the frame
    const double nPad = (nHi - nLo) * 0.02;
    // The single n axis is shared by every panel, so their points line up vertically; nAxisFor is
    // given the plot width as well as the padded range.
    l.nAxis = nAxisFor(nLo - nPad, nHi + nPad, right - left, format);
    if (fitted && nHi > nLo) {
        l.nAxis.lo = nLo - nPad;
        l.nAxis.hi = nHi + nPad;
    }
    return l;
}

void OverlayChart::Data::paintPanel(Canvas& canvas, const Panel& panel, const Axis& nAxis,
                                    bool nLabels, const QRectF& box) const {
    QPainter* painter = canvas.painter();
    const QRectF& plot = panel.plot;
    const QFont tickFont = fontOf(7);
    // The tolerance of a millionth of a step keeps the tick at hi despite rounding in the repeated
    // additions.
    for (double v = nAxis.firstTick(); v <= nAxis.hi + nAxis.step * 1e-6; v += nAxis.step) {
        // Linear map from axis value to x inside the plot; the value loop below maps the same way
        // but upward from the bottom edge.
        const qreal x = plot.left() + (v - nAxis.lo) / nAxis.span() * plot.width();
        if (painter) {
            painter->setPen(QPen(kGrid, 0.4));
            painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
            painter->setPen(QPen(kInk, 0.6));
            painter->drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 3));
        }
        // Only the bottom panel prints n labels; the others get grid lines and tick marks alone.
        if (nLabels)
            canvas.text(QRectF(x - 25, plot.bottom() + 4, 50, 10), Qt::AlignCenter,
                        nAxis.label(v, format), tickFont);
    }
    const Axis& axis = panel.axis;
    for (double v = axis.firstTick(); v <= axis.hi + axis.step * 1e-6; v += axis.step) {
        const qreal y = plot.bottom() - (v - axis.lo) / axis.span() * plot.height();
        if (painter) {
            painter->setPen(QPen(kGrid, 0.4));
            painter->drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
            painter->setPen(QPen(kInk, 0.6));
            painter->drawLine(QPointF(plot.left(), y), QPointF(plot.left() - 3, y));
        }
        canvas.text(QRectF(plot.left() - 40, y - 5, 36, 10), Qt::AlignRight | Qt::AlignVCenter,
                    axis.label(v, format), tickFont);
    }
    // Passes the full name, the plot height and the short name, for upwardText to choose between
    // them.
    canvas.upwardText(QPointF(box.left() + 6, plot.center().y()),
                      axisName(panel.kind.corrected, measured), fontOf(8), plot.height(),
                      shortAxisName(panel.kind.corrected));
    if (painter) {
        const Mapping at{plot, nAxis, axis};
        painter->save();
        // The clip reaches 6 beyond the frame so markers on a plotted edge stay whole, while lines
        // far outside the range are cut.
        painter->setClipRect(plot.adjusted(-6, -6, 6, 6));
        // the measured first, so that the corrected lie over them
        for (const bool ofMeasured : {true, false}) {
            if (ofMeasured && !measured)
                continue;
            const Figure figure = ofMeasured ? panel.kind.measured : panel.kind.corrected;
            // Iterates by index so styleOf gives each run the same look as its legend entry.
            for (std::size_t i = 0; i < curves.size(); ++i) {
                const Curve& run = curves[i];
                if (!run.shown || !any(run, figure))
                    continue;
                const Style style = styleOf(i);
                painter->setPen(penOf(style, ofMeasured));
                painter->setBrush(Qt::NoBrush);
                painter->drawPath(pathThrough(lines(run, figure), at));
                // A marker is drawn only where grid.place accepts it, with a cell twice the marker
                // size, which thins crowded markers; the line still passes through every point.
                MarkerGrid grid(2 * markerSize(run));
                for (const Point& p : run.points) {
                    if (std::isnan(p.n) || std::isnan(p.v[figure]))
                        continue;
                    const QPointF where = at(p.n, p.v[figure]);
                    if (grid.place(where))
                        drawMarker(painter, where, style.marker, markerSize(run), style.colour,
                                   !ofMeasured);
                }
            }
        }
        // Restores the painter before the frame is drawn, so the frame is not clipped.
        painter->restore();
        painter->setPen(QPen(kInk, 0.8));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(plot);
    }
}

void OverlayChart::Data::paint(Canvas& canvas, const QRectF& box) const {
    const Layout l = layoutIn(box);
    // Without a plottable corrected figure nothing is drawn, legend included.
    if (l.panels.empty())
        return;
    legend(canvas, box);
    for (std::size_t i = 0; i < l.panels.size(); ++i)
        paintPanel(canvas, l.panels[i], l.nAxis, i + 1 == l.panels.size(), box);
    const QRectF& last = l.panels.back().plot;
    // Sits 15 below the last plot, under its tick labels, inside the kBelow reserve.
    canvas.text(QRectF(last.left(), last.bottom() + 15, last.width(), 11), Qt::AlignCenter,
                tr(words::translate("report", "speed n / (r/min)")), fontOf(8));
}

OverlayChart::OverlayChart(const calc::NumberFormat& format) : d_(std::make_unique<Data>()) {
    d_->format = format;
}
OverlayChart::~OverlayChart() = default;
OverlayChart::OverlayChart(OverlayChart&&) noexcept = default;
OverlayChart& OverlayChart::operator=(OverlayChart&&) noexcept = default;

std::size_t OverlayChart::add(std::string name, const std::vector<Row>& rows,
                              const calc::NumberFormat& format) {
    Curve run;
    run.name = std::move(name);
    float previousN = kNone;
    const auto value = [&](const std::string& text) {
        // Text that numberIn cannot read becomes NaN, the same as a missing figure.
        const auto v = numberIn(text, format);
        return v ? float(*v) : kNone;
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const float n = value(row.n);
        // n falling or standing still starts a new sweep
        const bool sweepStart = !std::isnan(n) && !std::isnan(previousN) && n <= previousN;
        if (!std::isnan(n))
            previousN = n;
        // Only the corrected figures are blanked for a failed row; its measured Pe, Me and be
        // remain and can still be plotted.
        const bool failed = row.failed(); // the corrected figures have a gap
        run.points.push_back(
            {i,
             n,
             {value(row.Pe), failed ? kNone : value(row.Peo), value(row.Me),
              failed ? kNone : value(row.Meo), value(row.be), failed ? kNone : value(row.beo)},
             sweepStart});
    }
    d_->curves.push_back(std::move(run));
    // The returned index is the run number for setShown, styleOf and RunRow.
    return d_->curves.size() - 1;
}

void OverlayChart::setShown(std::size_t run, bool shown) {
    // An index past the last run is ignored.
    if (run < d_->curves.size())
        d_->curves[run].shown = shown;
}

void OverlayChart::showMeasured(bool show) {
    d_->measured = show;
}

// The stable sort keeps equal n in row order; clearing sweepStart then joins all sweeps into one
// line per gap-free stretch, in n order.
void OverlayChart::sortByN() {
    for (Curve& run : d_->curves) {
        std::stable_sort(run.points.begin(), run.points.end(),
                         [](const Point& a, const Point& b) { return a.n < b.n; });
        for (Point& p : run.points)
            p.sweepStart = false;
    }
}

void OverlayChart::fitAxesToData() {
    // Only sets the switch; axisOf and layoutIn read it at the next layout and then end the axes
    // at the padded data range instead of niceAxis's.
    d_->fitted = true;
}

std::size_t OverlayChart::runs() const {
    return d_->curves.size();
}

// True when no shown run has a corrected figure with n, which is also when paint draws nothing.
bool OverlayChart::empty() const {
    return d_->panelKinds().empty();
}

double OverlayChart::naturalHeight(double width) const {
    const std::vector<PanelKind> kinds = d_->panelKinds();
    // The legend is measured in a box 1 high, since only its width affects wrapping.
    qreal height = kLegendLine + (d_->legendLines(QRectF(0, 0, width, 1)) - 1) * kLegendWrap;
    for (const PanelKind& kind : kinds)
        height += kind.height;
    // Example: one legend line and three panels give 16 + 400 + 20 + 38 = 474.
    return height + (kinds.empty() ? 0 : kGap * qreal(kinds.size() - 1)) + kBelow;
}

void OverlayChart::draw(QPainter& painter, const QRectF& box) const {
    Canvas canvas(&painter);
    d_->paint(canvas, box);
}

void OverlayChart::draw(Canvas& canvas, const QRectF& box) const {
    d_->paint(canvas, box);
}

// Searches every shown run in every panel for the plotted point nearest to position within the
// run's reach.
std::optional<OverlayChart::RunRow> OverlayChart::rowAt(const QRectF& box, QPointF position) const {
    std::optional<RunRow> found;
    if (empty())
        return found;
    const Data::Layout l = d_->layoutIn(box);
    qreal best = INFINITY;
    for (std::size_t r = 0; r < d_->curves.size(); ++r) {
        const Curve& run = d_->curves[r];
        if (!run.shown)
            continue;
        // Reach is the marker size, at least 3, plus 2: 6.2 for runs of up to 80 points, 5 beyond.
        const qreal reach = std::max<qreal>(d_->markerSize(run), 3) + 2;
        for (const Data::Panel& panel : l.panels) {
            const Mapping at{panel.plot, l.nAxis, panel.axis};
            for (const Point& p : run.points)
                for (Figure f : {panel.kind.corrected, panel.kind.measured}) {
                    if ((f == panel.kind.measured && !d_->measured) || std::isnan(p.n) ||
                        std::isnan(p.v[f]))
                        continue;
                    const QPointF d = at(p.n, p.v[f]) - position;
                    const qreal distance = d.x() * d.x() + d.y() * d.y();
                    // Squared distances are compared, so no square root is needed; with <= a later
                    // point wins a tie.
                    if (distance <= reach * reach && distance <= best) {
                        best = distance;
                        // Reports the source row, not the point's position, so it stays valid
                        // after sortByN.
                        found = RunRow{r, p.row};
                    }
                }
        }
    }
    return found;
}

std::vector<QPointF> OverlayChart::pointsOf(const QRectF& box, RunRow row) const {
    std::vector<QPointF> at;
    // A hidden or unknown run gets an empty result.
    if (empty() || row.run >= d_->curves.size() || !d_->curves[row.run].shown)
        return at;
    const Curve& run = d_->curves[row.run];
    const auto p = std::find_if(run.points.begin(), run.points.end(),
                                [&](const Point& point) { return point.row == row.row; });
    // Finds the point by its source row; a row without n has no position on any panel.
    if (p == run.points.end() || std::isnan(p->n))
        return at;
    const Data::Layout l = d_->layoutIn(box);
    for (const Data::Panel& panel : l.panels) {
        const Mapping map{panel.plot, l.nAxis, panel.axis};
        // For each panel the measured position, when shown, comes before the corrected one.
        if (d_->measured && !std::isnan(p->v[panel.kind.measured]))
            at.push_back(map(p->n, p->v[panel.kind.measured]));
        if (!std::isnan(p->v[panel.kind.corrected]))
            at.push_back(map(p->n, p->v[panel.kind.corrected]));
    }
    return at;
}

} // namespace report
