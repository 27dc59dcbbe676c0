/*
 * Draws a RunList's corrected curves as one overlay chart inside a widget and answers hovers over
 * it. refresh() rebuilds a report::OverlayChart from the list and records, in chartRuns_, which
 * list index each chart index came from. paintEvent draws that chart scaled into chartBox(), and
 * figuresAt maps a hover position back through the same box and scale to a run and a row. The
 * chart is a snapshot: changes to the list show only after refresh() is called again.
 */
#include "overlay_view.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "chart_view.h"
#include "overlay_chart.h"
#include "qt_text.h"
#include "run_list.h"

namespace curveui {

// A white window colour with autofill keeps the chart on white whatever the desktop's palette.
OverlayView::OverlayView(RunList& runs, QWidget* parent) : QWidget(parent), runs_(runs) {
    setObjectName(QStringLiteral("overlay"));
    setAccessibleName(tr("Chart of the runs' corrected curves"));
    setMinimumHeight(160);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

OverlayView::~OverlayView() = default;

void OverlayView::refresh() {
    chart_.reset();
    chartRuns_.clear();
    const std::vector<std::size_t> compared = runs_.compared();
    // With fewer than two compared runs, or a base run without corrected figures, no chart is
    // built; the chart takes its number format from the base run.
    if (compared.size() < 2 || !runs_.at(runs_.base()).corrected) {
        update();
        return;
    }
    // every run keeps its style, by its place in the list, whether it is checked or not
    auto chart = std::make_unique<report::OverlayChart>(runs_.at(runs_.base()).corrected->format);
    std::vector<std::size_t> all(runs_.size());
    for (std::size_t run = 0; run < all.size(); ++run)
        all[run] = run;
    const std::vector<std::string> names = runs_.namesOf(all);
    for (std::size_t run = 0; run < runs_.size(); ++run) {
        const RunList::Entry& entry = runs_.at(run);
        // A run without corrected figures is still added, with no rows and a default format, so
        // the chart's indices stay in step with the list; it is added hidden.
        static const std::vector<report::Row> none;
        const std::vector<report::Row>& rows = entry.corrected ? entry.corrected->rows : none;
        const std::size_t added = chart->add(
            names[run], rows, entry.corrected ? entry.corrected->format : calc::NumberFormat{});
        chart->setShown(added, entry.checked && entry.corrected);
        // chartRuns_[k] is the list index of chart entry k; here every run is added in order.
        chartRuns_.push_back(run);
    }
    chart->fitAxesToData();
    chart_ = std::move(chart);
    update();
}

QRectF OverlayView::chartBox() const {
    const qreal s = chartScale(*this);
    // A 4-pixel margin on each side. Width and height are divided by the scale because paintEvent
    // scales the painter by it before drawing; a widget 808 pixels wide at scale 2 gives a box 400
    // units wide.
    return QRectF(4, 4, (width() - 8) / s, (height() - 8) / s);
}

void OverlayView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!chart_ || chart_->empty()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect(), Qt::AlignCenter, tr("No run compared has corrected figures yet."));
        return;
    }
    const qreal s = chartScale(*this);
    painter.scale(s, s);
    chart_->draw(painter, chartBox());
}

QString OverlayView::figuresAt(QPointF position) const {
    if (!chart_)
        return {};
    const std::optional<report::OverlayChart::RunRow> hit =
        chart_->rowAt(chartBox(), position / chartScale(*this));
    // Each index is checked before use, because the list may have changed since refresh().
    if (!hit || hit->run >= chartRuns_.size())
        return {};
    const RunList::Entry& entry = runs_.at(chartRuns_[hit->run]);
    if (!entry.corrected || hit->row >= entry.corrected->rows.size())
        return {};
    const report::Row& row = entry.corrected->rows[hit->row];
    // The run's name and the row's line in its file come first, then only those of n, Peo, Meo and
    // beo that hold a value.
    QStringList lines{RunList::nameOf(entry.path), tr("Line %1 of the file").arg(row.line)};
    const auto add = [&](const char* name, const std::string& value) {
        if (!value.empty())
            lines << QStringLiteral("%1 = %2").arg(QLatin1String(name), qs(value));
    };
    add("n", row.n);
    add("Peo", row.Peo);
    add("Meo", row.Meo);
    add("beo", row.beo);
    return lines.join(QLatin1Char('\n'));
}

bool OverlayView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = figuresAt(help->pos());
        if (!text.isEmpty())
            QToolTip::showText(help->globalPos(), text, this);
        else
            QToolTip::hideText();
        // The tooltip event is taken either way; an empty text hides any tip already shown.
        return true;
    }
    return QWidget::event(event);
}

} // namespace curveui
