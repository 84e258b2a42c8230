#pragma once

#include <QDialog>

struct CURSOR_INFO;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

// "DG/PG File Export Setting Wizard": two pages in which the user picks the
// target model, file, range, channel remapping and repeat option, then the
// working frequency, the idle conversion and the waveform conversion. It
// stores nothing but the recent export names; the page reads the getters
// after acceptance.
class PGVExpWizard : public QDialog {
  Q_OBJECT
 public:
  // The working frequencies offered, highest first (Hz).
  static const quint64 kWorkFrequencies[21];

  PGVExpWizard(qint64 sampleRate, const CURSOR_INFO* cursors, QWidget* parent = nullptr);

  QString FileName() const;
  quint64 RangeStartTime() const;
  quint64 RangeEndTime() const;
  quint64 WorkFrequency() const;
  bool IsSlowerSpeed() const;
  int ModelChannelCount() const;
  int ResourceLimit() const;
  int IdleThreshold() const;
  bool IsRepeat() const;
  bool IsTimestampMode() const;
  int RemapOffset() const;
  int ModelCode() const;
  bool IsDgvFormat() const;
  bool IsDgwFormat() const;
  int ModelRow() const;

 private slots:
  void on_bnNext_clicked();
  void on_bnPrevious_clicked();
  void on_bnCancel_clicked();
  void on_bnBrowse_clicked();
  void on_cbWorkFreq_currentIndexChanged(int index);
  void on_PGModelSelChanged(int row);
  void on_ConvertMethodChanged();

 private:
  void BuildForm();
  void FillWorkFrequencies(int row);
  void UpdateModelInfo(int row);
  void UpdateWorkFrequencyState();
  void UpdateButtons();
  quint64 CursorTime(int choice) const;

  qint64 sampleRate_;
  const CURSOR_INFO* cursors_;
  QStackedWidget* stackedWidget;
  QComboBox* cbModel;
  QLabel* lbModelInfo;
  QComboBox* cbFileDir;
  QPushButton* bnBrowse;
  QComboBox* cbRangeStart;
  QComboBox* cbRangeEnd;
  QLabel* lbChRemap;
  QFrame* lineChRemap;
  QComboBox* cbChRemapping;
  QCheckBox* ckRepeat;
  QLabel* lbModelSelected;
  QLabel* lbSampleRate;
  QComboBox* cbWorkFreq;
  QRadioButton* raNoIdleCmp;
  QRadioButton* raTimestamp;
  QRadioButton* raUseIdleCmp;
  QSpinBox* spIdleConv;
  QLabel* lbIdleCvt;
  QLabel* lbCmdResource;
  QRadioButton* raRealSample;
  QRadioButton* raSlowerSig;
  QLabel* lbConvertInfo;
  QPushButton* bnPrevious;
  QPushButton* bnNext;
  QPushButton* bnCancel;
};
