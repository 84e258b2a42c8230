#pragma once

#include <QString>
#include <QStringList>

// One VISA runtime the user can choose for a brand: its id, the label shown
// and its library names (Windows names, mapped by VisaLibraryFiles).
struct DsoVisaRuntime {
  const char* id;
  const char* label;
  QStringList dllNames;
};
