#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// One ACF message of an AVTP control-format frame; the RCP fields are set
// only when the message was decoded as OPEN Alliance RCP.
struct AcfMessage {
  uint8_t type = 0;
  int32_t offset = 0;  // from the AVTP subtype byte
  uint32_t length = 0;
  bool is_rcp = false;
  uint8_t pad = 0;
  bool mtv = false;
  uint16_t byte_bus_id = 0;
  uint8_t ack_evt = 0;
  bool hs = false;
  bool cs = false;
  uint8_t transaction_num = 0;
  bool op = false;  // true: write
  bool rsp = false;
  bool err = false;
  bool ms = false;
  uint16_t seg_or_read_size = 0;
  uint64_t message_timestamp = 0;
  QByteArray payload;
  QString endpoint_type;
  QString endpoint_name;
  QString summary;

  // The message's name ("Read Request", "Acknowledge", ...) and the one
  // line the packet list's Info column shows for it.
  QString MessageName() const;
  QString InfoText() const;
};
