// The CAN, DALI and I2S triggers on the road a person takes: the capture
// controller runs the real page for trigger kinds 8, 31 and 10, the page is
// set up and accepted, and the simulated analyzer takes the page's image
// as command 1 and captures. Set without asking, each kind stores its
// default trigger; after a change of sample rate the image is rebuilt from
// the stored record.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>
#include <functional>
#include <memory>

#include "SimulatedAnalyzerSession.h"
#include "WaitFor.h"
#include "device/capture/LaCapturePage.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/wfm/WfmDataStore.h"
#include "trigger/can/CAN_ClauseStruct.h"
#include "trigger/can/CAN_TrigObj.h"
#include "trigger/can/CAN_TrigObjWidget.h"
#include "trigger/can/CAN_Trigger.h"
#include "trigger/can/CanTriggerLayout.h"
#include "trigger/dali/DALI_ClauseStruct.h"
#include "trigger/dali/DALI_TrigObj.h"
#include "trigger/dali/DALI_TrigObjWidget.h"
#include "trigger/dali/DALI_Trigger.h"
#include "trigger/dali/DaliTriggerLayout.h"
#include "trigger/i2s/I2S_Trigger.h"
#include "trigger/protocol/ProtocolTriggerPageKinds.h"
#include "trigger/protocol/ProtocolTriggerPages.h"
#include "trigger/simple/VirtualSimpleTrig_UI.h"
#include "widgets/ZqSpinBox.h"

namespace {

class ShownPages : public LaCapturePage {
 public:
  ProtocolTriggerEdit::Result EditProtocolTrigger(ProtocolTriggerEdit& edit) override {
    return RunProtocolTriggerPage(edit, &parent, nullptr);
  }
  QWidget parent;
};

QList<QByteArray> BlocksOf(const QString& folder) {
  QList<QByteArray> blocks;
  const QStringList logs = QDir(folder).entryList({"sim*.blocks"}, QDir::Files);
  if (logs.size() != 1) return blocks;
  QFile f(folder + "/" + logs.first());
  if (!f.open(QIODevice::ReadOnly)) return blocks;
  const QByteArray all = f.readAll();
  for (int at = 0; at + 4 <= all.size();) {
    const int n = int(LeBytes::Get32(reinterpret_cast<const uint8_t*>(all.constData()) + at));
    if (n < 0 || at + 4 + n > all.size()) break;
    blocks << all.mid(at + 4, n);
    at += 4 + n;
  }
  return blocks;
}

// The image a page built off screen gives for a record.
QByteArray OffScreenImage(int kind, LaTrigRecord* r) {
  if (ProtocolTriggerPages::HasSimple(kind)) {
    std::unique_ptr<VirtualSimpleTrig_UI> page(ProtocolTriggerPages::CreateSimple(kind, r, 0, nullptr));
    return page ? page->BuildCmd() : QByteArray();
  }
  std::unique_ptr<VirtualClauseTrig_UI> page(ProtocolTriggerPages::Create(kind, r, 0, nullptr));
  if (!page) return QByteArray();
  std::unique_ptr<uint8_t[]> image(page->BuildCmd());
  return QByteArray(reinterpret_cast<const char*>(image.get()), page->GetCmdLength());
}

class CanDaliI2sCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(blockLog.isValid());
    sim.SetVariable("ZQ_SIM_BLOCK_LOG", blockLog.path().toLocal8Bit());
    if (SimulatedAnalyzerSession::TransportTakenEarlier())
      GTEST_SKIP() << SimulatedAnalyzerSession::TransportTakenEarlierReason();
    ASSERT_TRUE(sim.Start());
    ASSERT_TRUE(sim.CanCapture());
    RegisterProtocolTriggerPages();
    store.Create();
    capture = std::make_unique<XRN_LaCapture>(&page, &store);
    capture->SetCommandSettleMs(0);
    slot = int(sim.Slot());
    capture->setVMIndex(&slot, 1);
    capture->ApplyMemoryDepth(1ll << 20);
  }
  void TearDown() override {
    capture.reset();
    for (int kind : {CAN_Trigger::kKind, DALI_Trigger::kKind, I2S_Trigger::kKind})
      ProtocolTriggerPages::Unregister(kind);
  }

  // Captures once; true when the image reached the analyzer.
  bool CaptureSends(const QByteArray& image) {
    QSignalSpy cleared(capture.get(), &XRN_LaCapture::ClearRunning);
    QSignalSpy failed(capture.get(), &XRN_LaCapture::sig_FwLoadFailed);
    capture->BeginCapture();
    EXPECT_TRUE(WaitFor([&] { return !cleared.isEmpty() || !failed.isEmpty(); }));
    EXPECT_TRUE(failed.isEmpty());
    QByteArray stream;
    for (const QByteArray& b : BlocksOf(blockLog.path())) stream += b;
    return stream.indexOf(image) >= 0;
  }

  QTemporaryDir blockLog;
  SimulatedAnalyzerSession sim;
  ShownPages page;
  WfmDataStore store;
  std::unique_ptr<XRN_LaCapture> capture;
  int slot = 0;
};

}  // namespace

