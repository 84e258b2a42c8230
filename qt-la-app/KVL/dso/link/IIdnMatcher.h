#pragma once

#include <QString>

// Tells whether an instrument's trimmed "*IDN?" answer belongs to the
// expected instrument; the devices implement it.
class IIdnMatcher {
 public:
  virtual ~IIdnMatcher() = default;
  virtual bool Matches(const QString& idn) = 0;
};
