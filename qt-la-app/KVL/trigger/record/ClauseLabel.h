#pragma once
// A signal that state-machine trigger conditions may name: a channel, bus or
// decoder label of the waveform view with its channels (for a decoder label,
// its decoder's channel map). The page hands these to the editor and to the
// capture controller, which recompiles stored triggers without the view.
#include <QByteArray>
#include <QVector>

struct ClauseLabel {
  QByteArray name;        // as the conditions store it (Latin-1)
  int kind = -1;          // 0 channel, 1 bus, 2 decoder; other kinds have no channels
  QVector<int> channels;  // channel of label bit j at index j
};
