#pragma once
// How a run reads an Excel 97-2003 workbook (.xls): through fenquar-xls-cells,
// a program of its own run as a separate process (xls_cells.h), whose path
// the running program gives: the one installed beside it
// (platform::programBeside), the tests their build's.

#include <functional>
#include <string>

namespace xlsx {

struct XlsReading {
    // The reading program's path; empty: .xls is refused as unreadable here.
    std::string program;
    // Asked while the reading program works; false ends the run (curve::Stopped).
    std::function<bool()> goOn;
    // How long the reading program may go without a byte before it is taken to
    // hang (its processor time is limited apart from this).
    int patienceMilliseconds = 120'000;
};

// The name of the reading program, to find it beside the running one.
inline constexpr char kXlsReaderProgram[] = "fenquar-xls-cells";
// Its path beside the running program; empty in a build that does not read
// .xls or when the running program's own path cannot be told.
std::string installedXlsReader();

} // namespace xlsx
