#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
class VirtualSubWindow;

// The "Save Waveform" dialog of Save As: file format, file name, the range
// to save and the save options. The LA form offers eleven formats and a
// range between the buffer ends or shown cursors; the PA form the page
// file only, with a range of record numbers. The last choices are kept per
// form in the user's settings file, recent names per format.
class SaveAsSettingDlg : public QDialog {
  Q_OBJECT
 public:
  struct Format {
    const char* text;
    const char* recentCategory;
    const char* extension;
    const char* browseFilter;  // null: the list text
  };
  static constexpr int kFormatCount = 11;
  static const Format& FormatAt(int index);
  // The estimate as shown: above 1 GiB the size in GiB with three
  // significant digits and "GB"; empty (hidden) otherwise.
  static QString EstimateText(qint64 bytes);
  // The path as saved: the format's extension appended unless the name
  // already ends with it (letter case counts).
  static QString PathWithExtension(const QString& name, int format);

  // PA form.
  SaveAsSettingDlg(int recordCount, const QString& fileName, QWidget* parent = nullptr);
  // LA form; cursorFlags: the 26 shown flags of cursors A..Z; page (may be
  // null) gives the size estimates.
  SaveAsSettingDlg(const bool* cursorFlags, const QString& fileName, QWidget* parent = nullptr,
                   VirtualSubWindow* page = nullptr);

  // After Accepted.
  QString ResultPath() const { return resultPath_; }
  int FileType() const { return fileType_; }
  int RangeStart() const { return rangeStart_; }
  int RangeEnd() const { return rangeEnd_; }
  bool IncludeHeader() const { return includeHeader_; }
  bool IncludeTime() const { return includeTime_; }
  bool UseSeconds() const { return useSeconds_; }
  bool IncludeTimeUnit() const { return includeTimeUnit_; }
  bool SettingsOnly() const { return settingsOnly_; }
  // SAVE_AS_OPTION's flag word of the chosen options.
  int OptionFlags() const;
  QString SettingsFilePath() const { return settingsFile_; }

 private slots:
  void on_bnBrowse_clicked();
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_cbFileType_currentIndexChanged(int index);
  void on_cbRangeStart_currentIndexChanged(int index);
  void on_cbRangeEnd_currentIndexChanged(int index);
  void on_cbFileDir_currentTextChanged(const QString& text);
  void on_bnLast_clicked();

 private:
  void BuildForm();
  void LoadRecentNames(bool initial);
  void UpdateOptionView();

  bool paForm_;
  int recordCount_ = 0;
  QString fileName_;
  QString settingsFile_;
  VirtualSubWindow* page_ = nullptr;
  bool building_ = true;

  QComboBox* cbFileType_ = nullptr;
  QLabel* lbEstSizeTitle_ = nullptr;
  QLabel* lbEstSize_ = nullptr;
  QComboBox* cbFileDir_ = nullptr;
  QToolButton* bnBrowse_ = nullptr;
  QLabel* edSaveRangeTxt_ = nullptr;
  QLabel* edRangeStartTxt_ = nullptr;
  QLineEdit* edRangeStart_ = nullptr;
  QComboBox* cbRangeStart_ = nullptr;
  QLabel* edRangeEndTxt_ = nullptr;
  QLineEdit* edRangeEnd_ = nullptr;
  QComboBox* cbRangeEnd_ = nullptr;
  QWidget* wdSaveOption_ = nullptr;
  QCheckBox* ckIncludeHeader_ = nullptr;
  QCheckBox* ckIncludeTime_ = nullptr;
  QCheckBox* ckUseTimeS_ = nullptr;
  QCheckBox* ckIncludeTimeUnit_ = nullptr;
  QCheckBox* ckSaveSettingOnly_ = nullptr;
  QPushButton* bnLast_ = nullptr;
  QPushButton* bnOK_ = nullptr;
  QPushButton* bnCancel_ = nullptr;

  QString resultPath_;
  int fileType_ = 0;
  int rangeStart_ = 0;
  int rangeEnd_ = 0;
  bool includeHeader_ = true;
  bool includeTime_ = true;
  bool useSeconds_ = false;
  bool includeTimeUnit_ = false;
  bool settingsOnly_ = false;
};
