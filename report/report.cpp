#include "report.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>

#include "output.h"
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <future>
#include <memory>

#include "batch.h"
#include "calc/correction.h"
#include "calc/faults.h"
#include "calc/number_parse.h"
#include "calc/number_text.h"

namespace report {

namespace {

// Everything is laid out in points (1/72 inch) from the page's top left corner.
constexpr qreal kMarginLeft = 42;
constexpr qreal kMarginRight = 42;
constexpr qreal kMarginTop = 40;
constexpr qreal kFooterHeight = 24; // above the bottom margin: rule and page number
constexpr qreal kMarginBottom = 34;
constexpr qreal kContentWidth = kPageWidth - kMarginLeft - kMarginRight;
constexpr qreal kContentBottom = kPageHeight - kMarginBottom - kFooterHeight;

constexpr int kPngDotsPerInch = 150;
// zlib level 1: a page is mostly white, so the fastest level makes files barely larger
constexpr int kPngQuality = 80;
constexpr int kPdfDotsPerInch = 1200;

// The window's CJK face; the PDF embeds it.
const QString kFontFamily = QStringLiteral("WenQuanYi Zen Hei");

const QColor kInk(0, 0, 0);
const QColor kGrey(90, 90, 90);
const QColor kRule(150, 150, 150);
const QColor kGrid(215, 215, 215);
const QColor kStripe(243, 243, 243);
const QColor kBand(222, 222, 222);
const QColor kNoteFill(236, 236, 236);
const QColor kPowerColour(20, 50, 140);
const QColor kTorqueColour(150, 20, 20);

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Fonts are made at ten times their size and drawn scaled down: the font
// engine rounds advances to whole pixels, which at 7 px would be off by a tenth.
constexpr qreal kFontScale = 10;

QRectF scaled(const QRectF& r, qreal by) {
    return QRectF(r.x() * by, r.y() * by, r.width() * by, r.height() * by);
}

QFont fontOf(qreal size, bool bold = false) {
    QFont font(kFontFamily);
    font.setPixelSize(
        int(std::lround(size * kFontScale))); // points, since the painter works in points
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

// The page's words in the report's language.
struct Words {
    bool chinese;
    QString operator()(const char* zh, const char* en) const {
        return QString::fromUtf8(chinese ? zh : en);
    }
};

QString titleIn(const Words& w) {
    return w("发动机功率校正报告", "Engine power correction report");
}

// Read as the calculation reads it, in the run's decimal mark. For positions
// on the chart only: every figure printed is the row's own text.
std::optional<double> numberIn(const std::string& text, const calc::NumberFormat& format) {
    try {
        const auto value = static_cast<double>(calc::parseNumber(text, format));
        if (std::isfinite(value))
            return value;
    } catch (const calc::FloatingPointError&) {
        // an empty or failed figure has no place on the chart
    }
    return std::nullopt;
}

// The measures of a font of fontOf(), in points.
class Metrics {
public:
    explicit Metrics(const QFont& font) : metrics_(font) {}
    qreal horizontalAdvance(const QString& s) const {
        return metrics_.horizontalAdvance(s) / kFontScale;
    }
    qreal height() const { return metrics_.height() / kFontScale; }
    QRectF boundingRect(const QRectF& box, int flags, const QString& s) const {
        return scaled(metrics_.boundingRect(scaled(box, kFontScale), flags, s), 1 / kFontScale);
    }
    QString elidedText(const QString& s, Qt::TextElideMode mode, qreal width) const {
        return metrics_.elidedText(s, mode, width * kFontScale);
    }

private:
    QFontMetricsF metrics_;
};

// Round-number ticks: steps of 1, 2 or 5 times a power of ten.
struct Axis {
    double lo = 0, hi = 1, step = 1;
    int decimals = 0;

    double span() const { return hi - lo; }
    QString label(double v) const {
        if (std::abs(v) < step * 1e-6)
            v = 0; // no "-0"
        return QString::number(v, 'f', decimals);
    }
};

Axis niceAxis(double min, double max, int intervals) {
    if (!(max > min)) {
        const double pad = min == 0 ? 1 : std::abs(min) * 0.05;
        min -= pad;
        max += pad;
    }
    const double rough = (max - min) / intervals;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    const double norm = rough / magnitude;
    const double step = (norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 5 ? 5 : 10) * magnitude;
    Axis axis;
    axis.step = step;
    axis.lo = std::floor(min / step + 1e-9) * step;
    axis.hi = std::ceil(max / step - 1e-9) * step;
    axis.decimals = std::max(0, -int(std::floor(std::log10(step) + 1e-9)));
    return axis;
}

// Where the text goes: a painter, or nothing when only laying out. Every text
// box is recorded so that the layout can be checked for overlaps.
class Canvas {
public:
    explicit Canvas(QPainter* painter) : painter_(painter) {}

    QPainter* painter() const { return painter_; }
    std::vector<std::vector<QRectF>>& boxes() { return boxes_; }
    void beginPage() { boxes_.emplace_back(); }

    // Draws `s` in `box` with the alignment `flags`; returns the box the text takes.
    QRectF text(const QRectF& box, int flags, const QString& s, const QFont& font,
                const QColor& colour = kInk) {
        const Metrics metrics(font);
        const QRectF used = metrics.boundingRect(box, flags, s);
        if (painter_) {
            painter_->save();
            painter_->scale(1 / kFontScale, 1 / kFontScale);
            painter_->setFont(font);
            painter_->setPen(colour);
            painter_->drawText(scaled(box, kFontScale), flags, s);
            if (font.bold() && painter_->device()->devType() == QInternal::Image) {
                // the raster engine drops the synthetic bold of a scaled face
                // that has none of its own: a second stroke a little aside
                const qreal aside = font.pixelSize() * 0.035;
                painter_->drawText(scaled(box, kFontScale).translated(aside, 0), flags, s);
            }
            painter_->restore();
        }
        if (!s.isEmpty())
            boxes_.back().push_back(used);
        return used;
    }

    // Turned a quarter anticlockwise, centred on `centre`.
    void upwardText(QPointF centre, const QString& s, const QFont& font) {
        const Metrics metrics(font);
        const qreal w = metrics.horizontalAdvance(s);
        const qreal h = metrics.height();
        if (painter_) {
            painter_->save();
            painter_->translate(centre);
            painter_->rotate(-90);
            painter_->scale(1 / kFontScale, 1 / kFontScale);
            painter_->setFont(font);
            painter_->setPen(kInk);
            painter_->drawText(scaled(QRectF(-w / 2, -h / 2, w, h), kFontScale), Qt::AlignCenter,
                               s);
            painter_->restore();
        }
        boxes_.back().push_back(QRectF(centre.x() - h / 2, centre.y() - w / 2, h, w));
    }

private:
    QPainter* painter_;
    std::vector<std::vector<QRectF>> boxes_;
};

// What the page needs from the run, gathered once.
struct Model {
    const Run* run = nullptr;
    Words words{true};
    std::vector<const Row*> computed, failed, advised;
    bool hasPe = false, hasMe = false, hasFm = false, hasRegime = false;
    bool hasUX = false; // uncertainties given
    QString engines, conditions[5];
};

// A single text when every row has the same one, else the texts of the least
// and the greatest value.
QString rangeOf(const std::vector<const Row*>& rows, std::string Row::*field,
                const calc::NumberFormat& format) {
    const std::string* least = nullptr;
    const std::string* greatest = nullptr;
    double lo = 0, hi = 0;
    bool same = true;
    for (const Row* row : rows) {
        const std::string& text = row->*field;
        if (least && text != *least)
            same = false;
        const auto value = numberIn(text, format);
        if (!value)
            continue;
        if (!least || *value < lo) {
            least = &text;
            lo = *value;
        }
        if (!greatest || *value > hi) {
            greatest = &text;
            hi = *value;
        }
    }
    if (!least)
        return QStringLiteral("–");
    if (same || lo == hi)
        return qs(*least);
    return qs(*least) + QStringLiteral(" – ") + qs(*greatest);
}

int decimalsOf(const std::string& text, const calc::NumberFormat& format) {
    const auto point = text.find(format.decimalSeparator);
    if (point == std::string::npos)
        return 0;
    int digits = 0;
    for (std::size_t i = point + format.decimalSeparator.size(); i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        ++digits;
    return digits;
}

// ps = P - Pw as the calculation stores it, shown with as many decimals as the
// more precise of the two texts.
QString dryPressureRange(const std::vector<const Row*>& rows, const calc::NumberFormat& format) {
    bool any = false;
    calc::Single lo = 0, hi = 0;
    int decimals = 0;
    for (const Row* row : rows) {
        try {
            const calc::Single ps = calc::dryAirPressure(calc::parseSingle(row->P, format),
                                                         calc::parseSingle(row->Pw, format));
            if (!any || ps < lo)
                lo = ps;
            if (!any || ps > hi)
                hi = ps;
            any = true;
            decimals =
                std::max({decimals, decimalsOf(row->P, format), decimalsOf(row->Pw, format)});
        } catch (const calc::FloatingPointError&) {
            // a row that computed has texts that parse; nothing to show otherwise
        }
    }
    if (!any)
        return QStringLiteral("–");
    const QString least = qs(calc::fixedText(calc::ext(lo), decimals, format));
    const QString greatest = qs(calc::fixedText(calc::ext(hi), decimals, format));
    return least == greatest ? least : least + QStringLiteral(" – ") + greatest;
}

Model modelOf(const Run& run) {
    Model m;
    m.run = &run;
    m.words = Words{run.language == Language::Chinese};
    bool gasoline = false, diesel = false;
    for (const Row& row : run.rows) {
        (row.failed() ? m.failed : m.computed).push_back(&row);
        // the note is on intake conditions, not on how far the uncertainty can be trusted
        if (!row.failed() && !row.advice.empty() && row.advice != batch::kFirstOrderOnly)
            m.advised.push_back(&row);
        m.hasPe = m.hasPe || !row.Peo.empty();
        m.hasMe = m.hasMe || !row.Meo.empty();
        m.hasFm = m.hasFm || !row.fm.empty();
        m.hasRegime = m.hasRegime || !row.regime.empty();
        m.hasUX = m.hasUX || !row.UX.empty();
        gasoline = gasoline || row.engine == "gasoline";
        diesel = diesel || row.engine == "diesel";
    }
    const Words& w = m.words;
    QStringList engines;
    if (gasoline)
        engines << w("汽油机", "gasoline engine");
    if (diesel)
        engines << w("柴油机", "diesel engine");
    m.engines = engines.isEmpty() ? QStringLiteral("–") : engines.join(w("、", ", "));
    m.conditions[0] = rangeOf(m.computed, &Row::t, run.format);
    m.conditions[1] = rangeOf(m.computed, &Row::P, run.format);
    m.conditions[2] = rangeOf(m.computed, &Row::Pw, run.format);
    m.conditions[3] = dryPressureRange(m.computed, run.format);
    m.conditions[4] = rangeOf(m.computed, &Row::r, run.format);
    return m;
}

// A table column: its heading, unit, the row's text, and how wide it is.
struct Column {
    QString name, unit;
    std::function<QString(const Row&)> text;
    bool numeric = true;
    qreal width = 0;
};

constexpr qreal kTableFontSize = 6.5;
constexpr qreal kCellPadding = 2.2;
constexpr qreal kTableLine = 8.8;

// Lays the pages out from top to bottom, starting a page when the next piece
// does not fit; the same code draws and, with no painter, only measures.
class Pages {
public:
    Pages(const Model& model, Canvas& canvas, int pageCount)
        : m_(model), w_(model.words), canvas_(canvas), pageCount_(pageCount) {}

    std::function<void()> onNewPage; // asks the device for a fresh page, when it has pages

    int run() {
        startPage();
        header();
        conditions();
        chart();
        note();
        table();
        failures();
        signatures();
        finishPage();
        return page_;
    }

private:
    QPainter* painter() const { return canvas_.painter(); }

    void startPage() {
        ++page_;
        canvas_.beginPage();
        if (painter()) {
            painter()->fillRect(QRectF(0, 0, kPageWidth, kPageHeight), Qt::white);
        }
        y_ = kMarginTop;
        if (page_ > 1) {
            // a running head, so that a loose page still says what it belongs to
            const QFont font = fontOf(8);
            canvas_.text(QRectF(kMarginLeft, y_, kContentWidth, 12),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         title() + QStringLiteral(" · ") + inputName(), font, kGrey);
            y_ += 14;
            rule(y_, 0.5, kRule);
            y_ += 8;
        }
    }

    void finishPage() {
        const qreal top = kPageHeight - kMarginBottom - kFooterHeight + 8;
        rule(top, 0.5, kRule);
        const QFont font = fontOf(7);
        const QString left = QStringLiteral("Fenquar fenquar-batch ") + qs(m_.run->version) +
                             QStringLiteral(" · ") + inputName() + QStringLiteral(" · ") +
                             timeText();
        const QString right =
            w_("第 %1 页，共 %2 页", "Page %1 of %2").arg(page_).arg(std::max(pageCount_, page_));
        const qreal rightWidth = Metrics(font).horizontalAdvance(right) + 4;
        canvas_.text(
            QRectF(kMarginLeft, top + 4, kContentWidth - rightWidth - 8, 12),
            Qt::AlignLeft | Qt::AlignVCenter,
            Metrics(font).elidedText(left, Qt::ElideMiddle, kContentWidth - rightWidth - 8), font,
            kGrey);
        canvas_.text(QRectF(kPageWidth - kMarginRight - rightWidth, top + 4, rightWidth, 12),
                     Qt::AlignRight | Qt::AlignVCenter, right, font, kGrey);
    }

    // Starts a new page unless `height` fits below the cursor; true when it did.
    bool ensure(qreal height) {
        if (y_ + height <= kContentBottom)
            return false;
        finishPage();
        if (onNewPage)
            onNewPage();
        startPage();
        return true;
    }

    void rule(qreal y, qreal width, const QColor& colour) {
        if (!painter())
            return;
        painter()->setPen(QPen(colour, width));
        painter()->drawLine(QPointF(kMarginLeft, y), QPointF(kPageWidth - kMarginRight, y));
    }

    QString title() const { return titleIn(w_); }
    QString inputName() const {
        return m_.run->inputName == "-" ? w_("标准输入", "standard input")
                                        : QFileInfo(qs(m_.run->inputName)).fileName();
    }
    QString timeText() const {
        const QDateTime& t = m_.run->time;
        return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + t.timeZoneAbbreviation();
    }

    void heading(const QString& text) {
        const QFont font = fontOf(10, true);
        canvas_.text(QRectF(kMarginLeft, y_, kContentWidth, 14), Qt::AlignLeft | Qt::AlignVCenter,
                     text, font);
        y_ += 17;
    }

    void header() {
        canvas_.text(QRectF(kMarginLeft, y_, kContentWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
                     title(), fontOf(16, true));
        canvas_.text(QRectF(kMarginLeft, y_, kContentWidth, 22), Qt::AlignRight | Qt::AlignVCenter,
                     w_("QC/T 524-1999 等燃油量法", "QC/T 524-1999, equal-fuel-quantity method"),
                     fontOf(9), kGrey);
        y_ += 26;
        rule(y_, 1.2, kInk);
        y_ += 7;

        const QString failedText = m_.failed.empty()
                                       ? w_("%1 行", "%1 rows").arg(m_.run->rows.size())
                                       : w_("%1 行，其中 %2 行未计算", "%1 rows, %2 failed")
                                             .arg(m_.run->rows.size())
                                             .arg(m_.failed.size());
        const std::pair<QString, QString> facts[] = {
            {w_("输入文件", "Input file"), inputName()},
            {w_("运行时间", "Run at"), timeText()},
            {w_("发动机类型", "Engine"), m_.engines},
            {w_("方法", "Method"),
             w_("QC/T 524-1999，等燃油量法", "QC/T 524-1999, equal-fuel-quantity method")},
            {w_("程序", "Program"), QStringLiteral("fenquar-batch ") + qs(m_.run->version)},
            {w_("行数", "Rows"), failedText},
        };
        const QFont label = fontOf(8);
        const QFont value = fontOf(8, true);
        const qreal half = kContentWidth / 2;
        const qreal labelWidth = 58;
        for (std::size_t i = 0; i < std::size(facts); ++i) {
            const qreal x = kMarginLeft + qreal(i % 2) * half;
            const qreal rowY = y_ + qreal(i / 2) * 13;
            canvas_.text(QRectF(x, rowY, labelWidth, 12), Qt::AlignLeft | Qt::AlignVCenter,
                         facts[i].first, label, kGrey);
            canvas_.text(
                QRectF(x + labelWidth, rowY, half - labelWidth - 6, 12),
                Qt::AlignLeft | Qt::AlignVCenter,
                Metrics(value).elidedText(facts[i].second, Qt::ElideMiddle, half - labelWidth - 8),
                value);
        }
        y_ += 3 * 13 + 8;
    }

    void conditions() {
        heading(w_("进气状态", "Intake conditions"));
        const QString names[5] = {w_("进气温度 t", "intake temperature t"),
                                  w_("大气压力 P", "pressure P"),
                                  w_("水蒸气分压 Pw", "vapour pressure Pw"),
                                  w_("干空气压力 ps = P - Pw", "dry-air pressure ps = P - Pw"),
                                  w_("增压比 r", "boost ratio r")};
        const QString units[5] = {QStringLiteral("°C"), QStringLiteral("kPa"),
                                  QStringLiteral("kPa"), QStringLiteral("kPa"), QString()};
        const qreal widths[5] = {0.19, 0.19, 0.19, 0.27, 0.16};
        qreal x = kMarginLeft;
        const QFont label = fontOf(7);
        const QFont value = fontOf(9, true);
        if (painter()) {
            painter()->setPen(Qt::NoPen);
            painter()->setBrush(kStripe);
            painter()->drawRect(QRectF(kMarginLeft, y_, kContentWidth, 30));
        }
        for (int i = 0; i < 5; ++i) {
            const qreal width = widths[i] * kContentWidth;
            canvas_.text(QRectF(x + 5, y_ + 3, width - 8, 10), Qt::AlignLeft | Qt::AlignVCenter,
                         names[i], label, kGrey);
            QString text = m_.conditions[i];
            if (!units[i].isEmpty() && text != QStringLiteral("–"))
                text += QStringLiteral(" ") + units[i];
            canvas_.text(QRectF(x + 5, y_ + 14, width - 8, 13), Qt::AlignLeft | Qt::AlignVCenter,
                         text, value);
            x += width;
        }
        y_ += 30 + 12;
    }

    // --- the chart -------------------------------------------------------

    struct Point {
        double n, value;
    };
    using Series = std::vector<Point>;

    Series seriesOf(std::string Row::*field) const {
        Series series;
        for (const Row* row : m_.computed) {
            const auto n = numberIn(row->n, m_.run->format);
            const auto v = numberIn(row->*field, m_.run->format);
            if (n && v)
                series.push_back({*n, *v});
        }
        std::stable_sort(series.begin(), series.end(),
                         [](const Point& a, const Point& b) { return a.n < b.n; });
        return series;
    }

    // A corrected figure's spread, value ± U, for the rows that have both.
    struct BandPoint {
        double n, lo, hi;
    };
    using Band = std::vector<BandPoint>;

    Band bandOf(std::string Row::*field, std::string Row::*U) const {
        Band band;
        for (const Row* row : m_.computed) {
            const auto n = numberIn(row->n, m_.run->format);
            const auto v = numberIn(row->*field, m_.run->format);
            const auto u = numberIn(row->*U, m_.run->format);
            if (n && v && u)
                band.push_back({*n, *v - *u, *v + *u});
        }
        std::stable_sort(band.begin(), band.end(),
                         [](const BandPoint& a, const BandPoint& b) { return a.n < b.n; });
        return band;
    }

    static void extend(const Band& b, double& lo, double& hi) {
        for (const BandPoint& p : b) {
            lo = std::min(lo, p.lo);
            hi = std::max(hi, p.hi);
        }
    }

    // A light tint of the curve's colour between thin dotted bounds, so that it
    // still reads in black and white; under the curve, which is drawn after it.
    static QColor tintOf(const QColor& colour) {
        QColor tint = colour;
        tint.setAlphaF(0.18f);
        return tint;
    }
    static QPen boundPen(const QColor& colour) {
        QPen pen(colour, 0.5);
        pen.setDashPattern({1.0, 1.6});
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    }

    void drawBand(const Band& b, const QRectF& plot, const Axis& nAxis, const Axis& yAxis,
                  const QColor& colour) {
        if (!painter() || b.empty())
            return;
        const auto at = [&](double n, double v) {
            return QPointF(plot.left() + (n - nAxis.lo) / nAxis.span() * plot.width(),
                           plot.bottom() - (v - yAxis.lo) / yAxis.span() * plot.height());
        };
        if (b.size() == 1) { // a lone point: an error bar
            painter()->setPen(QPen(colour, 0.6));
            painter()->drawLine(at(b[0].n, b[0].lo), at(b[0].n, b[0].hi));
            return;
        }
        QPainterPath upper(at(b.front().n, b.front().hi)), lower(at(b.front().n, b.front().lo));
        for (std::size_t i = 1; i < b.size(); ++i) {
            upper.lineTo(at(b[i].n, b[i].hi));
            lower.lineTo(at(b[i].n, b[i].lo));
        }
        QPainterPath area = upper;
        for (std::size_t i = b.size(); i-- > 0;)
            area.lineTo(at(b[i].n, b[i].lo));
        area.closeSubpath();
        painter()->setPen(Qt::NoPen);
        painter()->setBrush(tintOf(colour));
        painter()->drawPath(area);
        painter()->setPen(boundPen(colour));
        painter()->setBrush(Qt::NoBrush);
        painter()->drawPath(upper);
        painter()->drawPath(lower);
    }

    enum class Marker { Circle, Square, Diamond };

    void drawMarker(QPointF at, Marker marker, qreal size, const QColor& colour, bool filled) {
        QPainter* p = painter();
        p->setPen(QPen(colour, 0.8));
        p->setBrush(filled ? QBrush(colour) : QBrush(Qt::white));
        const qreal h = size / 2;
        switch (marker) {
        case Marker::Circle:
            p->drawEllipse(at, h, h);
            break;
        case Marker::Square:
            p->drawRect(QRectF(at.x() - h * 0.9, at.y() - h * 0.9, size * 0.9, size * 0.9));
            break;
        case Marker::Diamond: {
            const QPointF pts[] = {{at.x(), at.y() - h * 1.2},
                                   {at.x() + h * 1.2, at.y()},
                                   {at.x(), at.y() + h * 1.2},
                                   {at.x() - h * 1.2, at.y()}};
            p->drawPolygon(pts, 4);
            break;
        }
        }
    }

    void drawSeries(const Series& s, const QRectF& plot, const Axis& nAxis, const Axis& yAxis,
                    const QColor& colour, bool dashed, Marker marker, qreal markerSize) {
        if (!painter() || s.empty())
            return;
        const auto at = [&](const Point& p) {
            return QPointF(plot.left() + (p.n - nAxis.lo) / nAxis.span() * plot.width(),
                           plot.bottom() - (p.value - yAxis.lo) / yAxis.span() * plot.height());
        };
        QPainterPath path(at(s.front()));
        for (std::size_t i = 1; i < s.size(); ++i)
            path.lineTo(at(s[i]));
        QPen pen(colour, dashed ? 1.1 : 1.5);
        if (dashed)
            pen.setDashPattern({4.0, 2.5});
        pen.setCapStyle(Qt::FlatCap);
        painter()->setPen(pen);
        painter()->setBrush(Qt::NoBrush);
        painter()->drawPath(path);
        for (const Point& p : s)
            drawMarker(at(p), marker, markerSize, colour, !dashed);
    }

    // Vertical ticks and grid of one axis; labels on the left or the right.
    void yTicks(const QRectF& plot, const Axis& axis, bool left, bool grid) {
        const QFont font = fontOf(7);
        for (double v = axis.lo; v <= axis.hi + axis.step * 1e-6; v += axis.step) {
            const qreal y = plot.bottom() - (v - axis.lo) / axis.span() * plot.height();
            if (painter()) {
                if (grid) {
                    painter()->setPen(QPen(kGrid, 0.4));
                    painter()->drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
                }
                painter()->setPen(QPen(kInk, 0.6));
                const qreal x = left ? plot.left() : plot.right();
                painter()->drawLine(QPointF(x, y), QPointF(left ? x - 3 : x + 3, y));
            }
            const QRectF box = left ? QRectF(plot.left() - 40, y - 5, 36, 10)
                                    : QRectF(plot.right() + 4, y - 5, 36, 10);
            canvas_.text(box, (left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                         axis.label(v), font);
        }
    }

    void nGrid(const QRectF& plot, const Axis& axis, bool labels) {
        const QFont font = fontOf(7);
        for (double v = axis.lo; v <= axis.hi + axis.step * 1e-6; v += axis.step) {
            const qreal x = plot.left() + (v - axis.lo) / axis.span() * plot.width();
            if (painter()) {
                painter()->setPen(QPen(kGrid, 0.4));
                painter()->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
                painter()->setPen(QPen(kInk, 0.6));
                painter()->drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 3));
            }
            if (labels)
                canvas_.text(QRectF(x - 25, plot.bottom() + 4, 50, 10), Qt::AlignCenter,
                             axis.label(v), font);
        }
    }

    void frame(const QRectF& plot) {
        if (!painter())
            return;
        painter()->setPen(QPen(kInk, 0.8));
        painter()->setBrush(Qt::NoBrush);
        painter()->drawRect(plot);
    }

    // The n axis with as many round ticks as fit under their labels.
    Axis nAxisFor(double lo, double hi, qreal width) const {
        const Metrics metrics(fontOf(7));
        for (int intervals = 10; intervals > 1; --intervals) {
            const Axis axis = niceAxis(lo, hi, intervals);
            const qreal spacing = width * axis.step / axis.span();
            const qreal label = std::max(metrics.horizontalAdvance(axis.label(axis.lo)),
                                         metrics.horizontalAdvance(axis.label(axis.hi)));
            if (spacing > label * 1.6)
                return axis;
        }
        return niceAxis(lo, hi, 1);
    }

    static void extend(const Series& s, double& lo, double& hi) {
        for (const Point& p : s) {
            lo = std::min(lo, p.value);
            hi = std::max(hi, p.value);
        }
    }

    // A legend entry: a piece of line with its marker, and the words.
    qreal legendEntry(qreal x, qreal y, const QString& text, const QColor& colour, bool dashed,
                      Marker marker) {
        const QFont font = fontOf(7);
        if (painter()) {
            QPen pen(colour, dashed ? 1.1 : 1.5);
            if (dashed)
                pen.setDashPattern({4.0, 2.5});
            pen.setCapStyle(Qt::FlatCap);
            painter()->setPen(pen);
            painter()->drawLine(QPointF(x, y), QPointF(x + 22, y));
            drawMarker(QPointF(x + 11, y), marker, 4, colour, !dashed);
        }
        const QRectF used = canvas_.text(QRectF(x + 26, y - 5, 200, 10),
                                         Qt::AlignLeft | Qt::AlignVCenter, text, font);
        return x + 26 + used.width() + 14;
    }

    void chart() {
        const Series x = seriesOf(&Row::X);
        if (x.empty())
            return; // no point to draw: every row failed
        const bool curves = m_.hasPe || m_.hasMe;
        const qreal mainHeight = curves ? 172 : 0;
        const qreal xHeight = curves ? 78 : 150;
        const qreal total =
            17 + 16 + (m_.hasUX ? 11 : 0) + mainHeight + (curves ? 10 : 0) + xHeight + 32;
        ensure(total);
        heading(curves ? w_("校正曲线", "Corrected curve") : w_("校正系数", "Correction factor"));

        const qreal left = kMarginLeft + 46, right = kPageWidth - kMarginRight - (curves ? 46 : 14);
        const qreal width = right - left;

        double nLo = 0, nHi = 0;
        bool anyN = false;
        for (const Row* row : m_.computed)
            if (const auto n = numberIn(row->n, m_.run->format)) {
                nLo = anyN ? std::min(nLo, *n) : *n;
                nHi = anyN ? std::max(nHi, *n) : *n;
                anyN = true;
            }
        const Axis nAxis = nAxisFor(nLo, nHi, width);
        const qreal markerSize = m_.computed.size() > 80 ? 2.2 : 4.2;

        // the legend, one line above the plots
        qreal lx = left;
        const qreal ly = y_ + 6;
        if (m_.hasPe) {
            lx = legendEntry(lx, ly, w_("Pe 实测", "Pe measured"), kPowerColour, true,
                             Marker::Circle);
            lx = legendEntry(lx, ly, w_("Peo 校正", "Peo corrected"), kPowerColour, false,
                             Marker::Circle);
        }
        if (m_.hasMe) {
            lx = legendEntry(lx, ly, w_("Me 实测", "Me measured"), kTorqueColour, true,
                             Marker::Square);
            lx = legendEntry(lx, ly, w_("Meo 校正", "Meo corrected"), kTorqueColour, false,
                             Marker::Square);
        }
        lx = legendEntry(lx, ly, QStringLiteral("X"), kInk, false, Marker::Diamond);
        if (painter()) {
            painter()->setPen(Qt::NoPen);
            painter()->setBrush(kBand);
            painter()->drawRect(QRectF(lx, ly - 4, 16, 8));
        }
        const QRectF bandText =
            canvas_.text(QRectF(lx + 20, ly - 5, 140, 10), Qt::AlignLeft | Qt::AlignVCenter,
                         w_("0.9 ≤ X ≤ 1.1", "0.9 ≤ X ≤ 1.1"), fontOf(7));
        if (m_.hasUX) {
            // on a line of its own when the first is full
            const QString text = w_("±U（k = 2）", "±U (k = 2)");
            lx = bandText.right() + 14;
            qreal uy = ly;
            if (lx + 20 + Metrics(fontOf(7)).horizontalAdvance(text) > kPageWidth - kMarginRight) {
                lx = left;
                uy += 11;
                y_ += 11;
            }
            if (painter()) {
                const QRectF swatch(lx, uy - 4, 16, 8);
                painter()->setPen(Qt::NoPen);
                painter()->setBrush(tintOf(kInk));
                painter()->drawRect(swatch);
                painter()->setPen(boundPen(kInk));
                painter()->drawLine(swatch.topLeft(), swatch.topRight());
                painter()->drawLine(swatch.bottomLeft(), swatch.bottomRight());
            }
            canvas_.text(QRectF(lx + 20, uy - 5, 160, 10), Qt::AlignLeft | Qt::AlignVCenter, text,
                         fontOf(7));
        }
        y_ += 16;

        const QFont axisFont = fontOf(8);
        if (curves) {
            const QRectF plot(left, y_, width, mainHeight);
            nGrid(plot, nAxis, false);
            // measured dashed, corrected solid, the corrected one's band below them;
            // the first pair has its axis and grid on the left, a second its axis on the right
            const auto pair = [&](std::string Row::*measured, std::string Row::*corrected,
                                  std::string Row::*U, const QString& label, const QColor& colour,
                                  Marker marker, bool onLeft) {
                const Series measuredSeries = seriesOf(measured);
                const Series correctedSeries = seriesOf(corrected);
                const Band band = bandOf(corrected, U);
                double lo = INFINITY, hi = -INFINITY;
                extend(measuredSeries, lo, hi);
                extend(correctedSeries, lo, hi);
                extend(band, lo, hi);
                const Axis axis = niceAxis(lo, hi, 6);
                yTicks(plot, axis, onLeft, onLeft);
                canvas_.upwardText(QPointF(onLeft ? kMarginLeft + 4 : kPageWidth - kMarginRight - 4,
                                           plot.center().y()),
                                   label, axisFont);
                drawBand(band, plot, nAxis, axis, colour);
                drawSeries(measuredSeries, plot, nAxis, axis, colour, true, marker, markerSize);
                drawSeries(correctedSeries, plot, nAxis, axis, colour, false, marker, markerSize);
            };
            if (m_.hasPe)
                pair(&Row::Pe, &Row::Peo, &Row::UPeo, w_("功率 Pe、Peo / kW", "power Pe, Peo / kW"),
                     kPowerColour, Marker::Circle, true);
            if (m_.hasMe)
                pair(&Row::Me, &Row::Meo, &Row::UMeo,
                     w_("转矩 Me、Meo / N·m", "torque Me, Meo / N·m"), kTorqueColour,
                     Marker::Square, !m_.hasPe);
            frame(plot);
            y_ += mainHeight + 10;
        }

        const QRectF plot(left, y_, width, xHeight);
        double lo = 0.9, hi = 1.1;
        extend(x, lo, hi);
        const Band xBand = bandOf(&Row::X, &Row::UX);
        extend(xBand, lo, hi);
        const Axis axis = niceAxis(lo - 0.02, hi + 0.02, curves ? 3 : 6);
        if (painter()) {
            const auto yOf = [&](double v) {
                return plot.bottom() - (v - axis.lo) / axis.span() * plot.height();
            };
            painter()->setPen(Qt::NoPen);
            painter()->setBrush(kBand);
            painter()->drawRect(QRectF(plot.left(), yOf(1.1), plot.width(), yOf(0.9) - yOf(1.1)));
        }
        nGrid(plot, nAxis, true);
        yTicks(plot, axis, true, true);
        if (painter()) {
            const auto yOf = [&](double v) {
                return plot.bottom() - (v - axis.lo) / axis.span() * plot.height();
            };
            QPen edge(kGrey, 0.7);
            edge.setDashPattern({2.0, 2.0});
            painter()->setPen(edge);
            painter()->drawLine(QPointF(plot.left(), yOf(0.9)), QPointF(plot.right(), yOf(0.9)));
            painter()->drawLine(QPointF(plot.left(), yOf(1.1)), QPointF(plot.right(), yOf(1.1)));
        }
        canvas_.upwardText(QPointF(kMarginLeft + 4, plot.center().y()),
                           w_("校正系数 X", "factor X"), axisFont);
        drawBand(xBand, plot, nAxis, axis, kInk);
        drawSeries(x, plot, nAxis, axis, kInk, false, Marker::Diamond, markerSize);
        if (painter()) {
            // a ring round every point outside the band
            for (const Point& p : x)
                if (p.value < 0.9 || p.value > 1.1) {
                    painter()->setPen(QPen(kInk, 0.9));
                    painter()->setBrush(Qt::NoBrush);
                    painter()->drawEllipse(
                        QPointF(plot.left() + (p.n - nAxis.lo) / nAxis.span() * plot.width(),
                                plot.bottom() - (p.value - axis.lo) / axis.span() * plot.height()),
                        markerSize + 1.5, markerSize + 1.5);
                }
        }
        frame(plot);
        y_ += xHeight + 15;
        canvas_.text(QRectF(left, y_, width, 11), Qt::AlignCenter,
                     w_("转速 n / (r/min)", "speed n / (r/min)"), axisFont);
        y_ += 11 + 12;
    }

    // --- the note on rows out of range ----------------------------------

    QString rowName(const Row& row) const { return w_("第 %1 行", "line %1").arg(row.line); }

    void noteLine(const QString& text, const QFont& font, qreal height) {
        if (ensure(height))
            heading(w_("注意（续）", "Note (continued)"));
        if (painter()) {
            painter()->setPen(Qt::NoPen);
            painter()->setBrush(kNoteFill);
            painter()->drawRect(QRectF(kMarginLeft, y_, kContentWidth, height));
            painter()->setBrush(kInk);
            painter()->drawRect(QRectF(kMarginLeft, y_, 3, height));
        }
        canvas_.text(QRectF(kMarginLeft + 10, y_, kContentWidth - 14, height),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text, font);
        y_ += height;
    }

    void note() {
        if (m_.advised.empty())
            return;
        ensure(17 + 14 + 24 + 12);
        heading(w_("注意", "Note"));
        const QFont bold = fontOf(8, true);
        const QFont plain = fontOf(8);
        const QString intro =
            w_("下列各行超出适用范围（X 在 0.9 至 1.1 之外、t 在 10 至 40 °C 之外或 ps 在 80 至 "
               "110 kPa "
               "之外）：应在试验报告和试验曲线上注明其实际进气状态。",
               "These rows lie outside the ranges of the method (X outside 0.9 to 1.1, t outside "
               "10 to 40 °C or ps outside 80 to 110 kPa): note their actual intake conditions on "
               "the test report and on the test curve.");
        const qreal introHeight =
            Metrics(bold)
                .boundingRect(QRectF(0, 0, kContentWidth - 14, 1000), Qt::TextWordWrap, intro)
                .height() +
            8;
        noteLine(intro, bold, introHeight);
        for (const Row* row : m_.advised) {
            const QString text = rowName(*row) + QStringLiteral("  n = ") + qs(row->n) +
                                 QStringLiteral(" r/min:  t = ") + qs(row->t) +
                                 QStringLiteral(" °C,  P = ") + qs(row->P) +
                                 QStringLiteral(" kPa,  Pw = ") + qs(row->Pw) +
                                 QStringLiteral(" kPa;  X = ") + qs(row->X) +
                                 QStringLiteral(";  ") + qs(row->advice);
            const qreal height =
                Metrics(plain)
                    .boundingRect(QRectF(0, 0, kContentWidth - 14, 1000), Qt::TextWordWrap, text)
                    .height() +
                4;
            noteLine(text, plain, height);
        }
        y_ += 14;
    }

    // --- the table of rows ------------------------------------------------

    std::vector<Column> columns() const {
        std::vector<Column> c;
        const auto add = [&](QString name, QString unit, std::string Row::*field,
                             bool numeric = true) {
            c.push_back({std::move(name), std::move(unit),
                         [field](const Row& row) { return qs(row.*field); }, numeric, 0});
        };
        c.push_back({w_("行", "line"), QString(),
                     [](const Row& row) { return QString::number(row.line); }, true, 0});
        add(QStringLiteral("n"), QStringLiteral("r/min"), &Row::n);
        add(QStringLiteral("Gf"), QStringLiteral("kg/h"), &Row::Gf);
        add(QStringLiteral("t"), QStringLiteral("°C"), &Row::t);
        add(QStringLiteral("P"), QStringLiteral("kPa"), &Row::P);
        add(QStringLiteral("Pw"), QStringLiteral("kPa"), &Row::Pw);
        add(QStringLiteral("r"), QString(), &Row::r);
        if (m_.hasUX) // the factor with its expanded uncertainty: "1.01955640 ± 0.0064"
            c.push_back({QStringLiteral("X ± U"), QStringLiteral("k = 2"),
                         [](const Row& row) {
                             return row.UX.empty() ? qs(row.X)
                                                   : qs(row.X) + QStringLiteral(" ± ") + qs(row.UX);
                         },
                         true, 0});
        else
            add(QStringLiteral("X"), QString(), &Row::X);
        // U_Peo and U_Meo are the bands of the chart: in the table they would
        // squeeze the advice into many lines
        if (m_.hasPe)
            add(QStringLiteral("Peo"), QStringLiteral("kW"), &Row::Peo);
        if (m_.hasMe)
            add(QStringLiteral("Meo"), QStringLiteral("N·m"), &Row::Meo);
        if (m_.hasFm)
            add(QStringLiteral("fm"), QString(), &Row::fm);
        if (m_.hasRegime)
            add(w_("fm 区段", "regime"), QString(), &Row::regime, false);
        add(w_("提示", "advice"), QString(), &Row::advice, false);
        const Metrics metrics(fontOf(kTableFontSize));
        const Metrics headMetrics(fontOf(kTableFontSize, true));
        qreal used = 0;
        for (std::size_t i = 0; i + 1 < c.size(); ++i) {
            qreal width = std::max(headMetrics.horizontalAdvance(c[i].name),
                                   metrics.horizontalAdvance(c[i].unit));
            for (const Row* row : m_.computed)
                width = std::max(width, metrics.horizontalAdvance(c[i].text(*row)));
            c[i].width = width + 2 * kCellPadding + 1;
            used += c[i].width;
        }
        c.back().width = std::max<qreal>(kContentWidth - used, 40);
        return c;
    }

    // The advice in lines that fit its cell, broken between words.
    static QStringList adviceLines(const QString& advice, const Metrics& metrics, qreal width) {
        QStringList lines;
        if (advice.isEmpty())
            return lines;
        QString line;
        for (const QString& word : advice.split(QLatin1Char(' '))) {
            const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && metrics.horizontalAdvance(joined) > width) {
                lines << line;
                line = word;
            } else {
                line = joined;
            }
        }
        lines << line;
        return lines;
    }

    void tableHead(const std::vector<Column>& c) {
        const QFont bold = fontOf(kTableFontSize, true);
        const QFont plain = fontOf(kTableFontSize);
        qreal x = kMarginLeft;
        for (const Column& col : c) {
            const int align = col.numeric ? Qt::AlignRight : Qt::AlignLeft;
            const QRectF cell(x + kCellPadding, y_, col.width - 2 * kCellPadding, 10);
            canvas_.text(cell, align | Qt::AlignVCenter, col.name, bold);
            if (!col.unit.isEmpty())
                canvas_.text(cell.translated(0, 9), align | Qt::AlignVCenter, col.unit, plain,
                             kGrey);
            x += col.width;
        }
        y_ += 20;
        rule(y_, 0.8, kInk);
        y_ += 1;
    }

    void table() {
        if (m_.computed.empty())
            return;
        const std::vector<Column> c = columns();
        const QFont plain = fontOf(kTableFontSize);
        const Metrics metrics(plain);
        const qreal adviceWidth = c.back().width - 2 * kCellPadding;
        ensure(17 + 21 + 3 * kTableLine);
        heading(w_("测点", "Points of the curve"));
        tableHead(c);
        bool stripe = false;
        for (const Row* row : m_.computed) {
            const QStringList advice = adviceLines(qs(row->advice), metrics, adviceWidth);
            const qreal height = kTableLine * qreal(std::max<qsizetype>(1, advice.size())) + 1;
            if (ensure(height)) {
                heading(w_("测点（续）", "Points of the curve (continued)"));
                tableHead(c);
                stripe = false;
            }
            if (painter() && stripe) {
                painter()->setPen(Qt::NoPen);
                painter()->setBrush(kStripe);
                painter()->drawRect(QRectF(kMarginLeft, y_, kContentWidth, height));
            }
            stripe = !stripe;
            qreal x = kMarginLeft;
            for (std::size_t i = 0; i + 1 < c.size(); ++i) {
                canvas_.text(
                    QRectF(x + kCellPadding, y_ + 0.5, c[i].width - 2 * kCellPadding, kTableLine),
                    (c[i].numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                    c[i].text(*row), plain);
                x += c[i].width;
            }
            for (qsizetype i = 0; i < advice.size(); ++i)
                canvas_.text(QRectF(x + kCellPadding, y_ + 0.5 + kTableLine * qreal(i), adviceWidth,
                                    kTableLine),
                             Qt::AlignLeft | Qt::AlignVCenter, advice[i], plain);
            y_ += height;
        }
        rule(y_, 0.8, kInk);
        y_ += 10;
        if (m_.hasUX)
            uncertaintyNote();
    }

    // What the ± figures are, below the table that shows them.
    void uncertaintyNote() {
        const QFont font = fontOf(7);
        const QString text = w_(
            "U：扩展不确定度（k = 2），由输入量给定的标准不确定度按一阶传播求得，输入量视为不相关，"
            "不含方法本身的误差。",
            "U: expanded uncertainty (k = 2), first-order from the inputs' stated standard "
            "uncertainties, the inputs uncorrelated, without the method's own error.");
        const qreal height =
            Metrics(font)
                .boundingRect(QRectF(0, 0, kContentWidth, 1000), Qt::TextWordWrap, text)
                .height();
        ensure(height);
        canvas_.text(QRectF(kMarginLeft, y_ - 7, kContentWidth, height),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text, font, kGrey);
        y_ += height;
    }

    // --- failed rows ------------------------------------------------------

    void failures() {
        if (m_.failed.empty())
            return;
        ensure(17 + 2 * kTableLine);
        heading(w_("未计算的行", "Rows without figures"));
        const QFont plain = fontOf(8);
        const QFont bold = fontOf(8, true);
        const qreal nameWidth = 120;
        for (const Row* row : m_.failed) {
            const QString name =
                rowName(*row) +
                (row->n.empty() ? QString() : QStringLiteral("  n = ") + qs(row->n));
            const QString error = qs(row->error);
            const QRectF errorBox(kMarginLeft + nameWidth, 0, kContentWidth - nameWidth, 1000);
            const qreal height =
                Metrics(plain).boundingRect(errorBox, Qt::TextWordWrap, error).height() + 3;
            ensure(height);
            canvas_.text(QRectF(kMarginLeft, y_, nameWidth - 6, 11), Qt::AlignLeft | Qt::AlignTop,
                         Metrics(bold).elidedText(name, Qt::ElideRight, nameWidth - 6), bold);
            canvas_.text(QRectF(kMarginLeft + nameWidth, y_, kContentWidth - nameWidth, height),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, error, plain);
            y_ += height;
        }
        y_ += 12;
    }

    void signatures() {
        ensure(34);
        y_ += 8;
        const QString names[3] = {w_("试验员", "Tested by"), w_("审核", "Checked by"),
                                  w_("日期", "Date")};
        const qreal width = kContentWidth / 3;
        const QFont font = fontOf(8);
        for (int i = 0; i < 3; ++i) {
            const qreal x = kMarginLeft + i * width;
            const QRectF used = canvas_.text(QRectF(x, y_, width, 12),
                                             Qt::AlignLeft | Qt::AlignBottom, names[i], font);
            if (painter()) {
                painter()->setPen(QPen(kInk, 0.6));
                painter()->drawLine(QPointF(used.right() + 6, y_ + 11),
                                    QPointF(x + width - 18, y_ + 11));
            }
        }
        y_ += 16;
    }

    const Model& m_;
    const Words& w_;
    Canvas& canvas_;
    int pageCount_;
    int page_ = 0;
    qreal y_ = 0;
};

// The number of pages.
int layOut(const Model& model) {
    Canvas measure(nullptr);
    Pages pages(model, measure, 0);
    return pages.run();
}

QString numberedPath(const QString& path, int page) {
    return qs(output::pageName(path.toStdString(), page));
}

// A file written where a placement said is only closed: its caller names it.
void commit(QFileDevice& file, const QString& path) {
    auto* save = qobject_cast<QSaveFile*>(&file);
    bool written = save ? save->commit() : file.flush();
    if (!save) {
        file.close();
        written = written && file.error() == QFileDevice::NoError;
    }
    if (!written)
        throw Error("cannot write '" + path.toStdString() +
                    "': " + file.errorString().toStdString());
}

QFileDevice* openFile(std::vector<std::unique_ptr<QFileDevice>>& files, const QString& path,
                    const Placement& place) {
    if (place)
        files.push_back(std::make_unique<QFile>(qs(place(path.toStdString()))));
    else
        files.push_back(std::make_unique<QSaveFile>(path));
    QFileDevice* file = files.back().get();
    if (!file->open(QIODevice::WriteOnly))
        throw Error("cannot write '" + path.toStdString() +
                    "': " + file->errorString().toStdString());
    return file;
}

} // namespace

std::optional<Format> formatOf(const std::string& path) {
    const QString suffix = QFileInfo(qs(path)).suffix().toLower();
    if (suffix == QStringLiteral("pdf"))
        return Format::Pdf;
    if (suffix == QStringLiteral("svg"))
        return Format::Svg;
    if (suffix == QStringLiteral("png"))
        return Format::Png;
    return std::nullopt;
}

std::vector<std::vector<QRectF>> textBoxes(const Run& run) {
    const Model model = modelOf(run);
    Canvas measure(nullptr);
    Pages pages(model, measure, layOut(model));
    pages.run();
    return std::move(measure.boxes());
}

int write(const Run& run, const std::string& path, const Placement& place) {
    const auto format = formatOf(path);
    if (!format)
        throw Error("the report must be a .pdf, .svg or .png file: '" + path + "'");
    const Model model = modelOf(run);
    const int pageCount = layOut(model);
    const QString target = qs(path);
    const QString title = titleIn(model.words);

    if (*format == Format::Pdf) {
        std::vector<std::unique_ptr<QFileDevice>> files;
        QFileDevice* file = openFile(files, target, place);
        {
            QPdfWriter pdf(file);
            pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(0, 0, 0, 0)));
            pdf.setResolution(kPdfDotsPerInch);
            pdf.setTitle(title);
            pdf.setCreator(QStringLiteral("fenquar-batch ") + qs(run.version));
            QPainter painter(&pdf);
            painter.setRenderHint(QPainter::Antialiasing);
            const qreal scale = qreal(kPdfDotsPerInch) / 72;
            painter.scale(scale, scale);
            Canvas canvas(&painter);
            Pages pages(model, canvas, pageCount);
            pages.onNewPage = [&pdf] { pdf.newPage(); };
            pages.run();
            if (!painter.end())
                throw Error("cannot write '" + path + "'");
        }
        commit(*file, target);
        return pageCount;
    }

