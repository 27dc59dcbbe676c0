#pragma once
// What the window lets the user choose for a run, as values, and the two
// things made of them: the curve core's options (the window's runs) and
// fenquar-batch's arguments for the same run (shown to the user, and what the
// tests run the command line with to compare the bytes).

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/correction.h"
#include "encoding.h"
#include "run.h"

namespace curveui {

// The site conditions, in this order everywhere: t, P, Pw, r, Vh.
inline constexpr std::size_t kConditions = 5;
inline constexpr const char* kConditionSymbols[kConditions] = {"t", "P", "Pw", "r", "Vh"};
// The standard uncertainties: u_t ... u_Me.
inline constexpr const char* kUncertaintySymbols[batch::kUncertainties] = {
    "t", "P", "Pw", "r", "Vh", "n", "Gf", "Pe", "Me"};

struct CurveSettings {
    std::optional<text::Encoding> encoding;       // found in the file when empty
    std::optional<text::Encoding> outputEncoding; // the input's when empty
    bool outputByteOrderMark = false;             // UTF-8 with its mark
    std::optional<char> separator;                // ',', ';' or '\t'
    std::optional<char> decimalMark;              // '.' or ','
    std::optional<std::size_t> headerLine;        // from 1; found in the file when empty
    std::optional<calc::Engine> engine;
    std::array<std::optional<std::string>, kConditions> conditions;
    std::array<std::optional<std::string>, batch::kUncertainties> uncertainties;
    // QUANTITY=HEADER: that header is the quantity's column
    std::vector<std::pair<std::string, std::string>> columns;
    // headers passed through unread (a quantity set to no column)
    std::vector<std::string> ignored;

    // With the words of the language words::use chose.
    batch::RunOptions runOptions() const;
    batch::FileOptions fileOptions() const; // without the callbacks
    // fenquar-batch's options for the same run (the language too), input and output left out.
    std::vector<std::string> batchArguments() const;

    bool operator==(const CurveSettings&) const = default;
};

} // namespace curveui
