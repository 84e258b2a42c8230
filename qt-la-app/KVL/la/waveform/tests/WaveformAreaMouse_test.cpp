// The pointer, the wheel, the keys and the right-button and Time/Div menus
// of an LA page's area, driven with real mouse, wheel and key events.
#include "ModalDriver.h"
#include "core/EnvSettings.h"
#include "core/WorkDirectories.h"
#include "la/waveform/WaveformArea.h"
#include "la/waveform/WaveformTimeScale.h"
#include "la/waveform/tests/WaveformTestStores.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Records the keys its child passed on.
class KeyParent : public QWidget {
 public:
  std::vector<int> keys;

 protected:
  void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

QAction* EntryWithData(QMenu* menu, int data) {
  for (QAction* a : menu->actions()) {
    if (!a->menu() && a->data().type() == QVariant::Int && a->data().toInt() == data) return a;
  }
  return nullptr;
}

class WaveformAreaMouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent.resize(1002, 602);
    area = new WaveformArea(1, 16, 4, &parent);
    area->SetPageLink(&link);
    area->RecalcLayout(true);
    parent.show();
    for (int k = 0; k < 4; ++k) area->onAddDefaultLabel(false);
    area->RecalcLayout(true);
  }

  // Press, one move with the button held, release.
  void Drag(const QPoint& from, const QPoint& to, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(area, button, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, area->mapToGlobal(to), Qt::NoButton, button, Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    QTest::mouseRelease(area, button, {}, to);
  }
  void Wheel(const QPoint& at, int delta) {
    QWheelEvent event(QPointF(at), QPointF(area->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &event);
  }
  QPoint RowPoint(int row) const {
    return QPoint(area->Layout().labelPanel.left() + 40, area->RowTop(row) + area->Label(row)->height / 2);
  }
  QPoint PlotCentre() const { return area->Layout().waveform.center(); }
  std::vector<int> Selected() const {
    std::vector<int> rows;
    for (int r = 0; r < area->LabelCount(); ++r)
      if (area->IsLabelSelected(r)) rows.push_back(r);
    return rows;
  }
  // Records from 0 to end ps.
  void Store(quint64 end) {
    area->ReallocateWfmList(false);
    const uchar zero[2] = {0, 0};
    const uchar one[2] = {1, 0};
    area->DataStore()->SetSampleBits(16);
    area->DataStore()->AppendSample(0, zero, 2);
    area->DataStore()->AppendSample(end, one, 2);
    area->onStopCaptureEx(false);
  }

  FakePageLink link;
  KeyParent parent;
  WaveformArea* area = nullptr;
};

TEST(WaveformAreaPan, OnlyAQuickLongFlickCoasts) {
  struct Case {
    qint64 elapsed;
    int dx;
    qint64 lastMove;
    bool coasts;
  };
  const Case cases[] = {
      {150, 200, 140, true},  {99, 200, 90, false},   {150, 99, 140, false}, {150, -99, 140, false},
      {500, -300, 300, true}, {500, 300, 299, false}, {100, 100, 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WaveformArea::PanCoasts(c.elapsed, c.dx, c.lastMove), c.coasts)
        << c.elapsed << " ms, " << c.dx << " px, last move at " << c.lastMove;
  }
}

TEST_F(WaveformAreaMouseTest, APanMovesTheViewAndAQuickOneStopsAtTheRelease) {
  Store(100000000000);
  area->SetDisplayRange(50000000000, area->DisplayWidth());
  const qint64 before = area->DisplayStart();
  const QPoint from = PlotCentre();
  Drag(from, from + QPoint(150, 0));
  EXPECT_LT(area->DisplayStart(), before);
  EXPECT_FALSE(area->IsPanning());
  EXPECT_FALSE(area->IsCoasting());
}

TEST_F(WaveformAreaMouseTest, WheelZoomStopsAtTheSamplePeriodAndAtTheLastStep) {
  // 5 GHz: 200 ps a sample; steps at or below 2 ps are not reached.
  for (int k = 0; k < 60; ++k) Wheel(PlotCentre(), 120);
  EXPECT_EQ(area->TimeDivIdx(), 1);
  // Without records there is no maximum step: the table ends it.
  for (int k = 0; k < 60; ++k) Wheel(PlotCentre(), -120);
  EXPECT_EQ(area->TimeDivIdx(), 50);

  // A touchpad's small deltas add up to whole notches.
  for (int k = 0; k < 3; ++k) Wheel(PlotCentre(), 40);
  EXPECT_EQ(area->TimeDivIdx(), 49);
  Wheel(PlotCentre(), 40);
  EXPECT_EQ(area->TimeDivIdx(), 49);
}

TEST_F(WaveformAreaMouseTest, ColumnsAndRowsKeepTheirLimits) {
  const WaveformLayout& layout = area->Layout();
  Drag(layout.firstSeparator.center(), layout.firstSeparator.center() - QPoint(200, 0));
  EXPECT_EQ(area->LabelColumnWidth(), 75);
  ASSERT_TRUE(area->IsColumnShown(0));
  const int channelColumn = area->ColumnWidth(0);
  Drag(layout.columnSeparator[0].center(),
       layout.columnSeparator[0].center() - QPoint(channelColumn - 30, 0));
  EXPECT_EQ(area->ColumnWidth(0), channelColumn) << "a column narrower than 35 pixels is ignored";
  Drag(layout.columnSeparator[0].center(), layout.columnSeparator[0].center() + QPoint(500, 0));
  EXPECT_EQ(area->ColumnWidth(0), 250);

  // Rows 2 and 3 selected; row 0 resized by its bottom edge.
  area->SelectLabels({2, 3});
  const int height = area->Label(0)->height;
  const QPoint edge(layout.labelPanel.left() + 40, area->RowTop(0) + height);
  Drag(edge, edge - QPoint(0, height));
  EXPECT_EQ(area->Label(0)->height, height) << "below 10 pixels the move is ignored";
  Drag(edge, edge + QPoint(0, 1000));
  for (int r : {0, 2, 3}) EXPECT_EQ(area->Label(r)->height, 700) << r;
  EXPECT_EQ(area->Label(1)->height, height);
}

TEST_F(WaveformAreaMouseTest, ClicksSelectRowsAsTheModifiersSay) {
  QTest::mouseClick(area, Qt::LeftButton, {}, RowPoint(1));
  EXPECT_EQ(Selected(), std::vector<int>({1}));
  EXPECT_EQ(area->FocusLabel(), 1);

  QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, RowPoint(3));
  EXPECT_EQ(Selected(), std::vector<int>({1, 2, 3}));
  EXPECT_EQ(area->FocusLabel(), 1) << "Shift keeps the focus row";

  QTest::mouseClick(area, Qt::LeftButton, Qt::ControlModifier, RowPoint(2));
  EXPECT_EQ(Selected(), std::vector<int>({1, 3}));
  EXPECT_EQ(area->FocusLabel(), 2);

  // A plain click on a selected row without moving deselects all.
  QTest::mouseClick(area, Qt::LeftButton, {}, RowPoint(3));
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(area->FocusLabel(), -1);

  // A right click selects an unselected row alone, keeps a selection it is in.
  area->SelectLabels({0, 1});
  QTest::mouseClick(area, Qt::RightButton, {}, RowPoint(1));
  EXPECT_EQ(Selected(), std::vector<int>({0, 1}));
  ASSERT_NE(area->RightButtonMenu(), nullptr);
  EXPECT_TRUE(area->RightButtonMenu()->isVisible());
  area->RightButtonMenu()->hide();
  QTest::mouseClick(area, Qt::RightButton, {}, RowPoint(3));
  EXPECT_EQ(Selected(), std::vector<int>({3}));
  area->RightButtonMenu()->hide();
}

