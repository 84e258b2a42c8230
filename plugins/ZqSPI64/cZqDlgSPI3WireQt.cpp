#include "cZqDlgSPI3WireQt.h"

cZqDlgSPI3WireQt::cZqDlgSPI3WireQt()
    : SpiModePage({"IDD_SPIDLG_3WIRE", 3, -1, 0, 1, -1, true, nullptr, true, 0x00D},
                  {0, 0, 0, 0, 2, 0, 1, 2, 0}) {
  QMetaObject::connectSlotsByName(this);
}

void cZqDlgSPI3WireQt::on_m_BTN_TIME_UNIT_clicked() { StepUnit(); }

void cZqDlgSPI3WireQt::on_m_CB_MOSI_currentIndexChanged(int) { Redraw(); }

void cZqDlgSPI3WireQt::on_m_CB_MISO_currentIndexChanged(int) { Redraw(); }
