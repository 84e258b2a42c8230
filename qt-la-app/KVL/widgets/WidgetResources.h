#pragma once

// Registers the icons of the common widgets (":/icon/res/XWT_BTN_OK.png" and
// the like). The widgets call it themselves; calling it again does nothing.
void InitWidgetResources();
