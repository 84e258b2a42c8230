// libFuzzer entry for the import readers: any bytes as the source file of
// the reader chosen at build time (QRX_FUZZ_READER: 0 Agilent CSV, 1 TLA
// vectors, 2 channel-name text, 3 separated digital text, 4 oscilloscope
// header scan). A reader must refuse or read the file without touching
// memory outside its buffers, and every page it would write must hold
// time stamps that only advance.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "device/wfm/WfmDataStore.h"
#include "la/import/DsoChannelSetting.h"
#include "la/import/DsoHeaderScan.h"
#include "la/import/ImportReaders.h"
#include "la/import/cImportConverter.h"

// The fuzz build leaves the page writer out; this stands in for it and
// checks what it would be given.
bool cImportConverter::WritePageFileEx(const QString&, qint64, quint64, const DsoConvertState*, int) {
  const WfmDataStore* store = Store();
  for (qint64 i = 1; i < store->Count(); ++i)
    if (store->TimeStampAt(i) <= store->TimeStampAt(i - 1)) std::abort();
  for (int i = 0; i < m_nLabelCount; ++i)
    for (int k = 0; k < Labels()[i].channelCount; ++k)
      if (Labels()[i].channels[k] < 0 || Labels()[i].channels[k] >= kMaxChannels) std::abort();
  return true;
}

bool cImportConverter::WritePageFile(const QString& path) { return WritePageFileEx(path, 1, 0, nullptr, 0); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const QString path =
      QDir::tempPath() + QStringLiteral("/qrx_import_fuzz_%1.txt").arg(QCoreApplication::applicationPid());
  const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return 0;
  // The first bytes choose the settings of the separated text reader.
  file.write(QRX_FUZZ_READER == 3 && size >= 4 ? bytes.mid(4) : bytes);
  file.close();
  cImportConverter converter(45);
  switch (QRX_FUZZ_READER) {
    case 0:
      ReadAgilentCsv(converter, path, path + ".KWF");
      break;
    case 1:
      ReadTlaVectors(converter, path, path + ".KWF");
      break;
    case 2:
      ReadOtherText(converter, path, path + ".KWF");
      break;
    case 3: {
      DsoChannelSetting s;
      if (size >= 4) {
        s.separator = char(data[0]);
        s.rateRefColumn = int(data[1] % 8) - 1;
        s.intervalPs = qint64(data[2]) * 1000;
        s.startRow = data[3] % 8;
      }
      ReadLaText(converter, path, path + ".KWF", s);
      break;
    }
    default:
      DsoHeaderScan::ScanFile(path);
      break;
  }
  return 0;
}
