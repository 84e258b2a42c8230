#pragma once

#include "la/waveform/COMMENT_INFO.h"

#include <QByteArray>

// One user note held by the waveform area: its record (whose data pointer
// is never used; the payload lives beside it) and its payload, a text
// buffer or the bytes of a picture file. The record's payload size always
// follows the payload actually held, so a short payload stays short.
struct WaveformNote {
  COMMENT_INFO record{};
  QByteArray payload;
};
