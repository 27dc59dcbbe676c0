// A column in another unit of its quantity's kind, converted as --unit asks:
// its figures are those of the same curve written in the quantity's own unit.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace {

// The fields of each line from `from` on: the results, after the input's columns.
std::vector<std::string> fieldsFrom(const std::string& text, std::size_t from, char separator) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::size_t at = 0;
        for (std::size_t i = 0; i < from && at != std::string::npos; ++i)
            at = line.find(separator, at + (i ? 1 : 0));
        lines.push_back(at == std::string::npos ? std::string() : line.substr(at));
    }
    return lines;
}

const std::vector<std::string>& kDiesel = kGoodOptions;

class Converting : public Program {};

TEST_F(Converting, GramsPerSecondGiveTheFiguresOfTheirKilogramsPerHourTwin) {
    const struct {
        std::string grams, kilograms;
        char separator;
    } files[] = {
        // trailing zeros, an exponent, a sign, a blank, a word, many digits
        {"n,Gf [g/s],Pe,t,P,Pw\n2200,6.95,120,35,97,2.5\n1800,3.50,90,35,97,2.5\n"
         "1400,3.5e0,70,35,97,2.5\n1200,+0.125,40,35,97,2.5\n1000,,30,35,97,2.5\n"
         "900,x,20,35,97,2.5\n800,1.0416666666666666667,15,35,97,2.5\n",
         "n,Gf [kg/h],Pe,t,P,Pw\n2200,25.02,120,35,97,2.5\n1800,12.6,90,35,97,2.5\n"
         "1400,12.6,70,35,97,2.5\n1200,0.45,40,35,97,2.5\n1000,,30,35,97,2.5\n"
         "900,x,20,35,97,2.5\n800,3.75000000000000000012,15,35,97,2.5\n",
         ','},
        // a decimal-comma file
        {"n;Gf [g/s];Pe;t;P;Pw\n2200;6,95;120;35;97;2,5\n1800;0,0001;90;35;97;2,5\n",
         "n;Gf [kg/h];Pe;t;P;Pw\n2200;25,02;120;35;97;2,5\n1800;0,00036;90;35;97;2,5\n", ';'},
    };
    for (const auto& file : files) {
        const Result grams = run(withArgs(kDiesel, {"--unit", "Gf=g/s"}), file.grams);
        const Result kilograms = run(kDiesel, file.kilograms);
        ASSERT_EQ(kilograms.status, grams.status) << grams.err;
        EXPECT_EQ(fieldsFrom(grams.out, 6, file.separator),
                  fieldsFrom(kilograms.out, 6, file.separator));
        // the input's column is written as it came
        EXPECT_TRUE(grams.out.find(file.grams.substr(file.grams.find('\n') + 1, 10)) !=
                    std::string::npos)
            << grams.out;
        EXPECT_NE(grams.err.find("Gf from column 'Gf [g/s]', converted from g/s to kg/h (× 3.6)"),
                  std::string::npos)
            << grams.err;
    }
}

TEST_F(Converting, UnitsTheRunCannotConvertStayRefused) {
    const std::string grams = "n,Gf [g/s],t,P,Pw\n2200,7,35,97,2.5\n";
    const Result refused = run(kDiesel, grams);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("convert it with --unit Gf=g/s (× 3.6)"), std::string::npos)
        << refused.err;
    // K to °C is no factor, nor is a unit of another kind
    for (const char* unit : {"t=K", "Gf=L/h", "Gf=G/S", "P=mPa", "Gf"}) {
        const Result r = run(withArgs(kDiesel, {"--unit", unit}), grams);
        EXPECT_EQ(r.status, 2) << unit;
        EXPECT_NE(r.err.find("is not a unit converted exactly"), std::string::npos) << r.err;
    }
    // a unit said for a column already in the quantity's own is no conversion
    const Result own =
        run(withArgs(kDiesel, {"--unit", "Gf=g/s"}), "n,Gf [kg/h],t,P,Pw\n2200,7,35,97,2.5\n");
    EXPECT_EQ(own.status, 0) << own.err;
    EXPECT_EQ(own.out, run(kDiesel, "n,Gf [kg/h],t,P,Pw\n2200,7,35,97,2.5\n").out);
}

} // namespace
