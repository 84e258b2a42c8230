// Trigger dispatch: images per kind, POD-B channel moves and protocol
// trigger records.
#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QSignalSpy>

#include <cstring>
#include <random>

#include "ModalDriver.h"
#include "device/capture/tests/CaptureFixture.h"
#include "trigger/record/LaTrigRecordTable.h"

namespace {

struct KindCase {
  int kind;
  int imageLength;  // 0: nothing sent
  int triggerIn;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << "kind " << c.kind; }

class TriggerKindTest : public CaptureFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TriggerKindTest, AppliesItsImage) {
  const KindCase& c = GetParam();
  capture->TriggerRecord().setTriggerType(c.kind);
  capture->ApplyTriggerSetting(true);
  const std::vector<std::string> sends = device.CallsOf("paSendCmd(3,1,");
  if (c.imageLength == 0) {
    EXPECT_TRUE(sends.empty());
  } else {
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0], "paSendCmd(3,1," + std::to_string(c.imageLength) + ")");
    EXPECT_EQ(device.images.back().size(), c.imageLength);
    EXPECT_EQ(int(capture->TriggerCommandLength()), c.imageLength);
  }
  if (c.triggerIn >= 0) {
    EXPECT_TRUE(device.Has("paSetTrigIn(3," + std::to_string(c.triggerIn) + ")"));
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TriggerKindTest,
                         ::testing::Values(KindCase{0, 1180, 0}, KindCase{1, 1180, 0}, KindCase{2, 1180, 0},
                                           KindCase{3, 1180, 0}, KindCase{4, 0, -1}, KindCase{5, 1180, 0},
                                           KindCase{6, 304, 0}, KindCase{7, 1180, 1}));

TEST_F(CaptureFixture, ManualAndFreeRunImagesDifferInTheirStopWord) {
  capture->TriggerRecord().setTriggerType(1);
  capture->ApplyTriggerSetting(true);
  capture->TriggerRecord().setTriggerType(0);
  capture->ApplyTriggerSetting(true);
  ASSERT_EQ(device.images.size(), 2u);
  EXPECT_EQ(uchar(device.images[0][150]), 0);
  EXPECT_EQ(uchar(device.images[1][150]), 0xFF);
  for (int i = 0; i < 16; ++i) {
    const int word = uchar(device.images[1][48 + 2 * i]) | uchar(device.images[1][49 + 2 * i]) << 8;
    EXPECT_EQ(word, 1 << i);
  }
}

TEST_F(CaptureFixture, KindWithoutPageOnlyStoresItsRecord) {
  capture->on_TriggerSetting(19);
  EXPECT_EQ(capture->TriggerRecord().triggerType(), 19);
  EXPECT_TRUE(device.CallsOf("paSendCmd(3,1,").empty());
  EXPECT_TRUE(device.Has("paSetTrigIn(3,0)"));
}

TEST_F(CaptureFixture, PodBMappingMovesLevelMasksAndBack) {
  capture->TriggerRecord().setTriggerType(2);
  std::mt19937_64 random(5);
  uint8_t* image = capture->TriggerRecord().block();
  for (int table : {156, 412, 668, 924})
    for (int e = 0; e < 16; ++e) {
      const uint64_t m = random();
      std::memcpy(image + table + 16 * e, &m, 8);
    }
  std::vector<uint8_t> before(image, image + 1180);
  capture->on_AdjTriggerChannel(true, false);
  EXPECT_NE(std::vector<uint8_t>(image, image + 1180), before);
  capture->on_AdjTriggerChannel(false, true);
  EXPECT_EQ(std::vector<uint8_t>(image, image + 1180), before);
}

