#pragma once
// What the workbook readers share: expat with handlers as lambdas, names
// without their namespace prefix, a number cell's general text, a serial day
// number as a date. Implemented in xlsx_reader.cpp.

#include <expat.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "csv.h"
#include "input_error.h"

namespace xlsx::detail {

std::string_view localName(const XML_Char* name);
const XML_Char* attribute(const XML_Char** attributes, std::string_view wanted);

// A handler that finds the part damaged says so through fail(), which stops
// the parser: no exception may cross expat's C frames.
struct Handlers {
    std::function<void(std::string_view, const XML_Char**)> start;
    std::function<void(std::string_view)> end;
    std::function<void(std::string_view)> text;
    XML_Parser parser = nullptr;
    std::optional<curve::InputError> failure;

    void fail(const std::string& part, const char* pattern, std::string argument = {}) {
        if (failure)
            return;
        failure = curve::InputError(pattern, {part, std::move(argument)});
        XML_StopParser(parser, XML_FALSE);
    }
};
XML_Parser newParser(Handlers& handlers);

// A number's general text (15 significant digits), as the calculator window
// writes a number; that many percent for a percentage.
std::string generalNumber(std::string_view stored, bool percent = false);

// The refusals of a text beyond the bounds of xlsx_limits.h, with the part's name.
inline constexpr const char* kLongCellText =
    QT_TRANSLATE_NOOP("curve", "not a readable workbook: %1: a text longer than 1 MB");
inline constexpr const char* kLongRowText =
    QT_TRANSLATE_NOOP("curve", "not a readable workbook: %1: a row with more than 16 MB of text");

} // namespace xlsx::detail
