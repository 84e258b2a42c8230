#pragma once

#include <QtGlobal>

class WfmDataStore;

// The data rate of a serial line, found from the spacing of its edges:
// the channel settings offer it after a short capture of the bus.

// Converts one block of device records (one slice per trigger-clock tick
// group, 128-bit records) into store and estimates the rate of channel;
// -1 for an empty block or 10 samples or fewer. The protocol code is the
// caller's and changes nothing.
int DetectBitRateFromCapture(int* protocol, WfmDataStore* store, const uchar* data, int byteLength,
                             int channel, quint64 sampleRate);

// Groups the intervals between edges of channel (up to 20000 edges) into
// clusters of similar length; the shortest cluster holding more than a
// twentieth of the edges is one bit: its rate in bit/s, rounded to 100.
// -1 when no cluster is that common or the store holds 10 samples or fewer.
int EstimateBitRate(const WfmDataStore& store, int channel);
