/*
 * Checks calc::multipliedText, which multiplies a number's text by a DecimalFactor and writes the
 * product as decimal text. Each case is a text, a factor (multiplier × 10^exponent) and a
 * separator, with the expected product. A product must read back through parseNumber, and a text
 * parseNumber refuses gives no product.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "calc/decimal_product.h"
#include "calc/number_parse.h"
#include "case_name.h"

namespace {

using calc::DecimalFactor;
using calc::NumberFormat;

struct Product {
    const char* text;
    DecimalFactor factor;
    const char* separator;
    std::optional<std::string> product; // none: the text is no number
};

// Lets a failing case print as its text and factor instead of raw bytes.
void PrintTo(const Product& p, std::ostream* os) {
    *os << testing::PrintToString(std::string(p.text)) << " x " << p.factor.multiplier << "e"
        << p.factor.exponent;
}

// 36 × 10^-1 = 3.6, so "3.5" gives "12.6".
constexpr DecimalFactor kGramsPerSecond{36, -1}; // to kg/h
// 36 × 10^2 = 3600, so "0.0035" gives "12.6" as well.
constexpr DecimalFactor kKilogramsPerSecond{36, 2};
constexpr DecimalFactor kThousandth{1, -3};
constexpr DecimalFactor kHundred{1, 2};

class MultipliedText : public testing::TestWithParam<Product> {};

TEST_P(MultipliedText, IsTheHandWorkedProduct) {
    const Product& p = GetParam();
    const NumberFormat format{p.separator};
    EXPECT_EQ(calc::multipliedText(p.text, format, p.factor), p.product) << p.text;
    // a product is a text the calculation reads
    if (p.product) {
        EXPECT_NO_THROW(calc::parseNumber(*p.product, format)) << *p.product;
    }
}

// The products are exact decimals with no binary rounding: "0.00347222222222222222222" × 3.6 keeps
// all of its digits. Very large or very small results take the multiplier's digits with an
// exponent, as in "1e40" giving "36E39".
INSTANTIATE_TEST_SUITE_P(
    Cases, MultipliedText,
    testing::Values(
        Product{"3.5", kGramsPerSecond, ".", "12.6"}, Product{"1", kGramsPerSecond, ".", "3.6"},
        Product{"2.5", kGramsPerSecond, ".", "9"}, Product{"0.125", kGramsPerSecond, ".", "0.45"},
        Product{" 3.50 ", kGramsPerSecond, ".", "12.6"},
        Product{"+3.5", kGramsPerSecond, ".", "12.6"},
        Product{"-3.5", kGramsPerSecond, ".", "-12.6"}, Product{"-0", kGramsPerSecond, ".", "-0"},
        Product{"0.000", kGramsPerSecond, ".", "0"},
        Product{"007.10", kGramsPerSecond, ".", "25.56"},
        Product{"3,5", kGramsPerSecond, ",", "12,6"},
        Product{"0,0001", kGramsPerSecond, ",", "0,00036"},
        Product{"3.5e1", kGramsPerSecond, ".", "126"},
        Product{"3.5E-2", kGramsPerSecond, ".", "0.126"},
        Product{"35e+2", kGramsPerSecond, ".", "12600"}, Product{"1e", kGramsPerSecond, ".", "3.6"},
        Product{".5", kGramsPerSecond, ".", "1.8"}, Product{"5.", kGramsPerSecond, ".", "18"},
        Product{".", kGramsPerSecond, ".", "0"}, Product{"1e40", kGramsPerSecond, ".", "36E39"},
        Product{"1e-40", kGramsPerSecond, ".", "36E-41"},
        Product{"0.00347222222222222222222", kGramsPerSecond, ".", "0.012499999999999999999992"},
        Product{"99999999999999999999", kGramsPerSecond, ".", "359999999999999999996.4"},
        Product{"0.0035", kKilogramsPerSecond, ".", "12.6"},
        Product{"12600", kThousandth, ".", "12.6"}, Product{"7", kThousandth, ".", "0.007"},
        Product{"1,013", kHundred, ",", "101,3"},
        // what parseNumber refuses is left for the row to fail on
        Product{"", kGramsPerSecond, ".", std::nullopt},
        Product{"   ", kGramsPerSecond, ".", std::nullopt},
        Product{"abc", kGramsPerSecond, ".", std::nullopt},
        Product{"3,5", kGramsPerSecond, ".", std::nullopt},
        Product{"3.5", kGramsPerSecond, ",", std::nullopt},
        Product{"1e5000", kGramsPerSecond, ".", std::nullopt},
        Product{"0x10", kGramsPerSecond, ".", std::nullopt},
        Product{"-", kGramsPerSecond, ".", std::nullopt},
        Product{"e5", kGramsPerSecond, ".", std::nullopt},
        Product{"1.2.3", kGramsPerSecond, ".", std::nullopt}),
    [](const auto& param) {
        // The index is appended because texts such as "3.5" and "3,5" occur in more than one case,
        // and the names must differ.
        return textCaseName(param.param.text) + "_" + std::to_string(param.index);
    });

} // namespace
