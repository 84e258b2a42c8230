#include "FwPackLibrary.h"

#include <dlfcn.h>

#include <QLibrary>
#include <QString>

#include "zqplatform/Process.h"

namespace {

template <typename T>
void resolve(QLibrary& library, const char* name, T& entry) {
  entry = reinterpret_cast<T>(library.resolve(name));
}

}  // namespace

FwPackLibrary::FwPackLibrary() = default;
FwPackLibrary::~FwPackLibrary() = default;

const char* PackFileForFamily(int family) {
  switch (family) {
    case 1:
      return "QwFwPack.bin";
    case 3:
      return "VnFwPack.bin";
    case 4:
      return "MSFwPack.bin";
    case 11:
      return "PXFwPack.bin";
    default:
      return "LAFwPack.bin";
  }
}

std::string RunLibraryFolder() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&RunLibraryFolder), &info) == 0 || !info.dli_fname) return {};
  const std::string path = info.dli_fname;
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool LoadFwPackLibrary(FwPackLibrary& w) {
  if (w.library && w.library->isLoaded()) return false;
  w.library = std::make_unique<QLibrary>();
  bool loaded = false;
  for (const std::string& folder : {zqplatform::executableDirectory(), RunLibraryFolder()}) {
    if (folder.empty()) continue;
    w.library->setFileName(QString::fromStdString(folder + "/libZqDataMng64.so"));
    if ((loaded = w.library->load())) break;
  }
  if (!loaded) return false;
  QLibrary& l = *w.library;
  resolve(l, "FW_Init", w.FW_Init);
  resolve(l, "FW_Close", w.FW_Close);
  resolve(l, "FW_GetModeNum", w.FW_GetModeNum);
  resolve(l, "FW_GetUniqueID", w.FW_GetUniqueID);
  resolve(l, "FW_GetIndex", w.FW_GetIndex);
  resolve(l, "FW_GetName", w.FW_GetName);
  resolve(l, "FW_GetCode", w.FW_GetCode);
  resolve(l, "FW_GetCodeSize", w.FW_GetCodeSize);
  resolve(l, "FW_GetDemoData", w.FW_GetDemoData);
  resolve(l, "FW_GetDemoSize", w.FW_GetDemoSize);
  resolve(l, "FW_GetType", w.FW_GetType);
  resolve(l, "FW_GetNomalFreq", w.FW_GetNomalFreq);
  resolve(l, "FW_GetNomalFreqSize", w.FW_GetNomalFreqSize);
  resolve(l, "FW_GetNomalChMode", w.FW_GetNomalChMode);
  resolve(l, "FW_GetNomalChModeSize", w.FW_GetNomalChModeSize);
  resolve(l, "FW_GetTrFreq", w.FW_GetTrFreq);
  resolve(l, "FW_GetTrFreqSize", w.FW_GetTrFreqSize);
  resolve(l, "FW_GetTrChMode", w.FW_GetTrChMode);
  resolve(l, "FW_GetTrChModeSize", w.FW_GetTrChModeSize);
  resolve(l, "FW_GetTrigList", w.FW_GetTrigList);
  resolve(l, "FW_GetTrigListSize", w.FW_GetTrigListSize);
  resolve(l, "FW_GetFWFileFullPath", w.FW_GetFWFileFullPath);
  resolve(l, "Init", w.Init);
  resolve(l, "Close", w.Close);
  if (w.Init) w.Init();
  return true;
}

bool UnloadFwPackLibrary(FwPackLibrary& w) {
  if (w.Close) w.Close();
  if (w.library && w.library->isLoaded()) {
    w.library->unload();
    w.FW_Init = nullptr;
    w.FW_Close = nullptr;
    w.FW_GetModeNum = nullptr;
    w.FW_GetUniqueID = nullptr;
    w.FW_GetIndex = nullptr;
    w.FW_GetName = nullptr;
    w.FW_GetCode = nullptr;
    w.FW_GetCodeSize = nullptr;
    w.FW_GetDemoData = nullptr;
    w.FW_GetDemoSize = nullptr;
    w.FW_GetType = nullptr;
    w.FW_GetNomalFreq = nullptr;
    w.FW_GetNomalFreqSize = nullptr;
    w.FW_GetNomalChMode = nullptr;
    w.FW_GetNomalChModeSize = nullptr;
    w.FW_GetTrFreq = nullptr;
    w.FW_GetTrFreqSize = nullptr;
    w.FW_GetTrChMode = nullptr;
    w.FW_GetTrChModeSize = nullptr;
    w.FW_GetTrigList = nullptr;
    w.FW_GetTrigListSize = nullptr;
    w.FW_GetFWFileFullPath = nullptr;
    w.Init = nullptr;
    w.Close = nullptr;
  }
  return false;
}
