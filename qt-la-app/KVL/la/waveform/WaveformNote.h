#pragma once

#include "la/waveform/COMMENT_INFO.h"

#include <QByteArray>

class LaUserComment;

// One user note held by the waveform area: its record (whose data pointer
// is never used; the payload lives beside it), its payload (a text buffer
// or the bytes of a picture) and the note window showing it, once the area
// made one. The record's payload size always follows the payload held.
struct WaveformNote {
  COMMENT_INFO record{};
  QByteArray payload;
  LaUserComment* widget = nullptr;
};
