// The capture settings block of an LA page file: round trip at the current
// version, blocks of older versions, and damaged blocks.
#include <QSignalSpy>

#include <cstring>

#include "core/pagefile/zQDataStream.h"
#include "device/capture/CaptureSettingsBlock.h"
#include "device/capture/tests/CaptureFixture.h"

namespace {

QByteArray Save(XRN_LaCapture& c, bool settingsOnly = false) {
  QByteArray bytes;
  zQDataStream out(&bytes, QIODevice::WriteOnly);
  c.SaveSettings(out, nullptr, settingsOnly);
  out.Close();
  return bytes;
}

bool Load(XRN_LaCapture& c, const QByteArray& bytes) {
  QByteArray copy = bytes;
  zQDataStream in(&copy, QIODevice::ReadOnly);
  const bool ok = c.LoadSettings(in, nullptr);
  in.Close();
  return ok;
}

// Fields of an older block; the writer below lays them out by the version
// rules of the reader.
struct OldBlock {
  qint32 kind = 257;
  qint32 version = 110;
  qint32 triggerKind = 0;
  quint64 rate = 100000000;
  qint32 thresholdCount = 4;
  qint32 clauseLength = 0;
  qint32 pairs = 0;
  qint64 sampleCount = 0;
  quint8 recordTail = 0;  // written into record bytes 1264 and up
  qint32 channels = 32;
  qint64 memory = 64ll << 20;
  qint32 clockMode = 0;
  qint32 brand = 1;  // the segment records' oscilloscope kind
};

QByteArray Write(const OldBlock& b) {
  QByteArray bytes;
  zQDataStream out(&bytes, QIODevice::WriteOnly);
  const qint32 v = b.version;
  out << b.kind << v << qint32(610);
  if (v > 101) out << b.channels;
  if (v > 120) out << qint32(5) << qint32(6);
  out << b.thresholdCount;
  for (int i = 0; i < qMin(b.thresholdCount, 16); ++i) out << qint32(1000 + i);
  out << b.memory << b.clockMode;
  LaTrigRecord r;
  r.Clear();
  r.setTriggerType(b.triggerKind);
  r.setSampleRate(b.rate);
  r.setTriggerPosition(30);
  std::memset(r.bytes + 1264, b.recordTail, LaTrigRecord::kSize - 1264);
  out.writeRawData(reinterpret_cast<const char*>(r.bytes), v <= 103 ? 1264 : LaTrigRecord::kSize);
  if (v > 116) out << qint64(b.rate);
  if (v >= 112) {
    out << b.clauseLength;
    if (b.clauseLength > 0 && b.clauseLength < 4096)
      out.writeRawData(QByteArray(b.clauseLength, 'c').constData(), b.clauseLength);
  }
  if (v > 102) out << qint32(0);
  const char zeros[160] = {};
  if (v > 104) out.writeRawData(zeros, 36);
  if (v > 106) out << qint8(2);
  if (v > 107) out.writeRawData(zeros, 24);
  if (v > 108) out << qint32(0);
  if (v > 109) out << qint64(1234);
  if (v > 119) out << qint64(1) << qint64(2);
  if (v > 110) {
    out.writeRawData(zeros, v <= 113 ? 128 : 136);
    out << qint8(0);
  }
  out << qint64(7) << qint32(1) << b.pairs;
  for (int i = 0; i < 2 * b.pairs && b.pairs < 1000; ++i) {
    out << 1.0 << 2.0 << 3.0 << 4.0 << qint32(5) << qint32(6);
    if (v > 122)
      out << b.sampleCount;
    else
      out << qint32(b.sampleCount);
    out << qint64(8) << qint16(9) << qint16(0);
    if (v > 105) out << b.brand;
    if (v > 121) out << qint32(0);
  }
  for (int i = 0; i < 2 * b.pairs && b.sampleCount < 100000; ++i)
    out.writeRawData(QByteArray(int(b.sampleCount), 'd').constData(), int(b.sampleCount));
  if (v > 105) out << "scope";
  if (v > 112) out.writeRawData(zeros, 160);
  if (v > 114) out << 1.5 << qint32(2);
  if (v > 115) out << true << qint32(3000);
  if (v > 117) out << QString("/logs") << qint32(0);
  if (v > 123) out.writeRawData(zeros, 128);
  out.Close();
  return bytes;
}

class SettingsBlockTest : public CaptureFixture {};

TEST_F(SettingsBlockTest, RoundTripsAtTheCurrentVersion) {
  XRN_LaCapture& a = *capture;
  a.setSampleRate(1000000000);
  a.setChannelMode(32);
  for (int p = 0; p < 16; ++p) a.setThreshold(100 * p - 500, p);
  a.setClockMode(0);
  a.ApplyMemoryDepth(512ll << 20);
  a.SetConfigValues(3, 4);
  a.TriggerRecord().setTriggerType(9);
  a.TriggerRecord().setPassCount(7);
  a.SetClauseSettingData(QByteArray("clause-bytes"));
  const quint8 enables[16] = {1, 0, 3};
  a.SetGlitchFilter(enables, 0x0102030405060708ull);
  quint8 deskew[136];
  for (int i = 0; i < 136; ++i) deskew[i] = quint8(i);
  a.SetDeskewSettings(deskew, true);
  a.onUpdateSchmitt(true, true);
  a.onExtClkSpeedChanged(12.5, 2);
  a.SetTimeLimit(true, 4500);
  a.SetLoggerTarget("/data/logs");
  a.ApplyStorageMode(0);
  a.SetDsoInfoText(QString("A very long oscilloscope model and serial number"));
  a.AllocSegmentRecords(2, false);
  int count = 0;
  auto& segs = a.GetSegmentRecords(&count);
  segs[0].brand = 3;
  segs[0].length = 1000;
  segs[0].samples = QByteArray(2000, 'x');
  segs[1].length = 10;
  segs[1].samples = QByteArray(10, 'y');
  segs[1].levelOffset = 0.25;
  // The pair count travels in the block.
  const QByteArray first = Save(a);
  XRN_LaCapture b(&page, &store);
  ASSERT_TRUE(Load(b, first));
  EXPECT_EQ(b.GetSelectedSampleRate(), 1000000000u);
  EXPECT_EQ(b.GetChannelCount(), 32);
  EXPECT_EQ(b.GetThreshold(15), 1000);
  EXPECT_EQ(b.GetMemorySize(), 512ll << 20);
  EXPECT_EQ(b.TriggerRecord().triggerType(), 9);
  EXPECT_EQ(b.ClauseSettingData(), QByteArray("clause-bytes"));
  EXPECT_EQ(b.GetStorageMode(), 0);
  EXPECT_EQ(b.GetLoggerTarget(), "/data/logs");
  EXPECT_TRUE(b.IsSchmitt());
  EXPECT_EQ(b.GetExtClockUnit(), 2);
  EXPECT_EQ(b.GetTimeLimitMs(), 4500);
  EXPECT_EQ(b.GetDsoInfoText().size(), 31);  // kept within its 32-byte area
  EXPECT_EQ(std::memcmp(b.DeskewSettings(), deskew, 136), 0);
  // Saved again, the block is the same byte for byte.
  EXPECT_EQ(Save(b), first);
}

TEST_F(SettingsBlockTest, SegmentsTravelInTheBlockAndInTheSegmentPart) {
  capture->AllocSegmentRecords(2, false);
  int n = 0;
  auto& segs = capture->GetSegmentRecords(&n);
  segs[0].brand = 3;
  segs[0].length = 1000;
  segs[0].samples = QByteArray(2000, 'x');
  segs[1].length = 5;
  segs[1].samples = QByteArray(5, 'y');
  // Without a pair count nothing is written.
  EXPECT_EQ(Save(*capture).size(), Save(*capture, true).size());

  QByteArray bytes;
  zQDataStream out(&bytes, QIODevice::WriteOnly);
  EXPECT_EQ(capture->SaveDsoSegments(out, nullptr), 0);
  out.Close();

  // A loaded block with one pair: kind 3 carries 2 bytes a sample in the
  // block and 1 byte in the segment part.
  OldBlock o;
  o.version = 124;
  o.pairs = 1;
  o.sampleCount = 1000;
  QByteArray block = Write(o);
  // Written with 1000 bytes a record and kind 1: loads.
  ASSERT_TRUE(Load(*capture, block));
  auto& loaded = capture->GetSegmentRecords(&n);
  EXPECT_EQ(n, 2);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0].samples.size(), 1000);
  QByteArray part;
  zQDataStream out2(&part, QIODevice::WriteOnly);
  EXPECT_EQ(capture->SaveDsoSegments(out2, nullptr), 2);
  out2.Close();
  XRN_LaCapture other(&page, &store);
  QByteArray copy = part;
  zQDataStream in(&copy, QIODevice::ReadOnly);
  ASSERT_TRUE(other.LoadDsoSegments(in, nullptr));
  in.Close();
  auto& again = other.GetSegmentRecords(&n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(again[1].samples, QByteArray(1000, 'd'));
  // A settings-only save writes no pairs: reading it leaves no table.
  XRN_LaCapture third(&page, &store);
  ASSERT_TRUE(Load(third, Save(*capture, true)));
  third.GetSegmentRecords(&n);
  EXPECT_EQ(n, 0);
}

