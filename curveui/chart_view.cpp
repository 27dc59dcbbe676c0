#include "chart_view.h"

#include <QFontInfo>
#include <QHelpEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

#include "calc/extended_precision.h"
#include "chart.h"

namespace curveui {

namespace {

// the chart's tick labels are 7 units high: drawn as large as this share of the window's font
constexpr qreal kLabelUnits = 7, kLabelShare = 0.92;
// the fewest chart units the chart's height keeps (its legend, plots and n axis)
constexpr qreal kLeastUnitsHigh = 170;
// the current row's mark: a square turned on its corner round the point (a ring is
// the chart's own mark of advice), in chart units
constexpr qreal kMark = 6.5;

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setMinimumSize(320, 220);
    setAccessibleName(tr("Chart of the corrected curve"));
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

ChartView::~ChartView() {
    // what it posts after this is dropped with the widget
    if (drawing_.joinable())
        drawing_.join();
}

void ChartView::setRows(std::shared_ptr<const ChartRows> rows) {
    rows_ = rows ? std::move(rows) : std::make_shared<const ChartRows>();
    auto chart = std::make_shared<report::Chart>(rows_->rows, rows_->format);
    chart->fitAxesToData();
    chart_ = std::move(chart);
    ++generation_;
    draw();
    update();
}

bool ChartView::drawn() const {
    return !chart_ || chart_->empty() ||
           (imageGeneration_ == generation_ && image_.deviceIndependentSize() == QSizeF(size()));
}

void ChartView::draw() {
    if (drawingBusy_ || drawn() || !isVisible() || width() <= 0 || height() <= 0)
        return; // one at a time; its end starts the next if the chart has changed since
    if (drawing_.joinable())
        drawing_.join();
    drawingBusy_ = true;
    const qreal ratio = devicePixelRatioF();
    QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    drawing_ = calc::computingThread([this, chart = chart_, generation = generation_,
                                      image = std::move(image), scale = scale(),
                                      box = chartBox()]() mutable {
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(scale, scale);
            chart->draw(painter, box);
        }
        QMetaObject::invokeMethod(
            this,
            [this, generation, image = std::move(image)]() mutable {
                drawingDone(generation, std::move(image));
            },
            Qt::QueuedConnection);
    });
}

void ChartView::drawingDone(std::uint64_t generation, QImage image) {
    drawingBusy_ = false;
    image_ = std::move(image);
    imageGeneration_ = generation;
    update();
    emit chartDrawn();
    draw(); // the rows or the size may have changed meanwhile
}

void ChartView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    draw();
}

void ChartView::setCurrentRecord(std::optional<std::size_t> record) {
    current_ = record;
    update();
}

qreal chartScale(const QWidget& widget) {
    // the window's font on this screen, not the chart's size, sets the text's size;
    // a chart too low for that keeps its parts apart with smaller text
    const qreal byFont = QFontInfo(widget.font()).pixelSize() * kLabelShare / kLabelUnits;
    const qreal byHeight = (widget.height() - 8) / kLeastUnitsHigh;
    return std::max<qreal>(1.0, std::min(byFont, byHeight));
}

qreal ChartView::scale() const {
    return chartScale(*this);
}

QRectF ChartView::chartBox() const {
    // the painter is scaled by the same factor, so fonts and markers have the window's size
    const qreal s = scale();
    return QRectF(4, 4, (width() - 8) / s, (height() - 8) / s);
}

void ChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!chart_ || chart_->empty()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect(), Qt::AlignCenter,
                         rows_->rows.empty()
                             ? tr("Open a measured curve (Ctrl+O) or drop one here.")
                             : tr("No row has a correction factor."));
        return;
    }
    // the last image drawn, stretched while the one for this size is on its way
    if (!image_.isNull())
        painter.drawImage(QRectF(rect()), image_);
    if (!drawn())
        draw();
    painter.scale(scale(), scale());
    // the table's current row, when the chart has it: a turned square on each of its
    // points, black on a white halo, so that it reads on any curve and in grey
    if (const std::optional<std::size_t> row = currentChartRow()) {
        // points closer than a ring (Pe under Peo) share one mark
        std::vector<QPointF> drawn;
        for (const QPointF& at : chart_->pointsOf(chartBox(), *row)) {
            if (std::any_of(drawn.begin(), drawn.end(),
                            [at](QPointF other) { return QLineF(at, other).length() < kMark; }))
                continue;
            drawSelectionMark(painter, at);
            drawn.push_back(at);
        }
    }
}

void ChartView::drawSelectionMark(QPainter& painter, QPointF at) {
    const QPointF corners[] = {at + QPointF(0, -kMark), at + QPointF(kMark, 0),
                               at + QPointF(0, kMark), at + QPointF(-kMark, 0)};
    const auto mark = [&](const QPen& pen, const QBrush& brush) {
        painter.setPen(pen);
        painter.setBrush(brush);
        painter.drawPolygon(corners, 4);
    };
    mark(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin), Qt::NoBrush);
    mark(QPen(Qt::black, 1.3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin), QColor(255, 200, 0, 110));
}

std::optional<std::size_t> ChartView::currentChartRow() const {
    if (!current_)
        return std::nullopt;
    const auto found = std::lower_bound(rows_->records.begin(), rows_->records.end(), *current_);
    if (found == rows_->records.end() || *found != *current_)
        return std::nullopt;
    return static_cast<std::size_t>(found - rows_->records.begin());
}

std::vector<QPointF> ChartView::markedPoints() const {
    std::vector<QPointF> points;
    const std::optional<std::size_t> row = currentChartRow();
    if (!chart_ || !row)
        return points;
    for (const QPointF& at : chart_->pointsOf(chartBox(), *row))
        points.push_back(at * scale());
    return points;
}

std::optional<std::size_t> ChartView::chartRowAt(QPointF position) const {
    if (!chart_)
        return std::nullopt;
    return chart_->rowAt(chartBox(), position / scale());
}

std::optional<std::size_t> ChartView::recordAt(QPointF position) const {
    const std::optional<std::size_t> row = chartRowAt(position);
    if (!row)
        return std::nullopt;
    return rows_->records[*row];
}

QString ChartView::figuresOf(std::size_t chartRow) const {
    const report::Row& row = rows_->rows[chartRow];
    QStringList lines;
    // the table's row number, as its header shows it, then the file's line
    lines << tr("Row %1 (line %2 of the file)").arg(rows_->records[chartRow] + 1).arg(row.line);
    const auto add = [&](const char* name, const std::string& value) {
        if (!value.empty())
            lines << QStringLiteral("%1 = %2").arg(QLatin1String(name), qs(value));
    };
    add("n", row.n);
    add("Pe", row.Pe);
    add("Peo", row.Peo);
    add("Me", row.Me);
    add("Meo", row.Meo);
    add("X", row.X);
    add("U_X", row.UX);
    if (!row.advice.empty())
        lines << qs(row.advice);
    return lines.join(QLatin1Char('\n'));
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<std::size_t> row = chartRowAt(event->position());
    setCursor(row ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (row)
        QToolTip::showText(event->globalPosition().toPoint(), figuresOf(*row), this);
    else
        QToolTip::hideText();
}

bool ChartView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<std::size_t> row = chartRowAt(help->pos()))
            QToolTip::showText(help->globalPos(), figuresOf(*row), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void ChartView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (const std::optional<std::size_t> record = recordAt(event->position())) {
        current_ = record;
        update();
        emit recordClicked(*record);
    }
}

} // namespace curveui
