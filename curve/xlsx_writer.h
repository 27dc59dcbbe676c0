#pragma once
// An .xlsx workbook of one sheet written row by row through libxlsxwriter
// (in its constant-memory mode, so a long curve does not grow the memory),
// then handed to a stream whole: figures as numbers in their cells, other
// texts as strings, laid out as a report table: each column as wide as its
// widest text, the header row bold and frozen.

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include <array>
#include <vector>

#include "platform/platform.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace xlsx {

class Writer {
public:
    // `decimalMark` is that of the texts given to cell(); `sheet` the sheet's
    // name (made one Excel takes). The workbook is put together in `folder`
    // (beside the output), or in the system's folder for temporaries when
    // empty. Throws curve::OutputError.
    Writer(std::ostream& out, char decimalMark, const std::string& folder = {},
           std::string_view sheet = {});
    ~Writer(); // removes the workbook's temporary unless finished
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // A number when the text is one (1.5, -2, 1,02 with a decimal comma), else
    // a string. A number with decimals (1.01955640, 75.40) is shown with as
    // many decimals as the text has, so that the sheet shows the CSV's digits.
    void cell(std::string_view text);
    // Always a string.
    void text(std::string_view text);
    void endRow();
    // The row being written is the header: bold, and frozen above the rows.
    void headerRow();
    // Closes the workbook and writes its bytes to the stream. Throws curve::OutputError.
    void finish();

private:
    std::ostream& out_;
    char decimalMark_;
    platform::Temporary file_; // the workbook as libxlsxwriter writes it, by name
    std::string folder_;       // where libxlsxwriter keeps its own temporaries
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    unsigned row_ = 0;
    unsigned short column_ = 0;
    std::string number_;                  // a cell's text with "." as its decimal mark
    std::array<lxw_format*, 16> fixed_{}; // 0.0 ... with 1 to 15 decimals, made when needed
    void widen(std::size_t width);        // the column being written to hold `width`

    lxw_format* bold_ = nullptr; // the header's cells
    bool header_ = false;        // the row being written is the header
    bool sawHeader_ = false;
    unsigned headerRow_ = 0;
    std::vector<std::size_t> widths_; // of each column, in characters
};

} // namespace xlsx
