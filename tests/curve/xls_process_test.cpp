// .xls read by its reader in a process of its own: damaged workbooks (from a
// real one Gnumeric wrote, tests/data/gnumeric-curve.xls) and readers that crash,
// hang, spin or write garbage are each refused with their reason, and no
// process and no temporary is left behind, whichever way the reading ends
// (counted on Linux, through /proc and a TMPDIR of the test's own; on Windows
// the job object the reader runs in ends it with its handle).

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run.h"
#include "run_refused.h"

namespace {

namespace fs = std::filesystem;

const std::string kRefused = "not a readable workbook: .xls: ";

// The processes whose parent is this one, reaped or not (a zombie counts).
std::vector<int> children() {
    std::vector<int> found;
#ifdef __linux__
    const int self = static_cast<int>(getpid());
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (comm) state ppid: the name may hold spaces and parentheses
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        int parent = 0;
        rest >> state >> parent;
        if (parent == self)
            found.push_back(std::stoi(name));
    }
#endif
    return found;
}

class XlsProcess : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef _WIN32
        char pattern[] = "/tmp/fenquar-xls-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // the reading's temporaries go here, to be counted
        fs::create_directories(dir_ / "tmp");
        const char* before = std::getenv("TMPDIR");
        savedTmpdir_ = before ? std::optional<std::string>(before) : std::nullopt;
        setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
#endif
        std::ifstream in(fs::path(FENQUAR_XLS_WORKBOOK), std::ios::binary);
        book_.assign(std::istreambuf_iterator<char>(in), {});
        ASSERT_FALSE(book_.empty());
    }
    void TearDown() override {
#ifndef _WIN32
        if (savedTmpdir_)
            setenv("TMPDIR", savedTmpdir_->c_str(), 1);
        else
            unsetenv("TMPDIR");
        fs::remove_all(dir_);
#endif
    }

    // The refusal of `bytes` read through `program`, with nothing left behind.
    std::string refusal(const std::string& bytes, const std::string& program,
                        std::function<bool()> goOn = {}, int patience = 120'000) {
        curve::RunOptions options;
        options.engine = calc::Engine::Diesel;
        options.values[curve::Quantity::Vh] = "6.5";
        curve::FileOptions file;
        file.xls.program = program;
        file.xls.goOn = std::move(goOn);
        file.xls.patienceMilliseconds = patience;
        std::istringstream in(bytes);
        std::ostringstream out;
        std::string why;
        try {
            curve::correctCurve(in, out, options, nullptr, file);
        } catch (const curve::InputError& e) {
            why = e.what();
        } catch (const curve::Stopped&) {
            why = "stopped";
        } catch (const curve::RunRefused& e) {
            why = e.what();
        }
        EXPECT_EQ(children(), std::vector<int>{}) << why;
        if (!dir_.empty()) {
            EXPECT_TRUE(fs::is_empty(dir_ / "tmp")) << why;
        }
        return why;
    }

    fs::path dir_;
    std::optional<std::string> savedTmpdir_;
    std::string book_; // a sound .xls of a small curve, as Gnumeric writes it
};

std::string fake(const char* name) {
#ifdef _WIN32
    return std::string(FENQUAR_XLS_FAKES) + name + ".exe";
#else
    return std::string(FENQUAR_XLS_FAKES) + name;
#endif
}

TEST_F(XlsProcess, AReaderThatMisbehavesIsRefusedWithItsReason) {
    const std::string& book = book_;
    const std::string damaged = kRefused + "its reader stopped on it: the workbook is damaged";
    const std::string garbled = kRefused + "its reader's answer is damaged";
    const struct {
        const char* fake;
        std::string refusal;
    } cases[] = {
        {"aborts", damaged},
        {"fails", damaged},
        {"garbage", garbled},
        {"outside", garbled},
        {"backwards", garbled},
        {"huge", garbled},
#ifndef _WIN32 // its own limit of a second; Windows' job holds the reader's 60 s
        {"spins", kRefused + "its reader took too long on it"},
#endif
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal(book, fake(c.fake)), c.refusal) << c.fake;
    EXPECT_EQ(refusal(book, (fs::temp_directory_path() / "no-such-reader").string()),
              kRefused + "its reader, fenquar-xls-cells, cannot be started");
    EXPECT_EQ(refusal(book, ""), kRefused + "its reader, fenquar-xls-cells, cannot be started");
}

