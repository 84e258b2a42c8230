#pragma once

#include "pa/capture/BusyPeriodSetting.h"

#include <QDialog>

class QFrame;
class QGraphicsView;
class QLabel;
class QLineEdit;
class QPushButton;
class cSetQGraphImg;

// The busy period dialog: a limit (number and time unit) beside a timing
// picture of the command it applies to. Works on a copy; the caller reads
// GetSetting() after an accepted exec().
class cPeriodSet : public QDialog {
  Q_OBJECT

 public:
  explicit cPeriodSet(const BusyPeriodSetting& setting, QWidget* parent = nullptr);

  BusyPeriodSetting GetSetting() const { return m_setting; }
  // "ms" for a unit outside 0 to 4, the unit the button starts with.
  static QString UnitText(int unit);

 public slots:
  void on_m_PeriodUnitBtn_clicked();
  void on_bnOK_clicked();
  void on_bnDefault_clicked();
  void on_bnCancel_clicked();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  static constexpr int kMilliseconds = 3;

  void BuildForm();
  void RetranslateUi();

  BusyPeriodSetting m_setting;
  cSetQGraphImg* m_picture = nullptr;

  QGraphicsView* m_PeriodView = nullptr;
  QLabel* m_MainTxt = nullptr;
  QLabel* label_2 = nullptr;
  QLineEdit* m_PeriodValue = nullptr;
  QPushButton* m_PeriodUnitBtn = nullptr;
  QPushButton* bnDefault = nullptr;
  QPushButton* bnOK = nullptr;
  QPushButton* bnCancel = nullptr;
};
