#include "la/files/LaRptSaveThread.h"

#include <QAbstractTableModel>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

#include "WaitFor.h"
#include "la/files/LaReportWriters.h"
#include "la/reports/LaTransitionReport.h"
#include "la/reports/tests/ReportFixtures.h"

namespace {

class RowsModel : public QAbstractTableModel {
 public:
  explicit RowsModel(int rows) : rows_(rows) {}
  int rowCount(const QModelIndex& = QModelIndex()) const override { return rows_; }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return 3; }
  QVariant data(const QModelIndex&, int) const override { return QVariant(); }

 private:
  int rows_;
};

// What a writer was asked to write.
struct Call {
  QString writer;
  QString path;
  bool range;
  quint32 mode;
  int from;
  int to;
};

// Registers recording writers for a kind; fails the call numbered failAt.
class RecordingWriters {
 public:
  explicit RecordingWriters(int kind, int failAt = -1) : kind_(kind), saved_(Saved(kind)) {
    LaReportWriter w;
    auto make = [this, failAt](const char* name) {
      return [this, failAt, name](QAbstractItemModel*, const QString& path, const cPASaveCSVDat& o,
                                  const DecodeTimeMarks&, VirtualSubWindow*, double* progress) {
        calls.push_back({name, path, o.bSaveRange, o.nRangeMode, o.nRangeFrom, o.nRangeTo});
        *progress = 1;
        const bool ok = int(calls.size()) - 1 != failAt;
        status = ok ? 0 : 1;
        return ok;
      };
    };
    w.csv = make("csv");
    w.html = make("html");
    w.text = make("text");
    w.status = [this](const QAbstractItemModel*) { return status; };
    LaReportWriters::Register(kind, w);
  }
  ~RecordingWriters() { LaReportWriters::Register(kind_, saved_); }

  std::vector<Call> calls;
  int status = 0;

 private:
  static LaReportWriter Saved(int kind) {
    const LaReportWriter* w = LaReportWriters::Find(kind);
    return w ? *w : LaReportWriter();
  }
  int kind_;
  LaReportWriter saved_;
};

cPASaveCSVDat Options(const QString& path) {
  cPASaveCSVDat o;
  o.strFileName = path;
  return o;
}

TEST(LaRptSaveThread, SplitsIntoNumberedPartsOfTheGivenRows) {
  RecordingWriters writers(LaReportWriters::Transition);
  RowsModel model(70000);
  cPASaveCSVDat o = Options("/out/name.csv");
  o.bSaveSplit = true;
  int status = -1;
  EXPECT_TRUE(LaRptSaveThread::SaveReportNow(0, &model, o, &status, nullptr));
  ASSERT_EQ(writers.calls.size(), 3u);
  const Call expected[] = {{"csv", "/out/name_0.csv", true, 1, 0, 31999},
                           {"csv", "/out/name_1.csv", true, 1, 32000, 63999},
                           {"csv", "/out/name_2.csv", true, 1, 64000, 69999}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(writers.calls[i].path, expected[i].path);
    EXPECT_TRUE(writers.calls[i].range);
    EXPECT_EQ(writers.calls[i].mode, 1u);
    EXPECT_EQ(writers.calls[i].from, expected[i].from);
    EXPECT_EQ(writers.calls[i].to, expected[i].to);
  }
  EXPECT_EQ(status, 0);
}

TEST(LaRptSaveThread, PicksTheWriterByTheSuffix) {
  const struct {
    const char* path;
    const char* writer;
  } cases[] = {{"/o/r.csv", "csv"},   {"/o/r.CSV", "csv"},  {"/o/r.xcsv", "csv"}, {"/o/r.html", "html"},
               {"/o/r.HTML", "html"}, {"/o/r.txt", "text"}, {"/o/r", "text"}};
  RowsModel model(5);
  for (const auto& c : cases) {
    RecordingWriters writers(LaReportWriters::Measurement);
    EXPECT_TRUE(LaRptSaveThread::SaveReportNow(3, &model, Options(c.path), nullptr, nullptr)) << c.path;
    ASSERT_EQ(writers.calls.size(), 1u) << c.path;
    EXPECT_EQ(writers.calls[0].writer, c.writer) << c.path;
    EXPECT_EQ(writers.calls[0].path, c.path);
    EXPECT_FALSE(writers.calls[0].range) << "the whole report goes to the writer as given";
  }
}

