#include "trigger/simple/VirtualSimpleTrig_UI.h"

VirtualSimpleTrig_UI::VirtualSimpleTrig_UI(const LaTrigRecord& record, QWidget* parent)
    : QDialog(parent), m_record(record) {}
