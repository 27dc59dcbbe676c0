#pragma once
// A CSV text as a table source: decoded to UTF-8 by encoding.h, split by
// csv.h. Until its separator is settled it reads physical lines, each of which
// it can split by every separator it may have (comma, semicolon, tab), and
// learns the line end from the first one; then it reads records, quoted line
// breaks and all, through one csv::Reader.

#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csv.h"
#include "encoding.h"
#include "table_source.h"

namespace curve {

class TextSource : public TableSource {
public:
    TextSource(text::DecodedInput& decoded, std::optional<char> separator,
               std::optional<char> decimalMark);

    const SourceFormat& format() const override { return format_; }
    void next(TableRecord& record) override;
    std::size_t layouts() const override { return settled_ ? 1 : separators_.size(); }
    void reread(std::size_t layout, TableRecord& record) override;
    void settle(std::size_t layout) override;
    std::optional<char> decimalMark() const override;
    csv::Reader* recordReader() override { return settled_ ? reader_.get() : nullptr; }

private:
    bool readLine(); // the next physical line into line_, line end included
    void split(char separator, TableRecord& record);

    std::istream input_;
    SourceFormat format_;
    std::optional<char> decimalMark_; // as given
    std::vector<char> separators_;    // the layouts while not settled
    bool settled_ = false;
    // before the layout is settled: the line and its fields in one layout
    std::string line_;
    std::size_t lineNumber_ = 0;
    std::optional<csv::LineEnd> lineEnd_;
    std::vector<std::string> splitFields_;
    std::vector<std::string_view> splitViews_;
    std::string splitProblem_;
    // after: the records as the reader gives them
    std::unique_ptr<csv::Reader> reader_;
    csv::Record record_;
};

} // namespace curve
