// The iconv layer freexl uses on Windows against the C library's iconv, call
// for call: for every encoding it offers, every character (every byte, every
// two-byte sequence, every UTF-16 unit) and the faults (invalid, cut, an
// output too small) give the same result, errno, bytes taken and bytes
// written. Linux only: Windows has no iconv to compare with.

#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <functional>
#include <string>

#include "iconv_layer.h"

namespace {

struct Call {
    std::size_t result = 0;
    int error = 0;
    std::size_t taken = 0;
    std::string written;

    bool operator==(const Call&) const = default;
};

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes)
        out += {digits[b >> 4], digits[b & 15], ' '};
    return out;
}

std::string describe(const Call& c) {
    return "result " + std::to_string(static_cast<long long>(c.result)) + " errno " +
           std::to_string(c.error) + " took " + std::to_string(c.taken) + " wrote " +
           hex(c.written);
}

using Convert = std::function<std::size_t(char**, std::size_t*, char**, std::size_t*)>;

Call call(const Convert& convert, const std::string& bytes, std::size_t room) {
    std::string in = bytes, out(room, '\0');
    char* inAt = in.data();
    char* outAt = out.data();
    std::size_t inLeft = in.size(), outLeft = room;
    errno = 0;
    Call c;
    c.result = convert(&inAt, &inLeft, &outAt, &outLeft);
    c.error = c.result == static_cast<std::size_t>(-1) ? errno : 0;
    c.taken = bytes.size() - inLeft;
    EXPECT_EQ(static_cast<std::size_t>(inAt - in.data()), c.taken);
    c.written = out.substr(0, room - outLeft);
    EXPECT_EQ(static_cast<std::size_t>(outAt - out.data()), c.written.size());
    return c;
}

// Both sides for one encoding, and the differences they showed.
class Pair {
public:
    explicit Pair(const char* from)
        : name_(from), ours_(fenquar_iconv_open("UTF-8", from)), glibc_(iconv_open("UTF-8", from)) {
        EXPECT_NE(ours_, reinterpret_cast<fenquar_iconv_t>(-1)) << from;
        EXPECT_NE(glibc_, reinterpret_cast<iconv_t>(-1)) << from;
    }
    ~Pair() {
        EXPECT_EQ(fenquar_iconv_close(ours_), 0);
        iconv_close(glibc_);
    }
    Pair(const Pair&) = delete;
    Pair& operator=(const Pair&) = delete;

    void check(const std::string& bytes, std::size_t room) {
        const Call ours = call([&](char** i, std::size_t* il, char** o,
                                   std::size_t* ol) { return fenquar_iconv(ours_, i, il, o, ol); },
                               bytes, room);
        const Call theirs = call([&](char** i, std::size_t* il, char** o,
                                     std::size_t* ol) { return iconv(glibc_, i, il, o, ol); },
                                 bytes, room);
        if (!(ours == theirs) && ++differences_ <= 5)
            ADD_FAILURE() << name_ << " " << hex(bytes) << "(room " << room << "): ours "
                          << describe(ours) << "; glibc's " << describe(theirs);
    }
    void check(const std::string& bytes) { check(bytes, 4 * bytes.size() + 4); }

private:
    const char* name_;
    fenquar_iconv_t ours_;
    iconv_t glibc_;
    int differences_ = 0;
};

std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

// A text of the encoding with a fault after it, converted into ever smaller room.
void checkFaultsAndRoom(Pair& pair, const std::string& sound, const std::string& faults) {
    for (std::size_t cut = 0; cut <= faults.size(); ++cut)
        pair.check(sound + faults.substr(0, cut));
    for (std::size_t room = 0; room <= 3 * sound.size(); ++room)
        pair.check(sound, room);
}

