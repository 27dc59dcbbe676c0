/*
 * Writes each NUL byte of a text as the two characters \0, so a message keeps what follows it.
 * faultText rebuilds a conversion failure's text this way only when that text holds a NUL.
 */
#include "shown_text.h"

namespace curve {

std::string shownText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        if (c == '\0')
            shown += "\\0";
        else
            shown += c;
    }
    return shown;
}

std::string faultText(const calc::FloatingPointError& fault) {
    if (const auto* conversion = dynamic_cast<const calc::ConversionError*>(&fault);
        conversion && conversion->text().find('\0') != std::string::npos)
        return calc::errorBoxText(calc::ConversionError(shownText(conversion->text())).what());
    return calc::errorBoxText(fault.what());
}

} // namespace curve
