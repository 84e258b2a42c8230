// IP reassembly of one datagram in many small fragments, the first and the
// last sent first so that every further fragment finds both ends present.
// The 13-bit offset allows 8192 pieces of 8 bytes; beyond that the middle
// pieces come again (as repeats do on a real link) and the datagram
// completes with the last fragment. The time per fragment must stay flat as
// the count grows (the reported complexity is O(N)); copying each
// fragment's bytes once is the baseline.
//
//   build/benchmarks/kvl_ethernet_benchmarks --benchmark_filter=Reassembl
#include "ethernet/analysis/EthRptResults.h"
#include "ethernet/analysis/IpReassembler.h"
#include "ethernet/tests/EthAnalysisFrames.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kFragmentBytes = 8;

constexpr int kMaxPieces = 8192;

std::vector<EthernetReportPacket> Fragments(int count) {
  const int pieces = std::min(count, kMaxPieces);
  std::vector<EthernetReportPacket> packets;
  const QByteArray piece(kFragmentBytes, 'f');
  auto fragment = [&](int index) {
    return ethtest::Packet(0x0800,
                           ethtest::Ipv4Packet("10.0.0.1", "10.0.0.2", 17, 7,
                                               uint32_t(index * kFragmentBytes), index != pieces - 1, piece),
                           int32_t(packets.size() + 1));
  };
  packets.push_back(fragment(0));
  packets.push_back(fragment(pieces - 1));
  // Piece 1 is held back to complete the datagram last.
  for (int i = 0; int(packets.size()) < count - 1; i = (i + 1) % (pieces - 3))
    packets.push_back(fragment(2 + i));
  packets.push_back(fragment(1));
  return packets;
}

void BM_ReassembleSmallFragments(benchmark::State& state) {
  const std::vector<EthernetReportPacket> packets = Fragments(int(state.range(0)));
  for (auto _ : state) {
    EthRptResults results;
    IpReassembler reassembler(&results);
    EthernetReportPacket out;
    IpFragmentInfo info;
    int completed = 0;
    for (const EthernetReportPacket& p : packets) completed += reassembler.AddPacket(p, out, info) == 2;
    if (completed != 1) state.SkipWithError("the datagram did not complete");
    benchmark::DoNotOptimize(out.data.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReassembleSmallFragments)->RangeMultiplier(2)->Range(1024, 32768)->Complexity(benchmark::oN);

// Baseline: copying each fragment's bytes once into a datagram buffer.
void BM_CopyFragmentBytes(benchmark::State& state) {
  const std::vector<EthernetReportPacket> packets = Fragments(int(state.range(0)));
  std::vector<char> datagram(packets.size() * kFragmentBytes);
  for (auto _ : state) {
    size_t at = 0;
    for (const EthernetReportPacket& p : packets) {
      std::memcpy(datagram.data() + at, p.data.constData() + 20, kFragmentBytes);
      at += kFragmentBytes;
    }
    benchmark::DoNotOptimize(datagram.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CopyFragmentBytes)->RangeMultiplier(2)->Range(1024, 32768)->Complexity(benchmark::oN);

}  // namespace
