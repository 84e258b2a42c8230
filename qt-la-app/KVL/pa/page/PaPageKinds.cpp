#include "pa/page/PaPageKinds.h"

#include "pa/page/PASubWindow.h"
#include "pages/PageKindRegistry.h"

void RegisterPaPageKinds() {
  PageKindInfo pa;
  pa.kind = VirtualSubWindow::KindPa;
  pa.family = PageKindInfo::Family::ProtocolAnalyzer;
  pa.preparingCaption = 1;
  pa.defaultProtocolId = 600;
  pa.create = [](QWidget* parent) { return new PASubWindow(parent, VirtualSubWindow::KindPa); };
  PageKindRegistry::Instance().Register(pa);

  PageKindInfo px = pa;
  px.kind = VirtualSubWindow::KindPx;
  px.preparingCaption = 3;
  px.defaultProtocolId = 0;
  px.create = [](QWidget* parent) { return new PASubWindow(parent, VirtualSubWindow::KindPx); };
  PageKindRegistry::Instance().Register(px);
}
