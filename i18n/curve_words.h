#pragma once
// The curve core's values in words: the regime, the advice and the errors of a
// row, and the messages of a run that cannot start, in the language
// words::use chose. The command line, the report and the curve window all say
// them through here, so that each is said one way.

#include <string>

#include "phrased.h"
#include "row_result.h"
#include "run_options.h"

namespace words {

// The words of a row's results, in the current language at the time of each
// call; hand it to a run as curve::RunOptions::words.
const curve::RowWords& curveWords();

std::string regimeText(calc::EngineFactorRegime regime);
std::string adviceText(curve::Advice advice);
std::string adviceText(const curve::AdviceSet& advice); // joined with adviceSeparator()
std::string adviceSeparator();                          // "; ", in Chinese "；"
std::string errorText(const curve::RowError& error);

// A message of the curve core (a run that cannot start, a file that cannot be
// read or written, an output refused ...): its pattern looked up in its
// context and filled in with its arguments, each looked up too.
std::string messageText(const curve::PhrasedError& error);

} // namespace words
