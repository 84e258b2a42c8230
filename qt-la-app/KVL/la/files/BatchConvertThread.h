#pragma once

#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

#include "la/files/BatchConvertParam.h"

class LaSubWindow;

// Batch decode reports: loads each capture of a list (page files, and
// legacy ".law" files through their converter) into a hidden LA page,
// decodes every decoder row with the page's own decode path and saves the
// row's decode report into the output folder, one file per capture and
// row or one file per decoder joining all captures. The hidden page lives
// on the GUI thread and is touched only there: the worker runs its steps
// through blocking calls into the GUI thread and waits there for the
// decodes, so a plug-in's decoder never runs beside another decode of the
// same decoder state (the host gives every row its own library instance).
// The owner keeps the stop flag alive until the thread has finished.
class BatchConvertThread : public QThread {
  Q_OBJECT
 public:
  enum ErrorCode { kInternalError = 0, kTemplateOpenError = 1, kFileOpenError = 2, kDecodeError = 3 };
  enum Stage { kLoading = 0, kDecoding = 1, kSaving = 2, kFinished = 3 };
  // Converts a legacy capture into a page file; false when it failed. The
  // LAW converter unless another is set (tests).
  using LegacyConverter = std::function<bool(const QString& source, const QString& target)>;
  static void SetLegacyConverter(LegacyConverter converter);
  static bool IsLegacyCapture(const QString& path);

  // GUI thread: copies the job and builds the hidden page.
  BatchConvertThread(const BatchConvertParam& job, const std::atomic<bool>* stop, QObject* parent = nullptr);
  ~BatchConvertThread() override;

  // The report's file base of a capture: its file name after the last
  // folder separator, up to and including the last "." (cap1.KWF: "cap1.").
  static QString ReportBase(const QString& capturePath);
  // Separator text of the joined file: "\n" becomes a line feed, and
  // "%FileName%" the capture's path.
  static QString SeparatorText(const QString& separator, const QString& capturePath);

 public slots:
  // Emits sig_UpdateProgress with the current state (GUI thread).
  void onRequestProgressUpdate();

 signals:
  void sig_UpdateProgress(int iFileIdx, int iStep, int iDecodeIdx, int iChCount, double dbProgress);
  void sig_Error(int iErrorCode, QString strFileName);

 protected:
  void run() override;

 private:
  struct DecoderRow;
  struct Snapshot;
  struct Report;
  bool Stopped() const { return stop_ && stop_->load(); }
  // Runs fn on the GUI thread and waits for it.
  void OnGui(const std::function<void()>& fn);
  QString FreeConvertedName(const QString& lawPath) const;
  QString UniqueReportPath(const QString& path);
  bool DecodeRow(int row, Report* report);
  void JoinReports();

  BatchConvertParam job_;
  const std::atomic<bool>* stop_;
  std::unique_ptr<LaSubWindow> page_;
  std::unique_ptr<Snapshot> template_;
  QStringList removeAtEnd_;
  QStringList reportPaths_;  // written this run, for the numbered names
  struct Group {
    QString decoder;
    QStringList parts;
    QStringList captures;
  };
  std::vector<Group> groups_;
  std::atomic<int> fileIndex_{0};
  std::atomic<int> stage_{kLoading};
  std::atomic<int> decodeIndex_{1};
  std::atomic<int> decodeCount_{0};
};
