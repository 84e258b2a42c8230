#pragma once

#include "device/capture/GlitchFilterSetting.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSlider;

// "Glitch Filter Settings": the channels of the hardware glitch filter and
// its width in trigger-clock periods (1 to 7). Works on a copy; the caller
// reads Setting() back after Accepted.
class GlitchFilterDlg : public QDialog {
  Q_OBJECT

 public:
  GlitchFilterDlg(const GlitchFilterSetting& setting, quint64 clockRateHz, int channelCount,
                  QWidget* parent = nullptr);

  const GlitchFilterSetting& Setting() const { return m_Setting; }
  QCheckBox* ChannelBox(int c) const {
    return c >= 0 && c < int(m_Boxes.size()) ? m_Boxes[size_t(c)] : nullptr;
  }

 public slots:
  void on_hlFilterValue_valueChanged(int value);
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_bnClear_clicked();
  void on_bnSetAll_clicked();

 private:
  void UpdateWidthText();

  GlitchFilterSetting m_Setting;
  quint64 m_u64ClockRate;
  int m_iChannelCount;
  std::vector<QCheckBox*> m_Boxes;
  QGridLayout* glChSet;
  QLabel* lbFilterText;
  QLabel* lbFilterValue;
  QSlider* hlFilterValue;
  QPushButton* bnClear;
  QPushButton* bnSetAll;
  QPushButton* bnOK;
  QPushButton* bnCancel;
};
