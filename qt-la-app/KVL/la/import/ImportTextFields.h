#pragma once

#include <QtGlobal>

// Small text helpers shared by the import readers; all work on
// zero-terminated 8-bit text.
namespace ImportTextFields {

// Case-insensitive "text begins with key".
bool StartsWithNoCase(const char* text, const char* key);
// Picoseconds per unit of a time field that ends at end: the two letters
// before its first 's' or 'S' ("ps", "ns", "us", "ms"; anything else
// seconds). withoutUnit is returned when the field holds no 's'.
double PsPerUnit(const char* field, const char* end, double withoutUnit);
// A duration in picoseconds, 0 for a negative, not finite or too large one.
quint64 ToPs(double ps);

}  // namespace ImportTextFields
