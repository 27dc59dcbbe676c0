#pragma once
// An .xlsx workbook of one sheet written row by row through libxlsxwriter
// (in its constant-memory mode, so a long curve does not grow the memory),
// then handed to a stream whole: figures as numbers in their cells, other
// texts as strings.

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include <array>

#include "platform/platform.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace xlsx {

class Writer {
public:
    // `decimalMark` is that of the texts given to cell(). The workbook is put
    // together in `folder` (beside the output), or in the system's folder for
    // temporaries when empty. Throws csv::WriteError.
    Writer(std::ostream& out, char decimalMark, const std::string& folder = {});
    ~Writer(); // removes the workbook's temporary unless finished
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // A number when the text is one (1.5, -2, 1,02 with a decimal comma), else
    // a string. A number whose text ends in a zero decimal (1.01955640, 75.40)
    // is shown with as many decimals as the text has.
    void cell(std::string_view text);
    // Always a string.
    void text(std::string_view text);
    void endRow();
    // Closes the workbook and writes its bytes to the stream. Throws csv::WriteError.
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
};

} // namespace xlsx
