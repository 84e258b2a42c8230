// The AVTP stream scan of 1 M packets beside the engine decoding the same
// packets alone, and MJPEG reassembly beside copying the same bytes.
//
//   kvl_ethernet_benchmarks --benchmark_filter="Avtp|Mjpeg|Memcpy"
#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/media/AvtpStreamScan.h"
#include "ethernet/media/MjpegFrameAssembler.h"
#include "ethernet/tests/AvtpTestPackets.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace avtptest;

constexpr int kPackets = 1000000;

// Two audio streams and one MJPEG video stream, interleaved as a talker
// would send them: 8-byte stereo samples and 1,000-byte video fragments.
const QVector<EthernetMediaPacket>& ThePackets() {
  static const QVector<EthernetMediaPacket> packets = [] {
    QVector<EthernetMediaPacket> out;
    out.reserve(kPackets);
    const QByteArray samples(192, 0x11);
    const QByteArray scan(20 * 1000, 0x22);
    const QList<QByteArray> fragments = MjpegFragments(scan, 0, 50, 640, 480, 1000);
    int fragment = 0;
    for (int i = 0; i < kPackets; ++i) {
      const uint8_t seq = uint8_t(i / 3);
      QByteArray avtp;
      if (i % 3 == 2) {
        avtp = Cvf(0x30, seq, 0, fragment == fragments.size() - 1, fragments[fragment]);
        fragment = (fragment + 1) % fragments.size();
      } else {
        avtp = Aaf(0x10 + i % 3, seq, 5, 2, 16, samples);
      }
      out << Media(avtp, int64_t(i) * 1000);
    }
    return out;
  }();
  return packets;
}

void BM_AvtpStreamScan(benchmark::State& state) {
  const QVector<EthernetMediaPacket>& packets = ThePackets();
  for (auto _ : state) {
    state.PauseTiming();
    QVector<EthernetMediaPacket> copy = packets;
    copy.detach();
    state.ResumeTiming();
    benchmark::DoNotOptimize(ScanAvtpStreams(copy));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * packets.size());
}

void BM_AvtpEngineDecodeAlone(benchmark::State& state) {
  const QVector<EthernetMediaPacket>& packets = ThePackets();
  EthFrameInfo info;
  for (auto _ : state) {
    for (const EthernetMediaPacket& p : packets) {
      info.Decode(p.dst, p.src, p.ethertype, p.data);
      benchmark::DoNotOptimize(info);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * packets.size());
}

// One 640 x 480 frame of 200 kB in 1,400-byte fragments.
struct MjpegFrame {
  QList<QByteArray> fragments;
  int64_t bytes = 0;
};

const MjpegFrame& TheFrame() {
  static const MjpegFrame frame = [] {
    MjpegFrame f;
    QByteArray scan(200 * 1000, 0);
    for (int i = 0; i < scan.size(); ++i) scan[i] = char(i * 31 % 251);
    f.fragments = MjpegFragments(scan, 1, 80, 640, 480, 1400);
    for (const QByteArray& fragment : f.fragments) f.bytes += fragment.size();
    return f;
  }();
  return frame;
}

void BM_MjpegReassembly(benchmark::State& state) {
  const MjpegFrame& f = TheFrame();
  MjpegFrameAssembler assembler;
  QByteArray image;
  int32_t dropped = 0;
  for (auto _ : state) {
    for (int i = 0; i < f.fragments.size(); ++i)
      assembler.Push(f.fragments[i], i == f.fragments.size() - 1, image, dropped);
    benchmark::DoNotOptimize(image.constData());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes);
}

void BM_MemcpyOfTheSameFragments(benchmark::State& state) {
  const MjpegFrame& f = TheFrame();
  QByteArray out(int(f.bytes), 0);
  for (auto _ : state) {
    char* to = out.data();
    for (const QByteArray& fragment : f.fragments) {
      std::memcpy(to, fragment.constData(), size_t(fragment.size()));
      to += fragment.size();
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes);
}

}  // namespace

BENCHMARK(BM_AvtpStreamScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AvtpEngineDecodeAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MjpegReassembly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyOfTheSameFragments)->Unit(benchmark::kMicrosecond);
