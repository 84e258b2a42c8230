#pragma once

// Registers the protocol-analyzer page (kind 2) and the ziziderov page
// (kind 3) with the page-kind registry.
void RegisterPaPageKinds();
