#include "page.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace report {

using namespace draw;

QString titleIn(const Words& w) {
    return w("发动机功率校正报告", "Engine power correction report");
}

int Pages::run() {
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

void Pages::startPage() {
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

void Pages::finishPage() {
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
bool Pages::ensure(qreal height) {
    if (y_ + height <= kContentBottom)
        return false;
    finishPage();
    if (onNewPage)
        onNewPage();
    startPage();
    return true;
}

void Pages::rule(qreal y, qreal width, const QColor& colour) {
    if (!painter())
        return;
    painter()->setPen(QPen(colour, width));
    painter()->drawLine(QPointF(kMarginLeft, y), QPointF(kPageWidth - kMarginRight, y));
}

QString Pages::inputName() const {
    return m_.run->inputName == "-" ? w_("标准输入", "standard input")
                                    : QFileInfo(qs(m_.run->inputName)).fileName();
}
QString Pages::timeText() const {
    const QDateTime& t = m_.run->time;
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + t.timeZoneAbbreviation();
}

void Pages::heading(const QString& text) {
    const QFont font = fontOf(10, true);
    canvas_.text(QRectF(kMarginLeft, y_, kContentWidth, 14), Qt::AlignLeft | Qt::AlignVCenter,
                 text, font);
    y_ += 17;
}

void Pages::header() {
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

void Pages::conditions() {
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

void Pages::chart() {
    if (m_.chart.empty())
        return; // no point to draw: every row failed
    const qreal height = m_.chart.naturalHeight(kContentWidth);
    ensure(17 + height);
    heading(m_.hasPe || m_.hasMe ? w_("校正曲线", "Corrected curve")
                                 : w_("校正系数", "Correction factor"));
    m_.chart.draw(canvas_, QRectF(kMarginLeft, y_, kContentWidth, height));
    y_ += height;
}

// --- the note on rows out of range ----------------------------------

QString Pages::rowName(const Row& row) const { return w_("第 %1 行", "line %1").arg(row.line); }

void Pages::noteLine(const QString& text, const QFont& font, qreal height) {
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

void Pages::note() {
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

void Pages::failures() {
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

void Pages::signatures() {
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

// The number of pages.
int layOut(const Model& model) {
    Canvas measure(nullptr);
    Pages pages(model, measure, 0);
    return pages.run();
}

} // namespace report
