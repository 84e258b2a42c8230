// LAW conversion throughput: megabytes of inflated sample data per second
// for a whole conversion (read, inflate, decode into runs, write the page
// file), beside zlib's uncompress of the same compressed block (the part
// no converter can skip).
#include <QBuffer>
#include <QByteArray>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstring>
#include <vector>

#include "la/files/cLawConverter.h"

namespace {

// 32 MiB of encoding-4 records: 32-bit values that change every record, as
// a busy bus gives, each lasting a few clocks.
constexpr int kRecords = 4 * 1024 * 1024;

struct Image {
  QByteArray law;
  QByteArray packed;
  qint64 inflated = 0;
};

void Put32(QByteArray& b, int at, qint32 v) { qToLittleEndian(v, b.data() + at); }

const Image& TheImage() {
  static const Image image = [] {
    Image im;
    std::vector<quint64> words(kRecords);
    for (int i = 0; i < kRecords; ++i)
      words[size_t(i)] = quint64(quint32(i * 2654435761u)) | quint64(i & 3) << 32;
    const QByteArray raw(reinterpret_cast<const char*>(words.data()), int(words.size() * 8));
    im.inflated = raw.size();
    uLongf bound = compressBound(uLong(raw.size()));
    im.packed.resize(int(bound));
    compress2(reinterpret_cast<Bytef*>(im.packed.data()), &bound,
              reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()), 6);
    im.packed.resize(int(bound));

    constexpr int kHeader = 1024, kSettings = 67792, kTable = 100;
    QByteArray& b = im.law;
    b.fill('\0', kHeader + kSettings + kTable + 4);
    std::memcpy(b.data(), "Telvo Technology Inc.  LAW 3.01", 32);
    Put32(b, 32, 514);
    Put32(b, 40, kHeader);
    Put32(b, 44, kSettings);
    Put32(b, 48, kHeader + kSettings);
    Put32(b, 56, kHeader + kSettings + kTable);
    Put32(b, 60, raw.size());
    Put32(b, kHeader + 120, 2);  // storage mode
    Put32(b, kHeader + 128, 4);  // 32-bit runs
    Put32(b, kHeader + 296, 100000000);
    Put32(b, kHeader + kSettings + kTable, im.packed.size());
    b += im.packed;
    return im;
  }();
  return image;
}

void BM_LawConversion(benchmark::State& state) {
  const Image& im = TheImage();
  for (auto _ : state) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (cLawConverter::ConvertImage(im.law, &out) != cLawConverter::kWritten)
      state.SkipWithError("conversion failed");
    benchmark::DoNotOptimize(out.size());
  }
  state.SetBytesProcessed(state.iterations() * im.inflated);
}
BENCHMARK(BM_LawConversion)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZlibUncompress(benchmark::State& state) {
  const Image& im = TheImage();
  std::vector<Bytef> out(size_t(im.inflated));
  for (auto _ : state) {
    uLongf n = uLongf(out.size());
    uncompress(out.data(), &n, reinterpret_cast<const Bytef*>(im.packed.constData()),
               uLong(im.packed.size()));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * im.inflated);
}
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
