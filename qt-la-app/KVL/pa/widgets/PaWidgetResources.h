#pragma once

// Registers the connector pictures and icons of the channel panel; calling
// it again does nothing.
void InitPaWidgetResources();
