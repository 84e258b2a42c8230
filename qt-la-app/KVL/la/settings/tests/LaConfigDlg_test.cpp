#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include "la/settings/LaConfigDlg.h"

namespace {

LaMemorySetting Base() {
  LaMemorySetting s;
  s.storageMode = LaMemorySetting::DeviceRam;
  s.memorySizeMB = 1000;
  s.triggerPosition = 50;
  s.channelCount = 32;
  s.sampleRate = 100000000;
  s.deviceMemoryMB = 2000;
  s.pcMemoryBudgetMB = 1000;
  s.podCount = 2;
  s.pcRamStreamingAvailable = true;
  s.pcStorageLoggingAvailable = true;
  s.channelChoices = {4, 8, 16, 32, 64};
  s.transitionalChoices = {2, 4, 8, 16};
  return s;
}

struct Dlg {
  std::unique_ptr<LaConfigDlg> d;
  explicit Dlg(const LaMemorySetting& s) : d(std::make_unique<LaConfigDlg>(s, nullptr)) { d->show(); }
  template <class T>
  T* w(const char* name) {
    return d->findChild<T*>(name);
  }
  void click(const char* name) {
    auto* b = w<QAbstractButton>(name);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
  }
  bool shown(const char* name) { return w<QWidget>(name)->isVisibleTo(d.get()); }
  LaMemorySetting ok() {
    QTest::mouseClick(w<QPushButton>("okButton"), Qt::LeftButton);
    EXPECT_EQ(QDialog::Accepted, d->result());
    return d->GetSetting();
  }
};

}  // namespace

TEST(LaConfigDlg, StorageModeAtOpening) {
  struct Case {
    int mode;
    bool pcRam, pcStorage;
    const char* checked;
    int returned;
  };
  const Case cases[] = {
      {4, true, true, "raDeviceRAM", 1}, {2, true, false, "raDeviceRAM", 1}, {2, true, true, "raDORAZ", 2},
      {3, true, true, "raLiveMode", 3},  {0, false, true, "raDeviceRAM", 1}, {0, true, true, "raPCRAM", 0},
  };
  for (const Case& c : cases) {
    LaMemorySetting s = Base();
    s.storageMode = c.mode;
    s.pcRamStreamingAvailable = c.pcRam;
    s.pcStorageLoggingAvailable = c.pcStorage;
    Dlg dlg(s);
    EXPECT_TRUE(dlg.w<QRadioButton>(c.checked)->isChecked()) << c.mode;
    EXPECT_FALSE(dlg.shown("raPCRAM"));
    EXPECT_FALSE(dlg.shown("raPCSSD"));
    EXPECT_EQ(c.pcStorage, dlg.shown("raDORAZ"));
    EXPECT_EQ(c.returned, dlg.ok().storageMode) << c.mode;
  }
}

TEST(LaConfigDlg, MemoryBarAndSize) {
  Dlg dlg(Base());
  EXPECT_EQ(50, dlg.w<QSlider>("slMemory")->value());
  EXPECT_EQ("8000 Mb (50%)", dlg.w<QProgressBar>("pbMemory")->text().toStdString());
  EXPECT_EQ("250 Mb", dlg.w<QLabel>("lbMemoryPerCh")->text().toStdString());
  EXPECT_EQ(1000, dlg.ok().memorySizeMB);

  LaMemorySetting live = Base();
  live.storageMode = LaMemorySetting::LiveMode;
  Dlg small(live);
  small.w<QSlider>("slMemory")->setValue(1);
  EXPECT_EQ(16, small.d->GetMemorySizeMB()) << "10 MB is raised to 16";
  EXPECT_EQ("16 MB (1%)", small.w<QProgressBar>("pbMemory")->text().toStdString());

  LaMemorySetting logger = Base();
  logger.storageMode = LaMemorySetting::LogPcStorage;
  logger.loggerDirectory = "/data/logs/";
  Dlg log(logger);
  EXPECT_EQ("---", log.w<QProgressBar>("pbMemory")->format().toStdString());
  EXPECT_EQ("/data/logs/", log.w<QLabel>("lbLoggerDir")->text().toStdString());
  EXPECT_TRUE(log.shown("wdHDD"));
  EXPECT_FALSE(log.shown("wdRAM"));
  EXPECT_EQ("Manual stop", log.w<QRadioButton>("raStopWhenFull")->text().toStdString());
  const LaMemorySetting out = log.ok();
  EXPECT_EQ(16, out.memorySizeMB);
  EXPECT_EQ(2u, out.flags) << "logging always stores transitions";
}

