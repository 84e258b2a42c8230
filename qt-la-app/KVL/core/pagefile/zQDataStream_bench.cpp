// Write and read throughput of the block-compressed stream, beside plain
// zlib compress/uncompress of the same bytes (the floor the stream adds its
// framing and QDataStream calls to). BM_SaveStream saves a capture of 1e9
// one-byte samples (8 channels) through the stream to /dev/null, its blocks
// compressed on all cores, beside BM_SaveZlibOneThread compressing the same
// bytes in the same blocks on one thread; `times_faster` is the ratio.
#include "core/pagefile/zQDataStream.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <QFile>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr int kBytes = 64 << 20;  // 64 MiB of capture-like samples
constexpr int kChunk = 64 << 10;  // written in 64 KiB raw pieces

// Slowly changing logic levels with a little noise: compresses about as
// captured samples do.
const QByteArray& Samples() {
  static const QByteArray data = [] {
    QByteArray d(kBytes, Qt::Uninitialized);
    std::mt19937 random(7);
    quint8 level = 0;
    for (int i = 0; i < kBytes; ++i) {
      if (random() % 64 == 0) level ^= quint8(1u << (random() % 8));
      d[i] = char(level);
    }
    return d;
  }();
  return data;
}

QByteArray WriteStream(const QByteArray& data) {
  QByteArray out;
  zQDataStream s(&out, QIODevice::WriteOnly);
  s << qint32(12);
  s.SetCompressed(true);
  for (int pos = 0; pos < data.size(); pos += kChunk) s.writeRawData(data.constData() + pos, kChunk);
  s.Close();
  return out;
}

void BM_StreamWrite(benchmark::State& state) {
  const QByteArray& data = Samples();
  for (auto _ : state) benchmark::DoNotOptimize(WriteStream(data).size());
  state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_StreamRead(benchmark::State& state) {
  QByteArray stored = WriteStream(Samples());
  QByteArray chunk(kChunk, Qt::Uninitialized);
  for (auto _ : state) {
    zQDataStream s(&stored, QIODevice::ReadOnly);
    qint32 head;
    s >> head;
    s.SetCompressed(true);
    for (int pos = 0; pos < kBytes; pos += kChunk) s.readRawData(chunk.data(), kChunk);
    s.Close();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}

// zlib on the same bytes in the same 10 MiB pieces the stream stores.
constexpr int kBlock = zQDataStream::kBlockLimit;

void BM_ZlibCompress(benchmark::State& state) {
  const QByteArray& data = Samples();
  std::vector<Bytef> out(compressBound(kBlock));
  for (auto _ : state) {
    for (int pos = 0; pos < kBytes; pos += kBlock) {
      uLongf len = uLongf(out.size());
      compress2(out.data(), &len, reinterpret_cast<const Bytef*>(data.constData() + pos),
                uLong(std::min(kBlock, kBytes - pos)), Z_DEFAULT_COMPRESSION);
      benchmark::DoNotOptimize(len);
    }
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_ZlibUncompress(benchmark::State& state) {
  const QByteArray& data = Samples();
  std::vector<std::vector<Bytef>> blocks;
  for (int pos = 0; pos < kBytes; pos += kBlock) {
    std::vector<Bytef> out(compressBound(kBlock));
    uLongf len = uLongf(out.size());
    compress2(out.data(), &len, reinterpret_cast<const Bytef*>(data.constData() + pos),
              uLong(std::min(kBlock, kBytes - pos)), Z_DEFAULT_COMPRESSION);
    out.resize(len);
    blocks.push_back(std::move(out));
  }
  std::vector<Bytef> plain(kBlock);
  for (auto _ : state) {
    for (const auto& b : blocks) {
      uLongf len = uLongf(plain.size());
      uncompress(plain.data(), &len, b.data(), uLong(b.size()));
      benchmark::DoNotOptimize(len);
    }
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}

constexpr qint64 kSaveSamples = 1000000000;

double g_zlibSaveSeconds = 0;

// The same 64 MiB of samples over and over up to 1e9 bytes.
void BM_SaveZlibOneThread(benchmark::State& state) {
  const QByteArray& data = Samples();
  std::vector<Bytef> out(compressBound(kBlock));
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (qint64 done = 0; done < kSaveSamples;) {
      const int pos = int(done % kBytes);
      const int n = int(std::min<qint64>({qint64(kBlock), kSaveSamples - done, qint64(kBytes - pos)}));
      uLongf len = uLongf(out.size());
      compress2(out.data(), &len, reinterpret_cast<const Bytef*>(data.constData() + pos), uLong(n),
                Z_DEFAULT_COMPRESSION);
      benchmark::DoNotOptimize(len);
      done += n;
    }
  }
  g_zlibSaveSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() /
                      double(state.iterations());
  state.SetBytesProcessed(state.iterations() * kSaveSamples);
}

void BM_SaveStream(benchmark::State& state) {
  const QByteArray& data = Samples();
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    QFile sink("/dev/null");
    if (!sink.open(QIODevice::WriteOnly)) {
      state.SkipWithError("/dev/null cannot be opened");
      return;
    }
    zQDataStream s(&sink);
    s << qint32(12);
    s.SetCompressed(true);
    for (qint64 done = 0; done < kSaveSamples; done += kChunk) {
      const int n = int(std::min<qint64>(kChunk, kSaveSamples - done));
      s.writeRawData(data.constData() + done % kBytes, n);
    }
    if (!s.Close()) state.SkipWithError("the stream failed");
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() /
                         double(state.iterations());
  state.SetBytesProcessed(state.iterations() * kSaveSamples);
  state.counters["cores"] = double(std::thread::hardware_concurrency());
  if (g_zlibSaveSeconds > 0) state.counters["times_faster"] = g_zlibSaveSeconds / seconds;
}

}  // namespace

BENCHMARK(BM_ZlibCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveZlibOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_SaveStream)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
