// What the page needs from the run: the whole run's figures (gathered a row at
// a time, so that a long run need not be kept), the rows the table prints, and
// the report's rounding of every figure it prints.

#include <algorithm>

#include "calc/correction.h"
#include "calc/faults.h"
#include "calc/number_parse.h"
#include "calc/number_text.h"
#include "page.h"
#include "print.h"
#include "row_result.h"

namespace report {

using namespace draw;

void Summary::Range::add(const std::string& text, const calc::NumberFormat& format) {
    decimals = std::max(decimals, print::decimalsOf(text, format));
    const auto value = numberIn(text, format);
    if (!value)
        return;
    if (!any || *value < lo) {
        least = text;
        lo = *value;
    }
    if (!any || *value > hi) {
        greatest = text;
        hi = *value;
    }
    any = true;
}

QString Summary::Range::text(const calc::NumberFormat& format) const {
    if (!any)
        return QStringLiteral("–");
    const QString a = qs(print::withDecimals(least, decimals, format));
    const QString b = qs(print::withDecimals(greatest, decimals, format));
    return a == b ? a : a + QStringLiteral(" – ") + b;
}

namespace {

// Keeps the row when its figure is beyond the one kept.
void keepExtreme(std::optional<Row>& kept, const Row& row, std::string Row::*field,
                 const calc::NumberFormat& format, bool greatest) {
    const auto value = numberIn(row.*field, format);
    if (!value)
        return;
    if (kept) {
        const auto best = numberIn((*kept).*field, format);
        if (best && (greatest ? !(*value > *best) : !(*value < *best)))
            return;
    }
    kept = row;
}

} // namespace

void Summary::add(const Row& row, const calc::NumberFormat& format) {
    ++rows;
    Vh.add(row.Vh, format);
    if (row.failed()) {
        ++failed;
        return;
    }
    ++computed;
    hasPe = hasPe || !row.Peo.empty();
    hasMe = hasMe || !row.Meo.empty();
    hasFm = hasFm || !row.fm.empty();
    hasRegime = hasRegime || !row.regime.empty() || row.rule.has_value();
    hasUX = hasUX || !row.UX.empty();
    hasUPeo = hasUPeo || !row.UPeo.empty();
    hasUMeo = hasUMeo || !row.UMeo.empty();
    hasBe = hasBe || !row.beo.empty();
    hasUbeo = hasUbeo || !row.Ubeo.empty();
    PwComputed = PwComputed || row.PwComputed;
    gasoline = gasoline || row.engine == "gasoline";
    diesel = diesel || row.engine == "diesel";
    if (row.engine == "diesel") {
        const auto boost = numberIn(row.r, format);
        aspirated = aspirated || (boost && *boost == 1);
        charged = charged || (boost && *boost > 1);
    }
    n.add(row.n, format);
    t.add(row.t, format);
    P.add(row.P, format);
    Pw.add(row.Pw, format);
    r.add(row.r, format);
    Pe.add(row.Pe, format);
    Me.add(row.Me, format);
    Gf.add(row.Gf, format);
    // ps = P - Pw as the calculation stores it
    try {
        const calc::Single value = calc::dryAirPressure(calc::parseSingle(row.P, format),
                                                        calc::parseSingle(row.Pw, format));
        psLo = anyPs ? std::min(psLo, value) : value;
        psHi = anyPs ? std::max(psHi, value) : value;
        anyPs = true;
    } catch (const calc::FloatingPointError&) {
        // a row that computed has texts that parse; nothing to show otherwise
    }
    keepExtreme(maxPeo, row, &Row::Peo, format, true);
    keepExtreme(maxMeo, row, &Row::Meo, format, true);
    keepExtreme(maxPe, row, &Row::Pe, format, true);
    keepExtreme(maxMe, row, &Row::Me, format, true);
    keepExtreme(minX, row, &Row::X, format, false);
    keepExtreme(maxX, row, &Row::X, format, true);
    keepExtreme(minBeo, row, &Row::beo, format, false);
}

std::shared_ptr<const Summary> summaryOf(const Run& run) {
    if (run.summary)
        return run.summary;
    auto summary = std::make_shared<Summary>();
    for (const Row& row : run.rows)
        summary->add(row, run.format);
    return summary;
}

namespace {

std::shared_ptr<const Chart> chartOf(const Run& run) {
    if (run.chart)
        return run.chart;
    return std::make_shared<const Chart>(run.rows, run.format, run.layout.sortByN);
}

} // namespace

// Which of the rows that computed the table prints: all of them up to the
// limit, else every k-th (k the least that keeps the sample within it), the
// first, the last and every row with advice. `index` counts the rows that
// computed, from 0.
std::size_t sampleStep(std::size_t computed, std::size_t maxRows) {
    const std::size_t limit = std::max<std::size_t>(maxRows, 1);
    return computed > limit ? (computed + limit - 1) / limit : 1;
}

bool sampled(std::size_t index, std::size_t computed, std::size_t every, const Row& row) {
    return every == 1 || index % every == 0 || index + 1 == computed || row.advised();
}

Model::Model(const Run& source)
    : run(&source), summary(summaryOf(source)), chartHolder(chartOf(source)), chart(*chartHolder) {
    const Summary& s = *summary;
    for (const Row& row : source.rows) {
        (row.failed() ? failed : computed).push_back(&row);
        // the note is on intake conditions, not on how far the uncertainty can be trusted
        if (!row.failed() && row.advisedOnConditions())
            advised.push_back(&row);
    }
    hasPe = s.hasPe;
    hasMe = s.hasMe;
    hasFm = s.hasFm;
    hasRegime = s.hasRegime;
    hasUX = s.hasUX;
    hasUPeo = s.hasUPeo;
    hasUMeo = s.hasUMeo;
    hasBe = s.hasBe;
    hasUbeo = s.hasUbeo;
    PwComputed = s.PwComputed;
    gasoline = s.gasoline;
    diesel = s.diesel;
    aspirated = s.aspirated;
    charged = s.charged;
    QStringList names;
    if (gasoline)
        names << tr(words::translate("report", "gasoline engine"));
    if (diesel)
        names << tr(words::translate("report", "diesel engine"));
    engines = names.isEmpty() ? QStringLiteral("–")
                              : names.join(tr(words::translate("report", ", ", "between names")));
    const calc::NumberFormat& format = source.format;
    nDecimals = s.n.decimals;
    tDecimals = s.t.decimals;
    PDecimals = s.P.decimals;
    PwDecimals = s.Pw.decimals;
    rDecimals = s.r.decimals;
    PeDecimals = s.Pe.decimals;
    MeDecimals = s.Me.decimals;
    GfDecimals = s.Gf.decimals;
    conditions[0] = s.t.text(format);
    conditions[1] = s.P.text(format);
    conditions[2] = s.Pw.text(format);
    if (s.anyPs) {
        // with as many decimals as the more precise of P and Pw
        const int decimals = std::max(s.P.decimals, s.Pw.decimals);
        const QString a = qs(calc::fixedText(calc::ext(s.psLo), decimals, format));
        const QString b = qs(calc::fixedText(calc::ext(s.psHi), decimals, format));
        conditions[3] = a == b ? a : a + QStringLiteral(" – ") + b;
    } else {
        conditions[3] = QStringLiteral("–");
    }
    conditions[4] = s.r.text(format);
    displacement = s.Vh.any ? s.Vh.text(format) + QStringLiteral(" L") : QStringLiteral("–");
    const auto at = [](const std::optional<Row>& row) { return row ? &*row : nullptr; };
    maxPeo = at(s.maxPeo);
    maxMeo = at(s.maxMeo);
    maxPe = at(s.maxPe);
    maxMe = at(s.maxMe);
    minX = at(s.minX);
    maxX = at(s.maxX);
    minBeo = at(s.minBeo);

    // a long run's table: every k-th row evenly, the first and the last, and
    // every row with advice; the chart still has them all
    every = sampleStep(s.computed, source.layout.maxRows);
    if (source.summary) {
        every = (every + s.step - 1) / s.step * s.step; // rows the Collector kept
        // a Collector kept only rows it may print: the sample is decided by
        // their position among all the rows that computed, which it noted
        for (std::size_t i = 0; i < computed.size(); ++i) {
            const std::size_t index = source.summary->computedIndex.at(i);
            if (sampled(index, s.computed, every, *computed[i]))
                printed.push_back(computed[i]);
        }
    } else {
        for (std::size_t i = 0; i < computed.size(); ++i)
            if (sampled(i, computed.size(), every, *computed[i]))
                printed.push_back(computed[i]);
    }
}

QString Model::n(const Row& row) const {
    return qs(print::withDecimals(row.n, nDecimals, run->format));
}
QString Model::t(const Row& row) const {
    return qs(print::withDecimals(row.t, tDecimals, run->format));
}
QString Model::P(const Row& row) const {
    return qs(print::withDecimals(row.P, PDecimals, run->format));
}
QString Model::Pw(const Row& row) const {
    return qs(print::withDecimals(row.Pw, PwDecimals, run->format));
}
QString Model::r(const Row& row) const {
    return qs(print::withDecimals(row.r, rDecimals, run->format));
}
QString Model::Pe(const Row& row) const {
    return qs(print::withDecimals(row.Pe, PeDecimals, run->format));
}
QString Model::Me(const Row& row) const {
    return qs(print::withDecimals(row.Me, MeDecimals, run->format));
}
QString Model::Peo(const Row& row) const {
    return qs(print::withDecimals(row.Peo, PeDecimals + 1, run->format));
}
QString Model::Meo(const Row& row) const {
    return qs(print::withDecimals(row.Meo, MeDecimals + 1, run->format));
}
QString Model::X(const Row& row) const {
    return qs(print::factor(row.X, run->format));
}
QString Model::U(const std::string& U) const {
    return qs(print::uncertainty(U, run->format));
}
QString Model::Gf(const Row& row) const {
    return qs(print::withDecimals(row.Gf, GfDecimals, run->format));
}
QString Model::be(const Row& row) const {
    return qs(print::withDecimals(row.be, 1, run->format));
}
QString Model::beo(const Row& row) const {
    return qs(print::withDecimals(row.beo, 1, run->format));
}
QString Model::torqueBackup() const {
    if (!maxMeo || !maxPeo)
        return {};
    const std::optional<double> most = numberIn(maxMeo->Meo, run->format);
    const std::optional<double> atPower = numberIn(maxPeo->Meo, run->format);
    if (!most || !atPower || *atPower == 0)
        return {};
    // in extended, as the other figures, from the texts as written
    const calc::Extended ratio =
        calc::parseNumber(maxMeo->Meo, run->format) / calc::parseNumber(maxPeo->Meo, run->format);
    return qs(calc::fixedText(ratio, 3, run->format));
}

// --- gathering a long run -----------------------------------------------------

struct Collector::Data {
    Layout layout;
    calc::NumberFormat format;
    std::shared_ptr<Summary> summary = std::make_shared<Summary>();
    std::shared_ptr<Chart> chart;
    // the rows kept: failures, advice, and those at a multiple of `step`
    // among the rows that computed; `step` doubles whenever the sample grows
    // past twice the limit, so the kept rows stay few and evenly spaced
    std::vector<Row> rows;
    std::vector<std::size_t> index; // of each kept row among those that computed; -1 failed
    std::optional<Row> last;        // the latest row that computed, which may be the last
    std::size_t lastIndex = 0;
    std::size_t step = 1, sampledCount = 0;

