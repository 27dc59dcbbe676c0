/*
 * Lays out the one-run report's pages from top to bottom on top of PageFlow. run() calls each
 * block in page order, between the first startPage and the last finishPage, and returns the number
 * of pages. Each block first measures its text, then asks ensure() for the height it needs, so
 * that a new page (footer, running head) begins before it draws. y_ is the cursor they share and
 * each block advances. Text goes through the canvas, and fills and rules only when painter() is
 * set, so the same pass can measure without drawing; every figure comes already formatted from the
 * Model m_.
 */
#include "page.h"

#include "curve_text.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace report {

using namespace draw;

QString defaultTitle() {
    return tr(words::translate("report", "Engine power correction report"));
}

// An input named "-" is standard input; any other input is shown by its file name alone, without
// its directories.
QString inputNameOf(const Run& run) {
    return run.inputName == "-" ? tr(words::translate("report", "standard input"))
                                : QFileInfo(qs(run.inputName)).fileName();
}

namespace {

// The title is chosen in this order: the identification's title, then the title the input carries,
// then the report's default title.
QString titleOf(const Run& run) {
    if (!run.id.title.empty())
        return qs(run.id.title);
    if (!run.inputTitle.empty())
        return qs(run.inputTitle);
    return defaultTitle();
}

} // namespace

// The frame is built once from the run; the running head and the footer of each page read it, and
// title() and inputName() return it.
Pages::Pages(const Model& model, Canvas& canvas, int pageCount)
    : PageFlow(canvas, pageCount,
               {titleOf(*model.run), inputNameOf(*model.run), model.run->program,
                model.run->version, model.run->time}),
      m_(model) {}

// The order of these calls is the order of the blocks on the page. finishPage draws the footer of
// the last page only, because ensure() draws it for every earlier page. page_ counts the pages
// started.
int Pages::run() {
    startPage();
    header();
    method();
    conditions();
    summary();
    chart();
    note();
    table();
    failures();
    signatures();
    finishPage();
    return page_;
}

QString Pages::inputName() const {
    return frame().inputs;
}
QString Pages::title() const {
    return frame().title;
}

// A field is given a row only when its value is not empty, so missing identification leaves no
// blank lines; the rows keep this fixed order.
std::vector<std::pair<QString, QString>> identificationRows(const Identification& id) {
    std::vector<std::pair<QString, QString>> rows;
    const auto given = [&](const QString& label, const std::string& value) {
        if (!value.empty())
            rows.emplace_back(label, qs(value));
    };
    given(tr(words::translate("report", "Engine model")), id.engineModel);
    given(tr(words::translate("report", "Serial number")), id.engineSerial);
    given(tr(words::translate("report", "Maker")), id.maker);
    given(tr(words::translate("report", "Fuel")), id.fuel);
    given(tr(words::translate("report", "Test bench")), id.bench);
    given(tr(words::translate("report", "Test date")), id.testDate);
    given(tr(words::translate("report", "Operator")), id.operatorName);
    return rows;
}

// With no failures it gives "12 rows"; with one it gives "12 rows, 1 failed".
QString rowsText(const Summary& summary) {
    return summary.failed == 0 ? tr(words::translate("report", "%1 rows")).arg(summary.rows)
                               : tr(words::translate("report", "%1 rows, %2 failed"))
                                     .arg(summary.rows)
                                     .arg(summary.failed);
}

// The identification rows and the run's fixed facts share one two-column grid drawn by facts().
// The remarks then wrap across the full width beside a label column 62 units wide.
void Pages::header() {
    titleLine();

    const Identification& id = m_.run->id;
    std::vector<std::pair<QString, QString>> rows = identificationRows(id);
    rows.emplace_back(tr(words::translate("report", "Engine")), m_.engines);
    rows.emplace_back(tr(words::translate("report", "Displacement Vh")), m_.displacement);
    rows.emplace_back(tr(words::translate("report", "Input file")), inputName());
    rows.emplace_back(tr(words::translate("report", "Run at")), timeText(m_.run->time));
    rows.emplace_back(tr(words::translate("report", "Program")),
                      qs(m_.run->program) + QLatin1Char(' ') + qs(m_.run->version));
    rows.emplace_back(tr(words::translate("report", "Rows")), rowsText(*m_.summary));
    facts(rows);
    const QFont label = fontOf(8);
    const QFont value = fontOf(8, true);
    const qreal labelWidth = 62;
    if (!id.remarks.empty()) {
        const QRectF box(kMarginLeft + labelWidth, y_, kContentWidth - labelWidth, 1000);
        const QString remarks = qs(id.remarks);
        // The wrapped height is measured in a box 1000 units tall so that it is never cut. Taking
        // at least 12 keeps a one-line remark as tall as its label.
        const qreal height = std::max<qreal>(
            12, Metrics(value).boundingRect(box, Qt::TextWordWrap, remarks).height());
        canvas_.text(QRectF(kMarginLeft, y_, labelWidth, 12), Qt::AlignLeft | Qt::AlignVCenter,
                     tr(words::translate("report", "Remarks")), label, kGrey);
        canvas_.text(QRectF(box.left(), y_ + 1, box.width(), height),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, remarks, value);
        y_ += height + 1;
    }
    y_ += 8;
}

