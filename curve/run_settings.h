#pragma once
// What a run is asked to do, as plain values: what fenquar-batch's options say
// and what the curve window's boxes hold. The one rule that turns them into
// the corrector's options, so that both programs run a file the same way.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quantities.h"
#include "run_options.h"
#include "encoding.h"
#include "run.h"

namespace curve {

// The site conditions, in this order everywhere: t, P, Pw, r, Vh.
inline constexpr std::size_t kConditions = 5;

struct RunSettings {
    std::optional<text::Encoding> encoding;       // found in the file when empty
    std::optional<text::Encoding> outputEncoding; // the input's when empty
    bool outputByteOrderMark = false;             // UTF-8 with its mark
    std::optional<char> separator;                // ',', ';' or '\t'
    std::optional<char> decimalMark;              // '.' or ','
    std::optional<std::size_t> headerLine;        // from 1; found in the file when empty
    std::optional<calc::Engine> engine;
    PwRule pwRule = PwRule::Psychrometer;
    std::array<std::optional<std::string>, kConditions> conditions;
    // u_t ... u_Me, in Quantity's order
    std::array<std::optional<std::string>, kUncertainties> uncertainties;
    // QUANTITY=HEADER: that header is the quantity's column
    std::vector<std::pair<std::string, std::string>> columns;
    // headers passed through unread (a quantity set to no column)
    std::vector<std::string> ignored;
    std::string sheet; // of a workbook; empty: the first

    // The regime, advice and error columns in `words` (none: empty columns).
    RunOptions runOptions(const RowWords* words) const;
    // Without the callbacks; a workbook written when `output` names one.
    FileOptions fileOptions(std::string_view output = {}) const;

    bool operator==(const RunSettings&) const = default;
};

// Whether an output of this name is written as a workbook: its extension is
// .xlsx in any case ("-", standard output, never is).
bool workbookNamed(std::string_view output);

} // namespace curve
