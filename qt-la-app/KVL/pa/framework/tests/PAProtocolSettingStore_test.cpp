#include "pa/framework/PAProtocolSettingStore.h"

#include "core/pagefile/zQDataStream.h"
#include "pa/framework/tests/PATestModule.h"

#include <gtest/gtest.h>
#include <QtEndian>

#include <vector>

namespace {

std::vector<quint8> Record(int id, int size, quint8 fill) {
  std::vector<quint8> r(size_t(size), fill);
  qToLittleEndian<qint32>(size, r.data());
  qToLittleEndian<qint32>(id, r.data() + 4);
  return r;
}

PAProtocolSettingStore* Store(PAProtocolContext* context = nullptr) {
  auto* store = new PAProtocolSettingStore(context, 3);
  store->SetId(0, 600);
  store->SetId(1, 0x2100578);
  store->SetId(2, 340);
  store->SetName(0, "I2C");
  store->SetStamp(0x1234);
  return store;
}

TEST(PAProtocolSettingStore, SavesWithTheStampAndAnswersPerId) {
  std::unique_ptr<PAProtocolSettingStore> store(Store());
  auto record = Record(600, 100, 0xAA);
  EXPECT_TRUE(store->Save(600, record.data(), 100));
  EXPECT_EQ(qFromLittleEndian<qint32>(record.data() + 52), 0x1234) << "the caller's record is stamped too";
  std::vector<quint8> out(100);
  EXPECT_EQ(store->GetRecord(600, out.data()), 100);
  EXPECT_EQ(out, record);
  EXPECT_EQ(store->LAModeFlag(600), 0xAA);
  EXPECT_FALSE(store->Save(610, record.data(), 100));
  EXPECT_EQ(store->IndexOf(610), -1);
  EXPECT_FALSE(store->Save(600, nullptr, 100));
  EXPECT_FALSE(store->Save(600, record.data(), 0));
  EXPECT_FALSE(store->Has(340));
  EXPECT_EQ(store->RecordSize(610), 0);
  EXPECT_EQ(store->NameAt(0), "I2C");
}

TEST(PAProtocolSettingStore, PageFileSectionRoundTripsAndMapsOldIds) {
  std::unique_ptr<PAProtocolSettingStore> store(Store());
  auto i2c = Record(600, 64, 1);
  auto sd = Record(340, 80, 2);
  store->Save(600, i2c.data(), 64);
  store->Save(340, sd.data(), 80);
  const QByteArray filter("\x10\0\0\0\1\0\0\0filter..", 16);
  store->SaveFilter(600, filter.constData(), 16, 1);
  QByteArray bytes;
  {
    zQDataStream out(&bytes, QIODevice::WriteOnly);
    ASSERT_TRUE(store->SaveToStream(out));
  }
  std::unique_ptr<PAProtocolSettingStore> back(Store());
  {
    zQDataStream in(&bytes, QIODevice::ReadOnly);
    ASSERT_TRUE(back->LoadFromStream(in));
  }
  EXPECT_EQ(back->RecordSize(600), 64);
  EXPECT_EQ(back->RecordSize(340), 80);
  EXPECT_EQ(QByteArray(static_cast<const char*>(back->FindFilter(600, 1)), 16), filter);
  EXPECT_EQ(back->FindFilter(600, 0), nullptr);

  // An older file: one filter blob (marker = its size), an old SD id.
  QByteArray old;
  {
    zQDataStream out(&old, QIODevice::WriteOnly);
    auto legacy = Record(105, 40, 3);
    out << qint32(2) << qint32(40);
    out.writeRawData(reinterpret_cast<const char*>(legacy.data()), 40);
    out << qint32(4);
    out.writeRawData("\x04\0\0\0", 4);
    auto mctp = Record(0x21005DC, 40, 4);
    out << qint32(40);
    out.writeRawData(reinterpret_cast<const char*>(mctp.data()), 40);
    out << qint32(-1) << qint32(0) << qint32(0);
  }
  std::unique_ptr<PAProtocolSettingStore> legacy(Store());
  {
    zQDataStream in(&old, QIODevice::ReadOnly);
    ASSERT_TRUE(legacy->LoadFromStream(in));
  }
  EXPECT_EQ(legacy->RecordSize(340), 40);
  EXPECT_EQ(qFromLittleEndian<qint32>(static_cast<const quint8*>(legacy->Find(340)) + 4), 340);
  ASSERT_NE(legacy->FindFilter(340, 0), nullptr) << "the single blob goes to view 0";
  EXPECT_EQ(legacy->RecordSize(0x2100578), 40);
}

TEST(PAProtocolSettingStore, RefusesOversizeAndCutSections) {
  QByteArray big;
  {
    zQDataStream out(&big, QIODevice::WriteOnly);
    out << qint32(1) << qint32(40961);
    out.writeRawData(QByteArray(40961, '\0').constData(), 40961);
    out << qint32(-1) << qint32(0) << qint32(0);
  }
  std::unique_ptr<PAProtocolSettingStore> store(Store());
  {
    zQDataStream in(&big, QIODevice::ReadOnly);
    EXPECT_FALSE(store->LoadFromStream(in));
  }
  std::unique_ptr<PAProtocolSettingStore> source(Store());
  auto i2c = Record(600, 64, 1);
  source->Save(600, i2c.data(), 64);
  QByteArray good;
  {
    zQDataStream out(&good, QIODevice::WriteOnly);
    source->SaveToStream(out);
  }
  for (int cut = 0; cut < good.size(); cut += 7) {
    QByteArray part = good.left(cut);
    zQDataStream in(&part, QIODevice::ReadOnly);
    EXPECT_FALSE(store->LoadFromStream(in)) << cut;
  }
}

TEST(PAProtocolSettingStore, EnsureEntryAndCopiesTakeTheModulesSizes) {
  const std::vector<PAProtocolDescriptor> table{PATestModule::Descriptor(600), PAProtocolDescriptor{}};
  PAProtocolContext context(table.data());
  ASSERT_EQ(context.SelectProtocol(600), 2);
  std::unique_ptr<PAProtocolSettingStore> store(Store(&context));
  store->EnsureEntry(600);
  EXPECT_EQ(store->RecordSize(600), PATestModule::kRecordBytes);
  QList<PTC_STAT*> stats;
  store->CopyStatList(600, &stats, 0);
  EXPECT_EQ(stats.size(), 1);
  cProtocolStat::FreeStatItems(stats);
  store->SetStamp(7);
  PAProtocolSettingStore copy(&context, *store);
  EXPECT_EQ(copy.RecordSize(600), PATestModule::kRecordBytes);
  EXPECT_EQ(copy.IdAt(1), 0x2100578);
  EXPECT_EQ(qFromLittleEndian<qint32>(static_cast<const quint8*>(copy.Find(600)) + 52), 7);
}

}  // namespace
