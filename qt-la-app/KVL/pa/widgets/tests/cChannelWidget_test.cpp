#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <thread>

#include "FakeDetectionDevice.h"
#include "WaitFor.h"
#include "device/wfm/WfmDataStore.h"
#include "pa/widgets/ConnectorPicture.h"
#include "pa/widgets/cChannelWidget.h"
#include "pa/widgets/cDetectDataRate.h"
#include "records/CaptureRecordWriter.h"
#include "widgets/ZqSpinBox.h"
#include "widgets/cThresWidget.h"

FakeDetectionDevice* FakeDetectionDevice::active = nullptr;

namespace {

// A read-queue block as the analyzer sends it at 200 MHz: a 1024-byte head,
// then records of a UART line (8N1, idle high) on channel.
QByteArray UartBlock(int baud, int channel) {
  std::vector<int> levels;
  for (int byte : {0x55, 0xA3, 0x0F, 0x5A, 0x00, 0xFF, 0x31}) {
    levels.push_back(0);
    for (int i = 0; i < 8; ++i) levels.push_back((byte >> i) & 1);
    levels.push_back(1);
  }
  std::vector<uint8_t> records;
  sim::CaptureRecordWriter writer(records);
  const double ticksPerBit = 200e6 / baud;
  int previous = 1;
  double start = 0;
  double at = 2000;  // idle before the first start bit
  for (size_t k = 0; k < levels.size(); ++k) {
    if (levels[k] != previous) {
      const uint64_t slice = uint64_t(previous) << channel;
      writer.AppendBusRecord(128, 1, uint32_t(std::llround(at - start)), &slice, 1);
      start = at;
      previous = levels[k];
    }
    at += ticksPerBit;
  }
  const uint64_t last = uint64_t(previous) << channel;
  writer.AppendBusRecord(128, 1, uint32_t(std::llround(at - start)), &last, 1);
  writer.AppendBusRecord(128, 1, 2000, &last, 1);
  QByteArray block(1024, '\0');
  block.append(reinterpret_cast<const char*>(records.data()), int(records.size()));
  return block;
}

// One panel in a dialog, with a threshold widget, the fake device current.
struct Panel {
  FakeDetectionDevice device;
  QWidget dialog;
  cThresWidget* threshold = new cThresWidget(&dialog);
  cChannelWidget* widget = new cChannelWidget(&dialog);

  ~Panel() { StopDataRateDetection(); }
  QLabel* Label(const char* name) { return widget->findChild<QLabel*>(name); }
  QWidget* Child(const char* name) { return widget->findChild<QWidget*>(name); }
};

TEST(ChannelWidget, PicturesPortsAndRows) {
  FakeDetectionDevice device;
  device.connected = false;  // no detection in this test
  struct Case {
    int picture;
    bool connector, buttons;
  };
  for (const Case& c :
       {Case{6, false, false}, Case{0, true, false}, Case{1, true, true}, Case{5, true, true}}) {
    QWidget dialog;
    cChannelWidget widget(&dialog);
    widget.Setup(16, 2, c.picture, nullptr, false, false);
    EXPECT_EQ(!widget.findChild<QWidget*>("m_ConnectorObj")->isHidden(), c.connector) << c.picture;
    EXPECT_EQ(!widget.findChild<QWidget*>("m_LA_Port_Btn")->isHidden(), c.buttons) << c.picture;
    EXPECT_EQ(!widget.findChild<QWidget*>("m_ExtnedPort_Btn")->isHidden(), c.buttons) << c.picture;
    EXPECT_EQ(widget.PictureIndex(), c.picture == 6 ? 0 : c.picture);
  }

  QWidget dialog;
  cChannelWidget widget(&dialog);
  widget.Setup(8, 3, 0, nullptr, false, false);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(widget.RowSpinBox(r)->minimum(), 0);
    EXPECT_EQ(widget.RowSpinBox(r)->maximum(), 7);
    EXPECT_EQ(widget.GetChannel(r), 7);
  }
  // Channels 8..15 are greyed on the LA connector.
  QList<int> absent;
  for (QGraphicsItem* item : widget.Picture()->Scene()->items())
    if (item->data(1).toString().contains("PA_LA_D")) absent << item->data(0).toInt();
  std::sort(absent.begin(), absent.end());
  EXPECT_EQ(absent, QList<int>({8, 9, 10, 11, 12, 13, 14, 15}));
}

