// The analysis run over generated captures of each protocol family against
// golden text dumps of the whole result. The run works on a background job
// while this thread reads its progress, as the report does.
// QRX_UPDATE_GOLDEN=1 rewrites the goldens.
#include "ethernet/analysis/EthBackgroundJobs.h"
#include "ethernet/analysis/EthRptAnalysisJob.h"
#include "ethernet/dissect/RcpEndpointRegistry.h"
#include "ethernet/dissect/SomeIpCatalogue.h"
#include "ethernet/report/ReportAnalysisProgress.h"
#include "ethernet/tests/EthPcapFile.h"
#include "ethernet/tests/EthResultsDump.h"

#include "TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

struct GoldenCase {
  const char* name;
  const char* mode;
  int count;
  int seed;
};

class EthAnalysisGolden : public ::testing::TestWithParam<GoldenCase> {
 protected:
  void SetUp() override {
    // The RCP pass writes the endpoints it finds; the SOME/IP texts name
    // services from the catalogue. Both live in this test's folder.
    RcpEndpointRegistry::Instance().SetFolder(dir_.path());
    SomeIpCatalogue::Instance().SetFolder(dir_.path());
  }
  void TearDown() override {
    RcpEndpointRegistry::Instance().SetFolder(QString());
    SomeIpCatalogue::Instance().SetFolder(QString());
  }
  TempDir dir_;
};

TEST_P(EthAnalysisGolden, ResultsMatchTheGolden) {
  const GoldenCase& c = GetParam();
  const QString pcap = dir_.file(QStringLiteral("capture.pcap"));
  QString error;
  ASSERT_TRUE(ethtest::GeneratePcap(pcap, c.count, c.seed, false, &error, {QLatin1String(c.mode)}))
      << error.toStdString();
  std::vector<ethtest::PcapFrame> frames;
  ASSERT_TRUE(ethtest::ReadPcap(pcap, frames));
  ASSERT_FALSE(frames.empty());

  auto job = std::make_shared<EthRptAnalysisJob>();
  for (const ethtest::PcapFrame& f : frames) job->packets.push_back(f.packet);
  // One frame out of time order: the run sorts the capture first.
  std::swap(job->packets[1], job->packets[2]);
  const int32_t total = job->packets.size();

  RunBackgroundJob([job] {
    job->Run([&](int32_t done, int32_t all) { ReportAnalysisProgress(*job, done, all); });
    job->finished = 1;
  });
  int32_t last_done = 0;
  while (job->finished.load() == 0) {
    const int32_t done = job->progress_done.load();
    EXPECT_GE(done, last_done);
    EXPECT_LE(done, total);
    last_done = done;
    std::this_thread::yield();
  }
  EXPECT_EQ(job->progress_done.load(), total);
  EXPECT_EQ(job->progress_total.load(), total);
  ASSERT_EQ(job->results.packet_rows.size(), total);
  for (int i = 1; i < total; ++i)
    ASSERT_LE(uint64_t(job->packets[i - 1].time_ps), uint64_t(job->packets[i].time_ps));

  // The RCP items name the endpoint file, which lives in this test's folder.
  const QString dump = ethtest::DumpResults(job->results).replace(dir_.path(), QStringLiteral("<folder>"));
  const QString golden_dir = QStringLiteral(QRX_ETH_TEST_SCRIPTS "/../golden/analysis");
  QFile file(golden_dir + QLatin1Char('/') + QLatin1String(c.name) + QStringLiteral(".txt"));
  if (qEnvironmentVariableIsSet("QRX_UPDATE_GOLDEN")) {
    QDir().mkpath(golden_dir);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(dump.toUtf8());
    return;
  }
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name << ": run with QRX_UPDATE_GOLDEN=1 to create it";
  const QStringList want = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  const QStringList got = dump.split(QLatin1Char('\n'));
  int shown = 0;
  for (int i = 0; i < qMax(want.size(), got.size()) && shown < 5; ++i) {
    const QString w = want.value(i), g = got.value(i);
    if (w != g && ++shown)
      ADD_FAILURE() << c.name << " line " << i + 1 << "\n  golden: " << w.toStdString()
                    << "\n  ours:   " << g.toStdString();
  }
  EXPECT_EQ(want.size(), got.size()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Captures, EthAnalysisGolden,
                         ::testing::Values(GoldenCase{"transactions", "--transactions", 120, 162},
                                           GoldenCase{"fragments", "--fragments", 40, 151},
                                           GoldenCase{"someip", "--someip-analysis", 160, 170},
                                           GoldenCase{"avtp_acf_rcp", "--acf-rcp", 160, 120},
                                           GoldenCase{"ethercat", "--ethercat", 60, 122}),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
