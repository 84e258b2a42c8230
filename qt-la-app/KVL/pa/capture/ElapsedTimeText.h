#pragma once

// The elapsed-time text is shared with the LA logger's status window.
#include "core/ElapsedTimeText.h"
