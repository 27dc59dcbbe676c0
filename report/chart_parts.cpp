// What both charts draw alike: markers, the n axis, thinned lines and markers.
#include "chart_parts.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace report::draw {

// Each shape is centred on `at` and sized from half of `size`: a circle of radius size/2, a square
// 0.9 of `size` on a side, and diamond and triangle tips 1.2 halves from the centre. The pen and
// brush set here replace the caller's. An unfilled marker is painted white inside, so it hides the
// line beneath it.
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
    case Marker::Triangle: {
        const QPointF pts[] = {{at.x(), at.y() - h * 1.2},
                               {at.x() + h * 1.1, at.y() + h * 0.8},
                               {at.x() - h * 1.1, at.y() + h * 0.8}};
        p->drawPolygon(pts, 3);
        break;
    }
    case Marker::TriangleDown: {
        const QPointF pts[] = {{at.x(), at.y() + h * 1.2},
                               {at.x() + h * 1.1, at.y() - h * 0.8},
                               {at.x() - h * 1.1, at.y() - h * 0.8}};
        p->drawPolygon(pts, 3);
        break;
    }
    case Marker::Cross: {
        // an x has no inside: filled or not, it is its strokes, a little heavier when filled
        p->setPen(QPen(colour, filled ? 1.2 : 0.8));
        const qreal d = h * 0.95;
        p->drawLine(at + QPointF(-d, -d), at + QPointF(d, d));
        p->drawLine(at + QPointF(-d, d), at + QPointF(d, -d));
        break;
    }
    }
}

// Tries 10 intervals down to 2 and returns the first axis whose ticks lie more than 1.6 times the
// wider end label apart in 7-point text. For example, ticks a sixth of the span apart across 300
// units are 50 apart, which fits end labels up to 31.25 wide. If no count fits, the axis has one
// interval.
Axis nAxisFor(double lo, double hi, qreal width, const calc::NumberFormat& format) {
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

// Each line starts its own subpath, so separate sweeps are never joined. Each line must hold at
// least one point.
QPainterPath pathThrough(const std::vector<std::vector<QPointF>>& lines, const Mapping& at) {
    QPainterPath path;
    for (const std::vector<QPointF>& s : lines) {
        QPointF last = at(s.front().x(), s.front().y());
        path.moveTo(last);
        for (std::size_t i = 1; i < s.size(); ++i) {
            const QPointF next = at(s[i].x(), s[i].y());
            const QPointF d = next - last;
            // The distance is taken from the last point kept, not the last point seen, so a drift
            // of many tiny steps still adds a point once it has moved 0.8 units.
            if (i + 1 < s.size() && d.x() * d.x() + d.y() * d.y() < 0.8 * 0.8)
                continue;
            path.lineTo(next);
            last = next;
        }
    }
    return path;
}

// A placed point closer than `spacing` can only lie in this cell or one of its eight neighbours,
// because cells are `spacing` wide. A refused point is not stored, so it crowds nothing placed
// after it.
bool MarkerGrid::place(QPointF where) {
    const qint64 cx = qint64(std::floor(where.x() / spacing_));
    const qint64 cy = qint64(std::floor(where.y() / spacing_));
    for (qint64 dx = -1; dx <= 1; ++dx)
        for (qint64 dy = -1; dy <= 1; ++dy) {
            const auto cell = grid_.find(key(cx + dx, cy + dy));
            if (cell == grid_.end())
                continue;
            for (const QPointF& other : cell->second) {
                const QPointF d = where - other;
                if (d.x() * d.x() + d.y() * d.y() < spacing_ * spacing_)
                    return false;
            }
        }
    // key() keeps the low 32 bits of each cell index and packs the pair into one 64-bit map key.
    grid_[key(cx, cy)].push_back(where);
    return true;
}

} // namespace report::draw
