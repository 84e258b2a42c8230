#pragma once

#include "core/ProgramConfig.h"
#include "ProgramFolder.h"

// A ProgramFolder that the program's configuration is read from while the
// object lives.
class ConfiguredFolder : public ProgramFolder {
 public:
  ConfiguredFolder() { SetProgramConfigFolder(path()); }
  ~ConfiguredFolder() { SetProgramConfigFolder(QString()); }
};
