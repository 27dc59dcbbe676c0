#pragma once
// A run that cannot start: the settings do not fit the input (a missing or
// doubled column, a bad option value), or the input has nothing to correct.
// The kind tells a program the cases it treats apart; what() says it in
// English, and a program that has its own words for a kind uses them (the
// sheet is --sheet on the command line and a choice in the curve window).

#include <string>
#include <utility>
#include <vector>

#include "phrased.h"

namespace curve {

class RunRefused : public PhrasedError {
public:
    enum class Kind {
        Settings,   // the settings do not fit this input
        EmptyInput, // not even a header line: no settings would help
        // The sheet asked for is not in the workbook: sheet() and sheets() say
        // which was asked and which there are.
        MissingSheet,
    };

    // As for PhrasedError; the kind is Settings.
    explicit RunRefused(const std::string& message) : PhrasedError(message) {}
    RunRefused(std::string pattern, std::vector<std::string> arguments,
               const char* context = "curve")
        : PhrasedError(std::move(pattern), std::move(arguments), context) {}
    RunRefused(Kind kind, std::string pattern, std::vector<std::string> arguments)
        : PhrasedError(std::move(pattern), std::move(arguments)), kind_(kind) {}

    // The workbook has no sheet `sheet`; its sheets are `sheets`, in order.
    static RunRefused missingSheet(std::string sheet, std::vector<std::string> sheets);

    Kind kind() const { return kind_; }
    const std::string& sheet() const { return sheet_; }
    const std::vector<std::string>& sheets() const { return sheets_; }

private:
    Kind kind_ = Kind::Settings;
    std::string sheet_;
    std::vector<std::string> sheets_;
};

// The sheet's name as messages show it, in single quotes.
std::string quotedSheet(const std::string& name);
// The names as one list argument of a message (listed()), each quoted.
std::string quotedSheets(const std::vector<std::string>& names);

} // namespace curve
