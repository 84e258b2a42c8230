#pragma once

// Registers the logic-analyzer page (kind 1) with the page-kind registry.
void RegisterLaPageKind();
