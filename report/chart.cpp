#include "chart.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "words.h"

namespace report {

using namespace draw;

namespace {

QString tr(const std::string& text) { return qs(text); }

constexpr double kNone = NAN;

// One row's figures as the chart places them; NaN where the row has none.
struct Point {
    std::size_t row;
    double n, Pe, Peo, Me, Meo, X, UPeo, UMeo, UX;
};

// The vertical sizes of the chart at its page size.
constexpr qreal kLegendLine = 16, kLegendWrap = 11, kMainHeight = 172, kGap = 10;
constexpr qreal kXHeightWithCurves = 78, kXHeightAlone = 150;
constexpr qreal kBelow = 15 + 11 + 12; // the n labels, the n axis' name, a margin

struct Series {
    std::vector<QPointF> points; // (n, value)
};

QPen boundPen(const QColor& colour) {
    QPen pen(colour, 0.5);
    pen.setDashPattern({1.0, 1.6});
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// A light tint of the curve's colour between thin dotted bounds, so that it
// still reads in black and white; under the curve, which is drawn after it.
QColor tintOf(const QColor& colour) {
    QColor tint = colour;
    tint.setAlphaF(0.18f);
    return tint;
}

enum class Marker { Circle, Square, Diamond };

void drawMarker(QPainter* p, QPointF at, Marker marker, qreal size, const QColor& colour,
                bool filled) {
    p->setPen(QPen(colour, 0.8));
    p->setBrush(filled ? QBrush(colour) : QBrush(Qt::white));
    const qreal h = size / 2;
    switch (marker) {
    case Marker::Circle:
        p->drawEllipse(at, h, h);
        break;
    case Marker::Square:
        p->drawRect(QRectF(at.x() - h * 0.9, at.y() - h * 0.9, size * 0.9, size * 0.9));
        break;
    case Marker::Diamond: {
        const QPointF pts[] = {{at.x(), at.y() - h * 1.2},
                               {at.x() + h * 1.2, at.y()},
                               {at.x(), at.y() + h * 1.2},
                               {at.x() - h * 1.2, at.y()}};
        p->drawPolygon(pts, 4);
        break;
    }
    }
}

// Maps (n, value) into a plot.
struct Mapping {
    QRectF plot;
    Axis n, y;
    QPointF operator()(double nValue, double v) const {
        return QPointF(plot.left() + (nValue - n.lo) / n.span() * plot.width(),
                       plot.bottom() - (v - y.lo) / y.span() * plot.height());
    }
};

} // namespace

struct Chart::Data {
    calc::NumberFormat format;
    std::vector<Point> points; // the rows that computed, sorted by n
    bool hasPe = false, hasMe = false, hasUX = false;

    bool curves() const { return hasPe || hasMe; }
    qreal markerSize() const { return points.size() > 80 ? 2.2 : 4.2; }

    // The values of one figure, sorted by n, where the row has both.
    std::vector<QPointF> series(double Point::*field) const {
        std::vector<QPointF> s;
        for (const Point& p : points)
            if (!std::isnan(p.n) && !std::isnan(p.*field))
                s.emplace_back(p.n, p.*field);
        return s;
    }
    struct BandPoint {
        double n, lo, hi;
    };
    std::vector<BandPoint> band(double Point::*field, double Point::*U) const {
        std::vector<BandPoint> b;
        for (const Point& p : points)
            if (!std::isnan(p.n) && !std::isnan(p.*field) && !std::isnan(p.*U))
                b.push_back({p.n, p.*field - p.*U, p.*field + p.*U});
        return b;
    }

    // The n axis with as many round ticks as fit under their labels.
    Axis nAxisFor(double lo, double hi, qreal width) const {
        const Metrics metrics(fontOf(7));
        for (int intervals = 10; intervals > 1; --intervals) {
            const Axis axis = niceAxis(lo, hi, intervals);
            const qreal spacing = width * axis.step / axis.span();
            const qreal label = std::max(metrics.horizontalAdvance(axis.label(axis.lo, format)),
                                         metrics.horizontalAdvance(axis.label(axis.hi, format)));
            if (spacing > label * 1.6)
                return axis;
        }
        return niceAxis(lo, hi, 1);
    }

    // Where everything goes in a box.
    struct Layout {
        qreal left = 0, right = 0;
        qreal legendY = 0;
        bool legendWraps = false;
        QRectF mainPlot, xPlot;
        Axis nAxis, xAxis, powerAxis, torqueAxis;
    };

