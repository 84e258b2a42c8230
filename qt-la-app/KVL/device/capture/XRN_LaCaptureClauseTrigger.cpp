// The state-machine ("Parallel Clause") kind of the trigger dispatch: the
// page's editor edits the stored trigger, the controller compiles it for the
// current rate and keeps the program as the command image that the start
// routine sends.
#include <QDebug>
#include <memory>

#include "device/DeviceApi.h"
#include "device/capture/LaCapturePage.h"
#include "device/capture/XRN_LaCapture.h"
#include "trigger/record/ClauseCompiler.h"
#include "trigger/record/LaTrigRecordTable.h"

bool XRN_LaCapture::RecompileClauseImage() {
  const QByteArray& data = settings_.clauseData;
  if (data.isEmpty()) return false;
  ChannelEventAllocator allocator(page_ ? page_->ClauseLabels() : QVector<ClauseLabel>());
  ClauseTrigImage image;
  QString why;
  if (!ClauseCompiler::CompileImage(reinterpret_cast<const uint8_t*>(data.constData()), uint32_t(data.size()),
                                    &image, settings_.selectedRate, allocator, IsHighRatePodB(), &why)) {
    qWarning().noquote() << "Parallel Clause trigger not compiled for" << settings_.selectedRate
                         << "Hz:" << why;
    return false;
  }
  uint32_t length = 0;
  std::unique_ptr<uint8_t[]> blob(CopyClauseImageBlob(&image, &length));
  SetTriggerImage(blob.get(), int(length));
  return true;
}

void XRN_LaCapture::ClauseTriggerSetting(bool ask, bool changed, int oldKind, quint64 position) {
  setLaMode(TriggerModeId(kClauseKind), false);
  const int32_t slot = HasPrimary() ? int32_t(slots_[0]) : -1;
  if (slot >= 0) DeviceApi::paSetTrigIn(slot, false);
  levelPageValue_ = 0;
  auto finish = [&]() {
    settings_.trigger.setTriggerType(kClauseKind);
    settings_.trigger.setTriggerPosition(position);
    trigTable_->SetRecord(kClauseKind, settings_.trigger);
    EmitCaptureInfo();
  };
  if (!ask || !page_) {
    RecompileClauseImage();
    finish();
    return;
  }
  ClauseTriggerEdit edit;
  edit.data = settings_.clauseData;
  edit.sampleRate = settings_.selectedRate;
  edit.channelCount = page_->DeviceChannels();
  edit.highRate = IsHighRatePodB();
  edit.counterOnly = settings_.clockMode != 0;
  switch (page_->EditClauseTrigger(edit)) {
    case LevelTriggerEdit::Result::NoEditor:
      RecompileClauseImage();
      break;
    case LevelTriggerEdit::Result::Cancelled:
      if (changed) {
        trigTable_->GetRecord(oldKind, &settings_.trigger);
        settings_.trigger.setTriggerType(oldKind);
        settings_.trigger.setTriggerPosition(position);
        ApplyTriggerSetting(true);
        EmitCaptureInfo();
        return;
      }
      break;
    case LevelTriggerEdit::Result::Accepted:
      if (!ConfirmDiscardImportedTrigger(true)) {
        EmitCaptureInfo();
        return;
      }
      settings_.clauseData = edit.data;
      RecompileClauseImage();
      break;
  }
  finish();
}
