#include "core/ViewerMode.h"

#include <atomic>

namespace {
std::atomic<bool> viewerMode{false};
}

bool IsViewerMode() { return viewerMode.load(); }
void SetViewerMode(bool on) { viewerMode.store(on); }
