#pragma once

// The firmware trigger information block lives with the device records.
#include "device/records/QRX_FW_TRIG_INFO.h"
