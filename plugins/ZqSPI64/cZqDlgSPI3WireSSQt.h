#pragma once

#include "SpiModePage.h"

// The page of "3 Wire-SPI": CS and one bidirectional data line, with the write-latency-read framing.
class cZqDlgSPI3WireSSQt : public SpiModePage {
  Q_OBJECT
  Q_INTERFACES(CSpiVFunction)

 public:
  cZqDlgSPI3WireSSQt();

 private slots:
  void on_m_3WIRE_CB_FULL_DUPLEX_clicked();
  void on_m_CB_SSEDGE_currentIndexChanged(int index);
  void on_m_CB_DATAEDGE_currentIndexChanged(int index);
};
