#pragma once

#include <QString>

namespace DsoStackV2 {

// The settings step of the acquisition cycle of the maker's own
// oscilloscopes.
class ITelvoCycleSettings {
 public:
  virtual ~ITelvoCycleSettings() = default;
  virtual bool Apply(QString* errorText) = 0;
};

}  // namespace DsoStackV2
