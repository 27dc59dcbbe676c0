#pragma once
// What fenquar-xls-cells (the .xls reader in a process of its own) writes on
// its standard output and xls_reader.cpp reads back: a frame at a time, each
// a kind byte, its length as four bytes little-endian, then that many bytes.
//   Sheet   a sheet's name (UTF-8), one frame each, in the workbook's order
//   Chosen  the sheet read: its index (2 bytes), rows (4), columns (2)
//   Missing the sheet asked for is not in the workbook (after the names)
//   Cell    row (4), column (2), kind (1), text: a cell that has one, by rows
//   Refused why (1 byte, XlsRefusal), then what it names: the reading ends there
//   End     the sheet is read to its end
// All numbers little-endian. The reader trusts none of it: every frame is
// bounded and checked against what came before.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/child_process.h"
#include "xlsx_limits.h"

namespace xlsx {

enum class XlsFrame : char {
    Sheet = 'S',
    Chosen = 'H',
    Missing = 'M',
    Cell = 'C',
    Refused = 'R',
    End = 'E'
};

enum class XlsRefusal : std::uint8_t {
    NotReadable = 1, // freexl cannot open it or its sheet
    NoSheet = 2,
    UnreadableCell = 3,
    OutOfMemory = 4, // more than the reader's memory limit
    CodePage = 5, // freexl converts no text of the book's code page: its number follows (2 bytes)
};

// What the reading program runs under: far beyond what freexl needs for
// Excel's largest sheet, and well short of harm to the machine.
inline constexpr platform::ChildLimits kXlsReaderLimits = {512ull << 20, 60};

// Excel 97-2003's last row and column.
inline constexpr unsigned kXlsRows = 65536;
inline constexpr unsigned kXlsColumns = 256;
// freexl counts sheets in 16 bits; a name is at most 31 characters in BIFF,
// kept here with room for any encoding of them.
inline constexpr std::size_t kMostXlsSheets = 65535;
inline constexpr std::size_t kMostXlsSheetNameBytes = 1024;
inline constexpr std::size_t kXlsCellHead = 7; // row, column, kind
inline constexpr std::size_t kMostXlsFrameBytes = kXlsCellHead + kMostCellTextBytes;

inline void appendLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i, value >>= 8)
        out += static_cast<char>(value & 0xFF);
}
inline std::uint32_t littleEndian(std::string_view in, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
    return value;
}

// A whole frame: its head and `payload`.
inline std::string xlsFrame(XlsFrame kind, std::string_view payload) {
    std::string frame(1, static_cast<char>(kind));
    appendLittleEndian(frame, static_cast<std::uint32_t>(payload.size()), 4);
    frame += payload;
    return frame;
}

// An argument of the reading program (a path, a sheet's name) as hexadecimal
// digits of its bytes, so that no system's quoting rules touch it; and back
// (false when they are not such digits).
inline std::string hexOf(const std::string& text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string digits;
    for (const unsigned char c : text) {
        digits += kDigits[c >> 4];
        digits += kDigits[c & 15];
    }
    return digits;
}

inline bool fromHex(const std::string& digits, std::string& text) {
    const auto value = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    if (digits.size() % 2 != 0)
        return false;
    text.clear();
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = value(digits[i]), low = value(digits[i + 1]);
        if (high < 0 || low < 0)
            return false;
        text += static_cast<char>(high * 16 + low);
    }
    return true;
}

} // namespace xlsx