TEST(LaRptSaveThread, DecodeReportAsHtmlGetsTheTextWriter) {
  const LaReportWriter* decode = LaReportWriters::Find(LaReportWriters::Decode);
  ASSERT_NE(decode, nullptr);
  ASSERT_TRUE(decode->html);
  // Both ends land in the same comma-separated text writer: a model that
  // is no decode report is refused by both alike.
  RowsModel model(3);
  double progress = 0;
  DecodeTimeMarks marks;
  EXPECT_FALSE(decode->html(&model, "/tmp/x.html", Options("/tmp/x.html"), marks, nullptr, &progress));
  EXPECT_EQ(LaReportWriters::Find(99), nullptr);
}

TEST(LaRptSaveThread, RangesAndEmptyReports) {
  RowsModel model(100);
  {
    // A row range writes one part from first to last, the last cut to the report.
    RecordingWriters writers(LaReportWriters::Transition);
    cPASaveCSVDat o = Options("/o/r.txt");
    o.bSaveRange = true;
    o.nRangeFrom = 10;
    o.nRangeTo = 500;
    EXPECT_TRUE(LaRptSaveThread::SaveReportNow(0, &model, o, nullptr, nullptr));
    ASSERT_EQ(writers.calls.size(), 1u);
    EXPECT_EQ(writers.calls[0].from, 10);
    EXPECT_EQ(writers.calls[0].to, 99);
    EXPECT_EQ(writers.calls[0].path, "/o/r.txt");
  }
  {
    // A first row beyond the report writes nothing.
    RecordingWriters writers(LaReportWriters::Transition);
    cPASaveCSVDat o = Options("/o/r.txt");
    o.bSaveRange = true;
    o.nRangeFrom = 100;
    EXPECT_FALSE(LaRptSaveThread::SaveReportNow(0, &model, o, nullptr, nullptr));
    EXPECT_TRUE(writers.calls.empty());
  }
  {
    // A cursor range goes to the writer unchanged, whatever the rows.
    RecordingWriters writers(LaReportWriters::Transition);
    cPASaveCSVDat o = Options("/o/r.txt");
    o.bSaveRange = true;
    o.nRangeMode = 0;
    o.nRangeFrom = 'A';
    o.nRangeTo = 'C';
    EXPECT_TRUE(LaRptSaveThread::SaveReportNow(0, &model, o, nullptr, nullptr));
    ASSERT_EQ(writers.calls.size(), 1u);
    EXPECT_EQ(writers.calls[0].mode, 0u);
    EXPECT_EQ(writers.calls[0].from, 'A');
    EXPECT_EQ(writers.calls[0].to, 'C');
  }
  {
    // An empty report calls no writer and leaves the status as it was.
    RecordingWriters writers(LaReportWriters::Transition);
    RowsModel empty(0);
    int status = 7;
    EXPECT_FALSE(LaRptSaveThread::SaveReportNow(0, &empty, Options("/o/r.txt"), &status, nullptr));
    EXPECT_TRUE(writers.calls.empty());
    EXPECT_EQ(status, 7);
  }
}

TEST(LaRptSaveThread, StatusesFollowTheWriter) {
  RowsModel model(10);
  for (int status : {0, 1, 2}) {
    RecordingWriters writers(LaReportWriters::Measurement);
    LaReportWriter w = *LaReportWriters::Find(LaReportWriters::Measurement);
    w.status = [status](const QAbstractItemModel*) { return status; };
    LaReportWriters::Register(LaReportWriters::Measurement, w);
    int out = -1;
    LaRptSaveThread::SaveReportNow(3, &model, Options("/o/m.txt"), &out, nullptr);
    EXPECT_EQ(out, status);
  }
}