    // The legend's second line is needed when ±U does not fit after the rest.
    bool legendWraps(const QRectF& box) const;
    Layout layoutIn(const QRectF& box) const;
    void paint(Canvas& canvas, const QRectF& box) const;
    qreal legendEntry(Canvas& canvas, qreal x, qreal y, const QString& text,
                      const QColor& colour, bool dashed, Marker marker) const;
};

namespace {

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
    default:
        return tr(words::translate("report", "±U (k = 2)"));
    }
}

const QString kBandText = QStringLiteral("0.9 ≤ X ≤ 1.1");

} // namespace

Chart::Chart(const std::vector<Row>& rows, const calc::NumberFormat& format)
    : d_(std::make_unique<Data>()) {
    d_->format = format;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (row.failed())
            continue;
        d_->hasPe = d_->hasPe || !row.Peo.empty();
        d_->hasMe = d_->hasMe || !row.Meo.empty();
        d_->hasUX = d_->hasUX || !row.UX.empty();
        const auto value = [&](const std::string& text) {
            const auto v = numberIn(text, format);
            return v ? *v : kNone;
        };
        d_->points.push_back({i, value(row.n), value(row.Pe), value(row.Peo), value(row.Me),
                              value(row.Meo), value(row.X), value(row.UPeo), value(row.UMeo),
                              value(row.UX)});
    }
    std::stable_sort(d_->points.begin(), d_->points.end(),
                     [](const Point& a, const Point& b) { return a.n < b.n; });
}

Chart::~Chart() = default;
Chart::Chart(Chart&&) noexcept = default;
Chart& Chart::operator=(Chart&&) noexcept = default;

bool Chart::empty() const {
    return d_->series(&Point::X).empty();
}

double Chart::naturalHeight(double width) const {
    const bool curves = d_->curves();
    return kLegendLine + (d_->legendWraps(QRectF(0, 0, width, 1)) ? kLegendWrap : 0) +
           (curves ? kMainHeight + kGap + kXHeightWithCurves : kXHeightAlone) + kBelow;
}

void Chart::draw(QPainter& painter, const QRectF& box) const {
    Canvas canvas(&painter);
    d_->paint(canvas, box);
}

void Chart::draw(Canvas& canvas, const QRectF& box) const {
    d_->paint(canvas, box);
}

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

qreal Chart::Data::legendEntry(Canvas& canvas, qreal x, qreal y, const QString& text,
                               const QColor& colour, bool dashed, Marker marker) const {
    const QFont font = fontOf(7);
    if (QPainter* painter = canvas.painter()) {
        QPen pen(colour, dashed ? 1.1 : 1.5);
        if (dashed)
            pen.setDashPattern({4.0, 2.5});
        pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
        painter->drawLine(QPointF(x, y), QPointF(x + 22, y));
        drawMarker(painter, QPointF(x + 11, y), marker, 4, colour, !dashed);
    }
    const QRectF used =
        canvas.text(QRectF(x + 26, y - 5, 200, 10), Qt::AlignLeft | Qt::AlignVCenter, text, font);
    return x + 26 + used.width() + 14;
}

bool Chart::Data::legendWraps(const QRectF& box) const {
    if (!hasUX)
        return false;
    const Metrics metrics(fontOf(7));
    const qreal left = box.left() + 46;
    qreal x = left;
    const auto entry = [&](int i) {
        x += 26 + metrics.boundingRect(QRectF(0, 0, 200, 10), Qt::AlignLeft | Qt::AlignVCenter,
                                       legendText(i))
                      .width() +
             14;
    };
    if (hasPe) {
        entry(0);
        entry(1);
    }
    if (hasMe) {
        entry(2);
        entry(3);
    }
    x += 26 + metrics.boundingRect(QRectF(0, 0, 200, 10), Qt::AlignLeft | Qt::AlignVCenter,
                                   QStringLiteral("X"))
                  .width() +
         14;
    const qreal bandRight =
        metrics.boundingRect(QRectF(x + 20, 0, 140, 10), Qt::AlignLeft | Qt::AlignVCenter, kBandText)
            .right();
    return bandRight + 14 + 20 + metrics.horizontalAdvance(legendText(4)) > box.right();
}

