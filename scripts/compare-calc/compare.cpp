// Compares calc as built from two revisions over random inputs: number texts to
// values, powers, the general and fixed texts, the correction factor and the
// vapour pressure. Any difference in a bit, a digit or a fault message is
// printed; the exit status is 1 if there was one.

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
    std::string storedPowers(int kind, long double b1, long double e1, long double b2,             \
                             long double e2);                                                      \
    std::string quickPowers(int kind, long double b1, long double e1, long double b2,              \
                            long double e2);                                                       \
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

// The power chains of the correction factor, stored into a single. Half the
// rounds take the inputs a bench gives (ratios of site conditions, the
// method's exponents, fa and fm as singles); half are crafted so that the
// chain lands next to a midpoint between two singles, at up to 2^-30 from
// it, where the candidate must take the x87 way whenever it is nearer than
// 2^-42; and now and then any value at all.
long craftedInsideTheBand = 0, quickInsideTheBand = 0;

long double offMidpoint() { // a midpoint between two singles, moved by up to 2^-30
    const float s =
        static_cast<float>(std::ldexp(near(1.5L, 0.5L), static_cast<int>(random64() % 40) - 20));
    const float next = std::nextafter(s, 2 * s);
    const long double midpoint = (static_cast<long double>(s) + next) / 2;
    const int scale = -30 - static_cast<int>(random64() % 30);
    return midpoint * (1 + std::ldexp(near(0, 1), scale));
}

void comparePowerChains() {
    static const long double kPairs[][2] = {{0.7L, 1.5L}, {1.2L, 0.6L}, {0.7L, 0.7L}};
    const int kind = static_cast<int>(random64() % 3);
    const auto& pair = kPairs[random64() % 3];
    long double b1, e1 = pair[0], b2 = 1, e2 = pair[1];
    const bool crafted = random64() % 2 == 0;
    if (random64() % 16 == 0) { // anything
        b1 = anyValue(), b2 = anyValue();
        if (random64() % 2)
            e1 = anyValue(), e2 = anyValue();
    } else if (kind == 2) { // X = fa^fm
        b1 = static_cast<float>(near(1, 0.4L));
        e1 = static_cast<float>(near(0.75L, 0.45L));
    } else { // 99/ps, T/298
        b1 = 99.0L / static_cast<float>(near(97, 8));
        b2 = kind == 1 ? b1 : static_cast<float>(near(300, 35)) / 298.0L;
        if (kind == 1)
            b1 = static_cast<float>(near(300, 35)) / 298.0L;
    }
    if (crafted && e1 != 0 && std::isfinite(e1) && std::isfinite(b2)) {
        // b1 such that the chain is the target: b1 = (target / rest)^(1/e1)
        const long double target = offMidpoint();
        const long double rest = kind == 0 ? std::pow(b2, e2) : kind == 1 ? b2 : 1.0L;
        b1 = std::pow(target / rest, 1 / e1);
    }
    char input[160];
    std::snprintf(input, sizeof input, "%d, %La, %La, %La, %La", kind, b1, e1, b2, e2);
    check("stored powers", input, reference::storedPowers(kind, b1, e1, b2, e2),
          candidate::storedPowers(kind, b1, e1, b2, e2));
    if (crafted) {
        // the chain's value, in extended, against its nearest midpoint
        const long double rest = kind == 0 ? std::pow(b2, e2) : kind == 1 ? b2 : 1.0L;
        const long double value = std::pow(b1, e1) * rest;
        const float s = static_cast<float>(value);
        const long double up = (static_cast<long double>(s) + std::nextafter(s, 2 * s)) / 2;
        const long double down = (static_cast<long double>(s) + std::nextafter(s, 0.0f)) / 2;
        const long double gap = std::fmin(std::fabs(value - up), std::fabs(value - down));
        if (std::isfinite(value) && value > 0 && gap < std::ldexp(value, -42)) {
            ++craftedInsideTheBand;
            if (candidate::quickPowers(kind, b1, e1, b2, e2) == "quick" &&
                ++quickInsideTheBand <= 20)
                std::printf("quick way taken %Lg from a midpoint: %s\n", gap / value, input);
        }
    }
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
        comparePowerChains();
    }
    std::printf("%ld rounds, %ld differences\n", rounds, failures);
    std::printf("%ld power chains within 2^-42 of a midpoint, %ld of them taken the quick way\n",
                craftedInsideTheBand, quickInsideTheBand);
    return failures == 0 && quickInsideTheBand == 0 ? 0 : 1;
}
