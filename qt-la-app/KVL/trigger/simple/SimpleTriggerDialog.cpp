#include "trigger/simple/SimpleTriggerDialog.h"

#include "trigger/simple/SetupHold_Trigger.h"

LevelTriggerEdit::Result RunSimpleTriggerDialog(SimpleTriggerEdit& edit, QWidget* parent) {
  if (edit.kind != 42 || !edit.record) return LevelTriggerEdit::Result::NoEditor;
  SetupHold_Trigger dialog(*edit.record, edit.channelCount, false, parent);
  if (dialog.exec() != QDialog::Accepted) return LevelTriggerEdit::Result::Cancelled;
  edit.command = dialog.BuildCmd();
  edit.usedChannels = dialog.UsedChannels();
  dialog.SaveRecord(edit.record);
  return LevelTriggerEdit::Result::Accepted;
}
