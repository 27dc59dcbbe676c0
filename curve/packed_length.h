#pragma once
// The coding of the records the core and the curve window keep in blocks.
// A length: seven bits a byte, the lowest first, the high bit saying more
// follow, so that a field's usual few characters cost one byte of length. A
// field: its length twice over, one more when it is packed, then its bytes;
// a field of digits and marks alone (a number, a figure) is packed, four bits a
// character, so that a 15-digit figure costs 9 bytes, not 16.

#include <array>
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

// The characters a packed field holds, by their four-bit code.
inline constexpr std::string_view kPackedCharacters = "0123456789.,-+Ee";

// Each byte's code among those characters, or -1.
inline constexpr std::array<signed char, 256> kPackedCodes = [] {
    std::array<signed char, 256> codes{};
    codes.fill(-1);
    for (std::size_t i = 0; i < kPackedCharacters.size(); ++i)
        codes[static_cast<unsigned char>(kPackedCharacters[i])] = static_cast<signed char>(i);
    return codes;
}();

inline void appendField(std::string& block, std::string_view text) {
    const std::size_t start = block.size();
    appendLength(block, text.size() << 1 | 1);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = kPackedCodes[static_cast<unsigned char>(text[i])];
        const int low =
            i + 1 < text.size() ? kPackedCodes[static_cast<unsigned char>(text[i + 1])] : 0;
        if (high < 0 || low < 0) { // not a number: as it is
            block.resize(start);
            appendLength(block, text.size() << 1);
            block.append(text);
            return;
        }
        block += static_cast<char>(high << 4 | low);
    }
}

// The field at `at`, which moves past it, appended to `out`.
inline void appendFieldAt(std::string_view record, std::size_t& at, std::string& out) {
    const std::size_t coded = lengthAt(record, at);
    const std::size_t length = coded >> 1;
    if ((coded & 1) == 0) {
        out.append(record.substr(at, length));
        at += length;
        return;
    }
    const std::size_t start = out.size();
    out.resize(start + length);
    for (std::size_t i = 0; i < length; i += 2) {
        const auto byte = static_cast<unsigned char>(record[at++]);
        out[start + i] = kPackedCharacters[byte >> 4];
        if (i + 1 < length)
            out[start + i + 1] = kPackedCharacters[byte & 0x0F];
    }
}

} // namespace curve