Chart::Data::Layout Chart::Data::layoutIn(const QRectF& box) const {
    Layout l;
    const bool withCurves = curves();
    l.left = box.left() + 46;
    l.right = box.right() - (withCurves ? 46 : 14);
    const qreal width = l.right - l.left;
    l.legendY = box.top() + 6;
    l.legendWraps = legendWraps(box);
    qreal y = box.top() + kLegendLine + (l.legendWraps ? kLegendWrap : 0);
    // the plots share what the fixed parts leave, in their page proportion
    const qreal fixed = kLegendLine + (l.legendWraps ? kLegendWrap : 0) +
                        (withCurves ? kGap : 0) + kBelow;
    const qreal free = std::max<qreal>(box.height() - fixed, 40);
    const qreal mainHeight =
        withCurves ? free * kMainHeight / (kMainHeight + kXHeightWithCurves) : 0;
    const qreal xHeight = withCurves ? free - mainHeight : free;

    double nLo = 0, nHi = 0;
    bool anyN = false;
    for (const Point& p : points)
        if (!std::isnan(p.n)) {
            nLo = anyN ? std::min(nLo, p.n) : p.n;
            nHi = anyN ? std::max(nHi, p.n) : p.n;
            anyN = true;
        }
    l.nAxis = nAxisFor(nLo, nHi, width);
    const auto axisOf = [&](double Point::*measured, double Point::*corrected,
                            double Point::*U) {
        double lo = INFINITY, hi = -INFINITY;
        for (const Point& p : points) {
            if (std::isnan(p.n))
                continue;
            for (double v : {p.*measured, p.*corrected})
                if (!std::isnan(v)) {
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
            if (!std::isnan(p.*corrected) && !std::isnan(p.*U)) {
                lo = std::min(lo, p.*corrected - p.*U);
                hi = std::max(hi, p.*corrected + p.*U);
            }
        }
        return niceAxis(lo, hi, 6);
    };
    if (withCurves) {
        l.mainPlot = QRectF(l.left, y, width, mainHeight);
        if (hasPe)
            l.powerAxis = axisOf(&Point::Pe, &Point::Peo, &Point::UPeo);
        if (hasMe)
            l.torqueAxis = axisOf(&Point::Me, &Point::Meo, &Point::UMeo);
        y += mainHeight + kGap;
    }
    l.xPlot = QRectF(l.left, y, width, xHeight);
    double lo = 0.9, hi = 1.1;
    for (const Point& p : points) {
        if (std::isnan(p.n) || std::isnan(p.X))
            continue;
        lo = std::min(lo, p.X);
        hi = std::max(hi, p.X);
        if (!std::isnan(p.UX)) {
            lo = std::min(lo, p.X - p.UX);
            hi = std::max(hi, p.X + p.UX);
        }
    }
    l.xAxis = niceAxis(lo - 0.02, hi + 0.02, withCurves ? 3 : 6);
    return l;
}

void Chart::Data::paint(Canvas& canvas, const QRectF& box) const {
    if (series(&Point::X).empty())
        return;
    QPainter* painter = canvas.painter();
    const Layout l = layoutIn(box);
    const bool withCurves = curves();
    const qreal size = markerSize();
    const calc::NumberFormat& f = format;

    // vertical ticks and grid of one axis; labels on the left or the right
    const auto yTicks = [&](const QRectF& plot, const Axis& axis, bool left, bool grid) {
        const QFont font = fontOf(7);
        for (double v = axis.lo; v <= axis.hi + axis.step * 1e-6; v += axis.step) {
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
            canvas.text(tickBox, (left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                        axis.label(v, f), font);
        }
    };
    const auto nGrid = [&](const QRectF& plot, const Axis& axis, bool labels) {
        const QFont font = fontOf(7);
        for (double v = axis.lo; v <= axis.hi + axis.step * 1e-6; v += axis.step) {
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
    const auto drawBand = [&](const std::vector<BandPoint>& b, const Mapping& at,
                              const QColor& colour) {
        if (!painter || b.empty())
            return;
        if (b.size() == 1) { // a lone point: an error bar
            painter->setPen(QPen(colour, 0.6));
            painter->drawLine(at(b[0].n, b[0].lo), at(b[0].n, b[0].hi));
            return;
        }
        QPainterPath upper(at(b.front().n, b.front().hi)), lower(at(b.front().n, b.front().lo));
        for (std::size_t i = 1; i < b.size(); ++i) {
            upper.lineTo(at(b[i].n, b[i].hi));
            lower.lineTo(at(b[i].n, b[i].lo));
        }
        QPainterPath area = upper;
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
    };
    const auto drawSeries = [&](const std::vector<QPointF>& s, const Mapping& at,
                                const QColor& colour, bool dashed, Marker marker) {
        if (!painter || s.empty())
            return;
        QPainterPath path(at(s.front().x(), s.front().y()));
        for (std::size_t i = 1; i < s.size(); ++i)
            path.lineTo(at(s[i].x(), s[i].y()));
        QPen pen(colour, dashed ? 1.1 : 1.5);
        if (dashed)
            pen.setDashPattern({4.0, 2.5});
        pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path);
        for (const QPointF& p : s)
            drawMarker(painter, at(p.x(), p.y()), marker, size, colour, !dashed);
    };

    // the legend, one line above the plots
    qreal lx = l.left;
    const qreal ly = l.legendY;
    if (hasPe) {
        lx = legendEntry(canvas, lx, ly, legendText(0), kPowerColour, true, Marker::Circle);
        lx = legendEntry(canvas, lx, ly, legendText(1), kPowerColour, false, Marker::Circle);
    }
    if (hasMe) {
        lx = legendEntry(canvas, lx, ly, legendText(2), kTorqueColour, true, Marker::Square);
        lx = legendEntry(canvas, lx, ly, legendText(3), kTorqueColour, false, Marker::Square);
    }
    lx = legendEntry(canvas, lx, ly, QStringLiteral("X"), kInk, false, Marker::Diamond);
    if (painter) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(kBand);
        painter->drawRect(QRectF(lx, ly - 4, 16, 8));
    }
    const QRectF bandText = canvas.text(QRectF(lx + 20, ly - 5, 140, 10),
                                        Qt::AlignLeft | Qt::AlignVCenter, kBandText, fontOf(7));
    if (hasUX) {
        // on a line of its own when the first is full
        lx = bandText.right() + 14;
        qreal uy = ly;
        if (l.legendWraps) {
            lx = l.left;
            uy += kLegendWrap;
        }
        if (painter) {
            const QRectF swatch(lx, uy - 4, 16, 8);
            painter->setPen(Qt::NoPen);
            painter->setBrush(tintOf(kInk));
            painter->drawRect(swatch);
            painter->setPen(boundPen(kInk));
            painter->drawLine(swatch.topLeft(), swatch.topRight());
            painter->drawLine(swatch.bottomLeft(), swatch.bottomRight());
        }
        canvas.text(QRectF(lx + 20, uy - 5, 160, 10), Qt::AlignLeft | Qt::AlignVCenter,
                    legendText(4), fontOf(7));
    }

    const QFont axisFont = fontOf(8);
    if (withCurves) {
        const QRectF& plot = l.mainPlot;
        nGrid(plot, l.nAxis, false);
        // measured dashed, corrected solid, the corrected one's band below them;
        // the first pair has its axis and grid on the left, a second its axis on the right
        const auto pair = [&](double Point::*measured, double Point::*corrected, double Point::*U,
                              const Axis& axis, const QString& label, const QColor& colour,
                              Marker marker, bool onLeft) {
            yTicks(plot, axis, onLeft, onLeft);
            canvas.upwardText(
                QPointF(onLeft ? box.left() + 4 : box.right() - 4, plot.center().y()), label,
                axisFont);
            const Mapping at{plot, l.nAxis, axis};
            drawBand(band(corrected, U), at, colour);
            drawSeries(series(measured), at, colour, true, marker);
            drawSeries(series(corrected), at, colour, false, marker);
        };
        if (hasPe)
            pair(&Point::Pe, &Point::Peo, &Point::UPeo, l.powerAxis,
                 tr(words::translate("report", "power Pe, Peo / kW")), kPowerColour,
                 Marker::Circle, true);
        if (hasMe)
            pair(&Point::Me, &Point::Meo, &Point::UMeo, l.torqueAxis,
                 tr(words::translate("report", "torque Me, Meo / N·m")), kTorqueColour,
                 Marker::Square, !hasPe);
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
                      tr(words::translate("report", "factor X")), axisFont);
    const std::vector<QPointF> x = series(&Point::X);
    drawBand(band(&Point::X, &Point::UX), at, kInk);
    drawSeries(x, at, kInk, false, Marker::Diamond);
    if (painter) {
        // a ring round every point outside the band
        for (const QPointF& p : x)
            if (p.y() < 0.9 || p.y() > 1.1) {
                painter->setPen(QPen(kInk, 0.9));
                painter->setBrush(Qt::NoBrush);
                painter->drawEllipse(at(p.x(), p.y()), size + 1.5, size + 1.5);
            }
    }
    frame(plot);
    canvas.text(QRectF(l.left, plot.bottom() + 15, l.right - l.left, 11), Qt::AlignCenter,
                tr(words::translate("report", "speed n / (r/min)")), axisFont);
}

} // namespace report
