#include "device/wfm/SWFilterFiles.h"

#include "core/PathUtil.h"
#include "core/WorkDirectories.h"
#include "device/wfm/WfmDataStore.h"

#include <QCoreApplication>

namespace {

QString StoreKey(const WfmDataStore* store) {
  return QString::number(QCoreApplication::applicationPid()) + "-" +
         QString::number(store ? store->serial : 0);
}

}  // namespace

namespace SWFilterFiles {

qint64 BlockSamples(int bytesPerSample) { return bytesPerSample > 0 ? 1048576 / bytesPerSample : 0; }

QString RawBlockPath(const WfmDataStore* store, qint64 block) {
  return NormalizePath(GetWorkTempDirectory() + QString("SWFilter%1-%2.bin").arg(StoreKey(store)).arg(block));
}

QString FilteredBlockPath(const WfmDataStore* store, qint64 block) {
  return NormalizePath(GetWorkTempDirectory() + QString("SWFilter%1_%2.bin").arg(StoreKey(store)).arg(block));
}

}  // namespace SWFilterFiles