// Newer blocks name the stacked oscilloscope's brand before its
// information text; older ones show the text alone.
TEST_F(SettingsBlockTest, OscilloscopeTextCarriesTheBrandOfNewerFiles) {
  struct Case {
    qint32 version;
    qint32 brand;
    const char* shown;
  } cases[] = {{124, 1, ":Telvo scope"},
               {124, 8, ":Tektronix scope"},
               {124, 0, " scope"},
               {124, 9, "scope"},
               {123, 8, "scope"}};
  for (const Case& c : cases) {
    OldBlock o;
    o.version = c.version;
    o.pairs = 1;
    o.sampleCount = 10;
    o.brand = c.brand;
    XRN_LaCapture loaded(&page, &store);
    QSignalSpy info(&loaded, &XRN_LaCapture::sig_UpdateDsoInfo);
    ASSERT_TRUE(Load(loaded, Write(o))) << c.version << "/" << c.brand;
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(0).toString(), c.shown) << c.version << "/" << c.brand;
  }
}

struct VersionCase {
  const char* name;
  OldBlock block;
  int expectedKind;
  quint64 expectedRate;
  int expectedChannels;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class OlderVersionTest : public SettingsBlockTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(OlderVersionTest, LoadsAndUpgrades) {
  const VersionCase& c = GetParam();
  ASSERT_TRUE(Load(*capture, Write(c.block)));
  EXPECT_EQ(capture->TriggerRecord().triggerType(), c.expectedKind);
  EXPECT_EQ(capture->GetSelectedSampleRate(), c.expectedRate);
  EXPECT_EQ(capture->GetChannelCount(), c.expectedChannels);
  EXPECT_EQ(capture->GetFirmwareModeId(), 610);
  EXPECT_EQ(capture->GetThreshold(3), 1003);
  EXPECT_EQ(capture->GetThreshold(4), 1600);  // only four were stored
  if (c.block.version <= 103) {
    for (int i = 1264; i < LaTrigRecord::kSize; ++i) ASSERT_EQ(capture->TriggerRecord().bytes[i], 0) << i;
  } else {
    EXPECT_EQ(capture->TriggerRecord().bytes[2000], c.block.recordTail);
  }
  if (c.block.version <= 117) {
    EXPECT_EQ(capture->GetStorageMode(), 1);
  }
}

OldBlock Make(qint32 version, qint32 kind, quint64 rate, qint32 blockKind = 257) {
  OldBlock b;
  b.version = version;
  b.triggerKind = kind;
  b.rate = rate;
  b.kind = blockKind;
  b.recordTail = 0x77;
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    Versions, OlderVersionTest,
    ::testing::Values(VersionCase{"V101", Make(101, 2, 100000000), 3, 100000000, 16},
                      VersionCase{"V103", Make(103, 0, 100000000), 0, 100000000, 32},
                      VersionCase{"V110KindFourBecomesSix", Make(110, 4, 100000000), 6, 100000000, 32},
                      VersionCase{"V112", Make(112, 9, 100000000), 10, 100000000, 32},
                      VersionCase{"V116ConvertedKeepsItsKind", Make(116, 9, 100000000, 514), 9, 100000000,
                                  32},
                      VersionCase{"V118RetiredRate", Make(118, 0, 300000000), 0, 250000000, 32},
                      VersionCase{"V119Kind51", Make(119, 51, 100000000), 50, 100000000, 32},
                      VersionCase{"V123", Make(123, 14, 500000000), 14, 500000000, 32}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return info.param.name; });

TEST_F(SettingsBlockTest, ConvertedAndLegacyWritersLoad) {
  LaTrigRecord r;
  r.Clear();
  r.setTriggerType(9);
  r.setSampleRate(400000000);
  QByteArray converted;
  zQDataStream out(&converted, QIODevice::WriteOnly);
  XRN_LaCapture::WriteConvertedSettings(out, 600, 1400, true, r);
  out.Close();
  ASSERT_TRUE(Load(*capture, converted));
  EXPECT_EQ(capture->GetChannelCount(), 128);
  EXPECT_EQ(capture->GetThreshold(3), 1400);
  EXPECT_EQ(capture->GetMemorySize(), 250000000);
  EXPECT_EQ(capture->TriggerRecord().triggerType(), 9);
  EXPECT_TRUE(capture->IsPodBRequested());

  std::vector<DsoChannelWaveform> segs(6);
  for (auto& s : segs) {
    s.length = 4;
    s.samples = QByteArray(4, 's');
  }
  QByteArray legacy;
  zQDataStream out2(&legacy, QIODevice::WriteOnly);
  XRN_LaCapture::WriteLegacySettings(out2, 100000000, segs, 6);
  out2.Close();
  XRN_LaCapture b(&page, &store);
  ASSERT_TRUE(Load(b, legacy));
  int n = 0;
  EXPECT_EQ(b.GetSegmentRecords(&n).size(), 6u);
  EXPECT_EQ(n, 6);
  EXPECT_EQ(b.GetChannelCount(), 64);
  EXPECT_EQ(b.GetMemorySize(), 0xFA00000);
  EXPECT_EQ(b.TriggerRecord().flags() & 0x80u, 0x80u);
  EXPECT_EQ(b.GetSelectedSampleRate(), 100000000u);
}

struct DamageCase {
  const char* name;
  OldBlock block;
  int truncateBy;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedBlockTest : public SettingsBlockTest, public ::testing::WithParamInterface<DamageCase> {};

// Sizes from the file are bounded before use, and a refused block leaves
// the controller's settings as they were.
TEST_P(DamagedBlockTest, IsRefusedAndChangesNothing) {
  const DamageCase& c = GetParam();
  capture->setSampleRate(800000000);
  capture->setThreshold(1234, 5);
  const QByteArray before = Save(*capture);
  QByteArray bytes = Write(c.block);
  if (c.truncateBy) bytes.chop(c.truncateBy);
  EXPECT_FALSE(Load(*capture, bytes));
  EXPECT_EQ(Save(*capture), before);
}

OldBlock With(void (*tweak)(OldBlock&)) {
  OldBlock b;
  b.version = 124;
  tweak(b);
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedBlockTest,
    ::testing::Values(DamageCase{"HugeClauseLength", With([](OldBlock& b) { b.clauseLength = 0x7FFFFFFF; }),
                                 0},
                      DamageCase{"NegativeClauseLength", With([](OldBlock& b) { b.clauseLength = -5; }), 0},
                      DamageCase{"TooManySegmentPairs", With([](OldBlock& b) { b.pairs = 1000000; }), 0},
                      DamageCase{"HugeSegment", With([](OldBlock& b) {
                                   b.pairs = 1;
                                   b.sampleCount = 1ll << 40;
                                 }),
                                 0},
                      DamageCase{"SegmentDataMissing", With([](OldBlock& b) {
                                   b.pairs = 1;
                                   b.sampleCount = 200000;  // the writer leaves the data out
                                 }),
                                 0},
                      DamageCase{"ThresholdCount", With([](OldBlock& b) { b.thresholdCount = 1000; }), 0},
                      DamageCase{"NegativeChannelMode", With([](OldBlock& b) { b.channels = -128; }), 0},
                      DamageCase{"NegativeMemoryDepth", With([](OldBlock& b) { b.memory = -1; }), 0},
                      DamageCase{"UnknownClockMode", With([](OldBlock& b) { b.clockMode = 99; }), 0},
                      DamageCase{"Truncated", With([](OldBlock&) {}), 100},
                      DamageCase{"TruncatedInTheRecord", With([](OldBlock&) {}), 2500}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST(CaptureSettingsSnapshot, TakesRateThresholdsKindAndFlags) {
  CaptureTestPage page;
  WfmDataStore store;
  XRN_LaCapture c(&page, &store);
  c.setThreshold(900, 2);
  c.TriggerRecord().setTriggerType(9);
  c.TriggerRecord().setFlags(2);
  CaptureSettingsSnapshot s;
  s.reserved = 5;
  s.thresholds[15] = 77;
  c.GetCaptureSettingsSnapshot(&s);
  EXPECT_EQ(s.sampleRate, 200000000u);
  EXPECT_EQ(s.reserved, 0u);
  EXPECT_EQ(s.thresholds[2], 900);
  EXPECT_EQ(s.thresholds[15], 1600);
  EXPECT_EQ(s.triggerKind, 9);
  EXPECT_EQ(s.podBMapping, 0);
  EXPECT_EQ(s.timeStamp, 1);
}

}  // namespace

namespace {

// The record layout of time-stamp captures: the two model groups store the
// half-memory widths with a 30- or 14-bit time field.
TEST_F(SettingsBlockTest, TimeStampWidthFollowsModelRateAndChannels) {
  struct Case {
    int model;
    qint64 rate;
    int channels;
    bool timeStamp;
    int code;
  } cases[] = {{220, 500000000, 128, true, 30},  {220, 500000000, 64, true, 14},
               {-273, 1000000000, 64, true, 30}, {220, 500000000, 64, false, -1},
               {230, 500000000, 64, true, -1},   {220, 100000000, 64, true, -1}};
  for (const Case& c : cases) {
    page.modelCode = c.model;
    MakeCapture();
    capture->SetTimeStampMode(c.timeStamp);
    capture->setSampleRate(c.rate);
    capture->setChannelMode(c.channels);
    EXPECT_EQ(capture->GetTimeStampWidth(), c.code) << c.model << " " << c.rate << " " << c.channels;
  }
}

}  // namespace
