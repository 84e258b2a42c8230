#include "dso/link/VisaLibrary.h"

#include "dso/link/VisaLibraryFiles.h"

namespace {

template <typename T>
void bind(QLibrary& library, const char* name, T* function) {
  *function = reinterpret_cast<T>(library.resolve(name));
}

}  // namespace

bool VisaLibrary::IsLoaded() const {
  return library_.isLoaded() && viOpenDefaultRM && viOpen && viClose && viRead && viWrite;
}

bool VisaLibrary::Load(const QStringList& candidates) {
  if (IsLoaded()) return true;
  for (const QString& candidate : candidates) {
    const QString name = candidate.trimmed();
    if (name.isEmpty()) continue;
    // Only the stand-in file of a known name, by absolute path from the
    // program's folder: never a search of the library path or the current
    // directory.
    const QString path = VisaLibraryPath(name);
    if (path.isEmpty()) continue;
    library_.setFileName(path);
    if (!library_.load()) continue;
    if (Resolve()) {
      libraryName_ = name;
      return true;
    }
    library_.unload();
    clear();
  }
  clear();
  return false;
}

bool VisaLibrary::Resolve() {
  bind(library_, "viOpenDefaultRM", &viOpenDefaultRM);
  bind(library_, "viFindRsrc", &viFindRsrc);
  bind(library_, "viFindNext", &viFindNext);
  bind(library_, "viOpen", &viOpen);
  bind(library_, "viClose", &viClose);
  bind(library_, "viSetAttribute", &viSetAttribute);
  bind(library_, "viRead", &viRead);
  bind(library_, "viWrite", &viWrite);
  bind(library_, "viFlush", &viFlush);
  bind(library_, "viClear", &viClear);
  bind(library_, "viSetBuf", &viSetBuf);
  return viOpenDefaultRM && viFindRsrc && viFindNext && viOpen && viClose && viRead && viWrite;
}

void VisaLibrary::clear() {
  viOpenDefaultRM = nullptr;
  viFindRsrc = nullptr;
  viFindNext = nullptr;
  viOpen = nullptr;
  viClose = nullptr;
  viSetAttribute = nullptr;
  viRead = nullptr;
  viWrite = nullptr;
  viFlush = nullptr;
  viClear = nullptr;
  viSetBuf = nullptr;
  libraryName_.clear();
}