// The standard, its reference conditions and the formula the rows used.
void Pages::method() {
    // Only the formulas for the engine kinds the run contains are listed. The diesel line grows
    // one clause for naturally aspirated rows and one for charged rows.
    QStringList lines;
    lines << tr(words::translate(
        "report", "QC/T 524-1999, equal-fuel-quantity method; reference conditions T0 = 298 K, "
                  "ps0 = 99 kPa (dry air); Peo = X · Pe, Meo = X · Me."));
    if (m_.gasoline)
        lines << tr(
            words::translate("report", "Gasoline engine: X = (99 / ps)^1.2 · (T / 298)^0.6."));
    if (m_.diesel) {
        QString diesel = tr(words::translate("report", "Diesel engine: X = fa^fm"));
        if (m_.aspirated)
            diesel += tr(words::translate("report", "; naturally aspirated (r = 1): "
                                                    "fa = (99 / ps) · (T / 298)^0.7"));
        if (m_.charged)
            diesel += tr(words::translate("report",
                                          "; charged (r > 1): fa = (99 / ps)^0.7 · (T / 298)^1.5"));
        diesel += tr(words::translate(
            "report", "; fm = 0.036 · qc - 1.14 with qc = q / r, q = 33333 · Gf / (n · Vh); "
                      "fm = 0.3 for qc below 40, 1.2 above 65."));
        lines << diesel;
    }
    const QFont font = fontOf(7.5);
    // The decimal points in the fixed text are changed to the run's decimal mark, so the constants
    // read like the run's figures.
    const QString text = withDecimalMark(lines.join(QLatin1Char('\n')), m_.run->format);
    const qreal height =
        Metrics(font)
            .boundingRect(QRectF(0, 0, kContentWidth, 1000), Qt::TextWordWrap, text)
            .height();
    // 17 is the height that heading() takes, so the heading and the whole text are kept on one
    // page.
    ensure(17 + height + 10);
    heading(tr(words::translate("report", "Method and reference conditions")));
    canvas_.text(QRectF(kMarginLeft, y_, kContentWidth, height),
                 Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text, font);
    y_ += height + 10;
}