TEST_F(WaveformAreaMouseTest, DraggingALabelOntoAnotherCombinesThem) {
  QTest::mouseClick(area, Qt::LeftButton, {}, RowPoint(0));
  ClickWhenModalShown("Yes");
  Drag(RowPoint(0), RowPoint(2));
  ASSERT_EQ(area->LabelCount(), 3);
  const CHINFO* bus = area->Label(1);
  EXPECT_EQ(bus->type, CHINFO::kBus);
  EXPECT_EQ(std::vector<int>(bus->channels, bus->channels + bus->channelCount), std::vector<int>({2, 0}));
}

TEST_F(WaveformAreaMouseTest, KeysMoveCursorsAndEscapeGoesOnWhenNothingIsDragged) {
  QTest::keyClick(area, Qt::Key_Escape);
  EXPECT_EQ(parent.keys, std::vector<int>({Qt::Key_Escape}));

  QTest::keyClick(area, Qt::Key_9, Qt::ControlModifier);
  for (int c = 0; c < CURSOR_INFO::kCount; ++c) EXPECT_FALSE(area->Cursors()->enabled[c]) << c;
  QTest::keyClick(area, Qt::Key_0, Qt::ControlModifier);
  for (int c = 0; c < CURSOR_INFO::kCount; ++c)
    EXPECT_EQ(area->Cursors()->enabled[c], c < 5 || c == 'T' - 'A') << c;

  // A letter of a hidden cursor leaves the view; a shown one centres it.
  Store(100000000000);
  area->SetDisplayRange(0, 1000000);
  area->Cursors()->time[2] = 50000000000;
  QTest::keyClick(area, Qt::Key_Z);
  EXPECT_EQ(area->DisplayStart(), 0);
  QTest::keyClick(area, Qt::Key_C);
  EXPECT_EQ(area->DisplayStart() + area->DisplayWidth() / 2, 50000000000);
}

