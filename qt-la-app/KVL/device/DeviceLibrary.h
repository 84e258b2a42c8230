#pragma once

#include <QString>
#include <cstdint>

#include "device/DeviceDiscovery.h"

// Loading and unloading of the device run library. It is loaded by explicit
// path from the program's folder, never through the library search path or
// the current directory: libZqLARunWL64.so, else the fallback
// libZqLARunW64.so (which gets no Init and Close).

// Native handle of the main window, stored by main before binding and handed
// to the library's paInitExt.
extern uint64_t MainWindowNativeHandle;

// The device family code handed to the library when connecting and when
// listing demonstration models (0, 1, 2, 3, 4 or 11); initially 1. The
// start-up pass sets it from the first device found.
extern int DeviceFamily;

// Loads and binds the library and runs the start-up device pass. False only
// when neither library file can be loaded, after a critical message box that
// names the missing file. True at once when already bound.
bool InitDeviceLibrary();

// Shuts the library down (paClose, Close), unloads it and clears the table.
// Safe when unbound.
void CloseDeviceLibrary();

// The function handed to the library's paSetSystemLogCallback: forwards to
// the start-up log while it exists.
void DeviceLogCallback(uint32_t level, const char* text, uint32_t line);

// Folder the library is loaded from; the program's own folder unless a test
// points it elsewhere.
QString DeviceLibraryFolder();
void SetDeviceLibraryFolder(const QString& folder);
