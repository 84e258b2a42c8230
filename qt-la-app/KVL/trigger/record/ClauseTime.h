#pragma once
// Times of the state-machine trigger editor: a value shown with three
// decimals in "ns", "us", "ms" or "s" (unit index 0..3) and the nanoseconds
// stored for it. The shown value is taken in thousandths first, so 0.001 us
// is 1 ns and not the 0.999... that multiplying the double gives.
#include <cstdint>

namespace ClauseTime {

// Nanoseconds of a shown value; negative values count as 0, values beyond
// the 64-bit range stop at its top.
uint64_t ToNanoseconds(double shown, int unit);
// The same for occurrence times, which may hold fractions of a ns.
double ToNanosecondsF(double shown, int unit);
// The unit in which a stored time is shown: divided by 1000 while it is at
// least 1000, never past "s".
void FromNanoseconds(uint64_t ns, double* shown, int* unit);

}  // namespace ClauseTime
