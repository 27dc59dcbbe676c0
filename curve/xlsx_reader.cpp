// One concept, the reading of an .xlsx sheet: the zip parts, the shared strings, the
// styles that say a percent or a date, and the rows streamed through one expat parser.
// It stays one file because every part is read by the same parser callbacks over one
// reader state (the limits, the string table, the styles); split, that state would be
// handed between files for no gain in what a reader of it must hold in mind.
#include "xlsx_reader.h"

#include <expat.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>

#include "calc/faults.h"
#include "calc/number_parse.h"
#include "compound_file.h"
#include "csv.h"
#include "format_codes.h"
#include "ods_reader.h"
#include "phrased.h"
#include "run_refused.h"
#include "workbook_xml.h"
#include "xls_reader.h"
#include "xlsx_limits.h"

namespace xlsx {

namespace detail {

constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr const char* kOutsideTheGrid = QT_TRANSLATE_NOOP(
    "curve", "not a readable workbook: %1: the cell reference %2 is outside the grid "
             "A1:XFD1048576 or not one");
constexpr const char* kPasswordProtected =
    QT_TRANSLATE_NOOP("curve", "password-protected workbook: save it without a password");

std::string_view localName(const XML_Char* name) {
    std::string_view s(name);
    const std::size_t colon = s.rfind(':');
    return colon == std::string_view::npos ? s : s.substr(colon + 1);
}

const XML_Char* attribute(const XML_Char** attributes, std::string_view wanted) {
    for (const XML_Char** a = attributes; *a; a += 2)
        if (localName(a[0]) == wanted)
            return a[1];
    return nullptr;
}

// A whole small part of the package (the workbook, its relations, the
// strings, the styles) through expat, with handlers given as lambdas.
void startElement(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* h = static_cast<Handlers*>(data);
    if (h->start)
        h->start(localName(name), attributes);
}
void endElement(void* data, const XML_Char* name) {
    auto* h = static_cast<Handlers*>(data);
    if (h->end)
        h->end(localName(name));
}
void characters(void* data, const XML_Char* s, int length) {
    auto* h = static_cast<Handlers*>(data);
    if (h->text)
        h->text(std::string_view(s, static_cast<std::size_t>(length)));
}

XML_Parser newParser(Handlers& handlers) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser)
        throw curve::InputError(QT_TRANSLATE_NOOP("curve", "out of memory for the workbook's XML"),
                                {});
    handlers.parser = parser;
    XML_SetUserData(parser, &handlers);
    XML_SetElementHandler(parser, startElement, endElement);
    XML_SetCharacterDataHandler(parser, characters);
    return parser;
}

[[noreturn]] void broken(const std::string& part, const std::string& why) {
    throw curve::InputError(QT_TRANSLATE_NOOP("curve", "not a readable workbook: %1: %2"),
                            {part, why});
}
[[noreturn]] void broken(const char* pattern, std::vector<std::string> arguments) {
    throw curve::InputError(pattern, std::move(arguments));
}

// A number cell's value as its general text (15 significant digits), as the
// calculator window writes a number, whatever the cell's format shows;
// that many percent for a percentage. A value that is not a number is kept as it is.
std::string generalNumber(std::string_view stored, bool percent) {
    static const calc::NumberFormat point;
    try {
        return numberCellText(calc::parseNumber(stored, point), percent);
    } catch (const calc::FloatingPointError&) {
        return std::string(stored);
    }
}

// The serials a date can show: from the system's day 0 to 9999-12-31.
bool isDateSerial(double serial) {
    return std::isfinite(serial) && serial >= 0 && serial <= 2958465;
}

// A serial day number of the 1900 (or 1904) date system as yyyy-mm-dd, with
// the time of day when it has one.
std::string dateText(double serial, bool from1904, bool dateOnly, bool timeOnly) {
    long days = static_cast<long>(std::floor(serial));
    long seconds = std::lround((serial - static_cast<double>(days)) * 86400);
    if (seconds == 86400)
        ++days, seconds = 0;
    // day 60 of the 1900 system is the 29 February 1900 that never was
    if (!from1904 && days >= 60)
        --days;
    // to days since 1970-01-01, then the civil date (H. Hinnant's algorithm)
    long z = days + (from1904 ? -24107 : -25568) + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp < 10 ? mp + 3 : mp - 9;
    const long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    // the year is at most 9999 here, which the compiler cannot see
    const int year = static_cast<int>(y), month = static_cast<int>(m), day = static_cast<int>(d);
    const int hours = static_cast<int>(seconds / 3600),
              minutes = static_cast<int>(seconds / 60 % 60), secs = static_cast<int>(seconds % 60);
    char buffer[96];
    if (timeOnly || (days == 0 && !dateOnly && !from1904))
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hours, minutes, secs);
    else if (dateOnly || seconds == 0)
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    else
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day,
                      hours, minutes, secs);
    return buffer;
}

