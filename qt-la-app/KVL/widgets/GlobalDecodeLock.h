#pragma once

#include <QMutex>

// Held by the decode thread while a decoder analyses and by the
// customized-report thread for its whole run, so the two never decode at once.
extern QMutex GlobalDecodeLock;
