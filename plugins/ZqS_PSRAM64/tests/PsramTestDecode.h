#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <vector>

#include "PluginMsgInfo.h"
#include "PsramApi.h"
#include "PsramLatencyTable.h"
#include "PsramSettings.h"
#include "PsramTestBus.h"
#include "TempDir.h"

struct PsramItem {
  int64_t time;
  uint32_t word;
  uint32_t Type() const { return word >> 28; }
};

// A working folder of its own, named to the plug-in as the host does, with
// the latency file text given (or the default one written by the decode).
class PsramFolder {
 public:
  explicit PsramFolder(const char* params = nullptr) {
    const QByteArray path = QDir(dir.path()).absolutePath().toLocal8Bit() + "/";
    char folder[kPluginWorkDirBufferSize] = {};
    qstrncpy(folder, path.constData(), sizeof folder);
    SetMsgInfo(kMsgWorkDirectory, folder);
    if (params) {
      QFile file(ParamsPath());
      file.open(QIODevice::WriteOnly);
      file.write(params);
    }
  }
  ~PsramFolder() { ResetMsgInfoStore(); }
  QString ParamsPath() const { return QDir(dir.path()).filePath("S_PSRAM_Params.csv"); }
  TempDir dir;
};

inline void BindPsram(PsramTestBus& bus, _PLUGINCFG& cfg) {
  bus.Finish();
  bus.capture.Bind(cfg, 200000000);
  DefaultSettings(&cfg);
}

inline std::vector<PsramItem> PsramItems(const _PLUGINCFG& cfg, int32_t count) {
  std::vector<PsramItem> items;
  for (int32_t i = 0; i <= count && count > 0; ++i)
    items.push_back({int64_t(cfg.resultPositions[i]), uint32_t(cfg.resultValues[i])});
  return items;
}
