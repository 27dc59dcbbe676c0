#pragma once
// A whole run in memory, as the tests look at it: the output, the counts, the
// line that says what was found, or why the run could not start.

#include <optional>
#include <sstream>
#include <string>

#include "curve_words.h"
#include "run.h"
#include "run_refused.h"
#include "words.h"

// The run's options with the words of the catalogue's current language.
inline curve::RunOptions worded(curve::RunOptions options) {
    if (!options.words)
        options.words = &words::curveWords();
    return options;
}

struct Outcome {
    std::string output;
    curve::RunSummary summary;
    std::string started;
    std::string usageError;                   // what() of the refusal
    std::optional<curve::RunRefused> refused; // the refusal itself
};

inline Outcome run(const std::string& input, const curve::RunOptions& options = {},
                   curve::FileOptions file = {}) {
    std::istringstream in(input);
    std::ostringstream out;
    Outcome o;
    file.started = [&o](const std::string& line) { o.started = line; };
#ifdef FENQUAR_XLS_READER
    if (file.xls.program.empty()) // .xls through this build's reader
        file.xls.program = FENQUAR_XLS_READER;
#endif
    try {
        o.summary = curve::correctCurve(in, out, worded(options), nullptr, file);
    } catch (const curve::RunRefused& e) {
        o.usageError = e.what();
        o.refused = e;
    }
    o.output = out.str();
    return o;
}
