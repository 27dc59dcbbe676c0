#pragma once
// One run: a curve file in, the same rows with their figures out, a row at a time.

#include <array>
#include <cstddef>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/number_format.h"
#include "columns.h"
#include "csv.h"
#include "encoding.h"
#include "file_format_settings.h"
#include "quantities.h"
#include "row_result.h"
#include "run_options.h"
#include "xls_reading.h"

namespace curve {

class CurveCorrector;

struct RunSummary {
    std::size_t rows = 0;
    std::size_t failed = 0;
    // Lines of summary rows (平均, Total, ...): copied without figures, not counted in `rows`.
    std::vector<std::size_t> summaryLines;
};

// A run ended on request (the progress callback said stop): what it wrote is
// not a result, and output::Target removes it unless committed.
class Stopped : public std::runtime_error {
public:
    Stopped() : std::runtime_error("stopped") {}
};

using LineEnd = csv::LineEnd;

// Where a quantity's texts come from.
struct QuantitySource {
    enum class Kind {
        Absent,
        Column,       // the header's column `column`
        Option,       // `option`, the value given for the whole run (engine: "gasoline"/"diesel")
        Psychrometer, // Pw only, without a Pw column: td, tw and phi by the run's
                      // PwRule (with one, they stand in where it is empty: see their sources)
        Computed      // Pe from Me and n, or Me from Pe and n, where the file lacks it

    };
    Kind kind = Kind::Absent;
    std::size_t column = 0;
    std::string option;
};

// What a run found in its input, told once the header is found and before
// any row is read (also when a column is refused and the run stops there).
struct RunDescription {
    enum class Container { Text, Workbook };
    Container container = Container::Text;
    std::string sheet; // a workbook's sheet as read
    // the workbook's sheets in its order, when the sheet read was not asked for
    std::vector<std::string> sheets;
    text::Encoding encoding = text::Encoding::Utf8;
    bool byteOrderMark = false; // the input had one
    text::Encoding outputEncoding = text::Encoding::Utf8;
    char separator = ',';
    char decimalMark = '.';
    LineEnd lineEnd = LineEnd::Lf;
    std::size_t headerLine = 0;                      // from 1
    std::size_t unitsLine = 0;                       // 0: none
    std::vector<std::string> header;                 // the names as written
    std::vector<std::string> units;                  // the units line's fields; empty when none
    std::vector<ColumnReading> columns;              // how each header column is read
    std::array<QuantitySource, kQuantities> sources; // by Quantity
    PwRule pwRule = PwRule::Psychrometer;            // the run's
};

// What a run tells an observer about each data row; the views are valid only during the call.
// The texts the row's figures were computed from (RowTexts: the column's field or the
// option's value, Pw as used, the two-decimal helper text when it came from td, tw, phi;
// empty when absent; engine "gasoline" or "diesel" as resolved, empty if unknown).
// A computed Pe or Me is the result's.
struct RowView : RowTexts {
    std::size_t line = 0; // line number of the row in the input, from 1
    // The input's columns as the output writes them back, before the results: padded
    // to the header's width, a blank row's as it came.
    std::span<const std::string_view> fields;
    const RowResult* result = nullptr; // the figures exactly as written to the CSV
    bool blank = false;                // a blank row: copied, no figures
    bool summary = false;              // a summary row (平均, Total, ...): copied, no figures,
                                       // not a point of the curve; `result` is null
    const calc::NumberFormat* format = nullptr; // the run's decimal mark, that of every text
};
class RunObserver {
public:
    virtual ~RunObserver() = default;
    virtual void row(const RowView& row) = 0;
    // The output's header record as written (the input's columns, then the
    // results' names) and which results those are, before the first row.
    virtual void header(std::span<const std::string_view> /*names*/,
                        std::span<const ResultColumn> /*results*/) {}
    // The units line as written, when the input has one, before the first row.
    virtual void units(std::span<const std::string_view> /*fields*/) {}
    // The corrector of the rows as it stands before the first row, just after the
    // header: a copy corrects any of the run's rows again to the same figures.
    virtual void correctedBy(const CurveCorrector& /*corrector*/) {}
    // Each line above the header, without its line end, before the first row.
    virtual void preamble(std::string_view /*line*/) {}
    // What the run found, once the header is read (as FileOptions::found),
    // before the first row.
    virtual void described(const RunDescription& /*description*/) {}
};

// The file's settings as a run takes them: RunSettings's half that says how
// the file is read and written (RunSettings::fileOptions), with what only a
// running program has: its callbacks, threads and temporary folder.
struct FileOptions : FileFormatSettings {
    // Told once the header is found: encoding, separator, decimal mark and
    // where each quantity comes from, as one line.
    std::function<void(const std::string& description)> started;
    // The same as values, for a window to show; told just before `started`,
    // and also when the header's columns stop the run (RunRefused follows).
    std::function<void(const RunDescription& description)> found;
    // Called every few thousand rows; returning false stops the run (Stopped).
    std::function<bool(std::size_t rows)> progress;
    // Write an .xlsx workbook (figures as numbers) instead of text.
    bool outputWorkbook = false;
    // Write nothing at all: the caller takes the rows from its observer.
    bool discardOutput = false;
    // The output workbook's sheet name when the input is a text (a workbook's
    // is its sheet's); empty: "curve".
    std::string outputSheet;
    // Where a workbook is put together before it goes to the output: beside
    // the output (output::Target::folder()); empty: the system's folder.
    std::string temporaryFolder;
    // How an Excel 97-2003 workbook (.xls) is read: the program that reads it
    // in a process of its own, and when to give up on it. Without the program
    // .xls is refused.
    xlsx::XlsReading xls;
    // The threads that correct the rows, the caller's among them; the output
    // is the same for any number. 1: all on the caller's.
    unsigned threads = 1;
};

// The input is a CSV text in any of the encodings, or an .xlsx workbook
// (known by its bytes, whatever its name), which is read through the same
// rules: header search, names, units line, summary rows.
// Finds the header within the first 50 lines (those before it are copied as
// they are), then corrects and writes each row as it comes. The output has the
// input's encoding, byte-order mark, separator, decimal mark and line ends
// unless `file` says otherwise. Nothing is written when no usable header is
// found or no data row follows it (RunRefused); curve::InputError and
// curve::OutputError can still end a run halfway, and so can Stopped.
RunSummary correctCurve(std::istream& in, std::ostream& out, const RunOptions& options,
                        RunObserver* observer = nullptr, const FileOptions& file = {});

class TableSource;
struct SourceOptions;
// The same for a table already open (`file`'s reading options are those it was
// opened with: sourceOptionsOf): a source that keeps what it reads, or one
// that gives it again.
RunSummary correctTable(TableSource& source, std::ostream& out, const RunOptions& options,
                        RunObserver* observer = nullptr, const FileOptions& file = {});
// How `file` says a source is to be opened.
SourceOptions sourceOptionsOf(const FileOptions& file);

} // namespace curve
