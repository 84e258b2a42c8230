#pragma once

#include <QtGlobal>
#include <cmath>
#include <limits>

// Double to integer conversions that truncate toward zero like a C cast but
// never leave the target's range: out-of-range values saturate and NaN gives
// 0, so a corrupt or absurd value from a file or a user cannot trigger
// undefined behaviour in the formatters and parsers.
template <typename Int>
Int SaturatingCast(double value) {
  if (std::isnan(value)) return 0;
  constexpr double low = static_cast<double>(std::numeric_limits<Int>::min());
  // The largest double below 2^(bits-1): max() itself rounds up to 2^(bits-1).
  const double high = std::nextafter(-low, 0.0);
  if (value <= low) return std::numeric_limits<Int>::min();
  if (value >= high) return std::numeric_limits<Int>::max();
  return static_cast<Int>(value);
}
