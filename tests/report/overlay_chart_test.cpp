// The chart of several runs: each run told apart without colour (its own dash
// pattern and marker in the SVG), named in the legend, its points found again
// under the pointer; the measured curves only on request.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "canvas.h"
#include "overlay_chart.h"

namespace {

// A run of `count` rows from 1000 r/min in steps of 500, its power and torque
// scaled by `scale`; the fourth row failed.
std::vector<report::Row> runRows(std::size_t count, double scale, bool withFuel) {
    std::vector<report::Row> rows;
    for (std::size_t i = 0; i < count; ++i) {
        report::Row row;
        row.line = i + 2;
        row.n = std::to_string(1000 + 500 * i);
        const double Pe = (20.0 + 9.0 * double(i)) * scale;
        row.Pe = std::to_string(Pe);
        row.Peo = std::to_string(Pe * 1.03);
        row.Me = std::to_string((180.0 + 3.0 * double(i)) * scale);
        row.Meo = std::to_string((180.0 + 3.0 * double(i)) * scale * 1.03);
        row.X = "1.03";
        if (withFuel) {
            row.be = std::to_string(260.0 * scale - double(i));
            row.beo = std::to_string(252.0 * scale - double(i));
        }
        if (i == 3) {
            row = report::Row{};
            row.line = i + 2;
            row.n = std::to_string(1000 + 500 * i);
            row.error = "'3O.5' is not a valid floating point value.";
        }
        rows.push_back(row);
    }
    return rows;
}

report::OverlayChart threeRuns(const calc::NumberFormat& format) {
    report::OverlayChart chart(format);
    chart.add("before the change", runRows(9, 1.0, true), format);
    chart.add("after the change", runRows(9, 1.25, true), format);
    chart.add("rated curve", runRows(7, 0.75, false), format);
    return chart;
}

std::string svgOf(const report::OverlayChart& chart, const QRectF& box) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(box.size().toSize());
    svg.setViewBox(box);
    QPainter painter(&svg);
    chart.draw(painter, box);
    painter.end();
    return buffer.data().toStdString();
}

// For each stroke colour of the SVG: the dash patterns of its corrected lines
// ("" for solid), and the shapes of its markers (the element, and for a path
// its number of corners).
struct Strokes {
    std::map<std::string, std::set<std::string>> dashes, markers;
};

