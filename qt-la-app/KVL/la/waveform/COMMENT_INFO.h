#pragma once

#include <QtGlobal>

#include <cstddef>

// One user note on the waveform; read and written byte for byte in page
// files, the trailing data pointer included (its value is meaningless there).
struct COMMENT_INFO {
  qint32 size;        // 136
  qint32 dockState;   // 1: the box follows its anchor time
  qint64 spanStart;   // ps
  qint64 spanEnd;     // ps
  qint32 spanTop;
  qint32 spanHeight;
  qint64 anchorTime;  // ps
  qint32 x, y, width, height;
  qint32 kind;        // 0 text, 1 picture
  qint32 colour;      // note palette index
  qint32 visible;     // 100 shown, 0 hidden
  quint8 reserved1[4];
  char title[32];
  qint64 reserved2[2];
  qint32 dataLength;
  quint8 reserved3[4];
  quint8* data;
};

static_assert(sizeof(COMMENT_INFO) == 136, "note records are 136-byte images");
static_assert(offsetof(COMMENT_INFO, title) == 72 && offsetof(COMMENT_INFO, data) == 128, "note record layout");

using LPCOMMENT_INFO = COMMENT_INFO*;
