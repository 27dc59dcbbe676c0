#pragma once
// An OpenDocument spreadsheet (.ods, LibreOffice's own) read as a table of
// texts, by the same rules as an .xlsx (xlsx_reader.h): each cell by the
// value it holds (office:value), a percentage as that many percent, dates as
// yyyy-mm-dd, times of day as hh:mm:ss, strings from their paragraphs. The
// container through libzip, content.xml through expat as it is inflated, a
// row at a time: memory is bounded whatever the sheet's size, and a row
// repeated many times is given again without being held more than once.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "xlsx_reader.h"

namespace xlsx {

// True when the zip archive `bytes` has the mimetype of a spreadsheet.
bool isOpenDocument(const std::string& bytes);

class OdsReader : public SheetReader {
public:
    // The sheet named `sheet`, or the first. Throws curve::InputError, and
    // curve::RunRefused for a sheet it does not have.
    OdsReader(std::string bytes, const std::string& sheet);
    ~OdsReader() override;

    const std::string& sheetName() const override { return sheetName_; }
    const std::vector<std::string>& sheetNames() const override;
    const std::string& bytes() const override { return bytes_; }
    bool next(Row& row) override;

    struct Parse;

private:
    std::string bytes_;
    std::string sheetName_;
    // known once content.xml has been read past the last sheet
    mutable std::optional<std::vector<std::string>> sheetNames_;
    std::unique_ptr<Parse> parse_;
};

} // namespace xlsx
