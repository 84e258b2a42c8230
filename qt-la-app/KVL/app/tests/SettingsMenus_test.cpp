// The Options and font dialogs as the user reaches them: from the main
// window's Tools menu, with every open page told what changed.
#include "app/tests/PageWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>

#include "ModalDriver.h"
#include "core/DisplayFonts.h"
#include "widgets/EnvSettingDlg.h"
#include "widgets/FontSettingModel.h"
#include "widgets/kvlEnvSettingModel.h"

namespace {

// A page that only records the change codes it receives.
class RecordingPage : public VirtualSubWindow {
 public:
  explicit RecordingPage(QWidget* parent = nullptr) : VirtualSubWindow(1, parent) {}
  bool SaveToStream(zQDataStream*, bool, bool, int, int, std::atomic<bool>*) override { return true; }
  bool SaveSettingsToStream(zQDataStream*) override { return true; }
  bool LoadFromStream(zQDataStream*, int) override { return true; }
  QString IconPath() const override { return QString(); }
  void ApplyEnvSettings(const QList<int>& codes) override { received.append(codes); }
  QList<QList<int>> received;
};

class SettingsMenusTest : public PageWindowTest {
 protected:
  void SetUp() override {
    PageWindowTest::SetUp();
    for (auto*& page : pages) {
      page = new RecordingPage;
      window->mdiArea()->addSubWindow(page)->show();
    }
    ClearDisplayFontCache();
  }
  void TearDown() override {
    ClearDisplayFontCache();
    PageWindowTest::TearDown();
  }
  QAction* toolsAction(const QString& text) {
    for (QMenu* menu : window->menuBar()->findChildren<QMenu*>())
      if (menu->title() == "&Tools")
        for (QAction* action : menu->actions())
          if (action->text() == text) return action;
    return nullptr;
  }
  RecordingPage* pages[2] = {};
};

TEST_F(SettingsMenusTest, OptionsOkHandsEveryPageTheChangedRows) {
  QAction* options = toolsAction("&Options...");
  ASSERT_NE(options, nullptr);
  WhenModalShown([](QWidget* modal) {
    auto* dlg = qobject_cast<EnvSettingDlg*>(modal);
    if (!dlg) {
      modal->close();
      return;
    }
    qobject_cast<QCheckBox*>(dlg->model()->Editor(5))->setChecked(true);
    qobject_cast<QCheckBox*>(dlg->model()->Editor(12))->setChecked(true);
    QTest::mouseClick(FindButton(modal, "bnOK"), Qt::LeftButton);
  });
  options->trigger();
  for (RecordingPage* page : pages) EXPECT_EQ(page->received, (QList<QList<int>>{{5, 12}}));
  EXPECT_EQ(GetEnvSetting(12).toInt(), 1);

  // Unchanged OK and Cancel tell the pages nothing.
  ClickWhenModalShown("bnOK");
  options->trigger();
  ClickWhenModalShown("bnCancel");
  options->trigger();
  for (RecordingPage* page : pages) EXPECT_EQ(page->received.size(), 1);
}

TEST_F(SettingsMenusTest, FontOkHandsEveryPageTheFontCodeOnly) {
  QAction* fonts = toolsAction("&Font Settings...");
  ASSERT_NE(fonts, nullptr);
  ClickWhenModalShown("bnCancel");
  fonts->trigger();
  for (RecordingPage* page : pages) EXPECT_TRUE(page->received.isEmpty());

  WhenModalShown([](QWidget* modal) {
    auto* model = modal->findChild<FontSettingModel*>();
    if (!model) {
      modal->close();
      return;
    }
    model->SizeBox(3)->setCurrentText("14");
    QTest::mouseClick(FindButton(modal, "bnOK"), Qt::LeftButton);
  });
  fonts->trigger();
  for (RecordingPage* page : pages) EXPECT_EQ(page->received, (QList<QList<int>>{{DisplayFontChangeCode}}));
  EXPECT_EQ(GetDisplayFont(3).pointSize(), 14);
}

}  // namespace
