// A page file written for another device family: its settings come from
// the family reader, which reads the whole file by itself.
#include "la/page/LaSubWindow.h"

#include "la/files/WaveFileLoader.h"
#include "la/waveform/WaveformArea.h"

bool LaSubWindow::ReadForeignBody() {
  fileError_.clear();
  reportProgress_ = true;
  WaveFileLoader loader;
  if (!loader.Load(FilePath())) {
    fileError_ = loader.Error();
    return false;
  }
  ReportProgress(1000);
  zoomSel_ = loader.zoomMode;
  ProtocolId = quint32(loader.pageValue1);
  StoredItem5 = loader.pageValue2;
  DeviceItem5 = loader.pageValue2;
  VirtualSubWindow::ModelCode = loader.pageValue3;
  StoredProgramVersion = quint32(loader.programVersion);
  SlotCount = qBound(1, loader.deviceCount, int(kMaxSlots));
  for (int i = 0; i < kMaxSlots; ++i)
    FileSerial[i] = i < loader.pageStrings.size() ? loader.pageStrings.at(i) : QString();
  area_->onLoadForeignLAW(&loader);
  generated_ = false;
  dataChanged_ = true;
  loaded_ = true;
  ReportProgress(9500);
  return true;
}
