#pragma once
// The runs' corrected curves overlaid in the window: the report's overlay
// chart (each run in a style of its own, a legend naming them) of the checked
// runs, at the window's size and with its text as large as the window's font,
// as the chart of a single run is; hovering a point names its run and its
// figures.

#include <QWidget>

#include <memory>

namespace report {
class OverlayChart;
}

namespace curveui {

class RunList;

class OverlayView : public QWidget {
    Q_OBJECT
public:
    explicit OverlayView(RunList& runs, QWidget* parent = nullptr);
    ~OverlayView() override;

    // Draws the checked runs' curves as they are now.
    void refresh();
    // The chart drawn; none before two runs have results.
    const report::OverlayChart* chart() const { return chart_.get(); }
    // The runs (of the list) in the chart, by the chart's index.
    const std::vector<std::size_t>& chartRuns() const { return chartRuns_; }
    // The text a hover over the point at `position` shows; empty where there is none.
    QString figuresAt(QPointF position) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRectF chartBox() const;

    RunList& runs_;
    std::unique_ptr<report::OverlayChart> chart_;
    std::vector<std::size_t> chartRuns_;
};

} // namespace curveui
