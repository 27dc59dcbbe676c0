#pragma once
// fenquar-batch run as a user runs it, in a scratch folder of its own: the
// fixture the command line's tests share.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kProgram = FENQUAR_BATCH_PROGRAM;
const fs::path kExamples = FENQUAR_EXAMPLES;
// Inputs no run of the program writes: a workbook of two sheets, the header on the second.
const fs::path kData = FENQUAR_TEST_DATA;
const std::vector<std::string> kExampleOptions = {"--engine", "diesel", "--Vh", "6.5"};

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// A scratch folder per test, removed afterwards.
class Program : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "fenquar-batch-test.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the program with `input` as its standard input; its standard output
    // and error go to files, read back afterwards.
    // `runAs` comes before the program: another user's ids, say. The locale is
    // plain C.UTF-8 (English) unless `locale` sets variables of its own (LANG=...).
    Result run(const std::vector<std::string>& args, const std::string& input = {},
               const std::vector<std::string>& runAs = {},
               const std::vector<std::string>& locale = {}) {
        const fs::path in = dir_ / ".stdin", out = dir_ / ".stdout", err = dir_ / ".stderr";
        writeFile(in, input);
        std::vector<std::string> argv = runAs;
        argv.push_back(program_.string());
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> cargv;
        for (std::string& a : argv)
            cargv.push_back(a.data());
        cargv.push_back(nullptr);

        const pid_t pid = fork();
        if (pid == 0) {
            const auto redirect = [](const fs::path& path, int flags, int target) {
                const int fd = open(path.c_str(), flags, 0644);
                if (fd < 0 || dup2(fd, target) < 0)
                    _exit(126);
                close(fd);
            };
            redirect(in, O_RDONLY, STDIN_FILENO);
            redirect(out, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
            redirect(err, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
            if (chdir(dir_.c_str()) != 0)
                _exit(126);
            for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
                unsetenv(name);
            setenv("LANG", "C.UTF-8", 1);
            for (const std::string& assignment : locale) {
                const std::size_t equals = assignment.find('=');
                setenv(assignment.substr(0, equals).c_str(), assignment.substr(equals + 1).c_str(),
                       1);
            }
            execvp(cargv[0], cargv.data());
            _exit(127);
        }
        Result r;
        int status = 0;
        waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = contents(out);
        r.err = contents(err);
        fs::remove(in);
        fs::remove(out);
        fs::remove(err);
        return r;
    }

    // What the folder holds besides the redirections, by name.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    fs::path program_ = kProgram; // the program run
};

const std::string kGoodInput = "n,Gf,t,P,Pw\n2200,25,35,97,2.5\n";
const std::vector<std::string> kGoodOptions = {"--engine", "diesel", "--Vh", "6.5", "--r", "1"};
const std::string kGoodOutput = "n,Gf,t,P,Pw,X,fm,regime,advice,error\n"
                                "2200,25,35,97,2.5,1.06896603,0.957881093025208,linear,,\n";

std::vector<std::string> withArgs(std::vector<std::string> args,
                                  std::initializer_list<std::string> more) {
    args.insert(args.end(), more);
    return args;
}

} // namespace
