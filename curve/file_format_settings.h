#pragma once
// How a run's file is read and written, as settings: each left empty is found
// in the file itself. One half of RunSettings (the other says how the rows are
// corrected); FileOptions is this half as a run takes it, with what only a
// running program has (its callbacks, threads, temporary folder).

#include <cstddef>
#include <optional>
#include <string>

#include "encoding.h"

namespace curve {

struct FileFormatSettings {
    std::optional<text::Encoding> encoding;       // of the input
    std::optional<text::Encoding> outputEncoding; // else the input's
    // Written as the output's mark whatever the input had (UTF-8 only; a
    // UTF-16 output always has its mark, a GB18030 one never).
    bool outputByteOrderMark = false;
    std::optional<char> separator;   // ',', ';' or '\t'
    std::optional<char> decimalMark; // '.' or ','
    // The header's line (a workbook's row), from 1; the lines above it are the
    // preamble. Empty: the first of the first 50 that names the run's columns.
    std::optional<std::size_t> headerLine;
    // A workbook's sheet by name; empty: the first.
    std::string sheet;

    bool operator==(const FileFormatSettings&) const = default;
};

} // namespace curve
