// A waveform area with the simulated analyzer's capture and the real I2C
// decoder's labels, zoomed onto the first frames. With
// QRX_WAVEFORM_DEMO_SECONDS set (and a real display, QT_QPA_PLATFORM=xcb)
// the window stays up that long for a screenshot.
#include "ModalDriver.h"
#include "la/decoding/tests/SimI2cArea.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(I2cDecodeDemo, ShowsTheSimulatorsI2cWithTheDecodersLabels) {
  if (qEnvironmentVariableIsEmpty("QRX_BIN_DIR")) GTEST_SKIP() << "QRX_BIN_DIR is not set";
  ASSERT_TRUE(QFileInfo::exists(SimI2cArea::PluginFolder() + "/ZqI2C64.so"))
      << "the build makes ZqI2C64.so with the tests";
  SimI2cArea sim(1600, 1000);
  WaveformArea* area = sim.area.get();
  area->setWindowTitle("QRX waveform area: I2C decode");
  area->AddChannelLabel("SCL", simanalyzer::kI2cScl);
  area->AddChannelLabel("SDA", simanalyzer::kI2cSda);
  const int i2c = area->AddProtocolLabel("I2C1", "I2C");
  area->Label(i2c)->height = 120;
  area->AddChannelLabel("SPI CLK", simanalyzer::kSpiClock);
  area->AddChannelLabel("SPI MOSI", simanalyzer::kSpiMosi);
  area->AddChannelLabel("UART TX", simanalyzer::kUartTx);
  const bool columns[4] = {true, true, false, true};
  area->SetColumnSwitches(columns);
  WhenModalShown([](QWidget* dialog) {
    if (QAbstractButton* ok = FindButton(dialog, "m_bnOK")) ok->click();
  });
  area->StartDecode(-1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !area->IsDecodeRunning(); }, 60000));
  ASSERT_TRUE(area->DecoderAt(i2c) && area->DecoderAt(i2c)->HasResults());

  // The first frames (two, or QRX_I2C_DEMO_FRAMES).
  const int wanted = qEnvironmentVariableIntValue("QRX_I2C_DEMO_FRAMES");
  const size_t frames = wanted > 0 ? size_t(wanted) : 2;
  const std::vector<I2cTruthItem> items = sim.Items();
  size_t stops = 0, end = 0;
  while (end < items.size() && stops < frames) stops += items[end++].text == "P";
  ASSERT_GT(end, 0u);
  const qint64 from = qint64(items[0].sample * sim.psPerSample) - 20000000;
  const qint64 to = qint64(items[end - 1].sample * sim.psPerSample) + 20000000;
  area->resize(1600, 1000);
  area->RecalcLayout(true);
  area->SetDisplayRange(from, to - from);
  const QImage image = area->grab().toImage();
  ASSERT_FALSE(image.isNull());
  const QString out = qEnvironmentVariable("QRX_WAVEFORM_DEMO_IMAGE");
  if (!out.isEmpty()) image.save(out);

  const int seconds = qEnvironmentVariableIntValue("QRX_WAVEFORM_DEMO_SECONDS");
  if (seconds > 0) {
    area->showFullScreen();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < seconds * 1000) {
      area->RecalcLayout(false);
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
  }
}

}  // namespace
