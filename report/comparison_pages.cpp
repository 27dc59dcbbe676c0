// One concept, the pages of runs compared: the runs' blocks, their maxima, the
// overlaid chart, the differences at the common speeds and what was left out,
// laid on the report's page frame.
#include <QFileInfo>

#include <algorithm>

#include "comparison_pages.h"
#include "print.h"

namespace report {

using namespace draw;
using curve::Figure;
using curve::FigureSource;

namespace {

// The width of the run's chart key drawn before its name line; the name starts six units past it.
constexpr qreal kKeyWidth = 22;

// A run's own text in the page's decimal mark: a run may have been read with another.
QString inPageMark(QString text, const calc::NumberFormat& from, const calc::NumberFormat& to) {
    // When both marks are the same, the text is returned unchanged.
    if (from.decimalSeparator == to.decimalSeparator)
        return text;
    const QString a = qs(from.decimalSeparator), b = qs(to.decimalSeparator);
    // Scans backwards and replaces the run's mark only where it stands between two digits. With a
    // comma run and a point page, "1,25 – 3,5" becomes "1.25 – 3.5", while a comma after a word is
    // kept. Going from the end means a replacement of another length never shifts positions still
    // to be checked.
    for (qsizetype i = text.size() - 2; i > 0; --i)
        if (text.mid(i, a.size()) == a && text[i - 1].isDigit() && text[i + a.size()].isDigit())
            text.replace(i, a.size(), b);
    return text;
}

// Printed wherever the page has no text for a figure, instead of a zero.
QString dash() {
    return QStringLiteral("–");
}

// The unit in the table heads; beo breaks out of the switch to the return below it.
QString unitOf(Figure figure) {
    switch (figure) {
    case Figure::Peo:
        return QStringLiteral("kW");
    case Figure::Meo:
        return QStringLiteral("N·m");
    case Figure::beo:
        break;
    }
    return QStringLiteral("g/(kW·h)");
}

// Lays the comparison onto a PageFlow, moving the flow's y_ down as each section writes. It holds
// references to the comparison, the runs' models (indexed like the runs, the front being the base)
// and the chart, so all three must outlive it.
class ComparisonPages : public PageFlow {
public:
    ComparisonPages(const RunsCompared& c, const std::vector<std::unique_ptr<Model>>& models,
                    const OverlayChart& chart, Canvas& canvas, int pageCount, PageFrame frame)
        : PageFlow(canvas, pageCount, std::move(frame)), c_(c), models_(models), chart_(chart) {}

    // The sections go into one flow in this order. Sections that call ensure() may start a new
    // page before drawing, so this order decides where pages break.
    int run() {
        startPage();
        header();
        runBlocks();
        maxima();
        chart();
        differences();
        notes();
        signatures();
        finishPage();
        // The page reached after the last page is finished; layOutComparison returns it.
        return page_;
    }

private:
    QString runName(std::size_t i) const { return qs(c_.comparison.runs[i].name); }
    // "Run 1 (base)", "Run 2" ...
    QString runLabel(std::size_t i) const {
        return i == 0 ? tr(words::translate("report", "Run %1 (base)")).arg(i + 1)
                      : tr(words::translate("report", "Run %1")).arg(i + 1);
    }
    // "Run 1 (base): NAME", with the colon of the page's language
    QString labelled(std::size_t i) const {
        return tr(words::translate("report", "%1: %2")).arg(runLabel(i), runName(i));
    }
    // A figure of the comparison as the page prints it: Peo and Meo to one decimal
    // more than the base's Pe and Me, beo to one, as the report of one run.
    QString figureText(Figure figure, const std::string& text) const {
        // An empty text means the run has no such figure, and it prints as a dash.
        if (text.empty())
            return dash();
        const Model& base = *models_.front();
        // Decimals come from the base run's model, so every run's figure in a column is rounded
        // alike.
        const int decimals =
            print::comparedFigureDecimals(figure, base.PeDecimals, base.MeDecimals);
        return qs(print::withDecimals(text, decimals, c_.format));
    }
    QString fixed(const std::string& text, int decimals) const {
        // Rounds `text` to `decimals` in the comparison's format; an empty text gives a dash.
        return text.empty() ? dash() : qs(print::withDecimals(text, decimals, c_.format));
    }
    QString speedText(std::size_t run, const std::string& n) const {
        // Speeds print with that run's own n decimals. at() throws for a run index past the
        // models.
        return fixed(n, models_.at(run)->nDecimals);
    }

