/*
 * Percent detection and number-cell text for the workbook readers.
 */
#include "format_codes.h"

#include "calc/number_text.h"

namespace xlsx {

bool percentFormat(std::string_view code) {
    bool percent = false;
    forEachCode(code, [&percent](std::string_view rest) -> std::size_t {
        // Returning 0 stops at the first percent code; any other code advances one character.
        percent = rest.front() == '%';
        return percent ? 0 : 1;
    });
    return percent;
}

std::string numberCellText(calc::Extended value, bool percent) {
    if (percent)
        value *= 100;
    std::string text = calc::generalText(value, {});
    return text == "-0" ? "0" : text;
}

} // namespace xlsx
