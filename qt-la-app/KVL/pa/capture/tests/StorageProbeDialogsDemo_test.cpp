#include "pa/capture/cCustChSettings.h"
#include "pa/capture/cCustNAND.h"

#include <gtest/gtest.h>
#include <QEventLoop>
#include <QTimer>

#include <cstring>

// Shows both channel dialogs side by side for a look on a real display:
// QT_QPA_PLATFORM=xcb QRX_STORAGE_DIALOG_DEMO_SECONDS=8 kvl_pa_tests
// --gtest_filter='StorageProbeDialogsDemo*'.
TEST(StorageProbeDialogsDemo, ShowsBothDialogs) {
  const int seconds = qEnvironmentVariableIntValue("QRX_STORAGE_DIALOG_DEMO_SECONDS");
  if (seconds <= 0) GTEST_SKIP() << "set QRX_STORAGE_DIALOG_DEMO_SECONDS to look at the dialogs";
  PAChannelMap map;
  map.InitDefault();
  map.map[3] = 255;
  cCustChSettings io(map, 16, 32);
  io.move(0, 0);
  io.show();
  PACustChSettings nand;
  std::memset(&nand, 0, sizeof nand);
  nand.SetDefault();
  nand.sampleRate = 500000000;
  nand.ce2Enabled = 1;
  cCustNAND nandDialog(nand);
  nandDialog.move(780, 0);
  nandDialog.show();
  QEventLoop loop;
  QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
  loop.exec();
}
