// What a run tells its observer about each row: the texts the figures came
// from and the figures as written.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "run.h"
#include "run_outcome.h"

namespace {

struct Seen {
    std::size_t line;
    std::string engine, t, P, Pw, r, Vh, n, Gf, Pe, Me, X, error;
};

class Recorder : public curve::RunObserver {
public:
    void row(const curve::RowView& v) override {
        if (v.blank) {
            blankLines.push_back(v.line);
            return;
        }
        rows.push_back({v.line, std::string(v.engine), std::string(v.t), std::string(v.P),
                        std::string(v.Pw), std::string(v.r), std::string(v.Vh), std::string(v.n),
                        std::string(v.Gf), std::string(v.Pe), std::string(v.Me), v.result->X,
                        v.result->error});
    }
    std::vector<Seen> rows;
    std::vector<std::size_t> blankLines;
};

TEST(RowHook, TextsAsUsedAndFiguresAsWritten) {
    const std::string input = "engine,n,Gf,Pe,t,Pw,td,tw,phi\n"
                              "diesel,2200,25,150.5,35,2.5,,,\n"
                              "\n"
                              "diesel,2000,31.2,,31.2,,31.2,24.0,76\n"
                              "petrol,1800,20,,30,2,,,\n"
                              "diesel,1600\n";
    curve::RunOptions options;
    options.values[curve::Quantity::P] = "97";
    options.values[curve::Quantity::r] = "1";
    options.values[curve::Quantity::Vh] = "6.5";
    std::istringstream in(input);
    std::ostringstream out;
    Recorder recorder;
    curve::correctCurve(in, out, worded(options), &recorder);

    ASSERT_EQ(recorder.rows.size(), 4u);
    EXPECT_EQ(recorder.blankLines, std::vector<std::size_t>{3});
    const Seen& given = recorder.rows[0];
    EXPECT_EQ(given.line, 2u);
    EXPECT_EQ(given.engine, "diesel");
    EXPECT_EQ(given.t + "|" + given.P + "|" + given.Pw + "|" + given.r + "|" + given.Vh,
              "35|97|2.5|1|6.5");
    // Me computed from Pe and n: 30000 * 150.5 / (pi * 2200)
    EXPECT_EQ(given.n + "|" + given.Gf + "|" + given.Pe + "|" + given.Me,
              "2200|25|150.5|653.258698236279");
    EXPECT_EQ(given.X, "1.06896603");
    EXPECT_NE(out.str().find(",1.06896603,"), std::string::npos);

    // the psychrometer's two-decimal Pw, as the window's box would take it:
    // es(24) - 6.62e-4 * 97 * 7.2 = 2.9837 - 0.4623
    const Seen& helper = recorder.rows[1];
    EXPECT_EQ(helper.line, 4u);
    EXPECT_EQ(helper.Pw, "2.52");

    const Seen& unknown = recorder.rows[2];
    EXPECT_EQ(unknown.engine, "");
    EXPECT_EQ(unknown.X, "");
    EXPECT_NE(unknown.error, "");

    // a short row: what it has, the rest empty, and every empty text the calculation reads
    const Seen& cut = recorder.rows[3];
    EXPECT_EQ(cut.n, "1600");
    EXPECT_EQ(cut.Gf, "");
    // (the psychrometer's phi only checks it: an empty one is no error)
    EXPECT_EQ(cut.error, "td: '' is not a valid floating point value.; tw: '' is not a valid "
                         "floating point value.; Gf: '' is not a valid floating point value.; "
                         "t: '' is not a valid floating point value.");
}

} // namespace
