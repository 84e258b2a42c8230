#include "decode/DecoderRegistry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "core/WorkDirectories.h"
#include "core/cEnvFile.h"
#include "core/logging/cSystemLog.h"
#include "decode/DecoderCacheRecord.h"
#include "decode/PluginLibrary.h"

namespace {

QStringList Names;
QStringList DisplayNames;
QStringList Paths;

const char kCacheKeyPrefix[] = "/plugin/x64/";
const char kCacheFileName[] = "DecodeEnv.zqr";

void logSkipped(const QString& path, const char* why) {
  const QByteArray line = "Decoder plug-in skipped: " + path.toUtf8() + ": " + why;
  qWarning().noquote() << line;
  WriteSystemLog(2, line, __LINE__);
}

}  // namespace

const QStringList& DecoderNames() { return Names; }
const QStringList& DecoderDisplayNames() { return DisplayNames; }
const QStringList& DecoderPaths() { return Paths; }

void ClearDecoderRegistry() {
  Names.clear();
  DisplayNames.clear();
  Paths.clear();
}

namespace {
QString PluginFolderOverride;
}  // namespace

void SetDecoderPluginFolder(const QString& folder) { PluginFolderOverride = folder; }

QString DecoderPluginFolder() {
  if (!PluginFolderOverride.isEmpty()) return PluginFolderOverride;
  // Only the program's own folder: a plugin/x64 planted in whatever folder
  // the program was started from must not get its code loaded.
  return QCoreApplication::applicationDirPath() + "/plugin/x64/";
}

void ScanDecoderPlugins(cEnvFile& cache) {
  ClearDecoderRegistry();
  const QString work = GetWorkingDirectory();
  if (work.isEmpty()) return;
  ScanDecoderPluginsIn(cache, work + kCacheFileName, DecoderPluginFolder());
}

void ScanDecoderPluginsIn(cEnvFile& cache, const QString& cacheFile, const QString& pluginFolder) {
  ClearDecoderRegistry();
  cache.Open(cacheFile);

  struct Kept {
    QString key;
    DecoderCacheRecord record;
  };
  std::vector<Kept> kept;
  const QFileInfoList files =
      QDir(pluginFolder)
          .entryInfoList(QStringList{"*.so"}, QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                         QDir::Unsorted);
  for (const QFileInfo& info : files) {
    const QString path = info.absoluteFilePath();
    const QString key = kCacheKeyPrefix + info.fileName();
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      logSkipped(path, "cannot be read");
      continue;
    }
    const qint64 size = file.size();
    file.close();

    DecoderCacheRecord record;
    const bool found = cache.ReadBytes(key, record.data(), DecoderCacheRecord::kSize) == 0;
    if (!found || record.fileSize() != size || record.modifiedMs() != modified || record.name().isEmpty() ||
        record.displayName().isEmpty()) {
      const QString name = ReadPluginName(path);
      if (name.isEmpty()) {
        logSkipped(path, "not a decoder plug-in (no plug-in name)");
        continue;
      }
      QString display = ReadDisplayName(path);
      if (display.isEmpty()) display = name;
      record = DecoderCacheRecord();
      record.setName(name);
      record.setDisplayName(display);
      record.setFileSize(size);
      record.setModifiedMs(modified);
    }
    kept.push_back({key, record});
    DisplayNames << record.displayName();
    Names << record.name();
    Paths << path;
  }

  for (QString& name : Names)
    if (name == "Nand Flash") name = "NAND Flash";

  std::vector<int> order(size_t(Names.size()));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [](int a, int b) {
    return DisplayNames[a].compare(DisplayNames[b], Qt::CaseInsensitive) < 0;
  });
  QStringList names, displays, paths;
  for (int i : order) {
    names << Names[i];
    displays << DisplayNames[i];
    paths << Paths[i];
  }
  Names = names;
  DisplayNames = displays;
  Paths = paths;

  // Rewritten whole, so entries of removed files leave the cache.
  cache.Remove();
  cache.Open(cacheFile);
  for (const Kept& k : kept) cache.WriteBytes(k.key, k.record.data(), DecoderCacheRecord::kSize);
}

int FindDecoderIndex(const QString& name) {
  if (Names.isEmpty()) {
    cEnvFile cache;
    ScanDecoderPlugins(cache);
  }
  for (int i = 0; i < Names.size(); ++i)
    if (Names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  for (int i = 0; i < DisplayNames.size(); ++i)
    if (DisplayNames[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString DisplayNameForDecoder(const QString& name) {
  const int i = FindDecoderIndex(name);
  return i < 0 ? QString() : DisplayNames[i];
}

QString FindDecoderPath(const QString& name) {
  int i = Names.indexOf(name);
  if (i < 0) i = DisplayNames.indexOf(name);
  return i < 0 ? QString() : Paths[i];
}

QString ReadPluginName(const QString& path) {
  PluginLibrary library;
  if (!library.Load(path) || !library.GetPluginInfo) return QString();
  PluginInfoRecord info;
  std::memset(&info, 0, sizeof info);
  if (library.GetPluginInfo(&info) == 0) return QString();
  return QString::fromLatin1(info.name, int(strnlen(info.name, sizeof info.name)));
}

QString ReadDisplayName(const QString& path) {
  PluginLibrary library;
  if (!library.Load(path)) return QString();
  auto getDisplayName = reinterpret_cast<GetDisplayNameFn>(library.Resolve("GetDisplayName"));
  if (!getDisplayName) return QString();
  char text[kPluginDisplayNameBufferSize] = {};
  if (getDisplayName(text) == 0) return QString();
  // Read no further than the buffer even when the plug-in left no terminator.
  return QString::fromLatin1(text, int(strnlen(text, sizeof text - 1)));
}

int PluginChannelCount(const QString& path) {
  PluginLibrary library;
  if (!library.Load(path) || !library.GetPluginInfo) return 0;
  PluginInfoRecord info;
  std::memset(&info, 0, sizeof info);
  library.GetPluginInfo(&info);
  return info.channelCount;
}

bool QuickSetupForDecoder(const QString& decoderName, PluginQuickSetInfo* out) {
  if (decoderName.compare("SDIO", Qt::CaseInsensitive) == 0) {
    out->channelCount = 6;
    out->thresholdMv = 800;
    out->sampleRate = 0;
    return true;
  }
  PluginLibrary library;
  if (!library.Load(FindDecoderPath(decoderName))) return false;
  if (auto quickSet = reinterpret_cast<GetQuickSetInfoFn>(library.Resolve("GetQuickSetInfo"))) {
    out->entryCount = 0;
    out->channelCount = kPluginQuickSetRequestTag;
    quickSet(out);
    return true;
  }
  if (library.GetPluginInfo) {
    PluginInfoRecord info;
    std::memset(&info, 0, sizeof info);
    library.GetPluginInfo(&info);
    out->channelCount = info.channelCount;
    out->thresholdMv = 1600;
    out->sampleRate = 0;
    return true;
  }
  return false;
}
