#pragma once

#include <QString>

// While the user holds the Ctrl key, every firmware trigger information
// block the capture controller reads is also appended, raw, to
// "FwTrigInfo.bin" in the instance's temporary folder, for the firmware
// people. The key is read on the GUI thread (the application's key
// watcher); capture threads only look at the flag.
void SetFwTrigInfoDumpKeyHeld(bool held);
bool FwTrigInfoDumpKeyHeld();
QString FwTrigInfoDumpPath();
// Appends the 1024-byte block when the key is held; false when it is not
// held or the file cannot be written.
bool DumpFwTrigInfo(const unsigned char* block);