    void header();
    void runBlocks();
    void runBlock(std::size_t i);
    void maxima();
    void chart();
    void differences();
    void differenceTable(std::size_t other, const std::vector<Figure>& figures);
    void notes();
    void row(const std::vector<Column>& columns, const QStringList& cells, bool stripe);

    const RunsCompared& c_;
    const std::vector<std::unique_ptr<Model>>& models_;
    const OverlayChart& chart_;
};

void ComparisonPages::header() {
    titleLine();
    // Counts the runs whose speeds miss the base's. When there are any, the count line reads, for
    // example, "4, 1 without overlap"; the total includes the base.
    std::size_t apart = 0;
    for (const curve::RunComparison& r : c_.comparison.runs)
        apart += !r.overlaps;
    std::vector<std::pair<QString, QString>> rows;
    rows.emplace_back(tr(words::translate("report", "Base run")), runName(0));
    rows.emplace_back(tr(words::translate("report", "Runs compared")),
                      apart == 0 ? QString::number(c_.runs.size())
                                 : tr(words::translate("report", "%1, %2 without overlap"))
                                       .arg(c_.runs.size())
                                       .arg(apart));
    rows.emplace_back(tr(words::translate("report", "Common speeds")),
                      QString::number(c_.comparison.rows.size()));
    rows.emplace_back(tr(words::translate("report", "Run at")), timeText(c_.time));
    rows.emplace_back(tr(words::translate("report", "Program")),
                      qs(c_.program) + QLatin1Char(' ') + qs(c_.version));
    if (!c_.id.remarks.empty())
        rows.emplace_back(tr(words::translate("report", "Remarks")), qs(c_.id.remarks));
    facts(rows);
    // Space between the header's facts and the first run block.
    y_ += 8;
}

void ComparisonPages::runBlocks() {
    for (std::size_t i = 0; i < c_.runs.size(); ++i)
        runBlock(i);
}

// The run's name with its key on the chart, what was tested, its input, and
// the range of its intake conditions and of X.
void ComparisonPages::runBlock(std::size_t i) {
    const Run& run = c_.runs[i];
    const Model& m = *models_[i];
    const Identification& id = run.id;
    // The identification rows, then the engine, displacement in the page's mark, input file and
    // row count, all laid out by facts().
    std::vector<std::pair<QString, QString>> rows = identificationRows(id);
    rows.emplace_back(tr(words::translate("report", "Engine")), m.engines);
    rows.emplace_back(tr(words::translate("report", "Displacement Vh")),
                      inPageMark(m.displacement, run.format, c_.format));
    rows.emplace_back(tr(words::translate("report", "Input file")), inputNameOf(run));
    rows.emplace_back(tr(words::translate("report", "Rows")), rowsText(*m.summary));
    // The height reserved assumes two facts to a 13-unit line: seven rows give 4 lines, which is
    // 52.
    const qreal factsHeight = qreal((rows.size() + 1) / 2) * 13;
    // 15 for the name line, the facts, 30 for the conditions strip and 10 below it. These match
    // the y_ advances after the name and at the end of the block.
    const qreal height = 15 + factsHeight + 30 + 10;
    // The first block also carries the section heading, 17 more, so the heading is never left
    // alone at the foot of a page.
    if (i == 0) {
        ensure(17 + height);
        heading(tr(words::translate("report", "Runs compared")));
    } else {
        ensure(height);
    }
    // the name line, with the run's key on the chart before it
    if (painter())
        OverlayChart::drawKey(*painter(), QRectF(kMarginLeft, y_ + 1, kKeyWidth, 10), i);
    // The name is elided in the middle so it fits beside the key at any length.
    const QFont bold = fontOf(9, true);
    QString name = labelled(i);
    // A run with no speed inside the base's says so on its own name line.
    if (!c_.comparison.runs[i].overlaps)
        name += QStringLiteral("  ") +
                tr(words::translate("report", "(no speed within the base's: no differences)"));
    canvas_.text(QRectF(kMarginLeft + kKeyWidth + 6, y_, kContentWidth - kKeyWidth - 6, 12),
                 Qt::AlignLeft | Qt::AlignVCenter,
                 Metrics(bold).elidedText(name, Qt::ElideMiddle, kContentWidth - kKeyWidth - 8),
                 bold);
    y_ += 15;
    facts(rows);
    // the intake conditions, as the report of the run has them, and X
    const QString names[4] = {tr(words::translate("report", "intake temperature t")),
                              tr(words::translate("report", "pressure P")),
                              tr(words::translate("report", "vapour pressure Pw")),
                              tr(words::translate("report", "correction factor X"))};
    const QString units[4] = {QStringLiteral("°C"), QStringLiteral("kPa"), QStringLiteral("kPa"),
                              QString()};
    // Conditions come from the model as text. X stays a dash unless both extremes are known. Equal
    // extremes print once, as "0.98" rather than "0.98 – 0.98".
    QString values[4] = {m.conditions[0], m.conditions[1], m.conditions[2], dash()};
    if (m.minX && m.maxX) {
        const QString lo = m.X(*m.minX), hi = m.X(*m.maxX);
        values[3] = lo == hi ? lo : lo + QStringLiteral(" – ") + hi;
    }
    // The grey strip behind the four cells is painted only when there is a painter. A measuring
    // pass skips it but still moves y_ by the same amount.
    if (painter()) {
        painter()->setPen(Qt::NoPen);
        painter()->setBrush(kStripe);
        painter()->drawRect(QRectF(kMarginLeft, y_ + 2, kContentWidth, 28));
    }
    // Each cell's share of the content width; the four add up to 1.
    const qreal widths[4] = {0.22, 0.22, 0.22, 0.34};
    qreal x = kMarginLeft;
    const QFont label = fontOf(7);
    const QFont value = fontOf(8.5, true);
    for (int k = 0; k < 4; ++k) {
        const qreal width = widths[k] * kContentWidth;
        canvas_.text(QRectF(x + 5, y_ + 4, width - 8, 10), Qt::AlignLeft | Qt::AlignVCenter,
                     names[k], label, kGrey);
        // Each value is given the page's decimal mark. The unit follows unless the value is the
        // dash.
        QString text = inPageMark(values[k], run.format, c_.format);
        if (!units[k].isEmpty() && text != dash())
            text += QStringLiteral(" ") + units[k];
        canvas_.text(QRectF(x + 5, y_ + 15, width - 8, 12), Qt::AlignLeft | Qt::AlignVCenter,
                     Metrics(value).elidedText(text, Qt::ElideRight, width - 10), value);
        x += width;
    }
    y_ += 30 + 10;
}

// Each run's table columns: as wide as their widest text, the first taking what is left.
void fitWidths(std::vector<Column>& columns, const std::vector<QStringList>& rows, bool fillFirst) {
    // A column's width is its widest text (bold name, unit or any cell) plus padding on both sides
    // and 1. Every row must have at least as many cells as there are columns. With fillFirst,
    // columns totalling 300 of a 480 content width give the first column 180 more.
    const Metrics metrics(fontOf(kTableFontSize));
    const Metrics headMetrics(fontOf(kTableFontSize, true));
    qreal used = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        qreal width = std::max(headMetrics.horizontalAdvance(columns[i].name),
                               metrics.horizontalAdvance(columns[i].unit));
        for (const QStringList& cells : rows)
            width = std::max(width, metrics.horizontalAdvance(cells[qsizetype(i)]));
        columns[i].width = width + 2 * kCellPadding + 1;
        used += columns[i].width;
    }
    if (fillFirst && used < kContentWidth)
        columns.front().width += kContentWidth - used;
}

// Alternate rows get a stripe when painting. Cells are elided in the middle to fit, and numeric
// columns are right-aligned.
void ComparisonPages::row(const std::vector<Column>& columns, const QStringList& cells,
                          bool stripe) {
    if (painter() && stripe) {
        painter()->setPen(Qt::NoPen);
        painter()->setBrush(kStripe);
        painter()->drawRect(QRectF(kMarginLeft, y_, kContentWidth, kTableLine));
    }
    const QFont plain = fontOf(kTableFontSize);
    qreal x = kMarginLeft;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        canvas_.text(QRectF(x + kCellPadding, y_ + 0.5, c.width - 2 * kCellPadding, kTableLine),
                     (c.numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                     Metrics(plain).elidedText(cells[qsizetype(i)], Qt::ElideMiddle,
                                               c.width - 2 * kCellPadding),
                     plain);
        x += c.width;
    }
    y_ += kTableLine;
}

// The maxima every reader compares first, one line a run.
void ComparisonPages::maxima() {
    const curve::Comparison& cmp = c_.comparison;
    const QString at = tr(words::translate("report", "at n"));
    std::vector<Column> columns = {
        {tr(words::translate("report", "run")), QString(), {}, false, 0}};
    // Each figure the comparison has adds a pair of columns: its extreme and the speed where it
    // occurs.
    const bool figures[3] = {cmp.figures[0], cmp.figures[1], cmp.figures[2]};
    if (figures[0])
        columns.insert(
            columns.end(),
            {{tr(words::translate("report", "Peo max.")), QStringLiteral("kW"), {}, true, 0},
             {at, QStringLiteral("r/min"), {}, true, 0}});
    if (figures[1])
        columns.insert(
            columns.end(),
            {{tr(words::translate("report", "Meo max.")), QStringLiteral("N·m"), {}, true, 0},
             {at, QStringLiteral("r/min"), {}, true, 0}});
    if (figures[2])
        columns.insert(
            columns.end(),
            {{tr(words::translate("report", "beo min.")), QStringLiteral("g/(kW·h)"), {}, true, 0},
             {at, QStringLiteral("r/min"), {}, true, 0}});
    // Only the run column is left, so there is nothing to tabulate and the section is skipped.
    if (columns.size() == 1)
        return; // no run has a corrected figure
    std::vector<QStringList> rows;
    for (std::size_t i = 0; i < cmp.runs.size(); ++i) {
        const curve::RunComparison& r = cmp.runs[i];
        QStringList cells{labelled(i)};
        // A run without that extreme gets two dashes, so its row keeps as many cells as there are
        // columns.
        const auto extreme = [&](const std::optional<curve::Extreme>& e, Figure figure) {
            cells << (e ? figureText(figure, e->value) : dash())
                  << (e ? speedText(i, e->n) : dash());
        };
        if (figures[0])
            extreme(r.maxPeo, Figure::Peo);
        if (figures[1])
            extreme(r.maxMeo, Figure::Meo);
        if (figures[2])
            extreme(r.minBeo, Figure::beo);
        rows.push_back(cells);
    }
    fitWidths(columns, rows, true);
    // Room for the heading (17), the table head (23), every row and the gap after. The whole
    // maxima table moves to a new page rather than break.
    ensure(17 + 23 + kTableLine * qreal(rows.size()) + 12);
    heading(tr(words::translate("report", "Maxima of each run")));
    tableHead(columns);
    for (std::size_t i = 0; i < rows.size(); ++i)
        row(columns, rows[i], i % 2 == 1);
    // A closing rule under the last row, then space before the next section.
    rule(y_, 0.8, kInk);
    y_ += 12;
}

void ComparisonPages::chart() {
    if (chart_.empty())
        return;
    // a little lower where that keeps it on the page with the runs' blocks
    const qreal natural = chart_.naturalHeight(kContentWidth);
    // Space left on this page below the chart's heading.
    const qreal room = kContentBottom - y_ - 17;
    // With at least 70% of the natural height left, the chart shrinks to fit, never growing past
    // natural. Otherwise it keeps its natural height and ensure() moves it on. For example, with a
    // natural height of 300, a room of 240 gives 240 here, while a room of 200 keeps 300 on a new
    // page.
    const qreal height = room >= natural * 0.7 ? std::min(natural, room) : natural;
    ensure(17 + height);
    heading(tr(words::translate("report", "Corrected curves")));
    chart_.draw(canvas_, QRectF(kMarginLeft, y_, kContentWidth, height));
    y_ += height + 6;
}

// One table a run against the base; a figure's columns that do not fit beside
// the others go in a table of their own below.
void ComparisonPages::differences() {
    const curve::Comparison& cmp = c_.comparison;
    std::vector<Figure> figures;
    // The compared figures in kFiguresCompared order, keeping only those the comparison has.
    for (Figure f : curve::kFiguresCompared)
        if (cmp.figures[std::size_t(f)])
            figures.push_back(f);
    // Starts at 1: the base is the reference, not a table of its own. Runs without overlap are
    // skipped here and named in the notes instead.
    for (std::size_t other = 1; other < cmp.runs.size(); ++other) {
        if (!cmp.runs[other].overlaps)
            continue;
        // three figures with uncertainties are too wide for one table at this size
        const std::size_t perTable = cmp.uncertainties && figures.size() > 2 ? 2 : 3;
        // Splits the figures into tables of perTable. With uncertainties and three figures, that
        // makes one table of two figures and one of one; each figure adds four or five columns.
        for (std::size_t first = 0; first < figures.size(); first += perTable)
            differenceTable(other, std::vector<Figure>(figures.begin() + std::ptrdiff_t(first),
                                                       figures.begin() +
                                                           std::ptrdiff_t(std::min(
                                                               figures.size(), first + perTable))));
    }
}

void ComparisonPages::differenceTable(std::size_t other, const std::vector<Figure>& figures) {
    const curve::Comparison& cmp = c_.comparison;
    // Runs are named in the column heads by their 1-based number; the base is always 1.
    const QString base = QString::number(1), them = QString::number(other + 1);
    std::vector<Column> columns = {{QStringLiteral("n"), QStringLiteral("r/min"), {}, true, 0}};
    for (Figure f : figures) {
        const QString symbol = qs(std::string(curve::figureSymbol(f)));
        const QString unit = unitOf(f);
        columns.push_back(
            {symbol + QStringLiteral(" (") + base + QLatin1Char(')'), unit, {}, true, 0});
        columns.push_back(
            {symbol + QStringLiteral(" (") + them + QLatin1Char(')'), unit, {}, true, 0});
        columns.push_back({QStringLiteral("Δ") + symbol, unit, {}, true, 0});
        columns.push_back({QStringLiteral("Δ") + symbol, QStringLiteral("%"), {}, true, 0});
        // The uncertainty column appears only when the comparison has uncertainties, matching the
        // cells added below.
        if (cmp.uncertainties)
            columns.push_back(
                {QStringLiteral("U(Δ") + symbol + QLatin1Char(')'), unit, {}, true, 0});
    }
    std::vector<QStringList> rows;
    for (const curve::ComparisonRow& r : cmp.rows) {
        const auto& mine = r.runs.at(other);
        // A speed where every figure of this run has no source lies outside the run's speeds and
        // gives no row.
        const bool any = std::any_of(mine.begin(), mine.end(), [](const curve::ComparedFigure& f) {
            return f.source != FigureSource::None;
        });
        if (!any)
            continue; // this speed is outside the run's
        QStringList cells{speedText(0, r.n)};
        for (Figure f : figures) {
            const curve::ComparedFigure& b = r.runs.front()[std::size_t(f)];
            const curve::ComparedFigure& o = mine[std::size_t(f)];
            // A figure interpolated between the run's speeds carries a *, which the notes explain.
            cells << figureText(f, b.text)
                  << figureText(f, o.text) +
                         (o.source == FigureSource::Interpolated ? QStringLiteral("*") : QString())
                  << fixed(o.difference, curve::kDifferenceDecimals)
                  << fixed(o.percent, curve::kPercentDecimals);
            if (cmp.uncertainties)
                cells << fixed(o.differenceUncertainty, curve::kDifferenceDecimals);
        }
        rows.push_back(cells);
    }
    fitWidths(columns, rows, false);
    // the figures' columns share what is left, so that the table spans the page
    qreal used = 0;
    for (const Column& c : columns)
        used += c.width;
    // Whatever width is left is split evenly over every column, n included, so the table spans the
    // content width.
    if (used < kContentWidth)
        for (Column& c : columns)
            c.width += (kContentWidth - used) / qreal(columns.size());
    const QString title = tr(words::translate("report", "Differences: %1 against %2"))
                              .arg(runLabel(other) + QStringLiteral(" ") + runName(other),
                                   runLabel(0) + QStringLiteral(" ") + runName(0));
    const QString continued =
        title + QStringLiteral(" ") + tr(words::translate("report", "(continued)"));
    // a short table stays on one page; a long one starts with a few rows at least
    const std::size_t together = rows.size() <= 12 ? std::max<std::size_t>(rows.size(), 1) : 3;
    // Room for the heading, the head and `together` rows. Up to 12 rows stay together, at least
    // one, which also leaves room for the "no common speed" line. A longer table needs only 3 rows
    // to start.
    ensure(17 + 23 + kTableLine * qreal(together));
    heading(Metrics(fontOf(10, true)).elidedText(title, Qt::ElideMiddle, kContentWidth));
    tableHead(columns);
    if (rows.empty()) {
        canvas_.text(
            QRectF(kMarginLeft, y_, kContentWidth, kTableLine), Qt::AlignLeft | Qt::AlignVCenter,
            tr(words::translate("report", "no common speed")), fontOf(kTableFontSize), kGrey);
        y_ += kTableLine;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // When ensure() reports a new page, the heading is repeated with "(continued)" and the
        // table head is drawn again before the row.
        if (ensure(kTableLine)) {
            heading(
                Metrics(fontOf(10, true)).elidedText(continued, Qt::ElideMiddle, kContentWidth));
            tableHead(columns);
        }
        row(columns, rows[i], i % 2 == 1);
    }
    rule(y_, 0.8, kInk);
    y_ += 12;
}

// What the tables' figures are, the runs left out, the speeds given twice.
void ComparisonPages::notes() {
    const curve::Comparison& cmp = c_.comparison;
    QStringList lines;
    QStringList apart;
    // Runs from 1, so the base is never listed among those without overlap.
    for (std::size_t i = 1; i < cmp.runs.size(); ++i)
        if (!cmp.runs[i].overlaps)
            apart << runLabel(i) + QStringLiteral(" ") + runName(i);
    if (!apart.isEmpty())
        lines << tr(words::translate("report",
                                     "Without overlap: no speed of %1 lies within the base's "
                                     "speeds; it is shown on the chart and left out of the "
                                     "differences."))
                     .arg(apart.join(tr(words::translate("report", ", ", "between names"))));
    // Every run's repeated speeds are reported, the base's included, each in that run's n
    // decimals.
    for (std::size_t i = 0; i < cmp.runs.size(); ++i)
        if (!cmp.runs[i].repeatedSpeeds.empty()) {
            QStringList speeds;
            for (const std::string& n : cmp.runs[i].repeatedSpeeds)
                speeds << speedText(i, n);
            lines << tr(words::translate("report", "%1 has speeds given more than once (%2): "
                                                   "the later point is compared."))
                         .arg(runLabel(i) + QStringLiteral(" ") + runName(i),
                              speeds.join(QStringLiteral(", ")));
        }
    // The notes on what the tables show are added only when there is a common speed, and so a
    // table row.
    if (!cmp.rows.empty()) {
        // Scans every row, run and figure, so the note on * appears only when some figure was
        // interpolated.
        const bool interpolated =
            std::any_of(cmp.rows.begin(), cmp.rows.end(), [](const curve::ComparisonRow& r) {
                return std::any_of(r.runs.begin(), r.runs.end(), [](const auto& figures) {
                    return std::any_of(figures.begin(), figures.end(), [](const auto& f) {
                        return f.source == FigureSource::Interpolated;
                    });
                });
            });
        lines << tr(words::translate("report",
                                     "Compared at the base's speeds: Δ = the run's figure − the "
                                     "base's, and in percent of the base's."));
        if (interpolated)
            lines << tr(words::translate(
                "report", "A figure marked * is interpolated linearly between the run's two "
                          "neighbouring speeds, never past its lowest or highest; the others "
                          "were measured at that speed."));
        if (cmp.uncertainties)
            lines << tr(words::translate(
                "report", "U(Δ): expanded uncertainty (k = 2) of the difference, the runs' "
                          "uncertainties combined as independent."));
        lines << tr(words::translate(
            "report", "Rounded for print: Peo and Meo to one decimal more than the base's Pe and "
                      "Me, beo to one decimal, the differences and their U to two decimals, the "
                      "percent to two decimals. The CSV keeps the full figures."));
    }
    if (lines.isEmpty())
        return;
    const QFont font = fontOf(7);
    // The joined notes are given the page's decimal mark. Their height is measured wrapped at the
    // content width, within a box tall enough not to cut them.
    const QString text = withDecimalMark(lines.join(QLatin1Char('\n')), c_.format);
    const qreal height =
        Metrics(font)
            .boundingRect(QRectF(0, 0, kContentWidth, 1000), Qt::TextWordWrap, text)
            .height();
    // the notes keep the signatures company
    ensure(17 + height + 12 + signatureHeight());
    // The heading and the wrapped notes are drawn in grey at the height just measured.
    heading(tr(words::translate("report", "Note")));
    canvas_.text(QRectF(kMarginLeft, y_, kContentWidth, height),
                 Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text, font, kGrey);
    y_ += height + 12;
}

} // namespace

int layOutComparison(const RunsCompared& compared, const ComparisonParts& parts, Canvas& canvas,
                     int pageCount, const std::function<void()>& newPage) {
    ComparisonPages pages(compared, parts.models, parts.chart, canvas, pageCount, parts.frame);
    // The new-page callback is set before run(), so it sees every page break, the first included.
    pages.onNewPage = newPage;
    return pages.run();
}

} // namespace report
