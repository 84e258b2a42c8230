// The I2C family's triggers on the road a person takes: the capture
// controller runs the real page for trigger kinds 9 (I2C), 32 (I3C) and 29
// (HID over I2C), a condition is set and accepted ("50h" Write on I2C),
// and the simulated analyzer takes the page's image and captures.
// The header bytes of the image are checked against sigrok's I2C decoder
// on transfers generated to the condition's address.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "SimulatedAnalyzerSession.h"
#include "WaitFor.h"
#include "device/capture/LaCapturePage.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/wfm/WfmDataStore.h"
#include "trigger/hidoveri2c/HIDoverI2C_ClauseStruct.h"
#include "trigger/hidoveri2c/HIDoverI2C_TrigObj.h"
#include "trigger/hidoveri2c/HIDoverI2C_TrigObjWidget.h"
#include "trigger/hidoveri2c/HIDoverI2C_Trigger.h"
#include "trigger/i2c/I2CTriggerLayout.h"
#include "trigger/i2c/I2C_ClauseStruct.h"
#include "trigger/i2c/I2C_TrigObj.h"
#include "trigger/i2c/I2C_TrigObjWidget.h"
#include "trigger/i2c/I2C_Trigger.h"
#include "trigger/i3c/I3C_TrigObjWidget.h"
#include "trigger/i3c/I3C_Trigger.h"
#include "trigger/protocol/ProtocolTriggerPageKinds.h"
#include "trigger/protocol/ProtocolTriggerPages.h"
#include "trigger/protocol/i3c/I3C_ClauseStruct.h"
#include "trigger/protocol/i3c/I3C_TrigObj.h"

namespace L = I2CTriggerLayout;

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

// The bytes a master sends to address a target for writing, by the I2C
// bus standard: 7-bit address and R/W, or 11110, bits 9-8 and R/W, then
// bits 7-0.
QByteArray AddressBytes(int address, bool tenBit) {
  if (!tenBit) return QByteArray(1, char(address << 1));
  return QByteArray() + char(0xF0 | ((address >> 7) & 0x06)) + char(address & 0xFF);
}

// SCL on bit 0 and SDA on bit 1 of each sample: start, the bytes each
// with an ACK, stop.
QByteArray BusSamples(const QByteArray& bytes) {
  QByteArray s;
  auto put = [&s](int scl, int sda, int n = 2) { s.append(n, char(scl | (sda << 1))); };
  put(1, 1, 4);
  put(1, 0);
  put(0, 0);
  for (char byte : bytes) {
    for (int i = 7; i >= -1; --i) {
      const int bit = i < 0 ? 0 : (uint8_t(byte) >> i) & 1;
      put(0, bit);
      put(1, bit);
      put(0, bit);
    }
  }
  put(0, 0);
  put(1, 0);
  put(1, 1, 4);
  return s;
}

}  // namespace

