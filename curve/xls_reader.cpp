#include "xls_reader.h"

#include "csv.h"
#include "phrased.h"

#ifdef FENQUAR_WITH_FREEXL
#include <freexl.h>

#include <algorithm>
#include <fstream>

#include "calc/number_text.h"
#include "platform/platform.h"
#include "run_refused.h"
#endif

namespace xlsx {

#ifndef FENQUAR_WITH_FREEXL

std::unique_ptr<SheetReader> openXls(std::string, const std::string&) {
    throw curve::InputError(QT_TRANSLATE_NOOP("curve",
                                              "an Excel 97-2003 workbook (.xls), which this "
                                              "build does not read: save it as .xlsx"),
                            {});
}

#else

namespace {

// Excel 97-2003's last row and column.
constexpr unsigned kMaxRows = 65536;
constexpr unsigned short kMaxColumns = 256;

class XlsReader : public SheetReader {
public:
    XlsReader(std::string bytes, const std::string& sheet) : bytes_(std::move(bytes)) {
        // freexl reads a file by its name: the bytes go to a temporary of ours
        try {
            temporary_ = platform::Temporary::inFolder({}, "fenquar-xls");
        } catch (const std::exception&) {
            refuse(QT_TRANSLATE_NOOP("curve", "cannot keep it in a temporary file"));
        }
        {
            std::ofstream out(platform::pathOf(temporary_.path()), std::ios::binary);
            out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
            if (!out.flush())
                refuse(QT_TRANSLATE_NOOP("curve", "cannot keep it in a temporary file"));
        }
        if (freexl_open(temporary_.path().c_str(), &handle_) != FREEXL_OK)
            refuse(QT_TRANSLATE_NOOP("curve", "not a readable Excel 97-2003 workbook"));
        unsigned count = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count == 0)
            refuse(QT_TRANSLATE_NOOP("curve", "no sheet"));
        for (unsigned short i = 0; i < count; ++i) {
            const char* name = nullptr;
            freexl_get_worksheet_name(handle_, i, &name);
            sheetNames_.emplace_back(name ? name : "");
        }
        const auto chosen = sheet.empty()
                                ? sheetNames_.begin()
                                : std::find(sheetNames_.begin(), sheetNames_.end(), sheet);
        if (chosen == sheetNames_.end())
            throw curve::RunRefused::missingSheet(sheet, sheetNames_);
        sheetName_ = *chosen;
        if (freexl_select_active_worksheet(
                handle_, static_cast<unsigned short>(chosen - sheetNames_.begin())) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle_, &rows_, &columns_) != FREEXL_OK)
            refuse(QT_TRANSLATE_NOOP("curve", "not a readable Excel 97-2003 workbook"));
        rows_ = std::min(rows_, kMaxRows);
        columns_ = std::min(columns_, kMaxColumns);
    }
    ~XlsReader() override {
        if (handle_)
            freexl_close(handle_);
    }

    const std::string& sheetName() const override { return sheetName_; }
    const std::vector<std::string>& sheetNames() const override { return sheetNames_; }
    const std::string& bytes() const override { return bytes_; }

    bool next(Row& row) override {
        for (; nextRow_ < rows_; ++nextRow_) {
            row = Row{};
            row.number = nextRow_ + 1;
            for (unsigned short c = 0; c < columns_; ++c)
                cell(nextRow_, c, row);
            if (!row.cells.empty()) {
                ++nextRow_;
                return true;
            }
        }
        return false;
    }

private:
    [[noreturn]] static void refuse(const char* why) {
        throw curve::InputError(QT_TRANSLATE_NOOP("curve", "not a readable workbook: %1: %2"),
                                {".xls", why});
    }

    void cell(unsigned r, unsigned short c, Row& row) const {
        FreeXL_CellValue value;
        if (freexl_get_cell_value(handle_, r, c, &value) != FREEXL_OK)
            refuse(QT_TRANSLATE_NOOP("curve", "a cell that cannot be read"));
        std::string text;
        curve::CellKind kind = curve::CellKind::Text;
        switch (value.type) {
        case FREEXL_CELL_INT:
            text = std::to_string(value.value.int_value);
            kind = curve::CellKind::Number;
            break;
        case FREEXL_CELL_DOUBLE:
            text = calc::generalText(static_cast<calc::Extended>(value.value.double_value), {});
            kind = curve::CellKind::Number;
            break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
            text = value.value.text_value ? value.value.text_value : "";
            break;
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            text = value.value.text_value ? value.value.text_value : "";
            kind = curve::CellKind::Date;
            break;
        default:
            return;
        }
        if (text.empty())
            return;
        row.cells.resize(c + 1u);
        row.kinds.resize(c + 1u, curve::CellKind::Text);
        row.cells[c] = std::move(text);
        row.kinds[c] = kind;
    }

    std::string bytes_, sheetName_;
    platform::Temporary temporary_;
    std::vector<std::string> sheetNames_;
    const void* handle_ = nullptr;
    unsigned rows_ = 0;
    unsigned short columns_ = 0;
    unsigned nextRow_ = 0;
};

} // namespace

std::unique_ptr<SheetReader> openXls(std::string bytes, const std::string& sheet) {
    return std::make_unique<XlsReader>(std::move(bytes), sheet);
}

#endif

} // namespace xlsx