Strokes strokesOf(const std::string& svg) {
    Strokes strokes;
    static const QRegularExpression group(QStringLiteral(R"re(<g ([^>]*)>(.*?)</g>)re"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression stroke(QStringLiteral(R"re(stroke="(#[0-9a-f]{6})")re"));
    static const QRegularExpression width(QStringLiteral(R"re(stroke-width="([0-9.]+)")re"));
    static const QRegularExpression dash(QStringLiteral(R"re(stroke-dasharray="([^"]*)")re"));
    static const QRegularExpression element(QStringLiteral(R"re(<(\w+)[^>]*?(?: d="([^"]*)")?)re"));
    for (const auto& g : group.globalMatch(QString::fromStdString(svg))) {
        const QString attributes = g.captured(1);
        const std::string colour = stroke.match(attributes).captured(1).toStdString();
        const QString penWidth = width.match(attributes).captured(1);
        if (colour.empty())
            continue;
        for (const auto& e : element.globalMatch(g.captured(2))) {
            if (penWidth == QStringLiteral("1.4") && e.captured(1) == QStringLiteral("path"))
                strokes.dashes[colour].insert(dash.match(attributes).captured(1).toStdString());
            if (penWidth == QStringLiteral("0.8"))
                strokes.markers[colour].insert(
                    e.captured(1).toStdString() +
                    std::to_string(e.captured(2).count(QLatin1Char('L'))));
        }
    }
    return strokes;
}

TEST(OverlayChart, EachRunHasItsOwnDashPatternAndMarkerAndIsNamed) {
    const calc::NumberFormat format;
    const report::OverlayChart chart = threeRuns(format);
    ASSERT_FALSE(chart.empty());
    EXPECT_EQ(chart.runs(), 3u);
    const QRectF box(0, 0, 511, chart.naturalHeight(511));
    Strokes s = strokesOf(svgOf(chart, box));
    // the three runs' colours, as the chart's styles have them
    const std::vector<std::string> colours = {"#14328c", "#961414", "#146428"};
    std::set<std::string> patterns;
    std::set<std::string> markers;
    for (const std::string& c : colours) {
        // one dash pattern and one marker for every line of the run, whatever its panel
        ASSERT_EQ(s.dashes[c].size(), 1u) << c;
        ASSERT_EQ(s.markers[c].size(), 1u) << c;
        patterns.insert(*s.dashes[c].begin());
        markers.insert(*s.markers[c].begin());
    }
    EXPECT_EQ(patterns.size(), 3u) << "two runs share a dash pattern";
    EXPECT_EQ(markers.size(), 3u) << "two runs share a marker";

    report::draw::Canvas canvas(nullptr);
    chart.draw(canvas, box);
    // the legend names the runs
    const std::string svg = svgOf(chart, box);
    for (const char* name : {"before the change", "after the change", "rated curve"})
        EXPECT_NE(svg.find(name), std::string::npos) << name;
    // texts may touch, not cover each other
    const std::vector<QRectF>& boxes = canvas.boxes().front();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(boxes[i]))
            << i << ": " << boxes[i].x() << " " << boxes[i].y() << " " << boxes[i].width() << " "
            << boxes[i].height();
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const QRectF overlap = boxes[i].intersected(boxes[j]);
            EXPECT_FALSE(overlap.width() > 0.3 && overlap.height() > 0.3) << i << " " << j;
        }
    }
}

// The measured curves are drawn only on request, thinner, with open markers.
TEST(OverlayChart, MeasuredCurvesOnlyOnRequest) {
    const calc::NumberFormat format;
    report::OverlayChart chart = threeRuns(format);
    const QRectF box(0, 0, 511, 420);
    const auto linesOf = [&](const std::string& svg) {
        static const QRegularExpression path(QStringLiteral("<path"));
        return QString::fromStdString(svg).count(path);
    };
    const std::string corrected = svgOf(chart, box);
    chart.showMeasured();
    const std::string both = svgOf(chart, box);
    EXPECT_GT(linesOf(both), linesOf(corrected));
    EXPECT_EQ(corrected.find("measured"), std::string::npos);
    EXPECT_NE(both.find("measured"), std::string::npos);
    EXPECT_NE(both.find("stroke-width=\"0.7\""), std::string::npos);
}

// A window finds each run's row under its point, a hidden run's never, and a
// hidden run takes no other's style.
TEST(OverlayChart, FindsEachRunsRowsUnderThePointer) {
    const calc::NumberFormat format;
    report::OverlayChart chart = threeRuns(format);
    chart.fitAxesToData();
    const QRectF box(0, 0, 800, 600);
    for (std::size_t run = 0; run < 3; ++run)
        for (std::size_t row = 0; row < 7; ++row) {
            const auto points = chart.pointsOf(box, {run, row});
            if (row == 3) { // failed: no corrected point
                EXPECT_TRUE(points.empty());
                continue;
            }
            ASSERT_FALSE(points.empty()) << run << " " << row;
            for (const QPointF& at : points) {
                const auto hit = chart.rowAt(box, at);
                ASSERT_TRUE(hit) << run << " " << row;
                EXPECT_EQ(*hit, (report::OverlayChart::RunRow{run, row}));
            }
        }
    EXPECT_FALSE(chart.rowAt(box, box.topLeft()));

    const std::string all = svgOf(chart, box);
    chart.setShown(1, false);
    const std::string two = svgOf(chart, box);
    EXPECT_EQ(two.find("after the change"), std::string::npos);
    EXPECT_EQ(two.find("#961414"), std::string::npos);
    EXPECT_NE(two.find("#146428"), std::string::npos); // the third keeps its own style
    EXPECT_TRUE(chart.pointsOf(box, {1, 0}).empty());
    chart.setShown(0, false);
    chart.setShown(2, false);
    EXPECT_TRUE(chart.empty());
}

// Many runs with long names wrap the legend; nothing overlaps, the panels stay in the box.
TEST(OverlayChart, ManyRunsWrapTheLegendWithoutOverlap) {
    const calc::NumberFormat format;
    report::OverlayChart chart(format);
    for (int i = 0; i < 9; ++i)
        chart.add("run " + std::to_string(i) + " with a long and telling name of its own",
                  runRows(9, 1.0 + 0.02 * i, i % 2 == 0), format);
    chart.showMeasured();
    const QRectF box(0, 0, 511, chart.naturalHeight(511));
    report::draw::Canvas canvas(nullptr);
    chart.draw(canvas, box);
    const std::vector<QRectF>& boxes = canvas.boxes().front();
    ASSERT_GT(boxes.size(), 20u);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(boxes[i]))
            << i << ": " << boxes[i].x() << " " << boxes[i].y() << " " << boxes[i].width() << " "
            << boxes[i].height();
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const QRectF overlap = boxes[i].intersected(boxes[j]);
            EXPECT_FALSE(overlap.width() > 0.3 && overlap.height() > 0.3) << i << " " << j;
        }
    }
    // past six runs the styles repeat their colour and dash, not their marker
    QImage key0(40, 20, QImage::Format_RGB32), key6(40, 20, QImage::Format_RGB32);
    for (auto [image, run] : {std::pair{&key0, 0}, std::pair{&key6, 6}}) {
        image->fill(Qt::white);
        QPainter painter(image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        report::OverlayChart::drawKey(painter, QRectF(0, 0, 40, 20), std::size_t(run));
    }
    EXPECT_NE(key0, key6);
}

} // namespace
