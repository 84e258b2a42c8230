#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/PAProtocolLookups.h"
#include "pa/framework/PATrigProgram.h"
#include "pa/framework/tests/PADeviceRecordWriter.h"
#include "pa/framework/tests/PATestModule.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The built-in table with the test module standing in for the MCTP records
// and for I2C.
std::vector<PAProtocolDescriptor> TestTable() {
  std::vector<PAProtocolDescriptor> table(PAProtocolTable, PAProtocolTable + kPAProtocolCount + 1);
  for (PAProtocolDescriptor& d : table) {
    if (d.ProtocolId == 0x2100578 || d.ProtocolId == 0x21005AA || d.ProtocolId == 600)
      d = PATestModule::Descriptor(d.ProtocolId);
  }
  return table;
}

TEST(PAProtocolTable, HoldsTheBuiltInProtocolsInOrder) {
  const int ids[kPAProtocolCount] = {
      330, 320, 310, 340,       2000, 0x210044C, 0x210041A, 600, 820, 0x2100578, 0x21005AA, 0x210060E, 610,
      630, 650, 640, 0x21004E2, 690,  680,       670,       700, 720, 760,       750,       710,       660,
      730, 770, 790, 890,       870,  780,       810,       850, 860, 840,       0x2100514};
  for (int i = 0; i < kPAProtocolCount; ++i) {
    EXPECT_EQ(PAProtocolTable[i].ProtocolId, ids[i]) << i;
    EXPECT_EQ(PAProtocolTable[i].RequiredFeatures, ids[i] == 780 ? 0x10 : 0) << ids[i];
  }
  EXPECT_EQ(PAProtocolTable[kPAProtocolCount].ProtocolId, 0);
  EXPECT_EQ(sizeof(PAProtocolDescriptor), 8 + 28 * sizeof(void*) + 8 + sizeof(void*));
}

TEST(PAProtocolLookups, AnswerByTheTables) {
  EXPECT_FALSE(IsProtocolAvailable(780, 0));
  EXPECT_TRUE(IsProtocolAvailable(780, 0x10));
  EXPECT_TRUE(IsProtocolAvailable(780, 0x30));
  for (int i = 0; i < kPAProtocolCount; ++i) {
    const int id = PAProtocolTable[i].ProtocolId;
    EXPECT_EQ(IsProtocolAvailable(id, 0), id != 780) << id;
  }
  EXPECT_FALSE(IsProtocolAvailable(1890, 0xFF));
  EXPECT_EQ(MapLegacyProtocolId(0x41005DC), 0x4100578);
  EXPECT_EQ(MapLegacyProtocolId(0x41005DC), 68158840);
  EXPECT_EQ(MapLegacyProtocolId(0x11005DC), 0x1100578);
  EXPECT_EQ(MapLegacyProtocolId(600), 600);
  EXPECT_EQ(ProtocolChannelCount(600), 18);
  EXPECT_EQ(ProtocolChannelCount(0x2100514), 32);
  EXPECT_EQ(ProtocolChannelCount(1890), 0);
  EXPECT_TRUE(GetPAWorkFolder().endsWith('/'));
}

TEST(PAProtocolContext, SelectsRebuildsAndKeepsItsModule) {
  const auto table = TestTable();
  PAProtocolContext context(table.data());
  EXPECT_EQ(context.SelectProtocol(0), 0);
  EXPECT_EQ(context.SelectProtocol(610), 0) << "a record whose module is not built";
  EXPECT_FALSE(context.IsReady());

  EXPECT_EQ(context.SelectProtocol(0x2100578), 2);
  EXPECT_EQ(PATestModule::LastCreatedId(), 0x2100578);
  EXPECT_TRUE(QFileInfo::exists(GetPAWorkFolder() + QStringLiteral("SomeIpServices.json")))
      << "a selection puts the SOME/IP catalogue in the work folder";
  EXPECT_EQ(context.ProtocolId(), 0x2100578);
  EXPECT_EQ(context.SelectProtocol(0x21005AA), 2);
  EXPECT_EQ(PATestModule::LastCreatedId(), 0x21005AA);

  // Statistics grow with a capture and start empty after reselecting.
  const QByteArray block = PADeviceRecordWriter().Lane(1, 4, {5}).Lane(1, 4, {6}).bytes();
  zQListFileExt<PAReportRecord> main, second;
  context.engine->SetReportLists(nullptr, nullptr, &main, &second);
  EXPECT_EQ(context.FeedCaptureData(block.constData(), block.size(), 3), 2);
  EXPECT_EQ(context.GetStatItems(0)->at(0)->count, 2);
  EXPECT_EQ(context.SelectProtocol(0x21005AA), 2);
  EXPECT_NE(context.engine, nullptr);
  ASSERT_EQ(context.GetStatItems(0)->size(), 1);
  EXPECT_EQ(context.GetStatItems(0)->at(0)->count, 0);

  // Unknown ids and id 0 keep the module.
  EXPECT_EQ(context.SelectProtocol(1890), 0);
  EXPECT_EQ(context.SelectProtocol(0), 0);
  EXPECT_EQ(context.ProtocolId(), 0x21005AA);
  EXPECT_NE(context.columns, nullptr);
}

