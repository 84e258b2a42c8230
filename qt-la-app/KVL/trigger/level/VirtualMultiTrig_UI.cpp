#include "trigger/level/VirtualMultiTrig_UI.h"

VirtualMultiTrig_UI::VirtualMultiTrig_UI(LaTrigRecord* record, QWidget* parent)
    : QDialog(parent), m_record(record) {
  m_block.Reset();
  m_clockRecord.Clear();
  if (record) m_triggerDelay = record->delay();
  setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
}

void VirtualMultiTrig_UI::SetClockRecord(const StateClockSetting* record, int clockMode) {
  if (record) m_clockRecord = *record;
  m_clockMode = clockMode;
}

bool VirtualMultiTrig_UI::GetClockRecord(StateClockSetting* out) const {
  if (out) *out = m_clockRecord;
  return m_clockFlag;
}