enum class DateKind { None, Date, DateTime, Time };

// The length of an AM/PM or A/P code at the start of `code`, else 0.
std::size_t ampm(std::string_view code) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    for (const std::string_view token : {std::string_view("AM/PM"), std::string_view("A/P")}) {
        if (code.size() < token.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < token.size() && same; ++i)
            same = upper(code[i]) == token[i];
        if (same)
            return token.size();
    }
    return 0;
}

// What a number format shows: a date or time when it has day, month, year,
// hour or second codes.
DateKind dateKindOf(std::string_view code) {
    bool date = false, time = false;
    forEachCode(code, [&](std::string_view rest) -> std::size_t {
        if (const std::size_t length = ampm(rest)) { // its M is not a month
            time = true;
            return length;
        }
        const char c = rest.front();
        if (c == 'd' || c == 'D' || c == 'y' || c == 'Y' || c == 'm' || c == 'M')
            date = true;
        else if (c == 'h' || c == 'H' || c == 's' || c == 'S')
            time = true;
        return 1;
    });
    if (date && time)
        return DateKind::DateTime;
    if (date)
        return DateKind::Date;
    return time ? DateKind::Time : DateKind::None;
}

// How a cell's number is shown, where that changes what it is: a date or
// time, or a percentage.
struct Shown {
    DateKind date = DateKind::None;
    bool percent = false;
};

DateKind builtInDateKind(int id) {
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return DateKind::Date;
    if (id == 22)
        return DateKind::DateTime;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return DateKind::Time;
    return DateKind::None;
}

} // namespace detail

using namespace detail;

bool isCompoundFile(std::string_view start) {
    return start.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
}

bool isWorkbook(std::string_view start) {
    return start.starts_with("PK\x03\x04") || isCompoundFile(start);
}

struct Reader::Archive {
    zip_t* zip = nullptr;
    ~Archive() {
        if (zip)
            zip_discard(zip);
    }

    zip_file_t* open(const std::string& name, bool required) {
        zip_file_t* file = zip_fopen(zip, name.c_str(), ZIP_FL_NOCASE);
        if (!file && zip_error_code_zip(zip_get_error(zip)) == ZIP_ER_NOPASSWD)
            broken(kPasswordProtected, std::vector<std::string>{});
        if (!file && required)
            broken(name, QT_TRANSLATE_NOOP("curve", "missing"));
        return file;
    }

    // A small part whole through `handlers`; false when it is not there.
    bool parse(const std::string& name, bool required, Handlers& handlers) {
        zip_file_t* file = open(name, required);
        if (!file)
            return false;
        XML_Parser parser = newParser(handlers);
        std::vector<char> chunk(kChunkBytes);
        std::size_t inflated = 0;
        for (;;) {
            const zip_int64_t got = zip_fread(file, chunk.data(), chunk.size());
            if (got < 0) {
                XML_ParserFree(parser);
                zip_fclose(file);
                broken(name, QT_TRANSLATE_NOOP("curve", "cannot inflate it"));
            }
            inflated += static_cast<std::size_t>(got);
            if (inflated > kMostPartBytes) {
                XML_ParserFree(parser);
                zip_fclose(file);
                broken(QT_TRANSLATE_NOOP("curve", "not a readable workbook: %1 inflates to more "
                                                  "than 64 MB"),
                       std::vector<std::string>{name});
            }
            if (XML_Parse(parser, chunk.data(), static_cast<int>(got), got == 0) ==
                XML_STATUS_ERROR) {
                const std::string why = XML_ErrorString(XML_GetErrorCode(parser));
                XML_ParserFree(parser);
                zip_fclose(file);
                if (handlers.failure)
                    throw *handlers.failure;
                broken(name, why);
            }
            if (got == 0)
                break;
        }
        XML_ParserFree(parser);
        zip_fclose(file);
        return true;
    }
};

// The sheet as it is inflated: expat is fed a chunk at a time and the rows
// it completes wait here for next().
struct Reader::Parse {
    Handlers handlers;
    XML_Parser parser = nullptr;
    zip_file_t* file = nullptr;
    std::string part;
    std::vector<char> chunk = std::vector<char>(kChunkBytes);

