#include "pa/capture/PaThresDlg_D.h"
#include "pa/capture/XRN_ChannelWidget.h"
#include "pa/capture/XRN_VoltDetect.h"
#include "pa/capture/cPACustContainer.h"
#include "pa/capture/cPeriodSet.h"
#include "pa/capture/cVoltChk.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QPixmap>
#include <QRadioButton>
#include <QTest>

#include <cstring>

// Shows the storage-probe settings widgets one after another and saves a
// picture of each, for a look on a real (or virtual) display:
// QT_QPA_PLATFORM=xcb QRX_STORAGE_SETTINGS_SHOTS=/tmp/shots xvfb-run -a kvl_pa_tests
// --gtest_filter='StorageProbeSettingsDemo*'.
namespace {

void Shoot(QWidget& w, const QString& folder, const QString& name) {
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QTest::qWait(50);  // let the window manager settle the frame before the picture
  w.grab().save(QDir(folder).filePath(name));
  w.hide();
}

}  // namespace

TEST(StorageProbeSettingsDemo, SavesAPictureOfEachWidget) {
  const QString folder = qEnvironmentVariable("QRX_STORAGE_SETTINGS_SHOTS");
  if (folder.isEmpty()) GTEST_SKIP() << "set QRX_STORAGE_SETTINGS_SHOTS to a folder for the pictures";
  QDir().mkpath(folder);

  const char* customTexts[5] = {"", "Custom eMMC", "Custom NAND", "", "Custom SD"};
  for (int type = 1; type <= 4; ++type) {
    XRN_ChannelWidget w;
    w.SetProbeType(type, QLatin1String(customTexts[type]));
    if (type == 4) w.ShowSecondaryDefaultChannel();
    w.SetDefaultChannel(true, false);
    if (type == 1 || type == 2) w.ShowInfoButton();
    w.SetSampleRate(type == 2 ? 2000000000ull : 1000000000ull);
    w.SetLaMode(true, type == 2 ? 1 : 0);
    Shoot(w, folder, QStringLiteral("channel-widget-%1.png").arg(type));
  }

  PAChannelSet set;
  std::memset(static_cast<void*>(&set), 0, sizeof set);
  set.Init();
  set.probe.SetEmmcDefault();
  for (int source : {0, 1, 2}) {
    set.source = source;
    cPACustContainer d(set, false, 1);
    Shoot(d, folder, QStringLiteral("custom-emmc-%1.png").arg(source));
  }
  set.source = 0;
  cPACustContainer info(set, true, 1);
  Shoot(info, folder, QStringLiteral("custom-emmc-info.png"));
  cPACustContainer sd(set, false, 4);
  Shoot(sd, folder, QStringLiteral("custom-sd-0.png"));
  set.source = 2;
  cPACustContainer sdLa(set, false, 4);
  Shoot(sdLa, folder, QStringLiteral("custom-sd-2.png"));

  BusyPeriodSetting busy;
  busy.title = QStringLiteral("Busy Period Settings");
  busy.mainText = QStringLiteral("Check CMD25 (Write Multiple Block) Busy Period");
  busy.picture = 2;
  busy.value = 250;
  busy.unit = 3;
  busy.defaultValue = 10;
  cPeriodSet period(busy);
  Shoot(period, folder, QStringLiteral("busy-period.png"));
  cVoltChk range(VoltageRange{170, 330, 0, 0, 0, 400, 1});
  Shoot(range, folder, QStringLiteral("voltage-range.png"));
  PaThresDlg_D dac(10128);
  Shoot(dac, folder, QStringLiteral("dac-threshold.png"));
  XRN_VoltDetect detect;
  detect.SetDisplayRuleVisible(true);
  VoltDetectSetting setting;
  std::memset(&setting, 0, sizeof setting);
  detect.SetSettings(setting);
  Shoot(detect, folder, QStringLiteral("voltage-detect.png"));
}
