#pragma once

// Registers the pictures of the protocol-analyzer dialogs (start-up picture,
// About logo and icon). The resources live in a static library, so they are
// registered explicitly before the first dialog needs them; repeated calls
// are harmless.
void InitPaDialogResources();
