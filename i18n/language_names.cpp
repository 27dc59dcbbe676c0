// The names of the languages, the same for every build of the catalogue.

#include <cctype>

#include "words.h"

namespace words {

namespace {

bool startsWithCode(std::string_view name, std::string_view code) {
    if (name.size() < code.size())
        return false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(name[i])) != code[i])
            return false;
    }
    return name.size() == code.size() || name[code.size()] == '_' || name[code.size()] == '-' ||
           name[code.size()] == '.';
}

} // namespace

std::optional<Language> languageNamed(std::string_view name) {
    if (startsWithCode(name, "zh"))
        return Language::Chinese;
    if (startsWithCode(name, "en"))
        return Language::English;
    return std::nullopt;
}

} // namespace words
