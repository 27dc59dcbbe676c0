/*
 * Turns the curve settings into what the calculation and the batch tool take: run options with the
 * window language's words, and a flat list of command-line arguments. Only settings that are set
 * appear, each as two elements, the option and then its value.
 */
#include "curve_settings.h"

#include "curve_words.h"
#include "words.h"

namespace curveui {

curve::RunOptions CurveSettings::runOptions() const {
    // the regime, advice and error columns in the window's language, as fenquar-batch says them
    return RunSettings::runOptions(&words::curveWords());
}

std::vector<std::string> CurveSettings::batchArguments() const {
    std::vector<std::string> arguments;
    const auto add = [&](std::string option, std::string value) {
        arguments.push_back(std::move(option));
        arguments.push_back(std::move(value));
    };
    // Unset optional settings add no arguments.
    if (engine)
        add("--engine", *engine == calc::Engine::Diesel ? "diesel" : "gasoline");
    if (pwRule == curve::PwRule::Window)
        add("--pw-rule", "window");
    for (std::size_t i = 0; i < kConditions; ++i)
        if (conditions[i])
            add(std::string("--") + kConditionSymbols[i], *conditions[i]);
    for (std::size_t i = 0; i < curve::kUncertainties; ++i)
        if (uncertainties[i])
            add(std::string("--u-") + kUncertaintySymbols[i], *uncertainties[i]);
    if (encoding)
        add("--encoding", std::string(text::encodingName(*encoding)));
    // The byte-order-mark choice takes precedence over any chosen output encoding.
    if (outputByteOrderMark)
        add("--output-encoding", "UTF-8-BOM");
    else if (outputEncoding)
        add("--output-encoding", std::string(text::encodingName(*outputEncoding)));
    // A tab is written as the word "tab" and any other separator as itself, so ';' gives
    // "--delimiter" ";".
    if (separator)
        add("--delimiter", *separator == '\t' ? std::string("tab") : std::string(1, *separator));
    if (decimalMark)
        add("--decimal", std::string(1, *decimalMark));
    if (headerLine)
        add("--header-line", std::to_string(*headerLine));
    for (const auto& [quantity, header] : columns)
        add("--column", quantity + "=" + header);
    for (const std::string& header : ignored)
        add("--ignore", header);
    // The language is always given.
    add("--language", words::current() == words::Language::Chinese ? "zh" : "en");
    return arguments;
}

} // namespace curveui
