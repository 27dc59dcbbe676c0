#include "sort_order.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <thread>

#include "calc/extended_precision.h"

namespace curveui {

namespace {

// A field as a sort key: numbers first, by value; then texts; empty fields last.
// (16 bytes: a million rows' keys are 16 MB, not 24)
struct Key {
    enum Rank : std::uint8_t { Number, Text, Empty };
    double number = 0;
    std::uint32_t text = 0; // in the texts beside the keys
    Rank rank = Empty;
};
static_assert(sizeof(Key) == 16);

Key keyOf(const std::string& field, std::vector<std::string>& texts) {
    if (field.empty())
        return {};
    // either decimal mark; a finite value only ("nan" has no place among numbers)
    char number[64];
    if (field.size() < sizeof number) {
        std::replace_copy(field.begin(), field.end(), number, ',', '.');
        const char* end = number + field.size();
        double value = 0;
        const auto [at, error] = std::from_chars(number, end, value);
        if (error == std::errc() && at == end && std::isfinite(value))
            return {value, 0, Key::Number};
    }
    texts.push_back(field);
    return {0, static_cast<std::uint32_t>(texts.size() - 1), Key::Text};
}

// a share of the rows at a time, so that the table can read its rows between them
constexpr std::size_t kShare = 16384;
// the fewest rows worth a thread of their own
constexpr std::size_t kLeastPart = 4096;

// The keys of records [first, last) into keys[first...], their texts into `texts`
// (indexed from 0); records the table does not have yet keep their empty keys.
void makeKeys(const RunRows& rows, std::size_t column, std::size_t first, std::size_t last,
              std::vector<Key>& keys, std::vector<std::string>& texts,
              const std::atomic<bool>& dropped) {
    RunRows::Corrections own;
    for (std::size_t from = first; from < last; from += kShare) {
        if (dropped)
            return;
        std::size_t at = from;
        for (const std::string& field :
             rows.column(column, from, std::min(last, from + kShare), own))
            keys[at++] = keyOf(field, texts);
    }
}

} // namespace

std::vector<int> sortedOrder(const RunRows& rows, std::size_t count, std::size_t column,
                             bool descending, const std::atomic<bool>& dropped, unsigned threads) {
    std::vector<Key> keys(count);
    // Each part's texts are numbered from 0 and then moved behind those of the parts before:
    // a key's text is the same text, and the comparison below reads only texts, never
    // their numbers, so the order is the same whatever the number of parts.
    const std::size_t parts = std::clamp<std::size_t>(count / kLeastPart, 1, std::max(threads, 1u));
    std::vector<std::vector<std::string>> partTexts(parts);
    const auto partStart = [&](std::size_t part) { return count * part / parts; };
    {
        std::vector<std::thread> helpers;
        for (std::size_t part = 1; part < parts; ++part)
            helpers.push_back(calc::computingThread([&, part] {
                makeKeys(rows, column, partStart(part), partStart(part + 1), keys, partTexts[part],
                         dropped);
            }));
        makeKeys(rows, column, 0, partStart(1), keys, partTexts[0], dropped);
        for (std::thread& helper : helpers)
            helper.join();
    }
    if (dropped)
        return {};
    std::vector<std::string> texts = std::move(partTexts[0]);
    for (std::size_t part = 1; part < parts; ++part) {
        const auto base = static_cast<std::uint32_t>(texts.size());
        for (std::size_t at = partStart(part); at < partStart(part + 1); ++at)
            if (keys[at].rank == Key::Text)
                keys[at].text += base;
        std::move(partTexts[part].begin(), partTexts[part].end(), std::back_inserter(texts));
    }
    const auto before = [&](const Key& a, const Key& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (a.rank == Key::Number)
            return a.number < b.number;
        return a.rank == Key::Text && texts[a.text] < texts[b.text];
    };
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Key& ka = keys[static_cast<std::size_t>(a)];
        const Key& kb = keys[static_cast<std::size_t>(b)];
        if ((ka.rank == Key::Empty) != (kb.rank == Key::Empty))
            return kb.rank == Key::Empty; // last in either order, as spreadsheets keep them
        return descending ? before(kb, ka) : before(ka, kb);
    });
    if (dropped)
        return {};
    return order;
}

} // namespace curveui
