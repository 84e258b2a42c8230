#include "cZqDlgSPI4WireQt.h"

cZqDlgSPI4WireQt::cZqDlgSPI4WireQt()
    : SpiModePage({"IDD_SPIDLG_4WIRE", 4, 0, 1, 2, -1, true, nullptr, false, 0x00F},
                  {0, 0, 1, 0, 2, 0, 2, 3, 0}) {
  QMetaObject::connectSlotsByName(this);
}

void cZqDlgSPI4WireQt::on_m_CB_SSEDGE_currentIndexChanged(int) { Redraw(); }

void cZqDlgSPI4WireQt::on_m_CB_MOSI_currentIndexChanged(int) { Redraw(); }

void cZqDlgSPI4WireQt::on_m_CB_MISO_currentIndexChanged(int) { Redraw(); }

void cZqDlgSPI4WireQt::on_m_CB_SHOWDATA_currentIndexChanged(int) { Redraw(); }