TEST_F(CanDaliI2sCapture, AcceptedPagesGoToTheSimulatedAnalyzer) {
  struct Case {
    int kind;
    int length;
    std::function<void(QWidget*)> edit;
    std::function<void(const LaTrigRecord&)> check;
  } cases[] = {
      {CAN_Trigger::kKind, 364,
       [](QWidget* shown) {
         auto* p = dynamic_cast<CAN_Trigger*>(shown);
         ASSERT_NE(p, nullptr);
         p->radioButton_2->click();
         p->CanHBox()->setValue(3);
         p->cbDataRate->setEditText("250K");
         CAN_TrigObjWidget* w = p->Model()->Condition(0)->Editor();
         w->cbTrigMode->setCurrentIndex(1);
         w->edID_Value->setText("18DAF110h");
       },
       [](const LaTrigRecord& r) {
         EXPECT_EQ(LeBytes::Get32(r.bytes + CanTriggerLayout::kChannel), 3u);
         EXPECT_EQ(LeBytes::Get32(r.bytes + CanTriggerLayout::kBitRate), 250000u);
       }},
      {DALI_Trigger::kKind, 200,
       [](QWidget* shown) {
         auto* p = dynamic_cast<DALI_Trigger*>(shown);
         ASSERT_NE(p, nullptr);
         p->spCCCH->setValue(2);
         DALI_TrigObjWidget* w = p->Model()->Condition(0)->Editor();
         w->cbDALICMDType->setCurrentIndex(1);
         w->cbAddr->setCurrentIndex(3);
       },
       [](const LaTrigRecord& r) {
         EXPECT_EQ(LeBytes::Get32(r.bytes + DaliTriggerLayout::kChannel), 2u);
         EXPECT_EQ(r.bytes[DaliTriggerLayout::kEntries + 1], 0x87);
       }},
      {I2S_Trigger::kKind, 78,
       [](QWidget* shown) {
         auto* p = dynamic_cast<I2S_Trigger*>(shown);
         ASSERT_NE(p, nullptr);
         p->SdBox()->setValue(5);
         p->cbDataBit->setCurrentIndex(1);
         p->cbMethod->setCurrentIndex(1);
         p->raPUVoltage->click();
         p->edPatternA->setText("100");
       },
       [](const LaTrigRecord& r) {
         EXPECT_EQ(LeBytes::Get32(r.bytes + I2sTriggerLayout::kSdChannel), 5u);
         EXPECT_EQ(int32_t(LeBytes::Get32(r.bytes + I2sTriggerLayout::kLimitA)), 1638 * 65536);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    QTimer::singleShot(0, [&c] {
      QWidget* shown = QApplication::activeModalWidget();
      c.edit(shown);
      for (const char* ok : {"bnOK", "pbOK"})
        if (auto* b = shown ? shown->findChild<QPushButton*>(ok) : nullptr) b->click();
    });
    capture->TriggerSettingFrom(c.kind, true);
    LaTrigRecord r = capture->TriggerRecord();
    ASSERT_EQ(r.triggerType(), c.kind) << "the trigger kind survives OK";
    c.check(r);
    const QByteArray image = capture->TriggerCommandImage();
    ASSERT_EQ(image.size(), c.length);
    EXPECT_EQ(image, OffScreenImage(c.kind, &r));
    EXPECT_TRUE(CaptureSends(image)) << "the page's image reached the analyzer";
  }
}

TEST_F(CanDaliI2sCapture, CancelKeepsTheRecordAndKindsSetByCodeStoreDefaults) {
  for (int kind : {CAN_Trigger::kKind, DALI_Trigger::kKind, I2S_Trigger::kKind}) {
    SCOPED_TRACE(kind);
    capture->TriggerSettingFrom(kind, false);
    LaTrigRecord stored = capture->TriggerRecord();
    ASSERT_EQ(stored.triggerType(), kind);
    const QByteArray image = capture->TriggerCommandImage();
    EXPECT_EQ(image, OffScreenImage(kind, &stored));
    if (kind == I2S_Trigger::kKind) {
      EXPECT_EQ(stored.bytes[I2sTriggerLayout::kStored], 1);
      EXPECT_EQ(uint8_t(image[48]), 0x80) << "the default data trigger";
    } else {
      EXPECT_EQ(stored.flags() & 1u, 1u);
    }
    QTimer::singleShot(0, [] {
      QWidget* shown = QApplication::activeModalWidget();
      for (const char* cancel : {"bnCancel", "pbCancel"})
        if (auto* b = shown ? shown->findChild<QPushButton*>(cancel) : nullptr) b->click();
    });
    capture->TriggerSettingFrom(kind, true);
    LaTrigRecord after = capture->TriggerRecord();
    EXPECT_EQ(std::memcmp(after.bytes + 112, stored.bytes + 112, LaTrigRecord::kSize - 112), 0);
    EXPECT_EQ(capture->TriggerCommandImage(), image);
  }
}

TEST(CanDaliI2sRebuild, ImagesAreRebuiltForTheRecordsCurrentRate) {
  RegisterProtocolTriggerPages();
  LaTrigRecord r;
  r.Clear();
  r.setSampleRate(100000000);
  {
    CAN_Trigger page(&r, nullptr, 16, nullptr);
    page.m_cbCANFD->setChecked(true);
    page.bnOK->click();
  }
  r.setSampleRate(200000000);
  ProtocolTriggerEdit edit;
  edit.kind = CAN_Trigger::kKind;
  edit.mode = ProtocolTriggerEdit::Mode::Rebuild;
  edit.record = &r;
  ASSERT_EQ(RunProtocolTriggerPage(edit, nullptr, nullptr), ProtocolTriggerEdit::Result::Accepted);
  ASSERT_EQ(edit.image.size(), 364);
  const auto* image = reinterpret_cast<const uint8_t*>(edit.image.constData());
  EXPECT_EQ(LeBytes::Get16(image + 137 + 2), 400);
  EXPECT_EQ(LeBytes::Get16(image + 137 + 4), 320);
  EXPECT_EQ(LeBytes::Get16(image + 137 + 6), 40);
  EXPECT_EQ(LeBytes::Get16(image + 137 + 8), 32);
  EXPECT_EQ(edit.usedChannels, QList<int>{0});
  EXPECT_EQ(edit.mappingPortNames, QStringList{"CAN"});

  // I2S: rebuilt from the stored record alone, which stays as it was.
  LaTrigRecord i2s;
  i2s.Clear();
  {
    I2S_Trigger page(&i2s, 0, 16, nullptr);
    page.cbMethod->setCurrentIndex(I2sTriggerSettings::Glitch);
    page.pbOK->click();
  }
  const LaTrigRecord before = i2s;
  ProtocolTriggerEdit rebuild;
  rebuild.kind = I2S_Trigger::kKind;
  rebuild.mode = ProtocolTriggerEdit::Mode::Rebuild;
  rebuild.record = &i2s;
  ASSERT_EQ(RunProtocolTriggerPage(rebuild, nullptr, nullptr), ProtocolTriggerEdit::Result::Accepted);
  EXPECT_EQ(rebuild.image, I2sTriggerRecord::BuildImage(i2s));
  EXPECT_EQ(uint8_t(rebuild.image[58]) & 3, 3);
  EXPECT_EQ(rebuild.usedChannels, (QList<int>{0, 1, 2}));
  EXPECT_FALSE(rebuild.mappingPort);
  EXPECT_EQ(std::memcmp(i2s.bytes, before.bytes, sizeof i2s.bytes), 0);
  for (int kind : {CAN_Trigger::kKind, DALI_Trigger::kKind, I2S_Trigger::kKind})
    ProtocolTriggerPages::Unregister(kind);
}
