#include "pa/i3c/cI3CParam.h"
#include "pa/capture/PALaDecoderRecord.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/i3c/I3CModule.h"
#include "pa/i3c/tests/I3CTestCapture.h"
#include "pa/records/PAColumnTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace I3CSettingsRecord;

TEST(I3CParam, DefaultsAndTheirRestore) {
  cI3CParam p;
  EXPECT_EQ(p.Int(0), kBytes);
  EXPECT_EQ(p.Int(kRateIndexAt), 1);
  EXPECT_EQ(p.GetSampleRate(), 10000000u);
  EXPECT_EQ(p.Record()[kColumnLayoutAt], 2);
  EXPECT_EQ(p.Int(kChannelBAt), 1);
  EXPECT_EQ(p.Int(kReserved408At), 5);
  EXPECT_EQ(qFromLittleEndian<quint16>(p.Record() + kThresholdAAt), 900);
  p.SetInt(kRateIndexAt, 2);
  p.SetSampleRate(200000000);
  EXPECT_TRUE(p.SetParam(nullptr));
  EXPECT_EQ(p.Int(kRateIndexAt), 1);
  EXPECT_EQ(p.GetSampleRate(), 10000000u);
}

TEST(I3CParam, StaticAddressFileInBothReaders) {
  QTemporaryDir dir;
  const struct {
    const char* bytes;
    QVector<int> engine;
    int laCount;
  } cases[] = {
      {"0508507778", {0x08, 0x50, 0x77}, 3},
      {"08090A0B0C0D0E0F1011", {8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, 6},
      {"", {}, 0},
  };
  for (const auto& t : cases) {
    const QString path = dir.filePath("I3C_CustomStaticAddr.bin");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray::fromHex(t.bytes));
    f.close();
    EXPECT_EQ(cI3CParam::ReadStaticAddresses(path, -1), t.engine) << t.bytes;
    EXPECT_EQ(cI3CParam::ReadStaticAddresses(path, 6).size(), t.laCount) << t.bytes;
  }
  EXPECT_TRUE(cI3CParam::ReadStaticAddresses(dir.filePath("missing.bin"), -1).isEmpty());
}

TEST(I3CParam, LaDecoderRecord) {
  cI3CParam p;
  PALaDecoderRecord d;
  QString name;
  EXPECT_EQ(p.MakeLADecoders(nullptr, d.bytes, sizeof d.bytes, &name, nullptr), 1);
  EXPECT_EQ(name, "I3C");
  EXPECT_EQ(d.Byte(0), 1);
  EXPECT_EQ(d.Word32(5), 0x76543210u);
  EXPECT_EQ(d.Word32(9), 8u);
  EXPECT_EQ(d.Word16(130), 1);
  EXPECT_EQ(d.Word16(134), 0);
  EXPECT_EQ(d.Word16(136), 1);
  EXPECT_EQ(d.Word16(390), 2);
  p.Record()[kFixedPinsAt] = 1;
  p.Record()[kLaOptionBAt] = 1;
  ASSERT_EQ(p.MakeLADecoders(nullptr, d.bytes, sizeof d.bytes, nullptr, nullptr), 1);
  EXPECT_EQ(d.Word16(134), 9);
  EXPECT_EQ(d.Word16(136), 10);
  EXPECT_EQ(d.Word16(130), 0x21);
  EXPECT_EQ(p.MakeLADecoders(nullptr, d.bytes, 391, nullptr, nullptr), 0);
}

TEST(I3CModule, ColumnLayoutFollowsEachPagesSettings) {
  PAProtocolContext a, b;
  ASSERT_EQ(a.SelectProtocol(820), 1);
  ASSERT_EQ(b.SelectProtocol(820), 1);
  EXPECT_EQ(a.columns->count(), 12);
  quint8 record[kBytes];
  cI3CParam p;
  p.Record()[kColumnLayoutAt] = 1;
  p.GetParam(record, kBytes);
  ASSERT_TRUE(a.SetParam(record));
  const PAColumnTable& cols = *a.columns;
  EXPECT_STREQ(std::string(cols.Descriptor(8).title).c_str(), "Stop");
  EXPECT_STREQ(std::string(cols.Descriptor(9).title).c_str(), "Error");
  EXPECT_STREQ(std::string(cols.Descriptor(10).title).c_str(), "Information");
  // The other page keeps layout A.
  EXPECT_STREQ(std::string(b.columns->Descriptor(8).title).c_str(), "Error");
  EXPECT_STREQ(std::string(b.columns->Descriptor(10).title).c_str(), "End");
  // A capture start brings layout A back.
  EXPECT_EQ(a.FeedCaptureData(nullptr, 0, 3), 0);
  EXPECT_STREQ(std::string(a.columns->Descriptor(8).title).c_str(), "Error");
}

TEST(I3CModule, TriggerProgramLengthIsNegativeWithoutThePacketTrigger) {
  PAProtocolContext c;
  ASSERT_EQ(c.SelectProtocol(820), 1);
  quint32 request = kTrigRequestCapture;
  void* io = &request;
  const int off = c.BuildTrigger(&io);
  ASSERT_LT(off, 0);
  ASSERT_NE(io, static_cast<void*>(&request));
  delete[] static_cast<char*>(io);
  static_cast<cI3CParam*>(c.param)->Record()[kTrigI3CPacketAt] = 1;
  io = &request;
  const int on = c.BuildTrigger(&io);
  EXPECT_EQ(on, -off);
  delete[] static_cast<char*>(io);
}
