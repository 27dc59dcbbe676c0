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
    std::string storedPowers(int kind, long double b1, long double e1, long double b2,             \
                             long double e2);                                                      \
    std::string quickPowers(int kind, long double b1, long double e1, long double b2,              \
                            long double e2);                                                       \
    }
SIDE(reference)
SIDE(candidate)

#define TEXT_SIDE(ns)                                                                              \
    namespace ns {                                                                                 \
    std::string eighteen(long double value);                                                       \
    }
TEXT_SIDE(reference)
TEXT_SIDE(candidate)

#define UNCERTAINTY_SIDE(ns)                                                                       \
    namespace ns {                                                                                 \
    std::string uncertainty(bool diesel, const std::string (&t)[7], const long double (&u)[9],     \
                            long double Pe, long double Me, bool comma);                           \
    std::string uncertaintyText(long double value, bool comma);                                    \
    }
UNCERTAINTY_SIDE(reference)
UNCERTAINTY_SIDE(candidate)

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

// Values for the texts the way a bench file's figures are (random significands
// over the binary exponents of 0.001 to 10^4), at the ends of the range the
// texts scale in integers (10^|k| exact for |k| <= 27, the decimal exponent
// 18 - k), and crafted on the roundings: exact ties at the 64-bit rounding of
// the product by 10^k and at the rounding to an integer, exact quotients,
// integers ending in 5 above 10^18 (rounded once more by ten), powers of ten
// and their neighbours, and the nines that carry to a new digit.
namespace texts_of_extended {

long double fromSignificand(std::uint64_t significand, int exponent) { // significand * 2^exponent
    return std::ldexp(static_cast<long double>(significand), exponent);
}

std::uint64_t fiveTo(int k) {
    std::uint64_t five = 1;
    for (int i = 0; i < k; ++i)
        five *= 5;
    return five;
}

int bitLength(std::uint64_t n) {
    return n == 0 ? 0 : 64 - __builtin_clzll(n);
}

// The binary exponent E of 2^E <= x < 2^(E + 1) and the texts' k for it.
int kOf(int binaryExponent) {
    return 18 -
           (static_cast<int>((static_cast<long long>(binaryExponent) * 646456993LL) >> 31) + 1);
}

std::uint64_t below(std::uint64_t n) { // uniform in [0, n), n > 0
    return random64() % n;
}

long double benchRange() {
    const int e = static_cast<int>(below(25)) - 10;
    return fromSignificand(random64() | std::uint64_t{1} << 63, e - 63);
}

long double edgeOfRange() {
    static const int kEdges[] = {-36, -33, -30, -27, 143, 146, 149, 152};
    const int e = kEdges[below(8)] + static_cast<int>(below(7)) - 3;
    return fromSignificand(random64() | std::uint64_t{1} << 63, e - 63);
}

// x * 10^k an odd 65-bit integer times a power of two: halfway between two
// 64-bit significands.
long double tieInTheProduct() {
    const int e = static_cast<int>(below(30)) - 12;
    const int k = kOf(e);
    if (k < 1 || k > 27)
        return benchRange();
    const long double five = static_cast<long double>(fiveTo(k));
    const long double lowest = std::ceil(std::ldexp(1.0L, 64) / five);
    const long double span = std::floor(std::ldexp(1.0L, 65) / five) - lowest;
    std::uint64_t odd =
        static_cast<std::uint64_t>(lowest) + below(static_cast<std::uint64_t>(span));
    odd |= 1;
    return fromSignificand(odd, e - (bitLength(odd) - 1));
}

// x * 10^k = c * 5^k / 2 with c odd: halfway between two integers (x = c / 2^(k+1)).
long double tieAtTheInteger() {
    const int e = static_cast<int>(below(30)) - 12;
    const int k = kOf(e);
    const int length = e + k + 2; // the bits of c, so that 2^e <= x < 2^(e+1)
    if (k < 1 || length < 1 || length > 63)
        return benchRange();
    const std::uint64_t c = (std::uint64_t{1} << (length - 1)) |
                            (random64() & ((std::uint64_t{1} << (length - 1)) - 1)) | 1;
    return fromSignificand(c, -(k + 1));
}

// x * 10^k = c * 5^k exactly, c odd: an integer ending in 5, at or above 10^18
// where the estimate of the exponent was one too few, and rounded by ten.
long double tieAtTheTenth() {
    const int k = 1 + static_cast<int>(below(18));
    const long double x = fromSignificand(random64() | std::uint64_t{1} << 63, -63) *
                          std::pow(10.0L, static_cast<long double>(18 - k));
    const std::uint64_t c = static_cast<std::uint64_t>(std::ldexp(x, k)) | 1;
    return fromSignificand(c, -k);
}

// x = 5 * c with c odd: x / 10 halfway between two integers (k = -1).
long double tieInTheQuotient() {
    const std::uint64_t c = (200'000'000'000'000'000 + below(3'400'000'000'000'000'000)) | 1;
    return static_cast<long double>(c) * 5;
}

// x = q * 5^j * 2^m with k = -j: its quotient by 10^j exact.
long double exactQuotient() {
    const int j = 1 + static_cast<int>(below(27));
    const std::uint64_t five = fiveTo(j);
    const std::uint64_t product = (1 + below(UINT64_MAX / five)) * five;
    for (int m = 0; m < 200; ++m)
        if (kOf(bitLength(product) - 1 + m) == -j)
            return fromSignificand(product, m);
    return benchRange();
}

long double powerOfTenAndNeighbours() {
    const int n = static_cast<int>(below(64)) - 14;
    long double x = std::strtold(("1E" + std::to_string(n)).c_str(), nullptr);
    for (int steps = static_cast<int>(below(7)) - 3; steps != 0; steps += steps > 0 ? -1 : 1)
        x = std::nextafter(x, steps > 0 ? HUGE_VALL : 0.0L);
    return x;
}

long double nines() {
    static const char* const kTexts[] = {
        "99999999999999999.5",    "9.99999999999999995",  "0.999999999999999995",
        "9.999999999999995",      "9.9999999999999949",   "999999999999999.5",
        "0.9999999999999995",     "99999999999999999999", "9.99999999999999999e-10",
        "9.99999999999999999e44", "1.99999999999999999",  "0.000999999999999999995",
    };
    long double x = std::strtold(kTexts[below(12)], nullptr) *
                    std::pow(10.0L, static_cast<long double>(below(5)));
    if (random64() % 2)
        x = std::nextafter(x, random64() % 2 ? HUGE_VALL : 0.0L);
    return x;
}

// A run of nines followed by a digit that rounds it up or not, near every
// decimal exponent the texts lay out near the point (-3 to 15 for the general
// text, a whole part and up to fifteen digits for the fixed one) and just
// beyond: the carry to a new digit at each place either layout cuts.
long double ninesAtEveryPlace() {
    const std::string nines(1 + below(18), '9');
    const char* const kEnds[] = {"5", "49", "4999", "5001", ""};
    const std::string text =
        "0." + nines + kEnds[below(5)] + "E" + std::to_string(static_cast<int>(below(24)) - 6);
    long double x = std::strtold(text.c_str(), nullptr);
    if (random64() % 2)
        x = std::nextafter(x, random64() % 2 ? HUGE_VALL : 0.0L);
    return x;
}

long double value() {
    long double x;
    switch (below(11)) {
    case 0:
    case 1:
        x = benchRange();
        break;
    case 2:
        x = static_cast<long double>(static_cast<float>(benchRange()));
        break;
    case 3:
        x = edgeOfRange();
        break;
    case 4:
        x = tieInTheProduct();
        break;
    case 5:
        x = tieAtTheInteger();
        break;
    case 6:
        x = tieAtTheTenth();
        break;
    case 7:
        x = random64() % 2 ? tieInTheQuotient() : exactQuotient();
        break;
    case 8:
        x = powerOfTenAndNeighbours();
        break;
    case 9:
        x = ninesAtEveryPlace();
        break;
    default:
        x = nines();
        break;
    }
    return random64() % 4 == 0 ? -x : x;
}

void compare() {
    const long double x = value();
    const bool comma = random64() % 8 == 0;
    const int decimals = static_cast<int>(random64() % 20);
    check("texts of a crafted value", hex(x), reference::texts(x, decimals, comma),
          candidate::texts(x, decimals, comma));
    check("eighteen digits", hex(x), reference::eighteen(x), candidate::eighteen(x));
}

} // namespace texts_of_extended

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

// The uncertainty of the row just corrected, each input's u now and then zero (an exact
// Pe or Me: the propagation's quick way), and the two-digit text of any value and of values
// next to the carries (0.995 x 10^k).
void compareUncertainty(bool diesel, const std::string (&t)[7], bool comma) {
    long double u[9];
    static const long double kTypical[] = {0.5L, 0.1L, 0.05L, 0.01L, 0.01L, 5, 0.1L, 0.4L, 2};
    for (int i = 0; i < 9; ++i)
        u[i] = random64() % 3 == 0 ? 0 : kTypical[i] * near(1, 0.9L);
    const long double Pe = random64() % 5 == 0 ? 0 : near(170, 60);
    const long double Me = random64() % 5 == 0 ? 0 : near(900, 300);
    std::string joined;
    for (const auto& s : t)
        joined += s + ";";
    for (long double x : u)
        joined += hex(x) + ";";
    joined += hex(Pe) + ";" + hex(Me);
    check("uncertainty", joined, reference::uncertainty(diesel, t, u, Pe, Me, comma),
          candidate::uncertainty(diesel, t, u, Pe, Me, comma));
    long double value = anyValue();
    if (random64() % 4 == 0) // 0.99499... to 0.99500... at a power of ten
        value =
            std::pow(10.0L, static_cast<int>(random64() % 50) - 25) *
            (0.995L + static_cast<long double>(static_cast<int>(random64() % 201) - 100) * 1e-19L);
    check("uncertainty text", hex(value), reference::uncertaintyText(value, comma),
          candidate::uncertaintyText(value, comma));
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

        texts_of_extended::compare();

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
        comparePowerChains();
        compareUncertainty(diesel, t, comma);
    }
    std::printf("%ld rounds, %ld differences\n", rounds, failures);
    std::printf("%ld power chains within 2^-42 of a midpoint, %ld of them taken the quick way\n",
                craftedInsideTheBand, quickInsideTheBand);
    return failures == 0 && quickInsideTheBand == 0 ? 0 : 1;
}
