// The protocol-analyzer page under load: rows per second from fed device
// blocks through the decoder engine and report list into the page's table
// and filter models (refreshed as the page's 500 ms timer would), beside
// memcpy of the same blocks; and the cost of one statistics refresh at
// 10^6 counted rows, from the protocol's snapshot and for a display range.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMutexLocker>
#include <QTableView>
#include <cstring>
#include <vector>

#include "core/lists/zQListFileExt.h"
#include "pa/PAReportRecord.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/tests/PADeviceRecordWriter.h"
#include "pa/framework/tests/PATestModule.h"
#include "pa/page/PASubWindow.h"
#include "pa/page/PASubWindowForm.h"

namespace {

constexpr int kRecords = 1 << 18;
constexpr int kBlockBytes = 64 * 1024;
// Blocks between two refreshes of the tables: about what a 500 ms tick
// sees at 100 MB/s.
constexpr int kBlocksPerTick = 16;
constexpr int kStatRows = 1000000;

void EnsureApplication() {
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kvl_pa_benchmarks";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)app;
}

const QByteArray& Stream() {
  static const QByteArray stream = [] {
    PADeviceRecordWriter writer;
    for (int i = 0; i < kRecords; ++i) writer.Lane(PADeviceRecordWriter::Header(0, 7), 4, {quint32(i + 1)});
    return writer.bytes();
  }();
  return stream;
}

const PAProtocolDescriptor* Table() {
  static const PAProtocolDescriptor table[] = {PATestModule::Descriptor(600), PAProtocolDescriptor{}};
  return table;
}

std::unique_ptr<PASubWindow> MakePage() {
  auto page = std::make_unique<PASubWindow>(nullptr, VirtualSubWindow::KindPa, Table());
  page->ProtocolId = 600;
  page->SelectContextProtocol();
  page->SetModel();
  page->resize(852, 635);
  return page;
}

void BM_FeedBlocksIntoThePageModels(benchmark::State& state) {
  EnsureApplication();
  const QByteArray& stream = Stream();
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<PASubWindow> page = MakePage();
    state.ResumeTiming();
    PAProtocolContext* context = page->Context();
    int phase = 3;
    int blocks = 0;
    for (int at = 0; at < stream.size(); at += kBlockBytes) {
      context->FeedCaptureData(stream.constData() + at, std::min(kBlockBytes, int(stream.size()) - at),
                               phase);
      phase = 1;
      if (++blocks % kBlocksPerTick == 0) page->RefreshTables();
    }
    context->FeedCaptureData(nullptr, 0, 0);
    page->RefreshTables();
    benchmark::DoNotOptimize(page->TableView(0)->model()->rowCount());
    state.PauseTiming();
    page.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
  state.SetBytesProcessed(int64_t(state.iterations()) * Stream().size());
}

// The same blocks copied: what moving the bytes alone costs.
void BM_MemcpyTheSameBlocks(benchmark::State& state) {
  const QByteArray& stream = Stream();
  std::vector<char> target(kBlockBytes);
  for (auto _ : state) {
    for (int at = 0; at < stream.size(); at += kBlockBytes) {
      const int n = std::min(kBlockBytes, int(stream.size()) - at);
      std::memcpy(target.data(), stream.constData() + at, size_t(n));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
  state.SetBytesProcessed(int64_t(state.iterations()) * stream.size());
}

// One statistics refresh of the page (a 500 ms tick) while the decoder
// goes on counting: the protocol's statistics changed, so the snapshot of
// its items (with their 10^6 row numbers) is taken again and the trees'
// texts are set. Argument 1: the same through a display range of 10^6
// rows, whose copy is built again because a row was counted.
void BM_StatisticsTickAtAMillionRows(benchmark::State& state) {
  EnsureApplication();
  std::unique_ptr<PASubWindow> page = MakePage();
  PAProtocolContext* context = page->Context();
  auto* stat = static_cast<PATestModule::detail::Stat*>(context->stat);
  stat->ResetStatistics();
  {
    QMutexLocker lock(&stat->mutex());
    PTC_STAT* item = stat->items()[0];
    item->values.reserve(kStatRows);
    for (int r = 0; r < kStatRows; ++r) item->values.append(r);
    item->value1 = kStatRows;
  }
  page->AddRecord(0, QStringList{QStringLiteral("row")});
  const bool range = state.range(0) != 0;
  if (range) {
    page->Form()->enableRangeCheckBox->setChecked(true);
    page->Form()->rangeStartEdit->setText(QStringLiteral("2"));
    page->Form()->rangeEndEdit->setText(QString::number(kStatRows));
    page->onRangeEditApply();
  }
  int next = kStatRows;
  for (auto _ : state) {
    {
      // The decoder counts one more row.
      QMutexLocker lock(&stat->mutex());
      stat->items()[0]->values.append(next++);
    }
    stat->Count();
    benchmark::DoNotOptimize(range ? page->UpdateStatisticsByRange() : page->UpdateStatistics());
  }
}

}  // namespace

BENCHMARK(BM_FeedBlocksIntoThePageModels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyTheSameBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatisticsTickAtAMillionRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
