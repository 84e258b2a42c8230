#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "ModalDriver.h"
#include "TempDir.h"
#include "core/pagefile/PageFileHeader.h"
#include "core/pagefile/PageFileWriter.h"
#include "core/pagefile/zQDataStream.h"
#include "widgets/startpage/RecentFileWidget.h"
#include "widgets/startpage/kvlNewPageWidget.h"
#include "widgets/startpage/kvlStartMenu.h"

namespace {

QString WritePageFile(const QString& path, qint32 kind) {
  PageFileHeader header;
  header.pageKind = kind;
  EXPECT_TRUE(PageFileWriter::Write(path, header, true, [](zQDataStream&) { return true; }));
  return path;
}

QToolButton* Button(QWidget* parent, const char* name) { return parent->findChild<QToolButton*>(name); }

TEST(RecentFileWidget, NameCarriesTheKindOfTheFile) {
  struct Case {
    QString path;
    int type;
    QString name;
  };
  const Case cases[] = {
      {"C:\\data\\run1.KWF", 1, "[LA] run1.KWF"},  // Windows paths from older lists
      {"/data/run1.KWF", 1, "[LA] run1.KWF"},
      {"/x/bus.KWF", 2, "[PA] bus.KWF"},
      {"/x/z.KWF", 3, "[PX] z.KWF"},
      {"D:/x/y.bin", 0, "[Unknown] y.bin"},
      {"/x/odd.KWF", 77, "[Unknown] odd.KWF"},
      {"plain.KWF", 1, "[LA] plain.KWF"},
  };
  RecentFileWidget row(QString("/first/name.KWF"));
  EXPECT_EQ(row.NameText(), "name.KWF");
  for (const Case& c : cases) {
    row.SetFile(c.path, c.type);
    EXPECT_EQ(row.NameText(), c.name) << qPrintable(c.path);
    EXPECT_EQ(row.Path(), c.path);
  }
}

TEST(RecentFileWidget, LeftClickAsksForTheFileAndHoverMarksTheRow) {
  RecentFileWidget row{QString()};
  row.SetFile("/data/run1.KWF", 1);
  row.resize(300, 40);
  row.show();
  QSignalSpy clicked(&row, &RecentFileWidget::sig_ClickedFile);
  QTest::mouseClick(&row, Qt::LeftButton);
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked.at(0).at(0).toString(), "/data/run1.KWF");

  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(&row, &enter);
  EXPECT_EQ(row.styleSheet(), "background-color: rgb(172, 202, 201);");
  EXPECT_EQ(row.cursor().shape(), Qt::PointingHandCursor);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&row, &leave);
  EXPECT_TRUE(row.styleSheet().isEmpty());
}

TEST(kvlStartMenu, RecentListShowsAtMostTwentyRowsWithTheirKinds) {
  TempDir dir;
  QStringList files{WritePageFile(dir.file("run1.KWF"), 1), WritePageFile(dir.file("bus.KWF"), 2)};
  for (int i = 0; i < 23; ++i) files << dir.file(QString("y%1.bin").arg(i));
  kvlStartMenu page;
  page.SetRecentFiles(files);
  EXPECT_EQ(page.Entry(0)->NameText(), "[LA] run1.KWF");
  EXPECT_EQ(page.Entry(1)->NameText(), "[PA] bus.KWF");
  EXPECT_EQ(page.Entry(2)->NameText(), "[Unknown] y0.bin");
  for (int i = 0; i < kvlStartMenu::kRecentRows; ++i) EXPECT_TRUE(page.Entry(i)->isVisibleTo(&page)) << i;
  EXPECT_EQ(page.Entry(20), nullptr);

  page.SetRecentFiles({});
  for (int i = 0; i < kvlStartMenu::kRecentRows; ++i) EXPECT_FALSE(page.Entry(i)->isVisibleTo(&page)) << i;
  page.SetRecentFiles(files.mid(0, 3));
  EXPECT_TRUE(page.Entry(2)->isVisibleTo(&page));
  EXPECT_FALSE(page.Entry(3)->isVisibleTo(&page));
}

TEST(kvlStartMenu, ExistingFileOpensAtOnce) {
  TempDir dir;
  const QString file = WritePageFile(dir.file("run1.KWF"), 1);
  kvlStartMenu page;
  page.SetRecentFiles({file});
  page.show();
  QSignalSpy open(&page, &kvlStartMenu::sig_OpenFile);
  NoModalExpected noBox;
  QTest::mouseClick(page.Entry(0), Qt::LeftButton);
  ASSERT_EQ(open.count(), 1);
  EXPECT_EQ(open.at(0).at(0).toString(), file);
  EXPECT_FALSE(noBox.Shown());
}

// The missing file is asked about; only "Yes" hands back the list without it.
TEST(kvlStartMenu, MissingFileIsRemovedOnlyWhenTheUserAgrees) {
  TempDir dir;
  const QStringList files{dir.file("a.KWF"), dir.file("gone.KWF"), dir.file("c.KWF")};
  kvlStartMenu page;
  page.SetRecentFiles(files);
  page.show();
  QSignalSpy update(&page, &kvlStartMenu::sig_UpdateRecentList);
  QSignalSpy open(&page, &kvlStartMenu::sig_OpenFile);

  for (const char* answer : {"No", "Yes"}) {
    QString title, text;
    WhenModalShown([&, answer](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      text = box->text();
      FindButton(box, answer)->click();
    });
    QTest::mouseClick(page.Entry(1), Qt::LeftButton);
    EXPECT_EQ(title, "File Not Exist");
    EXPECT_EQ(text, "Do you wish to remove this index from recent file list?");
    if (QString(answer) == "No") {
      EXPECT_EQ(update.count(), 0);
    }
  }
  ASSERT_EQ(update.count(), 1);
  EXPECT_EQ(update.at(0).at(0).toStringList(), (QStringList{files[0], files[2]}));
  EXPECT_EQ(open.count(), 0);
}

