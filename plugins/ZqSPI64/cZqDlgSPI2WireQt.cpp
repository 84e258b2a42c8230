#include "cZqDlgSPI2WireQt.h"

cZqDlgSPI2WireQt::cZqDlgSPI2WireQt()
    : SpiModePage({"IDD_SPIDLG_2WIRE", 2, -1, -1, -1, 0, false, "m_2WIRE_", true, 0x001},
                  {0, 0, 0, 0, 2, 0, 0, 0, 2}) {
  QMetaObject::connectSlotsByName(this);
}

void cZqDlgSPI2WireQt::on_m_BTN_TIME_UNIT_clicked() { StepUnit(); }

void cZqDlgSPI2WireQt::on_m_2WIRE_CB_FULL_DUPLEX_clicked() { Redraw(); }

void cZqDlgSPI2WireQt::on_m_CB_DATAEDGE_currentIndexChanged(int) { Redraw(); }
