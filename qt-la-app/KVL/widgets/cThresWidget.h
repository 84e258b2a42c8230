#pragma once

#include <QString>
#include <QWidget>

namespace Ui {
class cThresWidget;
}

// The group "Threshold" that sets a logic threshold voltage in millivolts: a
// slider in fixed steps, a bar above it showing the value in volts ("1.60V"),
// a "Quick Setup" list of presets named after the bus supply voltage, and an
// optional Schmitt option that can switch the threshold controls off. The
// mode chosen by the owner sets the range, the step and the presets.
class cThresWidget : public QWidget {
  Q_OBJECT

 public:
  explicit cThresWidget(QWidget* parent = nullptr);
  ~cThresWidget() override;

  // Modes 2, 3 and 5; the owner calls SetThreshold next.
  void SetThresholdMode(int mode);
  int ThresholdMode() const { return m_mode; }
  void SetThreshold(int millivolts);
  int GetThreshold() const;
  void SetWidgetEnabled(bool enabled);
  void SetControlsEnabled(bool enabled);
  void ShowSchmitt(bool show);
  void SetSchmitt(bool on);
  QString GetSchmittText() const;
  void StoreSchmittBlock(const quint8 block[32]);
  const quint8* SchmittBlock() const { return m_schmittBlock; }

  quint8 OwnerFlag = 0;  // kept for the owner; the widget never changes it

 signals:
  void sig_m_ThresSlider_valueChanged();

 protected:
  void changeEvent(QEvent* event) override;

 private slots:
  void on_m_ThresSlider_valueChanged(int position);
  void on_m_CBSelectThres_currentIndexChanged(int index);
  void on_m_CBSelectThres_activated(int index);
  void on_m_bnSchmitt_clicked();
  void on_m_ckSchmitt_clicked(bool checked);

 private:
  void UpdateValueText(int millivolts);
  void ApplyPreset(int index);
  void FillPresetList();
  void SetRange(int maximumPosition, int offset, int step);

  Ui::cThresWidget* m_form;
  const qint32* m_presetValues;
  const QString* m_presetNames;
  int m_mode = 0;
  quint8 m_schmittBlock[32] = {};
  int m_maximumPosition = 1200;
  int m_minimumPosition = 0;
  int m_offset = -6000;
  int m_step = 10;
};
