#pragma once

// Registers the pictures of the oscilloscope dialogs (":/icon/res/OtherDSO.png"
// and the like) and the common button icons. The dialogs call it
// themselves; calling it again does nothing.
void InitDsoDialogResources();
