#pragma once

#include <QDialog>

#include "core/report/cPASaveCSVDat.h"

class Ui_cPASaveCSV;

// "Save to TXT/CSV": how a report table goes to a text or CSV file (one
// file, files of N lines, or a range of rows or cursor positions and
// columns), which time-stamp columns, a byte limit per column, and where.
// It edits its own copy of the options; Save checks them, writes them into
// m_SaveDat, puts the path first in the recent list and accepts. It never
// writes the target file itself.
class cPASaveCSV : public QDialog {
  Q_OBJECT
 public:
  cPASaveCSV(cPASaveCSVDat data, QWidget* parent = nullptr);
  ~cPASaveCSV() override;

  cPASaveCSVDat m_SaveDat;

  Ui_cPASaveCSV* Form() const { return ui; }
  bool ConfirmsOverwrite() const { return m_bConfirmOverwrite; }

 public slots:
  void on_m_btnBrowse_clicked();
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_m_rbSaveAll_clicked();
  void on_m_rbSaveSplit_clicked();
  void on_m_rbSaveRange_clicked();
  void on_m_gbRangeSel_clicked();
  void on_m_gbColSelect_clicked();
  void on_cbFileType_currentIndexChanged(int index);
  void on_ckIncTimestamp_clicked();
  void on_m_ckLimitSize_clicked(bool checked);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void UpdateDataToForm();
  void UpdateDataToRecord();
  void UpdateUi();
  quint64 CheckMaskOfForm() const;
  // False (after its message) when the range group's rows or the column
  // group's columns lie outside 1..total.
  bool CheckRanges();
  void Warn(const QString& text);

  Ui_cPASaveCSV* ui;
  bool m_bConfirmOverwrite = true;
};
