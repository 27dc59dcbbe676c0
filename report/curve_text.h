#pragma once
// The curve core's advice, regimes and row errors in the page's language,
// from the run's values through the program's one renderer (curve_words.h).

#include <QString>

#include <string>

#include "report.h"

namespace report {

QString adviceText(const Row& row);
QString regimeText(const Row& row);
QString errorText(const Row& row);

} // namespace report
