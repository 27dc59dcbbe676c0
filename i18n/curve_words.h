#pragma once
// The curve core's values in words: the regime, the advice and the errors of a
// row, and the messages of a run that cannot start, in the language
// words::use chose. The command line, the report and the curve window all say
// them through here, so that each is said one way.

#include <string>

#include "batch.h"

namespace words {

// The words of a row's results, in the current language at the time of each
// call; hand it to a run as batch::RunOptions::words.
const batch::RowWords& curveWords();

std::string regimeText(calc::EngineFactorRegime regime);
std::string adviceText(batch::Advice advice);
std::string adviceText(const batch::AdviceSet& advice); // joined with "; "
std::string errorText(const batch::RowError& error);

// A run that cannot start, its pattern looked up and filled in.
std::string usageText(const batch::UsageError& error);

} // namespace words
