#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

// "SWFilter": the channels and the width of the software glitch filter.
// An OK that changes nothing acts as Cancel, so no run starts for it.
class SWGlitchFilter : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxChannels = 256;

  explicit SWGlitchFilter(QWidget* parent = nullptr);

  // Before Setup: the working copy of the setting.
  void SetEnables(const quint8* enables256);
  void SetUnit(int unit) { m_iUnit = unit; }
  void SetWidth(double width) { m_dWidth = width; }
  void Setup(int channelCount, quint64 sampleRate);

  const quint8* Enables() const { return m_Enables; }
  int Unit() const { return m_iUnit; }
  double Width() const { return m_dWidth; }
  QCheckBox* ChannelBox(int i) const { return i >= 0 && i < m_iChannelCount ? m_pBoxes[i] : nullptr; }
  QTabWidget* DeviceTabs() const { return m_pTabs; }

 public slots:
  void on_pbOk_clicked();
  void on_pbCancel_clicked();
  void on_pbClaer_clicked();
  void on_pbSetAll_clicked();
  void on_cbType_currentIndexChanged(int index);

 private:
  void BuildChannelBoxes();
  void BuildDeviceTabs();
  void ApplyUnitRange(int unit);

  int m_iChannelCount = 0;
  quint8 m_Enables[kMaxChannels] = {};
  QCheckBox* m_pBoxes[kMaxChannels] = {};
  int m_iUnit = 0;
  double m_dWidth = 0;
  QTabWidget* m_pTabs = nullptr;
  QVBoxLayout* m_pMainLayout;
  QGridLayout* m_pChannelGrid;
  QLabel* label;
  QDoubleSpinBox* spValue;
  QComboBox* cbType;
  QLabel* lbFilterTimeLimit;
  QPushButton* pbClaer;
  QPushButton* pbSetAll;
  QPushButton* pbOk;
  QPushButton* pbCancel;
};