    std::vector<std::string> strings; // shared
    std::vector<Shown> styles;        // of each cell style (cellXfs), by index
    bool from1904 = false;

    std::deque<Row> ready;
    Row row;
    bool inRow = false;
    std::size_t lastRow = 0;
    std::size_t column = 0, rowBytes = 0;
    std::string type, value, inlineText;
    int style = 0;
    // inside <v>; inside <is>, its <t> (of a run or not), a phonetic <rPh>; a <f> seen
    bool inValue = false, inInline = false, inText = false, inPhonetic = false, formula = false;

    ~Parse() {
        if (parser)
            XML_ParserFree(parser);
        if (file)
            zip_fclose(file);
    }

    void fail(const char* pattern, std::string argument = {}) {
        handlers.fail(part, pattern, std::move(argument));
    }

    void startCell(const XML_Char** attributes) {
        const XML_Char* reference = attribute(attributes, "r");
        if (reference) {
            const std::optional<CellAt> at = cellReference(reference);
            if (!at)
                return fail(kOutsideTheGrid, std::string("'") + reference + "'");
            column = at->column;
        } else if (column >= kColumns) {
            return fail(QT_TRANSLATE_NOOP("curve", "not a readable workbook: %1: a row of more "
                                                   "than 16384 cells"));
        }
        const XML_Char* t = attribute(attributes, "t");
        type = t ? t : "n";
        const XML_Char* s = attribute(attributes, "s");
        style = s ? std::atoi(s) : 0;
        value.clear();
        inlineText.clear();
        formula = false;
    }

    Shown shownAs() const {
        return style >= 0 && static_cast<std::size_t>(style) < styles.size()
                   ? styles[static_cast<std::size_t>(style)]
                   : Shown{};
    }

    // The cell's text and what it holds.
    std::pair<std::string, curve::CellKind> cell() {
        using curve::CellKind;
        if (type == "inlineStr")
            return {inlineText, CellKind::Text};
        // an empty text is a formula's value; an empty number is none
        if (formula && value.empty() && type != "str")
            return {{}, CellKind::Uncomputed};
        if (type == "s") {
            std::size_t index = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), index);
            if (error == std::errc() && end == value.data() + value.size() &&
                index < strings.size())
                return {strings[index], CellKind::Text};
            // a cell that says it is a shared string, of none the table has
            fail(QT_TRANSLATE_NOOP("curve", "not a readable workbook: %1: the shared string %2 "
                                            "is not in its table"),
                 "'" + value + "'");
            return {};
        }
        if (type == "b")
            return {value == "1" ? "TRUE" : value == "0" ? "FALSE" : value, CellKind::Text};
        if (type == "str" || type == "e")
            return {value, CellKind::Text};
        if (type == "d")
            return {value, CellKind::Date};
        if (value.empty())
            return {};
        const Shown how = shownAs();
        if (how.date != DateKind::None) {
            double serial = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), serial);
            // a serial no date can show is read as the number it is
            if (error == std::errc() && isDateSerial(serial))
                return {dateText(serial, from1904, how.date == DateKind::Date,
                                 how.date == DateKind::Time),
                        CellKind::Date};
        }
        if (how.percent)
            return {generalNumber(value, true), CellKind::Percent};
        return {generalNumber(value), CellKind::Number};
    }

    void endCell() {
        auto [text, kind] = cell();
        rowBytes += text.size();
        if (rowBytes > kMostRowTextBytes)
            return fail(kLongRowText);
        if (!text.empty() || kind != curve::CellKind::Text) {
            if (row.cells.size() <= column) {
                row.cells.resize(column + 1);
                row.kinds.resize(column + 1, curve::CellKind::Text);
            }
            row.cells[column] = std::move(text);
            row.kinds[column] = kind;
        }
        ++column;
    }

    void start(std::string_view name, const XML_Char** attributes) {
        if (name == "row") {
            const XML_Char* r = attribute(attributes, "r");
            row.number = r ? static_cast<std::size_t>(std::atol(r)) : lastRow + 1;
            if (row.number == 0)
                row.number = lastRow + 1;
            if (row.number > kRows)
                return fail(kOutsideTheGrid, "'" + std::string(r ? r : "") + "'");
            row.cells.clear();
            row.kinds.clear();
            inRow = true;
            column = rowBytes = 0;
        } else if (name == "c" && inRow) {
            startCell(attributes);
        } else if (name == "v") {
            inValue = true;
        } else if (name == "f") {
            formula = true;
        } else if (name == "is") {
            inInline = true;
        } else if (name == "t" && inInline) {
            inText = true;
        } else if (name == "rPh") {
            inPhonetic = true;
        }
    }
    void end(std::string_view name) {
        if (name == "row") {
            inRow = false;
            lastRow = row.number;
            if (!row.cells.empty()) {
                ready.push_back(std::move(row));
                // handed over before the parse goes on: one row held at a time
                XML_StopParser(parser, XML_TRUE);
            }
            row = Row{};
        } else if (name == "c" && inRow) {
            endCell();
        } else if (name == "v") {
            inValue = false;
        } else if (name == "is") {
            inInline = false;
        } else if (name == "t") {
            inText = false;
        } else if (name == "rPh") {
            inPhonetic = false;
        }
    }
    void text(std::string_view s) {
        // the blanks between an inline string's tags are not the string's
        std::string* into = inValue ? &value : inText && !inPhonetic ? &inlineText : nullptr;
        if (!into)
            return;
        if (into->size() + s.size() > kMostCellTextBytes)
            return fail(kLongCellText);
        *into += s;
    }
};

