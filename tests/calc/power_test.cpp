#include <gtest/gtest.h>

#include <cmath>

#include "calc/power.h"

namespace {

using calc::Extended;
using calc::power;

TEST(Power, SpecialCasesInOrder) {
    EXPECT_EQ(power(-8, 2), 64);
    EXPECT_EQ(power(-2, 3), -8);
    EXPECT_EQ(power(0, 1.2L), 0);
    EXPECT_EQ(power(0, 3), 0);
    for (Extended base : {Extended{0}, Extended{-5}, Extended{1e300L}, Extended{0.5L}})
        EXPECT_EQ(power(base, 0), 1);
    EXPECT_EQ(power(2, -2), 0.25L);
    EXPECT_EQ(power(2, 10), 1024);
    EXPECT_EQ(power(-2, -1), -0.5L);
}

TEST(Power, Faults) {
    EXPECT_THROW(power(-8, 0.5L), calc::InvalidOperation);
    EXPECT_THROW(power(-1e-10L, 1.2L), calc::InvalidOperation);
    EXPECT_THROW(power(0, -1.5L), calc::DivisionByZero);
    EXPECT_THROW(power(0, -2), calc::DivisionByZero);
    EXPECT_THROW(power(10, 5000.5L), calc::Overflow);
    EXPECT_THROW(power(1e3000L, 2), calc::Overflow);
    EXPECT_THROW(power(10, 4933), calc::Overflow);
    EXPECT_EQ(power(10, -5000.5L), 0); // underflow is no fault
}

TEST(Power, WholeExponentsSquareFromTheLowestBit) {
    // x^3 = x * (x*x) and x^5 = x * ((x*x)*(x*x)), each product rounded in extended
    const Extended x = 1.1L;
    EXPECT_EQ(power(x, 3), x * (x * x));
    const Extended x2 = x * x;
    EXPECT_EQ(power(x, 5), x * (x2 * x2));
    EXPECT_EQ(power(x, -3), 1 / (x * (x * x)));
    // a whole exponent beyond the int range goes through the logarithm instead
    EXPECT_THROW(power(-2, 4294967296.0L), calc::InvalidOperation);
}

TEST(Power, FractionalExponentsAreCloseToTheTrueValue) {
    struct Case {
        Extended base, exponent;
    };
    const Case cases[] = {
        {2, 0.5L},       {99 / 94.5L, 0.7L}, {308 / 298.0L, 1.5L}, {1.0721054L, 0.957881093L},
        {1e-300L, 0.3L}, {1e300L, 1.2L}};
    for (const Case& c : cases) {
        const Extended expected = std::pow(c.base, c.exponent);
        EXPECT_LT(std::fabs(power(c.base, c.exponent) / expected - 1),
                  1e-16L) // the rounding of exponent * ln(base) is carried into the result
            << static_cast<double>(c.base) << "^" << static_cast<double>(c.exponent);
    }
}

} // namespace
