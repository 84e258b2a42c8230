#include "pa/framework/PADataRate.h"

#include "device/wfm/WfmDataStore.h"
#include "records/CaptureRecordWriter.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace {

constexpr quint64 kRate = 100000000;  // 10 ns per sample

// Line levels at 100 MHz, idle high: 8N1 frames of bytes at a baud rate.
std::vector<uchar> UartSamples(const QByteArray& bytes, int baud) {
  std::vector<uchar> samples(2000, 1);
  for (char c : bytes) {
    std::vector<int> frame{0};
    for (int i = 0; i < 8; ++i) frame.push_back((uchar(c) >> i) & 1);
    frame.push_back(1);
    const size_t start = samples.size();
    for (size_t k = 0; k < frame.size(); ++k) {
      const size_t end = size_t(std::llround(double(k + 1) * double(kRate) / baud));
      while (samples.size() - start < end) samples.push_back(uchar(frame[k]));
    }
  }
  samples.resize(samples.size() + 2000, 1);
  return samples;
}

// The samples as the store keeps them: a record where the level changes.
void Fill(WfmDataStore& store, const std::vector<uchar>& samples) {
  store.Create();
  store.SetSampleBits(8);
  for (size_t i = 0; i < samples.size(); ++i) {
    if (i == 0 || samples[i] != samples[i - 1] || i + 1 == samples.size())
      store.AppendSample(quint64(i) * 10000, &samples[i], 1);
  }
}

TEST(PADataRate, SquareWaveGivesTwiceItsFrequency) {
  std::vector<uchar> samples;
  for (int i = 0; i < 20000; ++i) samples.push_back(uchar((i / 50) & 1));  // 1 MHz
  WfmDataStore store;
  Fill(store, samples);
  EXPECT_EQ(EstimateBitRate(store, 0), 2000000);
  EXPECT_EQ(EstimateBitRate(store, 1), -1) << "a quiet channel";
  EXPECT_EQ(EstimateBitRate(store, 99), -1);
}

// The line sigrok-cli decodes as 115200-baud UART is found to run at 115200.
TEST(PADataRate, UartAgreesWithSigrok) {
  const QByteArray text("Hello, QRX! 0123456789 The quick brown fox.");
  const std::vector<uchar> samples = UartSamples(text, 115200);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("uart.bin");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(samples.data()), qint64(samples.size()));
  }
  QProcess sigrok;
  sigrok.start("sigrok-cli", {"-I", "binary:numchannels=8:samplerate=100000000", "-i", path, "-P",
                              "uart:rx=0:baudrate=115200", "-A", "uart=rx-data"});
  ASSERT_TRUE(sigrok.waitForFinished(60000)) << "sigrok-cli is part of the setup";
  ASSERT_EQ(sigrok.exitCode(), 0) << sigrok.readAllStandardError().constData();
  QByteArray decoded;
  for (const QByteArray& line : sigrok.readAllStandardOutput().split('\n')) {
    if (line.startsWith("uart-1: ")) decoded.append(char(line.mid(8).trimmed().toInt(nullptr, 16)));
  }
  ASSERT_EQ(decoded, text);

  WfmDataStore store;
  Fill(store, samples);
  EXPECT_EQ(EstimateBitRate(store, 0), 115200);

  // The same line as device records of one block.
  std::vector<uint8_t> records;
  sim::CaptureRecordWriter writer(records);
  size_t last = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    if (samples[i] == samples[i - 1]) continue;
    const uint64_t slice = samples[i - 1];
    writer.AppendBusRecord(128, 1, uint32_t(i - last), &slice, 1);
    last = i;
  }
  const uint64_t idle = 1;
  writer.AppendBusRecord(128, 1, uint32_t(samples.size() - last), &idle, 1);
  WfmDataStore converted;
  converted.Create();
  EXPECT_EQ(DetectBitRateFromCapture(nullptr, &converted, records.data(), int(records.size()), 0, kRate),
            115200);
  WfmDataStore empty;
  empty.Create();
  EXPECT_EQ(DetectBitRateFromCapture(nullptr, &empty, records.data(), 0, 0, kRate), -1);
}

// Time stamps in picoseconds of a line that changes level at each gap.
void FillEdges(WfmDataStore& store, const std::vector<quint64>& gapsPs) {
  store.Create();
  store.SetSampleBits(8);
  quint64 t = 0;
  uchar level = 0;
  store.AppendSample(t, &level, 1);
  for (quint64 gap : gapsPs) {
    t += gap;
    level ^= 1;
    store.AppendSample(t, &level, 1);
  }
}

TEST(PADataRate, EstimateFromEdgeSpacing) {
  struct Case {
    const char* what;
    std::vector<quint64> gaps;
    int rate;
  };
  std::vector<quint64> scattered;
  // 25 classes of two intervals: none holds more than 1/20 of the 50 edges.
  for (int i = 0; i < 50; ++i) scattered.push_back(quint64(1000000) << (i % 25) | quint64(i));
  std::vector<quint64> bytes;  // a UART byte pattern: one- and two-bit gaps
  for (int i = 0; i < 100; ++i) bytes.push_back(i % 3 ? 104167000 : 208334000);
  const Case cases[] = {
      {"9600 bps", std::vector<quint64>(100, 104167000), 9600},
      {"19200 bps", std::vector<quint64>(100, 52083000), 19200},
      {"the shortest common gap is one bit", bytes, 9600},
      {"10 samples", std::vector<quint64>(9, 104167000), -1},
      {"11 samples", std::vector<quint64>(10, 104167000), 9600},
      {"no common class", scattered, -1},
  };
  for (const Case& c : cases) {
    WfmDataStore store;
    FillEdges(store, c.gaps);
    EXPECT_EQ(EstimateBitRate(store, 0), c.rate) << c.what;
  }
}

}  // namespace
