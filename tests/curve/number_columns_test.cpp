// The CSV writers copy a number column's text without looking for bytes to
// quote when none of the bytes such texts are made of would be quoted: that
// holds only while every number text keeps to kNumberTextBytes and the decimal
// mark. Rows far out of range (exponents, signs, overflowing uncertainties)
// are where a text could stray.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "corrector.h"
#include "csv.h"
#include "run_outcome.h"
#include "run_sinks.h"

namespace {

using curve::ResultColumn;
using Fields = std::vector<std::string>;

// A number of any size and sign as a bench file might hold it, or a mistyped one.
std::string anyNumber(std::mt19937& random, char decimalMark) {
    std::uniform_int_distribution<int> digits(0, 9), length(1, 7), exponent(-40, 40), kind(0, 5);
    std::string text;
    if (kind(random) == 0)
        text += '-';
    for (int i = length(random); i > 0; --i)
        text += static_cast<char>('0' + digits(random));
    if (kind(random) < 4) {
        text += decimalMark;
        for (int i = length(random); i > 0; --i)
            text += static_cast<char>('0' + digits(random));
    }
    if (kind(random) == 0)
        text += "E" + std::to_string(exponent(random));
    return text;
}

// A value near a bench's, most of the time.
std::string nearly(std::mt19937& random, double typical, char decimalMark) {
    std::uniform_int_distribution<int> far(0, 11);
    if (far(random) == 0)
        return anyNumber(random, decimalMark);
    std::string text =
        std::to_string(typical * std::uniform_real_distribution<double>(0.8, 1.2)(random));
    for (char& c : text)
        if (c == '.')
            c = decimalMark;
    return text;
}

TEST(NumberColumns, HoldOnlyTheBytesOfNumberTexts) {
    const Fields header = {"engine", "t",  "P",  "Pw",  "r",  "Vh",  "n",   "Gf",  "Pe",
                           "Me",     "td", "tw", "phi", "be", "u_t", "u_n", "u_Pe"};
    std::mt19937 random(524);
    std::size_t rowsWithFigures = 0;
    for (const char decimalMark : {'.', ','}) {
        curve::RunOptions options;
        options.values[curve::Quantity::u_P] = "0.1";
        const std::vector<std::string_view> names(header.begin(), header.end());
        calc::NumberFormat format;
        format.decimalSeparator = std::string(1, decimalMark);
        curve::CurveCorrector corrector(names, worded(options), format);
        std::string allowed(curve::kNumberTextBytes);
        allowed += decimalMark;
        for (int row = 0; row < 20000; ++row) {
            const auto number = [&](double typical) {
                return nearly(random, typical, decimalMark);
            };
            Fields fields = {row % 3 ? "diesel" : "gasoline",
                             number(25),
                             number(99.5),
                             number(1.7),
                             number(1.8),
                             number(6.5),
                             number(1800),
                             number(40),
                             number(200),
                             number(900),
                             row % 4 ? "" : number(25),
                             row % 4 ? "" : number(20),
                             row % 8 ? "" : number(50),
                             number(210),
                             number(0.5),
                             number(5),
                             number(0.4)};
            if (row % 4 == 0)
                fields[3].clear(); // Pw from td, tw and phi
            const std::vector<std::string_view> views(fields.begin(), fields.end());
            curve::RowResult result;
            corrector.correct(views, result);
            rowsWithFigures += !result.X.empty();
            for (const ResultColumn column : corrector.resultColumns()) {
                if (!curve::holdsNumber(column))
                    continue;
                const std::string& text = result[column];
                EXPECT_EQ(text.find_first_not_of(allowed), std::string::npos)
                    << curve::columnName(column) << " \"" << text << "\"";
            }
        }
    }
    EXPECT_GT(rowsWithFigures, 10000u); // most rows were corrected, not failed
}

TEST(NumberColumns, AreQuotedWhereTheSeparatorIsOneOfTheirBytes) {
    EXPECT_TRUE(curve::detail::numbersNeedNoQuotes(',', '.'));
    EXPECT_TRUE(curve::detail::numbersNeedNoQuotes(';', ','));
    EXPECT_TRUE(curve::detail::numbersNeedNoQuotes('\t', ','));
    EXPECT_FALSE(curve::detail::numbersNeedNoQuotes(',', ','));
    EXPECT_FALSE(curve::detail::numbersNeedNoQuotes('E', '.'));
    EXPECT_FALSE(curve::detail::numbersNeedNoQuotes('-', '.'));
}

} // namespace
