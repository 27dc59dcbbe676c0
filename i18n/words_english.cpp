// The catalogue of a build without Qt (the Windows test build of
// fenquar-batch, which has no Qt Core to read the compiled catalogue with):
// the English source texts, whatever language is chosen.

#include "words.h"

namespace words {

namespace {
Language chosen = Language::English;
} // namespace

Language languageOfDesktop() {
    return Language::English;
}

void use(Language language) {
    chosen = language;
}
Language current() {
    return chosen;
}

std::string translate(const char*, const char* source, const char*) {
    return source;
}

} // namespace words
