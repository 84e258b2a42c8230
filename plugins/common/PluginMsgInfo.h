#pragma once

#include <cstdint>

#include "DecoderPluginApi.h"

// The host's messages as every plug-in keeps them: one process-wide store per
// plug-in library, written by the exported SetMsgInfo on the host's GUI
// thread and read by decoder code (any thread, no locking) through
// GetMsgInfo. Only the low 16 bits of an id select the message; message 5
// carries a table index in the high 16 bits.

extern "C" ZQ_PLUGIN_EXPORT void SetMsgInfo(uint32_t id, void* data);

// Copies the stored message into out. False for unknown ids and a null out
// (ids 10 and 11 answer their flags and ignore out).
bool GetMsgInfo(uint32_t id, void* out);

// Message 6, or -1 when it cannot be read.
int32_t MsgInfoInt6();

// Back to the all-zero state of a freshly loaded library (tests).
void ResetMsgInfoStore();
