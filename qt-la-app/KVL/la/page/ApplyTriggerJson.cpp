#include "la/page/ApplyTriggerJson.h"

#include "device/capture/XRN_LaCapture.h"
#include "trigger/json/TriggerJsonImport.h"

int ApplyTriggerJson(XRN_LaCapture* capture, const QByteArray& payload) {
  if (!capture) return kApplyJsonNoCapture;
  // An empty payload is no document (not a NUL-terminated text to measure).
  if (payload.isEmpty() || !ValidateTriggerImport(payload.constData(), nullptr, payload.size()))
    return kApplyJsonInvalid;
  if (ReadTriggerImportProtocol(payload.constData(), payload.size()) != "MIPI I3C" ||
      capture->TriggerRecord().triggerType() != 32)
    return kApplyJsonWrongProtocol;
  // A document that passes the check may still fail the strict import
  // (content after the root value): it is refused and the trigger in force
  // stays, rather than answering success for a trigger never applied.
  const QByteArray previous = capture->ImportedTriggerJson();
  capture->SetImportedTriggerJson(payload);
  capture->SetRemoteTriggerApply(true);
  const bool applied = capture->RefreshI3CTrigger();
  capture->SetRemoteTriggerApply(false);
  if (applied) return 0;
  capture->SetImportedTriggerJson(previous);
  return kApplyJsonInvalid;
}
