// The kept records read back as they were added: each field, where each starts (its line
// runs on from the record before unless it starts elsewhere: a record of several lines, a
// sheet's rows skipped) and which record starts on a line, also across the blocks.
#include <gtest/gtest.h>

#include <cstdint>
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

} // namespace