TEST_F(XlsProcess, AReaderThatHangsIsGivenUpOnOrStopped) {
    const std::string& book = book_;
    EXPECT_EQ(refusal(book, fake("hangs"), {}, 500), kRefused + "its reader took too long on it");
    // the run's stop reaches the reader within a tenth of a second or so
    const auto asked = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    EXPECT_EQ(
        refusal(book, fake("hangs"), [&] { return std::chrono::steady_clock::now() < asked; }),
        "stopped");
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
}

// The Workbook stream's BIFF records of `book`, walked from its first BOF: the
// offset of the first record of `type`, or npos.
std::size_t recordAt(const std::string& book, std::uint16_t type) {
    const std::string bof("\x09\x08\x10\x00\x00\x06\x05\x00", 8);
    std::size_t at = book.find(bof);
    while (at != std::string::npos && at + 4 <= book.size()) {
        const auto u16 = [&](std::size_t i) {
            return static_cast<std::uint16_t>(static_cast<unsigned char>(book[i]) |
                                              static_cast<unsigned char>(book[i + 1]) << 8);
        };
        if (u16(at) == type)
            return at;
        if (u16(at) == 0x000A) // EOF of the globals
            return std::string::npos;
        at += 4u + u16(at + 2);
    }
    return std::string::npos;
}

void put16(std::string& book, std::size_t at, std::uint16_t value) {
    book[at] = static_cast<char>(value & 0xFF);
    book[at + 1] = static_cast<char>(value >> 8);
}

TEST_F(XlsProcess, DamagedWorkbooksAreRefusedAndSoundOnesRead) {
    const std::string& book = book_;
    const std::size_t sst = recordAt(book, 0x00FC);
    ASSERT_NE(sst, std::string::npos);
    // SST: type, length, total count, unique count, then each string: its
    // character count (2 bytes), options (1), characters
    std::string truncated = book; // the record cut short in its first string
    put16(truncated, sst + 2, 11);
    std::string overlong = book; // a string longer than its record
    put16(overlong, sst + 12, 0xFFF0);
    std::string pastStream = book; // the SST record's length beyond the stream
    put16(pastStream, sst + 2, 0xFFF0);
    for (const auto& [name, damaged] :
         {std::pair{"truncated SST", &truncated}, std::pair{"overlong string", &overlong},
          std::pair{"record past its stream", &pastStream}}) {
        // freexl loses the sheets' records after the damage
        EXPECT_EQ(refusal(*damaged, FENQUAR_XLS_READER), kRefused + "no sheet") << name;
    }
    // a code page freexl converts no text of: it finds no sheet, and the reader says why
    std::string foreign = book;
    const std::size_t codePage = recordAt(book, 0x0042);
    ASSERT_NE(codePage, std::string::npos);
    put16(foreign, codePage + 4, 0x1234);
    EXPECT_EQ(refusal(foreign, FENQUAR_XLS_READER),
              kRefused + "its texts are in code page 4660, which this build does not convert: "
                         "save it as .xlsx");
    // a number cell naming a cell format the workbook does not have: freexl reads
    // it, the reader's own walk of the records for the cells' formats refuses it
    std::string badFormat = book;
    const std::size_t number = book.find(std::string("\x03\x02\x0e\x00", 4), sst);
    ASSERT_NE(number, std::string::npos);
    put16(badFormat, number + 8, 0xFFFF);
    EXPECT_EQ(refusal(badFormat, FENQUAR_XLS_READER),
              kRefused + "not a readable Excel 97-2003 workbook");
    // the sound one reads through the same reader, and so does a missing sheet's refusal
    EXPECT_EQ(refusal(book, FENQUAR_XLS_READER), "");
}

} // namespace
