// The protocol kinds of the trigger dispatch: the kind's page (run by the
// capture's page, shown or not) builds the command image, which goes to the
// device as command 1 after a pass count of 0; the imported trigger JSON of
// the I3C kind; and the timer and counter sweep of repeated captures.
#include <cstring>

#include "ZqLARunCodes.h"
#include "device/DeviceApi.h"
#include "device/capture/LaCapturePage.h"
#include "device/capture/XRN_LaCapture.h"
#include "trigger/record/AdvTrigSweep.h"
#include "trigger/record/LaTrigRecordTable.h"

namespace {

constexpr int kI3CKind = 32;
// I2S: a protocol page without a state machine.
constexpr int kI2SKind = 10;

}  // namespace

bool XRN_LaCapture::IsProtocolClauseKind(int k) {
  return k == 8 || k == 9 || (k >= 11 && k <= 18) || (k >= 20 && k <= 36) || k == 38 || k == 39 || k == 44 ||
         k == 45 || (k >= 47 && k <= 50) || k == 52;
}

bool XRN_LaCapture::IsProtocolPageKind(int k) { return IsProtocolClauseKind(k) || k == kI2SKind; }

void XRN_LaCapture::SendProtocolImage(const ProtocolTriggerEdit& edit, bool mappingPin) {
  SetTriggerImage(reinterpret_cast<const uint8_t*>(edit.image.constData()), edit.image.size());
  usedChannels_ = edit.usedChannels;
  const int32_t slot = HasPrimary() ? int32_t(slots_[0]) : -1;
  if (slot < 0) return;
  DeviceApi::paEnablePureLAMode(slot, true);
  DeviceApi::paEnableLAMode(slot, true);
  DeviceApi::paEnableNoPAMode(slot, true);
  DeviceApi::paEnableExtPin(slot, mappingPin && edit.mappingPort);
  if (cmdImage_.isEmpty()) return;
  DeviceApi::paSetPassCnt(slot, 0);
  SendImageToPrimary();
}

void XRN_LaCapture::ProtocolTriggerSetting(int k, bool ask, bool changed, int oldKind, quint64 position) {
  setLaMode(TriggerModeId(k), false);
  // The page edits the current record in place: a refusal afterwards puts
  // back what the record held before.
  const LaTrigRecord before = settings_.trigger;
  ProtocolTriggerEdit edit;
  edit.kind = k;
  edit.mode = ask ? ProtocolTriggerEdit::Mode::Dialog : ProtocolTriggerEdit::Mode::Default;
  edit.record = &settings_.trigger;
  edit.highRate = IsHighRatePodB();
  edit.channelCount = GetChannelCount();
  const ProtocolTriggerEdit::Result result =
      page_ ? page_->EditProtocolTrigger(edit) : ProtocolTriggerEdit::Result::NoEditor;
  auto restore = [&]() {
    settings_.trigger = before;
    if (changed) {
      trigTable_->GetRecord(oldKind, &settings_.trigger);
      settings_.trigger.setTriggerType(oldKind);
      settings_.trigger.setTriggerPosition(position);
    }
    ApplyTriggerSetting(true);
    EmitCaptureInfo();
  };
  switch (result) {
    case ProtocolTriggerEdit::Result::NoEditor:
    case ProtocolTriggerEdit::Result::Failed:
      ApplyTriggerSetting(false);
      break;
    case ProtocolTriggerEdit::Result::Cancelled:
      if (changed) {
        restore();
        return;
      }
      EmitCaptureInfo();
      return;
    case ProtocolTriggerEdit::Result::Accepted:
      if (ask && !ConfirmDiscardImportedTrigger(true)) {
        restore();
        return;
      }
      SendProtocolImage(edit, true);
      emit sig_UpdateMappingPort(edit.mappingPort, edit.mappingPortNames, edit.mappingChBegin);
      break;
  }
  trigTable_->SetRecord(k, settings_.trigger);
  EmitCaptureInfo();
}

bool XRN_LaCapture::RebuildProtocolImage(int kind, ProtocolTriggerEdit* edit) {
  if (!page_ || !IsProtocolPageKind(kind)) return false;
  edit->kind = kind;
  edit->mode = ProtocolTriggerEdit::Mode::Rebuild;
  edit->record = &settings_.trigger;
  edit->highRate = IsHighRatePodB();
  if (kind == kI3CKind) edit->importedJson = importedJson_;
  if (page_->EditProtocolTrigger(*edit) != ProtocolTriggerEdit::Result::Accepted || edit->image.isEmpty())
    return false;
  SetTriggerImage(reinterpret_cast<const uint8_t*>(edit->image.constData()), edit->image.size());
  usedChannels_ = edit->usedChannels;
  return true;
}

bool XRN_LaCapture::RefreshI3CTrigger() {
  if (settings_.trigger.triggerType() != kI3CKind) return false;
  // The text is imported once on a copy first, so that a text that does
  // not import leaves the record and the sent image as they were.
  const LaTrigRecord before = settings_.trigger;
  ProtocolTriggerEdit probe;
  const bool imports = RebuildProtocolImage(kI3CKind, &probe);
  settings_.trigger = before;
  if (!imports) return false;
  ApplyTriggerSetting(true);
  trigTable_->SetRecord(kI3CKind, settings_.trigger);
  EmitCaptureInfo();
  return true;
}

bool XRN_LaCapture::AdjustTriggerTimer(bool flag) {
  // Only the protocol kinds carry a clause whose timer and counter the
  // sweep moves; it works on the image that goes out at every start.
  if (settings_.trigger.triggerType() < 8 || settings_.trigger.triggerType() == kI2SKind ||
      cmdImage_.isEmpty() || cmdImageLength_ == 0)
    return true;
  return AdvTrigStep(reinterpret_cast<uint8_t*>(cmdImage_.data()), int(cmdImageLength_), &settings_.trigger,
                     flag);
}