// The maxima every reader looks for first, measured beside corrected, and how
// far X ranges.
void Pages::summary() {
    // With no computed row there are no maxima, and the block is left out.
    if (m_.computed.empty())
        return;
    struct Cell {
        QString label, value, below;
    };
    std::vector<Cell> cells;
    const QString at = tr(words::translate("report", "at n = %1 r/min"));
    // The uncertainty is added as "± U" only when the row has one.
    const auto withU = [&](const QString& figure, const std::string& U) {
        return U.empty() ? figure : figure + QStringLiteral(" ± ") + m_.U(U);
    };
    if (m_.hasPe && m_.maxPeo)
        cells.push_back({tr(words::translate("report", "Maximum corrected power Peo")),
                         withU(m_.Peo(*m_.maxPeo), m_.maxPeo->UPeo) + QStringLiteral(" kW  ") +
                             at.arg(m_.n(*m_.maxPeo)),
                         m_.maxPe ? tr(words::translate("report", "measured Pe max. %1 kW %2"))
                                        .arg(m_.Pe(*m_.maxPe), at.arg(m_.n(*m_.maxPe)))
                                  : QString()});
    if (m_.hasMe && m_.maxMeo)
        cells.push_back({tr(words::translate("report", "Maximum corrected torque Meo")),
                         withU(m_.Meo(*m_.maxMeo), m_.maxMeo->UMeo) + QStringLiteral(" N·m  ") +
                             at.arg(m_.n(*m_.maxMeo)),
                         m_.maxMe ? tr(words::translate("report", "measured Me max. %1 N·m %2"))
                                        .arg(m_.Me(*m_.maxMe), at.arg(m_.n(*m_.maxMe)))
                                  : QString()});
    if (m_.hasBe && m_.minBeo) {
        const QString backup = m_.torqueBackup();
        cells.push_back(
            {tr(words::translate("report", "Minimum corrected specific consumption beo")),
             withU(m_.beo(*m_.minBeo), m_.minBeo->Ubeo) + QStringLiteral(" g/(kW·h)  ") +
                 at.arg(m_.n(*m_.minBeo)),
             backup.isEmpty()
                 ? QString()
                 : tr(words::translate("report", "torque backup %1 (Meo max. / Meo at max. Peo)"))
                       .arg(backup)});
    }
    // When the least and the greatest X print the same, only one value is shown.
    if (m_.minX && m_.maxX) {
        const QString lo = m_.X(*m_.minX), hi = m_.X(*m_.maxX);
        cells.push_back({tr(words::translate("report", "Correction factor X over the curve")),
                         lo == hi ? lo : lo + QStringLiteral(" – ") + hi, QString()});
    }
    // more than three cells go in two lines, so that each keeps its width
    const std::size_t perLine = cells.size() > 3 ? (cells.size() + 1) / 2 : cells.size();
    // With four cells perLine is 2, giving 2 lines. With five it is 3, still 2 lines. With three
    // it is 3 and 1 line. An empty list still reserves one line.
    const std::size_t lines = cells.empty() ? 1 : (cells.size() + perLine - 1) / perLine;
    const qreal lineHeight = 40;
    const qreal height = lineHeight * qreal(lines);
    ensure(17 + height + 12);
    heading(tr(words::translate("report", "Results")));
    // With no painter this pass only measures, so the stripe is skipped.
    if (painter()) {
        painter()->setPen(Qt::NoPen);
        painter()->setBrush(kStripe);
        painter()->drawRect(QRectF(kMarginLeft, y_, kContentWidth, height));
    }
    // The max with 1 avoids dividing by zero when there are no cells.
    const qreal width = kContentWidth / qreal(std::max<std::size_t>(perLine, 1));
    const QFont label = fontOf(7);
    const QFont value = fontOf(8.5, true);
    const qreal top = y_;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const qreal x = kMarginLeft + qreal(i % perLine) * width;
        y_ = top + lineHeight * qreal(i / perLine);
        canvas_.text(QRectF(x + 5, y_ + 3, width - 8, 10), Qt::AlignLeft | Qt::AlignVCenter,
                     cells[i].label, label, kGrey);
        // The value is elided at the right so that a long figure stays inside its cell.
        canvas_.text(QRectF(x + 5, y_ + 14, width - 8, 12), Qt::AlignLeft | Qt::AlignVCenter,
                     Metrics(value).elidedText(cells[i].value, Qt::ElideRight, width - 10), value);
        if (!cells[i].below.isEmpty())
            canvas_.text(QRectF(x + 5, y_ + 27, width - 8, 10), Qt::AlignLeft | Qt::AlignVCenter,
                         Metrics(label).elidedText(cells[i].below, Qt::ElideRight, width - 10),
                         label, kGrey);
    }
    y_ = top + height + 12;
}

// Five cells in one 30-unit stripe; their width fractions add up to 1.0 of the content width.
void Pages::conditions() {
    heading(tr(words::translate("report", "Intake conditions")));
    const QString names[5] = {tr(words::translate("report", "intake temperature t")),
                              tr(words::translate("report", "pressure P")),
                              tr(words::translate("report", "vapour pressure Pw")),
                              tr(words::translate("report", "dry-air pressure ps = P - Pw")),
                              tr(words::translate("report", "boost ratio r"))};
    const QString units[5] = {QStringLiteral("°C"), QStringLiteral("kPa"), QStringLiteral("kPa"),
                              QStringLiteral("kPa"), QString()};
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
        // A unit is added only to a real value, never to the "–" that marks a missing one.
        QString text = m_.conditions[i];
        if (!units[i].isEmpty() && text != QStringLiteral("–"))
            text += QStringLiteral(" ") + units[i];
        canvas_.text(QRectF(x + 5, y_ + 14, width - 8, 13), Qt::AlignLeft | Qt::AlignVCenter, text,
                     value);
        x += width;
    }
    y_ += 30 + 12;
}

