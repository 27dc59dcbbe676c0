/*
 * Reads one sheet of an OpenDocument workbook from its content.xml, which libzip inflates a chunk
 * at a time and expat parses with handlers that fill a Parse. Content owns the archive, the open
 * part and the parser. Each of its steps either feeds the next chunk or resumes a parser that a
 * handler suspended. Parse suspends the parser at each completed row and at the end of the chosen
 * sheet, so OdsReader::next takes one row from each pause and gives a repeated row once per
 * repeat. The sheet names come from that same parse when it read to the end, and otherwise from a
 * second pass that keeps only the names.
 */
#include "ods_reader.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "csv.h"
#include "phrased.h"
#include "run_refused.h"
#include "workbook_xml.h"
#include "xlsx_limits.h"

namespace xlsx {

using namespace detail;

namespace {

// The size of each inflated piece handed to XML_Parse. One such buffer is held per Content.
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr const char* kContent = "content.xml";

// Compared byte for byte with the archive's mimetype entry by isOpenDocument.
constexpr std::string_view kSpreadsheetType = "application/vnd.oasis.opendocument.spreadsheet";

// A repeat count, at most the grid's rows (more than its columns).
std::size_t repeated(const XML_Char** attributes, const char* name) {
    // A missing attribute counts as one. A zero, negative or unreadable count also falls back to
    // one, so "0" gives 1 and "5" gives 5.
    const XML_Char* n = attribute(attributes, name);
    const long count = n ? std::atol(n) : 1;
    return count > 0 ? std::min(static_cast<std::size_t>(count), kRows) : 1;
}

// Discards the archive on every path out, including a throw from the Content constructor after the
// zip was opened.
struct Zip {
    zip_t* zip = nullptr;
    ~Zip() {
        if (zip)
            zip_discard(zip);
    }
};

// The source is created with freep 0, so it does not own `bytes`. That string must outlive the
// returned archive, and OdsReader keeps it in bytes_ for this reason. The source is freed here
// only when opening fails, because once the archive is open it owns the source.
zip_t* openZip(const std::string& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!zip && source)
        zip_source_free(source);
    zip_error_fini(&error);
    return zip;
}

// Every failure of content.xml itself is reported through this one message, naming the part and
// the reason.
[[noreturn]] void broken(const std::string& why) {
    throw curve::InputError(QT_TRANSLATE_NOOP("curve", "not a readable workbook: %1: %2"),
                            {kContent, why});
}

// content.xml fed to expat a chunk at a time as it is inflated; a handler may
// suspend the parser, and the next step resumes it where it stopped.
class Content {
public:
    // The parser is made last, so a missing archive or part throws before any parser exists. The
    // destructor can therefore free parser_ and file_ unconditionally.
    Content(const std::string& bytes, Handlers& handlers) : handlers_(handlers) {
        archive_.zip = openZip(bytes);
        if (!archive_.zip)
            throw curve::InputError(
                QT_TRANSLATE_NOOP("curve", "a zip archive that cannot be opened: %1"), {kContent});
        file_ = zip_fopen(archive_.zip, kContent, 0);
        if (!file_)
            broken(QT_TRANSLATE_NOOP("curve", "missing"));
        parser_ = newParser(handlers);
    }
    ~Content() {
        XML_ParserFree(parser_);
        zip_fclose(file_);
    }
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    // One step of the parse; false once the whole part has been read.
    // Throws curve::InputError.
    bool step() {
        XML_ParsingStatus status;
        // A parser that a handler stopped is reported as XML_SUSPENDED and must be resumed, not
        // fed. Feeding it more bytes instead would fail.
        XML_GetParsingStatus(parser_, &status);
        if (status.parsing == XML_FINISHED)
            return false;
        XML_Status parsed = XML_STATUS_OK;
        if (status.parsing == XML_SUSPENDED) {
            parsed = XML_ResumeParser(parser_);
        } else {
            // A read of zero bytes means the part is exhausted, and it is passed to expat as the
            // final call so the parser can finish.
            const zip_int64_t got = zip_fread(file_, chunk_.data(), chunk_.size());
            if (got < 0)
                broken(QT_TRANSLATE_NOOP("curve", "cannot inflate it"));
            parsed = XML_Parse(parser_, chunk_.data(), static_cast<int>(got), got == 0);
        }
        // A handler records its failure instead of throwing through expat's C frames. It is
        // rethrown here, after the parse has returned, and before any XML error is checked.
        if (handlers_.failure)
            throw *handlers_.failure;
        if (parsed == XML_STATUS_ERROR)
            broken(XML_ErrorString(XML_GetErrorCode(parser_)));
        return true;
    }
    void suspend() { XML_StopParser(parser_, XML_TRUE); }

private:
    Handlers& handlers_;
    Zip archive_;
    zip_file_t* file_ = nullptr;
    XML_Parser parser_ = nullptr;
    std::vector<char> chunk_ = std::vector<char>(kChunkBytes);
};

// "PT10H00M00S" as 10:00:00.
std::string timeText(std::string_view duration) {
    // The letters H, M and S store the digits read since the last letter. Any other character,
    // such as P or T, drops them. For "PT25H30M00S", hours 25 become 1 by the % 24 below, giving
    // 01:30:00.
    long parts[3] = {0, 0, 0};
    long number = 0;
    for (const char c : duration) {
        if (c >= '0' && c <= '9')
            number = number * 10 + (c - '0');
        else if (c == 'H' || c == 'M' || c == 'S') {
            parts[c == 'H' ? 0 : c == 'M' ? 1 : 2] = number;
            number = 0;
        } else if (c == '.') {
            break; // fractions of a second are not shown
        } else {
            number = 0;
        }
    }
    std::string text;
    for (int i = 0; i < 3; ++i) {
        const long part = i == 0 ? parts[0] % 24 : parts[i];
        text += (i > 0 ? ":" : "") + std::string(part < 10 ? "0" : "") + std::to_string(part);
    }
    return text;
}

// "2026-03-02T10:00:00.5" as 2026-03-02 10:00:00; midnight as the date alone.
std::string dateText(std::string_view value) {
    // Everything from the first '.' on is dropped, and a value with no '.' is kept whole.
    std::string text(value.substr(0, value.find('.')));
    const std::size_t t = text.find('T');
    if (t == std::string::npos)
        return text;
    // Only an exact "00:00:00" after the T is treated as midnight. Any other time keeps its date
    // and has the T replaced by a space.
    if (text.substr(t + 1) == "00:00:00")
        return text.substr(0, t);
    text[t] = ' ';
    return text;
}

} // namespace

