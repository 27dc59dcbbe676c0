#pragma once
// The chart of a corrected curve, the same on a report's page and in a window:
// power Pe (dashed) and Peo (solid) on the left axis, torque Me and Meo on the
// right one, against the speed n; below them the correction factor X with the
// band 0.9 <= X <= 1.1; the ± U bands when the run had uncertainties. Each
// sweep (n falling or repeating starts one) is a line of its own in file
// order, unless sorted by n; a failed row leaves a gap in the corrected lines;
// a row with advice has a ring on X; markers closer than a marker's width to
// one already drawn are left out. Knows nothing of pages or printers: it
// draws into any painter and box.
//
//     report::Chart chart(rows, run.format);
//     chart.draw(painter, QRectF(0, 0, width(), height()));    // in paintEvent
//     if (auto i = chart.rowAt(box, event->position())) ...     // hover, click
//
// Sizes (fonts 7 to 8, markers, margins) are in the painter's units, which are
// points on a page; a window that wants the page's look at a zoom scales its
// painter and divides its box by the same factor. The words are in the language
// chosen with words::use(). Several runs on one chart: overlay_chart.h.

#include <QPointF>
#include <QRectF>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "calc/number_format.h"
#include "report.h"

class QPainter;

namespace report {

namespace draw {
class Canvas;
}

class Chart {
public:
    // The rows in file order, read with the run's decimal mark; the chart
    // keeps what it needs of them, so `rows` may go once it is made.
    Chart(const std::vector<Row>& rows, const calc::NumberFormat& format, bool sortByN = false);
    // An empty chart for rows that come one at a time; add() them in file order.
    explicit Chart(const calc::NumberFormat& format);
    void add(const Row& row);
    // One line sorted by n instead of the sweeps in file order.
    void sortByN();
    // The n, power and torque axes end a little beyond the data instead of at
    // round numbers (a curve from 1000 to 6000 r/min is not drawn from 0), as a
    // window wants them; the report's pages keep round ends.
    void fitAxesToData();
    ~Chart();
    Chart(Chart&&) noexcept;
    Chart& operator=(Chart&&) noexcept;

    // No row has a correction factor: nothing to draw.
    bool empty() const;

    // The height the chart takes at `width` when its plots have their page
    // sizes; any other height makes the plots taller or shorter.
    double naturalHeight(double width) const;

    // Draws the legend, the plots and their axes into `box`.
    void draw(QPainter& painter, const QRectF& box) const;

    // The index in the constructor's `rows` of the row whose point lies
    // nearest to `position`, within a few units of its marker, on a chart
    // drawn into `box`; none when no point is that close.
    std::optional<std::size_t> rowAt(const QRectF& box, QPointF position) const;

    // Where the row's points (index as above) lie on a chart drawn into `box`:
    // on X, and on Pe, Peo, Me and Meo where the chart draws them; only those
    // the row has a figure for.
    std::vector<QPointF> pointsOf(const QRectF& box, std::size_t row) const;

    // The rows (indices as above) whose X marker is drawn in `box`, and those
    // with a ring for their advice.
    std::vector<std::size_t> markedRows(const QRectF& box) const;
    std::vector<std::size_t> ringedRows() const;

    // Draws (or with no painter, only measures) into the report's canvas,
    // which records every text box.
    void draw(draw::Canvas& canvas, const QRectF& box) const;

private:
    struct Data;
    std::unique_ptr<Data> d_;
};

} // namespace report
