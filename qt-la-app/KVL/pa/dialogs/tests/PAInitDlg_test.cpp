#include <gtest/gtest.h>

#include <QEvent>
#include <QGraphicsView>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "pa/dialogs/PAInitDlg.h"

namespace {

// Writes what the message line paints, in order, into a shared log.
class PaintLog : public QObject {
 public:
  explicit PaintLog(std::vector<std::string>* log) : log_(log) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      log_->push_back("paint " + static_cast<QLabel*>(watched)->text().toStdString());
    return false;
  }

 private:
  std::vector<std::string>* log_;
};

QLabel* MessageLine(PAInitDlg& splash) { return splash.findChild<QLabel*>("m_StartupMsg"); }

TEST(PAInitDlgTest, IsAFramelessTransparentPictureWithTheMessageLineOnIt) {
  PAInitDlg splash;
  EXPECT_EQ(splash.size(), QSize(638, 419));
  EXPECT_EQ(splash.windowTitle(), "KVL Startup ");
  EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(splash.windowFlags() & (Qt::WindowContextHelpButtonHint | Qt::WindowTitleHint));
  EXPECT_TRUE(splash.testAttribute(Qt::WA_TranslucentBackground));
  QLabel* line = MessageLine(splash);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(splash.StartupText(), "Initialize...");

  auto* view = splash.findChild<QGraphicsView*>("m_StartupImg");
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->scene(), nullptr);
  // The picture is there (its resource registered), the view fits it with a
  // margin of 10, and the message line sits on the picture's lower part.
  const QRectF picture = view->scene()->itemsBoundingRect();
  ASSERT_FALSE(picture.isEmpty());
  EXPECT_EQ(view->size(), picture.size().toSize() + QSize(10, 10));
  EXPECT_EQ(line->geometry(), QRect(10, view->height() - 40, view->width(), 25));
  EXPECT_TRUE(splash.rect().contains(line->geometry()));
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    EXPECT_EQ(line->palette().color(group, QPalette::WindowText), QColor(Qt::black)) << group;
}

// Start-up cannot be cancelled: Escape leaves the modal splash running,
// where a plain dialog would end.
TEST(PAInitDlgTest, EscapeLeavesTheModalSplashOpen) {
  PAInitDlg splash;
  splash.SetPause([](uint32_t) {});
  bool openAfterEscape = false;
  QTimer::singleShot(0, &splash, [&] {
    QTest::keyClick(&splash, Qt::Key_Escape);
    QTest::keyClick(MessageLine(splash), Qt::Key_Escape);
    openAfterEscape = splash.isVisible();
    splash.close();
  });
  splash.exec();
  EXPECT_TRUE(openAfterEscape);
  EXPECT_FALSE(splash.isVisible());
}

// Each message is painted before the GUI thread pauses, and each one gets
// its own pause, so two messages in a row are both readable.
TEST(PAInitDlgTest, MessagesInARowAreEachPaintedThenHeld) {
  PAInitDlg splash;
  std::vector<std::string> log;
  splash.SetPause([&](uint32_t ms) { log.push_back("pause " + std::to_string(ms)); });
  splash.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
  QCoreApplication::processEvents();
  PaintLog paints(&log);
  MessageLine(splash)->installEventFilter(&paints);

  splash.ShowStartupText("Device#1 TA-222-00001");
  splash.ShowStartupText("Load System Environment...");

  const std::vector<std::string> expected = {"paint Device#1 TA-222-00001", "pause 300",
                                             "paint Load System Environment...", "pause 300"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(splash.StartupText(), "Load System Environment...");
}

// A message nobody can see keeps its text but does not hold the GUI thread.
TEST(PAInitDlgTest, HiddenSplashTakesTheTextWithoutPausing) {
  PAInitDlg splash;
  int pauses = 0;
  splash.SetPause([&](uint32_t) { ++pauses; });
  splash.ShowStartupText("Load file #1 - a.KWF");
  EXPECT_EQ(splash.StartupText(), "Load file #1 - a.KWF");
  EXPECT_EQ(pauses, 0);
}

}  // namespace
