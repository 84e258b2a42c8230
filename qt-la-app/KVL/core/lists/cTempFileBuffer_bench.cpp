// The temporary file buffer: appending a stream in decoder-sized pieces,
// ending it and mapping the file, in MB/s, beside plain write(2) calls of
// the same chunks followed by one mmap of the file.
#include "core/lists/cTempFileBuffer.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <vector>

namespace {

constexpr int kPiece = 12;  // one item time and word of a decode run

void BM_TempFileBufferAppendAndMap(benchmark::State& state) {
  QTemporaryDir dir;
  const qint64 total = state.range(0);
  const std::vector<char> piece(kPiece, 'x');
  for (auto _ : state) {
    cTempFileBuffer buffer(int(state.range(1)), dir.filePath("b.tmp"));
    for (qint64 n = 0; n < total; n += kPiece) buffer.Append(piece.data(), kPiece);
    buffer.Append(nullptr, 0);
    const uchar* p = buffer.MapForRead(1);
    benchmark::DoNotOptimize(p ? p[buffer.MappedSize() - 1] : 0);
  }
  state.SetBytesProcessed(state.iterations() * total);
}
BENCHMARK(BM_TempFileBufferAppendAndMap)
    ->Args({256 << 20, 40960})
    ->Args({256 << 20, 65536})
    ->Unit(benchmark::kMillisecond);

// The same stream staged in a buffer of the same size and handed to
// write(2), then mapped with mmap(2).
void BM_WriteAndMmapBaseline(benchmark::State& state) {
  QTemporaryDir dir;
  const qint64 total = state.range(0);
  const QByteArray path = dir.filePath("plain.tmp").toLocal8Bit();
  std::vector<char> staging(size_t(state.range(1)));
  for (auto _ : state) {
    const int fd = ::open(path.constData(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    size_t fill = 0;
    for (qint64 n = 0; n < total; n += kPiece) {
      if (fill + kPiece > staging.size()) {
        benchmark::DoNotOptimize(::write(fd, staging.data(), fill));
        fill = 0;
      }
      std::fill_n(staging.data() + fill, kPiece, 'x');
      fill += kPiece;
    }
    benchmark::DoNotOptimize(::write(fd, staging.data(), fill));
    ::close(fd);
    const int rd = ::open(path.constData(), O_RDONLY);
    void* p = ::mmap(nullptr, size_t(total), PROT_READ, MAP_SHARED, rd, 0);
    benchmark::DoNotOptimize(static_cast<const char*>(p)[total - 1]);
    ::munmap(p, size_t(total));
    ::close(rd);
  }
  state.SetBytesProcessed(state.iterations() * total);
}
BENCHMARK(BM_WriteAndMmapBaseline)
    ->Args({256 << 20, 40960})
    ->Args({256 << 20, 65536})
    ->Unit(benchmark::kMillisecond);

}  // namespace
