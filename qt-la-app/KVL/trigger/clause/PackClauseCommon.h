#pragma once
// The clause packing lives with the records (the capture controller's
// timer sweep repacks a sent image without the trigger pages).
#include "trigger/record/PackClauseCommon.h"
