#pragma once
// Qt's own words (the file dialogs, the message boxes' buttons, the print
// dialog and its preview) in the window's language: Qt's catalogue
// qtbase_zh_CN.qm, from Qt's translations folder, or from a "translations"
// folder beside the program (as the Windows setup ships it).

#include "words.h"

namespace curveui {

// Installs Qt's catalogue for `language` into the application; false when
// none is found (English needs none).
bool useQtTranslations(words::Language language);

} // namespace curveui
