#include "trigger/level/LevelTriggerDialog.h"

#include <memory>

#include "trigger/level/LaTrigSingle.h"
#include "trigger/level/LaTrigTimeout.h"
#include "trigger/level/LaTrigWidth.h"
#include "trigger/level/MultiTrigDlg.h"
#include "trigger/record/LaTrigRecord.h"

LevelTriggerEdit::Result RunLevelTriggerDialog(LevelTriggerEdit& edit, QWidget* parent,
                                               const TrigLabelSource* labels) {
  std::unique_ptr<VirtualMultiTrig_UI> page;
  switch (edit.kind) {
    case 2:
      page = std::make_unique<LaTrigSingle>(edit.record, edit.channelCount, edit.highRate, parent);
      page->setWindowTitle(QObject::tr("Single Level Trigger Settings"));
      break;
    case 3:
      page = std::make_unique<MultiTrigDlg>(edit.record, edit.channelCount, edit.highRate, parent);
      page->setWindowTitle(QObject::tr("Multi-Level Trigger Settings"));
      break;
    case 5:
      page = std::make_unique<LaTrigWidth>(edit.record, parent);
      page->setWindowTitle(QObject::tr("Width Trigger Settings"));
      break;
    case 6:
      page = std::make_unique<LaTrigTimeout>(edit.record, parent);
      page->setWindowTitle(QObject::tr("Timeout Trigger Settings"));
      break;
    default:
      return LevelTriggerEdit::Result::NoEditor;
  }
  page->SetLabelSource(labels);
  page->SetSampleRate(edit.sampleRate);
  page->SetHighRateMode(edit.highRate);
  page->setPassCount(edit.passCount);
  page->LoadTrigBlock(&edit.block);
  page->LoadPageSettings(edit.record ? reinterpret_cast<TrigPageSettings*>(edit.record->pageSettings())
                                     : nullptr);
  page->SetClockRecord(&edit.clock, edit.clockMode);
  if (page->exec() != QDialog::Accepted) return LevelTriggerEdit::Result::Cancelled;
  page->GetTrigBlock(&edit.block);
  edit.triggerChannels = page->triggerChannels();
  StateClockSetting back;
  edit.clockChanged = page->GetClockRecord(&back);
  if (edit.clockChanged) edit.clock = back;
  edit.passCount = page->passCount();
  edit.triggerDelay = page->triggerDelay();
  return LevelTriggerEdit::Result::Accepted;
}
