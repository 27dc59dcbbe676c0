// A run's settings as fenquar-batch's arguments and back: the one encoding the
// command line reads, the curve window shows as its command and the tests
// compare the two programs by.

#include <algorithm>
#include <iterator>

#include "field_text.h"
#include "run_settings.h"
#include "unit_conversion.h"

namespace curve {

namespace {

// UTF-8 with its byte-order mark, as --output-encoding names it (any case).
bool markedUtf8(std::string_view name) {
    // Compared ignoring ASCII case, so "utf-8-bom" and "Utf8-Bom" also mean UTF-8 with a mark.
    return equalsAsciiCaseless(name, "UTF-8-BOM") || equalsAsciiCaseless(name, "UTF8-BOM");
}

std::optional<std::size_t> positiveWholeNumber(std::string_view text) {
    // Only ASCII digits, at most 18 of them, are accepted: "", "+5", "-1" and "1.0" give nullopt.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != text.npos)
        return std::nullopt;
    std::size_t number = 0;
    for (char digit : text)
        number = number * 10 + static_cast<std::size_t>(digit - '0');
    // Zero is refused, so "0" and "000" give nullopt, while leading zeros are allowed ("007" gives
    // 7).
    return number > 0 ? std::optional(number) : std::nullopt;
}

// Only quantities that have a run option can match, and the option must equal optionName exactly,
// including its dashes.
std::optional<Quantity> quantityOfOption(std::string_view option) {
    for (const QuantityInfo& info : quantityTable())
        if (hasRunOption(info.quantity) && option == optionName(info.quantity))
            return info.quantity;
    return std::nullopt;
}

// The options that are not a quantity's. fromArguments uses this list only to tell a missing value
// from an unknown option.
constexpr std::string_view kOtherOptions[] = {
    "--engine", "--encoding", "--output-encoding", "--delimiter", "--decimal", "--header-line",
    "--sheet",  "--column",   "--ignore",          "--pw-rule",   "--unit"};

bool isSettingOption(std::string_view option) {
    return quantityOfOption(option) || std::find(std::begin(kOtherOptions), std::end(kOtherOptions),
                                                 option) != std::end(kOtherOptions);
}

// Whether `option` takes `value` into `settings`: false for a value it does not take.
// Throws ArgumentError for an option that is none of the settings'.
bool take(RunSettings& settings, std::string_view option, const std::string& value) {
    using Kind = ArgumentError::Kind;
    if (const std::optional<Quantity> quantity = quantityOfOption(option)) {
        // A quantity's value is stored as typed and is not parsed here, so it always counts as
        // taken.
        settings.values[*quantity] = value;
    } else if (option == "--engine") {
        // An unknown engine name leaves `engine` empty and returns false, which fromArguments
        // reports as a bad value.
        settings.engine = engineNamed(value);
        return settings.engine.has_value();
    } else if (option == "--encoding") {
        settings.encoding = text::encodingNamed(value);
        return settings.encoding.has_value();
    } else if (option == "--output-encoding") {
        // "UTF-8-BOM" sets both the mark and UTF-8. Any other name clears the mark and is looked
        // up as an encoding.
        settings.outputByteOrderMark = markedUtf8(value);
        settings.outputEncoding = settings.outputByteOrderMark ? std::optional(text::Encoding::Utf8)
                                                               : text::encodingNamed(value);
        return settings.outputEncoding.has_value();
    } else if (option == "--delimiter") {
        if (value != "," && value != ";" && value != "tab" && value != "\t")
            return false;
        // Both the word "tab" and a literal tab character give '\t'. Otherwise the single
        // character itself is kept.
        settings.separator = value == "tab" ? '\t' : value[0];
    } else if (option == "--decimal") {
        if (value != "." && value != ",")
            return false;
        settings.decimalMark = value[0];
    } else if (option == "--header-line") {
        settings.headerLine = positiveWholeNumber(value);
        return settings.headerLine.has_value();
    } else if (option == "--pw-rule") {
        if (value != "psychrometer" && value != "window")
            return false;
        settings.pwRule = value == "window" ? PwRule::Window : PwRule::Psychrometer;
    } else if (option == "--sheet") {
        settings.sheet = value;
    } else if (option == "--column") {
        // The split is at the first '=', so "a=b=c" maps "a" to the header "b=c". A value with no
        // '=' throws instead of returning false.
        const std::size_t equals = value.find('=');
        if (equals == std::string::npos)
            throw ArgumentError(Kind::mappingWithoutEquals, value);
        settings.columns.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    } else if (option == "--ignore") {
        settings.ignored.push_back(value);
    } else if (option == "--unit") {
        // only a unit the run converts into the quantity's own: no factor is guessed
        const std::size_t equals = value.find('=');
        if (equals == std::string::npos)
            throw ArgumentError(Kind::mappingWithoutEquals, value);
        const std::optional<Quantity> converted = quantityNamed(value.substr(0, equals));
        // The quantity must be known and unitConversion must know the unit for it. Otherwise the
        // mapping is refused as a bad value and not stored.
        if (!converted || !unitConversion(*converted, value.substr(equals + 1)))
            return false;
        settings.units.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    } else {
        // Reached for any "--" option that is neither a quantity's nor in the list above,
        // including one given in "--name=value" form.
        throw ArgumentError(Kind::unknownOption, std::string(option));
    }
    return true; // the quantities' values, the sheet and the headers are texts as typed
}

} // namespace

ArgumentError::ArgumentError(Kind kind, std::string argument)
    : std::runtime_error("cannot read the argument " + argument), kind_(kind),
      argument_(std::move(argument)) {}

// Each option and its value become two separate arguments, in a fixed order. Only settings that
// are set are written, and the PwRule is written only when it is Window.
std::vector<std::string> RunSettings::toArguments() const {
    std::vector<std::string> arguments;
    const auto add = [&](std::string option, std::string value) {
        arguments.push_back(std::move(option));
        arguments.push_back(std::move(value));
    };
    if (engine)
        add("--engine", std::string(engineOptionName(*engine)));
    if (pwRule == PwRule::Window)
        add("--pw-rule", "window");
    for (const QuantityInfo& info : quantityTable())
        if (hasRunOption(info.quantity) && values[info.quantity])
            add(optionName(info.quantity), *values[info.quantity]);
    if (encoding)
        add("--encoding", std::string(text::encodingName(*encoding)));
    // The mark takes precedence over outputEncoding and is written as "UTF-8-BOM", which
    // markedUtf8 reads back as UTF-8 with the mark.
    if (outputByteOrderMark)
        add("--output-encoding", "UTF-8-BOM");
    else if (outputEncoding)
        add("--output-encoding", std::string(text::encodingName(*outputEncoding)));
    if (separator)
        add("--delimiter", *separator == '\t' ? std::string("tab") : std::string(1, *separator));
    if (decimalMark)
        add("--decimal", std::string(1, *decimalMark));
    if (headerLine)
        add("--header-line", std::to_string(*headerLine));
    if (!sheet.empty())
        add("--sheet", sheet);
    for (const auto& [quantity, header] : columns)
        add("--column", quantity + "=" + header);
    for (const std::string& header : ignored)
        add("--ignore", header);
    for (const auto& [quantity, unit] : units)
        add("--unit", quantity + "=" + unit);
    return arguments;
}

RunSettings RunSettings::fromArguments(std::span<const std::string> arguments) {
    using Kind = ArgumentError::Kind;
    RunSettings settings;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // "--opt=value" is split at its first '=', so the value may itself contain '='. Without
        // '=', the next argument is taken as the value even if it starts with "--".
        const std::size_t equals = argument.find('=');
        std::string option, value;
        if (argument.starts_with("--") && equals != std::string::npos) {
            option = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        } else if (!argument.starts_with("--")) {
            throw ArgumentError(Kind::unknownOption, argument);
        } else if (i + 1 == arguments.size()) {
            // A lone final argument is reported as missingValue when it names a setting (e.g.
            // "--sheet"), else as unknownOption.
            throw ArgumentError(
                isSettingOption(argument) ? Kind::missingValue : Kind::unknownOption, argument);
        } else {
            option = argument;
            value = arguments[++i];
        }
        // The reported argument is the option and its value joined by a space, e.g. "--decimal ;".
        if (!take(settings, option, value))
            throw ArgumentError(Kind::badValue, option + " " + value);
    }
    return settings;
}

} // namespace curve
