// The chart drawn into pixels the cheap way is the picture its paths make: lines
// thinned to pixel columns keep each column's extent, dashes keep their pattern, and a
// whole chart drawn into an image matches the same chart's paths replayed into one.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <cmath>
#include <string>
#include <vector>

#include "chart.h"
#include "chart_raster.h"

namespace {

using report::draw::dashedSegments;
using report::draw::thinnedToColumns;

TEST(ChartRaster, AColumnKeepsItsFirstLowestHighestAndLastPoint) {
    // a zigzag of 40 points within one pixel column, then one point a column
    std::vector<QPointF> line;
    line.emplace_back(10.01, 12.0);
    for (int i = 1; i < 40; ++i)
        line.emplace_back(10.01 + i * 0.02, i % 2 ? 5.0 + i * 0.1 : 20.0 - i * 0.1);
    for (int i = 1; i <= 5; ++i)
        line.emplace_back(11.5 + i, 7.0);
    const std::vector<QPointF> kept = thinnedToColumns(line);
    ASSERT_EQ(kept.size(), 4u + 5u);
    EXPECT_EQ(kept[0], line[0]);
    EXPECT_EQ(kept[1], line[1]);  // the lowest y, 5.1, comes second
    EXPECT_EQ(kept[2], line[2]);  // then the highest, 19.8
    EXPECT_EQ(kept[3], line[39]); // and the column's last
    EXPECT_EQ(kept[8], line.back());
    // a line with a point to a column is left as it is
    const std::vector<QPointF> sparse(line.begin() + 40, line.end());
    EXPECT_EQ(thinnedToColumns(sparse), sparse);
}

TEST(ChartRaster, DashesFollowTheirPatternAcrossCornersAndRestartWithEachLine) {
    // width 2, pattern 4 on, 2.5 off: dashes of 8 and gaps of 5, across a corner at 10
    const std::vector<QPointF> line{{0, 0}, {10, 0}, {10, 16}};
    const std::vector<QLineF> pieces = dashedSegments(line, 2, {4.0, 2.5});
    qreal drawn = 0;
    for (const QLineF& piece : pieces)
        drawn += piece.length();
    // 0-8 on, 8-13 off (the corner at 10 inside the gap), 13-21 on, 21-26 off: 16 drawn
    EXPECT_NEAR(drawn, 16, 1e-9);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], QLineF(QPointF(0, 0), QPointF(8, 0)));
    EXPECT_EQ(pieces[1], QLineF(QPointF(10, 3), QPointF(10, 11)));
    // solid: each segment, lengthened into a right-angled bend by half the width
    const std::vector<QLineF> solid = dashedSegments(line, 2, {});
    ASSERT_EQ(solid.size(), 2u);
    EXPECT_EQ(solid[0], QLineF(QPointF(0, 0), QPointF(11, 0)));
    EXPECT_EQ(solid[1], QLineF(QPointF(10, -1), QPointF(10, 16)));
    // a straight run needs no lengthening; a repeated point is no segment
    const std::vector<QLineF> straight = dashedSegments({{0, 0}, {5, 0}, {5, 0}, {9, 0}}, 2, {});
    ASSERT_EQ(straight.size(), 2u);
    EXPECT_NEAR(straight[0].p2().x(), 5, 1e-9);
    EXPECT_NEAR(straight[1].p1().x(), 5, 1e-9);
    EXPECT_TRUE(dashedSegments({{3, 3}}, 2, {4.0, 2.5}).empty());
}

// A logged run of sweeps with uncertainties and advice, as report rows.
std::vector<report::Row> sweeps(int sweepCount, int perSweep) {
    std::vector<report::Row> rows;
    for (int s = 0; s < sweepCount; ++s)
        for (int i = 0; i < perSweep; ++i) {
            report::Row row;
            row.line = rows.size() + 2;
            const double n = 1000 + 3000.0 * i / perSweep;
            const double power = 40 + 0.03 * (n - 1000) - 1e-5 * (n - 2500) * (n - 2500) + s;
            const double torque = 9549 * power / n;
            row.n = std::to_string(n);
            row.Pe = std::to_string(power);
            row.Peo = std::to_string(power * 1.03);
            row.Me = std::to_string(torque);
            row.Meo = std::to_string(torque * 1.03);
            row.X = std::to_string(1.03 + 0.01 * std::sin(i * 0.7));
            row.UX = "0.012";
            row.UPeo = std::to_string(power * 0.012);
            row.UMeo = std::to_string(torque * 0.012);
            row.be = std::to_string(230 + 0.00002 * (n - 2200) * (n - 2200));
            row.beo = std::to_string(225 + 0.00002 * (n - 2200) * (n - 2200));
            if (i % 9 == 4) {
                row.advice = "t outside 10 to 40 °C";
                row.notes.add(curve::Advice::IntakeOutsideRange);
            }
            rows.push_back(std::move(row));
        }
    return rows;
}

// The chart into an image of pixels, or as paths replayed into one.
QImage drawn(const report::Chart& chart, QSize size, qreal scale, bool asPaths) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const QRectF box(4, 4, (size.width() - 8) / scale, (size.height() - 8) / scale);
    QPicture paths;
    QPainter painter;
    if (asPaths)
        painter.begin(&paths);
    else
        painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    chart.draw(painter, box);
    painter.end();
    if (asPaths) {
        QPainter replay(&image);
        replay.setRenderHint(QPainter::Antialiasing);
        paths.play(&replay);
    }
    return image;
}

// The mean grey of each square of `side` pixels: what the eye sees of a part of a
// picture, whatever the part's antialiasing, within a pixel of where it is.
std::vector<double> tiles(const QImage& image, int side) {
    const int across = image.width() / side, down = image.height() / side;
    std::vector<double> means(std::size_t(across) * std::size_t(down));
    for (int y = 0; y < down * side; ++y)
        for (int x = 0; x < across * side; ++x)
            means[std::size_t(y / side) * std::size_t(across) + std::size_t(x / side)] +=
                qGray(image.pixel(x, y)) / double(side * side);
    return means;
}

TEST(ChartRaster, AChartInPixelsIsThePictureOfItsPaths) {
    struct Case {
        int sweeps, perSweep;
        qreal scale;
    };
    for (const Case c : {Case{1, 12, 1.0}, Case{1, 60, 1.7}, Case{40, 100, 1.7}}) {
        const report::Chart chart(sweeps(c.sweeps, c.perSweep), calc::NumberFormat{});
        const QSize size(900, 520);
        const QImage pixels = drawn(chart, size, c.scale, false);
        const QImage paths = drawn(chart, size, c.scale, true);
        // no part of the picture differs to the eye
        const std::vector<double> a = tiles(pixels, 12), b = tiles(paths, 12);
        double most = 0, sum = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            most = std::max(most, std::abs(a[i] - b[i]));
            sum += std::abs(a[i] - b[i]);
        }
        // of 255 greys: a line or mark missing or out of place is more
        EXPECT_LT(sum / double(a.size()), 1.0) << c.sweeps << " × " << c.perSweep;
        EXPECT_LT(most, 24) << c.sweeps << " × " << c.perSweep;
    }
}

} // namespace
