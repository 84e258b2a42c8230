#include "trigger/record/ClauseTime.h"

#include <cmath>

namespace {

uint64_t Power1000(int unit) {
  uint64_t f = 1;
  for (int i = 0; i < unit; ++i) f *= 1000;
  return f;
}

int ClampUnit(int unit) { return unit < 0 ? 0 : (unit > 3 ? 3 : unit); }

}  // namespace

namespace ClauseTime {

uint64_t ToNanoseconds(double shown, int unit) {
  if (!(shown > 0)) return 0;
  const double thousandths = std::round(shown * 1000.0);
  if (thousandths >= 1.8e19) return UINT64_MAX;
  const uint64_t t = uint64_t(thousandths);
  const uint64_t f = Power1000(ClampUnit(unit));
  // t x f / 1000 without overflow for every value the editor can show.
  if (f == 1) return t / 1000;
  const uint64_t g = f / 1000;
  if (t > UINT64_MAX / g) return UINT64_MAX;
  return t * g;
}

double ToNanosecondsF(double shown, int unit) {
  if (!(shown > 0)) return 0;
  return std::round(shown * 1000.0) * double(Power1000(ClampUnit(unit))) / 1000.0;
}

void FromNanoseconds(uint64_t ns, double* shown, int* unit) {
  uint64_t whole = ns;
  uint64_t divisor = 1;
  int u = 0;
  while (whole >= 1000 && u < 3) {
    whole /= 1000;
    divisor *= 1000;
    ++u;
  }
  if (shown) *shown = double(ns) / double(divisor);
  if (unit) *unit = u;
}

}  // namespace ClauseTime
