#pragma once
// The curve core's refusals in the command line's words: what resolves each is
// one of fenquar-batch's options (--sheet, --column, --ignore, --encoding, --t, ...).

#include <string>

#include "phrased.h"

namespace cli {

// `error` said for the terminal, in the current language.
std::string said(const curve::PhrasedError& error);

} // namespace cli
