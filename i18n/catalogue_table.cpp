#include "catalogue_table.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace words {

namespace {

struct CatalogueEntry {
    std::uint32_t context, source, comment, translation; // offsets into kCatalogueText
};

#include "fenquar_catalogue_table.inc"

std::string_view textAt(std::uint32_t offset) {
    return std::string_view(kCatalogueText + offset);
}

using Key = std::tuple<std::string_view, std::string_view, std::string_view>;

// The messages as lrelease puts them into the compiled catalogue, in the .ts
// files' order: of two the same, the first; a disambiguation dropped where no
// message of the same text lacks one and none has been dropped for that text
// yet, so that the message then answers any disambiguation, and none. Made
// the first time a word is looked up (a few hundred entries).
const std::vector<std::pair<Key, const char*>>& compiled() {
    static const std::vector<std::pair<Key, const char*>> messages = [] {
        std::set<std::pair<std::string_view, std::string_view>> plain;
        for (const CatalogueEntry& e : kCatalogueEntries)
            if (textAt(e.comment).empty())
                plain.emplace(textAt(e.context), textAt(e.source));
        std::map<Key, const char*> kept; // emplace keeps the first
        for (const CatalogueEntry& e : kCatalogueEntries) {
            const Key key{textAt(e.context), textAt(e.source), textAt(e.comment)};
            const char* translation = kCatalogueText + e.translation;
            const Key stripped{std::get<0>(key), std::get<1>(key), {}};
            if (!std::get<2>(key).empty() &&
                !plain.contains({std::get<0>(key), std::get<1>(key)}) && !kept.contains(stripped))
                kept.emplace(stripped, translation);
            else
                kept.emplace(key, translation);
        }
        return std::vector<std::pair<Key, const char*>>(kept.begin(), kept.end());
    }();
    return messages;
}

const char* translationOf(const Key& key) {
    const auto& messages = compiled();
    const auto at = std::lower_bound(messages.begin(), messages.end(), key,
                                     [](const auto& m, const Key& k) { return m.first < k; });
    return at != messages.end() && at->first == key ? at->second : nullptr;
}

} // namespace

const char* tableTranslation(const char* context, const char* source, const char* disambiguation) {
    const std::string_view comment = disambiguation ? disambiguation : "";
    const char* text = translationOf({context, source, comment});
    if (!text && !comment.empty()) // as QTranslator: then the message without one
        text = translationOf({context, source, {}});
    return text;
}

std::size_t tableMessages() {
    return compiled().size();
}

TableMessage tableMessage(std::size_t i) {
    const auto& [key, translation] = compiled().at(i);
    return {std::get<0>(key), std::get<1>(key), std::get<2>(key), translation};
}

} // namespace words
