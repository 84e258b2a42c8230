#include "la/files/LaLoggerConvertPage.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QThread>

#include "core/ProgramVersion.h"
#include "core/pagefile/PageFileHeader.h"
#include "core/pagefile/PageFileWriter.h"
#include "core/pagefile/zQDataStream.h"
#include "device/capture/XRN_LaCapture.h"
#include "la/page/LaSubWindow.h"
#include "la/waveform/WaveformArea.h"

void LaLoggerConvertPage::PrepareForLogger(qint32 protocolId, qint32 modelCode) {
  page_->PageKind = 1;
  page_->SlotCount = 1;
  page_->ProtocolId = quint32(protocolId);
  page_->VirtualSubWindow::ModelCode = modelCode;
}

bool LaLoggerConvertPage::LoadSettingsFromStream(zQDataStream* stream) {
  bool ok = false;
  auto load = [&] { ok = page_->LoadFromStream(stream, 0); };
  if (QThread::currentThread() == page_->thread())
    load();
  else
    QMetaObject::invokeMethod(page_, load, Qt::BlockingQueuedConnection);
  return ok;
}

int LaLoggerConvertPage::StorageMode() const { return page_->Capture()->GetStorageMode(); }

int LaLoggerConvertPage::LoggerSplitBaseSize(qint32) const {
  // Our logger closes a section wherever its data reaches the split size,
  // on no coarser grid: there is no alignment to check.
  return 0;
}

bool LaLoggerConvertPage::LoadLoggerSection(const QString& sectionFile, bool flag, const QByteArray& settings,
                                            qint64 availableKiB, qint64 startTimeMs) {
  Q_UNUSED(settings);
  WaveformArea* area = page_->Waveform();
  // Memory-mapped lists unless the memory comfortably holds the section.
  const qint64 fileKiB = QFileInfo(sectionFile).size() / 1024;
  area->ReallocateWfmList(!(double(availableKiB) > 1.5 * double(fileKiB)));
  WfmDataStore* store = area->DataStore();
  return page_->Capture()->ImportLoggerFile(sectionFile, store, flag, startTimeMs);
}

bool LaLoggerConvertPage::SavePageFile(const QString& path, std::atomic<bool>* stop) {
  PageFileHeader header;
  header.pageKind = PageFileHeader::kLogicAnalyzer;
  header.slotCount = 1;
  header.protocolId = qint32(page_->ProtocolId);
  header.modelCode = page_->VirtualSubWindow::ModelCode;
  header.programVersion = qint32(ProgramVersionNumber());
  return PageFileWriter::Write(path, header, true, [&](zQDataStream& stream) {
    return page_->SaveToStream(&stream, false, true, -1, -1, stop);
  });
}
