/*
 * Checks that CurveCorrector reports a failed row as a RowError value rather than as text. Each
 * case passes one row under a fixed nine-column header to a new corrector, then compares the first
 * error with the expected one and requires that there be exactly one error. The second test calls
 * failRecord directly with a reader's reason and expects a MalformedRecord error whose detail is
 * that reason.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corrector.h"

namespace {

using curve::Quantity;
using curve::RowError;
using Cause = curve::RowError::Cause;
using Fault = calc::Fault;

// A failed row's errors are values: which field, why, and the calculation's
// fault under it, never a message to be read back.
TEST(RowErrors, CarryTheirKindAndTheCalculationsFault) {
    struct Case {
        const char* name;
        std::vector<std::string> row; // engine, n, Gf, t, P, Pw, r, Vh, Pe
        // The error expected first. Members a case does not set keep their default values, so each
        // case states only how its error differs from an empty RowError.
        RowError first;
    };
    const Case cases[] = {
        {"a text that is no number, a separator in it",
         {"diesel", "1200", "1; 2", "27.5", "99.6", "1.64", "1.2", "6.5", "81"},
         {.quantity = Quantity::Gf, .fault = Fault::NotANumber, .detail = "1; 2"}},
        {"boost below 1",
         {"diesel", "1400", "15", "27.5", "99.6", "1.64", "0.9", "6.5", "81"},
         {.cause = Cause::DieselBoostBelowOne}},
        {"unknown engine",
         {"dizel", "1400", "15", "27.5", "99.6", "1.64", "1.2", "6.5", "81"},
         {.quantity = Quantity::engine, .cause = Cause::UnknownEngine, .detail = "dizel"}},
        {"Pw = P",
         {"diesel", "1400", "15", "27.5", "99.6", "99.6", "1.2", "6.5", "81"},
         {.quantity = Quantity::P,
          .cause = Cause::DryPressureNotPositive,
          .fault = Fault::DivisionByZero}},
        {"t below absolute zero",
         {"diesel", "1400", "15", "-300", "99.6", "1.6", "1.2", "6.5", "81"},
         {.quantity = Quantity::t,
          .cause = Cause::AbsoluteTemperatureNotPositive,
          .fault = Fault::InvalidOperation}},
        {"n = 0",
         {"diesel", "0", "15", "27.5", "99.6", "1.6", "1.2", "6.5", "81"},
         {.quantity = Quantity::n, .cause = Cause::ZeroSpeed, .fault = Fault::DivisionByZero}},
        {"P beyond a single",
         {"diesel", "1400", "15", "27.5", "1e39", "1.6", "1.2", "6.5", "81"},
         {.quantity = Quantity::P, .fault = Fault::Overflow}},
        {"a bad Pe costs Peo alone",
         {"diesel", "1400", "15", "27.5", "99.6", "1.6", "1.2", "6.5", "8x1"},
         {.quantity = Quantity::Pe, .fault = Fault::NotANumber, .detail = "8x1"}},
        {"a long row",
         {"diesel", "1400", "15", "27.5", "99.6", "1.6", "1.2", "6.5", "81", "more"},
         {.cause = Cause::LongRow, .fields = 10, .headerFields = 9}},
    };
    const std::vector<std::string> header = {"engine", "n", "Gf", "t", "P", "Pw", "r", "Vh", "Pe"};
    // These are views into header, so header must outlive every corrector built from them in the
    // loop below.
    const std::vector<std::string_view> names(header.begin(), header.end());
    for (const Case& c : cases) {
        // A new corrector for each case, so no state left by an earlier case's row can affect the
        // next one.
        curve::CurveCorrector corrector(names, {});
        curve::RowResult result;
        // These views point into c.row, which lives in cases for the whole loop.
        const std::vector<std::string_view> row(c.row.begin(), c.row.end());
        corrector.correct(row, result);
        ASSERT_FALSE(result.errors.empty()) << c.name;
        EXPECT_EQ(result.errors.front(), c.first) << c.name;
        // Exactly one error: a single bad field, such as Pe in its case, must not also fail
        // quantities that don't read it.
        EXPECT_EQ(result.errors.size(), 1u) << c.name;
    }
}

TEST(RowErrors, AMalformedRecordSaysWhyAsTheReaderDoes) {
    const std::vector<std::string_view> header = {"engine", "n", "Gf", "t", "P", "Pw", "r", "Vh"};
    curve::CurveCorrector corrector(header, {});
    curve::RowResult result;
    // The header has no Pe column, and that does not matter here: failRecord takes no fields, only
    // the reader's reason.
    corrector.failRecord("text after a closing quote", result);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors.front().cause, Cause::MalformedRecord);
    EXPECT_EQ(result.errors.front().detail, "text after a closing quote");
}

} // namespace