TEST(PAProtocolContext, AnswersNothingAfterAFailedCreate) {
  const auto table = TestTable();
  PAProtocolContext context(table.data());
  ASSERT_EQ(context.SelectProtocol(600), 2);
  PATestModule::SetCreateFails(true);
  EXPECT_EQ(context.SelectProtocol(600), 0);
  PATestModule::SetCreateFails(false);
  EXPECT_FALSE(context.IsReady());
  EXPECT_EQ(context.columns, nullptr) << "half-built objects are released";
  char buffer[64];
  void* request = buffer;
  EXPECT_EQ(context.FeedCaptureData(buffer, 8, 3), 0);
  EXPECT_EQ(context.BuildTrigger(&request), 0);
  EXPECT_EQ(context.GetParam(buffer, 64), 0);
  EXPECT_FALSE(context.SetParam(buffer));
  EXPECT_EQ(context.GetStatItems(0), nullptr);
  EXPECT_EQ(context.GetFilterData(buffer, 64, 0), 0);
  EXPECT_TRUE(context.IsRowShown(1, 0));
  EXPECT_EQ(context.GetCodeText(0x41), "");
  EXPECT_EQ(context.GetFWData(), nullptr);
  EXPECT_FALSE(context.HasPcapSupport());
  context.ResetData();
  context.PrepareFilter(0);
  QStringList names{"stale"};
  context.GetViewNames(2, &names);
  EXPECT_TRUE(names.isEmpty());
  EXPECT_EQ(context.SelectProtocol(600), 2) << "a later selection works again";
  context.GetViewNames(2, &names);
  EXPECT_EQ(names, (QStringList{"Packets", "Counts"}));
  EXPECT_TRUE(context.HasPcapSupport());
}

TEST(PAProtocolContext, ColumnAccessorsWithAndWithoutTables) {
  PAProtocolContext empty;
  char title[32] = "stale";
  EXPECT_FALSE(empty.ColumnTitleAt(0, title, 0));
  EXPECT_STREQ(title, "");
  EXPECT_EQ(empty.ColumnMatchKindAt(0, 0), -1);
  EXPECT_EQ(empty.ColumnCount(1), 0);
  EXPECT_EQ(empty.FirstDataColumn(0), 0);
  const PAColumnDescriptor list[] = {{1, 2, "T", 200, 0}, {0, 0, "", 0, 0}};
  const int resultColumns[] = {1, 1};
  empty.ReplaceColumnTable(list, resultColumns);
  EXPECT_EQ(empty.columns, nullptr) << "no view-0 table, nothing installed";

  const auto table = TestTable();
  PAProtocolContext context(table.data());
  ASSERT_EQ(context.SelectProtocol(600), 2);
  EXPECT_EQ(context.ColumnCount(0), 4);
  EXPECT_EQ(context.ColumnCount(1), 2);
  EXPECT_EQ(context.FirstDataColumn(0), 3);
  EXPECT_EQ(context.ColumnMatchKindAt(1, 0), 3);
  EXPECT_EQ(context.ColumnValueFormatAt(1, 1), 10);
  EXPECT_EQ(context.ColumnWidthAt(0, 0), 220);
  EXPECT_TRUE(context.ColumnTitleAt(1, title, 0));
  EXPECT_STREQ(title, "Value");
  EXPECT_FALSE(context.ColumnTitleAt(9, title, 0));
  context.ReplaceColumnTable(list, resultColumns);
  EXPECT_EQ(context.ColumnCount(0), 1);
  EXPECT_EQ(context.ResultListColumns(0)[0], 1);
  EXPECT_EQ(context.ResultListColumns(0)[1], 1);
}

TEST(PAProtocolContext, MakeLALabelsZeroesTheBufferFirst) {
  const auto table = TestTable();
  PAProtocolContext context(table.data());
  ASSERT_EQ(context.SelectProtocol(600), 2);
  char labels[8];
  std::fill(std::begin(labels), std::end(labels), 'x');
  EXPECT_TRUE(context.MakeLALabels(labels, 8));
  EXPECT_EQ(QByteArray(labels, 8), QByteArray("T\0\0\0\0\0\0\0", 8));
}

}  // namespace

namespace {

TEST(PATrigProgram, BuildsIntoABufferThatHoldsIt) {
  PATrigProgram program(9);
  const quint8 channels[2] = {5, 6};
  quint8 fixed[26] = {};
  quint8 records[36] = {};
  std::vector<quint8> dst(400, 0xEE);
  EXPECT_EQ(program.Build(dst.data(), int(dst.size()), channels, 2, fixed, records, 2, false), 307);
  EXPECT_EQ(dst[8], 5);
  EXPECT_EQ(dst[307], 0xEE) << "nothing written past the image";
  EXPECT_EQ(program.Build(dst.data(), 306, channels, 2, fixed, records, 2, false), 0) << "too small a buffer";
  EXPECT_EQ(program.image().size(), 307u);
  PATrigProgram unknown(12345);
  EXPECT_EQ(unknown.Build(dst.data(), int(dst.size()), channels, 2, fixed, records, 2, false), 0);
}

TEST(PAProtocolContext, ColumnSetByteAndDeviceSlot) {
  std::vector<quint8> record(408, 0);
  SetSettingsColumnSet(record.data(), 3);
  EXPECT_EQ(record[14], 3);
  EXPECT_EQ(GetSettingsColumnSet(record.data()), 3);
  EXPECT_EQ(GetSettingsColumnSet(nullptr), 0);
  PAProtocolContext context;
  context.CreateSetDlg(5);
  EXPECT_EQ(CurrentDeviceSlot, 5);
  context.IsFilterPanelResizable(7);
  EXPECT_EQ(CurrentDeviceSlot, 7);
  CurrentDeviceSlot = 32;
  EXPECT_GT(CurrentDevicePodCount(), 0) << "a device that does not answer counts with the defaults";
  EXPECT_EQ(CurrentDeviceChannelCount() % CurrentDevicePodCount(), 0);
}

}  // namespace
