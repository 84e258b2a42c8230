// Save As exports of an LA page: the cursor indexes become times and the
// waveform area writes the file. These run on the file job's worker
// thread; they touch the page's data, never its widgets.
#include "la/page/LaSubWindow.h"

#include "device/capture/XRN_LaCapture.h"
#include "la/waveform/WaveformArea.h"
#include "pages/PageHost.h"

void LaSubWindow::CursorRange(int start, int end, quint64* startTs, quint64* endTs) const {
  // A range end is a cursor letter's code (65..90, the Save Waveform
  // dialog) or a 1-based cursor index; anything else is that buffer end.
  auto cursorIndex = [](int value) {
    if (value >= 'A' && value <= 'Z') return value - 'A';
    if (value >= 1 && value <= CURSOR_INFO::kCount) return value - 1;
    return -1;
  };
  *startTs = *endTs = ~quint64(0);
  const int a = cursorIndex(start), b = cursorIndex(end);
  const LPCURSOR_INFO cursors = area_->Cursors();
  if (a >= 0) *startTs = quint64(qMax<qint64>(0, cursors->time[a]));
  if (b >= 0) *endTs = quint64(qMax<qint64>(0, cursors->time[b]));
  if (a >= 0 && b >= 0 && *endTs < *startTs) std::swap(*startTs, *endTs);
}

bool LaSubWindow::RunExport(const std::function<bool(int*, quint64, quint64, const std::atomic<bool>*)>& job,
                            int start, int end) {
  quint64 a = 0, b = 0;
  CursorRange(start, end, &a, &b);
  fileError_.clear();
  int progress = 0;
  if (PageHost* host = Host()) host->SetFileJobProgress(0);
  area_->SetKeepUnfinishedFile(KeepPartial);
  const bool ok = job(&progress, a, b, &CancelLoad);
  if (!ok) fileError_ = area_->LastFileError();
  if (PageHost* host = Host()) host->SetFileJobProgress(10000);
  return ok;
}

bool LaSubWindow::SaveTransText(const QString& path, int start, int end, int flags) {
  const quint64 rate = quint64(GetSampleRate());
  return RunExport(
      [&](int* p, quint64 a, quint64 b, const std::atomic<bool>* stop) {
        return area_->onSaveTransText(path, p, a, b, rate, flags, stop);
      },
      start, end);
}

bool LaSubWindow::SaveSampleText(const QString& path, int start, int end, int flags) {
  const quint64 rate = quint64(GetSampleRate());
  const bool state = capture_->IsStateMode();
  return RunExport(
      [&](int* p, quint64 a, quint64 b, const std::atomic<bool>* stop) {
        return state ? area_->onSaveStateText(path, p, a, b, rate, flags, stop)
                     : area_->onSaveSampleText(path, p, a, b, rate, flags, stop);
      },
      start, end);
}

bool LaSubWindow::SaveMatlabFile(const QString& path, int start, int end, int flags) {
  const quint64 rate = quint64(GetSampleRate());
  const bool state = capture_->IsStateMode();
  return RunExport(
      [&](int* p, quint64 a, quint64 b, const std::atomic<bool>* stop) {
        return area_->onSaveMatlabFile(path, p, a, b, rate, flags, state, stop);
      },
      start, end);
}

bool LaSubWindow::SaveBinFile(const QString& path, int start, int end, int flags) {
  const quint64 rate = quint64(GetSampleRate());
  const bool state = capture_->IsStateMode();
  return RunExport(
      [&](int* p, quint64 a, quint64 b, const std::atomic<bool>* stop) {
        return area_->onSaveBinFile(path, p, a, b, rate, flags, state, stop);
      },
      start, end);
}

bool LaSubWindow::SaveTrBinFile(const QString& path, int start, int end, int width, int flags) {
  const bool state = capture_->IsStateMode();
  return RunExport(
      [&](int* p, quint64 a, quint64 b, const std::atomic<bool>* stop) {
        return area_->onSaveTrBinFile(path, p, a, b, quint64(width), flags, state, stop);
      },
      start, end);
}

bool LaSubWindow::SaveVCDFile(const QString& path, int start, int end, int flags) {
  const quint64 rate = quint64(GetSampleRate());
  const bool state = capture_->IsStateMode();
  return RunExport(
      [&](int* p, quint64 a, quint64 b, const std::atomic<bool>* stop) {
        return area_->onSaveVCDFile(path, p, a, b, rate, flags, state, stop);
      },
      start, end);
}

qint64 LaSubWindow::EstimateTransFileSize(int start, int end) const {
  quint64 a = 0, b = 0;
  CursorRange(start, end, &a, &b);
  return area_->GetEstimateTransFileSize(qint64(a), qint64(b), GetSampleRate());
}

qint64 LaSubWindow::EstimateSampleFileSize(int start, int end) const {
  quint64 a = 0, b = 0;
  CursorRange(start, end, &a, &b);
  return capture_->IsStateMode() ? area_->GetEstimateStateFileSize(qint64(a), qint64(b), GetSampleRate())
                                 : area_->GetEstimateSampleFileSize(qint64(a), qint64(b), GetSampleRate());
}

qint64 LaSubWindow::EstimateMatlabFileSize(int start, int end) const {
  quint64 a = 0, b = 0;
  CursorRange(start, end, &a, &b);
  return area_->GetEstimateMatlabFileSize(qint64(a), qint64(b), GetSampleRate(), capture_->IsStateMode());
}

qint64 LaSubWindow::EstimateBinFileSize(int start, int end) const {
  quint64 a = 0, b = 0;
  CursorRange(start, end, &a, &b);
  return area_->GetEstimateBinFileSize(qint64(a), qint64(b), GetSampleRate(), capture_->IsStateMode());
}