TEST(ChannelWidget, RowsThatDoNotFitGetASmallerPitch) {
  FakeDetectionDevice device;
  device.connected = false;
  QWidget dialog;
  cChannelWidget widget(&dialog);
  widget.Setup(16, 2, 0, nullptr, false, false);
  const int roomyPitch = widget.RowSpinBox(1)->y() - widget.RowSpinBox(0)->y();
  widget.Setup(16, 8, 0, nullptr, false, false);
  const int tightPitch = widget.RowSpinBox(1)->y() - widget.RowSpinBox(0)->y();
  EXPECT_LT(tightPitch, roomyPitch);
  const int lineTop = widget.findChild<QWidget*>("line")->y();
  EXPECT_LE(widget.RowSpinBox(7)->y() + tightPitch, lineTop + 1);

  widget.Setup(16, 8, 2, nullptr, false, false);  // the picture layout
  for (int r = 0; r < 8; ++r) EXPECT_GE(widget.RowSpinBox(r)->height(), 20) << r;
  EXPECT_LT(widget.RowSpinBox(1)->y() - widget.RowSpinBox(0)->y(), 33);
}

TEST(ChannelWidget, OptionalRowAndBitRateRow) {
  FakeDetectionDevice device;
  device.connected = false;
  QWidget dialog;
  cChannelWidget widget(&dialog);
  widget.Setup(16, 2, 1, nullptr, false, false);
  widget.SetOptionalRowCount(1);
  widget.UpdateUI();
  EXPECT_TRUE(widget.RowCheckBox(0)->isHidden());
  EXPECT_FALSE(widget.RowCheckBox(1)->isHidden());
  EXPECT_FALSE(widget.AreOptionalRowsChecked());
  widget.SetChannelChecked(1, true);
  EXPECT_TRUE(widget.AreOptionalRowsChecked());
  widget.SetChannelChecked(1, false);
  EXPECT_FALSE(widget.RowSpinBox(1)->isEnabled());
  EXPECT_FALSE(widget.RowLabel(1)->isEnabled());

  struct Case {
    int mode;
    int written;
    const char* shown;
    int read;
  };
  for (const Case& c : {Case{3, 100000, "50", 50000}, Case{4, 100000, "50", 100000}, Case{0, 9600, "9", 9000},
                        Case{1, 9600, "9600", 9600}, Case{5, 400000, "400", 400000}}) {
    widget.ShowBitRate("Bit Rate", true, c.mode);
    widget.SetBitRate(c.written);
    EXPECT_EQ(widget.findChild<QLineEdit*>("m_DataRateEdit")->text(), c.shown) << c.mode;
    EXPECT_EQ(widget.GetBitRate(), c.read) << c.mode;
  }
  widget.ShowBitRate("Bit Rate", false, 0);
  widget.AddBitRateItem("115200");
  auto* combo = widget.findChild<QComboBox*>("m_DataRateCombo");
  EXPECT_EQ(combo->count(), 1);
  widget.SetBitRate(9600);
  EXPECT_EQ(combo->currentText(), "9600");
  EXPECT_EQ(widget.GetBitRate(), 9600);
  combo->setCurrentText("fast");
  EXPECT_EQ(widget.GetBitRate(), 0);
  // Before any worker the button changes nothing.
  StopDataRateDetection();
  widget.on_m_GetBitrateBtn_clicked();
  EXPECT_EQ(widget.GetBitRate(), 0);
}

