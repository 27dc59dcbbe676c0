#pragma once
// The desktop's language read from the environment without Qt, to the same
// answer as the catalogue built on Qt gives on Linux (words.cpp: the first of
// QLocale::system().uiLanguages(), else the system locale's language).

#include "words.h"

namespace words {

// `variable` is getenv, or a test's stand-in for it.
Language languageOfEnvironment(const char* (*variable)(const char*));

} // namespace words
