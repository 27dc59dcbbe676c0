#include "ods_reader.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "csv.h"
#include "phrased.h"
#include "run_refused.h"
#include "workbook_xml.h"

namespace xlsx {

using namespace detail;

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
// As in an .xlsx: Excel's last column and row.
constexpr std::size_t kMaxColumns = 16384;
constexpr std::size_t kMaxRows = 1048576;

constexpr std::string_view kSpreadsheetType = "application/vnd.oasis.opendocument.spreadsheet";

std::size_t repeated(const XML_Char** attributes, const char* name) {
    const XML_Char* n = attribute(attributes, name);
    const long count = n ? std::atol(n) : 1;
    return count > 0 ? static_cast<std::size_t>(count) : 1;
}

struct Zip {
    zip_t* zip = nullptr;
    ~Zip() {
        if (zip)
            zip_discard(zip);
    }
};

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

// "PT10H00M00S" as 10:00:00.
std::string timeText(std::string_view duration) {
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
    std::string text(value.substr(0, value.find('.')));
    const std::size_t t = text.find('T');
    if (t == std::string::npos)
        return text;
    if (text.substr(t + 1) == "00:00:00")
        return text.substr(0, t);
    text[t] = ' ';
    return text;
}

} // namespace

bool isOpenDocument(const std::string& bytes) {
    Zip archive;
    archive.zip = openZip(bytes);
    if (!archive.zip)
        return false;
    zip_file_t* file = zip_fopen(archive.zip, "mimetype", 0);
    if (!file)
        return false;
    char type[64] = {};
    const zip_int64_t got = zip_fread(file, type, sizeof type - 1);
    zip_fclose(file);
    return got > 0 && std::string_view(type, static_cast<std::size_t>(got)) == kSpreadsheetType;
}

// content.xml as expat reads it: the sheets' names, and the chosen sheet's rows.
struct OdsReader::Parse {
    std::string wanted;
    std::vector<std::string> names;
    bool inWanted = false, chosen = false;
    std::deque<Row> rows;
    std::size_t rowNumber = 0, rowRepeats = 1, column = 0, cellRepeats = 1;
    Row row;
    // the cell
    std::string text, value;
    curve::CellKind kind = curve::CellKind::Text;
    bool inCell = false, inParagraph = false, paragraphs = false;
    int skipped = 0; // inside an annotation: not the cell's text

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
        if (t == "float" || t == "currency") {
            value = generalNumber(get("value"));
            kind = curve::CellKind::Number;
        } else if (t == "percentage") {
            value = generalNumber(get("value"), 100);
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
    }
    void endCell() {
        inCell = false;
        const bool typed = kind != curve::CellKind::Text || !value.empty();
        std::string content = typed ? value : text;
        if (!content.empty() || kind == curve::CellKind::Uncomputed) {
            const std::size_t last = std::min(column + cellRepeats, kMaxColumns);
            if (row.cells.size() < last) {
                row.cells.resize(last);
                row.kinds.resize(last, curve::CellKind::Text);
            }
            for (std::size_t c = column; c < last; ++c) {
                row.cells[c] = content;
                row.kinds[c] = kind;
            }
        }
        column += cellRepeats;
    }
    void endRow() {
        if (!row.cells.empty())
            for (std::size_t i = 0; i < rowRepeats && rowNumber + i < kMaxRows; ++i) {
                rows.push_back(row);
                rows.back().number = rowNumber + i + 1;
            }
        rowNumber += rowRepeats;
        row = Row{};
    }

    void start(std::string_view name, const XML_Char** attributes) {
        if (name == "table") {
            const XML_Char* n = attribute(attributes, "name");
            names.emplace_back(n ? n : "");
            inWanted = !chosen && (wanted.empty() || names.back() == wanted);
            chosen = chosen || inWanted;
            rowNumber = 0;
        } else if (!inWanted) {
            return;
        } else if (name == "table-row") {
            rowRepeats = repeated(attributes, "number-rows-repeated");
            column = 0;
        } else if (name == "table-cell" || name == "covered-table-cell") {
            startCell(attributes);
        } else if (name == "annotation") {
            ++skipped;
        } else if (inCell && skipped == 0) {
            if (name == "p") {
                if (paragraphs)
                    text += '\n';
                paragraphs = inParagraph = true;
            } else if (name == "s") {
                text.append(repeated(attributes, "c"), ' ');
            } else if (name == "tab") {
                text += '\t';
            } else if (name == "line-break") {
                text += '\n';
            }
        }
    }
    void end(std::string_view name) {
        if (name == "table") {
            inWanted = false;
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
        if (inWanted && inCell && inParagraph && skipped == 0)
            text += s;
    }
};

OdsReader::OdsReader(std::string bytes, const std::string& sheet)
    : bytes_(std::move(bytes)), parse_(std::make_unique<Parse>()) {
    Zip archive;
    archive.zip = openZip(bytes_);
    if (!archive.zip)
        throw curve::InputError(
            QT_TRANSLATE_NOOP("curve", "a zip archive that cannot be opened: %1"), {"content.xml"});
    zip_file_t* file = zip_fopen(archive.zip, "content.xml", 0);
    if (!file)
        throw curve::InputError(QT_TRANSLATE_NOOP("curve", "not a readable workbook: %1: %2"),
                                {"content.xml", QT_TRANSLATE_NOOP("curve", "missing")});
    Parse& p = *parse_;
    p.wanted = sheet;
    Handlers handlers;
    handlers.start = [&p](std::string_view name, const XML_Char** a) { p.start(name, a); };
    handlers.end = [&p](std::string_view name) { p.end(name); };
    handlers.text = [&p](std::string_view s) { p.characters(s); };
    XML_Parser parser = newParser(handlers);
    std::vector<char> chunk(kChunkBytes);
    std::string failure;
    for (bool done = false; !done && failure.empty();) {
        const zip_int64_t got = zip_fread(file, chunk.data(), chunk.size());
        if (got < 0) {
            failure = QT_TRANSLATE_NOOP("curve", "cannot inflate it");
            break;
        }
        done = got == 0;
        if (XML_Parse(parser, chunk.data(), static_cast<int>(got), done) == XML_STATUS_ERROR)
            failure = XML_ErrorString(XML_GetErrorCode(parser));
    }
    XML_ParserFree(parser);
    zip_fclose(file);
    if (!failure.empty())
        throw curve::InputError(QT_TRANSLATE_NOOP("curve", "not a readable workbook: %1: %2"),
                                {"content.xml", failure});
    sheetNames_ = p.names;
    if (!p.chosen) {
        if (sheet.empty())
            throw curve::InputError(QT_TRANSLATE_NOOP("curve", "not a readable workbook: %1: %2"),
                                    {"content.xml", QT_TRANSLATE_NOOP("curve", "no sheet")});
        throw curve::RunRefused::missingSheet(sheet, p.names);
    }
    sheetName_ = sheet.empty() ? p.names.front() : sheet;
}

OdsReader::~OdsReader() = default;

bool OdsReader::next(Row& row) {
    if (parse_->rows.empty())
        return false;
    row = std::move(parse_->rows.front());
    parse_->rows.pop_front();
    return true;
}

} // namespace xlsx
