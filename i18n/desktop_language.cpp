#include "desktop_language.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace words {

namespace {

std::string_view valueOf(const char* (*variable)(const char*), const char* name) {
    const char* value = variable(name);
    return value ? value : "";
}

// The tag of a locale name up to its next separator, as Qt splits one.
std::string_view tagAt(std::string_view name) {
    return name.substr(0, std::min(name.find_first_of("_-.@"), name.size()));
}

bool letterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A locale name's language: its first tag when that is 2 or 3 letters or
// digits, else none (Qt then takes the name for no locale at all).
std::string_view languageTag(std::string_view name) {
    const std::string_view tag = tagAt(name);
    if ((tag.size() != 2 && tag.size() != 3) || !std::all_of(tag.begin(), tag.end(), letterOrDigit))
        return {};
    return tag;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// What QLocale(name) makes of a name: Chinese for the codes ISO 639 gives it,
// any case; "C" and a territory POSIX are the C locale.
bool chineseLocale(std::string_view name) {
    const std::string_view language = languageTag(name);
    if (language.empty())
        return false;
    std::string_view rest = name.substr(language.size());
    std::string_view territory;
    if (!rest.empty() && rest.front() != '.' && rest.front() != '@') {
        rest.remove_prefix(1);
        territory = tagAt(rest);
        if (territory.size() == 4 && rest.size() > 4 && rest[4] != '.' && rest[4] != '@')
            territory = tagAt(rest.substr(5)); // after a script
    }
    if (lower(territory) == "posix")
        return false;
    const std::string code = lower(language);
    return code == "zh" || code == "zho" || code == "chi";
}

// The first of the desktop's interface languages: LANGUAGE's list, else the
// messages' locale (LC_ALL, LC_MESSAGES, LANG, C); the first that parses.
bool interfaceLanguageChinese(const char* (*variable)(const char*)) {
    std::string_view list = valueOf(variable, "LANGUAGE");
    if (list.empty()) {
        list = valueOf(variable, "LC_ALL");
        if (list.empty())
            list = valueOf(variable, "LC_MESSAGES");
        if (list.empty())
            list = valueOf(variable, "LANG");
    }
    while (!list.empty()) {
        const std::size_t colon = std::min(list.find(':'), list.size());
        const std::string_view tag = languageTag(list.substr(0, colon));
        if (!tag.empty())
            return tag.starts_with("zh");
        list.remove_prefix(std::min(colon + 1, list.size()));
    }
    return false;
}

// The system locale's language: LC_ALL, LC_MESSAGES, LANG; LANGUAGE's first
// entry instead when it has one.
bool systemLocaleChinese(const char* (*variable)(const char*)) {
    std::string_view name = valueOf(variable, "LC_ALL");
    if (name.empty())
        name = valueOf(variable, "LC_MESSAGES");
    if (name.empty())
        name = valueOf(variable, "LANG");
    if (name.empty() || name == "C" || name == "POSIX")
        return false;
    const std::string_view languages = valueOf(variable, "LANGUAGE");
    const std::string_view first =
        languages.substr(0, std::min(languages.find(':'), languages.size()));
    // Qt takes LANGUAGE's first entry where it differs in language, script or
    // territory; where it does not, both say the same language
    return chineseLocale(first.empty() ? name : first);
}

} // namespace

Language languageOfEnvironment(const char* (*variable)(const char*)) {
    return interfaceLanguageChinese(variable) || systemLocaleChinese(variable) ? Language::Chinese
                                                                               : Language::English;
}

} // namespace words
