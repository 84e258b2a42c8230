#pragma once

#include "ethernet/analysis/EthIpDatagram.h"
#include "ethernet/analysis/IpFragmentInfo.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>

struct EthRptResults;
struct EthernetReportPacket;

// Puts IPv4 and IPv6 fragments of a capture back together. Every datagram
// seen in fragments ends as one record in the results' `ip_datagrams`;
// incomplete or conflicting ones also raise a warning. Coverage is kept as
// merged ranges, so each fragment costs a few map steps and the datagram's
// bytes are built once, when the last gap closes.
class IpReassembler {
 public:
  // Payload bytes past this end are refused.
  static constexpr uint32_t kMaxDatagramBytes = 262144;

  enum Result { NotFragment = 0, Held = 1, Completed = 2 };

  explicit IpReassembler(EthRptResults* results) : results_(results) {}

  // `out` always receives a copy of `packet`; on Completed it carries the
  // rebuilt datagram and the datagram's record is the last of `ip_datagrams`.
  int AddPacket(const EthernetReportPacket& packet, EthernetReportPacket& out, IpFragmentInfo& info);
  // Records every datagram still open, in key order.
  void Finish();

 private:
  struct State {
    EthIpDatagram record;
    std::map<uint32_t, QByteArray> fragments;  // offset -> payload
    std::map<uint32_t, uint32_t> covered;      // merged ranges: start -> end
    QByteArray header;
    bool is_ipv6 = false;
    uint8_t upper_protocol = 0;
    bool have_first = false;
    bool have_last = false;
    uint32_t total_length = 0;
    bool conflict = false;
  };

  static void Cover(State& state, uint32_t begin, uint32_t end);
  static bool CompleteNow(const State& state);
  // Writes the record's length, status and problem; returns complete and
  // first. `payload` receives the assembled bytes when given.
  static bool Evaluate(State& state, QByteArray* payload);
  void Record(const State& state);

  EthRptResults* results_;
  std::map<QString, State> open_;
};
