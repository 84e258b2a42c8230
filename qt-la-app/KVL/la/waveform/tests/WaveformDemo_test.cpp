// A page-like window with a synthetic capture: an I2C-style clock and data
// pair with its decode, a counter bus, a channel with a one-sample glitch, a
// slow and a quiet channel, cursors and a trigger. With
// QRX_WAVEFORM_DEMO_SECONDS set (and a real display, QT_QPA_PLATFORM=xcb)
// the window stays up that long for a screenshot.
#include "la/waveform/tests/WaveformTestStores.h"
#include "la/waveform/WaveformArea.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QSet>
#include <QVBoxLayout>

#include <cmath>

#include <gtest/gtest.h>

namespace {

constexpr quint64 kNs = 1000;

void FillDemoCapture(WaveformArea* area) {
  area->ReallocateWfmList(false);
  WfmDataStore* s = area->DataStore();
  s->SetSampleBits(16);
  quint16 last = 0xFFFF;
  const int samples = 40000;  // 1 ns each
  auto value = [](int i) {
    quint16 v = 0;
    const int bit = (i - 3000) / 1000;  // one I2C bit per microsecond from 3 us
    const bool framing = bit >= 0 && bit < 27;
    const int phase = (i - 3000) % 1000;
    const int sclHigh = framing ? (phase >= 250 && phase < 750) : 1;
    static const int kBits[27] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1};
    int sda = framing ? kBits[bit] : 1;
    if (bit == 0 && phase >= 500) sda = 0;  // start
    v |= quint16(sclHigh);
    v |= quint16(sda << 1);
    v |= quint16(((i / 2500) & 0xFF) << 2);               // counter bus on channels 2..9
    v |= quint16(((i / 300) & 1) << 10);                  // pulse train
    if (i == 21337) v ^= 1 << 10;                         // one-sample glitch
    v |= quint16(((i / 8000) & 1) << 12);                 // slow square
    return v;
  };
  for (int i = 0; i < samples; ++i) {
    const quint16 v = value(i);
    if (v == last) continue;
    const uchar bytes[2] = {uchar(v & 0xFF), uchar(v >> 8)};
    s->AppendSample(quint64(i) * kNs, bytes, 2);
    last = v;
  }
  const uchar closing[2] = {uchar(last & 0xFF), uchar(last >> 8)};
  s->AppendSample(quint64(samples) * kNs, closing, 2);
  area->SetTrigger(true, qint64(10000 * kNs));
  const qint64 endMs = 1765970000000;
  area->SetCaptureStartTime(&endMs, nullptr);
  area->OnCaptureStored();
}

TEST(WaveformDemo, ShowsASyntheticCapture) {
  FakePageLink link;
  auto* decoder = new FakeWaveformDecoder;
  // Start, address 0x50 write, ACK, data 0xA5, ACK, stop, with idle gaps.
  decoder->times = {0, 3000 * kNs, 3500 * kNs, 12000 * kNs, 13000 * kNs, 21000 * kNs, 22000 * kNs, 30000 * kNs};
  decoder->texts = QStringList{"", "S", "Addr 0x50 W", "ACK", "Data 0xA5", "ACK", "P", ""};
  decoder->format = {0x21, 1, 1, 1, 1, 1, 1, 0x21, 0};

  QWidget window;
  window.setWindowTitle("QRX waveform area");
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* host = new QWidget(&window);
  layout->addWidget(host);
  auto* area = new WaveformArea(1, 16, 4, host);
  area->SetPageLink(&link);
  DecoderCatalogue catalogue;
  catalogue.pluginNames << "I2C";
  catalogue.displayNames << "I2C";
  catalogue.libraryPaths << "demo/I2C.so";
  catalogue.createHandler = [decoder]() { return decoder; };
  area->SetDecoderCatalogue(catalogue);
  FillDemoCapture(area);

  area->AddChannelLabel("SCL", 0);
  area->AddChannelLabel("SDA", 1);
  const int i2c = area->AddProtocolLabel("I2C", "I2C");
  area->Label(i2c)->height = 90;
  area->AddBusLabel("COUNT", {2, 3, 4, 5, 6, 7, 8, 9}, 0);
  area->AddChannelLabel("PULSES", 10);
  area->AddChannelLabel("SLOW", 12);
  area->AddChannelLabel("QUIET", 11);
  // A 250 kHz sine of 2 V amplitude from a stacked oscilloscope, 4 ns samples.
  std::vector<double> volts(10000);
  for (size_t i = 0; i < volts.size(); ++i) volts[i] = 2.0 * std::sin(double(i) * 4e-9 * 2 * M_PI * 250000);
  DsoStackRecord dso;
  dso.yIncrement = 1;
  dso.dataType = 9;
  dso.data = volts.data();
  dso.dataSize = qint64(volts.size() * sizeof(double));
  dso.triggerIndex = 2500;
  dso.sampleInterval = 4 * kNs;
  area->SetDsoStack(&dso, 1);
  const int scope = area->AddDsoLabel("SCOPE", 0);
  area->Label(scope)->height = 100;
  area->StartDecode(-1);
  area->onDecodeProgressUpdate(1000, 6);

  LPCURSOR_INFO c = area->Cursors();
  for (int k = 0; k < CURSOR_INFO::kCount; ++k) c->enabled[k] = false;
  c->enabled[0] = c->enabled[1] = c->enabled[2] = true;
  c->time[0] = 5000 * kNs;
  c->time[1] = 12000 * kNs;
  c->time[2] = 21337 * kNs;

  link.triggerCodes = {3, 2, 0, 0, 1, 0, 2, 2, 2, 2, 4};
  const quint64 activity[4] = {0x17FF, 0, 0x1FFF, 0};
  area->onUpdateChActivity(activity);
  const bool columns[4] = {true, true, true, true};
  area->SetColumnSwitches(columns);
  area->SetCurrentCursor(1);

  const int seconds = qEnvironmentVariableIntValue("QRX_WAVEFORM_DEMO_SECONDS");
  window.resize(1600, 1000);
  host->resize(1600, 1000);
  area->RecalcLayout(true);
  area->SetDisplayRange(0, 40000 * kNs);
  const QImage image = area->grab().toImage();
  ASSERT_FALSE(image.isNull());
  // Something other than the background and the black rows was drawn.
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 3) {
    for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
  }
  EXPECT_GT(colours.size(), 8);

  if (seconds > 0) {
    window.showFullScreen();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < seconds * 1000) {
      area->RecalcLayout(false);
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
  }
}

}  // namespace
