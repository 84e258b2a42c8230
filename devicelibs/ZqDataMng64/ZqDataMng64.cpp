#include "ZqDataMng64.h"

#include <memory>

#include "cFwInfoCollect.h"

namespace {

// One reader per process, from library load to unload. The settings are read
// when the library loads.
cFwInfoCollect& reader() {
  static cFwInfoCollect instance(
      fwpack::cipherSettings(),
      std::make_unique<FwOverrideList>(fwpack::overrideListPath(), fwpack::overrideLogPath()));
  return instance;
}

}  // namespace

void Init() {}
void Close() {}
int FW_Init(const char* packName) { return reader().Init(packName); }
int FW_Close() { return reader().Close(); }
int FW_GetModeNum() { return reader().GetModeNum(); }
int FW_GetIndex(uint32_t uniqueId) { return reader().GetIndex(uniqueId); }
uint32_t FW_GetUniqueID(int index) { return reader().GetUniqueID(index); }
int FW_GetName(int index, char* out) { return reader().GetName(index, out); }
int FW_GetType(int index) { return reader().GetType(index); }
int FW_GetCodeSize(int index) { return reader().GetCodeSize(index); }
int FW_GetCode(int index, uint8_t* out) { return reader().GetCode(index, out); }
int FW_GetDemoSize(int index) { return reader().GetDemoSize(index); }
int FW_GetDemoData(int index, uint8_t* out) { return reader().GetDemoData(index, out); }
int FW_GetNomalFreq(int index, uint32_t* out) { return reader().GetNomalFreq(index, out); }
int FW_GetNomalFreqSize(int index) { return reader().GetNomalFreqSize(index); }
int FW_GetNomalChMode(int index, char* out) { return reader().GetNomalChMode(index, out); }
int FW_GetNomalChModeSize(int index) { return reader().GetNomalChModeSize(index); }
int FW_GetTrFreq(int index, uint32_t* out) { return reader().GetTrFreq(index, out); }
int FW_GetTrFreqSize(int index) { return reader().GetTrFreqSize(index); }
int FW_GetTrChMode(int index, char* out) { return reader().GetTrChMode(index, out); }
int FW_GetTrChModeSize(int index) { return reader().GetTrChModeSize(index); }
int FW_GetTrigList(int index, const char** out) { return reader().GetTrigList(index, out); }
int FW_GetTrigListSize(int index) { return reader().GetTrigListSize(index); }
int FW_GetFWFileFullPath(char* out) { return reader().GetFWFileFullPath(out); }
