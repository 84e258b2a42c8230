#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QTabWidget;
class QTableView;
class QWheelEvent;
class kvlEnvSettingModel;

// The Options dialog: the 27 options in one list of editors. OK stores them
// all and refreshes the option cache; Default only fills in the defaults;
// the caller hands GetChangedIndexes to the pages.
class EnvSettingDlg : public QDialog {
  Q_OBJECT
 public:
  explicit EnvSettingDlg(QWidget* parent = nullptr);
  ~EnvSettingDlg() override;

  // Rows whose editor differs from the value loaded at open, ascending.
  QList<int> GetChangedIndexes() const;

  kvlEnvSettingModel* model() const { return model_; }
  QTableView* table() const { return tbSetting_; }

 public slots:
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_bnDefault_clicked();
  void on_WheelEvent(QWheelEvent* event);

 private:
  QTabWidget* tabWidget_;
  QTableView* tbSetting_;
  kvlEnvSettingModel* model_;
  QString workDirectoryAtOpen_;
  // Touchpads turn in fractions of a notch; the rest waits for the next turn.
  int wheelRemainder_ = 0;
};
