#pragma once
// The length coding of the records the core and the curve window keep in
// blocks: seven bits a byte, the lowest first, the high bit saying more
// follow, so that a field's usual few characters cost one byte of length.

#include <cstddef>
#include <string>
#include <string_view>

namespace curve {

inline void appendLength(std::string& block, std::size_t length) {
    while (length >= 0x80) {
        block += static_cast<char>(0x80 | (length & 0x7F));
        length >>= 7;
    }
    block += static_cast<char>(length);
}

// The length (or a word's number) at `at`, which moves past it.
inline std::size_t lengthAt(std::string_view record, std::size_t& at) {
    std::size_t length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(record[at++]);
        length |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return length;
    }
}

} // namespace curve
