#include <algorithm>

#include "batch.h"
#include "calc/correction.h"
#include "calc/faults.h"
#include "calc/number_parse.h"
#include "calc/number_text.h"
#include "page.h"

namespace report {

using namespace draw;

namespace {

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

} // namespace

Model::Model(const Run& source) : run(&source), chart(source.rows, source.format) {
    Model& m = *this;
    m.words = Words{source.language == Language::Chinese};
    bool gasoline = false, diesel = false;
    for (const Row& row : source.rows) {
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
    QStringList names;
    if (gasoline)
        names << w("汽油机", "gasoline engine");
    if (diesel)
        names << w("柴油机", "diesel engine");
    m.engines = names.isEmpty() ? QStringLiteral("–") : names.join(w("、", ", "));
    m.conditions[0] = rangeOf(m.computed, &Row::t, source.format);
    m.conditions[1] = rangeOf(m.computed, &Row::P, source.format);
    m.conditions[2] = rangeOf(m.computed, &Row::Pw, source.format);
    m.conditions[3] = dryPressureRange(m.computed, source.format);
    m.conditions[4] = rangeOf(m.computed, &Row::r, source.format);
}

} // namespace report