TEST(kvlStartMenu, SecondNewPageClickWhileTheFirstIsHandledIsIgnored) {
  kvlStartMenu page;
  page.show();
  QSignalSpy la(&page, &kvlStartMenu::sig_AddLA);
  QSignalSpy pa(&page, &kvlStartMenu::sig_AddPA);
  QSignalSpy live(&page, &kvlStartMenu::sig_AddLA_Live);
  int nested = 0;
  // The main window's wait dialog lets clicks through while the page is made.
  QObject::connect(&page, &kvlStartMenu::sig_AddLA, [&] {
    ++nested;
    Button(&page, "bnAddLA")->click();
    Button(&page, "bnAddPA")->click();
  });
  Button(&page, "bnAddLA")->click();
  EXPECT_EQ(la.count(), 1);
  EXPECT_EQ(pa.count(), 0);
  EXPECT_EQ(nested, 1);
  Button(&page, "bnAddPA")->click();
  Button(&page, "bnAddLA_Live")->click();
  EXPECT_EQ(pa.count(), 1);
  EXPECT_EQ(live.count(), 1);

  QSignalSpy select(&page, &kvlStartMenu::sig_SelectFile);
  QSignalSpy resume(&page, &kvlStartMenu::sig_ResumeLast);
  Button(&page, "bnOpenFile")->click();
  Button(&page, "bnResumeLast")->click();
  EXPECT_EQ(select.count(), 1);
  EXPECT_EQ(resume.count(), 1);
  EXPECT_FALSE(Button(&page, "bnAddEA")->isVisibleTo(&page));
  page.SetLiveButtonVisible(false);
  EXPECT_FALSE(Button(&page, "bnAddLA_Live")->isVisibleTo(&page));
}

TEST(kvlStartMenu, ShortScreenTakesTheCompactLayout) {
  kvlStartMenu page;
  page.SetRecentFiles({"/a.KWF", "/b.KWF", "/c.KWF"});
  const int available = QGuiApplication::primaryScreen()->availableGeometry().height();
  const bool shortScreen = available < page.sizeHint().height();
  struct Expected {
    int big, small, margin[4], gap, spacing;
  };
  const Expected expected =
      shortScreen ? Expected{40, 26, {26, 20, 26, 20}, 10, 13} : Expected{60, 40, {40, 30, 40, 30}, 15, 20};
  EXPECT_EQ(page.IsCompact(), shortScreen);
  EXPECT_EQ(Button(&page, "bnAddLA")->height(), expected.big);
  EXPECT_EQ(Button(&page, "bnAddPA")->maximumHeight(), expected.big);
  EXPECT_EQ(Button(&page, "bnOpenFile")->maximumHeight(), expected.small);
  EXPECT_EQ(Button(&page, "bnResumeLast")->maximumHeight(), expected.small);
  const QMargins margins = page.layout()->contentsMargins();
  EXPECT_EQ(margins,
            QMargins(expected.margin[0], expected.margin[1], expected.margin[2], expected.margin[3]));
  EXPECT_EQ(page.findChild<QWidget*>("wdGap")->maximumHeight(), expected.gap);
  EXPECT_EQ(page.layout()->spacing(), expected.spacing);
  EXPECT_EQ(page.findChild<QLayout*>("vlMainBtn")->spacing(), expected.spacing);
  // Once chosen, the compact layout stays.
  if (shortScreen) {
    page.AdjustLayout();
    EXPECT_TRUE(page.IsCompact());
  }
}

TEST(kvlNewPageWidget, ButtonsAskForPagesUntilDisabled) {
  kvlNewPageWidget chooser;
  chooser.show();
  QSignalSpy la(&chooser, &kvlNewPageWidget::sig_AddLAClicked);
  QSignalSpy pa(&chooser, &kvlNewPageWidget::sig_AddPAClicked);
  QTest::mouseClick(Button(&chooser, "bnAddLA"), Qt::LeftButton);
  QTest::mouseClick(Button(&chooser, "bnAddPA"), Qt::LeftButton);
  EXPECT_EQ(la.count(), 1);
  EXPECT_EQ(pa.count(), 1);
  EXPECT_FALSE(Button(&chooser, "bnAddPX")->isVisibleTo(&chooser));

  chooser.SetButtonsEnabled(false);
  EXPECT_TRUE(chooser.isEnabled());
  QTest::mouseClick(Button(&chooser, "bnAddLA"), Qt::LeftButton);
  QTest::mouseClick(Button(&chooser, "bnAddPA"), Qt::LeftButton);
  EXPECT_EQ(la.count(), 1);
  EXPECT_EQ(pa.count(), 1);
  chooser.SetButtonsEnabled(true);
  EXPECT_TRUE(Button(&chooser, "bnAddLA")->isEnabled());
}

}  // namespace
