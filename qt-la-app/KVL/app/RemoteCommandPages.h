#pragma once

#include <QMdiSubWindow>

#include "app/KVLMainWindow.h"
#include "pages/VirtualSubWindow.h"

class LaSubWindow;

// The current page as the remote commands see it: the page area's current
// sub-window, else its first one. The commands under "*LA" act on the
// logic-analyzer page itself (its capture controller, tool bar and waveform
// area), which only the LA page class offers; the pre-check has made sure
// the page is of that kind before a handler asks for it.
inline VirtualSubWindow* RemoteCurrentPage(KVLMainWindow* window) {
  QMdiSubWindow* sub = window->CurrentSubWindow();
  return sub ? qobject_cast<VirtualSubWindow*>(sub->widget()) : nullptr;
}

LaSubWindow* RemoteLaPage(KVLMainWindow* window);
