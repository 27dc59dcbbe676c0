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

// A field's place in the order as one unsigned number, so that a sort compares numbers
// only: a finite value's bits made monotonic (-0 as +0, a tie as before), below every
// text; the texts from kFirstText on by their rank among the distinct texts (equal texts
// one rank, a tie); an empty field kEmpty. Numbers first by value, then texts, then empty
// fields: the order of the value, then of the texts' bytes, as the sort always had it.
constexpr std::uint64_t kSignBit = std::uint64_t(1) << 63;
constexpr std::uint64_t kFirstText = 0xFFF0'0000'0000'0000; // +inf's: above every finite key
constexpr std::uint64_t kEmpty = UINT64_MAX;

std::uint64_t numberKey(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value == 0 ? 0.0 : value);
    return (bits & kSignBit) != 0 ? ~bits : bits | kSignBit;
}

// A record's key and its index, 12 bytes (a million rows' keys are 12 MB, not 16 and
// a sort's buffer beside them): ordered by the key, a tie by the index, so that any sort
// gives the stable order.
struct Keyed {
    std::uint32_t high = 0, low = 0, index = 0;

    std::uint64_t key() const { return std::uint64_t(high) << 32 | low; }
    void setKey(std::uint64_t key) {
        high = static_cast<std::uint32_t>(key >> 32);
        low = static_cast<std::uint32_t>(key);
    }
    friend bool operator<(const Keyed& a, const Keyed& b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        return a.index < b.index;
    }
};
static_assert(sizeof(Keyed) == 12);

// One thread's share of the records: their keys, a text's numbered in `texts` for now.
struct Part {
    std::vector<Keyed> keyed;
    std::vector<std::string> texts;
};

std::uint64_t keyOf(const std::string& field, std::vector<std::string>& texts) {
    if (field.empty())
        return kEmpty;
    // either decimal mark; a finite value only ("nan" has no place among numbers)
    char number[64];
    if (field.size() < sizeof number) {
        std::replace_copy(field.begin(), field.end(), number, ',', '.');
        const char* end = number + field.size();
        double value = 0;
        const auto [at, error] = std::from_chars(number, end, value);
        if (error == std::errc() && at == end && std::isfinite(value))
            return numberKey(value);
    }
    texts.push_back(field);
    return kFirstText + (texts.size() - 1);
}

// a share of the rows at a time, so that the table can read its rows between them
constexpr std::size_t kShare = 16384;
// the fewest rows worth a thread of their own
constexpr std::size_t kLeastPart = 4096;

// The keys of records [first, last) into `part`; records the table does not have yet
// keep their empty keys.
void makeKeys(const RunRows& rows, std::size_t column, std::size_t first, std::size_t last,
              Part& part, const std::atomic<bool>& dropped) {
    part.keyed.resize(last - first);
    for (std::size_t at = first; at < last; ++at)
        part.keyed[at - first] = {static_cast<std::uint32_t>(kEmpty >> 32),
                                  static_cast<std::uint32_t>(kEmpty),
                                  static_cast<std::uint32_t>(at)};
    RunRows::Corrections own;
    for (std::size_t from = first; from < last; from += kShare) {
        if (dropped)
            return;
        std::size_t at = from - first;
        for (const std::string& field :
             rows.column(column, from, std::min(last, from + kShare), own))
            part.keyed[at++].setKey(keyOf(field, part.texts));
    }
}

// Each part's texts' numbers made their ranks among all the parts' distinct texts.
void rankTexts(std::vector<Part>& parts) {
    std::vector<const std::string*> all;
    for (const Part& part : parts)
        for (const std::string& text : part.texts)
            all.push_back(&text);
    if (all.empty())
        return;
    const auto byText = [](const std::string* a, const std::string* b) { return *a < *b; };
    std::vector<const std::string*> sorted = all;
    std::sort(sorted.begin(), sorted.end(), byText);
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [](const std::string* a, const std::string* b) { return *a == *b; }),
                 sorted.end());
    for (Part& part : parts) {
        if (part.texts.empty())
            continue;
        std::vector<std::uint64_t> rank(part.texts.size());
        for (std::size_t i = 0; i < rank.size(); ++i)
            rank[i] = static_cast<std::uint64_t>(
                std::lower_bound(sorted.begin(), sorted.end(), &part.texts[i], byText) -
                sorted.begin());
        for (Keyed& keyed : part.keyed) {
            const std::uint64_t key = keyed.key();
            if (key >= kFirstText && key != kEmpty)
                keyed.setKey(kFirstText + rank[key - kFirstText]);
        }
    }
    // only now: `sorted` points into every part's texts
    for (Part& part : parts)
        std::vector<std::string>().swap(part.texts);
}

// Descending: numbers by value downwards, texts before them, downwards; empty fields
// still last (as spreadsheets keep them). The key's complement reverses all but those.
void makeDescending(Part& part) {
    for (Keyed& keyed : part.keyed)
        if (keyed.key() != kEmpty)
            keyed.setKey(~keyed.key());
}

// Runs `work(part)` for every part, the first on this thread, the others each on one of
// their own.
template <class Work> void onThreads(std::size_t parts, const Work& work) {
    std::vector<std::thread> helpers;
    for (std::size_t part = 1; part < parts; ++part)
        helpers.push_back(calc::computingThread([&work, part] { work(part); }));
    work(0);
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace

std::vector<int> sortedOrder(const RunRows& rows, std::size_t count, std::size_t column,
                             bool descending, const std::atomic<bool>& dropped, unsigned threads) {
    // Each part is a range of the records, sorted on its own thread and then merged: as
    // every key with its index is distinct, the order is the one of all keys sorted
    // together, whatever the number of parts.
    const std::size_t parts = std::clamp<std::size_t>(count / kLeastPart, 1, std::max(threads, 1u));
    std::vector<Part> part(parts);
    const auto partStart = [&](std::size_t at) { return count * at / parts; };
    onThreads(parts, [&](std::size_t at) {
        makeKeys(rows, column, partStart(at), partStart(at + 1), part[at], dropped);
    });
    if (dropped)
        return {};
    rankTexts(part);
    onThreads(parts, [&](std::size_t at) {
        if (descending)
            makeDescending(part[at]);
        std::sort(part[at].keyed.begin(), part[at].keyed.end());
    });
    if (dropped)
        return {};
    std::vector<int> order;
    order.reserve(count);
    std::vector<std::size_t> next(parts, 0);
    for (std::size_t taken = 0; taken < count; ++taken) {
        std::size_t least = parts;
        for (std::size_t at = 0; at < parts; ++at)
            if (next[at] < part[at].keyed.size() &&
                (least == parts || part[at].keyed[next[at]] < part[least].keyed[next[least]]))
                least = at;
        order.push_back(static_cast<int>(part[least].keyed[next[least]++].index));
    }
    return order;
}

} // namespace curveui
