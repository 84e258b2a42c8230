#include "app/PageKinds.h"

#include "la/page/LaPageKind.h"
#include "pa/page/PaPageKinds.h"
#include "trigger/protocol/ProtocolTriggerPageKinds.h"

void RegisterProgramPageKinds() {
  RegisterLaPageKind();
  RegisterPaPageKinds();
  RegisterProtocolTriggerPages();
}
