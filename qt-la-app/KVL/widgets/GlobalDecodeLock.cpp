#include "GlobalDecodeLock.h"

QMutex GlobalDecodeLock;
