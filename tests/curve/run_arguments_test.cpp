// A run's settings as fenquar-batch's arguments and back, and the quantity
// table that both programs build their options and rows from.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "quantities.h"
#include "run_settings.h"

namespace {

using curve::ArgumentError;
using curve::Quantity;
using curve::RunSettings;

// A settings case with a name for SCOPED_TRACE, so a failed round trip says which case failed.
struct RoundTrip {
    const char* name;
    RunSettings settings;
};

// Starts from a default RunSettings and applies change to it, so each case names only what differs
// from the defaults. The lambda must take RunSettings&.
RunSettings with(auto change) {
    RunSettings s;
    change(s);
    return s;
}

// Covers default settings, every option value the table allows, empty and negative values, file
// formats, unusual column and ignore texts, and unit mappings.
std::vector<RoundTrip> roundTrips() {
    return {
        {"nothing", {}},
        {"dieselSite", with([](RunSettings& s) {
             s.engine = calc::Engine::Diesel;
             s.values[Quantity::t] = "25";
             s.values[Quantity::P] = "99,5"; // the file's decimal mark, as typed
             s.values[Quantity::Vh] = "6.5";
             s.values[Quantity::r] = "1";
         })},
        {"everyValueOfTheTable", with([](RunSettings& s) {
             // Gives each value a different text, 1.5, 2.5 and so on, so a value read back into
             // the wrong quantity fails the comparison.
             int i = 0;
             for (const curve::QuantityInfo& info : curve::quantityTable())
                 if (curve::hasRunOption(info.quantity))
                     s.values[info.quantity] = std::to_string(++i) + ".5";
         })},
        {"emptyAndNegativeValues", with([](RunSettings& s) {
             // An empty text and values that start with '-' must come back as values, not be
             // dropped or read as options.
             s.values[Quantity::Pw] = "";
             s.values[Quantity::t] = "-5";
             s.values[Quantity::u_Me] = "-0.1";
         })},
        {"gasolineWithFileFormat", with([](RunSettings& s) {
             s.engine = calc::Engine::Gasoline;
             s.encoding = text::Encoding::Gb18030;
             s.outputEncoding = text::Encoding::Utf16be;
             s.separator = '\t';
             s.decimalMark = ',';
             s.headerLine = 12;
         })},
        {"markedUtf8Output", with([](RunSettings& s) {
             s.outputEncoding = text::Encoding::Utf8;
             s.outputByteOrderMark = true;
             s.separator = ';';
         })},
        {"columnsIgnoredAndSheet", with([](RunSettings& s) {
             // These texts hold '=', spaces, non-ASCII characters, an empty text and texts that
             // look like options. toArguments must write them in a form that fromArguments reads
             // back unchanged.
             s.columns = {{"t", "T"}, {"Pe", "功率 = kW"}, {"n", ""}, {"u_t", "--t"}};
             s.ignored = {"温度", "=", "-o", ""};
             s.sheet = "第二页 sheet";
         })},
        {"unitsConverted", with([](RunSettings& s) {
             s.units = {{"Gf", "g/s"}, {"P", "hPa"}, {"u_Gf", "g/s"}};
         })},
    };
}

// Every case must come back from toArguments then fromArguments equal to what it was, by
// RunSettings equality.
TEST(RunArguments, SettingsComeBackFromTheirArguments) {
    for (const RoundTrip& c : roundTrips()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> arguments = c.settings.toArguments();
        EXPECT_EQ(RunSettings::fromArguments(arguments), c.settings);
    }
}

// The fields are set out of order on purpose. The expected list shows that toArguments writes
// engine, values, encodings, delimiter, decimal mark, header line, columns and then ignored names,
// with the BOM folded into the UTF-8-BOM value and the tab written as the word tab.
TEST(RunArguments, WrittenInTheCommandLinesOrderAndWords) {
    RunSettings s;
    s.ignored = {"x"};
    s.columns = {{"t", "T"}};
    s.headerLine = 3;
    s.decimalMark = ',';
    s.separator = '\t';
    s.outputEncoding = text::Encoding::Utf8;
    s.outputByteOrderMark = true;
    s.encoding = text::Encoding::Gb18030;
    s.values[Quantity::u_Pe] = "0.4";
    s.values[Quantity::Vh] = "6.5";
    s.values[Quantity::t] = "25";
    s.engine = calc::Engine::Diesel;
    // option and value pairs
    // clang-format off
    const std::vector<std::string> expected = {
        "--engine", "diesel",  "--t",      "25",          "--Vh",              "6.5",
        "--u-Pe",   "0.4",     "--encoding", "GB18030",   "--output-encoding", "UTF-8-BOM",
        "--delimiter", "tab",  "--decimal", ",",          "--header-line",     "3",
        "--column", "t=T",     "--ignore",  "x"};
    // clang-format on
    EXPECT_EQ(s.toArguments(), expected);
}

// fromArguments accepts more forms than toArguments writes: --name=value, a Chinese engine name,
// lower-case encoding aliases, a literal tab, a mapping split at its first '=', and a value that
// starts with '-'.
TEST(RunArguments, ReadsWhatPeopleTypeAsTheCommandLineDoes) {
    // option and value pairs
    // clang-format off
    const std::vector<std::string> typed = {"--engine=柴油机", "--output-encoding", "utf8-bom",
                                            "--delimiter", "\t", "--encoding", "gbk",
                                            "--column", "Pe=a=b", "--t=", "--u-t", "-1"};
    // clang-format on
    const RunSettings s = RunSettings::fromArguments(typed);
    EXPECT_EQ(s.engine, calc::Engine::Diesel);
    EXPECT_EQ(s.outputEncoding, text::Encoding::Utf8);
    EXPECT_TRUE(s.outputByteOrderMark);
    EXPECT_EQ(s.separator, '\t');
    EXPECT_EQ(s.encoding, text::Encoding::Gb18030);
    ASSERT_EQ(s.columns.size(), 1u);
    EXPECT_EQ(s.columns[0], (std::pair<std::string, std::string>{"Pe", "a=b"}));
    // --t= gives t an empty text; it does not take the next argument as t's value.
    EXPECT_EQ(s.values[Quantity::t], "");
    EXPECT_EQ(s.values[Quantity::u_t], "-1");
}

// The argument in each error is the option alone when the option is unknown or has no value. It is
// the option and its value joined by a space when the value is bad, and the mapping text alone
// when the mapping has no '='.
TEST(RunArguments, RefusesWhatSaysNoSetting) {
    using Kind = ArgumentError::Kind;
    const struct {
        std::vector<std::string> arguments;
        Kind kind;
        std::string argument;
    } cases[] = {
        {{"--report", "x.pdf"}, Kind::unknownOption, "--report"},
        {{"input.csv"}, Kind::unknownOption, "input.csv"},
        {{"--n", "2000"}, Kind::unknownOption, "--n"}, // a column only
        {{"--u-td", "1"}, Kind::unknownOption, "--u-td"},
        {{"--t", "1", "--P"}, Kind::missingValue, "--P"},
        {{"--bogus"}, Kind::unknownOption, "--bogus"},
        {{"--engine", "petrol"}, Kind::badValue, "--engine petrol"},
        {{"--delimiter", "|"}, Kind::badValue, "--delimiter |"},
        {{"--decimal", ""}, Kind::badValue, "--decimal "},
        {{"--header-line", "0"}, Kind::badValue, "--header-line 0"},
        {{"--header-line", "1e2"}, Kind::badValue, "--header-line 1e2"},
        {{"--encoding", "EBCDIC"}, Kind::badValue, "--encoding EBCDIC"},
        {{"--column", "t"}, Kind::mappingWithoutEquals, "t"},
        {{"--unit", "Gf"}, Kind::mappingWithoutEquals, "Gf"},
        // no factor is guessed: K to °C has an offset, mPa is no MPa
        {{"--unit", "t=K"}, Kind::badValue, "--unit t=K"},
        {{"--unit", "P=mPa"}, Kind::badValue, "--unit P=mPa"},
        {{"--unit", "x=g/s"}, Kind::badValue, "--unit x=g/s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        try {
            RunSettings::fromArguments(c.arguments);
            // Getting here means the arguments were accepted, so the case fails. An exception of
            // any other type also fails the test.
            ADD_FAILURE() << "read";
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_EQ(e.argument(), c.argument);
        }
    }
}

// What a new row must say for both programs to follow it.
TEST(QuantityTable, EveryRowSaysWhatTheProgramsNeed) {
    // Option names seen so far. A false second member from insert means two quantities share one
    // option name.
    std::set<std::string> options;
    for (const curve::QuantityInfo& info : curve::quantityTable()) {
        SCOPED_TRACE(std::string(info.symbol));
        // Compared by address: infoOf must return the table's own row, not a copy of it.
        EXPECT_EQ(&curve::infoOf(info.quantity), &info); // in the order of Quantity
        EXPECT_EQ(curve::quantityNamed(info.symbol), info.quantity);
        EXPECT_EQ(info.role == curve::Role::uncertainty, curve::isUncertainty(info.quantity));
        if (info.role == curve::Role::uncertainty) {
            // the corrector counts the uncertainties in their quantities' order
            EXPECT_EQ(curve::uncertaintyOf(info.of), info.quantity);
            EXPECT_EQ(info.caption, nullptr); // made from its quantity's
        } else {
            EXPECT_NE(info.caption, nullptr);
        }
        // Exactly the condition quantities carry help text; every other role must leave help null.
        EXPECT_EQ(info.role == curve::Role::condition, info.help != nullptr);
        if (curve::hasRunOption(info.quantity)) {
            EXPECT_TRUE(options.insert(curve::optionName(info.quantity)).second);
        }
    }
    // Option names write u_ as u-. A unit may hold non-ASCII text, and the unit of r is empty.
    EXPECT_EQ(curve::optionName(Quantity::u_Pe), "--u-Pe");
    EXPECT_EQ(curve::unitOf(Quantity::Me), "N·m");
    EXPECT_EQ(curve::unitOf(Quantity::r), "");
}

} // namespace
