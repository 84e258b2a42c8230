#include "la/page/LaPageKind.h"

#include "la/page/LaSubWindow.h"
#include "pages/PageKindRegistry.h"

void RegisterLaPageKind() {
  PageKindInfo info;
  info.kind = VirtualSubWindow::KindLa;
  info.family = PageKindInfo::Family::LogicAnalyzer;
  info.preparingCaption = 0;
  info.defaultProtocolId = 300;
  info.create = [](QWidget* parent) { return new LaSubWindow(parent); };
  PageKindRegistry::Instance().Register(info);
}
