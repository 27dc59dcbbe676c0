#pragma once
// The small rules a header's names and a row's fields are read by: the blanks
// around them, ASCII case, and a name quoted in a message.

#include <string>
#include <string_view>

namespace curve {

// Without the spaces, tabs and ideographic spaces around it.
std::string_view trimmed(std::string_view s);

bool equalsAsciiCaseless(std::string_view a, std::string_view b);

// 'name', as a message quotes a name or a value as written.
std::string quoted(std::string_view s);

} // namespace curve
