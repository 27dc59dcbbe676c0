#include "columns.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

#include "conversion.h"
#include "field_text.h"
#include "header_names.h"
#include "phrased.h"
#include "row_result.h"
#include "run_refused.h"

namespace curve {

namespace {

constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

// The result columns a file of ours ends in: from an X on, each a result name
// (or ours renamed beside a foreign one), in the order we write them, the last
// the error. Gives where they start, or the width when the file has none.
std::size_t ownResultsFrom(std::span<const std::string_view> headers) {
    const auto resultAt = [](std::string_view name) -> std::optional<std::size_t> {
        if (name.starts_with(kRenamedPrefix))
            name.remove_prefix(kRenamedPrefix.size());
        if (const std::optional<ResultColumn> column = resultColumnNamed(name))
            return static_cast<std::size_t>(*column);
        return std::nullopt;
    };
    for (std::size_t from = headers.size(); from-- > 0;) {
        const std::optional<std::size_t> at = resultAt(headers[from]);
        if (!at)
            break;
        if (*at != static_cast<std::size_t>(ResultColumn::X))
            continue;
        std::size_t previous = *at;
        bool ordered = true;
        for (std::size_t i = from + 1; i < headers.size() && ordered; ++i) {
            const std::size_t next = *resultAt(headers[i]);
            ordered = next > previous;
            previous = next;
        }
        if (ordered && previous == static_cast<std::size_t>(ResultColumn::error))
            return from;
        break;
    }
    return headers.size();
}

// The columns --column and --ignore name, by index; each named column must be there.
struct HandChoices {
    std::vector<std::optional<Quantity>> mapped;
    std::vector<bool> ignored;
};
HandChoices handChoices(std::span<const std::string_view> names, const RunOptions& options) {
    const auto find = [&](const std::string& name, std::optional<Quantity> quantity) {
        const auto at = std::find(names.begin(), names.end(), trimmed(name));
        if (at == names.end())
            throw RunRefused::noSuchColumn(quantity, name);
        return static_cast<std::size_t>(at - names.begin());
    };
    HandChoices choices{std::vector<std::optional<Quantity>>(names.size()),
                        std::vector<bool>(names.size())};
    for (const auto& [symbol, name] : options.columns) {
        const std::optional<Quantity> quantity = quantityNamed(symbol);
        if (!quantity)
            throw RunRefused::noSuchQuantity(symbol, name);
        choices.mapped[find(name, quantity)] = *quantity;
    }
    for (const std::string& name : options.ignored)
        choices.ignored[find(name, std::nullopt)] = true;
    return choices;
}

// The name, with a unit on the line below checked as one in the name would be.
HeaderName nameWithUnitBelow(std::string_view name, std::string_view unitBelow) {
    HeaderName h = readHeaderName(name);
    std::string_view unit = trimmed(unitBelow);
    if (unit == "-" || unit == "—")
        unit = {};
    if (!unit.empty() && h.kind == HeaderName::Kind::Quantity) {
        const HeaderName below =
            readHeaderName(std::string(symbolOf(h.quantity)) + " [" + std::string(unit) + "]");
        if (below.kind == HeaderName::Kind::WrongUnit || h.unit.empty()) {
            h.kind = below.kind;
            h.unit = unit;
        }
    }
    return h;
}

// What the name `h` of column `i` makes of it; `taken` holds the first column of
// each quantity so far.
void readKind(const HeaderName& h, std::string_view name, std::size_t i,
              std::array<std::size_t, kQuantities>& taken, ColumnReading& reading) {
    reading.quantity = h.quantity;
    reading.unit = h.unit;
    switch (h.kind) {
    case HeaderName::Kind::Other:
    case HeaderName::Kind::Result: // another program's: kept, ours goes beside it
    case HeaderName::Kind::Stem:   // judged by refuseStems, once every column is known
        reading.kind = ColumnReading::Kind::Passed;
        break;
    case HeaderName::Kind::WrongUnit:
        reading.kind = ColumnReading::Kind::Refused;
        reading.refusal = ColumnReading::Refusal::WrongUnit;
        break;
    case HeaderName::Kind::CaseVariant:
        reading.kind = ColumnReading::Kind::Refused;
        reading.refusal = name.starts_with("U_") ? ColumnReading::Refusal::ExpandedUncertainty
                                                 : ColumnReading::Refusal::CaseVariant;
        break;
    case HeaderName::Kind::Quantity: {
        std::size_t& first = taken[static_cast<std::size_t>(h.quantity)];
        if (first != kAbsent) {
            reading.kind = ColumnReading::Kind::Refused;
            reading.refusal = ColumnReading::Refusal::Duplicate;
            reading.other = first;
        } else {
            reading.kind = ColumnReading::Kind::Quantity;
            first = i;
        }
        break;
    }
    }
}

// A column that has a quantity's word in its name, while the run has that
// quantity from another column or an option: which holds the values is not
// for us to guess.
void refuseStems(std::span<const std::string_view> names, const RunOptions& options,
                 const std::array<std::size_t, kQuantities>& taken,
                 std::vector<ColumnReading>& readings) {
    const std::size_t width = names.size();
    for (std::size_t i = 0; i < width; ++i) {
        ColumnReading& reading = readings[i];
        if (reading.kind != ColumnReading::Kind::Passed ||
            readHeaderName(names[i]).kind != HeaderName::Kind::Stem)
            continue;
        const std::size_t other = taken[static_cast<std::size_t>(reading.quantity)];
        const std::optional<std::string>* option = runOption(options, reading.quantity);
        if (other == kAbsent && !(option && *option))
            continue;
        reading.kind = ColumnReading::Kind::Refused;
        reading.refusal = ColumnReading::Refusal::Stem;
        reading.other = other == kAbsent ? width : other;
    }
}

} // namespace

std::size_t quantityNames(std::span<const std::string_view> header, const RunOptions& options) {
    std::size_t count = 0;
    for (std::string_view field : header) {
        const std::string_view name = trimmed(field);
        const bool mapped = std::any_of(options.columns.begin(), options.columns.end(),
                                        [&](const auto& c) { return c.second == name; });
        const HeaderName h = readHeaderName(name);
        if (mapped || (h.kind != HeaderName::Kind::Other && h.kind != HeaderName::Kind::Result))
            ++count;
    }
    return count;
}

std::vector<ColumnReading> readColumns(std::span<const std::string_view> header,
                                       const RunOptions& options,
                                       std::span<const std::string_view> units) {
    const std::size_t width = header.size();
    std::vector<std::string_view> names;
    for (std::string_view field : header)
        names.push_back(trimmed(field));
    const HandChoices hand = handChoices(names, options);
    const std::size_t ownResults = ownResultsFrom(names);
    std::vector<ColumnReading> readings(width);
    std::array<std::size_t, kQuantities> taken;
    taken.fill(kAbsent);
    for (std::size_t i = 0; i < width; ++i) {
        ColumnReading& reading = readings[i];
        if (i >= ownResults && !hand.mapped[i]) {
            reading.kind = ColumnReading::Kind::Replaced; // an earlier run's result of ours
            continue;
        }
        if (hand.ignored[i] && !hand.mapped[i]) {
            reading.kind = ColumnReading::Kind::Ignored;
            continue;
        }
        HeaderName h;
        if (hand.mapped[i]) {
            h.kind = HeaderName::Kind::Quantity;
            h.quantity = *hand.mapped[i];
            reading.mapped = true;
        } else {
            h = nameWithUnitBelow(names[i], i < units.size() ? units[i] : std::string_view());
        }
        readKind(h, names[i], i, taken, reading);
    }
    refuseStems(names, options, taken, readings);
    return readings;
}

namespace {

// A unit that is one the quantity takes once its GB18030 text is read as
// Windows-1252 instead: 癈 is the bytes B0 43, which LibreOffice's Western
// export writes for °C.
bool westernUnitFor(std::string_view unit, const std::initializer_list<std::string_view>& allowed) {
    std::string bytes, western;
    if (!text::convertAll(unit, text::Encoding::Gb18030, text::Encoding::Utf8, bytes) ||
        bytes == unit ||
        !text::convertAll(bytes, text::Encoding::Utf8, text::Encoding::Windows1252, western))
        return false;
    return std::find(allowed.begin(), allowed.end(), western) != allowed.end();
}

} // namespace

bool westernUnitReadAsGb18030(const ColumnReading& reading) {
    return reading.refusal == ColumnReading::Refusal::WrongUnit &&
           westernUnitFor(reading.unit, infoOf(reading.quantity).units);
}

void refuseColumns(std::span<const ColumnReading> readings, std::span<const std::string> names,
                   const RunOptions& options) {
    for (std::size_t i = 0; i < readings.size(); ++i)
        if (readings[i].kind == ColumnReading::Kind::Refused &&
            readings[i].refusal != ColumnReading::Refusal::None)
            throw RunRefused::refusedColumn(readings[i], names, i,
                                            readings[i].refusal == ColumnReading::Refusal::Stem &&
                                                    readings[i].other >= names.size()
                                                ? **runOption(options, readings[i].quantity)
                                                : std::string());
}

} // namespace curve
