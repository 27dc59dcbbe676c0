#pragma once
// Powers stored into a single, as the correction factor stores them: the bits
// of storeSingle over today's x87 chain (power.h), got the quick way whenever
// they are certain.
//
// Every figure depends on a power chain only through the single it is stored
// into. The chain is approximated in double with a proven error bound; when
// the approximation lies farther from every rounding boundary of the singles
// than both its own and the x87 chain's error bounds together, the x87 chain
// rounds to the same single, and that single is taken. Otherwise (about one
// chain in 2^15), and for any input outside a plain range, the x87 chain runs
// as it always has, faults and all.

#include <optional>

#include "extended.h"

namespace calc {

// Taken by reference: a term passed by value is copied in 16-byte parts from
// its two 10-byte stores, and each copy waits for the stores to reach the cache.
struct PowerTerm {
    Extended base;
    Extended exponent;
};

// storeSingle(power(a) * power(b)), the first power taken first: the same bits
// and the same faults.
Single storedPowerProduct(const PowerTerm& a, const PowerTerm& b);
// storeSingle(power(a) * factor): the same bits and faults.
Single storedPowerTimes(const PowerTerm& a, Extended factor);
// storeSingle(power(a)): the same bits and faults.
Single storedPower(const PowerTerm& a);

// The parts, for their tests.
namespace power_chain {

// A term the quick way takes: base in [2^-8, 2^8] and an exponent of at most
// 4 in magnitude that is not whole, both as doubles. power() then takes
// exp(e * ln b) without a fault, and |e * log2 b| <= 32.
bool plainTerm(double base, double exponent);
// log2(x) for x in [2^-8, 2^8], absolute error below 2^-48.
double log2Approximation(double x);
// 2^z for |z| <= 512, relative error below 2^-50.
double exp2Approximation(double z);
// The quick chain itself: the single of factor * b1^e1 * ..., when every
// term is plain and the single certain; otherwise none.
std::optional<Single> quickSingle(const PowerTerm* terms, int count, Extended factor);
// The single nearest to any value within 2^-40 (relative) of `approximation`,
// when there is one, and it is a normal single well inside the range
// ([2^-100, 2^100]); otherwise none.
std::optional<Single> certainSingle(double approximation);

} // namespace power_chain

} // namespace calc
