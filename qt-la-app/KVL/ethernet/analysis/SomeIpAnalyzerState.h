#pragma once

#include "ethernet/analysis/SomeIpTpMessage.h"

#include <QByteArray>

#include <cstdint>
#include <map>

// Value records of the SOME/IP analyzer's maps.

// Session state of one SD sender -> receiver address pair.
struct SomeIpSdPairState {
  bool seen = false;
  uint16_t last_session_id = 0;
  bool last_reboot = false;
};

// One TP message being reassembled. `covered` holds the merged byte ranges
// of the stored segments (start -> end), so completeness is known without
// assembling the payload.
struct SomeIpTpState {
  SomeIpTpMessage record;
  std::map<uint32_t, QByteArray> segments;  // byte offset -> segment bytes
  std::map<uint32_t, uint32_t> covered;
  bool last_seen = false;
  uint32_t total = 0;
  bool overlap = false;
  bool short_segment = false;
};

// A complete TP message kept to recognise repeats of its segments. The
// segments are kept beside their hashes so that a hash match is confirmed
// on the bytes.
struct SomeIpTpDone {
  int32_t index = 0;                        // in the results' TP list
  std::map<uint32_t, int32_t> hashes;       // byte offset -> hash of the bytes
  std::map<uint32_t, QByteArray> segments;  // byte offset -> segment bytes
  uint32_t total = 0;
  bool overlap = false;
  bool short_segment = false;
};
