#pragma once

#include "la/files/TimingCheckSettings.h"

class zQDataStream;

// Reads the timing-check settings block (versions 256 to 263) into
// settings. The low byte of the result is 1 on success, 0 when the version
// is unknown or a count cannot fit in what remains of the block; on an
// unknown version the record keeps what it had.
int ReadTimingCheckSettings(zQDataStream* stream, TimingCheckSettings* settings);
