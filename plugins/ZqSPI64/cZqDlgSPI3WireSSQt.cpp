#include "cZqDlgSPI3WireSSQt.h"

cZqDlgSPI3WireSSQt::cZqDlgSPI3WireSSQt()
    : SpiModePage({"IDD_SPIDLG_3WIRE_SS", 3, 0, -1, -1, 1, false, "m_3WIRE_", false, 0x003},
                  {1, 0, 0, 0, 2, 0, 0, 0, 2}) {
  QMetaObject::connectSlotsByName(this);
}

void cZqDlgSPI3WireSSQt::on_m_3WIRE_CB_FULL_DUPLEX_clicked() { Redraw(); }

void cZqDlgSPI3WireSSQt::on_m_CB_SSEDGE_currentIndexChanged(int) { Redraw(); }

void cZqDlgSPI3WireSSQt::on_m_CB_DATAEDGE_currentIndexChanged(int) { Redraw(); }
