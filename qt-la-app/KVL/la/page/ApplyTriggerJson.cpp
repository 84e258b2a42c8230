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
  capture->SetImportedTriggerJson(payload);
  capture->SetRemoteTriggerApply(true);
  capture->RefreshI3CTrigger();
  capture->SetRemoteTriggerApply(false);
  return 0;
}