// A buffer that is no zip, or a zip without a mimetype entry, gives false instead of throwing.
bool isOpenDocument(const std::string& bytes) {
    Zip archive;
    archive.zip = openZip(bytes);
    if (!archive.zip)
        return false;
    zip_file_t* file = zip_fopen(archive.zip, "mimetype", 0);
    if (!file)
        return false;
    char type[64] = {};
    // At most 63 bytes are read, so a longer mimetype can never equal kSpreadsheetType.
    const zip_int64_t got = zip_fread(file, type, sizeof type - 1);
    zip_fclose(file);
    return got > 0 && std::string_view(type, static_cast<std::size_t>(got)) == kSpreadsheetType;
}

// content.xml as expat reads it: the sheets' names as they come, and the
// chosen sheet's rows, each handed over before the next is parsed.
struct OdsReader::Parse {
    // These handlers call back into this Parse by reference, which is why OdsReader holds it
    // through a unique_ptr whose address never moves.
    Handlers handlers;
    std::optional<Content> content;
    std::string wanted;
    std::vector<std::string> names;
    // chosen becomes true at the first table that matches. wantedEnded is set when that table
    // closes, and wholeRead when content.xml was parsed to its end, which also means names is
    // complete.
    bool inWanted = false, chosen = false, wantedEnded = false, wholeRead = false;
    // the row last completed, and how many times it is still to be given
    Row pending;
    std::size_t pendingCount = 0;
    // rowNumber is the zero-based index of the next row, and rowBytes is the running size of the
    // current row's texts, counted over every column each cell covers.
    std::size_t rowNumber = 0, rowRepeats = 1, column = 0, cellRepeats = 1, rowBytes = 0;
    Row row;
    // the cell
    std::string text, value;
    curve::CellKind kind = curve::CellKind::Text;
    bool inCell = false, inParagraph = false, paragraphs = false;
    int skipped = 0; // inside an annotation: not the cell's text

    void fail(const char* pattern) { handlers.fail(kContent, pattern); }

    // One step; false when nothing more of the chosen sheet will come.
    bool step() {
        // Once the chosen sheet has closed, parsing stops here. The names of later sheets are then
        // never read by this parse.
        if (wantedEnded)
            return false;
        if (!content->step()) {
            wholeRead = true;
            return false;
        }
        return true;
    }