TEST(LaRptSaveThread, WorkerReportsEachFileAndStopsAtAFailure) {
  RowsModel model(70000);
  {
    RecordingWriters writers(LaReportWriters::Transition);
    cPASaveCSVDat o = Options("/o/name.csv");
    o.bSaveSplit = true;
    LaRptSaveThread thread(nullptr, 0, &model, o);
    QSignalSpy spy(&thread, &LaRptSaveThread::sig_UpdateSaveProgress);
    thread.start();
    ASSERT_TRUE(thread.wait(60000));
    ASSERT_TRUE(WaitFor([&] { return spy.size() == 3; }));
    for (const QList<QVariant>& args : spy) EXPECT_EQ(args[1].toInt(), LaRptSaveThread::kFileSaved);
    EXPECT_TRUE(thread.Succeeded());
  }
  {
    // A writer that fails ends the save with "failed" at once.
    RecordingWriters writers(LaReportWriters::Transition, 1);
    cPASaveCSVDat o = Options("/o/name.csv");
    o.bSaveSplit = true;
    LaRptSaveThread thread(nullptr, 0, &model, o);
    QSignalSpy spy(&thread, &LaRptSaveThread::sig_UpdateSaveProgress);
    thread.start();
    ASSERT_TRUE(thread.wait(60000));
    ASSERT_TRUE(WaitFor([&] { return spy.size() == 2; }));
    EXPECT_EQ(spy[0][1].toInt(), LaRptSaveThread::kFileSaved);
    EXPECT_EQ(spy[1][1].toInt(), LaRptSaveThread::kSaveFailed);
    EXPECT_EQ(writers.calls.size(), 2u);
    EXPECT_FALSE(thread.Succeeded());
  }
  {
    // A part size below 1 is refused before any file.
    RecordingWriters writers(LaReportWriters::Transition);
    cPASaveCSVDat o = Options("/o/name.csv");
    o.bSaveSplit = true;
    o.nLinesPerFile = 0;
    LaRptSaveThread thread(nullptr, 0, &model, o);
    QSignalSpy spy(&thread, &LaRptSaveThread::sig_UpdateSaveProgress);
    thread.start();
    ASSERT_TRUE(thread.wait(60000));
    ASSERT_TRUE(WaitFor([&] { return spy.size() == 1; }));
    EXPECT_EQ(spy[0][1].toInt(), LaRptSaveThread::kSaveFailed);
    EXPECT_TRUE(writers.calls.empty());
  }
}

// The built-in transition writer behind the dispatch: a state capture of
// 1000 rows in parts of 400, each part with its own header line.
TEST(LaRptSaveThread, TransitionReportSavesInNumberedParts) {
  LabelTable labels;
  labels.Add("A", CHINFO::kChannel, {0});
  auto store = MakeStore(std::vector<quint32>(1000, 1));
  LaTransitionReport report;
  const int list[] = {0, -1};
  report.ResetData(store.get(), labels.data(), list, 0, true);
  ASSERT_EQ(report.rowCount(), 1000);
  QTemporaryDir dir;
  cPASaveCSVDat o = Options(dir.filePath("trans.csv"));
  o.bSaveSplit = true;
  o.nLinesPerFile = 400;
  int status = -1;
  EXPECT_TRUE(LaRptSaveThread::SaveReportNow(LaReportWriters::Transition, &report, o, &status, nullptr));
  EXPECT_EQ(status, 0);
  const int expected[] = {400, 400, 200};
  for (int k = 0; k < 3; ++k) {
    QFile part(dir.filePath(QString("trans_%1.csv").arg(k)));
    ASSERT_TRUE(part.open(QIODevice::ReadOnly)) << k;
    QList<QByteArray> lines = part.readAll().split('\n');
    if (lines.last().isEmpty()) lines.removeLast();
    EXPECT_EQ(lines.size(), expected[k] + 1) << k;
  }
  EXPECT_FALSE(QFile::exists(dir.filePath("trans_3.csv")));
}

}  // namespace
