#pragma once

#include "SpiModePage.h"

// The page of "3 Wire-SPI(Unused Chip Select)": SDI and SDO framed by a guard time.
class cZqDlgSPI3WireQt : public SpiModePage {
  Q_OBJECT
  Q_INTERFACES(CSpiVFunction)

 public:
  cZqDlgSPI3WireQt();

 private slots:
  void on_m_BTN_TIME_UNIT_clicked();
  void on_m_CB_MOSI_currentIndexChanged(int index);
  void on_m_CB_MISO_currentIndexChanged(int index);
};