TEST(I2CTriggerCapture, AcceptedPagesGoToTheSimulatedAnalyzerAndTheCapturesComplete) {
  QTemporaryDir blockLog;
  ASSERT_TRUE(blockLog.isValid());
  SimulatedAnalyzerSession sim;
  sim.SetVariable("ZQ_SIM_BLOCK_LOG", blockLog.path().toLocal8Bit());
  if (SimulatedAnalyzerSession::TransportTakenEarlier())
    GTEST_SKIP() << SimulatedAnalyzerSession::TransportTakenEarlierReason();
  ASSERT_TRUE(sim.Start());
  ASSERT_TRUE(sim.CanCapture());
  RegisterProtocolTriggerPages();

  ShownPages page;
  WfmDataStore store;
  store.Create();
  XRN_LaCapture capture(&page, &store);
  capture.SetCommandSettleMs(0);
  int slot = int(sim.Slot());
  capture.setVMIndex(&slot, 1);
  capture.ApplyMemoryDepth(1ll << 20);

  // Per page: what a person sets in condition 0 of the shown page, and the
  // address byte that condition sends.
  struct Case {
    int kind;
    std::function<void(QWidget*)> edit;
    uint8_t addressByte;
  } cases[] = {
      {I2C_Trigger::kKind,
       [](QWidget* shown) {
         auto* p = dynamic_cast<I2C_Trigger*>(shown);
         ASSERT_NE(p, nullptr);
         I2C_TrigObjWidget* w = p->Model()->Condition(0)->Editor();
         w->edAddr_Value->setText("50h");
         w->cbAddr_RW->setCurrentIndex(2);
       },
       0xA0},
      {I3C_Trigger::kKind,
       [](QWidget* shown) {
         auto* p = dynamic_cast<I3C_Trigger*>(shown);
         ASSERT_NE(p, nullptr);
         I3C_TrigObjWidget* w = p->Model()->Condition(0)->Editor();
         w->edAddr_Value->setText("2Ah");
         w->cbAddr_RW->setCurrentIndex(1);
       },
       0x55},
      {HIDoverI2C_Trigger::kKind,
       [](QWidget* shown) {
         auto* p = dynamic_cast<HIDoverI2C_Trigger*>(shown);
         ASSERT_NE(p, nullptr);
         HIDoverI2C_TrigObjWidget* w = p->Model()->Condition(0)->Editor();
         w->edAddr_Value->setText("2Ah");
         w->cbDescriptor->setCurrentIndex(1);
       },
       0x55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    QTimer::singleShot(0, [&c] {
      QWidget* shown = QApplication::activeModalWidget();
      c.edit(shown);
      if (auto* ok = shown ? shown->findChild<QPushButton*>("bnOK") : nullptr) ok->click();
    });
    capture.TriggerSettingFrom(c.kind, true);
    LaTrigRecord r = capture.TriggerRecord();
    ASSERT_EQ(r.triggerType(), c.kind);
    EXPECT_EQ(r.bytes[L::kConditions + 1], c.addressByte);
    const QByteArray image = capture.TriggerCommandImage();
    ASSERT_EQ(image.size(), L::kImageLength);
    std::unique_ptr<VirtualClauseTrig_UI> offScreen(ProtocolTriggerPages::Create(c.kind, &r, 0, nullptr));
    ASSERT_TRUE(offScreen);
    std::unique_ptr<uint8_t[]> expected(offScreen->BuildCmd());
    EXPECT_EQ(image, QByteArray(reinterpret_cast<const char*>(expected.get()), L::kImageLength));

    QSignalSpy cleared(&capture, &XRN_LaCapture::ClearRunning);
    QSignalSpy failed(&capture, &XRN_LaCapture::sig_FwLoadFailed);
    capture.BeginCapture();
    ASSERT_TRUE(WaitFor([&] { return !cleared.isEmpty() || !failed.isEmpty(); }));
    EXPECT_TRUE(failed.isEmpty());
    QByteArray stream;
    for (const QByteArray& b : BlocksOf(blockLog.path())) stream += b;
    EXPECT_GE(stream.indexOf(image), 0) << "the page's image reached the analyzer";
  }
  for (int kind : {I2C_Trigger::kKind, I3C_Trigger::kKind, HIDoverI2C_Trigger::kKind})
    ProtocolTriggerPages::Unregister(kind);
}

TEST(I2CTriggerCapture, HeaderBytesAreWhatSigrokDecodesOnTheBus) {
  const QString sigrok = QStandardPaths::findExecutable("sigrok-cli");
  if (sigrok.isEmpty()) GTEST_SKIP() << "sigrok-cli is not installed";
  struct Case {
    const char* text;
    int mode;
    int address;
  } cases[] = {{"50h", 0, 0x50}, {"2A5h", 2, 0x2A5}, {"7Fh", 0, 0x7F}, {"300h", 2, 0x300}};
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LaTrigRecord r;
    r.Clear();
    {
      I2C_Trigger page(&r, nullptr, 16, nullptr);
      I2C_TrigObjWidget* w = page.Model()->Condition(0)->Editor();
      w->cbAddressMode->setCurrentIndex(c.mode);
      w->edAddr_Value->setText(c.text);
      w->cbAddr_RW->setCurrentIndex(2);
      page.bnOK->click();
    }
    I2C_Trigger page(&r, nullptr, 0, nullptr);
    std::unique_ptr<uint8_t[]> image(page.BuildCmd());
    const uint8_t* header = image.get() + L::kImageSent + (L::kConditions - L::kSentBegin) + 1;
    const int count = image[L::kImageSent + (L::kConditions - L::kSentBegin)] & 3;

    const QString file = dir.path() + "/bus.bin";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(BusSamples(AddressBytes(c.address, c.mode == 2)));
    f.close();
    QProcess p;
    p.start(sigrok, {"-I", "binary:numchannels=2:samplerate=1000000", "-i", file, "-P",
                     "i2c:scl=0:sda=1:address_format=unshifted", "-A", "i2c=address-write:data-write"});
    ASSERT_TRUE(p.waitForFinished(30000));
    QStringList decoded;
    for (const QString& line :
         QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
      if (line.contains("write:", Qt::CaseInsensitive)) decoded << line.section(':', -1).trimmed().toUpper();
    }
    QStringList sent;
    for (int k = 0; k < count; ++k) sent << QString("%1").arg(header[k], 2, 16, QChar('0')).toUpper();
    EXPECT_EQ(decoded, sent);
  }
}