TEST(LaConfigDlg, TriggerPositionChoices) {
  const struct {
    int stored;
    const char* shown;
    int returned;
  } cases[] = {{0, "< 1%", 1}, {55, "< 1%", 1}, {30, "< 30%", 30}, {99, "< 99%", 99}};
  for (const auto& c : cases) {
    LaMemorySetting s = Base();
    s.triggerPosition = c.stored;
    Dlg dlg(s);
    EXPECT_EQ(11, dlg.w<QComboBox>("cbTrigPos")->count());
    EXPECT_EQ(c.shown, dlg.w<QComboBox>("cbTrigPos")->currentText().toStdString()) << c.stored;
    EXPECT_EQ(c.returned, dlg.ok().triggerPosition) << c.stored;
  }
}

TEST(LaConfigDlg, StreamSpeedWarning) {
  const struct {
    int mode;
    int channels;
    bool warn;
  } cases[] = {
      {3, 16, true}, {3, 8, false}, {3, 12, true}, {1, 64, false}, {0, 16, true},
  };
  for (const auto& c : cases) {
    LaMemorySetting s = Base();
    s.storageMode = c.mode;
    s.sampleRate = 25000000;
    s.channelChoices = {c.channels};
    s.transitionalChoices = {c.channels};
    s.channelCount = c.channels;
    Dlg dlg(s);
    dlg.w<QSlider>("slMemory")->setValue(40);  // any refresh
    EXPECT_EQ(c.warn, dlg.shown("lbStreamSpeedWarning")) << c.mode << " " << c.channels;
  }
}

TEST(LaConfigDlg, TransitionalStorageWalksItsOwnList) {
  Dlg dlg(Base());
  auto* slider = dlg.w<QSlider>("slChannel");
  EXPECT_EQ(3, slider->value()) << "32 channels";
  EXPECT_EQ("2.621 s", dlg.w<QLabel>("lbRecordTime")->text().toStdString())
      << "1000 MB over 32 channels at 100 MHz";
  dlg.click("ckTrMode");
  EXPECT_EQ("---", dlg.w<QLabel>("lbRecordTime")->text().toStdString());
  EXPECT_EQ(3, slider->maximum());
  slider->setValue(1);
  EXPECT_EQ(4, dlg.d->GetChannelCount());
  dlg.click("ckTrMode");
  EXPECT_EQ(3, slider->value()) << "plain list at its own remembered index";
  EXPECT_EQ(32, dlg.d->GetChannelCount());
  dlg.click("ckTrMode");
  EXPECT_EQ(4, dlg.d->GetChannelCount());
  const LaMemorySetting out = dlg.ok();
  EXPECT_EQ(2u, out.flags);
  EXPECT_EQ(4, out.channelCount);
  EXPECT_EQ(1, out.rememberedTransitionalChoice);
  EXPECT_EQ(3, out.rememberedChoice);
}

TEST(LaConfigDlg, LoggerForcesTransitionalAndLiveModeRestoresIt) {
  LaMemorySetting s = Base();
  s.storageMode = LaMemorySetting::LiveMode;
  Dlg dlg(s);
  auto* tr = dlg.w<QCheckBox>("ckTrMode");
  EXPECT_FALSE(tr->isChecked());
  EXPECT_FALSE(dlg.shown("horizontalFrame")) << "live mode hides the stop condition";
  EXPECT_FALSE(dlg.shown("cbTrigPos"));
  dlg.click("raDORAZ");
  EXPECT_TRUE(tr->isChecked());
  EXPECT_FALSE(tr->isEnabled());
  dlg.click("raLiveMode");
  EXPECT_FALSE(tr->isChecked());
  EXPECT_TRUE(tr->isEnabled());
}

