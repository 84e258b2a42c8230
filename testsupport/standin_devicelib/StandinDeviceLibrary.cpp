// A stand-in for the device run library, for tests of the program's binding
// and start-up: it exports the entries the start-up uses, answers like a
// library with no analyzer attached (or QRX_STANDIN_DEVICES devices), and
// notes every call in the file named by QRX_STANDIN_JOURNAL.
#include <time.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ZqLARunCodes.h"
#include "ZqLARunEntryList.h"

#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

// The signatures of the run library's entry list: a stand-in entry that
// differs from them does not compile.
#define STANDIN_DECLARE(kind, result, name, parameters, arguments, missing) \
  STANDIN_EXPORT result name parameters;
ZQLARUN_BOUND_ENTRIES(STANDIN_DECLARE)
#undef STANDIN_DECLARE

namespace {

SystemLogCallback logCallback = nullptr;

void journal(const std::string& line) {
  const char* path = std::getenv("QRX_STANDIN_JOURNAL");
  if (!path || !*path) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

}  // namespace

STANDIN_EXPORT void paSetSystemLogCallback(SystemLogCallback callback) {
  logCallback = callback;
  journal(callback ? "paSetSystemLogCallback set" : "paSetSystemLogCallback cleared");
}

STANDIN_EXPORT bool Init(int32_t familyType) {
  journal("Init " + std::to_string(familyType));
  if (logCallback) logCallback(6, "Stand-in device library initialised", __LINE__);
  return true;
}

STANDIN_EXPORT bool Close() {
  journal("Close");
  return true;
}

STANDIN_EXPORT intptr_t paInit() {
  journal("paInit");
  return 0;
}

STANDIN_EXPORT intptr_t paInitExt(uint64_t windowHandle) {
  journal(std::string("paInitExt ") + (windowHandle != 0 ? "handle" : "null"));
  return 0;
}

STANDIN_EXPORT intptr_t paClose() {
  journal("paClose");
  return 1;
}

STANDIN_EXPORT void paViewerMode(int32_t flag) { journal("paViewerMode " + std::to_string(flag)); }

STANDIN_EXPORT int32_t paDevQueryCnt() {
  const char* count = std::getenv("QRX_STANDIN_DEVICES");
  const int32_t n = count ? std::atoi(count) : 0;
  journal("paDevQueryCnt " + std::to_string(n));
  return n;
}

STANDIN_EXPORT void SetLang(int32_t language) { journal("SetLang " + std::to_string(language)); }

STANDIN_EXPORT bool paEnableDL_FW(bool enable) {
  journal(std::string("paEnableDL_FW ") + (enable ? "1" : "0"));
  return true;
}

// Model information of the stand-in devices: every device is a model 222
// (QRX_STANDIN_MODEL replaces the code) with serial "SIM<index>".
STANDIN_EXPORT int64_t paDevQueryID() { return 0; }

STANDIN_EXPORT bool paDevGetModelInfo(int32_t device, int32_t item, void* out, int32_t) {
  const char* model = std::getenv("QRX_STANDIN_MODEL");
  const int32_t code = model ? std::atoi(model) : 222;
  switch (item) {
    case zqlarun::kInfoModelDescription:
      std::snprintf(static_cast<char*>(out), 16, "STANDIN-%d", code);
      return true;
    case zqlarun::kInfoSerialText:
      std::snprintf(static_cast<char*>(out), 32, "SIM%d", device);
      return true;
    case zqlarun::kInfoModelCode:
      *static_cast<int32_t*>(out) = code;
      return true;
    case zqlarun::kInfoUsbLinkType:
    case zqlarun::kInfoModelFlags:
      *static_cast<int32_t*>(out) = 0;
      return true;
    case zqlarun::kInfoStackMode: {
      // QRX_STANDIN_STACKABLE: a bit per device index that can be stacked.
      const char* mask = std::getenv("QRX_STANDIN_STACKABLE");
      *static_cast<int32_t*>(out) = mask && device >= 0 && device < 31 ? (std::atoi(mask) >> device) & 1 : 0;
      return true;
    }
    default:
      return false;
  }
}

// Device slots: a connected slot answers paIsConnectDev and paGetInfo; a
// demonstration model on it can run the protocol analyzer unless
// QRX_STANDIN_NO_PA is 1.
namespace {
bool slotConnected[32] = {};
int32_t slotModel[32] = {};
bool validSlot(int32_t slot) { return slot >= 0 && slot < 32; }
}  // namespace

STANDIN_EXPORT bool paConnectDev(int32_t slot, int32_t device, int32_t) {
  journal("paConnectDev " + std::to_string(slot) + " " + std::to_string(device));
  // QRX_STANDIN_CONNECT_FAILS=1: the analyzers are gone (after a resume).
  const char* fails = std::getenv("QRX_STANDIN_CONNECT_FAILS");
  if (fails && std::atoi(fails) == 1) return false;
  if (validSlot(slot)) slotConnected[slot] = true;
  return true;
}

STANDIN_EXPORT bool paDisConnectDev(int32_t slot, bool) {
  journal("paDisConnectDev " + std::to_string(slot));
  if (validSlot(slot)) slotConnected[slot] = false;
  return true;
}

STANDIN_EXPORT int32_t paIsConnectDev(int32_t slot) {
  return validSlot(slot) && slotConnected[slot] ? 1 : -1;
}

STANDIN_EXPORT bool paSetDemoModel(int32_t slot, int32_t model, int32_t family) {
  journal("paSetDemoModel " + std::to_string(slot) + " " + std::to_string(model) + " " +
          std::to_string(family));
  if (!validSlot(slot) || !slotConnected[slot]) return false;
  slotModel[slot] = model;
  return true;
}

STANDIN_EXPORT bool paGetInfo(int32_t slot, int32_t item, void* buffer) {
  if (!validSlot(slot) || !slotConnected[slot] || !buffer) return false;
  auto* value = static_cast<int32_t*>(buffer);
  if (item == zqlarun::kInfoMainListCount) {
    const char* noPa = std::getenv("QRX_STANDIN_NO_PA");
    *value = noPa && *noPa == '1' ? 0 : 1;
    return true;
  }
  if (item == zqlarun::kInfoModelCode) {
    *value = slotModel[slot];
    return true;
  }
  return false;
}

STANDIN_EXPORT bool paSelectProtocol(int32_t, uint32_t id) {
  journal("paSelectProtocol " + std::to_string(id));
  return true;
}

STANDIN_EXPORT bool paSetLAThresholdEx(int32_t, int32_t millivolts, uint32_t pod) {
  journal("paSetLAThresholdEx " + std::to_string(millivolts) + " " + std::to_string(pod));
  return true;
}

// The logger file reader and the three repair entries (which the real run
// library does not export). QRX_STANDIN_LOG_DAMAGE: the code reported for
// every ".log" file (unset: all files intact); QRX_STANDIN_LOG_REPAIR_FAIL:
// the error code of a failing repair (unset: the repair copies the file);
// QRX_STANDIN_LOG_REPAIR_MS: how long a repair takes.
namespace {

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

bool EndsWithLog(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return tail == ".log";
}

}  // namespace

STANDIN_EXPORT bool laLogInit(int32_t slot) {
  journal("laLogInit " + std::to_string(slot));
  return true;
}

STANDIN_EXPORT bool laLogClose(int32_t slot) {
  journal("laLogClose " + std::to_string(slot));
  return true;
}

STANDIN_EXPORT bool laLogIsCorrupted(const char* path, int32_t* code) {
  const int damage = EnvInt("QRX_STANDIN_LOG_DAMAGE", -1);
  if (!path || damage < 0 || !EndsWithLog(path)) return false;
  if (code) *code = damage;
  return true;
}

STANDIN_EXPORT bool laLogRepair(const char* source, const char* target, int32_t* errorCode,
                                double* progress) {
  const int ms = EnvInt("QRX_STANDIN_LOG_REPAIR_MS", 0);
  if (ms > 0) {
    struct timespec t = {ms / 1000, long(ms % 1000) * 1000000L};
    nanosleep(&t, nullptr);
  }
  const int fail = EnvInt("QRX_STANDIN_LOG_REPAIR_FAIL", 0);
  if (fail != 0) {
    if (errorCode) *errorCode = fail;
    return false;
  }
  FILE* in = source ? std::fopen(source, "rb") : nullptr;
  FILE* out = in && target ? std::fopen(target, "wb") : nullptr;
  bool ok = in && out;
  char buffer[4096];
  size_t n = 0;
  while (ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0) ok = std::fwrite(buffer, 1, n, out) == n;
  if (in) std::fclose(in);
  if (out) ok = std::fclose(out) == 0 && ok;
  if (progress) *progress = 1.0;
  if (!ok && errorCode) *errorCode = 5;
  journal(std::string("laLogRepair ") + (ok ? "ok" : "failed"));
  return ok;
}

STANDIN_EXPORT void laLogRepairErrMsg(int32_t* errorCode, char* buffer, int32_t* size) {
  if (!buffer || !size || *size <= 0) return;
  std::snprintf(buffer, size_t(*size), "Stand-in repair error %d", errorCode ? *errorCode : 0);
}