void Pages::chart() {
    if (m_.chart.empty())
        return; // no point to draw: every row failed
    // a little lower than its natural size: the page has the method and the
    // results above it
    const qreal height = m_.chart.naturalHeight(kContentWidth) - 50;
    // 17 for the heading, so that the heading never stays behind on the previous page.
    ensure(17 + height);
    // The heading reads "Corrected curve" when the run has Pe or Me; otherwise the chart can only
    // show the correction factor.
    heading(m_.hasPe || m_.hasMe ? tr(words::translate("report", "Corrected curve"))
                                 : tr(words::translate("report", "Correction factor")));
    m_.chart.draw(canvas_, QRectF(kMarginLeft, y_, kContentWidth, height));
    y_ += height;
}

// --- the note on rows out of range ----------------------------------

QString Pages::rowName(const Row& row) const {
    return tr(words::translate("report", "line %1")).arg(row.line);
}

// When ensure() turns the page, the heading is repeated as continued. Each line is a filled band
// with a 3-unit ink bar on its left, and the text is inset 10 units from the band's left edge.
void Pages::noteLine(const QString& text, const QFont& font, qreal height) {
    if (ensure(height))
        heading(tr(words::translate("report", "Note (continued)")));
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
    // Room for the heading and about the first lines is reserved, so that the heading is not left
    // alone at the foot of a page.
    ensure(17 + 14 + 24 + 12);
    heading(tr(words::translate("report", "Note")));
    const QFont bold = fontOf(8, true);
    const QFont plain = fontOf(8);
    const QString noteText = tr(words::translate(
        "report",
        "These rows lie outside the ranges of the method (X outside 0.9 to 1.1, t outside "
        "10 to 40 °C or ps outside 80 to 110 kPa): note their actual intake conditions on "
        "the test report and on the test curve."));
    const QString intro = withDecimalMark(noteText, m_.run->format);
    // The text is measured at the width noteLine draws it (content width less 14), plus 8 units of
    // padding.
    const qreal introHeight =
        Metrics(bold)
            .boundingRect(QRectF(0, 0, kContentWidth - 14, 1000), Qt::TextWordWrap, intro)
            .height() +
        8;
    noteLine(intro, bold, introHeight);
    // Each advised row gets its own band with its line, speed, intake conditions, X and the advice
    // for it.
    for (const Row* row : m_.advised) {
        const QString text =
            tr(words::translate("report",
                                "line %1  n = %2 r/min:  t = %3 °C,  P = %4 kPa,  Pw = %5 kPa;  "
                                "X = %6;  %7"))
                .arg(row->line)
                .arg(m_.n(*row), m_.t(*row), m_.P(*row), m_.Pw(*row), m_.X(*row),
                     withDecimalMark(adviceText(*row), m_.run->format));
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
    heading(tr(words::translate("report", "Rows without figures")));
    const QFont plain = fontOf(8);
    const QFont bold = fontOf(8, true);
    const qreal nameWidth = 120;
    for (std::size_t i = 0; i < m_.failed.size(); ++i) {
        const Row* row = m_.failed[i];
        // The speed is added only when the row's n text is present.
        const QString name =
            rowName(*row) + (row->n.empty() ? QString() : QStringLiteral("  n = ") + qs(row->n));
        const QString error = errorText(*row);
        // The measuring box has the same width as the box the error is drawn in, so the wrapped
        // height matches.
        const QRectF errorBox(kMarginLeft + nameWidth, 0, kContentWidth - nameWidth, 1000);
        const qreal height =
            Metrics(plain).boundingRect(errorBox, Qt::TextWordWrap, error).height() + 3;
        // the last one keeps the signatures company
        const bool last = i + 1 == m_.failed.size();
        // For the last row the check also makes room for the 12-unit gap and the signatures, so
        // the signatures never go to a page of their own.
        if (ensure(height + (last ? 12 + signatureHeight() : 0)))
            heading(tr(words::translate("report", "Rows without figures (continued)")));
        canvas_.text(QRectF(kMarginLeft, y_, nameWidth - 6, 11), Qt::AlignLeft | Qt::AlignTop,
                     Metrics(bold).elidedText(name, Qt::ElideRight, nameWidth - 6), bold);
        canvas_.text(QRectF(kMarginLeft + nameWidth, y_, kContentWidth - nameWidth, height),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, error, plain);
        y_ += height;
    }
    y_ += 12;
}

} // namespace report
