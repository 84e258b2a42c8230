#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

#include "app/tests/PageWindowFixture.h"
#include "device/DeviceApi.h"

namespace {

// The language switch with a translation in lang/ below the current folder.
class LanguageTest : public PageWindowTest {
 protected:
  void SetUp() override {
    PageWindowTest::SetUp();
    previous_ = QDir::currentPath();
    ASSERT_TRUE(QDir().mkpath(folder.file("run/lang")));
    ASSERT_TRUE(QFile::copy(QRX_TEST_QM_FILE, folder.file("run/lang/lang_zh_TW.qm")));
    QDir::setCurrent(folder.file("run"));
    journal();
  }
  void TearDown() override {
    QDir::setCurrent(previous_);
    window->LoadLanguage("en");
    PageWindowTest::TearDown();
  }
  // The translation reaches the window as a posted language-change event.
  QString fileMenuTitle() const {
    QCoreApplication::processEvents();
    return window->menuBar()->actions().value(0)->text();
  }

  QString previous_;
};

TEST_F(LanguageTest, SwitchInstallsTheTranslationTellsTheLibraryAndStoresTheSetting) {
  window->LoadLanguage("zh_TW");
  EXPECT_EQ(fileMenuTitle(), QString::fromUtf8("檔案(&F)"));
  EXPECT_EQ(window->CurrentLanguage, "zh_TW");
  EXPECT_EQ(window->language, 1);
  EXPECT_EQ(QLocale().name(), "zh_TW");
  EXPECT_TRUE(journal().contains("SetLang 1"));

  // The language already installed: nothing happens.
  window->LoadLanguage("zh_TW");
  EXPECT_TRUE(journal().isEmpty());

  // A code outside the table: its file is tried, the library is not told and
  // the setting stays.
  window->LoadLanguage("en_US");
  EXPECT_EQ(fileMenuTitle(), "&File");  // no lang_en_US.qm: the built-in texts
  EXPECT_FALSE(journal().contains("SetLang 0"));
  EXPECT_EQ(window->language, 1);
  EXPECT_EQ(window->CurrentLanguage, "zh_TW");

  window->LoadLanguage("en");
  EXPECT_EQ(fileMenuTitle(), "&File");
  EXPECT_EQ(window->language, 0);
  EXPECT_TRUE(journal().contains("SetLang 0"));
}

// Leaving the maximised state with pages shown gives the window its first
// normal size: 70 % by 80 % of the screen, centred.
TEST_F(LanguageTest, FirstNormalSizeIsCentredSeventyByEightyPercent) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  window->onAddLA_triggered();
  ASSERT_EQ(window->startPageState, 1);
  window->autoGeometry = true;
  window->showMaximized();
  window->showNormal();
  QEvent change(QEvent::WindowStateChange);
  QApplication::sendEvent(window.get(), &change);
  const int w = int(screen.width() * 0.7);
  const int h = int(screen.height() * 0.8);
  EXPECT_EQ(window->geometry().size(), QSize(w, h));
  EXPECT_EQ(window->geometry().left(), int(screen.x() + screen.width() * 0.5 - w * 0.5));

  window->autoGeometry = false;
  window->resize(300, 200);
  QApplication::sendEvent(window.get(), &change);
  EXPECT_EQ(window->size(), QSize(300, 200));
}

}  // namespace
