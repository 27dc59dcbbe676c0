#pragma once
// fenquar-batch's command line read into what it asks for: the run's settings
// (registered from the quantity table and read back through
// curve::RunSettings::fromArguments), the files, and the report's own options.

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "report_settings.h"
#include "run_settings.h"

namespace cli {

inline constexpr int kAllRowsCorrected = 0;
inline constexpr int kSomeRowsFailed = 1;
inline constexpr int kCannotRun = 2;

// One file of a comparison (--compare): as named, and its settings: the command
// line's, with the file's own (FILE::OPTION=VALUE) in their place.
struct ComparedFile {
    std::string path;
    std::string name; // in the comparison's columns: the file's name without folder
                      // and extension, or as given where two would share one
    curve::RunSettings settings;
};

struct BatchRequest {
    curve::RunSettings settings;
    // --compare BASE OTHER ...: the runs to compare, the base first; empty for a
    // single run
    std::vector<ComparedFile> compared;
    std::string input = "-";  // - is standard input
    std::string output = "-"; // - is standard output
    std::string reportPath;   // none: no report
    bool reportInEnglish = false;
    report::Identification identification;
    report::Layout reportLayout;
    // the output is the same for any number; beyond a few, reading and writing set the pace
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::string xlsReader; // the program that reads .xls, beside this one
};

struct ParsedCommandLine {
    std::optional<BatchRequest> request; // none: nothing to run, exit with `status`
    int status = kAllRowsCorrected;
};

// `arguments` as the program got them (the first its name), in UTF-8. The
// help, the version and a complaint about the arguments are written to the
// standard streams in the language words::use chose.
ParsedCommandLine parseCommandLine(std::vector<std::string> arguments);

// fenquar-batch: and the message, on standard error.
void complain(const std::string& message);

} // namespace cli
