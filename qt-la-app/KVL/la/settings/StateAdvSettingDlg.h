#pragma once
// "Advanced State Mode Settings": one row per clock input, building the
// 36-byte clock record of clock mode 6, plus the option to save every
// latched sample to a raw file.
#include <QDialog>
#include <QList>

#include "trigger/record/StateClockSetting.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QToolButton;
class StateSettingUnit;

class StateAdvSettingDlg : public QDialog {
  Q_OBJECT
 public:
  StateAdvSettingDlg(int clockInputCount, QWidget* parent);

  void SetSettings(const StateClockSetting* record, bool saveRaw);
  void GetSettings(StateClockSetting* out, bool* saveRaw);
  static StateClockSetting DefaultRecord();

  StateSettingUnit* unit(int i) const { return m_units.value(i); }
  int clockInputCount() const { return m_count; }

 public slots:
  void on_bnDefault_clicked();
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void onSubUnitSettingChanged();
  void on_tbSaveStateInfo_clicked();
  void on_ckSaveRawData_clicked();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool IsValid() const;
  void ShowSaveRaw(bool on);

  int m_count;
  QList<StateSettingUnit*> m_units;
  StateClockSetting m_record;
  QHBoxLayout* m_hlTitleText = nullptr;
  QCheckBox* m_ckSaveRawData = nullptr;
  QToolButton* m_tbSaveStateInfo = nullptr;
  QLabel* m_lbNoWavWarning = nullptr;
  QLabel* m_lbInvalidWarning = nullptr;
};