TEST(LaConfigDlg, ChannelTexts) {
  LaMemorySetting s = Base();
  s.channelCount = 16;
  Dlg one(s);
  EXPECT_EQ("16-Channel (A0 - A15)", one.w<QProgressBar>("pbChannel")->text().toStdString());

  s.channelCount = 32;
  s.slotChoiceAvailable = true;
  s.useSlotB = true;
  Dlg slotB(s);
  EXPECT_EQ("28-Channel (B4 - B31)", slotB.w<QProgressBar>("pbChannel")->text().toStdString());
  slotB.click("raUseSlotA");
  EXPECT_EQ("32-Channel (A0 - A31)", slotB.w<QProgressBar>("pbChannel")->text().toStdString());
  EXPECT_FALSE(slotB.ok().useSlotB);

  s = Base();
  s.channelCount = 500;
  Dlg big(s);
  EXPECT_EQ(64, big.d->GetChannelCount()) << "larger than every entry: the last";

  s = Base();
  s.severalDevices = true;
  s.deviceCount = 2;
  Dlg several(s);
  EXPECT_FALSE(several.w<QSlider>("slChannel")->isEnabled());
  EXPECT_FALSE(several.w<QProgressBar>("pbChannel")->isEnabled());
  EXPECT_EQ("128x2-Channel (A0-D31')", several.w<QProgressBar>("pbChannel")->text().toStdString());
  EXPECT_EQ(128, several.ok().channelCount);
}

TEST(LaConfigDlg, StopTimeWarningAndLiveModeKeepsStopSettings) {
  LaMemorySetting s = Base();
  s.deviceMemoryMB = 100;
  s.memorySizeMB = 100;
  s.sampleRate = 1000000000;
  s.stopWithTime = true;
  s.stopTimeMs = 100;  // post-trigger time is 13.1 ms
  Dlg dlg(s);
  EXPECT_TRUE(dlg.shown("lbStopTimeWarning"));
  dlg.w<QSpinBox>("spStopCaptureTime")->setValue(0);
  EXPECT_FALSE(dlg.shown("lbStopTimeWarning"));
  EXPECT_EQ("immediately", dlg.w<QSpinBox>("spStopCaptureTime")->text().toStdString());
  dlg.click("raStopWhenFull");
  EXPECT_FALSE(dlg.w<QSpinBox>("spStopCaptureTime")->isEnabled());

  s.storageMode = LaMemorySetting::LiveMode;
  s.stopTimeMs = 700;
  Dlg live(s);
  const LaMemorySetting out = live.ok();
  EXPECT_TRUE(out.stopWithTime);
  EXPECT_EQ(700u, out.stopTimeMs);
}

TEST(LaConfigDlg, ProtocolMappingList) {
  LaMemorySetting s = Base();
  s.protocolMappingAvailable = true;
  s.protocolMappingOptions = 0x43;
  s.protocolMapping = 2;
  Dlg dlg(s);
  auto* cb = dlg.w<QComboBox>("cbMapping");
  QStringList items;
  for (int i = 0; i < cb->count(); ++i) items << cb->itemText(i);
  EXPECT_EQ(QStringList({"None", "CAN (Ch15)", "DP Aux (Ch15)", "I2C (Ch14, 15)", "RS485/422 (Ch14, 15)",
                         "10BASE-T1S (Ch15)"}),
            items);
  EXPECT_EQ("RS485/422 (Ch14, 15)", cb->currentText().toStdString());
  EXPECT_EQ(2, dlg.ok().protocolMapping);
  Dlg none(Base());
  EXPECT_TRUE(none.w<QComboBox>("cbMapping")->isHidden());
  EXPECT_EQ(0, none.ok().protocolMapping);
}
