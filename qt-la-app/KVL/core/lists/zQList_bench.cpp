// Append and read throughput of the list kinds, each beside a plain
// std::vector doing the same work as the baseline.
#include "core/lists/zQListFileExt.h"
#include "core/lists/zQListMapFile.h"
#include "core/lists/zQListRAM.h"

#include <benchmark/benchmark.h>
#include <QtEndian>

#include <random>
#include <vector>

namespace {

constexpr qint64 kSamples = 1 << 24;  // 16 Mi time stamps (128 MiB)

std::vector<qint64> RandomIndexes(qint64 n, size_t count) {
  std::mt19937_64 random(12345);
  std::vector<qint64> out(count);
  for (auto& i : out) i = qint64(random() % quint64(n));
  return out;
}

void BM_VectorAppend(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<quint64> v;
    for (qint64 i = 0; i < kSamples; ++i) v.push_back(quint64(i));
    benchmark::DoNotOptimize(v.data());
  }
  state.SetBytesProcessed(state.iterations() * kSamples * 8);
}

void BM_RAMAppend(benchmark::State& state) {
  for (auto _ : state) {
    zQListRAM<quint64> list;
    for (qint64 i = 0; i < kSamples; ++i) list.append(quint64(i));
    benchmark::DoNotOptimize(list.at(0));
  }
  state.SetBytesProcessed(state.iterations() * kSamples * 8);
}

void BM_RAMAppendN(benchmark::State& state) {
  std::vector<quint64> chunk(4096);
  for (auto _ : state) {
    zQListRAM<quint64> list;
    for (qint64 i = 0; i < kSamples; i += 4096) list.appendN(chunk.data(), 4096);
    benchmark::DoNotOptimize(list.at(0));
  }
  state.SetBytesProcessed(state.iterations() * kSamples * 8);
}

template <typename List>
void SequentialRead(benchmark::State& state, List& list) {
  for (auto _ : state) {
    quint64 sum = 0;
    const qint64 n = list.size();
    for (qint64 i = 0; i < n; ++i) sum += *list.at(i);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * list.size() * 8);
}

template <typename List>
void RandomRead(benchmark::State& state, List& list) {
  const auto indexes = RandomIndexes(list.size(), 1 << 20);
  for (auto _ : state) {
    quint64 sum = 0;
    for (qint64 i : indexes) sum += *list.at(i);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * qint64(indexes.size()));
}

void BM_VectorSequentialRead(benchmark::State& state) {
  std::vector<quint64> v(kSamples, 1);
  for (auto _ : state) {
    quint64 sum = 0;
    for (quint64 x : v) sum += x;
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * kSamples * 8);
}

void BM_VectorRandomRead(benchmark::State& state) {
  std::vector<quint64> v(kSamples, 1);
  const auto indexes = RandomIndexes(kSamples, 1 << 20);
  for (auto _ : state) {
    quint64 sum = 0;
    for (qint64 i : indexes) sum += v[size_t(i)];
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * qint64(indexes.size()));
}

zQListRAM<quint64>& FilledRAM() {
  static zQListRAM<quint64>* list = [] {
    auto* l = new zQListRAM<quint64>;
    for (qint64 i = 0; i < kSamples; ++i) l->append(quint64(i));
    return l;
  }();
  return *list;
}

void BM_RAMSequentialRead(benchmark::State& state) { SequentialRead(state, FilledRAM()); }
void BM_RAMRandomRead(benchmark::State& state) { RandomRead(state, FilledRAM()); }

void BM_MapFileAppendAndMap(benchmark::State& state) {
  for (auto _ : state) {
    zQListMapFile<quint64> list;
    for (qint64 i = 0; i < kSamples; ++i) list.append(quint64(i));
    if (!list.Map(1)) state.SkipWithError("map failed");
  }
  state.SetBytesProcessed(state.iterations() * kSamples * 8);
}

// Function statics, not leaked objects: the list's temporary file goes
// when the program ends.
zQListMapFile<quint64>& FilledMapFile() {
  static zQListMapFile<quint64> list;
  static const bool filled = [] {
    for (qint64 i = 0; i < kSamples; ++i) list.append(quint64(i));
    return list.Map(1);
  }();
  Q_UNUSED(filled);
  return list;
}

void BM_MapFileSequentialRead(benchmark::State& state) { SequentialRead(state, FilledMapFile()); }
void BM_MapFileRandomRead(benchmark::State& state) { RandomRead(state, FilledMapFile()); }

// A 24-byte record paged out as length + value + two words.
struct BenchRow {
  quint64 value = 0;
  quint64 a = 0, b = 0;
  int WriteImage(QByteArray& out) const {
    char buf[28];
    qToLittleEndian(quint32(24), buf);
    qToLittleEndian(value, buf + 4);
    qToLittleEndian(a, buf + 12);
    qToLittleEndian(b, buf + 20);
    out.append(buf, 28);
    return 28;
  }
  int ReadImage(const char* p, qint64 n) {
    if (n < 28 || qFromLittleEndian<quint32>(p) != 24) return -1;
    value = qFromLittleEndian<quint64>(p + 4);
    a = qFromLittleEndian<quint64>(p + 12);
    b = qFromLittleEndian<quint64>(p + 20);
    return 28;
  }
  bool operator==(const BenchRow& o) const { return value == o.value && a == o.a && b == o.b; }
};

constexpr qint64 kRows = 1 << 21;  // 2 Mi rows, 1024 pages

void BM_FileExtAppend(benchmark::State& state) {
  for (auto _ : state) {
    zQListFileExt<BenchRow> list;
    BenchRow row;
    for (qint64 i = 0; i < kRows; ++i) {
      row.value = quint64(i);
      list.append(row);
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

zQListFileExt<BenchRow>& FilledFileExt() {
  static zQListFileExt<BenchRow> list;
  static const bool filled = [] {
    BenchRow row;
    for (qint64 i = 0; i < kRows; ++i) {
      row.value = quint64(i);
      list.append(row);
    }
    return true;
  }();
  Q_UNUSED(filled);
  return list;
}

void BM_FileExtSequentialRead(benchmark::State& state) {
  auto& list = FilledFileExt();
  for (auto _ : state) {
    quint64 sum = 0;
    for (qint64 i = 0; i < kRows; ++i) sum += list.at(i)->value;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_FileExtRandomRead(benchmark::State& state) {
  auto& list = FilledFileExt();
  const auto indexes = RandomIndexes(kRows, 1 << 14);
  for (auto _ : state) {
    quint64 sum = 0;
    for (qint64 i : indexes) sum += list.at(i)->value;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * qint64(indexes.size()));
}

}  // namespace

BENCHMARK(BM_VectorAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RAMAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RAMAppendN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFileAppendAndMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorSequentialRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RAMSequentialRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFileSequentialRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorRandomRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RAMRandomRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFileRandomRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileExtAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileExtSequentialRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileExtRandomRead)->Unit(benchmark::kMillisecond);
