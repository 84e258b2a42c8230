#pragma once

#include <QDialog>

class QTableView;
class FontSettingModel;

// The font settings dialog: the fonts of the seven display elements. OK
// stores them and rebuilds the display-font cache; the caller then hands the
// pages the font change code.
class FontSettingDlg : public QDialog {
  Q_OBJECT
 public:
  explicit FontSettingDlg(QWidget* parent = nullptr);
  ~FontSettingDlg() override;

  FontSettingModel* model() const { return model_; }
  QTableView* table() const { return tbSetting_; }

 public slots:
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_bnDefault_clicked();

 private:
  QTableView* tbSetting_;
  FontSettingModel* model_;
};
