// The table of rows: its columns, its head, its rows and what its ± figures are.

#include "curve_text.h"
#include "page.h"
#include "print.h"

namespace report {

using namespace draw;

// Builds the table of corrected rows. `columns` picks the columns the run has, each with a
// heading, a unit, a text made from a Row and whether it is numeric. It sizes every column but the
// last from the rows in `m_.printed`. `table` draws the heading, the head, the striped rows and
// the notes through the page's canvas, repeating the heading and head on a new page where a row
// does not fit. The last column is always the advice, which takes whatever width the others leave;
// `table` relies on that through `c.back()`.
std::vector<Column> Pages::columns() const {
    std::vector<Column> c;
    using Text = QString (Model::*)(const Row&) const;
    // Wraps a Model member function as the column's text; the lambda holds a pointer to `m_`, so
    // the columns stay usable only while this Pages lives, and the width 0 is filled in below.
    const auto add = [&](QString name, QString unit, Text text) {
        const Model* m = &m_;
        c.push_back({std::move(name), std::move(unit),
                     [m, text](const Row& row) { return (m->*text)(row); }, true, 0});
    };
    // Like `add`, but the column shows a string field of Row, picked by member pointer, passed
    // through `Model::U`.
    const auto addU = [&](QString name, QString unit, std::string Row::*field) {
        const Model* m = &m_;
        c.push_back({std::move(name), std::move(unit),
                     [m, field](const Row& row) { return m->U(row.*field); }, true, 0});
    };
    // The line-number column comes first; `table` uses its width as the indent of advice drawn
    // under a row.
    c.push_back({tr(words::translate("report", "line")), QString(),
                 [](const Row& row) { return QString::number(row.line); }, true, 0});
    // a computed quantity is marked in its heading, and the notes say how
    const QString computed = QStringLiteral("*");
    // Columns appear on the page in the order they are pushed here.
    add(QStringLiteral("n"), QStringLiteral("r/min"), &Model::n);
    if (m_.hasBe)
        add(QStringLiteral("Gf"), QStringLiteral("kg/h"), &Model::Gf);
    if (m_.hasPe) {
        add(QStringLiteral("Pe") + (m_.run->computedPe ? computed : QString()),
            QStringLiteral("kW"), &Model::Pe);
        add(QStringLiteral("Peo"), QStringLiteral("kW"), &Model::Peo);
    }
    if (m_.hasMe) {
        add(QStringLiteral("Me") + (m_.run->computedMe ? computed : QString()),
            QStringLiteral("N·m"), &Model::Me);
        add(QStringLiteral("Meo"), QStringLiteral("N·m"), &Model::Meo);
    }
    if (m_.hasBe) {
        add(QStringLiteral("be"), QStringLiteral("g/(kW·h)"), &Model::be);
        add(QStringLiteral("beo"), QStringLiteral("g/(kW·h)"), &Model::beo);
    }
    add(QStringLiteral("X"), QString(), &Model::X);
    if (m_.hasUX)
        addU(QStringLiteral("U_X"), QStringLiteral("k = 2"), &Row::UX);
    if (m_.hasUPeo)
        addU(QStringLiteral("U_Peo"), QStringLiteral("kW"), &Row::UPeo);
    if (m_.hasUMeo)
        addU(QStringLiteral("U_Meo"), QStringLiteral("N·m"), &Row::UMeo);
    if (m_.hasUbeo)
        addU(QStringLiteral("U_beo"), QStringLiteral("g/(kW·h)"), &Row::Ubeo);
    add(QStringLiteral("t"), QStringLiteral("°C"), &Model::t);
    add(QStringLiteral("P"), QStringLiteral("kPa"), &Model::P);
    add(QStringLiteral("Pw") + (m_.PwComputed ? computed : QString()), QStringLiteral("kPa"),
        &Model::Pw);
    add(QStringLiteral("r"), QString(), &Model::r);
    // fm and regime are shown only in the detail layout, and only when the model has them.
    if (m_.run->layout.detail && m_.hasFm) {
        const Model* m = &m_;
        c.push_back(
            {QStringLiteral("fm"), QString(),
             [m](const Row& row) { return qs(print::withDecimals(row.fm, 4, m->run->format)); },
             true, 0});
    }
    if (m_.run->layout.detail && m_.hasRegime)
        c.push_back({tr(words::translate("report", "regime")), QString(),
                     [](const Row& row) { return regimeText(row); }, false, 0});
    // Pushed last on purpose: the width loop skips the last column and `table` treats `c.back()`
    // as the advice.
    c.push_back(
        {tr(words::translate("report", "advice")), QString(),
         [m = &m_](const Row& row) { return withDecimalMark(adviceText(row), m->run->format); },
         false, 0});
    const Metrics metrics(fontOf(kTableFontSize));
    const Metrics headMetrics(fontOf(kTableFontSize, true));
    qreal used = 0;
    // `i + 1 < c.size()` leaves out the advice column. Each width is the widest of the bold
    // heading, the unit and every printed row's text, plus padding on both sides and one for the
    // cell rule. For example, with a padding of 3, a widest text of 30 gives 37.
    for (std::size_t i = 0; i + 1 < c.size(); ++i) {
        qreal width = std::max(headMetrics.horizontalAdvance(c[i].name),
                               metrics.horizontalAdvance(c[i].unit));
        for (const Row* row : m_.printed)
            width = std::max(width, metrics.horizontalAdvance(c[i].text(*row)));
        c[i].width = width + 2 * kCellPadding + 1;
        used += c[i].width;
    }
    // The advice gets what is left of the content width, but never less than 40, even when the
    // other columns already fill it.
    c.back().width = std::max<qreal>(kContentWidth - used, 40);
    return c;
}

void Pages::table() {
    // With no computed rows, neither the table nor its notes are drawn.
    if (m_.computed.empty())
        return;
    const std::vector<Column> c = columns();
    const QFont plain = fontOf(kTableFontSize);
    const Metrics metrics(plain);
    // a table too wide for its advice column has the advice under the row's figures
    const bool adviceBelow = c.back().width < 100;
    const qreal adviceIndent = c.front().width;
    const qreal adviceWidth = adviceBelow ? kContentWidth - adviceIndent - 2 * kCellPadding
                                          : c.back().width - 2 * kCellPadding;
    // what the table's figures are, said under it
    QStringList notes;
    // the calculator window shows a diesel factor to 8 decimals, a gasoline one in its
    // general form: only a diesel run's table shows it as the window does
    notes << (m_.gasoline
                  ? tr(words::translate("report",
                                        "Rounded for print: X to 8 decimals; Peo and Meo to one "
                                        "decimal more than Pe and Me; U to two significant "
                                        "digits; the inputs to the decimals of their column. The "
                                        "CSV keeps the full figures."))
                  : tr(words::translate(
                        "report",
                        "Rounded for print: X to 8 decimals, as the calculator window shows it; "
                        "Peo and Meo to one decimal more than Pe and Me; U to two significant "
                        "digits; the inputs to the decimals of their column. The CSV keeps the "
                        "full figures.")));
    // `every` above 1 means only some rows are printed; the note gives the full count, the step
    // and the number printed.
    if (m_.every > 1)
        notes << tr(words::translate("report",
                                     "Of the %1 rows every %2th is printed, with the first, the "
                                     "last and every row with advice (%3 in all); the chart "
                                     "draws every row."))
                     .arg(m_.summary->computed)
                     .arg(m_.every)
                     .arg(m_.printed.size());
    if (m_.hasBe)
        notes << tr(words::translate("report", "be = 1000·Gf/Pe and beo = 1000·Gf/Peo in "
                                               "g/(kW·h): the corrected power from the same "
                                               "fuel, by the equal-fuel-quantity method."));
    if (m_.hasPe && m_.run->computedPe)
        notes << tr(words::translate("report", "Pe*: computed, π·Me·n/30000 from the measured "
                                               "torque and speed."));
    if (m_.hasMe && m_.run->computedMe)
        notes << tr(words::translate("report", "Me*: computed, 30000·Pe/(π·n) from the measured "
                                               "power and speed."));
    // The Pw note names the rule `described` stored for the run.
    if (m_.PwComputed)
        notes << (m_.run->pwRule == curve::PwRule::Window
                      ? tr(words::translate(
                            "report", "Pw*: computed from td, tw and phi where the file gives "
                                      "none, by the calculator window's rule (--pw-rule window: "
                                      "the psychrometer's value times phi/100), to two "
                                      "decimals."))
                      : tr(words::translate(
                            "report", "Pw*: computed where the file gives none, by the "
                                      "psychrometer rule: es(tw) − 6.62·10⁻⁴·P·(td − tw) with "
                                      "the row's P (phi/100·es(td) from td and phi alone), to "
                                      "two decimals.")));
    if (m_.hasUX)
        notes << tr(words::translate(
            "report", "U: expanded uncertainty (k = 2), first-order from the inputs' stated "
                      "standard uncertainties, the inputs uncorrelated, without the method's own "
                      "error."));
    const QFont noteFont = fontOf(7);
    const QString noteText = notes.join(QLatin1Char('\n'));
    // The notes are measured wrapped to the content width in a 1000-high box, so the height is the
    // text's own.
    const qreal noteHeight =
        Metrics(noteFont)
            .boundingRect(QRectF(0, 0, kContentWidth, 1000), Qt::TextWordWrap, noteText)
            .height();
    // the last row keeps the notes and, when no list follows, the signatures company
    const qreal tail = 4 + noteHeight + (m_.failed.empty() ? 12 + signatureHeight() : 0);

    // Keeps the heading, the head and three table lines together, so the heading does not stand
    // alone at the foot of a page.
    ensure(17 + 23 + 3 * kTableLine);
    heading(tr(words::translate("report", "Points of the curve")));
    tableHead(c);
    bool stripe = false;
    for (std::size_t r = 0; r < m_.printed.size(); ++r) {
        const Row* row = m_.printed[r];
        const QString advice = withDecimalMark(adviceText(*row), m_.run->format);
        // An empty advice adds no height; otherwise its wrapped height is measured at the width
        // the advice will be drawn in.
        const qreal adviceHeight =
            advice.isEmpty()
                ? 0
                : metrics.boundingRect(QRectF(0, 0, adviceWidth, 1000), Qt::TextWordWrap, advice)
                      .height();
        // Below: one table line plus the advice plus 1. Beside: the taller of a table line and the
        // advice plus 1, then 1 more. For example, a line of 12 beside two advice lines of 22
        // gives 24.
        const qreal height = adviceBelow ? kTableLine + adviceHeight + 1
                                         : std::max(kTableLine, adviceHeight + 1) + 1;
        const bool last = r + 1 == m_.printed.size();
        // A true return from `ensure` is handled as a new page. The heading is marked continued,
        // the head is repeated, and the stripe resets so each page's first row is unshaded. The
        // last row also asks for the tail, keeping the notes and signatures with it.
        if (ensure(height + (last ? tail : 0))) {
            heading(tr(words::translate("report", "Points of the curve (continued)")));
            tableHead(c);
            stripe = false;
        }
        // The stripe is drawn straight on the painter and only when there is one; the figures
        // always go through `canvas_`.
        if (painter() && stripe) {
            painter()->setPen(Qt::NoPen);
            painter()->setBrush(kStripe);
            painter()->drawRect(QRectF(kMarginLeft, y_, kContentWidth, height));
        }
        stripe = !stripe;
        qreal x = kMarginLeft;
        // After this loop `x` stands at the advice column's left edge, which the advice drawn
        // beside the figures uses.
        for (std::size_t i = 0; i + 1 < c.size(); ++i) {
            canvas_.text(
                QRectF(x + kCellPadding, y_ + 0.5, c[i].width - 2 * kCellPadding, kTableLine),
                (c[i].numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, c[i].text(*row),
                plain);
            x += c[i].width;
        }
        if (!advice.isEmpty() && adviceBelow)
            canvas_.text(QRectF(kMarginLeft + adviceIndent + kCellPadding, y_ + kTableLine,
                                adviceWidth, height - kTableLine),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, advice, plain);
        else if (!advice.isEmpty())
            canvas_.text(QRectF(x + kCellPadding, y_ + 0.5 + (kTableLine - metrics.height()) / 2,
                                adviceWidth, height),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, advice, plain);
        y_ += height;
    }
    // The 4 and 12 added after the rule and after the notes are the same gaps counted in `tail`.
    rule(y_, 0.8, kInk);
    y_ += 4;
    canvas_.text(QRectF(kMarginLeft, y_, kContentWidth, noteHeight),
                 Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, noteText, noteFont, kGrey);
    y_ += noteHeight + 12;
}

} // namespace report
