/*
 * Builds small .xlsx workbooks in memory for the reader tests. workbook writes the four XML parts
 * of a one-sheet workbook and zips them with libzip into a string. inlineCell and numberCell write
 * the <c> elements of the sheetData it wraps, and a cell's style is the index of an <xf> in
 * cellFormats.
 */
#pragma once
// Workbooks written part by part, as the programs that write them do: for
// tests that need cells of every kind a spreadsheet holds.

#include <zip.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A workbook of one sheet, "data", from its rows' XML and its cell formats.
inline std::string workbook(const std::string& sheetData, const std::string& cellFormats = "<xf/>",
                            const std::string& numberFormats = "") {
    // The relationship rId1 ties the sheet named "data" to worksheets/sheet1.xml. Number formats
    // go before cellXfs in the style sheet.
    const std::vector<std::pair<std::string, std::string>> parts = {
        {"xl/workbook.xml",
         R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
         R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
         R"(<sheets><sheet name="data" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)"},
        {"xl/styles.xml",
         R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" +
             numberFormats + "<cellXfs>" + cellFormats + "</cellXfs></styleSheet>"},
        {"xl/worksheets/sheet1.xml",
         R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
         "<sheetData>" +
             sheetData + "</sheetData></worksheet>"},
    };
    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer source is the write target. zip_source_keep adds a reference so that the
    // buffer outlives zip_close, which releases the archive's own hold on it.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    for (const auto& [name, text] : parts) {
        // With freep 0 the source does not take ownership of the text, and the parts vector keeps
        // it alive until zip_close writes the archive.
        zip_source_t* part = zip_source_buffer(zip, text.data(), text.size(), 0);
        zip_file_add(zip, name.c_str(), part, ZIP_FL_ENC_UTF_8);
    }
    zip_close(zip);
    // The buffer is reopened for reading. Seeking to the end and telling the position gives the
    // archive's size before it is read whole.
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    std::string bytes(static_cast<std::size_t>(zip_source_tell(buffer)), '\0');
    zip_source_seek(buffer, 0, SEEK_SET);
    zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    // Drops the reference taken by zip_source_keep.
    zip_source_free(buffer);
    return bytes;
}

inline std::string inlineCell(const std::string& reference, const std::string& content) {
    return R"(<c r=")" + reference + R"(" t="inlineStr"><is>)" + content + "</is></c>";
}
inline std::string numberCell(const std::string& reference, const std::string& value,
                              int style = 0) {
    // The style becomes the s attribute; the default 0 names the first <xf>, which is General
    // unless the caller says otherwise.
    return R"(<c r=")" + reference + R"(" s=")" + std::to_string(style) + R"("><v>)" + value +
           "</v></c>";
}

} // namespace
