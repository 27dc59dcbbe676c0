#pragma once
// The curve core's advice, regimes and row errors in the page's language.
// The run hands them over as the CSV carries them (English items joined by
// "; ", the regime's name, the calculation's messages); this is the one place
// that turns them into the page's words.

#include <QString>

#include <string>

namespace report {

QString adviceText(const std::string& advice);
QString regimeText(const std::string& regime);
QString errorText(const std::string& error);

} // namespace report
