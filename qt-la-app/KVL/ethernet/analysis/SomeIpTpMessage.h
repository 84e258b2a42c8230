#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>

// One SOME/IP message sent in SOME/IP-TP segments.
struct SomeIpTpMessage {
  QString endpoints;  // source endpoint -> destination endpoint
  QString transport;  // "TCP" or "UDP"
  uint16_t service_id = 0;
  uint16_t method_id = 0;
  uint16_t client_id = 0;
  uint16_t session_id = 0;
  uint8_t message_type = 0;  // of the first segment, TP bit included
  uint8_t return_code = 0;
  int32_t segments = 0;  // repeats included
  int32_t duplicates = 0;
  int32_t first_row = 0;
  int32_t last_row = 0;
  uint64_t first_time_ps = 0;
  uint64_t last_time_ps = 0;
  int64_t total_length = -1;  // -1 while the last segment is missing
  int64_t received_bytes = 0;
  bool complete = false;
  bool problem = false;
  QString status;
  QByteArray payload;  // from offset 0 up to the first gap

  // Assembles the stored segments (offset -> bytes) into `payload` and sets
  // the byte counts, `complete`, `status` and `problem`.
  static void UpdateStatus(SomeIpTpMessage& record, const std::map<uint32_t, QByteArray>& segments,
                           bool last_seen, uint32_t total, bool overlap, bool short_segment);
  // Rewrites the duplicate count at the end of `status`.
  static void UpdateDuplicateNote(SomeIpTpMessage& record);
};
