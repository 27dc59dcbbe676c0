#pragma once
// The correction's settings as the corrector takes them: RunSettings's half
// that says how the rows are corrected (RunSettings::runOptions), with the
// words its results are written in. Not a second shape of the settings: the
// fields are CorrectionSettings', declared once.

#include "correction_settings.h"

namespace curve {

class RowWords;

struct RunOptions : CorrectionSettings {
    // The words of the regime, advice and error columns; without them those
    // columns are empty and only RowResult's values say it.
    const RowWords* words = nullptr;
};

} // namespace curve
