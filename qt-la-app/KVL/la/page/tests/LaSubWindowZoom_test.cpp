// The LA page's zoom strip and cursor buttons, and the names and summary
// of its generator exports.
#include "core/pagefile/zQDataStream.h"
#include "device/wfm/WfmDataStore.h"
#include "la/page/LaSubWindow.h"
#include "la/toolbar/LaToolBar.h"
#include "la/toolbar/LaToolBarForm.h"
#include "la/waveform/LaUserComment.h"
#include "la/waveform/WaveformArea.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>

namespace {

QByteArray Body(LaSubWindow& page) {
  QByteArray bytes;
  zQDataStream out(&bytes, QIODevice::WriteOnly);
  EXPECT_TRUE(page.SaveToStream(&out, false, true, -1, -1, nullptr));
  EXPECT_TRUE(out.Close());
  return bytes;
}

QAction* ZoomEntry(LaToolBar* bar, int data) {
  for (QAction* a : bar->ZoomMenu()->actions())
    if (!a->isSeparator() && a->data().toInt() == data) return a;
  return nullptr;
}

TEST(LaPageExports, GeneratorFileNamesAndSummary) {
  struct Case {
    const char* name;
    const char* ext;
    const char* result;
  };
  const Case cases[] = {{"a.PGV", ".PGV", "a.PGV"},
                        {"a.pgv", ".PGV", "a.pgv.PGV"},
                        {"/tmp/x", ".DGW", "/tmp/x.DGW"},
                        {"b.DGV", ".DGV", "b.DGV"}};
  for (const Case& c : cases) EXPECT_EQ(LaSubWindow::PatternExportFileName(c.name, c.ext), c.result);

  const QString text = LaSubWindow::ConvertInfoText(0, 4000000, 4000, 1000000, 2000000, 1000, 2000);
  const QStringList lines = text.split('\n');
  ASSERT_EQ(lines.size(), 11) << text.toStdString();
  EXPECT_EQ(lines[0], "File Convert Finished");
  EXPECT_EQ(lines[2], "Source Waveform Infomation:");
  EXPECT_TRUE(lines[3].startsWith("    Timestamp Range: ")) << lines[3].toStdString();
  EXPECT_EQ(lines[4], "        (4000 Points)");
  EXPECT_EQ(lines[8], "        (1000 to 2000 Points)");
  EXPECT_EQ(lines[10], "Covertion ratio: 25%");
}

class LaPageZoom : public ::testing::Test {
 protected:
  void SetUp() override {
    window.setAccessibleName("KVLMainWindow");
    window.resize(1200, 800);
    page = new LaSubWindow(&window);
    page->resize(1200, 800);
    page->ChannelCount = 8;
    page->GenerateDemoCapture(20000, 5);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  QWidget window;
  LaSubWindow* page = nullptr;
};

TEST_F(LaPageZoom, TheStripFollowsTheToolBarChoice) {
  LaToolBar* bar = page->ToolBar();
  QLabel* strip = page->ZoomStrip();
  // Four labels at first.
  EXPECT_EQ(page->ZoomSelection(), 4);
  EXPECT_TRUE(strip->isVisible());
  EXPECT_TRUE(ZoomEntry(bar, 4)->isChecked());

  bar->ZoomMenu()->triggered(ZoomEntry(bar, 2));
  EXPECT_EQ(page->ZoomSelection(), 2);
  EXPECT_EQ(strip->height(), 38);
  EXPECT_EQ(strip->pixmap(Qt::ReturnByValue).size(), QSize(strip->width(), 38));

  bar->ZoomMenu()->triggered(ZoomEntry(bar, -1));
  EXPECT_EQ(page->ZoomSelection(), -1);
  EXPECT_FALSE(strip->isVisible());
  page->onZoomUpdate_Entire();
  EXPECT_FALSE(strip->isVisible());
}

TEST_F(LaPageZoom, AClickOnTheStripMovesTheView) {
  WaveformArea* area = page->Waveform();
  page->onUpdateZoomWindow(4);
  const qint64 last = qint64(area->DataStore()->TimeStampAt(area->DataStore()->Count() - 1));
  area->SetDisplayRange(0, last / 8);
  const qint64 before = area->DisplayStart();
  QLabel* strip = page->ZoomStrip();
  QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(strip->width() * 3 / 4, 5));
  EXPECT_GT(area->DisplayStart(), before);
}

TEST_F(LaPageZoom, CursorButtonsAndTheChoiceSurviveSavingThePage) {
  LaToolBar* bar = page->ToolBar();
  WaveformArea* area = page->Waveform();
  bar->Form()->bnAddCursor->click();  // "F" after the default A to E
  ASSERT_TRUE(area->Cursors()->enabled[5]);
  EXPECT_EQ(bar->DelCursorMenu()->actions().size(), 7);
  QAction* deleteB = nullptr;
  for (QAction* a : bar->DelCursorMenu()->actions())
    if (a->text() == "Cursor B") deleteB = a;
  ASSERT_NE(deleteB, nullptr);
  bar->DelCursorMenu()->triggered(deleteB);
  EXPECT_FALSE(area->Cursors()->enabled[1]);
  page->onUpdateZoomWindow(2);
  const qint64 f = area->Cursors()->time[5];

  LaSubWindow reopened;
  QByteArray body = Body(*page);
  zQDataStream in(&body, QIODevice::ReadOnly);
  ASSERT_TRUE(reopened.LoadFromStream(&in, 0)) << reopened.LastFileError().toStdString();
  in.Close();
  EXPECT_TRUE(reopened.EndFileLoad());
  EXPECT_EQ(reopened.ZoomSelection(), 2);
  EXPECT_TRUE(ZoomEntry(reopened.ToolBar(), 2)->isChecked());
  EXPECT_TRUE(reopened.Waveform()->Cursors()->enabled[5]);
  EXPECT_FALSE(reopened.Waveform()->Cursors()->enabled[1]);
  EXPECT_EQ(reopened.Waveform()->Cursors()->time[5], f);
  QStringList entries;
  for (QAction* a : reopened.ToolBar()->DelCursorMenu()->actions()) entries << a->text();
  EXPECT_EQ(entries, QStringList({"Delete All", "Cursor A", "Cursor C", "Cursor D", "Cursor E", "Cursor F"}));

  // "Delete All" leaves only the trigger cursor.
  bar->DelCursorMenu()->triggered(bar->DelCursorMenu()->actions().at(0));
  for (int i = 0; i < 26; ++i)
    if (i != 19) {
      EXPECT_FALSE(area->Cursors()->enabled[i]) << i;
    }
  EXPECT_FALSE(bar->Form()->bnDelCursor->isEnabled());
}

TEST_F(LaPageZoom, NotesComeBackWithTheirWindowsWhenThePageIsReopened) {
  WaveformArea* area = page->Waveform();
  COMMENT_INFO r{};
  r.size = 136;
  r.spanEnd = 1000000;
  r.spanHeight = 20;
  r.x = 40;
  r.y = 60;
  r.width = 250;
  r.height = 200;
  r.visible = 100;
  std::strcpy(r.title, "Clock");
  area->AddNote(r, QByteArray(1024, '\0'));
  r.kind = 1;
  r.visible = 0;
  std::strcpy(r.title, "Board");
  area->AddNote(r, QByteArray());
  area->RebuildUserComments();

  LaSubWindow reopened;
  QByteArray body = Body(*page);
  zQDataStream in(&body, QIODevice::ReadOnly);
  ASSERT_TRUE(reopened.LoadFromStream(&in, 0)) << reopened.LastFileError().toStdString();
  in.Close();
  EXPECT_TRUE(reopened.EndFileLoad());
  WaveformArea* back = reopened.Waveform();
  ASSERT_EQ(back->NoteCount(), 2);
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(back->Note(i)->widget, nullptr) << i;
    EXPECT_EQ(back->Note(i)->widget->parentWidget(), &reopened);
    EXPECT_EQ(back->Note(i)->widget->pos(), QPoint(40, 60));
  }
  EXPECT_STREQ(back->Note(0)->record.title, "Clock");
  EXPECT_STREQ(back->Note(1)->record.title, "Board");
  EXPECT_TRUE(back->Note(0)->widget->isVisibleTo(&reopened));
  EXPECT_FALSE(back->Note(1)->widget->isVisibleTo(&reopened));
}

}  // namespace
