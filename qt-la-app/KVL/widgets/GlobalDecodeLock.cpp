#include "widgets/GlobalDecodeLock.h"

QMutex GlobalDecodeLock;
