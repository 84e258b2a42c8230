#pragma once
// Pulse-width trigger page: a pulse of one label holding a value whose
// width meets one of six conditions against a time T1 or a range T1..T2.
// OK encodes the condition into the block, as a timer with two sample
// counts or, for pulses of a few samples at high rates, as a chain of
// levels; the capture controller re-encodes it for a new sample rate.
#include "trigger/level/VirtualMultiTrig_UI.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class LaTrigWidth : public VirtualMultiTrig_UI {
  Q_OBJECT
 public:
  static constexpr int kMaxPassCount = 0xFFFFFF;

  LaTrigWidth(LaTrigRecord* record, QWidget* parent);
  ~LaTrigWidth() override;

  void LoadTrigBlock(const LaTrigBlock* block) override;
  LaTrigBlock* GetTrigBlock(LaTrigBlock* out) override;
  void SetLabelSource(const TrigLabelSource* source) override;
  void LoadPageSettings(TrigPageSettings* settings) override;
  // Re-encodes the block for the sample rate now in the record.
  void RefreshTrigBlock() override;

  uint64_t value() const { return m_value; }
  uint64_t t1Ns() const { return m_t1; }
  uint64_t t2Ns() const { return m_t2; }
  int condition() const { return m_condition; }
  const QPixmap& preview() const { return m_preview; }
  // The condition's text in the preview ("Time = 10.000us").
  QString ConditionText() const;

 public slots:
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_bnDefault_clicked();
  void on_cbCondition_currentIndexChanged(int index);
  void on_pbTimeUnit_clicked();
  void on_pbTimeUnit_2_clicked();
  void on_edChValue_textChanged(const QString& text);
  void on_cbChLabelSel_currentIndexChanged(int index);
  void on_cbChValue_currentIndexChanged(int index);
  void on_edTimeValue_textChanged(const QString& text);
  void on_edTimeValue_2_textChanged(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildForm();
  void ResetDefaults();
  void UpdateControls();
  void ReadControls();
  void ShowSecondTime();
  void RedrawPreview();

  QString m_labelName;
  uint64_t m_value = 0;
  uint64_t m_t1 = 10000;
  uint64_t m_t2 = 20000;
  int m_unit1 = 2;
  int m_unit2 = 2;
  int m_labelWidth = 1;
  int m_condition = 0;
  bool m_loading = true;
  QPixmap m_preview;

  QComboBox* m_cbChLabelSel = nullptr;
  QComboBox* m_cbChValue = nullptr;
  QLineEdit* m_edChValue = nullptr;
  QComboBox* m_cbCondition = nullptr;
  QLabel* m_lbTime1 = nullptr;
  QLineEdit* m_edTimeValue = nullptr;
  QPushButton* m_pbTimeUnit = nullptr;
  QLabel* m_lbTime2 = nullptr;
  QLineEdit* m_edTimeValue_2 = nullptr;
  QPushButton* m_pbTimeUnit_2 = nullptr;
  QLabel* m_lbTrigPreview = nullptr;
  QSpinBox* m_spPassCount = nullptr;
};
