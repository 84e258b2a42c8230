#pragma once

#include <QtGlobal>

// The clock of the analyzer's trigger engine for a sample rate, in Hz: one
// time-stamp record tick lasts 1e12 / TriggerClockRate(rate) ps, and a
// record holds rate / TriggerClockRate(rate) samples. The trigger pages keep
// their own copy (trigger/clause); this area cannot reach it, so the
// record conversions keep theirs in this namespace. Both are pinned by the
// same rate table in their tests.
namespace records {

quint64 TriggerClockRate(quint64 sampleRate);

}  // namespace records
