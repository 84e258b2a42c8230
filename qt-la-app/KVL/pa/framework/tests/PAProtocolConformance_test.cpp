// Every protocol module in the table keeps the framework's calling
// conventions. The test module stands in until the first module fills its
// record; each module that does is checked here without a test of its own.
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/tests/PATestModule.h"

#include <gtest/gtest.h>
#include <QtEndian>

#include <limits>
#include <vector>

namespace {

std::vector<PAProtocolDescriptor> FilledDescriptors() {
  std::vector<PAProtocolDescriptor> filled;
  for (const PAProtocolDescriptor* d = PAProtocolTable; d->ProtocolId != 0; ++d) {
    if (d->Create) filled.push_back(*d);
  }
  filled.push_back(PATestModule::Descriptor(0x7E57));
  return filled;
}

}  // namespace

// Descriptors print as their protocol id, not as a dump of their pointers.
void PrintTo(const PAProtocolDescriptor& d, std::ostream* os) { *os << "protocol " << d.ProtocolId; }

namespace {

class ProtocolConformance : public testing::TestWithParam<PAProtocolDescriptor> {
 protected:
  void SetUp() override {
    table_ = {GetParam(), PAProtocolDescriptor{}};
    context_ = std::make_unique<PAProtocolContext>(table_.data());
    views_ = context_->SelectProtocol(GetParam().ProtocolId);
    ASSERT_TRUE(views_ == 1 || views_ == 2) << "Create answers the number of report views";
  }
  std::vector<PAProtocolDescriptor> table_;
  std::unique_ptr<PAProtocolContext> context_;
  int views_ = 0;
};

TEST_P(ProtocolConformance, CreateFillsTheContext) {
  EXPECT_NE(context_->columns, nullptr);
  EXPECT_NE(context_->param, nullptr);
  EXPECT_NE(context_->GetFWData(), nullptr);
  EXPECT_GT(context_->ColumnCount(0), 1);
  if (views_ == 2) {
    EXPECT_GT(context_->ColumnCount(1), 1);
  }
  char title[32];
  EXPECT_TRUE(context_->ColumnTitleAt(0, title, 0));
  EXPECT_EQ(context_->ColumnValueFormatAt(0, 0), 1) << "column 0 is the time stamp";
  EXPECT_EQ(context_->GetParamArea(), context_->param->ParamArea());
}

TEST_P(ProtocolConformance, SettingsLoadAtOlderSizes) {
  std::vector<quint8> record(40960);
  const int size = context_->GetParam(record.data(), int(record.size()));
  ASSERT_GE(size, 408);
  EXPECT_EQ(qFromLittleEndian<qint32>(record.data()), size);
  EXPECT_EQ(qFromLittleEndian<qint32>(record.data() + 4), GetParam().ProtocolId);
  EXPECT_TRUE(context_->SetParam(record.data()));
  // Today's layout, shorter; and a tagged record with a 400-byte header.
  for (int shorter : {1, 100, size - 408}) {
    if (shorter <= 0 || size - shorter < 408) continue;  // the header is whole in every layout
    std::vector<quint8> older(record.begin(), record.begin() + (size - shorter));
    qToLittleEndian<qint32>(size - shorter, older.data());
    EXPECT_TRUE(context_->SetParam(older.data())) << shorter;
    std::vector<quint8> back(40960);
    EXPECT_EQ(context_->GetParam(back.data(), int(back.size())), size) << shorter;
  }
  std::vector<quint8> tagged(size_t(size) - 8, 0);
  std::copy(record.begin(), record.begin() + 400, tagged.begin());
  qToLittleEndian<qint32>(size - 8, tagged.data());
  qToLittleEndian<quint16>(400, tagged.data() + 272);
  EXPECT_TRUE(context_->SetParam(tagged.data()));
  std::vector<quint8> larger(size_t(size) + 4, 0);
  qToLittleEndian<qint32>(size + 4, larger.data());
  EXPECT_FALSE(context_->SetParam(larger.data()));
}

TEST_P(ProtocolConformance, FilterRecordsKeepTheirSize) {
  for (int view = 0; view < views_; ++view) {
    std::vector<quint8> filter(32768);
    const int size = context_->GetFilterData(filter.data(), int(filter.size()), view);
    if (size == 0) continue;  // a protocol without a filter
    ASSERT_GE(size, 8) << view;
    EXPECT_EQ(qFromLittleEndian<qint32>(filter.data()), size);
    EXPECT_TRUE(context_->SetFilterData(filter.data(), view));
    qToLittleEndian<qint32>(size + 4, filter.data());
    EXPECT_FALSE(context_->SetFilterData(filter.data(), view));
  }
}

// A row holding the largest value of every column's format survives the
// report list's byte image.
TEST_P(ProtocolConformance, LargestColumnValuesSurviveTheImage) {
  for (int view = 0; view < views_; ++view) {
    PAReportRecord row;
    row.listId = quint8(view);
    row.timeStamp = std::numeric_limits<quint64>::max() - 1;
    row.flags = 0xFF;
    for (int column = 1; column < std::min(context_->ColumnCount(view), PAReportRecord::kCellCount + 1);
         ++column) {
      switch (context_->ColumnValueFormatAt(column, view)) {
        case 2:
        case 3:
        case 12:
          row.cells[column - 1] = QByteArray(65535, '\xFF');
          break;
        case 6:
        case 13:
          row.cells[column - 1] = quint64(0xFFFF);
          break;
        default:
          row.cells[column - 1] = std::numeric_limits<quint64>::max();
          break;
      }
    }
    QByteArray image;
    const int n = row.WriteImage(image);
    PAReportRecord back;
    EXPECT_EQ(back.ReadImage(image.constData(), image.size()), n);
    EXPECT_EQ(back, row) << "view " << view;
  }
}

TEST_P(ProtocolConformance, CapturesStartEmptyAndEndOnAnEmptyBlock) {
  zQListFileExt<PAReportRecord> main, second;
  QMutex mainMutex, secondMutex;
  context_->GetFWData()->SetReportLists(&mainMutex, &secondMutex, &main, &second);
  context_->ResetData();
  const QByteArray idle(64, '\0');
  EXPECT_GE(context_->FeedCaptureData(idle.constData(), idle.size(), 3), 0);
  EXPECT_GE(context_->FeedCaptureData(nullptr, 0, 0), 0);
  context_->ResetData();
  for (int view = 0; view < views_; ++view) {
    if (QList<PTC_STAT*>* items = context_->GetStatItems(view)) {
      for (const PTC_STAT* item : *items) EXPECT_EQ(item->count, 0);
    }
  }
}

TEST_P(ProtocolConformance, UnknownTriggerRequestsLeaveThePointer) {
  quint32 request = 0xDEADBEEF;
  void* io = &request;
  context_->BuildTrigger(&io);
  EXPECT_EQ(io, &request);
  request = 0x12349878;
  if (context_->BuildTrigger(&io) != 0 && io != &request) delete[] static_cast<char*>(io);
}

INSTANTIATE_TEST_SUITE_P(FilledRecords, ProtocolConformance, testing::ValuesIn(FilledDescriptors()),
                         [](const testing::TestParamInfo<PAProtocolDescriptor>& info) {
                           return "Protocol" + std::to_string(info.param.ProtocolId);
                         });

}  // namespace
