#pragma once

// Registers the pictures of the media export window (once per process).
void InitMediaExportResources();
