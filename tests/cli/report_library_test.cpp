// fenquar-batch opens its report's library only when a report is asked for:
// the program alone corrects a CSV file as ever, and refuses a report in the
// user's language, before anything is written, when the library is missing.

#include "program_fixture.h"

namespace {

class ReportLibrary : public Program {};

TEST_F(ReportLibrary, WithoutItItWritesCsvAndRefusesReports) {
    fs::create_directory(dir_ / "alone");
    program_ = dir_ / "alone" / "fenquar-batch";
    fs::copy_file(kProgram, program_);
    writeFile(dir_ / "in.csv", kGoodInput);

    const Result csv = run(withArgs(kGoodOptions, {"in.csv"}));
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out, kGoodOutput);

    const std::string library = (dir_ / "alone" / "fenquar-batch-report.so").string();
    const std::pair<const char*, std::string> said[] = {
        {"en", "fenquar-batch: cannot write 'r.pdf': the report's library '" + library +
                   "' is missing beside fenquar-batch\n"},
        {"zh", "fenquar-batch: 无法写入 'r.pdf'：fenquar-batch 所在文件夹中缺少报告库 '" + library +
                   "'\n"}};
    for (const auto& [language, message] : said) {
        // a run's report and a comparison's
        for (const std::vector<std::string>& inputs :
             {std::vector<std::string>{"in.csv"}, {"--compare", "in.csv", "in.csv"}}) {
            std::vector<std::string> args = withArgs(kGoodOptions, {"--language", language});
            args.insert(args.end(), inputs.begin(), inputs.end());
            args.insert(args.end(), {"-o", "out.csv", "--report", "r.pdf"});
            const Result r = run(args);
            EXPECT_EQ(r.status, 2) << r.err;
            EXPECT_EQ(r.out, "");
            EXPECT_TRUE(r.err.ends_with(message)) << r.err;
        }
    }
    EXPECT_EQ(files(), (std::vector<std::string>{"alone", "in.csv"}));
}

} // namespace
