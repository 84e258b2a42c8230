#pragma once

#include <QtGlobal>

// The clock of the analyzer's trigger engine for a sample rate, in Hz: one
// time-stamp record tick lasts 1e12 / TriggerClockRate(rate) ps, and a
// record holds rate / TriggerClockRate(rate) samples.
quint64 TriggerClockRate(quint64 sampleRate);
