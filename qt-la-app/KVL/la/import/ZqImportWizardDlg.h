#pragma once

#include <QDialog>
#include <QItemSelection>
#include <QModelIndex>
#include <QString>

#include <array>
#include <functional>
#include <memory>

#include "la/import/DsoChannelSetting.h"

class QStandardItem;
class QStandardItemModel;
class cImportConverter;
struct ZqImportWizardForm;

// The import wizard: a capture recorded by another instrument becomes a
// page file (".KWF") beside its source, which the main window then opens
// as a new page. Page 0 picks the format and the file; page 1 gathers up
// to twelve oscilloscope text files; page 2 reads a separated digital text
// table. The dialog keeps nothing of the data: the page file is the result.
class ZqImportWizardDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kChannelSlots = 12;
  // Rows of the format list.
  enum ImportFormat { kAgilentCsv = 0, kTlaVectors = 1, kLaText = 2, kDsoText = 3, kOtherText = 4 };

  ZqImportWizardDlg(const DsoChannelSetting* initial, int count, bool demoMode, QWidget* parent);
  ~ZqImportWizardDlg() override;

  bool GetImportedFile(QString& path) const;
  void RefreshPage();
  bool CheckDemoMode();

  static QString FormatIntervalText(qint64 ps);
  static QString FormatThresholdText(qint32 uv);
  static QString UnitText(int unit);

  // Page 1: the channel list and the selected channel's settings.
  void ScanDsoHeader(int slot);
  void ReadRateReference();
  bool CommitDsoSettings();
  void LoadDsoSettings();
  int AddDsoFiles(int firstSlot, bool single);
  QString MakeUniqueChannelName(const QString& proposed, int depth) const;
  void RebuildChannelList();
  void UpdateChannelRow();
  void RefreshDsoPreview();
  // Files the Add and Change dialogs pick (a test replaces the file dialog).
  void SetFileChooser(std::function<QStringList(bool single)> chooser) { m_chooseFiles = std::move(chooser); }

  // Page 2.
  bool ReadTextPageSettings(bool showErrors);
  void PreviewTextFile();

  const DsoChannelSetting& ChannelSetting(int slot) const { return m_ChannelSetting[size_t(slot)]; }
  int CurrentChannelRow() const { return m_iCurChannelRow; }
  QStandardItemModel* ChannelListModel() const { return m_pChannelListModel; }
  QStandardItemModel* DsoPreviewModel() const { return m_pDsoPreviewModel; }
  QStandardItemModel* TextPreviewModel() const { return m_pTextPreviewModel; }
  cImportConverter* Converter() const { return m_pConverter.get(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private slots:
  void on_bnBrowse_clicked();
  void on_bnNext_clicked();
  void on_bnOK_clicked();
  void on_bnPrevious_clicked();
  void on_ltFileFormat_currentRowChanged(int row);
  void on_ltFileFormat_doubleClicked(const QModelIndex& index);
  void on_stPageWidget_currentChanged(int page);
  void onDSOSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
  void on_bnAddDSO_clicked();
  void on_bnDelDSO_clicked();
  void on_bnChangeDSO_clicked();
  void on_ItemTextChanged(const QString& text);
  void on_ItemSelChanged(int value);
  void on_ItemChanged();
  void on_bnSR_Unit_clicked();
  void on_bnApply_clicked();
  void on_bnCancel_2_clicked();
  void on_bnCancel_clicked();
  void on_bnOK_2_clicked();
  void on_bnPrevious_2_clicked();
  void on_bnCancel_3_clicked();
  void on_bnSR_Unit_2_clicked();

 private:
  void ConnectControls();
  void FitChannelColumns();
  void SetChannelListTitles();
  QList<QStandardItem*> ChannelRowItems(const DsoChannelSetting& s, bool wholeList) const;
  // Asks before an existing page file is replaced; false leaves it.
  bool ConfirmOutput(const QString& path);
  void Warn(const QString& text, const QString& title = QString());

  std::unique_ptr<ZqImportWizardForm> m_ui;
  std::array<DsoChannelSetting, kChannelSlots> m_ChannelSetting;
  std::unique_ptr<cImportConverter> m_pConverter;
  bool m_bDemoMode = false;
  bool m_bUpdating = false;
  QString m_strOutputFile;
  int m_iCurChannelRow = 0;
  int m_iDsoRateUnit = 0;
  QStandardItemModel* m_pChannelListModel = nullptr;
  QStandardItemModel* m_pDsoPreviewModel = nullptr;
  char m_cTextSeparator = ',';
  double m_dTextSampleRate = 1e9;
  int m_iTextRateUnit = 0;
  int m_iTextTimeColumn = -1;
  int m_iTextHeaderRow = 0;
  QStandardItemModel* m_pTextPreviewModel = nullptr;
  std::function<QStringList(bool)> m_chooseFiles;
};
