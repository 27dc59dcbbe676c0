#pragma once
// The report of a corrected curve: A4 portrait pages with the run's facts, its
// intake conditions, the chart of the curve, a note on the rows out of range
// and the table of rows, drawn with Qt's painter into PDF, SVG or PNG. Every
// figure on the page is a text of the run, as the CSV carries it.

#include <QDateTime>
#include <QRectF>

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/number_format.h"
#include "words.h"

namespace report {

// The report cannot be made: an unknown file type, a file that cannot be written.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Language = words::Language;
enum class Format { Pdf, Svg, Png };

// One data row of the run: the texts its figures came from and the figures.
struct Row {
    std::size_t line = 0; // in the input, from 1
    std::string engine;   // "gasoline", "diesel" or empty
    std::string t, P, Pw, r, Vh, n, Gf, Pe, Me;
    std::string X, Peo, Meo, fm, regime, advice, error;
    // expanded uncertainties (k = 2) and u(X), when the run was given uncertainties
    std::string uX, UX, UPeo, UMeo;

    bool failed() const { return !error.empty(); }
};

struct Run {
    std::string inputName; // the input file as given; "-" for standard input
    QDateTime time;        // when the run was made
    std::string version;   // of the program
    Language language = Language::Chinese;
    calc::NumberFormat format; // the decimal mark the rows' texts are written with
    std::vector<Row> rows;
};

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
// QGuiApplication. Throws Error. With `place`, each file is written where it
// says and left for its caller to name; without, it takes its name at once.
int write(const Run& run, const std::string& path, const Placement& place = {});

// The pages as laid out: for each page, the box of every text drawn on it, in
// points from the page's top left corner. For checking that nothing overlaps.
std::vector<std::vector<QRectF>> textBoxes(const Run& run);

// The page size in points.
inline constexpr double kPageWidth = 595.276;
inline constexpr double kPageHeight = 841.89;

} // namespace report
