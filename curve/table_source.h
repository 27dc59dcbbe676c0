#pragma once
// A table read a record at a time, whatever holds it: a CSV text in any of the
// encodings, a workbook's sheet. The header search and the rows read through
// this and nothing else, so each format is one implementation of TableSource.

#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cell_kind.h"
#include "csv.h"
#include "encoding.h"
#include "xls_reading.h"

namespace curve {

// What holds the table, as the run describes it.
struct SourceFormat {
    enum class Container { Text, Workbook };
    Container container = Container::Text;
    std::string sheet;                              // a workbook's sheet as read
    text::Encoding encoding = text::Encoding::Utf8; // a text's, and the rest below
    bool byteOrderMark = false;                     // the text had one
    char separator = ',';                           // the layout's, once settled
    csv::LineEnd lineEnd = csv::LineEnd::Lf;        // the first line end, once settled
    // a text whose first bytes no text has (NUL, control bytes): no table at all
    bool binary = false;
};

// How a record came: read, read as well as could be, or the end of the table.
enum class RecordStatus { Ok, Malformed, End };

// One record; the views are valid until the source reads on.
struct TableRecord {
    RecordStatus status = RecordStatus::End;
    std::span<const std::string_view> fields;
    // A workbook's: what each field's cell holds, as many as the fields; a
    // text's: none.
    std::span<const CellKind> kinds;
    std::size_t line = 0;     // where it starts: a text's line, a sheet's row; from 1
    std::string_view problem; // Malformed: why, a text of the catalogue
    // The record's bytes as the input has them, line end included, when the
    // source can give them (a text read before its layout is settled): lines
    // above the header are copied so. Empty otherwise.
    std::string_view raw;
    // The fields as the input joins them, without line end, when the record
    // is one line without quoting: a text output of the same layout copies it
    // whole.
    std::optional<std::string_view> joined;
};

class TableSource {
public:
    virtual ~TableSource() = default;

    virtual const SourceFormat& format() const = 0;

    // The next record; at the end, a record whose status is End.
    // Throws curve::InputError when the input cannot be read on.
    virtual void next(TableRecord& record) = 0;

    // Until settle(), a source whose layout is not known (a text whose
    // separator is not given) can give its last record in each layout it may
    // have, 0 being the one next() used. A source that knows its layout has one.
    virtual std::size_t layouts() const { return 1; }
    // The last record in `layout` (< layouts()); its views replace the last ones.
    virtual void reread(std::size_t /*layout*/, TableRecord& /*record*/) {}
    // From the next record on, `layout` is the table's; format() then tells it.
    virtual void settle(std::size_t /*layout*/) {}

    // A text whose layout is settled reads its records through this reader,
    // which can hand them out whole as their bytes (csv::Reader::wholeRecords)
    // for other threads to split; else null. Either next() or it reads on.
    virtual csv::Reader* recordReader() { return nullptr; }

    // The decimal mark of the numbers when the source knows it (a workbook's
    // cells, a text whose mark was given or whose separator is a comma); else
    // the first rows' numbers are to tell it.
    virtual std::optional<char> decimalMark() const = 0;

    // A workbook's sheets in its order, when the sheet read was not asked
    // for (to say where a header is when the first sheet has none); else none.
    virtual std::vector<std::string> otherSheets() const { return {}; }
    // The source of another of those sheets.
    virtual std::unique_ptr<TableSource> sheet(const std::string& /*name*/) const {
        return nullptr;
    }
};

// A field without the blanks and tabs around it.
inline std::string_view trimmedBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// How the run is told to read its input (from FileOptions).
struct SourceOptions {
    std::optional<text::Encoding> encoding; // forced: the input is text in it
    std::optional<char> separator;
    std::optional<char> decimalMark;
    std::string sheet; // a workbook's; empty: the first
    xlsx::XlsReading xls;
};

// The source for `decoded`: a workbook when its bytes begin like one (and no
// encoding is forced), else a text. Throws curve::InputError, and RunRefused for
// a sheet the workbook does not have.
std::unique_ptr<TableSource> openTableSource(text::DecodedInput& decoded,
                                             const SourceOptions& options);

} // namespace curve
