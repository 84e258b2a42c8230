// Decoding throughput of the framework: lane records fed through a
// protocol module's engine into a report list, rows per second, beside
// fwrite of the same row images to a file.
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/tests/PADeviceRecordWriter.h"
#include "pa/framework/tests/PATestModule.h"

#include <benchmark/benchmark.h>

#include <QTemporaryFile>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRecords = 1 << 18;
constexpr int kBlockBytes = 64 * 1024;

const QByteArray& Stream() {
  static const QByteArray stream = [] {
    PADeviceRecordWriter writer;
    for (int i = 0; i < kRecords; ++i) writer.Lane(PADeviceRecordWriter::Header(0, 7), 4, {quint32(i + 1)});
    return writer.bytes();
  }();
  return stream;
}

void BM_FeedAndAppend(benchmark::State& state) {
  const std::vector<PAProtocolDescriptor> table{PATestModule::Descriptor(600), PAProtocolDescriptor{}};
  const QByteArray& stream = Stream();
  for (auto _ : state) {
    PAProtocolContext context(table.data());
    context.SelectProtocol(600);
    zQListFileExt<PAReportRecord> main, second;
    QMutex mainMutex, secondMutex;
    context.engine->SetReportLists(&mainMutex, &secondMutex, &main, &second);
    int phase = 3;
    for (int at = 0; at < stream.size(); at += kBlockBytes) {
      context.FeedCaptureData(stream.constData() + at, std::min(kBlockBytes, int(stream.size()) - at), phase);
      phase = 1;
    }
    benchmark::DoNotOptimize(context.FeedCaptureData(nullptr, 0, 0));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
}

// The same rows' images written with fwrite: the file cost alone.
void BM_FwriteRowImages(benchmark::State& state) {
  PAReportRecord row;
  row.cells[0] = QVariant(quint64(0x1234));
  row.cells[1] = QVariant(QStringLiteral("rec 4660"));
  row.cells[2] = QVariant(QByteArray("\x01\x34\x12\x00\x00", 5));
  QByteArray images;
  for (int i = 0; i < 2048; ++i) {
    row.timeStamp = quint64(i) * 70000;
    row.WriteImage(images);
  }
  QTemporaryFile file;
  file.open();
  for (auto _ : state) {
    FILE* out = std::fopen(file.fileName().toLocal8Bit().constData(), "wb");
    for (int page = 0; page < kRecords / 2048; ++page)
      std::fwrite(images.constData(), 1, size_t(images.size()), out);
    std::fclose(out);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
}

}  // namespace

BENCHMARK(BM_FeedAndAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FwriteRowImages)->Unit(benchmark::kMillisecond);
