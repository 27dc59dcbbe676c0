#pragma once
// What a run is asked to do, as one value: what fenquar-batch's options say
// and what the curve window's boxes hold, with one encoding of it, the
// argument list of fenquar-batch, and its decoding. The one rule that turns
// them into the corrector's options, so that both programs run a file the
// same way.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "encoding.h"
#include "quantities.h"
#include "run.h"
#include "run_options.h"

namespace curve {

struct RunSettings {
    std::optional<text::Encoding> encoding;       // found in the file when empty
    std::optional<text::Encoding> outputEncoding; // the input's when empty
    bool outputByteOrderMark = false;             // UTF-8 with its mark
    std::optional<char> separator;                // ',', ';' or '\t'
    std::optional<char> decimalMark;              // '.' or ','
    std::optional<std::size_t> headerLine;        // from 1; found in the file when empty
    std::optional<calc::Engine> engine;
    PwRule pwRule = PwRule::Psychrometer;
    // the conditions and uncertainties for the whole run (hasRunOption), as typed
    RunValues values;
    // QUANTITY=HEADER: that header is the quantity's column
    std::vector<std::pair<std::string, std::string>> columns;
    // headers passed through unread (a quantity set to no column)
    std::vector<std::string> ignored;
    std::string sheet; // of a workbook; empty: the first

    // The regime, advice and error columns in `words` (none: empty columns).
    RunOptions runOptions(const RowWords* words) const;
    // Without the callbacks; a workbook written when `output` names one.
    FileOptions fileOptions(std::string_view output = {}) const;

    // fenquar-batch's options that say these settings, input and output
    // left out; fromArguments gives the same settings back.
    std::vector<std::string> toArguments() const;
    // The settings that fenquar-batch's options say, each as "--name value"
    // or "--name=value"; throws ArgumentError at an argument that says none.
    static RunSettings fromArguments(std::span<const std::string> arguments);

    bool operator==(const RunSettings&) const = default;
};

// An argument fromArguments cannot read; `argument` is the option or the value.
class ArgumentError : public std::runtime_error {
public:
    enum class Kind {
        unknownOption,       // not an option of the settings
        missingValue,        // the option is last, without its value
        badValue,            // a value the option does not take
        mappingWithoutEquals // --column's value is not QUANTITY=HEADER
    };
    ArgumentError(Kind kind, std::string argument);
    Kind kind() const { return kind_; }
    const std::string& argument() const { return argument_; }

private:
    Kind kind_;
    std::string argument_;
};

// Whether an output of this name is written as a workbook: its extension is
// .xlsx in any case ("-", standard output, never is).
bool workbookNamed(std::string_view output);
// Refuses (RunRefused) an output named as a workbook format that is only
// read (.xls, .ods): it would get text under that name.
void checkOutputName(std::string_view output);

} // namespace curve
