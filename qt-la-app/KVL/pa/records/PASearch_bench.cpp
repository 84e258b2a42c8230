// A search that finds nothing over a report list of 1.75e7 rows (paged to
// disk), beside `grep -c` over the same rows written as CSV; and the rows
// per second the filter's hide-items worker decides over that list.
#include "pa/framework/tests/PATestModule.h"
#include "pa/records/PADataModel.h"
#include "pa/records/PAFilterModel.h"
#include "pa/records/PARowMatch.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace {

constexpr qint64 kRows = 17500000;

PAReportRecord Row(qint64 i) {
  PAReportRecord row;
  row.timeStamp = quint64(i) * 1000;
  row.flags = 15;
  row.cells[0] = quint64(i & 0x3F);
  row.cells[1] = QStringLiteral("rec %1").arg(i % 1000);
  return row;
}

zQListFileExt<PAReportRecord>& List() {
  static zQListFileExt<PAReportRecord> list;  // its temporary file goes at exit
  static const bool filled = [] {
    for (qint64 i = 0; i < kRows; ++i) list.append(Row(i));
    return true;
  }();
  Q_UNUSED(filled);
  return list;
}

void BM_SearchWithoutHit(benchmark::State& state) {
  zQListFileExt<PAReportRecord>& list = List();
  PAReportRecord pattern;
  pattern.cells[0] = QStringLiteral("zzz");
  for (auto _ : state) benchmark::DoNotOptimize(list.indexOf(pattern, 0));
  state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}

void BM_GrepCountCsv(benchmark::State& state) {
  QTemporaryDir folder;
  const QString path = folder.filePath("rows.csv");
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
      state.SkipWithError("cannot write the CSV file");
      return;
    }
    QByteArray chunk;
    for (qint64 i = 0; i < kRows; ++i) {
      const PAReportRecord row = Row(i);
      chunk += QByteArray::number(row.timeStamp) + ',' + QByteArray::number(row.cells[0].toULongLong()) +
               ',' + row.cells[1].toString().toUtf8() + '\n';
      if (chunk.size() > (1 << 20)) {
        file.write(chunk);
        chunk.clear();
      }
    }
    file.write(chunk);
  }
  for (auto _ : state) {
    QProcess grep;
    grep.start("grep", {"-c", "zzz", path});
    grep.waitForFinished(-1);
    benchmark::DoNotOptimize(grep.readAllStandardOutput());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}

void BM_HideItems(benchmark::State& state) {
  std::vector<PAProtocolDescriptor> table{PATestModule::Descriptor(600), PAProtocolDescriptor{}};
  PAProtocolContext context(table.data());
  context.SelectProtocol(600);
  zQListFileExt<PAReportRecord>& list = List();
  PADataModel model(&context, nullptr, &list, 0);
  for (auto _ : state) {
    PAFilterModel filter;
    filter.setSourceModel(&model);
    filter.SetSourceList(&list);
    filter.StartHideItems();
    while (filter.HideNextRow() < kRows) QThread::msleep(1);
    filter.StopHideWorker();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}

}  // namespace

BENCHMARK(BM_SearchWithoutHit)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GrepCountCsv)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_HideItems)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
