// The line a run starts with: where each quantity comes from.
#include "corrector.h"
#include "field_text.h"

namespace curve {

// How the run's Pw comes from the humidity readings.
std::string CurveCorrector::humiditySources() const {
    // Each case's text goes through phrase with the run's words. None returns an empty text, but
    // sources calls this only when psychrometer_ is set, which excludes None.
    const RowWords* words = options_.words;
    switch (humidity_) {
    case HumiditySource::Psychrometer:
        return phrase(words, QT_TRANSLATE_NOOP("curve", "td and tw, psychrometer rule with each "
                                                        "row's P"));
    case HumiditySource::Humidity:
        return phrase(words, QT_TRANSLATE_NOOP("curve", "td and phi, phi/100 · es(td)"));
    case HumiditySource::WindowHelper:
        return phrase(words, QT_TRANSLATE_NOOP("curve", "td, tw, phi by the calculator window's "
                                                        "rule (--pw-rule window)"));
    case HumiditySource::None:
        break;
    }
    return {};
}

// This is a linear search over conversions_, which holds one entry per converted column. A null
// result means the column's figures are read in the quantity's own unit.
const UnitConversion* CurveCorrector::conversionOf(std::size_t column) const {
    for (const auto& [index, conversion] : conversions_)
        if (index == column)
            return conversion;
    return nullptr;
}

std::string CurveCorrector::sources() const {
    const RowWords* words = options_.words;
    std::string s;
    // Items are joined pairwise by the "%1, %2" phrase: items a, b and c give "a, b", then "a, b,
    // c".
    const auto add = [&](const std::string& item) {
        s = s.empty() ? item : phrase(words, QT_TRANSLATE_NOOP("curve", "%1, %2"), {s, item});
    };
    // Quantities are listed in table order. For each one, only the first case that applies is
    // used: its column, then --engine, the humidity readings, a computed Pe or Me, and finally a
    // plain option. A quantity matching none of these is left out.
    for (const QuantityInfo& info : quantityTable()) {
        const Quantity q = info.quantity;
        const std::string symbol(info.symbol);
        const std::size_t index = column(q);
        if (index != kAbsent) {
            // Here rows with an empty Pw field take Pw from the humidity readings instead.
            if (q == Quantity::Pw && psychrometer_)
                add(phrase(words,
                           QT_TRANSLATE_NOOP("curve", "%1 from column %2 (where it is empty, "
                                                      "from %3)"),
                           {symbol, quoted(headers_[index]), humiditySources()}));
            else if (const UnitConversion* conversion = conversionOf(index))
                add(phrase(words,
                           QT_TRANSLATE_NOOP("curve", "%1 from column %2, converted from %3 "
                                                      "to %4 (%5)"),
                           {symbol, quoted(headers_[index]), std::string(conversion->from),
                            std::string(conversion->to), std::string(conversion->factorText)}));
            else
                add(phrase(words, QT_TRANSLATE_NOOP("curve", "%1 from column %2"),
                           {symbol, quoted(headers_[index])}));
        } else if (q == Quantity::engine && options_.engine) {
            // This text bypasses phrase, so it stays as written whatever the run's words.
            add(std::string("engine --engine ") +
                (*options_.engine == calc::Engine::Diesel ? "diesel" : "gasoline"));
        } else if (q == Quantity::Pw && psychrometer_) {
            add(phrase(words, QT_TRANSLATE_NOOP("curve", "%1 from %2"),
                       {symbol, humiditySources()}));
        } else if (q == Quantity::Pe && computePe_) {
            add(phrase(words,
                       QT_TRANSLATE_NOOP("curve", "Pe computed from Me and n (π·Me·n/30000)")));
        } else if (q == Quantity::Me && computeMe_) {
            add(phrase(words,
                       QT_TRANSLATE_NOOP("curve", "Me computed from Pe and n (30000·Pe/(π·n))")));
        } else if (const std::optional<std::string>* option = runOption(options_, q);
                   option && *option) {
            // The value is shown with the file's decimal mark, since readOptions rewrote it.
            add(symbol + " " + optionName(info.symbol) + " " + **option);
        }
    }
    // Each rename is appended after the list through its own phrase, which supplies the "; "
    // before it.
    for (const auto& [ours, written] : renamed_)
        s += phrase(
            words,
            QT_TRANSLATE_NOOP("curve", "; the input's own column %1 is kept, the run's is %2"),
            {quoted(ours), quoted(written)});
    return s;
}

} // namespace curve
