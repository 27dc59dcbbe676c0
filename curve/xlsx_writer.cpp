#include "xlsx_writer.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "csv.h"
#include "output.h"
#include "platform/platform.h"
#include "xlsx_numbers.h"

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
        throw curve::OutputError(QT_TRANSLATE_NOOP("curve", "cannot write the workbook (%1): %2"),
                                 {what, lxw_strerror(error)});
}

curve::OutputError tooBig() {
    return curve::OutputError(QT_TRANSLATE_NOOP("curve",
                                                "the workbook cannot hold more than 1048576 "
                                                "rows and 16384 columns"),
                              {});
}

// A sheet name Excel takes: at most 31 characters, none of []:*?/\, not empty.
std::string sheetNameOf(std::string_view wanted) {
    std::string name;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < wanted.size() && characters < 31; ++characters) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(wanted[i]);
        if (lead >= 0xC0)
            length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        const std::string_view character = wanted.substr(i, length);
        name += std::string_view("[]:*?/\\").find(character[0]) != std::string_view::npos
                    ? std::string_view("_")
                    : character;
        i += length;
    }
    while (name.starts_with('\''))
        name.erase(0, 1);
    return name.empty() ? "curve" : name;
}

// How wide a text shows, in the widths of a digit: a CJK character takes two.
std::size_t shownWidth(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80)
            continue;
        width += c >= 0xE0 ? 2 : 1;
    }
    return width;
}

} // namespace

Writer::Writer(std::ostream& out, char decimalMark, const std::string& folder,
               std::string_view sheet)
    : out_(out), decimalMark_(decimalMark) {
    file_ = output::temporaryFile(folder, "fenquar-workbook");
    folder_ = platform::utf8Of(platform::pathOf(file_.path()).parent_path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    // its sheets' own temporaries beside ours, not in a /tmp of its choosing
    options.tmpdir = folder_.data();
    workbook_ = workbook_new_opt(file_.path().c_str(), &options);
    if (!workbook_)
        throw curve::OutputError(QT_TRANSLATE_NOOP("curve", "cannot start the workbook"), {});
    sheet_ = workbook_add_worksheet(workbook_, sheetNameOf(sheet).c_str());
    if (!sheet_)
        throw curve::OutputError(QT_TRANSLATE_NOOP("curve", "cannot add a sheet to the workbook"),
                                 {});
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
            if (point != std::string::npos && point + 1 < number_.size() &&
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
            widen(shownWidth(number_));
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
        check(worksheet_write_string(sheet_, row_, column_, s.c_str(), header_ ? bold_ : nullptr),
              QT_TRANSLATE_NOOP("curve", "a text"));
        widen(shownWidth(text));
    }
    ++column_;
}

void Writer::widen(std::size_t width) {
    // the lines above the header run over the cells beside them, as in a report
    if (!sawHeader_)
        return;
    if (widths_.size() <= column_)
        widths_.resize(column_ + 1u, 0);
    widths_[column_] = std::max(widths_[column_], width);
}

void Writer::headerRow() {
    if (!bold_) {
        bold_ = workbook_add_format(workbook_);
        format_set_bold(bold_);
    }
    header_ = sawHeader_ = true;
    headerRow_ = row_;
}

void Writer::endRow() {
    ++row_;
    column_ = 0;
    header_ = false;
}

void Writer::finish() {
    // a little wider than the widest text, so that no figure shows as ###
    constexpr std::size_t kWidest = 60;
    for (std::size_t c = 0; c < widths_.size(); ++c)
        if (widths_[c] > 0)
            check(worksheet_set_column(sheet_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                       static_cast<double>(std::min(widths_[c], kWidest) + 2),
                                       nullptr),
                  QT_TRANSLATE_NOOP("curve", "a column's width"));
    if (sawHeader_)
        worksheet_freeze_panes(sheet_, headerRow_ + 1, 0);
    lxw_workbook* workbook = workbook_;
    workbook_ = nullptr;
    errno = 0;
    const lxw_error closed = workbook_close(workbook);
    // the library's own words say only "zip error": the system's reason says why
    if (closed != LXW_NO_ERROR && errno != 0)
        throw curve::OutputError(
            QT_TRANSLATE_NOOP("curve", "cannot write the workbook (%1): %2"),
            {QT_TRANSLATE_NOOP("curve", "closing it"), platform::reasonOf(errno)});
    check(closed, QT_TRANSLATE_NOOP("curve", "closing it"));
    std::ifstream in(platform::pathOf(file_.path()), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        throw curve::OutputError(
            QT_TRANSLATE_NOOP("curve", "cannot read the workbook back from its temporary"), {});
    // the whole workbook in memory once, as it is written out (compressed)
    const std::string book = withShortestNumbers(bytes.str(), "xl/worksheets/sheet1.xml");
    out_.write(book.data(), static_cast<std::streamsize>(book.size()));
    out_.flush();
    if (!out_)
        throw curve::OutputError(QT_TRANSLATE_NOOP("curve", "cannot write the output"), {});
}

} // namespace xlsx
