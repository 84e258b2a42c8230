#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <atomic>

class BatchConvertThread;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

// "Batch Report Save Dialog": the list of captures, the output folder and
// the report options; starts the batch report worker, shows its progress
// and, at the end, its errors or the finish. While the dialog exists the
// program is in viewer mode, so that building hidden pages queries no
// device. Closing it while a run is under way stops the run and waits for
// the worker.
class BatchConvertDlg : public QDialog {
  Q_OBJECT
 public:
  explicit BatchConvertDlg(QWidget* parent = nullptr);
  ~BatchConvertDlg() override;

  bool IsBusy() const { return busy_; }
  QString ErrorText() const { return errorText_; }
  // The files as the list shows them.
  QStringList Captures() const;
  void AddCaptures(const QStringList& paths);

 public slots:
  void on_bnSelDir_clicked();
  void on_bnSelFile_clicked();
  void on_bnRemoveSel_clicked();
  void on_bnMoveUp_clicked();
  void on_bnMoveDown_clicked();
  void on_bnSelOutputDir_clicked();
  void on_bnSelTemplateFile_clicked();
  void on_bnOK_clicked();
  void on_bnStop_clicked();
  void on_bnCancel_clicked();
  void on_BatchFinished();
  void onProgressTimer();
  void on_UpdateProgress(int iFileIdx, int iStep, int iDecodeIdx, int iChCount, double dbProgress);
  void onUpdateUI();
  void on_listFile_currentRowChanged(int currentRow);
  void on_AddFileSepActionClicked(QAction* pAction);
  void on_Error(int iErrorCode, QString strFile);

 signals:
  void sig_RequestProgressUpdate();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void BuildForm();
  void SetBusy(bool busy);
  // Stops a running worker and waits for it, serving the GUI calls it
  // makes meanwhile.
  void StopAndJoin();

  QString filter_;
  QTimer timer_;
  QMenu* separatorMenu_ = nullptr;
  std::atomic<bool> stop_{false};
  QString errorText_;
  bool savedViewerMode_ = false;
  bool busy_ = false;
  bool closing_ = false;
  QPointer<BatchConvertThread> worker_;

  QListWidget* listFile_ = nullptr;
  QPushButton* bnSelDir_ = nullptr;
  QPushButton* bnSelFile_ = nullptr;
  QPushButton* bnRemoveSel_ = nullptr;
  QPushButton* bnMoveUp_ = nullptr;
  QPushButton* bnMoveDown_ = nullptr;
  QComboBox* cbOutputDir_ = nullptr;
  QToolButton* bnSelOutputDir_ = nullptr;
  QRadioButton* raFileExtCsv_ = nullptr;
  QRadioButton* raFileExtTxt_ = nullptr;
  QRadioButton* raUseOwnSetting_ = nullptr;
  QRadioButton* raUseTemplate_ = nullptr;
  QComboBox* cbTemplateFile_ = nullptr;
  QPushButton* bnSelTemplateFile_ = nullptr;
  QCheckBox* ckOneFile_ = nullptr;
  QLabel* lbFileSeparate_ = nullptr;
  QLineEdit* edFileSeperator_ = nullptr;
  QToolButton* bnAddSepSyntax_ = nullptr;
  QCheckBox* ckSaveTimeCol_ = nullptr;
  QCheckBox* ckSaveHeader_ = nullptr;
  QProgressBar* pbProgress_ = nullptr;
  QPushButton* bnOK_ = nullptr;
  QPushButton* bnStop_ = nullptr;
  QPushButton* bnCancel_ = nullptr;
};
