#pragma once

#include <QMetaType>
#include <cstdint>

// Trigger information the protocol-analyzer capture hands to its page after
// a forced stop; travels through queued signals as an opaque 1024-byte image.
struct QRX_FW_TRIG_INFO {
  uint8_t bytes[1024];
};
static_assert(sizeof(QRX_FW_TRIG_INFO) == 1024, "QRX_FW_TRIG_INFO is a 1024-byte image");

Q_DECLARE_METATYPE(QRX_FW_TRIG_INFO)
