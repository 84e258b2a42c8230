#include "app/PageKinds.h"

#include "la/page/LaPageKind.h"
#include "pa/page/PaPageKinds.h"

void RegisterProgramPageKinds() {
  RegisterLaPageKind();
  RegisterPaPageKinds();
}
