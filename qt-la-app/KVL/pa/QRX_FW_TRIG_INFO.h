#pragma once

// The firmware trigger information block lives with the device records.
#include "records/QRX_FW_TRIG_INFO.h"