    void startCell(const XML_Char** attributes) {
        inCell = true;
        paragraphs = false;
        cellRepeats = repeated(attributes, "number-columns-repeated");
        text.clear();
        value.clear();
        kind = curve::CellKind::Text;
        const XML_Char* type = attribute(attributes, "value-type");
        const std::string_view t = type ? type : "";
        const auto get = [&](const char* name) {
            const XML_Char* v = attribute(attributes, name);
            return std::string(v ? v : "");
        };
        // Only a typed cell takes its text from the value attributes. Any other cell takes its
        // text from its paragraphs, gathered in `text`.
        if (t == "float" || t == "currency") {
            value = generalNumber(get("value"));
            kind = curve::CellKind::Number;
        } else if (t == "percentage") {
            value = generalNumber(get("value"), true);
            kind = curve::CellKind::Percent;
        } else if (t == "date") {
            value = dateText(get("date-value"));
            kind = curve::CellKind::Date;
        } else if (t == "time") {
            value = timeText(get("time-value"));
            kind = curve::CellKind::Date;
        } else if (t == "boolean") {
            value = get("boolean-value") == "true" ? "TRUE" : "FALSE";
        } else if (t.empty() && attribute(attributes, "formula")) {
            kind = curve::CellKind::Uncomputed;
        }
        if (value.size() > kMostCellTextBytes)
            fail(kLongCellText);
    }
    void endCell() {
        inCell = false;
        // A boolean keeps the Text kind but has a value, so it still counts as typed and shows
        // TRUE or FALSE instead of its paragraph.
        const bool typed = kind != curve::CellKind::Text || !value.empty();
        std::string shown = typed ? value : text;
        if (!shown.empty() || kind == curve::CellKind::Uncomputed) {
            // Repeats are clipped at kColumns. For example, "ab" repeated 3 times from column 2
            // fills columns 2 to 4 and adds 6 bytes to rowBytes.
            const std::size_t last = std::min(column + cellRepeats, kColumns);
            rowBytes += shown.size() * (last > column ? last - column : 0);
            if (rowBytes > kMostRowTextBytes)
                return fail(kLongRowText);
            // Empty cells never grow the row, so trailing blank cells are not kept and a row of
            // blanks stays empty.
            if (row.cells.size() < last) {
                row.cells.resize(last);
                row.kinds.resize(last, curve::CellKind::Text);
            }
            for (std::size_t c = column; c < last; ++c) {
                row.cells[c] = shown;
                row.kinds[c] = kind;
            }
        }
        // The column moves past the repeated cell even when it was empty, so the next cell lands
        // in its right place.
        column = std::min(column + cellRepeats, kColumns);
    }
    void endRow() {
        // A blank row, or one past kRows, is not handed over, but it still advances rowNumber
        // below. An empty row repeated 1000 times therefore skips 1000 row numbers.
        if (!row.cells.empty() && rowNumber < kRows) {
            pending = std::move(row);
            pending.number = rowNumber + 1;
            // pending is only overwritten after next has drained pendingCount to zero, because
            // next steps the parse only then.
            pendingCount = std::min(rowRepeats, kRows - rowNumber);
            content->suspend(); // handed over before the parse goes on
        }
        rowNumber = std::min(rowNumber + rowRepeats, kRows);
        row = Row{};
    }
    void appendText(std::size_t count, char c) {
        if (text.size() + count > kMostCellTextBytes)
            return fail(kLongCellText);
        text.append(count, c);
    }

