#pragma once

#include <QPushButton>

// A pod page's button for one input: its name and, beside a thin line, its
// deskew step (green lead, violet lag, grey zero).
class PhaseSettingBtn : public QPushButton {
  Q_OBJECT

 public:
  explicit PhaseSettingBtn(const QString& text, QWidget* parent = nullptr);

  int Value() const { return m_iValue; }
  void SetValue(int value) {
    m_iValue = value;
    update();
  }
  void SetShowValue(bool show) { m_fShowValue = show; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_iValue = 0;
  bool m_fShowValue = true;
};
