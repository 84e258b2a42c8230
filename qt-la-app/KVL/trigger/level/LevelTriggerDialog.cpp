#include "trigger/level/LevelTriggerDialog.h"

#include <cstring>

#include "trigger/level/LaTrigSingle.h"
#include "trigger/record/LaTrigRecord.h"

LevelTriggerEdit::Result RunLevelTriggerDialog(LevelTriggerEdit& edit, QWidget* parent,
                                               const TrigLabelSource* labels) {
  if (edit.kind != 2) return LevelTriggerEdit::Result::NoEditor;
  LaTrigSingle page(edit.record, edit.channelCount, edit.highRate, parent);
  page.SetLabelSource(labels);
  page.SetSampleRate(edit.sampleRate);
  page.SetHighRateMode(edit.highRate);
  page.setPassCount(edit.passCount);
  page.LoadTrigBlock(&edit.block);
  page.LoadPageSettings(edit.record ? reinterpret_cast<TrigPageSettings*>(edit.record->pageSettings())
                                    : nullptr);
  page.SetClockRecord(&edit.clock, edit.clockMode);
  page.setWindowTitle(QObject::tr("Single Level Trigger Settings"));
  if (page.exec() != QDialog::Accepted) return LevelTriggerEdit::Result::Cancelled;
  page.GetTrigBlock(&edit.block);
  edit.triggerChannels = page.triggerChannels();
  StateClockSetting back;
  edit.clockChanged = page.GetClockRecord(&back);
  if (edit.clockChanged) edit.clock = back;
  edit.passCount = page.passCount();
  edit.triggerDelay = page.triggerDelay();
  return LevelTriggerEdit::Result::Accepted;
}
