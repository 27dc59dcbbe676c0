// The table of rows: its columns, its head, its rows and what its ± figures are.

#include "page.h"

namespace report {

using namespace draw;

namespace {

// The advice in lines that fit its cell, broken between words.
QStringList adviceLines(const QString& advice, const Metrics& metrics, qreal width) {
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

} // namespace

std::vector<Column> Pages::columns() const {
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


void Pages::tableHead(const std::vector<Column>& c) {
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

void Pages::table() {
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
void Pages::uncertaintyNote() {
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

} // namespace report
