#pragma once
// The catalogue's Chinese without Qt: the messages of the .ts files as a
// table made at build time (catalogue_table.cmake), looked up as QTranslator
// looks them up in the compiled catalogue. For a program that would load Qt
// Core only to read its words (fenquar-batch).

#include <cstddef>
#include <string_view>

namespace words {

// The Chinese of `source` in `context`: the message with that disambiguation,
// else the one with none; null when the catalogue has neither.
const char* tableTranslation(const char* context, const char* source,
                             const char* disambiguation = nullptr);

struct TableMessage {
    std::string_view context, source, disambiguation, translation;
};
// The table's messages, in its order (for tests).
std::size_t tableMessages();
TableMessage tableMessage(std::size_t i);

} // namespace words