Reader::Reader(std::string bytes, const std::string& sheet)
    : bytes_(std::move(bytes)), archive_(std::make_unique<Archive>()),
      parse_(std::make_unique<Parse>()) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &error);
    if (source)
        archive_->zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive_->zip) {
        const std::string why = zip_error_strerror(&error);
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        throw curve::InputError(
            QT_TRANSLATE_NOOP("curve", "a zip archive that cannot be opened: %1"), {why});
    }
    zip_error_fini(&error);
    if (zip_name_locate(archive_->zip, "xl/workbook.xml", ZIP_FL_NOCASE) < 0)
        throw curve::InputError(QT_TRANSLATE_NOOP("curve",
                                                  "a zip archive, but not an .xlsx or .ods "
                                                  "workbook (it has no xl/workbook.xml, and "
                                                  "no spreadsheet mimetype)"),
                                {});

    // the sheets in their order, and where each one's part is
    std::vector<std::pair<std::string, std::string>> sheets; // name, relation id
    Parse& p = *parse_;
    Handlers workbook;
    workbook.start = [&](std::string_view name, const XML_Char** attributes) {
        if (name == "sheet") {
            const XML_Char* n = attribute(attributes, "name");
            const XML_Char* id = attribute(attributes, "id");
            sheets.emplace_back(n ? n : "", id ? id : "");
        } else if (name == "workbookPr") {
            const XML_Char* date1904 = attribute(attributes, "date1904");
            p.from1904 = date1904 && (std::string_view(date1904) == "1" ||
                                      std::string_view(date1904) == "true");
        }
    };
    archive_->parse("xl/workbook.xml", true, workbook);
    std::map<std::string, std::string> targets;
    Handlers relations;
    relations.start = [&](std::string_view name, const XML_Char** attributes) {
        if (name != "Relationship")
            return;
        const XML_Char* id = attribute(attributes, "Id");
        const XML_Char* target = attribute(attributes, "Target");
        if (id && target)
            targets[id] = target;
    };
    archive_->parse("xl/_rels/workbook.xml.rels", true, relations);
    if (sheets.empty())
        broken("xl/workbook.xml", QT_TRANSLATE_NOOP("curve", "no sheet"));
    for (const auto& s : sheets)
        sheetNames_.push_back(s.first);
    auto chosen = sheets.begin();
    if (!sheet.empty()) {
        chosen = std::find_if(sheets.begin(), sheets.end(),
                              [&](const auto& s) { return s.first == sheet; });
        if (chosen == sheets.end())
            throw curve::RunRefused::missingSheet(sheet, sheetNames_);
    }
    sheetName_ = chosen->first;
    std::string target = targets[chosen->second];
    if (target.empty())
        broken(QT_TRANSLATE_NOOP("curve", "not a readable workbook: %1: no part for the sheet %2"),
               {"xl/_rels/workbook.xml.rels", "'" + sheetName_ + "'"});
    p.part = target.starts_with('/') ? target.substr(1) : "xl/" + target;

    // shared strings: the text of each <si>, rich runs joined, phonetic runs left out
    Handlers strings;
    bool inText = false, inPhonetic = false;
    const std::string stringsPart = "xl/sharedStrings.xml";
    strings.start = [&](std::string_view name, const XML_Char**) {
        if (name == "si" && p.strings.size() == kMostSharedStrings)
            strings.fail(stringsPart, QT_TRANSLATE_NOOP("curve", "not a readable workbook: %1: "
                                                                 "more than 4194304 shared "
                                                                 "strings"));
        else if (name == "si")
            p.strings.emplace_back();
        else if (name == "t")
            inText = true;
        else if (name == "rPh")
            inPhonetic = true;
    };
    strings.end = [&](std::string_view name) {
        if (name == "t")
            inText = false;
        else if (name == "rPh")
            inPhonetic = false;
    };
    strings.text = [&](std::string_view s) {
        if (!inText || inPhonetic || p.strings.empty())
            return;
        if (p.strings.back().size() + s.size() > kMostCellTextBytes)
            return strings.fail(stringsPart, kLongCellText);
        p.strings.back() += s;
    };
    archive_->parse(stringsPart, false, strings);

    // styles: which cell formats show a date or a time
    std::map<int, Shown> formats;
    bool inCellFormats = false;
    Handlers styles;
    styles.start = [&](std::string_view name, const XML_Char** attributes) {
        if (name == "numFmt") {
            const XML_Char* id = attribute(attributes, "numFmtId");
            const XML_Char* code = attribute(attributes, "formatCode");
            if (id && code)
                formats[std::atoi(id)] = Shown{dateKindOf(code), percentFormat(code)};
        } else if (name == "cellXfs") {
            inCellFormats = true;
        } else if (name == "xf" && inCellFormats) {
            const XML_Char* id = attribute(attributes, "numFmtId");
            const int format = id ? std::atoi(id) : 0;
            const auto custom = formats.find(format);
            p.styles.push_back(custom != formats.end()
                                   ? custom->second
                                   : Shown{builtInDateKind(format), builtInPercent(format)});
        }
    };
    styles.end = [&](std::string_view name) {
        if (name == "cellXfs")
            inCellFormats = false;
    };
    archive_->parse("xl/styles.xml", false, styles);

    p.file = archive_->open(p.part, true);
    p.handlers.start = [&p](std::string_view name, const XML_Char** attributes) {
        p.start(name, attributes);
    };
    p.handlers.end = [&p](std::string_view name) { p.end(name); };
    p.handlers.text = [&p](std::string_view s) { p.text(s); };
    p.parser = newParser(p.handlers);
}