TEST_F(WaveformAreaMouseTest, DeleteAllLabelsWithOneRowAsksThroughTheDeleteButton) {
  while (area->LabelCount() > 1) area->DeleteLabel(area->LabelCount() - 1);
  area->SelectLabels({0});
  area->ShowRightButtonMenu(QPoint(10, 10), 0);
  QString asked;
  WhenModalShown([&asked](QWidget* modal) {
    for (QLabel* l : modal->findChildren<QLabel*>())
      if (l->text().startsWith("Do you")) asked = l->text();
    QTest::mouseClick(FindButton(modal, "Yes"), Qt::LeftButton);
  });
  EntryWithData(area->RightButtonMenu(), 5)->trigger();
  EXPECT_EQ(asked, "Do you wish to delete all selected labels?");
  EXPECT_EQ(area->LabelCount(), 0);
}

TEST_F(WaveformAreaMouseTest, TimeDivMenuListsDecadesAndTheLastStepAboveBothFloors) {
  link.maxRate = 1000000;  // 1 us a sample: steps above 10 ns... and above 10 ns anyway
  Store(1000000000);       // 1 ms
  area->BuildTimeDivMenu();
  std::vector<int> listed;
  for (QAction* a : area->TimeDivMenu()->actions()) listed.push_back(a->data().toInt());
  const int last = area->MaxTimeDivIdx();
  ASSERT_GT(last, 15);
  std::vector<int> expected;
  for (int i = 15; i < last; i += 3) expected.push_back(i);  // 100 ns, 1 us, ...
  if (expected.back() != last) expected.push_back(last);
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(area->TimeDivMenu()->actions().first()->text(), "100 ns");

  // A capture too long for the table names a step past it: the menu stops
  // at the table's last one.
  Store(1000000000000000000ULL);
  area->RecalcLayout(true);
  area->BuildTimeDivMenu();
  ASSERT_GT(area->MaxTimeDivIdx(), 50);
  EXPECT_EQ(area->TimeDivMenu()->actions().last()->data().toInt(), 50);

  area->TimeDivMenu()->actions().first()->trigger();
  EXPECT_EQ(area->TimeDivIdx(), 15);
}

