#include "la/files/LaFileConvertThread.h"

#include "la/files/WriteDgPatternFile.h"
#include "la/files/WriteDgWaveformFile.h"
#include "la/files/WritePgVectorFile.h"

LaFileConvertThread::LaFileConvertThread(int kind, const QString& path, const WfmDataStore* store,
                                         const DG_EXPORT_OPTION& option, const QList<DgLabelSource>& labels,
                                         const std::atomic<bool>* abortFlag)
    : kind_(kind), path_(path), store_(store), option_(option), labels_(labels), abort_(abortFlag) {}

void LaFileConvertThread::on_UpdateProgress() { emit sig_UpdateSaveProgress(progress_.load(), kConverting); }

void LaFileConvertThread::run() {
  DG_CONVERT_INFO info;
  QString error;
  bool ok = false;
  switch (kind_) {
    case kPgVector:
      ok = WritePgVectorFile(path_, *store_, option_, &progress_, abort_, &info, &error);
      break;
    case kDgPattern:
      ok = WriteDgPatternFile(path_, *store_, option_, &progress_, abort_, &info, &error);
      break;
    case kDgWaveform:
      ok = WriteDgWaveformFile(path_, *store_, option_, &progress_, abort_, &info,
                               BuildDgLabelRecords(labels_), &error);
      break;
    default:
      error = tr("Unknown file kind.");
      break;
  }
  if (!ok) {
    emit sig_UpdateSaveProgress(0.0, kFailed);
    emit sig_ConvertFailed(path_, error);
    return;
  }
  emit sig_UpdateSaveProgress(0.0, kFinished);
  emit sig_UpdateCvtInfo(info.startTime, info.endTime, info.startIndex, info.endIndex);
}