Reader::~Reader() = default;

std::unique_ptr<SheetReader> openSheetReader(std::string bytes, const std::string& sheet,
                                             const XlsReading& xls) {
    if (isCompoundFile(bytes)) {
        // what Excel and LibreOffice write for an .xlsx with a password is no .xls
        const std::optional<std::vector<std::string>> entries = compoundFileEntries(bytes);
        if (!entries)
            broken(".xls", QT_TRANSLATE_NOOP("curve", "its compound file is damaged"));
        if (isEncryptedPackage(*entries))
            broken(kPasswordProtected, std::vector<std::string>{});
        return openXls(std::move(bytes), sheet, xls);
    }
    if (isOpenDocument(bytes))
        return std::make_unique<OdsReader>(std::move(bytes), sheet);
    return std::make_unique<Reader>(std::move(bytes), sheet);
}

bool Reader::next(Row& row) {
    Parse& p = *parse_;
    XML_ParsingStatus status;
    for (XML_GetParsingStatus(p.parser, &status); p.ready.empty() && status.parsing != XML_FINISHED;
         XML_GetParsingStatus(p.parser, &status)) {
        XML_Status parsed = XML_STATUS_OK;
        if (status.parsing == XML_SUSPENDED) {
            parsed = XML_ResumeParser(p.parser);
        } else {
            const zip_int64_t got = zip_fread(p.file, p.chunk.data(), p.chunk.size());
            if (got < 0)
                broken(p.part, QT_TRANSLATE_NOOP("curve", "cannot inflate it"));
            parsed = XML_Parse(p.parser, p.chunk.data(), static_cast<int>(got), got == 0);
        }
        if (p.handlers.failure)
            throw *p.handlers.failure;
        if (parsed == XML_STATUS_ERROR)
            broken(QT_TRANSLATE_NOOP("curve", "not a readable workbook: %1: %2 on its line %3"),
                   {p.part, XML_ErrorString(XML_GetErrorCode(p.parser)),
                    std::to_string(XML_GetCurrentLineNumber(p.parser))});
    }
    if (p.ready.empty())
        return false;
    row = std::move(p.ready.front());
    p.ready.pop_front();
    return true;
}

} // namespace xlsx
