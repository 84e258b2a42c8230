#pragma once

#include "remote/RemoteCommandRecord.h"

// The vocabulary of the remote command language, handed to the server by
// the main window.
constexpr int RemoteCommandCount = 193;
extern const RemoteCommandRecord RemoteCommandTable[RemoteCommandCount];
