// The LA page's body in page files and in its swap file.
//
// Page-file body:
//   qint64 version date (20181225), qint64 zoom-window mode
//   the waveform area's section (labels, cursors, samples, decoders, notes)
//   the capture controller's settings block
//   the cursor measurement section (qint32 mode, qint32 count, count pairs)
//   qint32 report kind
//   tagged records (qint32 tag, qint32 byte count, byte array), then 65536
// Swap file (uncompressed): the area's parked sample block.
#include "la/page/LaSubWindow.h"

#include <QMutexLocker>
#include <QTemporaryFile>
#include <QtEndian>
#include <array>
#include <cstring>

#include "core/WorkDirectories.h"
#include "core/pagefile/zQDataStream.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/wfm/WfmDataStore.h"
#include "la/settings/LaCursorMeas.h"
#include "la/waveform/WaveformArea.h"
#include "pages/PageHost.h"

namespace {

constexpr qint64 kOldestBodyVersion = 20150918;
// A tagged record longer than this is damage, not data.
constexpr qint32 kMaxTaggedBytes = 1 << 20;
constexpr qint32 kTriggerTextTag = 259;
// The measurement report's rows and User Info texts.
constexpr qint32 kMeasReportTag = 260;
// The customized report's columns and the widths the user gave them.
constexpr qint32 kCustomReportTag = 261;
constexpr qint32 kLayoutMark = 0x20240219;

bool StreamOk(const zQDataStream* s) { return s->status() == QDataStream::Ok; }

void WriteTagged(zQDataStream* s, qint32 tag, const QByteArray& bytes) {
  *s << tag << qint32(bytes.size()) << bytes;
}

}  // namespace

void LaSubWindow::ReportProgress(int value) {
  // Only file jobs report: the page check also writes settings bodies.
  if (!reportProgress_) return;
  if (PageHost* host = Host()) host->SetFileJobProgress(qBound(0, value, 10000));
}

QByteArray LaSubWindow::LayoutBlock() const {
  QMutexLocker lock(&dataLock_);
  if (!pendingLayout_.isEmpty()) return pendingLayout_;
  std::array<uchar, kLayoutBytes> bytes{};
  uchar* b = bytes.data();
  const QRect g = layoutGeometry_;
  const qint32 rect[4] = {g.left(), g.top(), g.right(), g.bottom()};
  for (int i = 0; i < 4; ++i) qToLittleEndian<qint32>(rect[i], b + 4 * i);
  qToLittleEndian<qint32>((layoutToolBarShown_ ? 1 : 0) | (layoutMaximized_ ? 2 : 0), b + 16);
  qToLittleEndian<qint32>(0, b + 20);  // the page has no splitter panes
  qToLittleEndian<qint32>(kLayoutMark, b + 64);
  return QByteArray(reinterpret_cast<const char*>(b), kLayoutBytes);
}

bool LaSubWindow::SaveToStream(zQDataStream* stream, bool swap, bool whole, int start, int end,
                               std::atomic<bool>* forceStop) {
  if (swap) return SwapOut(whole);
  if (whole) start = end = -1;
  return WriteBody(stream, true, start, end, forceStop);
}

bool LaSubWindow::SaveSettingsToStream(zQDataStream* stream) {
  return WriteBody(stream, false, -1, -1, nullptr);
}

bool LaSubWindow::WriteBody(zQDataStream* stream, bool withData, qint64 first, qint64 last,
                            std::atomic<bool>* forceStop) {
  if (!stream) return false;
  fileError_.clear();
  reportProgress_ = withData;
  ReportProgress(0);
  *stream << kBodyVersion << zoomSel_;
  // Cursors (letter codes or 1-based indexes; else the buffer ends) pick
  // the stretch to keep.
  quint64 startTs = ~quint64(0), endTs = ~quint64(0);
  if (withData) CursorRange(int(first), int(last), &startTs, &endTs);
  int progress = 0;
  bool stop = false;
  // A filtered capture is saved as captured, from the filter's raw blocks.
  const int filtered = int(qMin<qint64>(capture_->SWFilteredSampleCount(), 0x7FFFFFFF));
  const bool ok = area_->onSaveLAW(stream, !withData, &progress, startTs, endTs, filtered, &stop);
  // A stopped job leaves an incomplete body: the save fails.
  if (!ok || (forceStop && *forceStop) || CancelLoad) {
    fileError_ = ok ? tr("The save was stopped.") : area_->LastFileError();
    return false;
  }
  ReportProgress(progress);
  capture_->SaveSettings(*stream, &progress, !withData);
  cursorMeas_->SaveSettings(*stream);
  *stream << qint32(0);  // report kind: none
  WriteTagged(stream, kLayoutTag, LayoutBlock());
  const QByteArray trigger = capture_->ImportedTriggerJson();
  if (!trigger.isEmpty()) WriteTagged(stream, kTriggerTextTag, trigger);
  QByteArray measBlock;
  {
    QMutexLocker lock(&dataLock_);
    measBlock = measBlock_;
  }
  if (!measBlock.isEmpty()) WriteTagged(stream, kMeasReportTag, measBlock);
  QByteArray custBlock;
  {
    QMutexLocker lock(&dataLock_);
    custBlock = custRptBlock_;
  }
  if (!custBlock.isEmpty()) WriteTagged(stream, kCustomReportTag, custBlock);
  *stream << kEndTag;
  ReportProgress(9500);
  if (!StreamOk(stream)) {
    fileError_ = tr("The page could not be written.");
    return false;
  }
  return true;
}