TEST_F(WaveformAreaMouseTest, ZoomAreaOverAWideRangeZoomsOutOneStep) {
  Store(100000000000);
  area->SetDisplayRange(0, area->DisplayWidth());
  const int index = area->TimeDivIdx();
  const QRect& wf = area->Layout().waveform;
  const QPoint from(wf.left() + 10, RowPoint(1).y());
  const QPoint to(wf.left() + wf.width() / 4, RowPoint(1).y());
  // A right-button drag over the rows offers "Zoom Area".
  Drag(from, to, Qt::RightButton);
  ASSERT_NE(area->RightButtonMenu(), nullptr);
  QAction* zoom = EntryWithData(area->RightButtonMenu(), 10);
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(zoom->text(), "Zoom Area");
  area->RightButtonMenu()->hide();
  zoom->trigger();
  EXPECT_LT(area->TimeDivIdx(), index) << "a range narrower than the view zooms in";

  const int now = area->TimeDivIdx();
  area->ZoomToTimeRange(area->DisplayStart(), area->DisplayStart() + 2 * area->DisplayWidth());
  EXPECT_EQ(area->TimeDivIdx(), now + 1);
}

TEST_F(WaveformAreaMouseTest, ARightButtonDragShowsItsRange) {
  Store(100000000000);
  const QRect& wf = area->Layout().waveform;
  const int y = RowPoint(0).y();
  const QPoint from(wf.left() + 100, y);
  const QPoint to(wf.left() + 300, y);
  const QRgb before = area->grab().toImage().pixel(wf.left() + 200, wf.bottom() - 2);
  QTest::mousePress(area, Qt::RightButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, to, area->mapToGlobal(to), Qt::NoButton, Qt::RightButton,
                   Qt::NoModifier);
  QApplication::sendEvent(area, &move);
  const QImage image = area->grab().toImage();
  EXPECT_NE(image.pixel(wf.left() + 200, wf.bottom() - 2), before) << "inside the range";
  EXPECT_EQ(image.pixel(wf.left() + 400, wf.bottom() - 2), before) << "outside it";
  QTest::mouseRelease(area, Qt::RightButton, {}, to);
  if (area->RightButtonMenu()) area->RightButtonMenu()->hide();
}

TEST_F(WaveformAreaMouseTest, ShowHideActivityWritesTheColumnOptions) {
  const bool shown = area->IsColumnShown(3);
  area->ShowRightButtonMenu(QPoint(10, 10), 2);
  EntryWithData(area->RightButtonMenu(), 14)->trigger();
  EXPECT_EQ(area->IsColumnShown(3), !shown);
  EXPECT_EQ(GetEnvSetting(14).toInt(), shown ? 0 : 1);
  EXPECT_EQ(GetEnvSetting(11).toInt(), area->IsColumnShown(0) ? 1 : 0);
  area->ShowRightButtonMenu(QPoint(10, 10), 2);
  EntryWithData(area->RightButtonMenu(), 14)->trigger();
  EXPECT_EQ(GetEnvSetting(14).toInt(), shown ? 1 : 0);
}

TEST_F(WaveformAreaMouseTest, PulseStatisticsGoToANewFileInTheInstanceTempFolder) {
  area->ReallocateWfmList(false);
  area->DataStore()->SetSampleBits(16);
  const quint64 times[] = {0, 100, 300, 400, 700, 800};
  for (int k = 0; k < 6; ++k) {
    const uchar bytes[2] = {uchar(k & 1), 0};
    area->DataStore()->AppendSample(times[k], bytes, 2);
  }
  area->onStopCaptureEx(false);
  area->SelectLabels({0});
  const QString path = GetWorkTempDirectory() + "Ch0_Calculate_A.csv";
  // Something left in its place is not written through.
  QTemporaryDir elsewhere;
  const QString victim = elsewhere.path() + "/victim";
  {
    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
  }
  QFile::remove(path);
  ASSERT_TRUE(QFile::link(victim, path));
  ClickWhenModalShown("&Yes");
  QTest::keyClick(area, Qt::Key_F12, Qt::ShiftModifier);
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  EXPECT_EQ(out.readAll(), QByteArray("Time(ps),Count\n200,1\n100,2\n300,1\n"));
  EXPECT_FALSE(QFileInfo(path).isSymLink());
  QFile kept(victim);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("keep"));
}

}  // namespace
