#pragma once

// Registers the pictures of the acquisition-setting dialogs (storage modes,
// thresholds, the channel popup, the trigger-condition strip); every
// dialog that shows one calls it, any number of times.
void InitSettingsPictures();
