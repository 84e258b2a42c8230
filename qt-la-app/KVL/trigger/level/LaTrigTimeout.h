#pragma once
// Timeout trigger page: one label of the page (a channel or a bus) holds a
// value, or with Match off any value, for longer than a time of 1 us to
// 5 min. OK builds the 304-byte timeout command at the head of the block
// and keeps the page's settings in the record's page settings area.
#include "trigger/level/VirtualMultiTrig_UI.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class LaTrigTimeout : public VirtualMultiTrig_UI {
  Q_OBJECT
 public:
  static constexpr int kMaxPassCount = 0xFFFFFF;

  LaTrigTimeout(LaTrigRecord* record, QWidget* parent);
  ~LaTrigTimeout() override;

  void LoadTrigBlock(const LaTrigBlock* block) override;
  LaTrigBlock* GetTrigBlock(LaTrigBlock* out) override;
  void SetLabelSource(const TrigLabelSource* source) override;
  void LoadPageSettings(TrigPageSettings* settings) override;

  uint64_t value() const { return m_value; }
  uint64_t timeNs() const { return m_time; }
  int unitIndex() const { return m_unit; }
  int labelWidth() const { return m_labelWidth; }
  bool any() const { return m_any; }
  const QPixmap& preview() const { return m_preview; }

 public slots:
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_bnDefault_clicked();
  void on_ckMatch_clicked();
  void on_pbTimeUnit_clicked();
  void on_edChValue_textChanged(const QString& text);
  void on_edTimeValue_textChanged(const QString& text);
  void on_cbChLabelSel_currentIndexChanged(int index);
  void on_cbChValue_currentIndexChanged(int index);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildForm();
  void ResetDefaults();
  void UpdateControls();
  void ReadControls();
  void LookupWidth();
  void RedrawPreview();
  // Reads the time text; false (text red) when it is no time or negative.
  bool ReadTime();

  QString m_labelName;
  uint64_t m_value = 0;
  uint64_t m_time = 10000;
  int m_unit = 2;
  int m_labelWidth = 1;
  bool m_any = false;
  bool m_loading = true;
  QPixmap m_preview;

  QLabel* m_lbLabel = nullptr;
  QComboBox* m_cbChLabelSel = nullptr;
  QCheckBox* m_ckMatch = nullptr;
  QComboBox* m_cbChValue = nullptr;
  QLineEdit* m_edChValue = nullptr;
  QLabel* m_lbTrigTime = nullptr;
  QLineEdit* m_edTimeValue = nullptr;
  QPushButton* m_pbTimeUnit = nullptr;
  QLabel* m_lbTrigPreview = nullptr;
  QLabel* m_lbTimeRange = nullptr;
  QLabel* m_lbPassCount = nullptr;
  QSpinBox* m_spPassCount = nullptr;
};