TEST(ChannelWidget, ThresholdChangesStartOneDetectionAfterTheLast) {
  Panel p;
  QSignalSpy started(p.widget, &cChannelWidget::sig_DetectionStarted);
  p.widget->Setup(16, 1, 0, p.threshold, false, false);
  QPointer<QTimer> first = p.widget->DebounceTimer();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->interval(), 200);
  emit p.threshold->sig_m_ThresSlider_valueChanged();
  QPointer<QTimer> second = p.widget->DebounceTimer();
  EXPECT_FALSE(first) << "the earlier wait is dropped";
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->isActive());
  EXPECT_TRUE(started.isEmpty());
  // What the timer runs at its end, without waiting for it.
  p.widget->onTimeOut();
  EXPECT_EQ(started.count(), 1);
  ASSERT_NE(cChannelWidget::DetectionWorker, nullptr);

  // A new panel first ends the worker the other one left running.
  QPointer<cDetectDataRate> running = cChannelWidget::DetectionWorker;
  cChannelWidget next;
  EXPECT_EQ(cChannelWidget::DetectionWorker, nullptr);
  EXPECT_FALSE(running) << "stopped and deleted, not left holding the device";
}

TEST(ChannelWidget, DetectsTheUartRateAndTheButtonTakesItOver) {
  Panel p;
  p.device.SetQueueBlock(UartBlock(9600, 3));
  p.widget->Setup(16, 1, 0, p.threshold, false, false);
  p.widget->SetChannel(0, 3);
  p.widget->ShowBitRate("Bit Rate", true, 1);
  p.dialog.show();
  p.widget->RestartDetection();
  ASSERT_TRUE(WaitFor([&] { return p.widget->FrequencyText() == "4 KHz (9600 bps)"; }, 20000))
      << p.widget->FrequencyText().toStdString();
  // What the worker programmed.
  EXPECT_EQ(p.device.Copy(p.device.sampleRates).back(), 200000000u);
  EXPECT_EQ(p.device.Copy(p.device.lowMasks).back(), quint64(1) << 3);
  EXPECT_EQ(p.device.Copy(p.device.highMasks).back(), 0u);
  const QByteArray trigger = p.device.TriggerBlock();
  ASSERT_EQ(trigger.size(), 1180);
  EXPECT_EQ(trigger[8], 3);

  auto* button = p.widget->findChild<QPushButton*>("m_GetBitrateBtn");
  EXPECT_TRUE(button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(p.widget->GetBitRate(), 9600);

  // Unplugged: "--- KHz" in red, and the worker goes on until stopped.
  p.device.connected = false;
  ASSERT_TRUE(WaitFor([&] { return p.widget->FrequencyText() == "--- KHz"; }, 20000));
  EXPECT_TRUE(p.Label("m_Freq")->styleSheet().contains("red"));
  EXPECT_FALSE(button->isEnabled());
  ASSERT_NE(cChannelWidget::DetectionWorker, nullptr);
  EXPECT_TRUE(cChannelWidget::DetectionWorker->isRunning());
  EXPECT_EQ(cChannelWidget::DetectionWorker->ReportedBitRate, -1);
}

TEST(ChannelWidget, ReadoutTexts) {
  Panel p;
  p.device.connected = true;
  p.widget->Setup(16, 1, 0, p.threshold, false, false);
  p.widget->RestartDetection();
  cDetectDataRate* worker = cChannelWidget::DetectionWorker;
  ASSERT_NE(worker, nullptr);
  worker->StopAndWait();  // the readout alone
  struct Case {
    bool button;
    int mode;
    int rate;
    const char* text;
  };
  const Case cases[] = {{true, 0, 150000, "75 KHz (150 Kbps)"},
                        {true, 4, 150000, "150 KHz (75 Kbps)"},
                        {true, 0, 9600, "4 KHz (9600 bps)"},
                        {true, 0, 1200, "600 Hz (1200 bps)"},
                        {false, 0, 9600, "4 KHz"},
                        {false, 0, 1200, "600 Hz"},
                        {true, 0, -1, "--- KHz"},
                        {true, 0, 0, "--- KHz"}};
  for (const Case& c : cases) {
    if (c.button)
      p.widget->ShowBitRate("Bit Rate", true, c.mode);
    else
      p.widget->findChild<QPushButton*>("m_GetBitrateBtn")->hide();
    worker->ReportedBitRate = c.rate;
    p.widget->On_UpdateWaveformUI();
    EXPECT_EQ(p.widget->FrequencyText(), c.text) << c.rate;
    EXPECT_FALSE(worker->AwaitingView());
  }
}

TEST(DetectDataRate, ChannelMasksAcrossTheTwoHalves) {
  FakeDetectionDevice device;
  device.connected = false;
  for (int channel : {0, 31, 40, 63, 64, 100}) {
    cDetectDataRate worker(nullptr, nullptr, 0, 32);
    worker.Channel = ushort(channel);
    worker.start();
    ASSERT_TRUE(WaitFor([&] { return device.QueueInits() > 0 || !device.Copy(device.highMasks).empty(); }));
    ASSERT_TRUE(
        WaitFor([&] { return device.Copy(device.highMasks).size() == device.Copy(device.lowMasks).size(); }));
    worker.StopAndWait();
    const quint64 lo = device.Copy(device.lowMasks).back();
    const quint64 hi = device.Copy(device.highMasks).back();
    EXPECT_EQ(lo, channel < 64 ? quint64(1) << channel : 0u) << channel;
    EXPECT_EQ(hi, channel >= 64 ? quint64(1) << (channel - 64) : 0u) << channel;
    QMutexLocker l(&device.lock);
    device.lowMasks.clear();
    device.highMasks.clear();
    device.queueInits = 0;
  }
}

TEST(DetectDataRate, StopWaitsForADeviceCallInFlight) {
  FakeDetectionDevice device;
  cDetectDataRate worker(nullptr, nullptr, 0, 32);
  worker.start();
  ASSERT_TRUE(WaitFor([&] { return device.QueueInits() > 0; }));
  device.holdNextConnectCheck = true;
  device.holding.acquire();  // the worker is inside a device call
  std::atomic<bool> stopped{false};
  std::thread stopper([&] {
    worker.StopAndWait();
    stopped = true;
  });
  // The stop cannot pass the held call; then it ends once the call returns.
  EXPECT_FALSE(stopped);
  EXPECT_TRUE(worker.isRunning());
  device.release.release();
  stopper.join();
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(worker.isRunning());
  QMutexLocker l(&device.lock);
  EXPECT_EQ(device.closes, 1);
}

TEST(DetectDataRate, HeadOfTheBlockAndTheEstimate) {
  FakeDetectionDevice device;
  struct Case {
    QByteArray block;
    int rate;
  };
  const QByteArray uart = UartBlock(9600, 0);
  QByteArray whole = uart.mid(1024);  // under 1024 bytes: analysed whole
  ASSERT_LT(whole.size(), 1024);
  for (const Case& c : {Case{uart, 9600}, Case{whole, 9600}, Case{QByteArray(1024, '\x55'), 0}}) {
    device.SetQueueBlock(c.block);
    cDetectDataRate worker(nullptr, nullptr, 0, 32);
    // Each shown update lets the worker analyse the next block.
    QObject::connect(&worker, &cDetectDataRate::sig_UpdateWaveformUI,
                     [&worker] { worker.ClearAwaitingView(); });
    worker.start();
    ASSERT_TRUE(WaitFor([&] { return worker.ReportedBitRate != -2; }, 20000));
    worker.StopAndWait();
    EXPECT_EQ(worker.ReportedBitRate, c.rate) << c.block.size();
  }
}

TEST(DetectDataRate, PicosecondTexts) {
  EXPECT_EQ(FormatPicoseconds(999), "999 ps");
  EXPECT_EQ(FormatPicoseconds(104167000), "104.167 us");
  EXPECT_EQ(FormatPicoseconds(2000), "2 ns");
  EXPECT_EQ(FormatPicoseconds(1500000000000ull), "1.5 S");
}

}  // namespace
