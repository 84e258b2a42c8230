#pragma once

#include <QString>

#include <map>

struct EthRptResults;
struct EthPacketContext;

// Groups the AVTP frames of a capture into streams and checks each stream's
// 8-bit sequence numbers for lost, repeated and reordered packets. The
// first problems of a stream are raised one by one, the rest summed up at
// the end.
class AvtpStreamChecker {
 public:
  static constexpr int kProblemsListed = 20;

  explicit AvtpStreamChecker(EthRptResults* results) : results_(results) {}

  void AddFrame(const EthPacketContext& context);
  void Finish();

 private:
  EthRptResults* results_;
  std::map<QString, int> index_;  // stream key -> position in avtp_streams
};
