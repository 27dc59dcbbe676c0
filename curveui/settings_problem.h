#pragma once
// What the window says when a run cannot start, in the window's own words: each
// refused column and each missing quantity named with the control of the panel
// that resolves it, never with a command-line option (the command line keeps its
// own words). A gasoline file is asked only for what the gasoline formula needs.

#include <QString>

#include <optional>

#include "curve_settings.h"
#include "phrased.h"
#include "run.h"

namespace curveui {

// The message line's text for a run that failed with `failure` (inWindowWords of
// what the curve core threw) under `used`, having found `found`.
QString problemText(const std::optional<curve::RunDescription>& found, const CurveSettings& used,
                    const QString& failure);

// What the curve core threw, in the window's words: what resolves it is a control
// of the panel, never a command-line option.
QString inWindowWords(const curve::PhrasedError& error);

} // namespace curveui
