#pragma once
// What the chart of one run and the chart of several runs draw alike: the
// markers, the mapping of (n, value) into a plot, the n axis with as many
// ticks as fit, the polyline that leaves out points too close to see, and the
// grid that leaves out markers too close to tell apart. Internal to the report.

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "canvas.h"

class QPainter;

namespace report::draw {

enum class Marker { Circle, Square, Diamond, Triangle, TriangleDown, Cross };

void drawMarker(QPainter* p, QPointF at, Marker marker, qreal size, const QColor& colour,
                bool filled);

// Maps (n, value) into a plot.
struct Mapping {
    QRectF plot;
    Axis n, y;
    QPointF operator()(double nValue, double v) const {
        return QPointF(plot.left() + (nValue - n.lo) / n.span() * plot.width(),
                       plot.bottom() - (v - y.lo) / y.span() * plot.height());
    }
};

// The n axis from lo to hi with as many round ticks as fit under their labels
// across `width`.
Axis nAxisFor(double lo, double hi, qreal width, const calc::NumberFormat& format);

// The lines through (n, value) points as a path in a plot: a point within a
// fraction of the pen's width of the last one drawn adds nothing to see, only
// to the page (a long run has hundreds of points to a millimetre), and is left
// out; each line's last point is kept.
QPainterPath pathThrough(const std::vector<std::vector<QPointF>>& lines, const Mapping& at);

// Markers already placed in a plot; a new one closer to a placed one than
// `spacing` is refused, so that many points still show their lines. Found
// through a grid of that spacing.
class MarkerGrid {
public:
    explicit MarkerGrid(qreal spacing) : spacing_(spacing) {}
    // Places a marker at `where` unless it is crowded; true when placed.
    bool place(QPointF where);

private:
    static std::uint64_t key(qint64 x, qint64 y) {
        return (std::uint64_t(std::uint32_t(x)) << 32) | std::uint32_t(y);
    }
    qreal spacing_;
    std::unordered_map<std::uint64_t, std::vector<QPointF>> grid_;
};

} // namespace report::draw
