// Compares calc as built from two revisions over random inputs: number texts to
// values, powers, the general and fixed texts, the correction factor and the
// vapour pressure; and the curve's Pe of Me and n, its check and be. Any
// difference in a bit, a digit or a fault message is printed; the exit status
// is 1 if there was one.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#define SIDE(ns)                                                                                   \
    namespace ns {                                                                                 \
    std::string parse(const std::string& text, bool comma);                                        \
    std::string power(long double base, long double exponent);                                     \
    std::string texts(long double value, int decimals, bool comma);                                \
    std::string textsWith(long double value, int decimals, const std::string& separator);          \
    std::string correction(bool diesel, const std::string (&t)[7], bool comma);                    \
    std::string vapour(const std::string (&t)[3], bool comma);                                     \
    std::string fullLoad(long double Me, long double n, long double Gf, long double Pe);           \
    }
SIDE(reference)
SIDE(candidate)

namespace {

std::mt19937_64 random64(20261216);

long double anyBits() { // every pattern of the 80 bits, unnormals included
    long double x = 0;
    const std::uint64_t m = random64(), e = random64();
    std::memcpy(&x, &m, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &e, 2);
    return x;
}

long double near(long double centre, long double spread) {
    return centre + spread * std::uniform_real_distribution<long double>(-1, 1)(random64);
}

long double anyValue() {
    switch (random64() % 8) {
    case 0:
        return anyBits();
    case 1:
        return std::ldexp(near(0, 1), static_cast<int>(random64() % 33000) - 16500);
    case 2:
        return static_cast<long double>(static_cast<float>(near(1, 0.5)));
    case 3:
        return std::rint(near(0, 100));
    case 4:
        return static_cast<long double>(static_cast<long long>(random64() >> (random64() % 64)));
    case 5:
        return near(0, 1e-3L);
    case 6:
        return std::ldexp(near(0, 1), static_cast<int>(random64() % 140) - 70);
    default:
        return near(1, 0.2L);
    }
}

std::string numberText(bool comma) {
    static const char kPieces[] = "0123456789012345678901234567890123456789.,eE+- x";
    std::string s;
    const auto kind = random64() % 4;
    if (kind == 0) { // anything from the pieces
        const auto length = random64() % 12;
        for (std::size_t i = 0; i < length; ++i)
            s += kPieces[random64() % (sizeof kPieces - 1)];
        return s;
    }
    if (random64() % 8 == 0)
        s += random64() % 2 ? '-' : '+';
    const auto whole = random64() % (kind == 1 ? 25 : 4);
    for (std::size_t i = 0; i < whole; ++i)
        s += static_cast<char>('0' + random64() % 10);
    if (random64() % 4 != 0) {
        s += comma ? ',' : '.';
        const auto fraction = random64() % (kind == 1 ? 25 : 4);
        for (std::size_t i = 0; i < fraction; ++i)
            s += static_cast<char>('0' + random64() % 10);
    }
    if (random64() % 10 == 0) {
        s += random64() % 2 ? 'E' : 'e';
        if (random64() % 2)
            s += random64() % 2 ? '-' : '+';
        s += std::to_string(random64() % (random64() % 2 ? 40 : 6000));
    }
    if (random64() % 20 == 0)
        s = " " + s + " ";
    return s;
}

std::string fixedDecimals(long double value, int decimals, bool comma) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, value);
    std::string s = buffer;
    if (comma)
        for (char& c : s)
            if (c == '.')
                c = ',';
    return s;
}

long failures = 0;

void check(const char* what, const std::string& input, const std::string& a, const std::string& b) {
    if (a == b)
        return;
    if (++failures <= 20)
        std::printf("%s(%s):\n  reference %s\n  candidate %s\n", what, input.c_str(), a.c_str(),
                    b.c_str());
}

std::string hex(long double x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%La", x);
    return buffer;
}

} // namespace

int main(int argc, char** argv) {
    const long rounds = argc > 1 ? std::atol(argv[1]) : 1'000'000;
    for (long i = 0; i < rounds; ++i) {
        const bool comma = random64() % 8 == 0;
        const std::string text = numberText(comma);
        check("parse", text, reference::parse(text, comma), candidate::parse(text, comma));

        static const long double kExponents[] = {0.7L, 1.2L, 0.6L, 1.5L, 0.5L, 2, -1, 0, 3};
        const long double base = random64() % 2 ? anyValue() : near(1, 0.3L);
        const long double exponent =
            random64() % 3 == 0 ? kExponents[random64() % 9]
            : random64() % 2    ? static_cast<long double>(static_cast<float>(near(0.8L, 0.5L)))
                                : anyValue();
        check("power", hex(base) + ", " + hex(exponent), reference::power(base, exponent),
              candidate::power(base, exponent));

        const long double value = anyValue();
        const int decimals = static_cast<int>(random64() % 12);
        check("texts", hex(value), reference::texts(value, decimals, comma),
              candidate::texts(value, decimals, comma));
        if (i % 8 == 0) {
            static const std::string kSeparators[] = {"", "\u066b", "<a separator of 24 bytes>"};
            const std::string& separator = kSeparators[random64() % 3];
            check("texts with a separator", hex(value) + " '" + separator + "'",
                  reference::textsWith(value, decimals, separator),
                  candidate::textsWith(value, decimals, separator));
        }

        const bool diesel = random64() % 4 != 0;
        const bool odd = random64() % 50 == 0; // now and then a text of any kind
        std::string t[7] = {odd ? numberText(comma) : fixedDecimals(near(25, 30), 1, comma),
                            odd ? numberText(comma) : fixedDecimals(near(99, 5), 2, comma),
                            odd ? numberText(comma) : fixedDecimals(near(1.8L, 1.5L), 2, comma),
                            random64() % 10 == 0 ? std::string("1")
                                                 : fixedDecimals(near(1.6L, 0.7L), 2, comma),
                            fixedDecimals(near(6.5L, 6), 1, comma),
                            fixedDecimals(near(1800, 1000), 0, comma),
                            fixedDecimals(near(30, 30), 1, comma)};
        std::string joined;
        for (const auto& s : t)
            joined += s + ";";
        check("correction", joined, reference::correction(diesel, t, comma),
              candidate::correction(diesel, t, comma));

        if (i % 4 == 0) {
            std::string v[3] = {fixedDecimals(near(25, 20), 1, comma),
                                fixedDecimals(near(20, 20), 1, comma),
                                fixedDecimals(near(60, 45), 0, comma)};
            check("vapour", v[0] + ";" + v[1] + ";" + v[2], reference::vapour(v, comma),
                  candidate::vapour(v, comma));
        }
        const long double Me = random64() % 4 ? near(900, 300) : anyValue();
        const long double n = random64() % 4 ? near(1800, 1000) : anyValue();
        const long double Gf = random64() % 4 ? near(40, 30) : anyValue();
        const long double Pe = random64() % 4 ? near(170, 60) : anyValue();
        check("full load", hex(Me) + ", " + hex(n) + ", " + hex(Gf) + ", " + hex(Pe),
              reference::fullLoad(Me, n, Gf, Pe), candidate::fullLoad(Me, n, Gf, Pe));
    }
    std::printf("%ld rounds, %ld differences\n", rounds, failures);
    return failures == 0 ? 0 : 1;
}
