#pragma once

#include <QtGlobal>

// The work values a register field table carries from record to record
// and from call to call; the caller owns them.
struct RegFieldState {
  quint64 selector = 0;
  quint64 accumulator = 0;
};
