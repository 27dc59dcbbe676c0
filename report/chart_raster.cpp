// The chart drawn into pixels the cheap way: thinned to pixel columns, dashed here,
// stroked as single segments, tints filled plainly, marks stamped.
#include "chart_raster.h"

#include <QLineF>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace report::draw {

bool drawsPixels(const QPainter* painter) {
    return painter && painter->paintEngine() &&
           painter->paintEngine()->type() == QPaintEngine::Raster;
}

std::vector<QPointF> thinnedToColumns(const std::vector<QPointF>& device) {
    std::vector<QPointF> kept;
    kept.reserve(std::min<std::size_t>(device.size(), 4096));
    std::size_t first = 0;
    while (first < device.size()) {
        const double column = std::floor(device[first].x());
        std::size_t last = first, lowest = first, highest = first;
        while (last + 1 < device.size() && std::floor(device[last + 1].x()) == column) {
            ++last;
            if (device[last].y() < device[lowest].y())
                lowest = last;
            if (device[last].y() > device[highest].y())
                highest = last;
        }
        // in the order the line passes them, each once
        std::size_t order[] = {first, std::min(lowest, highest), std::max(lowest, highest), last};
        for (std::size_t i = 0; i < 4; ++i)
            if (i == 0 || order[i] != order[i - 1])
                kept.push_back(device[order[i]]);
        first = last + 1;
    }
    return kept;
}

namespace {

// How far a segment of `width` reaches past its end into the next one's direction so
// that the two cover the bend as a mitre would, at most half the width (a turn of a
// right angle or more is closed like a square cap).
qreal joinReach(QPointF along, QPointF next, qreal width) {
    const qreal cross = std::abs(along.x() * next.y() - along.y() * next.x());
    const qreal lengths = std::hypot(along.x(), along.y()) * std::hypot(next.x(), next.y());
    const qreal dot = along.x() * next.x() + along.y() * next.y();
    const qreal half = width / 2;
    if (lengths + dot <= lengths * 1e-9)
        return half;
    return std::min(half, half * cross / (lengths + dot));
}

// The segments of a piece drawn without a break, each lengthened into its neighbours.
void addPiece(std::vector<QPointF>& piece, qreal width, std::vector<QLineF>& out) {
    // a dash may end on a corner: no segment of length 0, it has no direction to join by
    piece.erase(std::unique(piece.begin(), piece.end()), piece.end());
    for (std::size_t i = 0; i + 1 < piece.size(); ++i) {
        QPointF from = piece[i], to = piece[i + 1];
        const QPointF along = to - from;
        const qreal length = std::hypot(along.x(), along.y());
        const QPointF unit = along / length;
        if (i > 0)
            from -= unit * joinReach(piece[i] - piece[i - 1], along, width);
        if (i + 2 < piece.size())
            to += unit * joinReach(along, piece[i + 2] - piece[i + 1], width);
        out.emplace_back(from, to);
    }
}

} // namespace

std::vector<QLineF> dashedSegments(const std::vector<QPointF>& line, qreal width,
                                   const std::vector<qreal>& pattern) {
    std::vector<QLineF> segments;
    std::vector<QPointF> points = line;
    points.erase(std::unique(points.begin(), points.end()), points.end());
    qreal period = 0;
    for (qreal part : pattern)
        period += part;
    if (points.size() < 2)
        return segments;
    if (period <= 0) {
        addPiece(points, width, segments);
        return segments;
    }
    // the pattern starts anew with each line, as a path's subpath has it
    std::size_t part = 0;
    qreal left = pattern[0] * width; // of the present dash or gap
    bool on = true;
    std::vector<QPointF> piece{points.front()};
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF from = points[i - 1], along = points[i] - from;
        const qreal length = std::hypot(along.x(), along.y());
        qreal done = 0;
        while (length - done > left) {
            done += left;
            const QPointF at = from + along * (done / length);
            if (on) {
                piece.push_back(at);
                addPiece(piece, width, segments);
                piece.clear();
            } else {
                piece.assign(1, at);
            }
            on = !on;
            part = (part + 1) % pattern.size();
            left = pattern[part] * width;
        }
        left -= length - done;
        if (on)
            piece.push_back(points[i]);
    }
    if (on)
        addPiece(piece, width, segments);
    return segments;
}

PixelPainter::PixelPainter(QPainter& painter)
    : painter_(painter), toDevice_(painter.deviceTransform()),
      scale_(std::sqrt(std::abs(toDevice_.determinant()))) {
    painter_.save();
    // what is left of the device transform without the world's (a screen's pixel ratio)
    painter_.setWorldTransform(QTransform());
    painter_.setWorldTransform(painter_.deviceTransform().inverted());
}

PixelPainter::~PixelPainter() {
    painter_.restore();
}

void PixelPainter::strokeLines(const std::vector<std::vector<QPointF>>& lines, const QPen& pen) {
    const qreal width = deviceLength(pen.widthF());
    std::vector<qreal> pattern;
    if (pen.style() != Qt::SolidLine)
        for (qreal part : pen.dashPattern())
            pattern.push_back(part);
    std::vector<QLineF> segments;
    for (const std::vector<QPointF>& line : lines) {
        const std::vector<QLineF> some = dashedSegments(thinnedToColumns(line), width, pattern);
        segments.insert(segments.end(), some.begin(), some.end());
    }
    if (segments.empty())
        return;
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setPen(QPen(pen.color(), width, Qt::SolidLine, Qt::FlatCap));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawLines(segments.data(), static_cast<int>(segments.size()));
}

void PixelPainter::fillPolygon(const std::vector<QPointF>& polygon, const QColor& colour) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(colour);
    painter_.drawPolygon(polygon.data(), static_cast<int>(polygon.size()), Qt::OddEvenFill);
    painter_.setRenderHint(QPainter::Antialiasing, true);
}

const QImage& PixelPainter::stampImage(const std::tuple<int, qreal, QRgb, bool>& key, int quarterX,
                                       int quarterY, qreal reach, const Mark& draw) {
    const auto full = std::tuple_cat(key, std::tuple(quarterX, quarterY));
    auto found = stamps_.find(full);
    if (found != stamps_.end())
        return found->second;
    const int half = static_cast<int>(std::ceil(deviceLength(reach))) + 2;
    QImage image(2 * half, 2 * half, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter on(&image);
        on.setRenderHint(QPainter::Antialiasing);
        on.translate(half + quarterX / 4.0, half + quarterY / 4.0);
        on.scale(scale_, scale_);
        draw(on);
    }
    return stamps_.emplace(full, std::move(image)).first->second;
}

void PixelPainter::stamp(const std::vector<QPointF>& centres,
                         const std::tuple<int, qreal, QRgb, bool>& key, qreal reach,
                         const Mark& draw) {
    const int half = static_cast<int>(std::ceil(deviceLength(reach))) + 2;
    for (const QPointF& centre : centres) {
        // to the nearest quarter pixel, which is as close as the eye can tell
        const qreal x = std::round(centre.x() * 4) / 4, y = std::round(centre.y() * 4) / 4;
        const qreal wholeX = std::floor(x), wholeY = std::floor(y);
        const QImage& image = stampImage(key, static_cast<int>((x - wholeX) * 4),
                                         static_cast<int>((y - wholeY) * 4), reach, draw);
        painter_.drawImage(QPointF(wholeX - half, wholeY - half), image);
    }
}

} // namespace report::draw
