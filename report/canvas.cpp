/*
 * Holds the drawing helpers every part of the report uses: reading figures and changing decimal
 * marks, fonts made at kFontScale times their size, round-number axes, and the Canvas that draws
 * text. Canvas::text and upwardText measure each text with Metrics and add its box to the last
 * list in boxes_, which beginPage opens for each page after the first. With a null painter the
 * same calls only measure and record, so a layout pass and a drawing pass produce the same boxes.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

#include "calc/faults.h"
#include "calc/number_parse.h"
#include "calc/number_text.h"

namespace report::draw {

// Swaps a '.' only when it has a digit on both sides, so "0.9 to 1.1" changes and a sentence's
// full stop does not.
QString withDecimalMark(const QString& text, const calc::NumberFormat& format) {
    if (format.decimalSeparator == ".")
        return text;
    QString out = text;
    const QString mark = qs(format.decimalSeparator);
    // The loop runs backwards so that a separator longer than one character shifts only text
    // already handled. Starting at size() - 2 keeps out[i + 1] in range, and stopping above 0
    // keeps out[i - 1] in range.
    for (qsizetype i = out.size() - 2; i > 0; --i)
        if (out[i] == QLatin1Char('.') && out[i - 1].isDigit() && out[i + 1].isDigit())
            out.replace(i, 1, mark);
    return out;
}

// Scales the origin as well as the size, so a box moves to or from the font's enlarged coordinate
// space as a whole.
QRectF scaled(const QRectF& r, qreal by) {
    return QRectF(r.x() * by, r.y() * by, r.width() * by, r.height() * by);
}

QFont fontOf(qreal size, bool bold) {
    // Hinting and kerning are turned off so that the enlarged font's advances scale down linearly
    // to the drawn size.
    QFont font(kFontFamily);
    font.setPixelSize(
        int(std::lround(size * kFontScale))); // points, since the painter works in points
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

// Gives nothing for empty text, for a non-finite result, and for a calc::FloatingPointError from
// the parser.
std::optional<double> numberIn(const std::string& text, const calc::NumberFormat& format) {
    if (text.empty())
        return std::nullopt;
    try {
        const auto value = static_cast<double>(calc::parseNumber(text, format));
        if (std::isfinite(value))
            return value;
    } catch (const calc::FloatingPointError&) {
        // a failed figure has no place on the chart
    }
    return std::nullopt;
}

QString Axis::label(double v, const calc::NumberFormat& format) const {
    // calc's own fixed text: the tick reads like every other figure of the run
    return qs(calc::fixedText(calc::Extended(v), decimals, format));
}

// Widens an empty or inverted range before choosing a step: 0..0 becomes -1..1, and 5..5 becomes
// 4.75..5.25 (5 % of |min| on each side).
Axis niceAxis(double min, double max, int intervals) {
    if (!(max > min)) {
        const double pad = min == 0 ? 1 : std::abs(min) * 0.05;
        min -= pad;
        max += pad;
    }
    const double rough = (max - min) / intervals;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    const double norm = rough / magnitude;
    // The step is the rough interval rounded up to 1, 2, 5 or 10 times its power of ten. For
    // example, 0..137 in 6 intervals gives a rough interval of 22.8 and a norm of 2.28, so the
    // step is 50 and the axis runs from 0 to 150.
    const double step = (norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 5 ? 5 : 10) * magnitude;
    Axis axis;
    axis.step = step;
    // The 1e-9 nudges stop a bound that is already a whole number of steps from being pushed one
    // step outward by rounding error.
    axis.lo = std::floor(min / step + 1e-9) * step;
    axis.hi = std::ceil(max / step - 1e-9) * step;
    // The step sets the number of decimals: a step of 50 gives 0, 0.1 gives 1, and 0.05 gives 2.
    axis.decimals = std::max(0, -int(std::floor(std::log10(step) + 1e-9)));
    return axis;
}

QRectF Canvas::text(const QRectF& box, int flags, const QString& s, const QFont& font,
                    const QColor& colour) {
    const Metrics metrics(font);
    // Measures before drawing so the box is known, and recorded, even when there is no painter.
    const QRectF used = metrics.boundingRect(box, flags, s);
    if (painter_) {
        painter_->save();
        // Draws in the enlarged font's space: the box is scaled up by kFontScale and the painter
        // scaled down by the same factor.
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
    // Empty strings leave no box, so they cannot count as overlaps.
    if (!s.isEmpty())
        boxes_.back().push_back(used);
    return used;
}

void Canvas::upwardText(QPointF centre, const QString& given, const QFont& givenFont, qreal room,
                        const QString& shortForm) {
    QFont font = givenFont;
    QString s = given;
    // Tries three remedies in order while the text is wider than room: first the short form, then
    // a smaller font, and last an ellipsis. A room of 0 turns all three off.
    if (room > 0 && !shortForm.isEmpty() && Metrics(font).horizontalAdvance(s) > room)
        s = shortForm;
    if (room > 0 && Metrics(font).horizontalAdvance(s) > room) {
        // Shrinks the pixel size in proportion to the excess, never below 6 pt. For example, 8 pt
        // (80 px) text that is 125 wide in a room of 100 drops to 64 px, which is 6.4 pt.
        const qreal fits = font.pixelSize() * room / Metrics(font).horizontalAdvance(s);
        font.setPixelSize(std::max(int(std::lround(6 * kFontScale)), int(fits)));
        if (Metrics(font).horizontalAdvance(s) > room)
            s = QFontMetricsF(font).elidedText(s, Qt::ElideRight, room * kFontScale);
    }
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
        painter_->drawText(scaled(QRectF(-w / 2, -h / 2, w, h), kFontScale), Qt::AlignCenter, s);
        painter_->restore();
    }
    // The recorded box swaps width and height, because the text is turned a quarter turn about
    // centre.
    boxes_.back().push_back(QRectF(centre.x() - h / 2, centre.y() - w / 2, h, w));
}

} // namespace report::draw
