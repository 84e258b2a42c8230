#include "la/import/ImportTextFields.h"

#include <cctype>
#include <cmath>

namespace ImportTextFields {

bool StartsWithNoCase(const char* text, const char* key) {
  for (; *key; ++text, ++key) {
    if (!*text || std::tolower(uchar(*text)) != std::tolower(uchar(*key))) return false;
  }
  return true;
}

double PsPerUnit(const char* field, const char* end, double withoutUnit) {
  for (const char* p = field; p < end && *p; ++p) {
    if (*p != 's' && *p != 'S') continue;
    if (p == field) return 1e12;
    switch (std::tolower(uchar(p[-1]))) {
      case 'p':
        return 1;
      case 'n':
        return 1e3;
      case 'u':
        return 1e6;
      case 'm':
        return 1e9;
      default:
        return 1e12;
    }
  }
  return withoutUnit;
}

quint64 ToPs(double ps) {
  if (!std::isfinite(ps) || ps <= 0) return 0;
  if (ps >= 9.2e18) return 0;
  return quint64(std::llround(ps));
}

}  // namespace ImportTextFields
