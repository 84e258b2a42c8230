// The LA page's apply of an imported trigger JSON (remote control) and the
// capture's I3C trigger built from it.
#include <gtest/gtest.h>

#include <QFile>
#include <cstring>

#include "device/capture/LaCapturePage.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/wfm/WfmDataStore.h"
#include "la/page/ApplyTriggerJson.h"
#include "la/page/LaSubWindow.h"
#include "trigger/json/TriggerJsonImport.h"

namespace {

QByteArray Document(const char* name) {
  QFile f(qEnvironmentVariable("QRX_SOURCE_DIR") + "/qt-la-app/KVL/trigger/tests/json/" + name + ".json");
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll();
}

}  // namespace

TEST(ApplyTriggerJson, ResultCodes) {
  LaSubWindow page;
  XRN_LaCapture* capture = page.Capture();
  ASSERT_NE(capture, nullptr);
  EXPECT_EQ(ApplyTriggerJson(nullptr, Document("address_read")), 1002);
  EXPECT_EQ(page.ApplySettingsJson(QByteArray()), 1016);
  EXPECT_EQ(page.ApplySettingsJson("{"), 1016);
  EXPECT_EQ(page.ApplySettingsJson(Document("no_protocol")), 1016);
  // The right document, but the capture's trigger is not the I3C kind.
  EXPECT_EQ(page.ApplySettingsJson(Document("address_read")), 1015);
  capture->TriggerSettingFrom(32, false);
  EXPECT_EQ(page.ApplySettingsJson(Document("protocol_rffe")), 1015);
  EXPECT_TRUE(capture->ImportedTriggerJson().isEmpty());
  EXPECT_EQ(page.ApplySettingsJson(Document("address_read")), 0);
  EXPECT_EQ(capture->ImportedTriggerJson(), Document("address_read"));
  const QByteArray image = capture->TriggerCommandImage();
  ASSERT_EQ(image.size(), 307);
  // Content after the document passes the check but not the import: the
  // trigger in force stays and the apply reports the failure.
  EXPECT_EQ(page.ApplySettingsJson(Document("config_full") + " {}"), 1016);
  EXPECT_EQ(capture->ImportedTriggerJson(), Document("address_read"));
  EXPECT_EQ(capture->TriggerCommandImage(), image);
}

TEST(ApplyTriggerJson, TheCapturesI3CImageComesFromTheDocument) {
  LaSubWindow page;
  XRN_LaCapture* capture = page.Capture();
  capture->TriggerSettingFrom(32, false);
  const QByteArray doc = Document("config_full");
  ASSERT_EQ(page.ApplySettingsJson(doc), 0);
  uint8_t image[kTriggerImportImageSize];
  QString error;
  ASSERT_TRUE(ImportTrigger(doc.constData(), capture->TriggerRecord().sampleRate(), "MIPI I3C", image, &error,
                            doc.size(), nullptr));
  const LaTrigRecord& r = capture->TriggerRecord();
  EXPECT_EQ(std::memcmp(r.bytes + 240, image, sizeof image), 0);
  EXPECT_EQ(uint32_t(r.stateButton(0)), 0x80000001u);
  const QByteArray& cmd = capture->TriggerCommandImage();
  ASSERT_EQ(cmd.size(), 307);
  EXPECT_EQ(uchar(cmd[8]), 5);  // SCL on channel 5
  EXPECT_EQ(uchar(cmd[9]), 1);
  EXPECT_EQ(std::memcmp(cmd.constData() + 137, r.bytes + 337, 170), 0);
  EXPECT_EQ(capture->UsedChannels(), (QList<int>{5, 1}));
  // A later re-apply imports the stored text again.
  std::memset(capture->TriggerRecord().bytes + 240, 0, 267);
  capture->ApplyTriggerSetting(true);
  EXPECT_EQ(std::memcmp(r.bytes + 240, image, sizeof image), 0);
}