TEST(IconvLayer, Utf16leAsGlibc) {
    Pair pair("UTF-16LE");
    for (unsigned unit = 0; unit < 0x10000; ++unit)
        pair.check(bytes({static_cast<int>(unit & 0xFF), static_cast<int>(unit >> 8)}));
    for (unsigned high : {0xD800u, 0xDAB5u, 0xDBFFu, 0xDC00u, 0xDFFFu})
        for (unsigned low : {0x0041u, 0xD800u, 0xDC00u, 0xDE01u, 0xDFFFu, 0xE000u})
            pair.check(bytes({static_cast<int>(high & 0xFF), static_cast<int>(high >> 8),
                              static_cast<int>(low & 0xFF), static_cast<int>(low >> 8)}));
    // "t [°C] 转速" and a pair, then a cut unit, a cut pair, a lone low surrogate
    const std::string sound =
        bytes({0x74, 0,    0x20, 0,    0x5B, 0,    0xB0, 0,    0x43, 0,    0x5D,
               0,    0x20, 0,    0x6C, 0x8F, 0x1F, 0x90, 0x3D, 0xD8, 0x00, 0xDE});
    checkFaultsAndRoom(pair, sound, bytes({0x41}));
    checkFaultsAndRoom(pair, sound, bytes({0x3D, 0xD8, 0x00}));
    checkFaultsAndRoom(pair, sound, bytes({0x00, 0xDC, 0x41, 0}));
}

TEST(IconvLayer, SingleBytesAsGlibc) {
    for (const char* name : {"CP1252", "ASCII"}) {
        Pair pair(name);
        std::string all;
        for (int b = 0; b < 256; ++b) {
            pair.check(bytes({b}));
            all += static_cast<char>(b);
        }
        pair.check(all); // stops where the first byte without a character is
        checkFaultsAndRoom(pair, "t [C] x", bytes({0x81, 0x41}));
        if (name == std::string("CP1252"))
            checkFaultsAndRoom(pair,
                               "t [\xB0"
                               "C] \x80 \x9F",
                               bytes({0x9D}));
    }
}

TEST(IconvLayer, Cp936AsGlibc) {
    Pair pair("CP936");
    for (int a = 0; a < 256; ++a) {
        pair.check(bytes({a}));
        if (a >= 0x80)
            for (int b = 0; b < 256; ++b)
                pair.check(bytes({a, b}));
    }
    // GB18030's four-byte forms are no CP936 characters
    for (int a : {0x81, 0x84, 0x90, 0xE3, 0xFE})
        for (int b : {0x30, 0x35, 0x39})
            for (int c : {0x81, 0xA0, 0xFE})
                for (int d : {0x30, 0x39})
                    pair.check(bytes({a, b, c, d}));
    // "转速(r/min)" and the euro sign, then a cut character, a four-byte form
    const std::string sound =
        bytes({0xD7, 0xAA, 0xCB, 0xD9, 0x28, 0x72, 0x2F, 0x6D, 0x69, 0x6E, 0x29, 0x80, 0xA2, 0xE3});
    checkFaultsAndRoom(pair, sound, bytes({0xB0}));
    checkFaultsAndRoom(pair, sound, bytes({0x81, 0x30, 0x81, 0x30}));
    checkFaultsAndRoom(pair, sound, bytes({0xFF, 0x41}));
}

// What freexl does at the start and end of a text: the reset calls. And every
// encoding we do not convert exactly is refused, so that freexl fails the
// workbook rather than read its texts wrong.
TEST(IconvLayer, ResetsAndRefusals) {
    const fenquar_iconv_t c = fenquar_iconv_open("utf-8", "utf-16le");
    ASSERT_NE(c, reinterpret_cast<fenquar_iconv_t>(-1));
    char buffer[4];
    char* out = buffer;
    std::size_t room = sizeof buffer;
    EXPECT_EQ(fenquar_iconv(c, nullptr, nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(fenquar_iconv(c, nullptr, nullptr, &out, &room), 0u);
    EXPECT_EQ(room, sizeof buffer);
    EXPECT_EQ(fenquar_iconv_close(c), 0);
    for (const auto& [to, from] : {std::pair{"UTF-8", "MacRoman"},
                                   {"UTF-8", "CP437"},
                                   {"UTF-8", "CP1250"},
                                   {"UTF-8", "CP950"},
                                   {"UTF-8", "UTF-16BE"},
                                   {"UTF-8", "GB18030"},
                                   {"UTF-16LE", "UTF-8"},
                                   {"UTF-8", ""}}) {
        iconv_t theirs = iconv_open(to, from);
        if (theirs != reinterpret_cast<iconv_t>(-1))
            iconv_close(theirs);
        errno = 0;
        EXPECT_EQ(fenquar_iconv_open(to, from), reinterpret_cast<fenquar_iconv_t>(-1)) << from;
        EXPECT_EQ(errno, EINVAL) << from;
    }
}

} // namespace
