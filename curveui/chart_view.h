#pragma once
// The report's chart on screen: the same drawing code as the report's page,
// at the window's size; hovering a point shows its row's figures, clicking it
// tells which row it is.

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

#include "background_run.h"

class QPainter;

namespace report {
class Chart;
}

namespace curveui {

class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);
    ~ChartView() override;

    void setRows(ChartRows rows);
    const ChartRows& rows() const { return rows_; }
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

signals:
    void recordClicked(std::size_t record);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRectF chartBox() const;
    std::optional<std::size_t> chartRowAt(QPointF position) const;
    std::optional<std::size_t> currentChartRow() const;
    static void drawSelectionMark(QPainter& painter, QPointF at);

    ChartRows rows_;
    std::unique_ptr<report::Chart> chart_;
    std::optional<std::size_t> current_;
};

} // namespace curveui
