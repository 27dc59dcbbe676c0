// The frame of every page of a report: running head, footer, headings, the
// cursor that turns the page, and the signatures.
#include "page_flow.h"

#include <algorithm>

namespace report {

using namespace draw;

// Gives local time with its UTC offset as ±HH:MM. An offset of -330 minutes has magnitude 330 and
// prints as "UTC-05:30"; a zero offset prints as "+00:00".
QString timeText(const QDateTime& time) {
    const QDateTime t = time.toLocalTime();
    const int offset = t.offsetFromUtc() / 60;
    const int magnitude = offset < 0 ? -offset : offset;
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + QStringLiteral("UTC") +
           (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
               .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

// Moves the cursor back to the top margin. From page two a running head with the title and input
// names is elided in the middle, followed by a rule, taking 22 units in all.
void PageFlow::startPage() {
    ++page_;
    canvas_.beginPage();
    if (painter()) {
        painter()->fillRect(QRectF(0, 0, kPageWidth, kPageHeight), Qt::white);
    }
    y_ = kMarginTop;
    if (page_ > 1) {
        // a running head, so that a loose page still says what it belongs to
        const QFont font = fontOf(8);
        canvas_.text(QRectF(kMarginLeft, y_, kContentWidth, 12), Qt::AlignLeft | Qt::AlignVCenter,
                     Metrics(font).elidedText(frame_.title + QStringLiteral(" · ") + frame_.inputs,
                                              Qt::ElideMiddle, kContentWidth),
                     font, kGrey);
        y_ += 14;
        rule(y_, 0.5, kRule);
        y_ += 8;
    }
}

void PageFlow::finishPage() {
    const qreal top = kPageHeight - kMarginBottom - kFooterHeight + 8;
    rule(top, 0.5, kRule);
    const QFont font = fontOf(7);
    const QString left = QStringLiteral("Fenquar ") + qs(frame_.program) + QLatin1Char(' ') +
                         qs(frame_.version) + QStringLiteral(" · ") + frame_.inputs +
                         QStringLiteral(" · ") + timeText(frame_.time);
    // The max with page_ makes sure a page count smaller than the pages reached never prints
    // something like "Page 3 of 2".
    const QString right =
        tr(words::translate("report", "Page %1 of %2")).arg(page_).arg(std::max(pageCount_, page_));
    // The right part is measured first; the left part gets the remaining width and is elided in
    // the middle to fit it.
    const qreal rightWidth = Metrics(font).horizontalAdvance(right) + 4;
    canvas_.text(QRectF(kMarginLeft, top + 4, kContentWidth - rightWidth - 8, 12),
                 Qt::AlignLeft | Qt::AlignVCenter,
                 Metrics(font).elidedText(left, Qt::ElideMiddle, kContentWidth - rightWidth - 8),
                 font, kGrey);
    canvas_.text(QRectF(kPageWidth - kMarginRight - rightWidth, top + 4, rightWidth, 12),
                 Qt::AlignRight | Qt::AlignVCenter, right, font, kGrey);
}

// Returns false and does nothing while the height fits above kContentBottom. Otherwise it closes
// the page with its footer, calls onNewPage if one is set, and opens a new page. The true result
// lets callers repeat a heading; they must call this before drawing.
bool PageFlow::ensure(qreal height) {
    if (y_ + height <= kContentBottom)
        return false;
    finishPage();
    if (onNewPage)
        onNewPage();
    startPage();
    return true;
}

void PageFlow::rule(qreal y, qreal width, const QColor& colour) {
    if (!painter())
        return;
    painter()->setPen(QPen(colour, width));
    painter()->drawLine(QPointF(kMarginLeft, y), QPointF(kPageWidth - kMarginRight, y));
}

// Each heading takes 17 units, which is why callers pass 17 plus their own height to ensure().
void PageFlow::heading(const QString& text) {
    const QFont font = fontOf(10, true);
    canvas_.text(QRectF(kMarginLeft, y_, kContentWidth, 14), Qt::AlignLeft | Qt::AlignVCenter, text,
                 font);
    y_ += 17;
}

void PageFlow::titleLine() {
    canvas_.text(QRectF(kMarginLeft, y_, kContentWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
                 frame_.title, fontOf(16, true));
    canvas_.text(QRectF(kMarginLeft, y_, kContentWidth, 22), Qt::AlignRight | Qt::AlignVCenter,
                 tr(words::translate("report", "QC/T 524-1999, equal-fuel-quantity method")),
                 fontOf(9), kGrey);
    y_ += 26;
    rule(y_, 1.2, kInk);
    y_ += 7;
}

// The facts go in two columns with rows 13 units apart, filled left then right. Nine facts take (9
// + 1) / 2 = 5 rows, which is 65 units.
void PageFlow::facts(const std::vector<std::pair<QString, QString>>& facts) {
    const QFont label = fontOf(8);
    const QFont value = fontOf(8, true);
    const qreal half = kContentWidth / 2;
    const qreal labelWidth = 62;
    for (std::size_t i = 0; i < facts.size(); ++i) {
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
    y_ += qreal((facts.size() + 1) / 2) * 13;
}

// Each column's name is drawn in bold with its unit in grey 10 units below it. Numeric columns are
// right-aligned, and the head takes 22 units plus its rule.
void PageFlow::tableHead(const std::vector<Column>& c) {
    const QFont bold = fontOf(kTableFontSize, true);
    const QFont plain = fontOf(kTableFontSize);
    qreal x = kMarginLeft;
    for (const Column& col : c) {
        const int align = col.numeric ? Qt::AlignRight : Qt::AlignLeft;
        const QRectF cell(x + kCellPadding, y_, col.width - 2 * kCellPadding, 10);
        canvas_.text(cell, align | Qt::AlignVCenter, col.name, bold);
        if (!col.unit.isEmpty())
            canvas_.text(cell.translated(0, 10), align | Qt::AlignVCenter, col.unit, plain, kGrey);
        x += col.width;
    }
    y_ += 22;
    rule(y_, 0.8, kInk);
    y_ += 1;
}

// An 8-unit gap, a 16-unit line and 10 units to spare.
qreal PageFlow::signatureHeight() {
    return 8 + 16 + 10;
}

void PageFlow::signatures() {
    ensure(signatureHeight());
    y_ += 8;
    const QString names[3] = {tr(words::translate("report", "Tested by")),
                              tr(words::translate("report", "Checked by")),
                              tr(words::translate("report", "Date"))};
    const qreal width = kContentWidth / 3;
    const QFont font = fontOf(8);
    for (int i = 0; i < 3; ++i) {
        const qreal x = kMarginLeft + i * width;
        const QRectF used =
            canvas_.text(QRectF(x, y_, width, 12), Qt::AlignLeft | Qt::AlignBottom, names[i], font);
        if (painter()) {
            painter()->setPen(QPen(kInk, 0.6));
            // The signing line runs from just past the label's drawn text to 18 units short of the
            // column's end, so neighbouring lines never meet.
            painter()->drawLine(QPointF(used.right() + 6, y_ + 11),
                                QPointF(x + width - 18, y_ + 11));
        }
    }
    y_ += 16;
}

} // namespace report
