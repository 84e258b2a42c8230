// The zoom strip's overview, overlays and pointer, and the horizontal
// scroll bar's actions.
#include "device/wfm/WfmDataStore.h"
#include "la/waveform/WaveformArea.h"
#include "la/waveform/tests/WaveformTestStores.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

constexpr int kStripWidth = 404;  // 400 pixels for the capture

class ZoomStripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(1002, 602);
    area = new WaveformArea(1, 16, 4, &window);
    area->SetPageLink(&link);
    window.show();
    area->resize(1000, 600);
    area->RecalcLayout(true);
    for (int k = 0; k < 6; ++k) area->onAddDefaultLabel(false);
  }

  // A clock on channel 0 every 1000 ps up to end.
  void Clock(quint64 end) {
    area->ReallocateWfmList(false);
    WfmDataStore* s = area->DataStore();
    s->SetSampleBits(16);
    uchar v[2] = {0, 0};
    for (quint64 t = 0; t < end; t += 1000) {
      s->AppendSample(t, v, 2);
      v[0] ^= 1;
    }
    s->AppendSample(end, v, 2);
    area->onStopCaptureEx(false);
  }

  void Mouse(QEvent::Type type, int x) {
    QMouseEvent e(type, QPointF(x, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    area->ZoomWindowMouseEvent(&e, kStripWidth);
  }

  // The strip's pixels of the shown range with the overlays.
  QImage Strip(int sel = 1) {
    QPixmap pix = area->GetZoomWaveform(sel, kStripWidth, area->ZoomWindowHeight(sel));
    QPainter p(&pix);
    area->DrawZoomViewRange(&p, pix.width(), pix.height());
    area->DrawZoomCursors(&p, pix.width(), pix.height());
    p.end();
    return pix.toImage();
  }

  FakePageLink link;
  QWidget window;
  WaveformArea* area = nullptr;
};

TEST_F(ZoomStripTest, RowsAndHeightFollowTheSelection) {
  struct Case {
    int sel;
    QList<int> selected;
    QList<int> rows;
    int height;
  };
  const Case cases[] = {
      {-2, {}, {}, 70},          {2, {}, {0, 1}, 38},     {9, {}, {0, 1, 2, 3}, 70},
      {0, {}, {0, 1, 2, 3}, 70}, {0, {5, 1}, {1, 5}, 38}, {0, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3}, 70},
  };
  for (const Case& c : cases) {
    area->SelectLabels(c.selected);
    if (c.selected.isEmpty())
      for (int r = 0; r < area->LabelCount(); ++r) area->SelectLabel(r, false);
    EXPECT_EQ(area->ZoomWindowRows(c.sel), c.rows) << c.sel;
    EXPECT_EQ(area->ZoomWindowHeight(c.sel), c.height) << c.sel;
  }
}

TEST_F(ZoomStripTest, OneRecordCaptureRendersAndHitTests) {
  area->ReallocateWfmList(false);
  const uchar v[2] = {1, 0};
  area->DataStore()->SetSampleBits(16);
  area->DataStore()->AppendSample(5000, v, 2);
  area->onStopCaptureEx(false);
  for (int sel : {-2, 0, 4}) {
    const QImage img = Strip(sel);
    EXPECT_FALSE(img.isNull()) << sel;
  }
  Mouse(QEvent::MouseButtonPress, 200);
  Mouse(QEvent::MouseMove, 300);
  Mouse(QEvent::MouseButtonRelease, 300);
  EXPECT_FALSE(area->IsPanning());
  EXPECT_GE(area->DisplayStart(), 0);
}

