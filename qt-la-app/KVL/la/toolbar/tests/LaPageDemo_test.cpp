// An LA page face as a user sees it: the tool bar over the waveform area,
// with a synthetic capture of a clock, a counter bus and a slow strobe.
// With QRX_LAPAGE_DEMO_SECONDS set (and a real display, QT_QPA_PLATFORM=xcb)
// the window stays up that long for a screenshot.
#include "la/waveform/tests/WaveformTestStores.h"
#include "la/toolbar/LaToolBar.h"
#include "la/toolbar/LaToolBarForm.h"
#include "la/waveform/WaveformArea.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

void FillCapture(WaveformArea* area) {
  area->ReallocateWfmList(false);
  WfmDataStore* s = area->DataStore();
  s->SetSampleBits(16);
  quint16 last = 0xFFFF;
  const int samples = 20000;  // 5 ns each
  for (int i = 0; i < samples; ++i) {
    quint16 v = quint16((i / 40) & 1);      // clock
    v |= quint16(((i / 160) & 0xFF) << 1);  // counter on channels 1..8
    v |= quint16(((i / 3000) & 1) << 9);    // strobe
    v |= quint16((i % 1777 < 12 ? 1 : 0) << 10);
    if (v == last) continue;
    const uchar bytes[2] = {uchar(v & 0xFF), uchar(v >> 8)};
    s->AppendSample(quint64(i) * 5000, bytes, 2);
    last = v;
  }
  const uchar closing[2] = {uchar(last & 0xFF), uchar(last >> 8)};
  s->AppendSample(quint64(samples) * 5000, closing, 2);
  area->SetTrigger(true, 10000 * 5000);
  area->OnCaptureStored();
}

TEST(LaPageDemo, ToolBarOverACapture) {
  FakePageLink link;
  QWidget page;
  page.setAccessibleName("VirtualSubWindow");
  page.setWindowTitle("untitled1.KWF");
  auto* layout = new QVBoxLayout(&page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new LaToolBar(&page);
  bar->SetupForPageKind(1);
  bar->SetModelInfo(true, 200, true);
  layout->addWidget(bar);
  auto* holder = new QWidget(&page);
  auto* area = new WaveformArea(1, 16, 1, holder);
  area->SetPageLink(&link);
  layout->addWidget(holder, 1);
  auto* status = new QLabel("Ready", &page);
  layout->addWidget(status);
  area->AddChannelLabel("CLK", 0);
  area->AddBusLabel("COUNT", {1, 2, 3, 4, 5, 6, 7, 8}, 16);
  area->AddChannelLabel("STROBE", 9);
  area->AddChannelLabel("PULSE", 10);
  FillCapture(area);
  page.resize(1600, 1000);
  page.show();
  QCoreApplication::processEvents();
  area->RecalcLayout(true);
  area->SetDisplayRange(0, 40000000);
  QCoreApplication::processEvents();

  QTabWidget* tabs = bar->Form()->tabWidget;
  ASSERT_EQ(tabs->count(), 4);
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Capture");
  EXPECT_TRUE(bar->Form()->bnLaStart->isVisible());
  EXPECT_FALSE(bar->Form()->bnLaStop->isVisible());
  EXPECT_GT(area->height(), 600);

  const int seconds = qEnvironmentVariableIntValue("QRX_LAPAGE_DEMO_SECONDS");
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < seconds * 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

}  // namespace
