#pragma once
// The corrected curves of several runs on one chart, to compare them: Peo, Meo
// and beo (where a run has it) in panels of their own against one n axis, each
// run in a style of its own (colour, dash pattern and marker shape, so that it
// reads in black and white) and a legend naming the runs; the measured Pe, Me
// and be on request, thin, with open markers, in the run's style. Each sweep of
// a run (n falling or repeating starts one) is a line of its own, unless sorted
// by n; a failed row leaves a gap in the run's lines. Like the chart of one run
// (chart.h) it knows nothing of pages or windows: it draws into any painter.
//
//     report::OverlayChart chart(base.format);
//     chart.add("before", beforeRows, before.format);
//     chart.add("after", afterRows, after.format);
//     chart.draw(painter, QRectF(0, 0, width(), height()));
//     if (auto hit = chart.rowAt(box, event->position())) ... hit->run, hit->row
//
// Sizes are in the painter's units, which are points on a page, as for Chart.

#include <QPointF>
#include <QRectF>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/number_format.h"
#include "report.h"

class QPainter;

namespace report {

namespace draw {
class Canvas;
}

class OverlayChart {
public:
    // The axes' labels in `format`'s decimal mark (the base run's).
    explicit OverlayChart(const calc::NumberFormat& format);
    ~OverlayChart();
    OverlayChart(OverlayChart&&) noexcept;
    OverlayChart& operator=(OverlayChart&&) noexcept;

    // Adds a run, named so in the legend, its rows in file order read with its
    // own decimal mark; the chart keeps what it needs of them. Returns the
    // run's index, which is also its style: the n-th run added keeps the n-th
    // style whether the others are shown or not.
    std::size_t add(std::string name, const std::vector<Row>& rows,
                    const calc::NumberFormat& format);
    // A run left out of the drawing and the legend (a window's unchecked run).
    void setShown(std::size_t run, bool shown);
    // The measured curves beside the corrected ones.
    void showMeasured(bool show = true);
    // Each run one line sorted by n instead of its sweeps in file order.
    void sortByN();
    // The axes end a little beyond the data, not at round numbers (a window's chart).
    void fitAxesToData();

    std::size_t runs() const;
    // No shown run has a corrected Peo, Meo or beo: nothing to draw.
    bool empty() const;
    // The height the chart takes at `width` with its panels at their page sizes.
    double naturalHeight(double width) const;

    void draw(QPainter& painter, const QRectF& box) const;
    // Draws (or with no painter, only measures) into the report's canvas.
    void draw(draw::Canvas& canvas, const QRectF& box) const;

    // A row of a run: the run's index and the row's in the rows it was added with.
    struct RunRow {
        std::size_t run = 0, row = 0;
        bool operator==(const RunRow&) const = default;
    };
    // The row whose point lies nearest to `position` within a few units of its
    // marker, on a chart drawn into `box`; none when no point is that close.
    std::optional<RunRow> rowAt(const QRectF& box, QPointF position) const;
    // Where the row's points lie on a chart drawn into `box`, those it has.
    std::vector<QPointF> pointsOf(const QRectF& box, RunRow row) const;

    // The run's key as the legend draws it, a short line with its dash pattern
    // and marker, centred in `box`: for a list of the runs beside the chart.
    static void drawKey(QPainter& painter, const QRectF& box, std::size_t run);

private:
    struct Data;
    std::unique_ptr<Data> d_;
};

} // namespace report
