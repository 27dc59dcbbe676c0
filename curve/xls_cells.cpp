/*
 * Runs inside the separate reading process: it decodes its two hex arguments, opens the workbook
 * with freexl and writes frames through Writer, first every sheet name, then either Missing or the
 * chosen sheet's head and its non-empty cells row by row, and last End. A failure freexl reports,
 * or memory running out, becomes a single Refused frame, so unless writing itself fails the output
 * ends with End or Refused. Percent formats and the code page behind a missing sheet come from a
 * second, separate parse of the compound file's Workbook or Book stream. Workbook closes the
 * freexl handle on every return.
 */
#include "xls_cells.h"

#include <freexl.h>

#include <algorithm>
#include <fstream>
#include <new>
#include <optional>
#include <sstream>

#include "cell_kind.h"
#include "compound_file.h"
#include "format_codes.h"
#include "platform/platform.h"
#include "xls_cell_formats.h"
#include "xls_frames.h"

namespace xlsx {

namespace {

// Frames go straight to the output; put reports a short write as false, and refuse and end also
// flush, being the last frames the process writes.
class Writer {
public:
    explicit Writer(std::FILE* out) : out_(out) {}
    bool put(XlsFrame kind, std::string_view payload) {
        const std::string frame = xlsFrame(kind, payload);
        return std::fwrite(frame.data(), 1, frame.size(), out_) == frame.size();
    }
    bool refuse(XlsRefusal why, std::string_view named = {}) {
        // The payload is the refusal's byte followed by the bytes of `named`; for CodePage these
        // are the 2-byte number.
        return put(XlsFrame::Refused,
                   std::string(1, static_cast<char>(why)) + std::string(named)) &&
               std::fflush(out_) == 0;
    }
    bool end() { return put(XlsFrame::End, {}) && std::fflush(out_) == 0; }

private:
    std::FILE* out_;
};

// The cell's text and kind as the in-memory readers give them; false for an
// empty cell.
bool cellText(const FreeXL_CellValue& value, bool percent, std::string& text,
              curve::CellKind& kind) {
    // Text is the default, so only numbers and dates set a kind.
    kind = curve::CellKind::Text;
    switch (value.type) {
    case FREEXL_CELL_INT:
        text = numberCellText(value.value.int_value, percent);
        kind = percent ? curve::CellKind::Percent : curve::CellKind::Number;
        break;
    case FREEXL_CELL_DOUBLE:
        text = numberCellText(static_cast<calc::Extended>(value.value.double_value), percent);
        kind = percent ? curve::CellKind::Percent : curve::CellKind::Number;
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        // A null text pointer gives an empty text, which the final check turns into an empty cell.
        text = value.value.text_value ? value.value.text_value : "";
        break;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        text = value.value.text_value ? value.value.text_value : "";
        kind = curve::CellKind::Date;
        break;
    // Any other cell type counts as empty and gets no frame.
    default:
        return false;
    }
    return !text.empty();
}

// The Workbook (BIFF8) or Book (BIFF5) stream of the file at `path`; nothing
// when the file or its compound structure is damaged.
std::optional<std::string> workbookStream(const std::string& path) {
    std::ifstream in(platform::pathOf(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in)
        return std::nullopt;
    const std::string file = std::move(bytes).str();
    std::optional<std::string> stream = compoundFileStream(file, "Workbook");
    // The BIFF8 name is tried first, then the BIFF5 one.
    return stream ? stream : compoundFileStream(file, "Book");
}

// The percent cells of the sheet at `index`, from the file's own records
// (freexl does not give a cell's format); nothing when they are damaged.
std::optional<XlsPercentCells> percentCellsOf(const std::string& path, unsigned index) {
    const std::optional<std::string> stream = workbookStream(path);
    if (!stream)
        return std::nullopt;
    return xlsPercentCells(*stream, index);
}

// Why freexl found no sheet: where the book lists sheets in texts of a code page
// other than UTF-16, freexl gave up on converting them.
bool refuseNoSheet(const std::string& path, Writer& out) {
    const std::optional<std::string> stream = workbookStream(path);
    const std::optional<XlsBookFacts> facts =
        stream ? xlsBookFacts(*stream) : std::optional<XlsBookFacts>();
    // Without facts, with no sheets, or with a code page of 0 or UTF-16, no better reason is known
    // than NoSheet; otherwise the code page is named, 0x1234 being sent as the bytes 0x34, 0x12.
    if (!facts || facts->sheets == 0 || facts->codePage == 0 ||
        facts->codePage == kXlsUtf16CodePage)
        return out.refuse(XlsRefusal::NoSheet);
    std::string number;
    appendLittleEndian(number, facts->codePage, 2);
    return out.refuse(XlsRefusal::CodePage, number);
}

// freexl's handle, closed on every way out.
struct Workbook {
    ~Workbook() {
        if (handle)
            freexl_close(handle);
    }
    const void* handle = nullptr;
};

XlsRefusal refusalOf(int freexlError, XlsRefusal otherwise) {
    return freexlError == FREEXL_INSUFFICIENT_MEMORY ? XlsRefusal::OutOfMemory : otherwise;
}

// The names, the chosen sheet and its cells; false when the output failed.
bool writeWorkbook(const std::string& path, const std::string& sheet, Writer& out) {
    Workbook book;
    int status = freexl_open(path.c_str(), &book.handle);
    if (status != FREEXL_OK)
        return out.refuse(refusalOf(status, XlsRefusal::NotReadable));
    unsigned count = 0;
    // A failed count, zero sheets or more than freexl's 16-bit count can hold all go to
    // refuseNoSheet.
    if (freexl_get_info(book.handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count == 0 ||
        count > kMostXlsSheets)
        return refuseNoSheet(path, out);
    // chosen == count means not found yet; an empty name picks sheet 0 at once. With three sheets
    // and "B" second, chosen starts at 3 and becomes 1.
    unsigned short chosen = sheet.empty() ? 0 : static_cast<unsigned short>(count);
    for (unsigned short i = 0; i < count; ++i) {
        const char* name = nullptr;
        freexl_get_worksheet_name(book.handle, i, &name);
        const std::string_view named = name ? name : "";
        // The name sent is cut to the reader's bound, but the match below uses the whole name;
        // with duplicate names the first one wins.
        if (!out.put(XlsFrame::Sheet, named.substr(0, kMostXlsSheetNameBytes)))
            return false;
        if (chosen == count && named == sheet)
            chosen = i;
    }
    if (chosen == count)
        return out.put(XlsFrame::Missing, {}) && out.end();
    unsigned rows = 0;
    unsigned short columns = 0;
    status = freexl_select_active_worksheet(book.handle, chosen);
    if (status == FREEXL_OK)
        status = freexl_worksheet_dimensions(book.handle, &rows, &columns);
    if (status != FREEXL_OK)
        return out.refuse(refusalOf(status, XlsRefusal::NotReadable));
    // This second parse can refuse a sheet that freexl itself read.
    const std::optional<XlsPercentCells> percent = percentCellsOf(path, chosen);
    if (!percent)
        return out.refuse(XlsRefusal::NotReadable);
    // Clamped to the Excel 97-2003 grid, so the head and every cell position stay inside the
    // reader's checks.
    rows = std::min(rows, kXlsRows);
    columns = static_cast<unsigned short>(std::min<unsigned>(columns, kXlsColumns));
    std::string head;
    appendLittleEndian(head, chosen, 2);
    appendLittleEndian(head, rows, 4);
    appendLittleEndian(head, columns, 2);
    if (!out.put(XlsFrame::Chosen, head))
        return false;
    std::string cell, text;
    for (unsigned r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            status = freexl_get_cell_value(book.handle, r, c, &value);
            if (status != FREEXL_OK)
                return out.refuse(refusalOf(status, XlsRefusal::UnreadableCell));
            curve::CellKind kind;
            if (!cellText(value, percent->has(r, c), text, kind))
                continue;
            cell.clear();
            // Row (4 bytes, from 0), column (2), kind (1), then the text; frames already written
            // stay written if a later cell fails.
            appendLittleEndian(cell, r, 4);
            appendLittleEndian(cell, c, 2);
            appendLittleEndian(cell, static_cast<std::uint32_t>(kind), 1);
            cell += text;
            if (!out.put(XlsFrame::Cell, cell))
                return false;
        }
    }
    return out.end();
}

} // namespace

// Wrong argument count or bad hex digits exit with 1 and no frame; bad_alloc anywhere while
// writing becomes an OutOfMemory refusal.
int writeXlsCells(const std::vector<std::string>& arguments, std::FILE* out) {
    std::string path, sheet;
    if (arguments.size() != 2 || !fromHex(arguments[0], path) || !fromHex(arguments[1], sheet))
        return 1;
    Writer writer(out);
    try {
        return writeWorkbook(path, sheet, writer) ? 0 : 1;
    } catch (const std::bad_alloc&) {
        return writer.refuse(XlsRefusal::OutOfMemory) ? 0 : 1;
    }
}

} // namespace xlsx
