#pragma once
// The report's chart on screen: the same drawing code as the report's page,
// at the window's size; hovering a point shows its row's figures, clicking it
// tells which row it is. The curves are drawn into an image on a thread of
// their own (a long run's chart takes seconds to stroke); the window shows the
// last image meanwhile, and draws the marks of the current row over it. Its
// text has the window's size, whatever the chart's: the chart is drawn at the
// scale that makes the page's 7-point labels as large as the window's font.

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "background_run.h"

class QPainter;

namespace report {
class Chart;
}

namespace curveui {

// Chart units to pixels in `widget`: by the window's font, not by the chart's size.
qreal chartScale(const QWidget& widget);

class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);
    ~ChartView() override;

    // The rows are shared with the run that made them, not copied (none: no rows).
    void setRows(std::shared_ptr<const ChartRows> rows);
    const ChartRows& rows() const { return *rows_; }
    // The table row (data record) of the point at `position`, if there is one.
    std::optional<std::size_t> recordAt(QPointF position) const;
    // The table's current row: marked on each of its points the chart has.
    void setCurrentRecord(std::optional<std::size_t> record);
    std::optional<std::size_t> currentRecord() const { return current_; }
    // The current row's points, in the widget's coordinates: each has a mark (two closer
    // than a mark's ring share one).
    std::vector<QPointF> markedPoints() const;
    // The text a hover over the row's point shows.
    QString figuresOf(std::size_t chartRow) const;
    // Whether the image on screen is the chart of the rows and the size it has now.
    bool drawn() const;
    // Chart units to pixels: by the window's font, not by the chart's size.
    qreal scale() const;

signals:
    void chartDrawn(); // an image of the chart has come from the thread drawing it
    void recordClicked(std::size_t record);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRectF chartBox() const;
    std::optional<std::size_t> chartRowAt(QPointF position) const;
    // Starts drawing the chart at the present size, unless it is drawn or being drawn.
    void draw();
    void drawingDone(std::uint64_t generation, QImage image);
    std::optional<std::size_t> currentChartRow() const;
    static void drawSelectionMark(QPainter& painter, QPointF at);

    std::shared_ptr<const ChartRows> rows_ = std::make_shared<const ChartRows>();
    std::shared_ptr<const report::Chart> chart_; // read by the drawing thread too
    std::uint64_t generation_ = 0;               // of the rows: one more at each setRows
    QImage image_;                               // the last drawn
    std::uint64_t imageGeneration_ = 0;
    std::thread drawing_;
    bool drawingBusy_ = false;
    std::optional<std::size_t> current_;
};

} // namespace curveui
