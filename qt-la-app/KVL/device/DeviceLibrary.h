#pragma once

#include <QString>
#include <cstdint>

// Loading and unloading of the device run library. It is loaded by explicit
// path from the program's folder, never through the library search path or
// the current directory: libZqLARunWL64.so, else the fallback
// libZqLARunW64.so (which gets no Init and Close).

// Native handle of the main window, stored by main before binding and handed
// to the library's paInitExt.
extern uint64_t MainWindowNativeHandle;

// Product family passed to every device connection (1 or 2).
extern int DeviceFamily;

// Loads and binds the library and runs the start-up device pass. False only
// when neither library file can be loaded, after a critical message box that
// names the missing file. True at once when already bound.
bool InitDeviceLibrary();

// Shuts the library down (paClose, Close), unloads it and clears the table.
// Safe when unbound.
void CloseDeviceLibrary();

// Number of real devices (paDevQueryCnt), also stored as the real device
// count; 0 in viewer mode or when the entry is missing.
int QueryDeviceCount();
int RealDeviceCount();

// The function handed to the library's paSetSystemLogCallback: forwards to
// the start-up log while it exists.
void DeviceLogCallback(uint32_t level, const char* text, uint32_t line);

// Folder the library is loaded from; the program's own folder unless a test
// points it elsewhere.
QString DeviceLibraryFolder();
void SetDeviceLibraryFolder(const QString& folder);
