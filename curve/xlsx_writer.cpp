#include "xlsx_writer.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "csv.h"
#include "output.h"
#include "platform/platform.h"

namespace xlsx {

namespace {

// Excel's last row and column.
constexpr unsigned kRows = 1'048'576;
constexpr unsigned kColumns = 16'384;

// A plain decimal number: digits, one mark, a sign and an exponent at most;
// never "inf", "nan" or a hexadecimal form that from_chars would also take.
bool plainNumber(std::string_view s) {
    if (s.empty())
        return false;
    for (const char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    return (s[0] >= '0' && s[0] <= '9') || s[0] == '-' || s[0] == '.';
}

void check(lxw_error error, const char* what) {
    if (error != LXW_NO_ERROR)
        throw csv::WriteError(QT_TRANSLATE_NOOP("curve", "cannot write the workbook (%1): %2"),
                              {what, lxw_strerror(error)});
}

csv::WriteError tooBig() {
    return csv::WriteError(QT_TRANSLATE_NOOP("curve", "the workbook cannot hold more than 1048576 "
                                                      "rows and 16384 columns"),
                           {});
}

} // namespace

Writer::Writer(std::ostream& out, char decimalMark, const std::string& folder)
    : out_(out), decimalMark_(decimalMark) {
    file_ = output::temporaryFile(folder, "fenquar-workbook");
    folder_ = platform::utf8Of(platform::pathOf(file_.path()).parent_path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    // its sheets' own temporaries beside ours, not in a /tmp of its choosing
    options.tmpdir = folder_.data();
    workbook_ = workbook_new_opt(file_.path().c_str(), &options);
    if (!workbook_)
        throw csv::WriteError(QT_TRANSLATE_NOOP("curve", "cannot start the workbook"), {});
    sheet_ = workbook_add_worksheet(workbook_, nullptr);
    if (!sheet_)
        throw csv::WriteError(QT_TRANSLATE_NOOP("curve", "cannot add a sheet to the workbook"), {});
}

Writer::~Writer() {
    if (workbook_)
        workbook_close(workbook_); // its own temporaries go with it; file_'s guard removes ours
}

void Writer::cell(std::string_view text) {
    number_.assign(text);
    if (decimalMark_ != '.')
        for (char& c : number_) {
            if (c == decimalMark_)
                c = '.';
            else if (c == '.')
                c = 'x'; // a point beside a decimal comma: not a number
        }
    double value = 0;
    if (plainNumber(number_)) {
        const char* begin = number_.data() + (number_[0] == '+' ? 1 : 0);
        const auto [end, error] = std::from_chars(begin, number_.data() + number_.size(), value);
        if (error == std::errc() && end == number_.data() + number_.size() &&
            std::isfinite(value)) {
            if (row_ >= kRows || column_ >= kColumns)
                throw tooBig();
            // the decimals the text shows, where the value alone would lose them
            lxw_format* shown = nullptr;
            const std::size_t point = number_.find('.');
            if (point != std::string::npos && number_.back() == '0' &&
                number_.find_first_of("eE") == std::string::npos) {
                const std::size_t decimals = number_.size() - point - 1;
                if (decimals < fixed_.size()) {
                    if (!fixed_[decimals]) {
                        fixed_[decimals] = workbook_add_format(workbook_);
                        format_set_num_format(fixed_[decimals],
                                              ("0." + std::string(decimals, '0')).c_str());
                    }
                    shown = fixed_[decimals];
                }
            }
            check(worksheet_write_number(sheet_, row_, column_, value, shown),
                  QT_TRANSLATE_NOOP("curve", "a number"));
            ++column_;
            return;
        }
    }
    this->text(text);
}

void Writer::text(std::string_view text) {
    if (row_ >= kRows || column_ >= kColumns)
        throw tooBig();
    if (!text.empty()) {
        const std::string s(text);
        check(worksheet_write_string(sheet_, row_, column_, s.c_str(), nullptr),
              QT_TRANSLATE_NOOP("curve", "a text"));
    }
    ++column_;
}

void Writer::endRow() {
    ++row_;
    column_ = 0;
}

void Writer::finish() {
    lxw_workbook* workbook = workbook_;
    workbook_ = nullptr;
    errno = 0;
    const lxw_error closed = workbook_close(workbook);
    // the library's own words say only "zip error": the system's reason says why
    if (closed != LXW_NO_ERROR && errno != 0)
        throw csv::WriteError(
            QT_TRANSLATE_NOOP("curve", "cannot write the workbook (%1): %2"),
            {QT_TRANSLATE_NOOP("curve", "closing it"), platform::reasonOf(errno)});
    check(closed, QT_TRANSLATE_NOOP("curve", "closing it"));
    std::ifstream in(platform::pathOf(file_.path()), std::ios::binary);
    std::vector<char> block(64 * 1024);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        out_.write(block.data(), in.gcount());
    }
    if (in.bad())
        throw csv::WriteError(
            QT_TRANSLATE_NOOP("curve", "cannot read the workbook back from its temporary"), {});
    out_.flush();
    if (!out_)
        throw csv::WriteError(QT_TRANSLATE_NOOP("curve", "cannot write the output"), {});
}

} // namespace xlsx
