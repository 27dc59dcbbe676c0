// fenquar-batch's command line as its parsing reads it: the settings the curve
// window writes as its command (RunSettings::toArguments) come back whole, and
// every option of the quantity table is in the help with its row's words.

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "batch_options.h"
#include "quantities.h"
#include "words.h"

namespace {

using curve::Quantity;
using curve::RunSettings;

cli::ParsedCommandLine parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "fenquar-batch");
    return cli::parseCommandLine(arguments);
}

// What the command line writes on standard output for `arguments`.
std::string printed(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    // --help prints from inside parseCommandLine, so standard output is swapped for a string
    // buffer while parsing; the old buffer is put back before `out` goes out of scope.
    std::streambuf* const was = std::cout.rdbuf(out.rdbuf());
    parse(arguments);
    std::cout.rdbuf(was);
    return out.str();
}

RunSettings awkwardSettings() {
    RunSettings s;
    s.engine = calc::Engine::Gasoline;
    for (const curve::QuantityInfo& info : curve::quantityTable())
        if (curve::hasRunOption(info.quantity))
            s.values[info.quantity] = "-" + std::string(info.symbol.size(), '1') + ",5";
    // An empty value has to come back as an empty value.
    s.values[Quantity::Pw] = "";
    s.encoding = text::Encoding::Utf16le;
    s.outputEncoding = text::Encoding::Utf8;
    s.outputByteOrderMark = true;
    s.separator = ';';
    s.decimalMark = ',';
    s.headerLine = 7;
    s.sheet = "Sheet 2";
    // Column names with spaces, brackets, '·' and CJK text test how toArguments quotes them;
    // "扭矩=N·m" also holds an equals sign, so the mapping "Me=扭矩=N·m" must be split at its first
    // one.
    s.columns = {{"t", "T [°C]"}, {"Me", "扭矩=N·m"}, {"u_t", "u(t)"}};
    s.ignored = {"温度", "-", "a b"};
    return s;
}

TEST(BatchOptions, ReadTheSettingsTheWindowWrites) {
    RunSettings diesel;
    diesel.engine = calc::Engine::Diesel;
    diesel.values[Quantity::Vh] = "6.5";
    diesel.values[Quantity::r] = "1";
    RunSettings tabs;
    tabs.separator = '\t';
    tabs.outputEncoding = text::Encoding::Gb18030;
    for (const RunSettings& settings : {RunSettings{}, diesel, tabs, awkwardSettings()}) {
        const cli::ParsedCommandLine parsed = parse(settings.toArguments());
        ASSERT_TRUE(parsed.request.has_value());
        EXPECT_EQ(parsed.request->settings, settings);
    }
}

TEST(BatchOptions, AColumnWithoutItsEqualsStopsTheRun) {
    // A --column value needs the form symbol=name; a bare symbol gives no request and the
    // cannot-run status.
    const cli::ParsedCommandLine parsed = parse({"--column", "t"});
    EXPECT_FALSE(parsed.request.has_value());
    EXPECT_EQ(parsed.status, cli::kCannotRun);
}

TEST(BatchOptions, TheHelpListsEveryOptionOfTheTable) {
    words::use(words::Language::English);
    const std::string help = printed({"--help"});
    for (const curve::QuantityInfo& info : curve::quantityTable()) {
        if (!curve::hasRunOption(info.quantity))
            continue;
        SCOPED_TRACE(std::string(info.symbol));
        const std::string option = curve::optionName(info.quantity);
        const std::string words =
            info.role == curve::Role::condition
                ? std::string(info.help)
                : "standard uncertainty of " + std::string(curve::symbolOf(info.of));
        // Two spaces before the name and one after pin the match to the help's option column, so
        // --P cannot be found inside --Pw.
        const std::size_t at = help.find("  " + option + " ");
        ASSERT_NE(at, std::string::npos);
        // The row's words are looked for only on that line, from the option's place to the next
        // newline.
        EXPECT_NE(help.substr(at, help.find('\n', at) - at).find(words), std::string::npos);
    }
}

} // namespace
