// The operations through which the main window, the Save As machinery and
// the file loaders drive an LA page; most forward to the waveform area or
// the capture controller.
#include "core/DisplayFonts.h"
#include "la/page/LaSubWindow.h"

#include "la/settings/LaCursorMeas.h"

#include "core/pagefile/zQDataStream.h"
#include "decode/LaDecodeReport.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/wfm/WfmDataStore.h"
#include "la/waveform/WaveformArea.h"
#include "pages/PageHost.h"
#include "widgets/ZqTableView.h"

#include <QCoreApplication>
#include <QTableView>

#include <unistd.h>

namespace {
// Options indexes the page reacts to.
constexpr int kOptLabelHeight = 0;
constexpr int kOptFirstColumn = 11;
constexpr int kOptLastColumn = 14;
constexpr int kOptReportTimestamp = 16;
constexpr int kOptReportCursors = 17;
constexpr int kOptReportCursorFont = 19;

qint64 SystemFreeMemoryKiB() {
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long size = sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? qint64(pages) * size / 1024 : 0;
}
}  // namespace

XRN_LaCapture* LaSubWindow::CaptureController() const { return capture_.get(); }

QString LaSubWindow::WindowTitle() const {
  QString path = FilePath();
  path.replace('/', '\\');
  const QString name = path.split('\\', Qt::KeepEmptyParts).last();
  return tr("Logic Analyzer-%1%2").arg(name, IsModified() ? QStringLiteral("*") : QString());
}

// A capture in progress (its controller and conversion own the store) or a
// decode.
bool LaSubWindow::IsBusy() const {
  return capturing_ || exporting_ || capture_->IsRunning() || area_->IsDecodeRunning() || ReportsBusy();
}

qint64 LaSubWindow::GetSampleRate() const {
  const XRN_LaCapture* capture = CaptureController();
  return capture ? qint64(capture->GetDataSampleRate()) : SampleRateHz;
}

qint64 LaSubWindow::GetPeakSampleRate() const {
  const XRN_LaCapture* capture = CaptureController();
  if (!capture || !capture->IsLoggingMode()) return GetSampleRate();
  return qint64(qMax(capture->GetSampleRate(true), capture->GetSampleRate(false)));
}

qint64 LaSubWindow::GetMinSampleRate() const {
  const XRN_LaCapture* capture = CaptureController();
  return capture && capture->IsTimeStampMode() ? 10000000 : 10000;
}

void LaSubWindow::ApplyEnvSettings(const QList<int>& codes) {
  for (int code : codes) {
    if (code == kOptLabelHeight) {
      area_->RecalcLayout(false);
    } else if (code >= kOptFirstColumn && code <= kOptLastColumn) {
      area_->ReloadColumnOptions();
    } else if (code == kOptReportTimestamp) {
      if (auto* report = qobject_cast<LaDecodeReport*>(ReportView()->Model()))
        report->UpdateTimestampMode(nullptr, 0);
    } else if (code == kOptReportCursors || code == kOptReportCursorFont) {
      ReportView()->tableView()->viewport()->update();
    } else if (code == DisplayFontChangeCode) {
      ReportView()->tableView()->setFont(GetDisplayFont(5));
      cursorMeas_->SetValueFont(GetDisplayFont(5));
      area_->ApplyDisplayFonts();
    } else if (code == LaCursorMeas::kUnitCountOption) {
      cursorMeas_->UpdateUnitCount();
    }
  }
}

void LaSubWindow::ReallocateWfmMemory(int count) {
  // 64-bit arithmetic: a few hundred million records of several bytes
  // overflow an int.
  const qint64 recordBytes = area_->DataStore()->recordBytes;
  const qint64 neededMiB = (qint64(qMax(0, count)) * (recordBytes + 8)) >> 20;
  const qint64 availableKiB = AvailableMemoryKiB ? AvailableMemoryKiB() : SystemFreeMemoryKiB();
  area_->ReallocateWfmList(availableKiB / 1024 < neededMiB);
}

void LaSubWindow::ClearWaveform() { area_->onClearWaveformEx(); }

void LaSubWindow::ForceStopDecode() { area_->onForceStopDecode(); }

void LaSubWindow::SetContentEnabled(bool fEnable) { area_->setEnabled(fEnable); }

void LaSubWindow::SetProgress(int iProgress) {
  if (PageHost* host = Host()) host->SetFileJobProgress(iProgress);
  QCoreApplication::processEvents();
}

void LaSubWindow::OnCheckTimer() {
  if (capturing_) return;
  StopCheckTimer();
  if (IsModified()) {
    m_baSettingsSnapshot.clear();
  } else if (!loaded_ && !IsBusy()) {
    QByteArray settings;
    bool written = false;
    {
      zQDataStream stream(&settings, QIODevice::WriteOnly);
      written = SaveSettingsToStream(&stream) && stream.Close();
    }
    if (written) {
      // An empty snapshot (a new page, or one emptied while the page was
      // modified) has nothing to compare with: it becomes the baseline
      // instead of marking an unchanged page modified on every check.
      if (m_fRebaseline || m_baSettingsSnapshot.isEmpty()) {
        m_baSettingsSnapshot = settings;
        if (!area_->IsDecodeRunning()) m_fRebaseline = false;
      } else if (settings != m_baSettingsSnapshot) {
        emit sig_DataChange();
        SetModified(true);
      }
    }
  }
  StartCheckTimer();
}
