#pragma once
// What every part of the report draws with: its face and sizes, its colours,
// the text box recorder that lets the layout be checked, and round-number
// axes. Units are points (1/72 inch) on a page, and the painter's units on a
// screen; nothing here knows about pages.

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "calc/number_format.h"

namespace report::draw {

// The window's CJK face; the PDF embeds it.
inline const QString kFontFamily = QStringLiteral("WenQuanYi Zen Hei");

inline const QColor kInk(0, 0, 0);
inline const QColor kGrey(90, 90, 90);
inline const QColor kRule(150, 150, 150);
inline const QColor kGrid(215, 215, 215);
inline const QColor kStripe(243, 243, 243);
inline const QColor kBand(222, 222, 222);
inline const QColor kNoteFill(236, 236, 236);
inline const QColor kPowerColour(20, 50, 140);
inline const QColor kTorqueColour(150, 20, 20);
inline const QColor kConsumptionColour(20, 100, 40);

inline QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A text of the catalogue (words::translate) as Qt's.
inline QString tr(const std::string& s) {
    return qs(s);
}

// A page text's own numbers ("0.9 to 1.1") in the run's decimal mark.
QString withDecimalMark(const QString& text, const calc::NumberFormat& format);

// Fonts are made at ten times their size and drawn scaled down: the font
// engine rounds advances to whole pixels, which at 7 px would be off by a tenth.
inline constexpr qreal kFontScale = 10;

QRectF scaled(const QRectF& r, qreal by);
QFont fontOf(qreal size, bool bold = false);

// Read as the calculation reads it, in the run's decimal mark. For positions
// on the chart only: every figure printed is a text of the run.
std::optional<double> numberIn(const std::string& text, const calc::NumberFormat& format);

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

// Round-number ticks: steps of 1, 2 or 5 times a power of ten, labelled in the
// run's decimal mark.
struct Axis {
    double lo = 0, hi = 1, step = 1;
    int decimals = 0;

    double span() const { return hi - lo; }
    // The first round tick at or above lo (lo itself unless the axis was fitted to its data).
    double firstTick() const { return std::ceil(lo / step - 1e-9) * step; }
    QString label(double v, const calc::NumberFormat& format) const;
};

Axis niceAxis(double min, double max, int intervals);

// Where the text goes: a painter, or nothing when only laying out. Every text
// box is recorded so that the layout can be checked for overlaps.
class Canvas {
public:
    explicit Canvas(QPainter* painter) : painter_(painter) { boxes_.emplace_back(); }

    QPainter* painter() const { return painter_; }
    std::vector<std::vector<QRectF>>& boxes() { return boxes_; }
    // the first page's list is there from the start, so that a lone chart records too
    void beginPage() {
        if (started_)
            boxes_.emplace_back();
        started_ = true;
    }

    // Draws `s` in `box` with the alignment `flags`; returns the box the text takes.
    QRectF text(const QRectF& box, int flags, const QString& s, const QFont& font,
                const QColor& colour = kInk);
    // Turned a quarter anticlockwise, centred on `centre`. With a `room` (the
    // height of the plot it names), a longer text gives way to its `shortForm`
    // (the symbol and unit alone), drawn smaller where it must, down to 6 pt,
    // and cut with an ellipsis only then: the names of short plots stacked one
    // above the other never run into each other.
    void upwardText(QPointF centre, const QString& s, const QFont& font, qreal room = 0,
                    const QString& shortForm = {});

private:
    QPainter* painter_;
    std::vector<std::vector<QRectF>> boxes_;
    bool started_ = false;
};

} // namespace report::draw