    void start(std::string_view name, const XML_Char** attributes) {
        if (name == "table") {
            const XML_Char* n = attribute(attributes, "name");
            names.emplace_back(n ? n : "");
            // Only the first table that matches is chosen. An empty `wanted` picks the first
            // table, and a later table with the same name is skipped.
            inWanted = !chosen && (wanted.empty() || names.back() == wanted);
            chosen = chosen || inWanted;
            rowNumber = 0;
        } else if (!inWanted) {
            return;
        } else if (name == "table-row") {
            rowRepeats = repeated(attributes, "number-rows-repeated");
            column = rowBytes = 0;
        } else if (name == "table-cell" || name == "covered-table-cell") {
            startCell(attributes);
        } else if (name == "annotation") {
            // skipped counts open annotations, so paragraphs inside a comment add nothing to the
            // cell's text.
            ++skipped;
        } else if (inCell && skipped == 0) {
            if (name == "p") {
                // Every paragraph after the first starts on a new line, so two paragraphs "a" and
                // "b" give "a\nb".
                if (paragraphs)
                    appendText(1, '\n');
                paragraphs = inParagraph = true;
            } else if (name == "s") {
                // text:s stands for `c` spaces, one if `c` is missing, clipped like every other
                // repeat count.
                appendText(repeated(attributes, "c"), ' ');
            } else if (name == "tab") {
                appendText(1, '\t');
            } else if (name == "line-break") {
                appendText(1, '\n');
            }
        }
    }
    void end(std::string_view name) {
        if (name == "table" && inWanted) {
            inWanted = false;
            // The suspension lets step return false at once instead of inflating the sheets that
            // follow.
            wantedEnded = true; // the rest is other sheets
            content->suspend();
        } else if (!inWanted) {
            return;
        } else if (name == "table-row") {
            endRow();
        } else if (name == "table-cell" || name == "covered-table-cell") {
            endCell();
        } else if (name == "annotation") {
            --skipped;
        } else if (name == "p") {
            inParagraph = false;
        }
    }
    void characters(std::string_view s) {
        // Only text inside a paragraph of a cell of the chosen sheet counts. Whitespace between
        // elements is dropped.
        if (!inWanted || !inCell || !inParagraph || skipped != 0)
            return;
        if (text.size() + s.size() > kMostCellTextBytes)
            return fail(kLongCellText);
        text += s;
    }
};

namespace {

// The names of all the sheets, from a pass over content.xml that keeps nothing else.
std::vector<std::string> tableNames(const std::string& bytes) {
    // Opens its own Content over the same bytes, so a reader that stopped early never has to
    // resume its own parse.
    std::vector<std::string> names;
    Handlers handlers;
    handlers.start = [&names](std::string_view name, const XML_Char** attributes) {
        const XML_Char* n = name == "table" ? attribute(attributes, "name") : nullptr;
        if (name == "table")
            names.emplace_back(n ? n : "");
    };
    Content content(bytes, handlers);
    while (content.step()) {
    }
    return names;
}

} // namespace

OdsReader::OdsReader(std::string bytes, const std::string& sheet)
    : bytes_(std::move(bytes)), parse_(std::make_unique<Parse>()) {
    Parse& p = *parse_;
    p.wanted = sheet;
    // The handlers are set before the Content is made, because newParser reads them.
    p.handlers.start = [&p](std::string_view name, const XML_Char** a) { p.start(name, a); };
    p.handlers.end = [&p](std::string_view name) { p.end(name); };
    p.handlers.text = [&p](std::string_view s) { p.characters(s); };
    p.content.emplace(bytes_, p.handlers);
    // to the chosen sheet's start, or the end when the workbook has none by that name
    while (!p.chosen && p.step()) {
    }
    // When nothing was chosen, the parse read to the end, so names is complete. An empty `sheet`
    // reaching this point means the workbook has no table at all.
    if (!p.chosen) {
        if (sheet.empty())
            broken(QT_TRANSLATE_NOOP("curve", "no sheet"));
        throw curve::RunRefused::missingSheet(sheet, p.names);
    }
    // With no sheet named, the chosen sheet was the first table, which is names.front().
    sheetName_ = sheet.empty() ? p.names.front() : sheet;
}

OdsReader::~OdsReader() = default;

const std::vector<std::string>& OdsReader::sheetNames() const {
    // When the first parse read to the end, its names are complete and reused. Otherwise a second
    // pass over the bytes lists them. Either way the result is cached.
    if (!sheetNames_)
        sheetNames_ = parse_->wholeRead ? parse_->names : tableNames(bytes_);
    return *sheetNames_;
}

bool OdsReader::next(Row& row) {
    Parse& p = *parse_;
    // Steps the parse only while no row is waiting. A single step may parse several elements
    // before a row suspends it.
    while (p.pendingCount == 0 && p.step()) {
    }
    if (p.pendingCount == 0)
        return false;
    // Every repeat but the last gets a copy numbered one higher than the one before, and the last
    // takes the row by move. A row at number 5 repeated 3 times gives rows 5, 6 and 7.
    if (--p.pendingCount == 0) {
        row = std::move(p.pending);
    } else {
        row = p.pending;
        ++p.pending.number;
    }
    return true;
}

} // namespace xlsx
