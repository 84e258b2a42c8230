#pragma once
// Times typed on the trigger pages: a decimal number in a unit (1 ns, 2 us,
// 3 ms, 4 s; other indexes count as ns) read exactly into whole ns, and the
// ns shown back in the unit with three decimals. The text is read digit by
// digit, so "1.001" us is 1001 ns and not the 1000 ns a binary fraction
// would truncate to.
#include <QString>
#include <cstdint>

namespace TriggerTimeText {

enum class Status { Ok, Invalid, Negative, TooLarge };

struct Parsed {
  Status status = Status::Invalid;
  uint64_t ns = 0;  // valid with Ok
};

// A unit index outside 1..4 is 1.
int NormalizeUnit(int unit);
uint64_t UnitFactor(int unit);
// "ns", "us", "ms" or "s".
QString UnitText(int unit);

// Optional blanks and sign, digits with an optional decimal point; digits
// below one ns are dropped. "-0" is 0. Values of 2^63 ns and more are TooLarge.
Parsed Parse(const QString& text, int unit);
// ns in the unit with three decimals ("10.000" for 10000 ns in us).
QString Format(uint64_t ns, int unit);

}  // namespace TriggerTimeText
