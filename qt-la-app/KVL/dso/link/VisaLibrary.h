#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>

#include "VisaLayer.h"

// A VISA implementation bound by name at run time. The library stays
// loaded for the life of the process once it has served: destroying the
// binding does not unload it.
class VisaLibrary {
 public:
  // Loads the first candidate that loads and supplies the required calls;
  // true at once when one is bound already.
  bool Load(const QStringList& candidates);
  // Binds the eleven calls; true when the seven required ones are there.
  bool Resolve();
  bool IsLoaded() const;
  QString LibraryName() const { return libraryName_; }

  ViOpenDefaultRMFn viOpenDefaultRM = nullptr;
  ViFindRsrcFn viFindRsrc = nullptr;
  ViFindNextFn viFindNext = nullptr;
  ViOpenFn viOpen = nullptr;
  ViCloseFn viClose = nullptr;
  ViSetAttributeFn viSetAttribute = nullptr;
  ViReadFn viRead = nullptr;
  ViWriteFn viWrite = nullptr;
  ViFlushFn viFlush = nullptr;
  ViClearFn viClear = nullptr;
  ViSetBufFn viSetBuf = nullptr;

 private:
  void clear();

  QLibrary library_;
  QString libraryName_;
};
