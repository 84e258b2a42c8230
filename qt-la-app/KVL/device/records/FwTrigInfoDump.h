#pragma once

#include <QString>

// While the user holds the Ctrl key, every firmware trigger information
// block the capture controller reads is also written, raw, to
// "FwTrigInfo.bin" in the instance's temporary folder (the last block
// read, readable by the user alone), for the firmware people. The key is read on the GUI thread (the application's key
// watcher); capture threads only look at the flag.
void SetFwTrigInfoDumpKeyHeld(bool held);
bool FwTrigInfoDumpKeyHeld();
QString FwTrigInfoDumpPath();
// Writes the 1024-byte block when the key is held; false when it is not
// held or the file cannot be written (a link in its place is refused).
bool DumpFwTrigInfo(const unsigned char* block);
