#pragma once
// Button of one channel in the channel trigger grid: shows the channel name
// and the glyph of its trigger state.
#include <QPushButton>

#include "trigger/level/ChannelTrigState.h"

class LaTrigButton : public QPushButton {
 public:
  explicit LaTrigButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

  int state() const { return m_state; }
  void setState(int s) { m_state = s; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_state = ChTrigAny;
};
