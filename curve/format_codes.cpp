#include "format_codes.h"

namespace xlsx {

bool percentFormat(std::string_view code) {
    bool percent = false;
    forEachCode(code, [&percent](std::string_view rest) -> std::size_t {
        percent = rest.front() == '%';
        return percent ? 0 : 1;
    });
    return percent;
}

} // namespace xlsx
