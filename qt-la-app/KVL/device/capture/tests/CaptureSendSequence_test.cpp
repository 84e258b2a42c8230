// The whole call sequence a capture start sends to the analyzers, per
// storage family, against the sequence kept in golden/ beside this test.
// QRX_UPDATE_GOLDEN=1 rewrites the files when a change is intended; the
// diff is then reviewed.
#include <QDir>
#include <QFile>

#include <functional>
#include <string>

#include "device/capture/tests/CaptureFixture.h"

namespace {

QString GoldenPath(const std::string& name) {
  return QString::fromLocal8Bit(qgetenv("QRX_SOURCE_DIR")) + "/qt-la-app/KVL/device/capture/tests/golden/" +
         QString::fromStdString(name) + ".calls";
}

struct FamilyCase {
  const char* name;
  int devices;  // 2: a stack on slots 3 and 4
  std::function<void(XRN_LaCapture&)> set;
};

void PrintTo(const FamilyCase& c, std::ostream* os) { *os << c.name; }

class SendSequenceTest : public CaptureFixture, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(SendSequenceTest, MatchesTheKeptSequence) {
  const FamilyCase& c = GetParam();
  if (c.devices == 2) {
    page.channelLimit = 128;
    int deviceSlots[2] = {3, 4};
    capture->setVMIndex(deviceSlots, 2);
    device.fwBySlot[4] = {FakeDevice::FwBlock(0, false, 0x10000)};
    device.fwBySlot[3] = {FakeDevice::FwBlock(0, false, 0)};
  }
  c.set(*capture);
  device.calls.clear();
  capture->StartCaptureByStorageMode();
  ASSERT_TRUE(capture->IsRunning());
  QByteArray text;
  for (const std::string& call : device.calls) text += QByteArray::fromStdString(call) + '\n';

  QFile golden(GoldenPath(c.name));
  if (qEnvironmentVariableIsSet("QRX_UPDATE_GOLDEN")) {
    ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
    golden.write(text);
    return;
  }
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
  EXPECT_EQ(text.toStdString(), golden.readAll().toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Families, SendSequenceTest,
    ::testing::Values(FamilyCase{"device_memory", 1, [](XRN_LaCapture&) {}},
                      FamilyCase{"device_memory_time_stamp_1ghz", 1,
                                 [](XRN_LaCapture& c) {
                                   c.setSampleRate(1000000000);
                                   c.SetTimeStampMode(true);
                                   c.setThreshold(-900, 2);
                                   c.setChannelMask(0xFFFF00FFull);
                                 }},
                      FamilyCase{"device_memory_stack", 2, [](XRN_LaCapture&) {}},
                      FamilyCase{"live", 1, [](XRN_LaCapture& c) { ASSERT_TRUE(c.SetStorageMode(3)); }}),
    [](const ::testing::TestParamInfo<FamilyCase>& info) { return std::string(info.param.name); });

}  // namespace