bool LaSubWindow::LoadFromStream(zQDataStream* stream, int mode) {
  if (!stream) return false;
  if (mode != 0) return ReadSwap(stream);
  if (ForeignFamily) return ReadForeignBody();
  return ReadBody(stream);
}

bool LaSubWindow::ReadBody(zQDataStream* stream) {
  fileError_.clear();
  reportProgress_ = true;
  qint64 version = 0;
  *stream >> version;
  if (!StreamOk(stream) || version < kOldestBodyVersion || version > kBodyVersion) {
    fileError_ = tr("The page body is not a logic analyzer page.");
    return false;
  }
  qint64 zoom = -1;
  if (version == 20150923) {
    qint32 z = 0;
    *stream >> z;
    zoom = z;
  } else if (version > 20150923) {
    *stream >> zoom;
  }
  ReportProgress(1000);
  int progress = 1000;
  bool stop = false;
  // The file is the page's whole content: a body without samples (a
  // settings file) leaves no earlier capture behind. The store's lock
  // keeps a paint out meanwhile.
  area_->DataStore()->Clear();
  if (!area_->onLoadLAW(stream, &progress, &stop) || stop || CancelLoad) {
    fileError_ = area_->LastFileError();
    return false;
  }
  ReportProgress(progress);
  if (!capture_->LoadSettings(*stream, &progress)) {
    fileError_ = tr("The capture settings are damaged.");
    return false;
  }
  cursorMeas_->LoadSettings(*stream);
  QByteArray layout;
  if (version >= 20180716) {
    qint32 kind = 0;
    *stream >> kind;
    while (StreamOk(stream) && !stream->atEnd()) {
      qint32 tag = 0, length = 0;
      *stream >> tag;
      if (tag == kEndTag) break;
      QByteArray bytes;
      *stream >> length;
      if (StreamOk(stream) && length >= 0 && length <= kMaxTaggedBytes) *stream >> bytes;
      if (!StreamOk(stream) || length < 0 || length > kMaxTaggedBytes || bytes.size() != length) {
        fileError_ = tr("A tagged record of the page is damaged.");
        return false;
      }
      if (tag == kLayoutTag) {
        // Missing bytes keep the empty rectangle 0, 0, -1, -1.
        std::array<uchar, kLayoutBytes> block{};
        qToLittleEndian<qint32>(-1, block.data() + 8);
        qToLittleEndian<qint32>(-1, block.data() + 12);
        std::memcpy(block.data(), bytes.constData(), size_t(qMin(length, kLayoutBytes)));
        layout = QByteArray(reinterpret_cast<const char*>(block.data()), kLayoutBytes);
      } else if (tag == kTriggerTextTag) {
        capture_->SetImportedTriggerJson(bytes);
      } else if (tag == kMeasReportTag) {
        QMutexLocker lock(&dataLock_);
        pendingMeasBlock_ = bytes;
      } else if (tag == kCustomReportTag) {
        QMutexLocker lock(&dataLock_);
        pendingCustRptBlock_ = bytes;
        pendingCustRptFormat_ = kBodyVersion;
      }
    }
    if (!StreamOk(stream)) {
      fileError_ = tr("The page body is damaged.");
      return false;
    }
  }
  zoomSel_ = zoom;
  {
    QMutexLocker lock(&dataLock_);
    pendingLayout_ = layout;
  }
  generated_ = false;
  dataChanged_ = true;
  loaded_ = true;
  ReportProgress(9500);
  return true;
}

bool LaSubWindow::SetPageActive(bool active, bool swap, bool keep) {
  const bool changed = VirtualSubWindow::SetPageActive(active, swap, keep);
  if (!changed || keep || !swap) return false;
  if (active) {
    if (!swappedOut_) return false;
    const bool ok = SwapIn();
    ScheduleRefresh();
    return ok;
  }
  if (capturing_) return false;  // a running capture keeps its samples
  return SwapOut(true);
}

bool LaSubWindow::SwapOut(bool release) {
  if (swappedOut_) return true;
  if (!swapFile_) {
    swapFile_ = std::make_unique<QTemporaryFile>(MakeWorkTempFileName());
    if (!swapFile_->open()) {
      swapFile_.reset();
      return false;
    }
    swapFile_->close();
  }
  if (dataChanged_) {
    if (!swapFile_->open()) return false;
    swapFile_->resize(0);
    zQDataStream stream(swapFile_.get());
    // The samples stay until the whole block is on disk: a failed write
    // (full disk) leaves the page as it was, with its data in memory.
    bool ok = area_->SaveSWFilterData(&stream, false, nullptr, false);
    ok = stream.Close() && ok;
    ok = swapFile_->flush() && swapFile_->error() == QFileDevice::NoError && ok;
    swapFile_->close();
    if (!ok) {
      fileError_ = tr("The page could not be parked in its swap file.");
      return false;
    }
    dataChanged_ = false;
  }
  if (release) {
    area_->onClearWaveformEx();
    swappedOut_ = true;
  }
  return true;
}

bool LaSubWindow::SwapIn() {
  if (!swapFile_ || !swapFile_->open()) return false;
  zQDataStream stream(swapFile_.get());
  const bool ok = ReadSwap(&stream);
  stream.Close();
  swapFile_->close();
  return ok;
}

bool LaSubWindow::ReadSwap(zQDataStream* stream) {
  int progress = 1000;
  if (!area_->LoadSampleData(stream, &progress)) {
    fileError_ = area_->LastFileError();
    return false;
  }
  swappedOut_ = false;
  area_->OnCaptureStored();
  return true;
}
