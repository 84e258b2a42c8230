#pragma once

#include "SpiModePage.h"

// The page of "2 Wire-SPI(Unused Chip Select)": one data line framed by a guard time, with the
// write-latency-read framing.
class cZqDlgSPI2WireQt : public SpiModePage {
  Q_OBJECT
  Q_INTERFACES(CSpiVFunction)

 public:
  cZqDlgSPI2WireQt();

 private slots:
  void on_m_BTN_TIME_UNIT_clicked();
  void on_m_2WIRE_CB_FULL_DUPLEX_clicked();
  void on_m_CB_DATAEDGE_currentIndexChanged(int index);
};
