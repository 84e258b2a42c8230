#pragma once
// "QuickSet Parameter Settings": the recommended capture settings of a
// protocol beside the current ones, row by row, with the choice returned as
// a flag word.
#include <QDialog>
#include <QList>

#include "la/settings/QuickSetParams.h"

class QCheckBox;
class QLabel;
class QPushButton;

class QuickSetConfirmDialog : public QDialog {
  Q_OBJECT
 public:
  enum ResultFlag {
    UseRate = 0x001,
    UseThreshold = 0x002,
    UseSlot = 0x004,
    UseTriggerType = 0x008,
    OverwriteLabels = 0x100,
    Transitional = 0x200,
  };
  enum Row { RowTrigger = 0, RowRate, RowThreshold, RowSlot, RowLabel, RowCount };

  QuickSetConfirmDialog(const QString& protocol, const QuickSetParams* recommended,
                        const QuickSetParams* current, int podCount, QWidget* parent);

  int GetResultFlags() const { return m_flags; }
  QPushButton* recommendedButton(int row) const { return m_rec.value(row); }
  QPushButton* currentButton(int row) const { return m_cur.value(row); }
  static QString ThresholdText(const int64_t* thresholds, int podCount);

 public slots:
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_OptionBtnClicked();
  void on_ckAnalogCh_clicked();

 private:
  void FillColumn(const QuickSetParams* p, const QList<QPushButton*>& buttons);
  void UpdateIcons();

  int m_podCount;
  const QuickSetParams* m_recommended;
  int m_flags = 0;
  QList<QPushButton*> m_rec;
  QList<QPushButton*> m_cur;
  QLabel* m_lbPortSelCaption = nullptr;
  QCheckBox* m_ckTransMode = nullptr;
  QCheckBox* m_ckAnalogCh = nullptr;
};
