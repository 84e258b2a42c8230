#include "device/records/tests/MemoryCaptureSource.h"
#include "TempDir.h"
#include "core/pagefile/zQDataStream.h"
#include "device/records/TimeStampRecordParser.h"
#include "device/records/XRNConvertWfmThread.h"
#include "device/records/XRNTrWaveConverter_PA.h"
#include "device/wfm/WfmDataStore.h"

#include <gtest/gtest.h>

#include <random>

// Device data is outside input: random and truncated bytes must give a
// store that keeps its rules (strictly rising time stamps, whole records),
// never a crash or a read outside the data. Run under AddressSanitizer too.
namespace {

using Bytes = std::vector<uint8_t>;

Bytes RandomBytes(std::mt19937& rng, size_t n, int zeroPercent) {
  Bytes b(n);
  for (auto& x : b) x = int(rng() % 100) < zeroPercent ? 0 : uint8_t(rng());
  return b;
}

void ExpectWellFormed(const WfmDataStore& store) {
  ASSERT_EQ(store.samples->count(), store.Count() * store.recordBytes);
  for (qint64 i = 1; i < store.Count(); ++i) ASSERT_LT(store.TimeStampAt(i - 1), store.TimeStampAt(i)) << i;
}

TEST(CorruptRecordsTest, ParserConversionsSurviveRandomAndTruncatedData) {
  std::mt19937 rng(11);
  TempDir dir;
  const int configs[][4] = {{1, 16, 0, -1},  {4, 32, 1, -1}, {8, 64, 2, -1}, {20, 16, 0, 14},
                            {1, 128, 0, 32}, {2, 48, 0, -1}, {3, 32, 0, 30}};
  for (const auto& c : configs) {
    for (int round = 0; round < 6; ++round) {
      TimeStampRecordParser parser;
      parser.SetWorkingDirectory(dir.path());
      parser.SetTempDirectory(dir.path());
      ASSERT_TRUE(parser.Configure(c[0], c[1], c[2], 0, 1000000000, round % 2 == 0, round % 3 == 0, c[3]));
      const Bytes data = RandomBytes(rng, 1 + rng() % 3000, round * 15);
      std::vector<uchar> buffer(64 + rng() % 200);
      WfmDataStore store;
      store.Create();
      {
        MemoryCaptureSource source(data, 1 + rng() % 100);
        parser.ConvertTimingRecords(buffer.data(), buffer.size(), source, store);
        ExpectWellFormed(store);
      }
      {
        MemoryCaptureSource source(data, 1 + rng() % 100);
        parser.ConvertStateRecords(buffer.data(), buffer.size(), source, store, round == 0);
        ExpectWellFormed(store);
      }
      {
        MemoryCaptureSource source(data, 1 + rng() % 100);
        parser.ConvertStateRecords128(buffer.data(), buffer.size(), source, store, false);
        ExpectWellFormed(store);
      }
      {
        MemoryCaptureSource source(data, 1 + rng() % 100);
        parser.ConvertStateRecords48(buffer.data(), buffer.size(), source, store, false);
        ExpectWellFormed(store);
      }
      {
        MemoryCaptureSource source;
        source.AddDevice(data);
        source.AddDevice(RandomBytes(rng, rng() % 2000, 20));
        source.AddDevice(Bytes(data.begin(), data.begin() + long(data.size() / 2)));
        parser.MergeDeviceRecords(3, buffer.data(), buffer.size(), source, store);
        ExpectWellFormed(store);
      }
      parser.ConvertRecordBuffer(data.data(), data.size(), store, round % 2 == 0);
      ExpectWellFormed(store);
    }
  }
}

TEST(CorruptRecordsTest, ConverterSurvivesRandomRecordsAndStreams) {
  std::mt19937 rng(12);
  for (int round = 0; round < 40; ++round) {
    XRNTrWaveConverter_PA converter;
    const int slices = 1 + int(rng() % 40);
    const int bits = 64 * (1 + int(rng() % 8));
    QByteArray recordStream;
    zQDataStream out(&recordStream, QIODevice::WriteOnly);
    if (!converter.SetRecordLayout(slices, bits, int(rng() % 3), quint8(rng() % 2), &out, rng() % 2, true,
                                   int(rng() % 32))) {
      out.Close();
      continue;
    }
    const Bytes data = RandomBytes(rng, rng() % 4000, 30);
    size_t pos = 0;
    quint32 h = 0;
    quint64 v = 0;
    while (pos < data.size()) {
      const size_t n = std::min<size_t>(data.size() - pos, 1 + rng() % 100);
      converter.SetInput(data.data() + pos, n);
      while (converter.NextRecord(&h, &v)) {
      }
      pos += n;
    }
    out.Close();
    WfmDataStore store;
    converter.ConvertRange(data.data(), data.size(), store, 1000000000);
    if (store.timeStamps) ExpectWellFormed(store);
    // The stream truncated anywhere.
    QByteArray cut = recordStream.left(int(rng() % (recordStream.size() + 1)));
    zQDataStream in(&cut, QIODevice::ReadOnly);
    converter.ConvertBlock(store, in, 1000000000);
    in.Close();
    ExpectWellFormed(store);
    QByteArray raw(reinterpret_cast<const char*>(data.data()), int(data.size()));
    for (int kind = 0; kind < 3; ++kind) {
      zQDataStream rawIn(&raw, QIODevice::ReadOnly);
      quint64 trigger = 0;
      if (kind == 0) converter.ConvertStream40x4(store, rawIn, &trigger);
      if (kind == 1) XRNTrWaveConverter_PA::ConvertNibbleStream(store, rawIn, &trigger);
      if (kind == 2) converter.ConvertLaneStream(store, rawIn, &trigger);
      rawIn.Close();
      ExpectWellFormed(store);
    }
  }
}

TEST(CorruptRecordsTest, ConversionThreadSurvivesOddWidthsAndRandomSamples) {
  std::mt19937 rng(13);
  TempDir dir;
  const int widths[] = {1, 3, 8, 16, 24, 32, 48, 64, 128};
  for (int bits : widths) {
    const Bytes data = RandomBytes(rng, 1 + rng() % 5000, 50);
    std::vector<uchar> buffer(100 + rng() % 100);
    WfmDataStore store;
    store.Create();
    MemoryCaptureSource source(data, 1 + rng() % 300);
    source.AddDevice(data, 7);
    XRNConvertWfmThread::Settings s;
    s.sampleRate = 100000000;
    s.sampleBits = bits;
    s.deviceCount = bits == 128 ? 2 : 1;
    s.tempDirectory = dir.path();
    XRNConvertWfmThread thread(store, source, buffer.data(), buffer.size(), s);
    thread.run();
    ExpectWellFormed(store);
  }
}

}  // namespace