TEST_F(ZoomStripTest, ANarrowWindowIsGrabbedWiderAndMarkedRed) {
  Clock(4000000);  // 10 000 ps per strip pixel
  // 3 pixels wide from pixel 100.
  area->SetDisplayRange(1000000, 30000);
  const QImage img = Strip();
  const int m = (100 + 103) / 2;
  EXPECT_EQ(QColor(img.pixel(m, 1)), QColor(Qt::red));
  EXPECT_EQ(QColor(img.pixel(m, img.height() - 2)), QColor(Qt::red));
  // Grabbed 3 pixels beside it: panning, the view stays.
  Mouse(QEvent::MouseButtonPress, 105);
  EXPECT_TRUE(area->IsPanning());
  EXPECT_EQ(area->DisplayStart(), 1000000);
  Mouse(QEvent::MouseButtonRelease, 105);
  // Further out: the view jumps there, centred.
  Mouse(QEvent::MouseButtonPress, 200);
  EXPECT_FALSE(area->IsPanning());
  EXPECT_EQ(area->DisplayStart(), qint64(4000000.0 / kStripWidth * 202) - 15000);

  // A wide window has no marks, and the strip outside it is darkened.
  area->SetDisplayRange(1000000, 1000000);
  const QImage wide = Strip();
  EXPECT_NE(QColor(wide.pixel(175, 1)), QColor(Qt::red));
  const QImage plain = area->GetZoomWaveform(1, kStripWidth, area->ZoomWindowHeight(1)).toImage();
  EXPECT_EQ(wide.pixel(150, 3), plain.pixel(150, 3));
  EXPECT_NE(wide.pixel(50, 3), plain.pixel(50, 3));
  EXPECT_NE(wide.pixel(300, 3), plain.pixel(300, 3));
}

TEST_F(ZoomStripTest, DraggingStopsAtTheStartAndHalfAScreenPastTheEnd) {
  Clock(4000000);
  area->SetDisplayRange(1000000, 400000);  // pixels 100..140
  Mouse(QEvent::MouseButtonPress, 120);
  ASSERT_TRUE(area->IsPanning());
  Mouse(QEvent::MouseMove, 60);
  EXPECT_EQ(area->DisplayStart(), 1000000 - qint64(4000000.0 / kStripWidth * 60));
  Mouse(QEvent::MouseMove, -500);
  EXPECT_EQ(area->DisplayStart(), 0);
  Mouse(QEvent::MouseMove, 2000);
  EXPECT_EQ(area->DisplayStart(), 4000000 - area->DisplayWidth() / 2);
  Mouse(QEvent::MouseButtonRelease, 2000);
  EXPECT_FALSE(area->IsPanning());
}

TEST_F(ZoomStripTest, TheWheelZoomsAboutTheMiddleOfTheWaveform) {
  Clock(40000000);
  area->SetDisplayRange(3000000, 2000000);
  const int mid = area->Layout().waveform.center().x();
  const quint64 before = area->XToTime(mid);
  const qint64 width = area->DisplayWidth();
  QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  area->ZoomWindowMouseEvent(&wheel, kStripWidth);
  EXPECT_LT(area->DisplayWidth(), width);
  const double pxTime = double(width) / area->Layout().waveform.width();
  EXPECT_NEAR(double(area->XToTime(mid)), double(before), 2 * pxTime);
}

TEST_F(ZoomStripTest, ScrollBarActionsStepByDivisionsAndPages) {
  Clock(40000000);
  const qint64 width = 2000000, start = 10000000;
  const qint64 division = width / area->Layout().waveform.width() * 100;  // 100-pixel divisions
  const qint64 top = 40000000 - width / 2;
  struct Case {
    int action;
    qint64 from, to;
  };
  const Case cases[] = {
      {QAbstractSlider::SliderSingleStepAdd, start, start + division},
      {QAbstractSlider::SliderSingleStepSub, start, start - division},
      {QAbstractSlider::SliderPageStepAdd, start, start + width},
      {QAbstractSlider::SliderPageStepSub, start, start - width},
      {QAbstractSlider::SliderToMinimum, start, 0},
      {QAbstractSlider::SliderToMaximum, start, top},
      {QAbstractSlider::SliderPageStepSub, 1000, 0},
      {QAbstractSlider::SliderPageStepAdd, top - 10, top},
      {QAbstractSlider::SliderMove, start, start},
  };
  for (const Case& c : cases) {
    area->SetDisplayRange(c.from, width);
    ASSERT_EQ(area->DisplayWidth(), width);
    area->onHScrollBarAction(c.action);
    EXPECT_EQ(area->DisplayStart(), c.to) << c.action << " from " << c.from;
  }
}

}  // namespace
