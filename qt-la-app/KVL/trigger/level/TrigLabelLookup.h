#pragma once
// What the timeout and width pages read of a label: its width (number of
// channels), its channels, the value text of a bus ("%0*llXh") and the
// value and enable masks of a value on the label's channels.
#include <QString>
#include <QVector>
#include <cstdint>

#include "trigger/level/TrigLabelSource.h"
#include "trigger/record/ChannelMask128.h"

namespace TrigLabelLookup {

// Index of the first label with exactly this name, -1 when none.
int Find(const TrigLabelSource* source, const QString& name);
// Channels of a label; a label of negative kind has none.
QVector<int> Channels(const TrigLabel& label);
// Width of the label of that name (the first label for an empty name);
// 1 without a source or when no label matches.
int Width(const TrigLabelSource* source, const QString& name);
// Upper-case hexadecimal, zero-padded to (width + 3) / 4 digits, "h" after.
QString ValueText(uint64_t value, int width);
// The text lower-cased, one trailing "h" removed, read as a 64-bit
// hexadecimal number; an empty text is 0. False when it does not parse.
bool ParseValue(const QString& text, uint64_t* value);
// Whether a value has bits beyond a label of this width.
bool ValueTooWide(uint64_t value, int width);
// Masks of a value on the label's channels: bit i of the value is the
// level of the label's i-th channel. In high-rate mode channel c is mask
// bit c - 4 and channels 0..3, which cannot trigger, set no bit.
void BuildMasks(const QVector<int>& channels, uint64_t value, bool highRate, ChannelMask128* valueMask,
                ChannelMask128* enableMask);

}  // namespace TrigLabelLookup