    // SVG and PNG: one file per page, each opened when the layout reaches it
    std::vector<std::unique_ptr<QFileDevice>> files;
    std::unique_ptr<QSvgGenerator> svg;
    QImage image;
    QPainter painter;
    int page = 0;
    QString pagePath;
    const auto begin = [&] {
        ++page;
        pagePath = numberedPath(target, page);
        QFileDevice* file = openFile(files, pagePath, place);
        if (*format == Format::Svg) {
            svg = std::make_unique<QSvgGenerator>();
            svg->setOutputDevice(file);
            // at 720 dpi the whole-pixel size is A4 to the hundredth of a millimetre
            svg->setResolution(720);
            svg->setSize(
                QSize(int(std::lround(kPageWidth * 10)), int(std::lround(kPageHeight * 10))));
            svg->setViewBox(QRectF(0, 0, kPageWidth, kPageHeight));
            svg->setTitle(title);
            svg->setDescription(QStringLiteral("fenquar-batch ") + qs(run.version));
            painter.begin(svg.get());
        } else {
            image =
                QImage(int(std::lround(kPageWidth / 72 * kPngDotsPerInch)),
                       int(std::lround(kPageHeight / 72 * kPngDotsPerInch)), QImage::Format_RGB32);
            image.setDotsPerMeterX(int(std::lround(kPngDotsPerInch / 0.0254)));
            image.setDotsPerMeterY(int(std::lround(kPngDotsPerInch / 0.0254)));
            image.fill(Qt::white);
            painter.begin(&image);
            painter.setRenderHint(QPainter::TextAntialiasing);
            const qreal scale = qreal(kPngDotsPerInch) / 72;
            painter.scale(scale, scale);
        }
        painter.setRenderHint(QPainter::Antialiasing);
    };
    // The PNG encoder is most of a page's time, so each page is encoded on a
    // thread of its own while the next one is drawn; two at most are in hand.
    struct Encoding {
        std::future<bool> saved;
        QFileDevice* file;
        QString path;
    };
    std::deque<Encoding> encodings;
    const auto finishOldest = [&] {
        Encoding oldest = std::move(encodings.front());
        encodings.pop_front();
        if (!oldest.saved.get())
            throw Error("cannot write '" + oldest.path.toStdString() + "'");
        commit(*oldest.file, oldest.path);
    };
    const auto end = [&] {
        painter.end();
        if (*format == Format::Svg) {
            commit(*files.back(), pagePath);
            svg.reset();
            return;
        }
        const bool grey = page > 1; // only the first page has colour (the chart)
        QFileDevice* file = files.back().get();
        encodings.push_back({std::async(std::launch::async,
                                        [drawn = std::move(image), grey, file] {
                                            // grey pages make a third of the data
                                            const QImage written =
                                                grey ? drawn.convertToFormat(
                                                           QImage::Format_Grayscale8)
                                                     : drawn;
                                            return written.save(file, "PNG", kPngQuality);
                                        }),
                             file, pagePath});
        image = QImage();
        while (encodings.size() > 2)
            finishOldest();
    };
    try {
        begin();
        Canvas canvas(&painter);
        Pages pages(model, canvas, pageCount);
        pages.onNewPage = [&] {
            end();
            begin();
        };
        pages.run();
        end();
        while (!encodings.empty())
            finishOldest();
    } catch (...) {
        // no thread may still write into a file that is going away
        for (Encoding& e : encodings)
            e.saved.wait();
        throw;
    }
    return pageCount;
}

} // namespace report
