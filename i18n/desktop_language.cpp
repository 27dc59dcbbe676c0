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

// Whether QLocale(name) is the C locale: "C", or a name that does not parse. (A
// language code Qt does not know is one too; such a name is taken here for a
// language that is not Chinese.)
bool cLocale(std::string_view name) {
    return languageTag(name).empty();
}

// What QLocale(name) makes of a name: Chinese for the codes ISO 639 gives it, any case.
bool chineseLocale(std::string_view name) {
    if (cLocale(name))
        return false;
    const std::string code = lower(languageTag(name));
    return code == "zh" || code == "zho" || code == "chi";
}

// The messages' locale: LC_ALL, LC_MESSAGES, LANG, the first that is set.
std::string_view messagesLocale(const char* (*variable)(const char*)) {
    std::string_view name = valueOf(variable, "LC_ALL");
    if (name.empty())
        name = valueOf(variable, "LC_MESSAGES");
    if (name.empty())
        name = valueOf(variable, "LANG");
    return name;
}

// The system locale's name: the messages' locale, or LANGUAGE's first entry
// where that is set and the messages' locale is not C (Qt takes the entry where
// it differs in language, script or territory; where it does not, both name
// the same language).
std::string_view systemLocale(const char* (*variable)(const char*)) {
    const std::string_view name = messagesLocale(variable);
    if (name.empty() || name == "C" || name == "POSIX")
        return "C";
    const std::string_view languages = valueOf(variable, "LANGUAGE");
    const std::string_view first =
        languages.substr(0, std::min(languages.find(':'), languages.size()));
    return first.empty() ? name : first;
}

// Whether the first of the desktop's interface languages is Chinese: the first
// of LANGUAGE's list (else of the messages' locale) that parses, an empty
// entry standing for the system locale unless that is C.
bool interfaceLanguageChinese(const char* (*variable)(const char*)) {
    std::string_view list = valueOf(variable, "LANGUAGE");
    if (list.empty())
        list = messagesLocale(variable);
    for (;;) {
        const std::size_t colon = std::min(list.find(':'), list.size());
        std::string_view entry = list.substr(0, colon);
        if (entry.empty() && !cLocale(systemLocale(variable)))
            return chineseLocale(systemLocale(variable));
        const std::string_view tag = languageTag(entry);
        if (!tag.empty())
            return tag.starts_with("zh");
        if (colon == list.size())
            return false;
        list.remove_prefix(colon + 1);
    }
}

} // namespace

Language languageOfEnvironment(const char* (*variable)(const char*)) {
    return interfaceLanguageChinese(variable) || chineseLocale(systemLocale(variable))
               ? Language::Chinese
               : Language::English;
}

} // namespace words
