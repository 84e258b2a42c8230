#include "la/page/LaDsoDialogHooks.h"

LaDsoDialogHooks& DsoDialogHooks() {
  static LaDsoDialogHooks hooks;
  return hooks;
}
