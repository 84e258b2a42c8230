// Background jobs and the report session: releases never free on the
// caller's thread, running jobs are waited for at exit, and a job that
// throws is contained.
#include "ethernet/analysis/EthBackgroundJobs.h"
#include "ethernet/analysis/EthRptAnalysisJob.h"
#include "ethernet/analysis/EthRptReleaseBundle.h"
#include "ethernet/analysis/EthRptSession.h"
#include "ethernet/report/ReportAnalysisProgress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// Waits for a condition another thread makes true, with a generous limit.
template <typename Condition>
bool WaitFor(Condition condition) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}

// A gate a job waits at until the test opens it.
struct Gate {
  std::mutex lock;
  std::condition_variable changed;
  bool open = false;
  void Open() {
    std::lock_guard<std::mutex> guard(lock);
    open = true;
    changed.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [this] { return open; });
  }
};

TEST(EthRptSession, ReleaseOfAnEmptySessionOnlyClearsItsKey) {
  EthRptSession session;
  session.key = QStringLiteral("capture 1");
  session.results.packet_count = 3;  // counters alone hold nothing large
  session.ReleaseInBackground();
  EXPECT_TRUE(session.key.isEmpty());
  EXPECT_EQ(session.results.packet_count, 3);
}

TEST(EthRptSession, ReleaseMovesPacketsAndResultsOffTheCallingThread) {
  EthRptSession session;
  session.key = QStringLiteral("capture 1");
  EthernetReportPacket packet;
  packet.data = QByteArray(1 << 20, 'x');
  session.packets = {packet, packet};
  session.results.packet_rows.resize(5);
  session.results.packet_count = 5;
  session.results.expert_items.push_back({});
  // The test keeps a second reference to the bytes and to the rows: they
  // become its own only once the session's bundle has been freed.
  QByteArray bytes = packet.data;
  packet = EthernetReportPacket();
  QVector<EthPacketRow> rows = session.results.packet_rows;

  session.ReleaseInBackground();
  EXPECT_TRUE(session.key.isEmpty());
  EXPECT_TRUE(session.packets.isEmpty());
  EXPECT_TRUE(session.results.packet_rows.isEmpty());
  EXPECT_TRUE(session.results.expert_items.isEmpty());
  EXPECT_EQ(session.results.packet_count, 0);
  EXPECT_TRUE(WaitFor([&] { return bytes.isDetached() && rows.isDetached(); }));
}

TEST(EthBackgroundJobs, JobsRunOnThreadsOfTheirOwnAndFinishedOnesArePruned) {
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> ran{0};
  std::thread::id where;
  Gate gate;
  RunBackgroundJob([&] {
    where = std::this_thread::get_id();
    gate.Wait();
    ran.fetch_add(1);
  });
  gate.Open();
  EXPECT_TRUE(WaitFor([&] { return ran.load() == 1; }));
  EXPECT_NE(where, caller);
  // The next start joins the finished thread; the new one still runs.
  Gate second;
  RunBackgroundJob([&] {
    second.Wait();
    ran.fetch_add(1);
  });
  second.Open();
  EXPECT_TRUE(WaitFor([&] { return ran.load() == 2; }));
}

TEST(EthBackgroundJobs, DeleteInBackgroundTakesNullAndFreesABundle) {
  DeleteInBackground(nullptr);
  auto bundle = std::make_unique<EthRptReleaseBundle>();
  bundle->row_index.insert(1, 0);
  bundle->packets.resize(3);
  QVector<EthernetReportPacket> packets = bundle->packets;
  DeleteInBackground(std::move(bundle));
  EXPECT_TRUE(WaitFor([&] { return packets.isDetached(); }));
}

TEST(EthBackgroundJobs, AThrowingJobIsContained) {
  std::atomic<bool> after{false};
  RunBackgroundJob([] { throw std::runtime_error("broken job"); });
  RunBackgroundJob([&] { after = true; });
  EXPECT_TRUE(WaitFor([&] { return after.load(); }));
}

TEST(EthRptAnalysisJob, ProgressAndStopRequests) {
  EthRptAnalysisJob job;
  ReportAnalysisProgress(job, 500, 2000);
  EXPECT_EQ(job.progress_done.load(), 500);
  EXPECT_EQ(job.progress_total.load(), 2000);
  EXPECT_FALSE(job.StopRequested());
  job.cancel = 1;
  EXPECT_TRUE(job.StopRequested());
}

TEST(EthRptResults, ClearAndAppend) {
  EthRptResults results;
  EXPECT_EQ(results.AddTransaction({}), 0);
  EXPECT_EQ(results.AddTransaction({}), 1);
  results.AddExpertItem(QStringLiteral("ARP"), QStringLiteral("Warning"), QStringLiteral("10.0.0.1"),
                        QStringLiteral("conflict"), 7, -2);
  const EthExpertItem& item = results.expert_items.last();
  EXPECT_EQ(item.group, QStringLiteral("ARP"));
  EXPECT_EQ(item.severity, QStringLiteral("Warning"));
  EXPECT_EQ(item.subject, QStringLiteral("10.0.0.1"));
  EXPECT_EQ(item.summary, QStringLiteral("conflict"));
  EXPECT_EQ(item.row, 7);
  EXPECT_EQ(item.time_ps, -2);
  results.packet_count = 4;
  results.protocol_hierarchy[QStringLiteral("Ethernet")].packets = 1;
  results.Clear();
  EXPECT_EQ(results.packet_count, 0);
  EXPECT_TRUE(results.transactions.isEmpty());
  EXPECT_TRUE(results.expert_items.isEmpty());
  EXPECT_TRUE(results.protocol_hierarchy.isEmpty());
}

// Stopping is for good, so it is tried in a child process.
TEST(EthBackgroundJobsDeathTest, StoppingWaitsForRunningJobsAndThenRunsJobsInline) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::atomic<bool> long_job_done{false};
        // Still running when the stop begins: it ends only after that.
        RunBackgroundJob([&] {
          while (!background_jobs_stopping()) std::this_thread::yield();
          long_job_done = true;
        });
        StopBackgroundJobs();
        if (!long_job_done || !background_jobs_stopping()) std::_Exit(1);
        std::thread::id where;
        RunBackgroundJob([&] { where = std::this_thread::get_id(); });
        std::_Exit(where == std::this_thread::get_id() ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
