#pragma once
// The report of a corrected curve: A4 portrait pages with what was tested and
// how, its intake conditions, the results' maxima, the chart of the curve, a
// note on the rows out of range and the table of rows, drawn with Qt's painter
// into PDF (PDF/A-1b), SVG or PNG, in one language. The figures are the run's
// texts, rounded for print only where the table says so.

#include <QDateTime>
#include <QRectF>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/number_format.h"
#include "report_settings.h"
#include "row_result.h"
#include "run_options.h"
#include "words.h"

class QPagedPaintDevice;

namespace report {

// The report cannot be made: an unknown file type, a file that cannot be written.
// what() says it in English; a program says it in its own words from the kind,
// the file and the system's reason.
class Error : public std::runtime_error {
public:
    enum class Kind {
        NotAReportFile, // not .pdf, .svg or .png
        NoSvg,          // .svg, in a build without Qt SVG
        CannotWrite     // `reason` says why, when the system said
    };
    Error(Kind kind, std::string path, std::string reason = {});
    Kind kind() const { return kind_; }
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

private:
    Kind kind_;
    std::string path_, reason_;
};

using Language = words::Language;
enum class Format { Pdf, Svg, Png };

// One data row of the run: the texts its figures came from and the figures,
// the run's own values (curve::RowTexts kept, curve::RowResult as the run
// wrote it). The page says the regime, advice and errors in its own language
// from the values; a row made without them has only the texts.
struct Row : curve::BasicRowTexts<std::string>, curve::RowResult {
    std::size_t line = 0; // in the input, from 1
    // the input's texts (a computed Pe or Me as the run computed it), not the
    // result's columns of the same name
    using curve::BasicRowTexts<std::string>::Pe;
    using curve::BasicRowTexts<std::string>::Me;
    bool PwComputed = false; // Pw came from the humidity readings

    bool failed() const { return !error.empty() || !errors.empty(); }
    bool advised() const { return !notes.empty(); }
    // advice on the intake conditions or the factor, not only on how far the
    // uncertainty can be trusted
    bool advisedOnConditions() const;
};

class Chart;
struct Summary; // the whole run's figures, gathered as its rows come

struct Run {
    std::string inputName;  // the input file as given; "-" for standard input
    std::string inputTitle; // the first line above the header that is no key and value
    QDateTime time;         // when the run was made
    std::string version;    // of the program
    std::string program = "fenquar-batch"; // that made the report
    Language language = Language::Chinese;
    calc::NumberFormat format; // the decimal mark the rows' texts are written with
    Identification id;
    Layout layout;
    // Pe or Me computed from the other and n; the Pw rule, where Pw comes from td, tw, phi
    bool computedPe = false, computedMe = false;
    std::optional<curve::PwRule> pwRule;
    // Every row, or, when a Collector gathered them, those the table can print
    // (each row with advice or a failure, and an even sample of the others)
    // with the whole run's chart and figures beside them.
    std::vector<Row> rows;
    std::shared_ptr<const Summary> summary;
    std::shared_ptr<const Chart> chart;
};

// Gathers a long run's rows as they come, keeping only what the report will
// print: the chart's points and the run's figures for every row, the texts of
// every row with advice or a failure and of an evenly spaced sample of at
// least `layout.maxRows` of the others. Memory grows with what is printed,
// not with the run.
class Collector {
public:
    explicit Collector(const Layout& layout);
    ~Collector();
    void add(Row row, const calc::NumberFormat& format);
    // Moves what was kept into `run`, which is drawn from then on.
    void finish(Run& run);

private:
    struct Data;
    std::unique_ptr<Data> d_;
};

// Reads the lines above a header: "key: value" (or key,value / key;value) of
// the identification, in Chinese or English (发动机型号, engine model, ...),
// into the fields that are still empty; the first other line that is not
// blank becomes the input's title.
void readPreamble(const std::string& line, Run& run);

// By the file's extension (.pdf, .svg, .png, any case); none for others.
std::optional<Format> formatOf(const std::string& path);
// Throws Error when this build cannot write the format (SVG where Qt SVG is
// missing, as on Windows).
void checkWritable(Format format, const std::string& path);

// Where each file of the report is written before it takes its name: given a
// file's final path, the path to write it at (output::Outputs::stage).
using Placement = std::function<std::string(const std::string& path)>;

// Writes the report: a PDF with every page; an SVG or PNG of the first page at
// `path` and of each further page beside it, numbered before the extension
// (report-2.svg, ...: output::pageName). Returns the number of pages. Needs a
// QGuiApplication. Throws Error, naming the system's reason for a failed write.
// With `place`, each file is written where it says and left for its caller to
// name; without, each is an output as output::Outputs has it (never the
// input nor another page, links followed as -o follows them), and all take
// their names at the end; then output::Refused and curve::OutputError come out too.
int write(const Run& run, const std::string& path, const Placement& place = {});

// Draws the pages onto a paged device (a printer, its preview), text as text:
// from the device's top left corner (a printer set to its full page has the
// page's own margins), at the device's resolution, scaled down only where its
// paper is smaller than A4; a new page of the device for each. Returns the
// number of pages, 0 when the device would not take them (the caller knows
// what the device is, and says so). Needs a QGuiApplication.
int drawPages(const Run& run, QPagedPaintDevice& device);

// The pages as laid out: for each page, the box of every text drawn on it, in
// points from the page's top left corner. For checking that nothing overlaps.
std::vector<std::vector<QRectF>> textBoxes(const Run& run);

// Makes the fonts shipped in a `fonts` folder beside the program (the Windows
// package's CJK face) known to Qt, so that the report and the chart draw with
// the face they ask for where the system has none: Windows has no WenQuanYi,
// and its offscreen platform no system fonts at all, which would draw boxes.
// Needs a QGuiApplication; a second call does nothing.
void registerShippedFonts();

// The page size in points.
inline constexpr double kPageWidth = 595.276;
inline constexpr double kPageHeight = 841.89;

} // namespace report
