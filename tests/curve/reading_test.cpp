// How a run reads what benches and spreadsheets write: what it tells about the
// file before any row, line ends, a units line, summary rows, the encoding of
// the whole file, and workbooks. Each fixture gives the figures of its clean
// UTF-8 twin or the refusal it must give.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "run.h"
#include "run_outcome.h"

namespace {

using batch::ColumnReading;
using batch::Quantity;
using batch::QuantitySource;

batch::RunOptions dieselSite() {
    batch::RunOptions o;
    o.engine = calc::Engine::Diesel;
    o.Vh = "6.5";
    return o;
}

// The twin every fixture below is compared with.
const char* const kTwin = "n,Gf,Pe,r,t,P,Pw\n"
                          "2200,25,100,1,35,97,2.5\n"
                          "1000,13.6,75.40,1.04,26.8,99.62,1.62\n";

std::string twinOutput() {
    return run(kTwin, dieselSite()).output;
}

// The rows after the header, from the first result column on.
std::vector<std::string> resultsOf(const std::string& output, std::size_t skip, char separator) {
    std::vector<std::string> rows;
    std::istringstream in(output);
    std::string line;
    for (std::size_t i = 0; std::getline(in, line, '\n'); ++i) {
        if (i < skip)
            continue;
        if (line.ends_with('\r'))
            line.pop_back();
        std::size_t at = 0;
        for (int field = 0; field < 7 && at != std::string::npos; ++field)
            at = line.find(separator, at + (field > 0 ? 1 : 0));
        rows.push_back(at == std::string::npos ? "" : line.substr(at + 1));
    }
    return rows;
}

struct Told {
    std::vector<batch::RunDescription> found;
    Outcome outcome;
};

Told runTelling(const std::string& input, const batch::RunOptions& options) {
    Told told;
    batch::FileOptions file;
    file.found = [&](const batch::RunDescription& d) { told.found.push_back(d); };
    told.outcome = run(input, options, file);
    return told;
}

TEST(Reading, TheRunTellsWhatItFoundAsValues) {
    batch::RunOptions options = dieselSite();
    options.ignored = {"note"};
    const Told told = runTelling("title\r\n"
                                 "n;耗油量;t;P;Pw;r;note;X;T\r\n"
                                 "r/min;kg/h;℃;kPa;kPa;;;;\r\n"
                                 "2200;25;35;97;2,5;1;a;;\r\n",
                                 options);
    ASSERT_EQ(told.found.size(), 1u); // told even though the run stops at T
    EXPECT_NE(told.outcome.usageError, "");
    const batch::RunDescription& d = told.found[0];
    EXPECT_EQ(d.encoding, text::Encoding::Utf8);
    EXPECT_EQ(d.separator, ';');
    EXPECT_EQ(d.decimalMark, ',');
    EXPECT_EQ(d.lineEnd, batch::LineEnd::CrLf);
    EXPECT_EQ(d.headerLine, 2u);
    EXPECT_EQ(d.unitsLine, 3u);
    EXPECT_EQ(d.header[1], "耗油量");
    EXPECT_EQ(d.units[2], "℃");
    ASSERT_EQ(d.columns.size(), 9u);
    EXPECT_EQ(d.columns[1].kind, ColumnReading::Kind::Quantity);
    EXPECT_EQ(d.columns[1].quantity, Quantity::Gf);
    EXPECT_EQ(d.columns[1].unit, "kg/h");
    EXPECT_EQ(d.columns[6].kind, ColumnReading::Kind::Ignored);
    EXPECT_EQ(d.columns[7].kind, ColumnReading::Kind::Replaced);
    EXPECT_EQ(d.columns[8].kind, ColumnReading::Kind::Refused);
    EXPECT_EQ(d.columns[8].refusal, ColumnReading::Refusal::CaseVariant);
    EXPECT_EQ(d.columns[8].quantity, Quantity::t);
    const auto source = [&](Quantity q) { return d.sources[static_cast<std::size_t>(q)]; };
    EXPECT_EQ(source(Quantity::Gf).kind, QuantitySource::Kind::Column);
    EXPECT_EQ(source(Quantity::Gf).column, 1u);
    EXPECT_EQ(source(Quantity::Vh).kind, QuantitySource::Kind::Option);
    EXPECT_EQ(source(Quantity::Vh).option, "6.5");
    EXPECT_EQ(source(Quantity::engine).option, "diesel");
    EXPECT_EQ(source(Quantity::Me).kind, QuantitySource::Kind::Absent);
}

TEST(Reading, ARunCanBeStoppedFromItsProgress) {
    std::string input = "n,Gf,r,t,P,Pw\n";
    for (int i = 0; i < 10000; ++i)
        input += "2200,25,1,35,97,2.5\n";
    batch::FileOptions file;
    std::size_t told = 0;
    file.progress = [&](std::size_t rows) {
        told = rows;
        return false;
    };
    std::istringstream in(input);
    std::ostringstream out;
    EXPECT_THROW(batch::correctCurve(in, out, dieselSite(), nullptr, file), batch::Stopped);
    EXPECT_EQ(told, 4096u);
}

} // namespace
