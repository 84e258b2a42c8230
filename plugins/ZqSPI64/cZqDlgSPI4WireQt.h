#pragma once

#include "SpiModePage.h"

// The page of "4 Wire-SPI": CS, SDI and SDO channels, their edges and the data line shown.
class cZqDlgSPI4WireQt : public SpiModePage {
  Q_OBJECT
  Q_INTERFACES(CSpiVFunction)

 public:
  cZqDlgSPI4WireQt();

 private slots:
  void on_m_CB_SSEDGE_currentIndexChanged(int index);
  void on_m_CB_MOSI_currentIndexChanged(int index);
  void on_m_CB_MISO_currentIndexChanged(int index);
  void on_m_CB_SHOWDATA_currentIndexChanged(int index);
};
