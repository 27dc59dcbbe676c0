#include "xls_cell_formats.h"

#include <cstdint>
#include <map>
#include <string>

#include "format_codes.h"
#include "xls_frames.h"

namespace xlsx {

namespace {

enum Type : std::uint16_t {
    kFormula = 0x0006,
    kEof = 0x000A,
    kContinue = 0x003C,
    kCodePage = 0x0042,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kXf = 0x00E0,
    kNumber = 0x0203,
    kRk = 0x027E,
    kFormat = 0x041E,
    kBof = 0x0809,
};
constexpr std::uint16_t kBiff8 = 0x0600;
// a record's body is at most 8224 bytes in BIFF8, 2080 in BIFF5
constexpr std::size_t kMostRecordBytes = 8224;

std::uint32_t word(std::string_view in, std::size_t at, int bytes) {
    return littleEndian(in, at, bytes);
}

struct Record {
    std::uint16_t type = 0;
    std::string_view body;
};

// The stream's records one after the other from an offset.
class Records {
public:
    Records(std::string_view stream, std::size_t at) : stream_(stream), at_(at) {}

    // The next record; false when its head or body is not all in the stream.
    bool next(Record& record) {
        if (at_ > stream_.size() || stream_.size() - at_ < 4)
            return false;
        record.type = static_cast<std::uint16_t>(word(stream_, at_, 2));
        const std::size_t length = word(stream_, at_ + 2, 2);
        if (length > kMostRecordBytes || stream_.size() - at_ - 4 < length)
            return false;
        record.body = stream_.substr(at_ + 4, length);
        at_ += 4 + length;
        return true;
    }
    // The CONTINUE records that follow, each body in `pieces`.
    bool continuations(std::vector<std::string_view>& pieces) {
        for (;;) {
            Records ahead = *this;
            Record record;
            if (!ahead.next(record) || record.type != kContinue)
                return true;
            pieces.push_back(record.body);
            *this = ahead;
        }
    }

private:
    std::string_view stream_;
    std::size_t at_;
};

// A FORMAT record's id and code, the code's characters outside ASCII as '?'
// (none of the codes that matter here is one). BIFF8 writes the code as a
// string of 8- or 16-bit characters that a CONTINUE may carry on, each piece
// opening with its own width flag; BIFF5 as bytes of the code page.
bool readFormat(const std::vector<std::string_view>& pieces, bool biff8, int& id,
                std::string& code) {
    const std::string_view head = pieces.front();
    if (head.size() < (biff8 ? 5u : 3u))
        return false;
    id = static_cast<int>(word(head, 0, 2));
    const std::size_t count = biff8 ? word(head, 2, 2) : word(head, 2, 1);
    std::size_t at = biff8 ? 4 : 3;
    code.clear();
    if (!biff8) {
        if (head.size() - at < count)
            return false;
        code.assign(head.substr(at, count));
        return true;
    }
    for (std::size_t piece = 0; code.size() < count;) {
        std::string_view in = pieces[piece];
        if (at >= in.size()) { // the string goes on in the next CONTINUE, behind its flag
            if (++piece == pieces.size())
                return false;
            at = 0;
            continue;
        }
        const bool wide = (in[at] & 1) != 0;
        for (++at; code.size() < count && at + (wide ? 2 : 1) <= in.size(); at += wide ? 2 : 1) {
            const std::uint32_t c = word(in, at, wide ? 2 : 1);
            code += c > 0 && c < 0x80 ? static_cast<char>(c) : '?';
        }
        if (code.size() < count && at != in.size())
            return false; // half a character at a piece's end
        at = in.size();
    }
    return true;
}

struct Globals {
    bool biff8 = false;
    std::vector<bool> percentXf;
    std::vector<std::uint32_t> sheetStarts;
    unsigned codePage = 0;
};

// The workbook globals from the stream's first BOF to its EOF.
std::optional<Globals> readGlobals(std::string_view stream) {
    Records records(stream, 0);
    Record record;
    if (!records.next(record) || record.type != kBof || record.body.size() < 4)
        return std::nullopt;
    Globals globals;
    globals.biff8 = word(record.body, 0, 2) == kBiff8;
    std::map<int, std::string> formats;
    std::vector<int> xfFormats;
    for (;;) {
        if (!records.next(record))
            return std::nullopt;
        if (record.type == kEof)
            break;
        if (record.type == kFormat) {
            std::vector<std::string_view> pieces{record.body};
            int id = 0;
            std::string code;
            if (!records.continuations(pieces) || !readFormat(pieces, globals.biff8, id, code))
                return std::nullopt;
            formats[id] = code;
        } else if (record.type == kXf) {
            if (record.body.size() < 4)
                return std::nullopt;
            xfFormats.push_back(static_cast<int>(word(record.body, 2, 2)));
        } else if (record.type == kBoundSheet) {
            if (record.body.size() < 4)
                return std::nullopt;
            globals.sheetStarts.push_back(word(record.body, 0, 4));
        } else if (record.type == kCodePage) {
            if (record.body.size() < 2)
                return std::nullopt;
            globals.codePage = word(record.body, 0, 2);
        }
    }
    for (const int id : xfFormats) {
        const auto custom = formats.find(id);
        globals.percentXf.push_back(custom != formats.end() ? percentFormat(custom->second)
                                                            : builtInPercent(id));
    }
    return globals;
}

// The first cell of a number cell record and how many follow it, with the XF
// of each: false when the record is too short for its kind.
bool markCells(const Record& record, const std::vector<bool>& percentXf, XlsPercentCells& cells) {
    const std::string_view body = record.body;
    const auto mark = [&](std::uint32_t row, std::uint32_t column, std::uint32_t xf) {
        if (column >= kXlsColumns || xf >= percentXf.size())
            return false;
        if (percentXf[xf])
            cells.mark(row, column);
        return true;
    };
    switch (record.type) {
    case kNumber:
    case kRk:
    case kFormula:
        if (body.size() < (record.type == kRk ? 10u : record.type == kNumber ? 14u : 20u))
            return false;
        return mark(word(body, 0, 2), word(body, 2, 2), word(body, 4, 2));
    case kMulRk: {
        // row, first column, then an XF and an RK value a cell, then the last column
        if (body.size() < 12 || (body.size() - 6) % 6 != 0)
            return false;
        const std::uint32_t first = word(body, 2, 2),
                            count = static_cast<std::uint32_t>((body.size() - 6) / 6);
        if (word(body, body.size() - 2, 2) != first + count - 1)
            return false;
        for (std::uint32_t i = 0; i < count; ++i)
            if (!mark(word(body, 0, 2), first + i, word(body, 4 + 6 * i, 2)))
                return false;
        return true;
    }
    default:
        return true;
    }
}

} // namespace

XlsPercentCells::XlsPercentCells() : cells_(std::size_t(kXlsRows) * kXlsColumns, false) {}

bool XlsPercentCells::has(unsigned row, unsigned column) const {
    return row < kXlsRows && column < kXlsColumns &&
           cells_[std::size_t(row) * kXlsColumns + column];
}

void XlsPercentCells::mark(unsigned row, unsigned column) {
    cells_[std::size_t(row) * kXlsColumns + column] = true;
}

std::optional<XlsPercentCells> xlsPercentCells(std::string_view stream, unsigned sheet) {
    const std::optional<Globals> globals = readGlobals(stream);
    if (!globals || sheet >= globals->sheetStarts.size())
        return std::nullopt;
    Records records(stream, globals->sheetStarts[sheet]);
    Record record;
    if (!records.next(record) || record.type != kBof)
        return std::nullopt;
    XlsPercentCells cells;
    // a chart inside the sheet is a substream of its own, BOF to EOF
    for (unsigned depth = 1; depth > 0;) {
        if (!records.next(record))
            return std::nullopt;
        if (record.type == kBof)
            ++depth;
        else if (record.type == kEof)
            --depth;
        else if (depth == 1 && !markCells(record, globals->percentXf, cells))
            return std::nullopt;
    }
    return cells;
}

std::optional<XlsBookFacts> xlsBookFacts(std::string_view stream) {
    const std::optional<Globals> globals = readGlobals(stream);
    if (!globals)
        return std::nullopt;
    return XlsBookFacts{globals->codePage, globals->sheetStarts.size()};
}

} // namespace xlsx
