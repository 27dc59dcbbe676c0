/*
 * Rewrites one sheet part of an .xlsx held in memory so that each <v> value that reads whole as a
 * finite double is stored in its shortest form that reads back to the same double.
 * withShortestNumbers opens the bytes with libzip as a buffer source, reads the part whole with
 * partText, rewrites it with shortened and replaces the entry. Closing the archive writes it back
 * into that same source, which is then read out as the result. Every failure throws OutputError
 * through cannot.
 */
#include "xlsx_numbers.h"

#include <zip.h>

#include <charconv>
#include <cmath>
#include <memory>

#include "csv.h"

namespace xlsx {

namespace {

[[noreturn]] void cannot(const char* what) {
    throw curve::OutputError(QT_TRANSLATE_NOOP("curve", "cannot write the workbook (%1): %2"),
                             {what, "zip"});
}

// Frees the buffer source at scope exit; zip_source_keep below adds the reference that keeps it
// alive after zip_close.
struct ZipSource {
    zip_source_t* source = nullptr;
    ~ZipSource() {
        if (source)
            zip_source_free(source);
    }
};

// The sheet part's XML whole.
std::string partText(zip_t* zip, const char* part) {
    zip_stat_t stat;
    zip_file_t* file = zip_fopen(zip, part, 0);
    if (!file || zip_stat(zip, part, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        if (file)
            zip_fclose(file);
        cannot(QT_TRANSLATE_NOOP("curve", "reading its sheet back"));
    }
    // The size comes from zip_stat, and a short read is refused.
    std::string text(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t got = zip_fread(file, text.data(), text.size());
    zip_fclose(file);
    if (got != static_cast<zip_int64_t>(text.size()))
        cannot(QT_TRANSLATE_NOOP("curve", "reading its sheet back"));
    return text;
}

// Each <v>…</v> content goes through shortestNumber, and "</v>" is copied with the following
// stretch; "<v>0.10000000000000001</v>" becomes "<v>0.1</v>". After an unclosed "<v>" the rest is
// copied unchanged.
std::string shortened(const std::string& xml) {
    std::string out;
    out.reserve(xml.size());
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = xml.find("<v>", from);
        const std::size_t close = open == std::string::npos ? open : xml.find("</v>", open);
        if (close == std::string::npos)
            break;
        out.append(xml, from, open + 3 - from);
        out += shortestNumber(std::string_view(xml).substr(open + 3, close - open - 3));
        from = close;
    }
    out.append(xml, from);
    return out;
}

} // namespace

std::string shortestNumber(std::string_view stored) {
    // Only digits, '.', signs and exponent letters can be a number; any other text is returned as
    // it is.
    for (const char c : stored)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'E' || c == 'e' || c == '+'))
            return std::string(stored);
    double value = 0;
    const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), value);
    // Empty, partly parsed, out-of-range (such as "1e400") or infinite values are kept as stored.
    if (stored.empty() || error != std::errc() || end != stored.data() + stored.size() ||
        !std::isfinite(value))
        return std::string(stored);
    // Room enough for the shortest general form of any double.
    char buffer[32];
    // storage, not a figure shown: the cell's format shows the digits
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
    return std::string(buffer, written.ptr);
}

std::string withShortestNumbers(std::string bytes, const char* part) {
    zip_error_t error;
    zip_error_init(&error);
    ZipSource held;
    // A freep of 0: the source reads `bytes` in place, which lives until the end of this function.
    held.source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_error_fini(&error);
    if (!held.source)
        cannot(QT_TRANSLATE_NOOP("curve", "reading its sheet back"));
    zip_source_keep(held.source);
    zip_t* zip = zip_open_from_source(held.source, 0, nullptr);
    if (!zip) {
        zip_source_free(held.source); // the reference zip_open would have taken
        cannot(QT_TRANSLATE_NOOP("curve", "reading its sheet back"));
    }
    const std::string xml = shortened(partText(zip, part));
    // The new XML is read at zip_close, so `xml` must still be alive then, as it is here.
    zip_source_t* replaced = zip_source_buffer(zip, xml.data(), xml.size(), 0);
    const zip_int64_t index = zip_name_locate(zip, part, 0);
    if (!replaced || index < 0 ||
        zip_file_replace(zip, static_cast<zip_uint64_t>(index), replaced, 0) != 0) {
        if (replaced)
            zip_source_free(replaced);
        zip_discard(zip);
        cannot(QT_TRANSLATE_NOOP("curve", "storing its numbers"));
    }
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        cannot(QT_TRANSLATE_NOOP("curve", "storing its numbers"));
    }
    // the archive as written back into the buffer
    zip_stat_t stat;
    std::string result;
    // After zip_close the source holds the rewritten archive; stat gives its new size and open
    // makes it readable.
    if (zip_source_stat(held.source, &stat) != 0 || zip_source_open(held.source) != 0)
        cannot(QT_TRANSLATE_NOOP("curve", "storing its numbers"));
    result.resize(static_cast<std::size_t>(stat.size));
    const zip_int64_t got = zip_source_read(held.source, result.data(), result.size());
    zip_source_close(held.source);
    if (got != static_cast<zip_int64_t>(result.size()))
        cannot(QT_TRANSLATE_NOOP("curve", "storing its numbers"));
    return result;
}

} // namespace xlsx
