#pragma once

#include "la/files/DG_EXPORT_OPTION.h"
#include "la/files/DG_LABEL_RECORD.h"

#include <QList>
#include <QString>
#include <QThread>

#include <atomic>

class WfmDataStore;

// Runs one generator export off the GUI thread: calls the writer of the
// chosen file kind with the page's capture, lets a GUI timer read the
// progress, and reports the outcome. The labels are copied on the GUI
// thread before the start; the worker never touches the waveform area.
class LaFileConvertThread : public QThread {
  Q_OBJECT
 public:
  enum Kind { kPgVector = 0, kDgPattern = 1, kDgWaveform = 2 };
  // Progress kinds sent to the page.
  static constexpr int kConverting = 23;
  static constexpr int kFinished = 24;
  static constexpr int kFailed = 29;

  LaFileConvertThread(int kind, const QString& path, const WfmDataStore* store,
                      const DG_EXPORT_OPTION& option, const QList<DgLabelSource>& labels,
                      const std::atomic<bool>* abortFlag);

  double Progress() const { return progress_.load(); }
  QString Path() const { return path_; }

 public slots:
  void on_UpdateProgress();

 signals:
  void sig_UpdateSaveProgress(double progress, int kind);
  void sig_UpdateCvtInfo(quint64 startTime, quint64 endTime, quint64 startIndex, quint64 endIndex);
  // The writer wrote no usable file: the path and the reason.
  void sig_ConvertFailed(QString path, QString reason);

 protected:
  void run() override;

 private:
  const int kind_;
  const QString path_;
  const WfmDataStore* store_;
  const DG_EXPORT_OPTION option_;
  const QList<DgLabelSource> labels_;
  const std::atomic<bool>* abort_;
  std::atomic<double> progress_{0.0};
};
