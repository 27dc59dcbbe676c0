// The kept records read back as they were added: each field, where each starts (its line
// runs on from the record before unless it starts elsewhere: a record of several lines, a
// sheet's rows skipped) and which record starts on a line, also across the blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kept_table.h"

namespace {

struct Added {
    std::vector<std::string> fields;
    std::size_t line = 0;
};

TEST(KeptTable, RecordsAndTheirLinesReadBackAcrossBlocks) {
    std::vector<Added> added;
    std::size_t line = 1;
    for (std::size_t i = 0; i < 2000; ++i) {
        // lines run on, jump (a record of three lines) and a record that fills a block
        line += i % 97 == 5 ? 3 : i % 251 == 9 ? 40 : 1;
        std::string big = i % 400 == 17 ? std::string(curve::KeptTable::kBlockBytes / 3, 'x') : "";
        added.push_back({{std::to_string(i), "1.25", big}, line});
    }
    curve::KeptTable kept;
    for (const Added& a : added) {
        const std::vector<std::string_view> fields(a.fields.begin(), a.fields.end());
        curve::TableRecord record;
        record.status = curve::RecordStatus::Ok;
        record.fields = fields;
        record.line = a.line;
        kept.add(record);
    }
    kept.complete({}, std::nullopt, {});
    ASSERT_TRUE(kept.complete());
    ASSERT_EQ(kept.size(), added.size());
    curve::KeptTable::Record record;
    for (std::size_t i = 0; i < added.size(); ++i) {
        kept.read(i, record);
        ASSERT_EQ(record.line, added[i].line) << i;
        ASSERT_EQ(std::vector<std::string>(record.fields.begin(), record.fields.end()),
                  added[i].fields)
            << i;
        EXPECT_EQ(kept.recordOnLine(added[i].line, added.size()), i);
        EXPECT_EQ(kept.recordOnLine(added[i].line, i), std::nullopt); // not among those before
        if (i > 0 && added[i].line > added[i - 1].line + 1) {         // a line no record starts on
            EXPECT_EQ(kept.recordOnLine(added[i].line - 1, added.size()), std::nullopt);
        }
    }
    EXPECT_EQ(kept.recordOnLine(0, added.size()), std::nullopt);
    EXPECT_EQ(kept.recordOnLine(added.back().line + 1, SIZE_MAX), std::nullopt);
    const std::vector<std::string> numbers = kept.column(0, 1990, 3000);
    ASSERT_EQ(numbers.size(), 10u);
    EXPECT_EQ(numbers.front(), "1990");
}

// Texts that run on down a column are kept once and named; every field still reads back
// as its bytes: runs of a word, a figure and an empty field, values that take turns, a
// field of a NUL, records shorter than the ones before, runs beyond as many texts as are
// kept once, with kinds, through each way of reading.
TEST(KeptTable, TextsKeptOnceReadBackAsTheyWere) {
    std::vector<std::vector<std::string>> added;
    std::vector<std::vector<curve::CellKind>> kinds;
    for (std::size_t i = 0; i < 40000; ++i) {
        std::vector<std::string> fields = {
            std::to_string(i),
            "diesel",
            i < 100 ? "6.5" : "6.50",
            i % 7 < 3 ? "" : "x",
            i % 2 ? "gasoline" : "diesel",                // taking turns: no run
            std::to_string(i / 2) + " rpm",               // runs of two, more than are kept
            i % 300 == 3 ? std::string(1, '\0') : "1.25", // a NUL once in a while
        };
        fields.resize(i % 50 == 49 ? 3 : 7); // a shorter record now and then
        added.push_back(fields);
        kinds.emplace_back(i % 3 == 0 ? fields.size() : 0, curve::CellKind::Text);
    }
    curve::KeptTable kept;
    for (std::size_t i = 0; i < added.size(); ++i) {
        const std::vector<std::string_view> fields(added[i].begin(), added[i].end());
        curve::TableRecord record;
        record.status = curve::RecordStatus::Ok;
        record.fields = fields;
        record.kinds = kinds[i];
        record.line = i + 2;
        kept.add(record);
    }
    kept.complete({}, std::nullopt, {});
    curve::KeptTable::Record record;
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < added.size(); ++i) {
        kept.read(i, record);
        ASSERT_EQ(std::vector<std::string>(record.fields.begin(), record.fields.end()), added[i])
            << i;
        ASSERT_EQ(record.kinds, kinds[i]) << i;
        fields.clear();
        kept.fields(i, fields);
        ASSERT_EQ(fields, added[i]) << i;
    }
    for (std::size_t column = 0; column < 7; ++column) {
        const std::vector<std::string> values = kept.column(column, 0, added.size());
        for (std::size_t i = 0; i < added.size(); ++i)
            ASSERT_EQ(values[i], column < added[i].size() ? added[i][column] : "") << i;
    }
    auto shared = std::make_shared<curve::KeptTable>();
    for (std::size_t i = 0; i < 1000; ++i) {
        const std::vector<std::string_view> views(added[i].begin(), added[i].end());
        curve::TableRecord one;
        one.fields = views;
        one.line = i + 2;
        shared->add(one);
    }
    shared->complete({}, std::nullopt, {});
    curve::KeptSource source(shared);
    curve::TableRecord next;
    for (std::size_t i = 0; i < 1000; ++i) {
        source.next(next);
        ASSERT_EQ(std::vector<std::string>(next.fields.begin(), next.fields.end()), added[i]);
    }
    source.next(next);
    EXPECT_EQ(next.status, curve::RecordStatus::End);
}

} // namespace
