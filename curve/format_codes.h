#pragma once
// A spreadsheet number format's codes, as the .xlsx and the .xls readers both
// read them: what a format shows where that changes the quantity a cell is
// (a percentage), one rule for every workbook.

#include <cstddef>
#include <string>
#include <string_view>

#include "calc/extended.h"

namespace xlsx {

// The codes of a number format's first section, each seen with the rest of
// the format from it: what is outside quotes and brackets and not escaped (\,
// _ and * take the character after them). `visit` returns how many characters
// its code took, 0 to stop.
template <typename Visit> void forEachCode(std::string_view code, Visit visit) {
    bool quoted = false, bracket = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '\\' || c == '_' || c == '*')
            ++i;
        else if (c == '[')
            bracket = true;
        else if (c == ']')
            bracket = false;
        else if (bracket)
            continue;
        else if (c == ';')
            return;
        else if (const std::size_t took = visit(code.substr(i)); took == 0)
            return;
        else
            i += took - 1;
    }
}

// A percent sign among the format's codes.
bool percentFormat(std::string_view code);

// The built-in formats that show a percentage (0% and 0.00%), for a format
// id that the workbook does not define itself.
constexpr bool builtInPercent(int id) {
    return id == 9 || id == 10;
}

// A number cell's text: its value's general text (15 significant digits), as the
// calculator window writes a number, whatever the cell's format shows; that many
// percent for a percentage; -0 as 0.
std::string numberCellText(calc::Extended value, bool percent);

} // namespace xlsx
