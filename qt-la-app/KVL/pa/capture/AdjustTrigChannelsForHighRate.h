#pragma once

#include <QtGlobal>

// At 2 GS/s and above with the high-rate mode on, the device samples the
// probe's second half of channels as the first: the 40 channel bytes from
// byte 8 of a trigger parameter block are each lowered by 32. A block
// shorter than 48 bytes carries no channel bytes and is left as it is.
void AdjustTrigChannelsForHighRate(char* block, int length, qint64 rate, bool flag);
