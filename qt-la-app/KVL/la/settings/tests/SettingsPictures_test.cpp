#include <gtest/gtest.h>
#include <QPixmap>

#include "la/settings/SettingsPictures.h"

namespace {

// Every picture the setting dialogs name is in the program's resources.
TEST(SettingsPictures, EveryNamedPictureLoads) {
  InitSettingsPictures();
  const char* const names[] = {":/icon/res/LAStoreMode.png",    ":/icon/res/DeviceRam.png",
                               ":/icon/res/DORAZ.png",          ":/icon/res/SSDLog.png",
                               ":/icon/res/XWT_BN_ADD.png",     ":/icon/res/XWT_BN_DEL.png",
                               ":/icon/res/XWT_BN_ADV.png",     ":/icon/res/MSO/BtnSpinIcon.png",
                               ":/icon/res/MSO/SineS.png",      ":/icon/res/MSO/SineL.png",
                               ":/image/res/LaChSetBG_l.png",   ":/image/res/LaChSetBG_s.png",
                               ":/image/res/Information.png",   ":/image/res/Threshold.png",
                               ":/image/res/XRN/Threshold_Schmitt.png"};
  for (const char* n : names) EXPECT_FALSE(QPixmap(n).isNull()) << n;
  const QPixmap strip(":/image/res/Trig.png");
  EXPECT_EQ(strip.size(), QSize(72, 16)) << "six 12 x 16 cells";
}

}  // namespace
