// fenquar-batch against files that harm or never end: links that lead a
// report's page onto the input, no folder for temporaries, devices that never
// end, a full disk, NUL bytes, a file that changes while it is read. Each case
// checks the exit code, the reason said, that the input and an earlier output
// are as they were, and that no temporary is left.

#include <signal.h>
#include <sys/stat.h>

#include "program_fixture.h"

namespace {

namespace fs = std::filesystem;

class HostileFiles : public Program {
protected:
    // `count` rows: enough of them make a report of several pages.
    static std::string rows(int count) {
        std::string text = "n,Gf,t,P,Pw\n";
        for (int i = 0; i < count; ++i)
            text += std::to_string(1000 + i) + ",25,35,97,2.5\n";
        return text;
    }
    // Runs `script` with sh in a private mount namespace (a tmpfs mounted
    // there is gone with it); false when this machine does not allow one.
    bool privateMounts() const {
        return geteuid() == 0 && system("unshare -m true 2>/dev/null") == 0;
    }
    Result inPrivateMounts(const std::string& script) {
        writeFile(dir_ / "script.sh", "set -e\nmount --make-rprivate /\n" + script);
        Result r = run({}, {}, {"unshare", "-m", "--propagation", "private", "sh", "script.sh"});
        fs::remove(dir_ / "script.sh");
        return r;
    }
    std::string program() const {
        std::string line = "'" + kProgram.string() + "'";
        for (const std::string& o : kGoodOptions)
            line += " " + o;
        return line;
    }
};

// A page of the report is an output like -o: a link there leads it onto the
// file it names, and that is refused when it is the input or another output,
// whether the link is there from the start or the page is only reached later.
TEST_F(HostileFiles, AReportsPageNeverReplacesTheInputOrTheOutput) {
    const std::string input = rows(300); // six pages
    const struct {
        const char* page;
        const char* leadsTo;
        const char* report;
        std::string err;
    } cases[] = {
        {"r-3.svg", "in.csv", "r.svg", "cannot write 'r-3.svg': it is the input itself"},
        {"r-2.svg", "in.csv", "r.svg", "cannot write 'r-2.svg': it is the input itself"},
        {"r-4.png", "../in.csv", "sub/r.png", "cannot write 'sub/r-4.png': it is the input"},
        {"r-3.svg", "out.csv", "r.svg", "cannot write both 'out.csv' and 'r-3.svg'"},
        {"r-2.svg", "r.svg", "r.svg", "cannot write both 'r.svg' and 'r-2.svg'"},
    };
    writeFile(dir_ / "in.csv", input);
    fs::create_directory(dir_ / "sub");
    for (const auto& c : cases) {
        writeFile(dir_ / "out.csv", "kept\n");
        const fs::path page = fs::path(c.report).parent_path() / c.page;
        fs::create_symlink(c.leadsTo, dir_ / page);
        const Result r =
            run(withArgs(kGoodOptions, {"in.csv", "-o", "out.csv", "--report", c.report}));
        EXPECT_EQ(r.status, 2) << c.page;
        EXPECT_NE(r.err.find("fenquar-batch: " + c.err), std::string::npos) << r.err;
        EXPECT_EQ(contents(dir_ / "in.csv"), input) << c.page;
        EXPECT_EQ(contents(dir_ / "out.csv"), "kept\n") << c.page;
        EXPECT_TRUE(fs::is_symlink(dir_ / page)) << c.page;
        fs::remove(dir_ / page);
        EXPECT_EQ(files(), (std::vector<std::string>{"in.csv", "out.csv", "sub"})) << c.page;
        EXPECT_TRUE(fs::is_empty(dir_ / "sub")) << c.page;
    }
}

// Without a folder for temporaries the run puts them beside its output; where
// there is no such folder (standard output) it says which variable to set.
TEST_F(HostileFiles, NoFolderForTemporariesIsSaidNotACrash) {
    writeFile(dir_ / "in.csv", kGoodInput);
    writeFile(dir_ / "a-file", "");
    const std::string piped = "cat in.csv | \"$0\" --engine diesel --Vh 6.5 --r 1 ";
    const struct {
        std::string tmpdir;
        std::vector<std::string> args;
        std::string shell; // run through a pipe
        int status;
        std::string err; // the last line
        std::vector<std::string> written;
    } cases[] = {
        {"/nonexistent",
         withArgs(kGoodOptions, {"in.csv", "-o", "out.xlsx"}),
         "",
         0,
         "1 rows, 0 failed",
         {"out.xlsx"}},
        {"/nonexistent", {}, piped + "-o out.csv", 0, "1 rows, 0 failed", {"out.csv"}},
        {"/nonexistent", {}, piped + "-o out.xlsx", 0, "1 rows, 0 failed", {"out.xlsx"}},
        {"/nonexistent",
         {},
         piped,
         2,
         "fenquar-batch: the folder for temporary files '/nonexistent' (from TMPDIR) cannot be "
         "used: No such file or directory; set TMPDIR to a folder you may write",
         {}},
        {(dir_ / "a-file").string(),
         {},
         piped,
         2,
         "fenquar-batch: the folder for temporary files '" + (dir_ / "a-file").string() +
             "' (from TMPDIR) cannot be used: Not a directory; set TMPDIR to a folder you may "
             "write",
         {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> shell;
        if (!c.shell.empty())
            shell = {"sh", "-c", c.shell};
        const Result r = run(c.args, {}, shell, {"TMPDIR=" + c.tmpdir});
        EXPECT_EQ(r.status, c.status) << c.shell << r.err;
        EXPECT_TRUE(r.err.ends_with("\n" + c.err + "\n") || r.err == c.err + "\n") << r.err;
        std::vector<std::string> expected = {"a-file", "in.csv"};
        expected.insert(expected.end(), c.written.begin(), c.written.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(files(), expected) << c.shell;
        for (const std::string& name : c.written)
            fs::remove(dir_ / name);
    }
}

// A device that is neither a terminal nor a pipe may never end (/dev/zero):
// refused by name before anything is read, as a file or as standard input.
TEST_F(HostileFiles, ADeviceThatNeverEndsIsRefused) {
    writeFile(dir_ / "out.csv", "kept\n");
    const Result named = run(withArgs(kGoodOptions, {"/dev/zero", "-o", "out.csv"}));
    EXPECT_EQ(named.status, 2);
    EXPECT_EQ(named.err, "fenquar-batch: cannot read '/dev/zero': it is a device, not a file, a "
                         "pipe or a terminal\n");
    const Result redirected =
        run({}, {}, {"sh", "-c", "\"$0\" --engine diesel --Vh 6.5 --r 1 -o out.csv </dev/zero"});
    EXPECT_EQ(redirected.status, 2);
    EXPECT_EQ(redirected.err, "fenquar-batch: cannot read standard input: it is a device, not a "
                              "file, a pipe or a terminal\n");
    const Result chinese = run(withArgs(kGoodOptions, {"--language", "zh", "/dev/zero"}));
    EXPECT_EQ(chinese.err,
              "fenquar-batch: 无法读取 '/dev/zero'：它是一个设备，不是文件、管道或终端\n");
    EXPECT_EQ(contents(dir_ / "out.csv"), "kept\n");
    EXPECT_EQ(files(), std::vector<std::string>{"out.csv"});
}

// On a full disk every write says why, the report's pages included, and the
// earlier output and report stay; the spool of a pipe stops there and goes.
TEST_F(HostileFiles, AFullDiskIsSaidWithItsReasonAndLeavesNothing) {
    if (!privateMounts())
        GTEST_SKIP() << "needs a private mount namespace (root and unshare)";
    writeFile(dir_ / "in.csv", rows(300));
    writeFile(dir_ / "out.csv", "kept\n");
    std::string big;
    while (big.size() < 600'000)
        big += rows(1000);
    writeFile(dir_ / "big.csv", big);
    const std::string run1 = program() + " in.csv ";
    const std::string script =
        "mkdir -p full\nmount -t tmpfs -o size=64k fenquar-full full\n"
        "printf 'earlier' > full/r.pdf\n"
        "set +e\n" +
        run1 + "-o out.csv --report full/r.pdf 2>err; echo pdf $? $(tail -1 err)\n" + run1 +
        "-o out.csv --report full/r.svg 2>err; echo svg $? $(tail -1 err)\n" + run1 +
        "-o out.csv --report full/r.png 2>err; echo png $? $(tail -1 err)\n" + program() +
        " big.csv -o full/out.csv 2>err; echo csv $? $(tail -1 err)\n" + program() +
        " big.csv -o full/out.xlsx 2>err; echo xlsx $? $(tail -1 err)\n"
        "cat big.csv | TMPDIR=full " +
        program() + " 2>err >/dev/null; echo spool $? $(tail -1 err)\n" +
        "cat full/r.pdf; echo\nls -A full | tr '\\n' ' '\nrm err\n";
    const Result r = inPrivateMounts(script);
    EXPECT_EQ(r.out, "pdf 2 fenquar-batch: cannot write 'full/r.pdf': No space left on device\n"
                     "svg 2 fenquar-batch: cannot write 'full/r.svg': No space left on device\n"
                     "png 2 fenquar-batch: cannot write 'full/r.png': No space left on device\n"
                     "csv 2 fenquar-batch: cannot write 'full/out.csv': No space left on device\n"
                     "xlsx 2 fenquar-batch: cannot write the workbook (closing it): No space "
                     "left on device\n"
                     "spool 2 fenquar-batch: standard input: cannot keep it in a temporary file: "
                     "No space left on device\n"
                     "earlier\nr.pdf ")
        << r.err;
    EXPECT_EQ(contents(dir_ / "out.csv"), "kept\n");
    EXPECT_EQ(files(), (std::vector<std::string>{"big.csv", "full", "in.csv", "out.csv"}));
}

// Standard input past 4 GiB, more than any curve, stops the spool there: exit
// 2 with the reason, and the spool file is gone. head writes it in seconds.
TEST_F(HostileFiles, AnEndlessStandardInputStopsAtTheSpoolsLimit) {
    if (!privateMounts())
        GTEST_SKIP() << "needs a private mount namespace (root and unshare)";
    const std::string script = "mkdir -p spool\nmount -t tmpfs -o size=4300m fenquar-spool spool\n"
                               "set +e\n"
                               "head -c 4294967400 /dev/zero | TMPDIR=spool " +
                               program() +
                               " -o - >/dev/null 2>err; echo $? $(tail -1 err)\n"
                               "ls -A spool; df -k spool | tail -1 | awk '{print $3}'\nrm err\n";
    const Result r = inPrivateMounts(script);
    EXPECT_EQ(r.out, "2 fenquar-batch: standard input: longer than 4 GiB, more than any measured "
                     "curve: not read further\n0\n")
        << r.err;
}

// A NUL byte in a field is shown as \0 in the row's error, never cuts it.
TEST_F(HostileFiles, ANulByteIsShownNotCut) {
    using namespace std::string_literals;
    const Result r = run(kGoodOptions, "n,Gf,t,P,Pw,engine\n2200,25,35,97,1.6\0x,diesel\n"
                                       "2200,25,35,97,2.5,die\0sel\n"s);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find(",Pw: '1.6\\0x' is not a valid floating point value.\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(",\"engine: unknown engine 'die\\0sel' (gasoline"), std::string::npos)
        << r.out;
}

// Prose and binary bytes are no measured curve: refused by the header search, exit 2,
// saying what was looked for, nothing written.
TEST_F(HostileFiles, AFileThatIsNoCurveIsRefused) {
    using namespace std::string_literals;
    const struct {
        std::string bytes, said;
    } cases[] = {
        {"Dear bench,\nthe power was good today.\nSpeed and torque next week.\n",
         "not a measured curve: none of its first 50 lines names two"},
        {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0"s +
             std::string(300, '\x01'),
         "not a measured curve: the file holds binary data"},
    };
    for (const auto& c : cases) {
        const Result r = run(kGoodOptions, c.bytes);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// Another program truncates or appends to the file while the run reads it:
// the rows read were never the file's together, so nothing is committed.
TEST_F(HostileFiles, AFileThatChangesWhileReadIsRefused) {
    const std::string input = rows(20000);
    for (const bool truncated : {true, false}) {
        writeFile(dir_ / "in.csv", input);
        writeFile(dir_ / "out.csv", "kept\n");
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_RDWR);
            const int err = open((dir_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(null, STDOUT_FILENO);
            dup2(err, STDERR_FILENO);
            if (chdir(dir_.c_str()) != 0)
                _exit(126);
            setenv("FENQUAR_BATCH_TEST_STOP", "reading", 1);
            std::vector<std::string> args = withArgs(kGoodOptions, {"in.csv", "-o", "out.csv"});
            std::vector<char*> argv = {const_cast<char*>(kProgram.c_str())};
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
        ASSERT_TRUE(WIFSTOPPED(status));
        if (truncated)
            fs::resize_file(dir_ / "in.csv", input.size() / 2 + 7); // mid-row
        else
            std::ofstream(dir_ / "in.csv", std::ios::app) << "2200,25,35,97,2.5\n";
        kill(pid, SIGCONT);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << truncated;
        EXPECT_TRUE(contents(dir_ / "err")
                        .ends_with("fenquar-batch: 'in.csv': the file changed while it was read; "
                                   "run again once it is "
                                   "complete\n"))
            << contents(dir_ / "err");
        EXPECT_EQ(contents(dir_ / "out.csv"), "kept\n");
        fs::remove(dir_ / "err");
        EXPECT_EQ(files(), (std::vector<std::string>{"in.csv", "out.csv"})) << truncated;
    }
}

} // namespace
