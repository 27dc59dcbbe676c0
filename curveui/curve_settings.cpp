#include "curve_settings.h"

#include "curve_words.h"
#include "words.h"

namespace curveui {

curve::RunOptions CurveSettings::runOptions() const {
    // the regime, advice and error columns in the window's language, as fenquar-batch says them
    return RunSettings::runOptions(&words::curveWords());
}

std::vector<std::string> CurveSettings::batchArguments() const {
    std::vector<std::string> arguments = toArguments();
    arguments.push_back("--language");
    arguments.push_back(words::current() == words::Language::Chinese ? "zh" : "en");
    return arguments;
}

} // namespace curveui
