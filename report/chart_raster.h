#pragma once
// The chart's lines, tints and marks drawn into pixels the cheap way, the picture the
// same: a long run's chart has thousands of points, and stroking them as one
// antialiased path takes the raster engine seconds (each stroke becomes an outline
// that is filled). Here the points are taken to device pixels; a line keeps, of the
// points in one pixel column, the first, the lowest, the highest and the last (the
// column shows no more); its dashes are cut here and its pieces drawn as single
// antialiased segments, each bend closed as its join would; a tint under a dotted
// bound is filled without antialiasing (its edge is a lighter shade of white); marks
// are stamped from images drawn once at a quarter pixel's offsets. A painter on
// anything but pixels (PDF, SVG, a printer) gets its paths as before. Internal to
// the report.

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPen>
#include <QPointF>
#include <QTransform>

#include <functional>
#include <map>
#include <tuple>
#include <vector>

class QPainter;

namespace report::draw {

// Whether `painter` draws into pixels, where the cheap way is taken.
bool drawsPixels(const QPainter* painter);

// One line's points in device pixels, as few as its pixel columns show: a run of
// points in one column becomes its first, lowest, highest and last.
std::vector<QPointF> thinnedToColumns(const std::vector<QPointF>& device);

// The pieces of a line of `width` that `pattern` (in widths, on and off; empty:
// solid) leaves drawn, as segments; each is lengthened into its neighbour as far as
// the join of the two would reach, so that a bend has no notch.
std::vector<QLineF> dashedSegments(const std::vector<QPointF>& line, qreal width,
                                   const std::vector<qreal>& pattern);

// Draws on a painter of pixels in device coordinates.
class PixelPainter {
public:
    explicit PixelPainter(QPainter& painter);
    ~PixelPainter();
    PixelPainter(const PixelPainter&) = delete;
    PixelPainter& operator=(const PixelPainter&) = delete;

    // From the painter's coordinates to device pixels, and a length likewise.
    QPointF device(QPointF at) const { return toDevice_.map(at); }
    qreal deviceLength(qreal length) const { return length * scale_; }

    // Lines through points already in device pixels, with `pen` (its width and dash
    // pattern in the painter's units, as QPainter takes them).
    void strokeLines(const std::vector<std::vector<QPointF>>& lines, const QPen& pen);
    // A filled polygon of device points, odd-even, without antialiasing.
    void fillPolygon(const std::vector<QPointF>& polygon, const QColor& colour);
    // `draw` (a mark centred on the origin, in the painter's units) stamped at each of
    // `centres` (device pixels); `key` tells one mark's look from another's.
    using Mark = std::function<void(QPainter&)>;
    void stamp(const std::vector<QPointF>& centres, const std::tuple<int, qreal, QRgb, bool>& key,
               qreal reach, const Mark& draw);

private:
    const QImage& stampImage(const std::tuple<int, qreal, QRgb, bool>& key, int quarterX,
                             int quarterY, qreal reach, const Mark& draw);

    QPainter& painter_;
    QTransform toDevice_;
    qreal scale_;
    // by look and quarter-pixel offset
    std::map<std::tuple<int, qreal, QRgb, bool, int, int>, QImage> stamps_;
};

} // namespace report::draw
