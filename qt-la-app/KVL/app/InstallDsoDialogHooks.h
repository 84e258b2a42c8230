#pragma once

// Hands the oscilloscope area's dialogs to the LA pages (LaDsoDialogHooks).
void InstallDsoDialogHooks();
