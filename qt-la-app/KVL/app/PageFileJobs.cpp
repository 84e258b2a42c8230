#include "app/PageFileJobs.h"

#include "core/ProgramVersion.h"
#include "pages/VirtualSubWindow.h"
#include "core/pagefile/PageFileHeader.h"
#include "core/pagefile/PageFileWriter.h"
#include "core/pagefile/zQDataStream.h"

namespace PageFileJobs {

PageFileHeader HeaderOfPage(const VirtualSubWindow& page, int forcedKind) {
  PageFileHeader header;
  header.pageKind = forcedKind != 0 ? forcedKind : page.PageKind;
  header.slotCount = qBound(1, page.SlotCount, VirtualSubWindow::kMaxSlots);
  for (int i = 0; i < VirtualSubWindow::kMaxSlots; ++i) header.serials[i] = page.SlotSerial[i];
  header.protocolId = qint32(page.ProtocolId);
  header.deviceItem5 = page.DeviceItem5;
  header.modelCode = page.ModelCode;
  header.programVersion = qint32(ProgramVersionNumber());
  return header;
}

bool SavePageFile(VirtualSubWindow* page, const QString& path, std::atomic<bool>* forceStop) {
  if (!page) return false;
  const bool ok = PageFileWriter::Write(path, HeaderOfPage(*page, 0), true, [&](zQDataStream& stream) {
    return page->SaveToStream(&stream, false, true, -1, -1, forceStop);
  });
  if (ok) page->NeverStored = false;
  return ok;
}

bool SavePageSettingsFile(VirtualSubWindow* page, const QString& path) {
  if (!page) return false;
  const bool ok = PageFileWriter::Write(path, HeaderOfPage(*page, 0), true, [&](zQDataStream& stream) {
    return page->SaveSettingsToStream(&stream);
  });
  if (ok) {
    page->SetFilePath(path, page->PageNumber);
    page->NeverStored = false;
  }
  return ok;
}

bool SavePageFileRange(VirtualSubWindow* page, const QString& path, int rangeStart, int rangeEnd) {
  if (!page) return false;
  const bool ok = PageFileWriter::Write(
      path, HeaderOfPage(*page, 0), true,
      [&](zQDataStream& stream) {
        return page->SaveToStream(&stream, false, false, rangeStart, rangeEnd, nullptr) && !page->CancelLoad;
      },
      // Only a cancelled body can fail here once the stream itself wrote
      // well (a write error always discards the file).
      page->KeepPartial);
  return ok && !page->CancelLoad;
}

}  // namespace PageFileJobs
