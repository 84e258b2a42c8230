#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

// One SOME/IP-SD entry (16 bytes on the wire).
struct SomeIpSdEntry {
  uint8_t type = 0;
  uint8_t index1 = 0;
  uint8_t index2 = 0;
  uint8_t count1 = 0;  // high nibble of the option-count byte
  uint8_t count2 = 0;  // low nibble
  uint16_t service_id = 0;
  uint16_t instance_id = 0;
  uint8_t major_version = 0;
  uint32_t ttl = 0;  // 24 bits
  // Minor Version of a service entry; of an eventgroup entry (types 6, 7)
  // the low 16 bits are the Eventgroup ID and bits 16..19 the Counter.
  uint32_t minor_version = 0;
};

struct SomeIpSdOption {
  uint8_t type = 0;
  QString name;
  QString value;  // empty when the option is too short for its value
};

// One decoded SOME/IP message; every broken protocol rule is one of `notes`.
struct SomeIpMessage {
  uint32_t message_id = 0;
  uint16_t service_id = 0;
  uint16_t method_id = 0;
  bool is_event = false;
  uint32_t length = 0;
  uint32_t request_id = 0;
  uint16_t client_id = 0;
  uint16_t session_id = 0;
  uint8_t protocol_version = 0;
  uint8_t interface_version = 0;
  uint8_t message_type = 0;
  uint8_t return_code = 0;
  bool is_sd = false;
  uint8_t sd_flags = 0;
  uint32_t entries_length = 0;
  uint32_t options_length = 0;
  QVector<SomeIpSdEntry> entries;
  QVector<SomeIpSdOption> options;  // at most 64
  bool has_tp = false;
  uint32_t tp_offset = 0;
  bool tp_more = false;
  int32_t size = 0;
  QStringList notes;
  QByteArray payload;
};
