// The catalogue of a program without Qt (fenquar-batch on Linux): the table
// made from the .ts files at build time, the desktop's language read from the
// environment. The same words as words.cpp gives, for every message.

#include <cstdlib>

#include "catalogue_table.h"
#include "desktop_language.h"
#include "words.h"

namespace words {

namespace {
Language chosen = Language::English;
} // namespace

Language languageOfDesktop() {
    return languageOfEnvironment([](const char* name) -> const char* { return std::getenv(name); });
}

void use(Language language) {
    chosen = language;
}

Language current() {
    return chosen;
}

std::string translate(const char* context, const char* source, const char* disambiguation) {
    if (chosen == Language::Chinese)
        if (const char* text = tableTranslation(context, source, disambiguation))
            return text;
    return source;
}

} // namespace words