    static bool always(const Row& row) { return row.failed() || row.advised(); }
    void thin() {
        step *= 2;
        std::size_t kept = 0;
        sampledCount = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const bool keep = always(rows[i]) || index[i] % step == 0;
            if (!keep)
                continue;
            sampledCount += !always(rows[i]);
            if (kept != i) {
                rows[kept] = std::move(rows[i]);
                index[kept] = index[i];
            }
            ++kept;
        }
        rows.resize(kept);
        index.resize(kept);
    }
};

Collector::Collector(const Layout& layout) : d_(std::make_unique<Data>()) {
    d_->layout = layout;
}

Collector::~Collector() = default;

void Collector::add(Row row, const calc::NumberFormat& format) {
    Data& d = *d_;
    if (!d.chart) {
        d.format = format;
        d.chart = std::make_shared<Chart>(format);
    }
    d.chart->add(row);
    const std::size_t computedIndex = d.summary->computed;
    d.summary->add(row, format);
    if (row.failed()) {
        d.rows.push_back(std::move(row));
        d.index.push_back(std::size_t(-1));
        return;
    }
    const bool keep = Data::always(row) || computedIndex % d.step == 0;
    if (!keep) {
        d.last = std::move(row);
        d.lastIndex = computedIndex;
        return;
    }
    d.last.reset();
    d.sampledCount += !Data::always(row);
    d.rows.push_back(std::move(row));
    d.index.push_back(computedIndex);
    if (d.sampledCount > 2 * std::max<std::size_t>(d.layout.maxRows, 1))
        d.thin();
}

void Collector::finish(Run& run) {
    Data& d = *d_;
    if (d.last) {
        d.rows.push_back(std::move(*d.last));
        d.index.push_back(d.lastIndex);
    }
    if (d.chart && d.layout.sortByN)
        d.chart->sortByN();
    // the table's sample is taken again from what was kept, with the step the
    // whole run needs; the kept rows include every row it can choose
    for (std::size_t i = 0; i < d.rows.size(); ++i)
        if (!d.rows[i].failed())
            d.summary->computedIndex.push_back(d.index[i]);
    d.summary->step = d.step;
    run.rows = std::move(d.rows);
    run.summary = d.summary;
    run.chart = d.chart ? d.chart : std::make_shared<Chart>(run.format);
    if (d.chart)
        run.format = d.format;
}

} // namespace report