TEST_F(CaptureFixture, PodBMappingShiftsProtocolChannels) {
  capture->TriggerRecord().setTriggerType(17);
  capture->TriggerRecord().bytes[129] = 40;
  capture->TriggerRecord().bytes[168] = 10;
  capture->on_AdjTriggerChannel(true, false);
  EXPECT_EQ(capture->TriggerRecord().bytes[129], 8);
  EXPECT_EQ(capture->TriggerRecord().bytes[168], uint8_t(10 - 32));
  capture->on_AdjTriggerChannel(false, false);  // unchanged mapping: nothing
  EXPECT_EQ(capture->TriggerRecord().bytes[129], 8);
}

struct ProtocolCase {
  quint32 id;
  quint64 rate;
  int kind;
  quint64 expectedRate;
};

void PrintTo(const ProtocolCase& c, std::ostream* os) {
  *os << "protocol " << c.id << " at " << c.rate << " Hz";
}

class ProtocolRecordTest : public ::testing::TestWithParam<ProtocolCase> {};

TEST_P(ProtocolRecordTest, CarriesKindRateAndFlags) {
  const ProtocolCase& c = GetParam();
  LaTrigRecord record;
  std::memset(record.bytes, 0xEE, sizeof record.bytes);
  XRN_LaCapture::BuildProtocolTriggerRecord(&record, c.id, c.rate);
  EXPECT_EQ(record.triggerType(), c.kind);
  EXPECT_EQ(record.sampleRate(), c.expectedRate);
  EXPECT_EQ(record.flags(), 3u);
  EXPECT_EQ(record.bytes[2000], 0);
}

INSTANTIATE_TEST_SUITE_P(Ids, ProtocolRecordTest,
                         ::testing::Values(ProtocolCase{600, 100000000, 9, 100000000},
                                           ProtocolCase{1600, 100000000, 9, 100000000},
                                           ProtocolCase{330, 50000000, 0, 50000000},
                                           ProtocolCase{820, 0, 32, 200000000},
                                           ProtocolCase{0x021004E2, 1000000, 15, 1000000},
                                           ProtocolCase{12345, 1000000, 0, 1000000}));

TEST_F(CaptureFixture, ImportedJsonIsKeptWithoutAParentToAsk) {
  capture->SetImportedTriggerJson("{}");
  EXPECT_TRUE(capture->ConfirmDiscardImportedTrigger(nullptr));
  EXPECT_EQ(capture->ImportedTriggerJson(), QByteArray("{}"));
}

}  // namespace

namespace {

TEST_F(CaptureFixture, ManualTriggerOffersTheLargestPreTrigger) {
  QWidget parent;
  WhenModalShown([](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Manual Trigger");
    box->button(QMessageBox::Yes)->click();
  });
  capture->TriggerSettingFrom(1, &parent);
  EXPECT_EQ(capture->TriggerRecord().triggerType(), 1);
  EXPECT_EQ(capture->TriggerRecord().triggerPosition(), 99u);
  ASSERT_FALSE(device.images.empty());
  EXPECT_EQ(uchar(device.images.back()[150]), 0);
}

TEST_F(CaptureFixture, SingleLevelDialogAcceptedSendsItsImage) {
  QWidget parent;
  WhenModalShown([](QWidget* modal) {
    auto* ok = modal->findChild<QAbstractButton*>("bnOK");
    if (ok)
      ok->click();
    else
      qobject_cast<QDialog*>(modal)->accept();
  });
  capture->TriggerSettingFrom(2, &parent);
  EXPECT_EQ(capture->TriggerRecord().triggerType(), 2);
  EXPECT_EQ(device.CallsOf("paSendCmd(3,1,1180)").size(), 1u);
  EXPECT_EQ(capture->TriggerRecordTable().at(2).triggerType(), 2);
}

TEST_F(CaptureFixture, CancelledDialogOfANewKindRestoresTheOldKind) {
  QWidget parent;
  WhenModalShown([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  capture->TriggerSettingFrom(2, &parent);
  EXPECT_EQ(capture->TriggerRecord().triggerType(), 0);
  ASSERT_FALSE(device.images.empty());
  EXPECT_EQ(uchar(device.images.back()[150]), 0xFF);  // the free-run image again
}

}  // namespace
