#include "device/records/QRX_FW_TRIG_INFO.h"

#include "device/records/FwTrigInfoReadGuard.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <cstring>

namespace {

QRX_FW_TRIG_INFO Block(bool markers) {
  QRX_FW_TRIG_INFO b;
  std::memset(b.bytes, 0, sizeof b.bytes);
  if (markers) {
    for (int i = 0; i < 8; ++i) b.SetMarker(i, QRX_FW_TRIG_INFO::kMarker);
  }
  return b;
}

TEST(FwTrigInfoTest, FieldsAreLittleEndianAtTheirOffsets) {
  QRX_FW_TRIG_INFO b = Block(true);
  b.SetStoredUnits(0x01020304);
  b.SetWriteBlock(0x0506);
  b.SetReadBlock(0x0708);
  b.SetStatusFlags(3);
  b.SetTriggerFlags(0x40000);
  EXPECT_EQ(b.bytes[0], 0x17);
  EXPECT_EQ(b.bytes[3], 0x96);
  EXPECT_EQ(b.bytes[40], 0x04);
  EXPECT_EQ(b.bytes[44], 0x06);
  EXPECT_EQ(b.bytes[46], 0x08);
  EXPECT_EQ(b.bytes[48], 0x03);
  EXPECT_EQ(b.bytes[58], 0x04);
  EXPECT_TRUE(b.AllMarkersValid());
  EXPECT_TRUE(b.MemoryFull());
  EXPECT_TRUE(b.TriggerSeen());
}

TEST(FwTrigInfoTest, SecondHalfIsUsedWhenTheFirstLacksTheMarker) {
  QRX_FW_TRIG_INFO b = Block(false);
  for (int i = 0; i < 8; ++i) b.Set32(512 + 4 * i, QRX_FW_TRIG_INFO::kMarker);
  b.Set32(512 + 40, 77);
  b.UseSecondHalfIfNeeded();
  EXPECT_TRUE(b.AllMarkersValid());
  EXPECT_EQ(b.StoredUnits(), 77u);
  EXPECT_EQ(b.Get32(512 + 40), 77u) << "the second half stays";
}

TEST(FwTrigInfoTest, FillOfTheMemoryRing) {
  struct Row {
    bool marker;
    quint16 write, read;
    int blocks, percent;
  };
  const Row rows[] = {{true, 100, 0, 65536, 0},
                      {true, 32768, 0, 65536, 50},
                      {true, 0, 32768, 65536, 50},
                      {true, 10, 20, 32768, 99},
                      {false, 32768, 0, 65536, 0}};
  for (const Row& r : rows) {
    QRX_FW_TRIG_INFO b = Block(r.marker);
    b.SetWriteBlock(r.write);
    b.SetReadBlock(r.read);
    EXPECT_EQ(b.FillPercent(r.blocks), r.percent) << r.write << " " << r.read;
  }
}

TEST(FwTrigInfoTest, MonitorStreamSkip) {
  std::vector<uchar> s(2048, 0);
  EXPECT_EQ(MonitorStreamSkipBytes(s.data(), qint64(s.size())), 0);
  QRX_FW_TRIG_INFO b = Block(true);
  std::memcpy(s.data() + 512, b.bytes, 4);
  EXPECT_EQ(MonitorStreamSkipBytes(s.data(), qint64(s.size())), 1536);
  std::memcpy(s.data(), b.bytes, 4);
  EXPECT_EQ(MonitorStreamSkipBytes(s.data(), qint64(s.size())), 1024);
  EXPECT_EQ(MonitorStreamSkipBytes(s.data(), 2), 0);
}

TEST(FwTrigInfoTest, FailedReadsAreRefusedFourTimesThenAccepted) {
  FwTrigInfoReadGuard guard;
  QRX_FW_TRIG_INFO bad = Block(false);
  QRX_FW_TRIG_INFO good = Block(true);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(guard.Accept(bad));
  EXPECT_TRUE(guard.Accept(good)) << "a good read resets the count";
  EXPECT_FALSE(good.MemoryFull());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(guard.Accept(bad)) << i;
  EXPECT_TRUE(guard.Accept(bad));
  EXPECT_TRUE(bad.MemoryFull());
  QRX_FW_TRIG_INFO good2 = Block(true);
  EXPECT_TRUE(guard.Accept(good2));
  EXPECT_TRUE(good2.MemoryFull());
}

TEST(FwTrigInfoTest, TravelsByValueThroughQueuedSignals) {
  qRegisterMetaType<QRX_FW_TRIG_INFO>("QRX_FW_TRIG_INFO");
  EXPECT_NE(QMetaType::type("QRX_FW_TRIG_INFO"), 0);
  QRX_FW_TRIG_INFO b = Block(true);
  b.SetStoredUnits(9);
  const QVariant v = QVariant::fromValue(b);
  EXPECT_EQ(v.value<QRX_FW_TRIG_INFO>().StoredUnits(), 9u);
}

}  // namespace
