// The main window's form: its actions, page area and the three themes.
#include <gtest/gtest.h>

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>

#include "app/KVLMainWindow.h"

namespace {

TEST(MainWindowFormTest, ActionsCarryTheirTextsShortcutsAndIcons) {
  KVLMainWindow window(nullptr);
  const struct {
    const char* name;
    const char* text;
    const char* shortcut;
    bool icon;
  } actions[] = {
      {"actionNew", "&New", "Ctrl+N", true},
      {"actionOpen", "&Open", "Ctrl+O", true},
      {"actionSave", "&Save", "Ctrl+S", true},
      // The form gives Close no key; the window adds the platform's.
      {"actionClose", "&Close", "Ctrl+W", true},
      {"actionClear", "C&lear", "Ctrl+L", true},
      {"actionExit", "E&xit", "Ctrl+X", false},
      {"actionConnect", "Connect", "", true},
      {"actionConfigure", "Option", "", true},
      {"action_About", "&About", "", true},
      {"actionRun", "&Run", "", true},
      {"actionStop", "&Stop", "", true},
      {"actionExport", "Export", "", false},
      {"actionClose_All", "Close All", "", false},
      {"actionProtocol", "Protocol", "", true},
      {"actionProtocol_Configuration", "Protocol Configuration", "", true},
      {"actionPause", "Pause", "", true},
      {"actionSSD_Utility", "SSD Utility", "", false},
  };
  for (const auto& a : actions) {
    SCOPED_TRACE(a.name);
    auto* action = window.findChild<QAction*>(a.name, Qt::FindDirectChildrenOnly);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), a.text);
    EXPECT_EQ(action->shortcut().toString(), a.shortcut);
    EXPECT_EQ(!action->icon().isNull(), a.icon);
    if (a.icon) {
      EXPECT_FALSE(action->icon().pixmap(16, 16).isNull()) << "icon missing from the resources";
    }
  }
}

TEST(MainWindowFormTest, PageAreaIsTabbedAtTheBottomBesideTheHiddenThemeCarriers) {
  KVLMainWindow window(nullptr);
  EXPECT_EQ(window.toolButtonStyle(), Qt::ToolButtonIconOnly);
  EXPECT_FALSE(window.windowIcon().isNull());
  QMdiArea* area = window.mdiArea();
  EXPECT_EQ(area->objectName(), "mdiArea");
  EXPECT_EQ(area->viewMode(), QMdiArea::TabbedView);
  EXPECT_TRUE(area->documentMode());
  EXPECT_TRUE(area->tabsClosable());
  EXPECT_TRUE(area->tabsMovable());
  EXPECT_EQ(area->tabPosition(), QTabWidget::South);
  EXPECT_EQ(area->tabShape(), QTabWidget::Triangular);
  EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_TRUE(area->hasMouseTracking());
  EXPECT_TRUE(area->acceptDrops());
  EXPECT_EQ(area->font().family(), "Arial");
  EXPECT_EQ(area->font().pointSize(), 10);

  auto* grid = window.findChild<QGridLayout*>("gridLayout");
  ASSERT_NE(grid, nullptr);
  int row = 0, column = 0, rows = 0, columns = 0;
  grid->getItemPosition(grid->indexOf(area), &row, &column, &rows, &columns);
  EXPECT_EQ((QList<int>{row, column, rows, columns}), (QList<int>{0, 0, 2, 1}));
  for (const char* carrier : {"lbLAModeStyleCarrier", "lbPAModeStyleCarrier"}) {
    auto* label = window.findChild<QLabel*>(carrier);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isHidden());
    EXPECT_EQ(label->text(), "TextLabel");
  }
}

// The window wears the protocol-analyzer colours (those of the general
// theme) and the logic-analyzer ones while an LA page is current; read back
// from the painted menu bar.
TEST(MainWindowFormTest, TheModeThemesDifferInTheirColours) {
  KVLMainWindow window(nullptr);
  window.resize(800, 500);
  window.show();
  const QString la = window.findChild<QLabel*>("lbLAModeStyleCarrier")->styleSheet();
  const QString pa = window.findChild<QLabel*>("lbPAModeStyleCarrier")->styleSheet();
  EXPECT_TRUE(la.contains("rgb(200, 229, 255)"));
  EXPECT_FALSE(la.contains("rgb(201, 229, 229)"));
  EXPECT_TRUE(pa.contains("QDockWidget"));
  EXPECT_FALSE(la.contains("QDockWidget"));
  EXPECT_TRUE(la.contains("QComboBox { min-height: 17px; }"));
  EXPECT_TRUE(pa.contains("QComboBox { min-height: 17px; }"));

  auto menuBarColour = [&] {
    QMenuBar* bar = window.menuBar();
    const QImage image = bar->grab().toImage();
    return image.pixelColor(image.width() - 4, image.height() / 2);
  };
  EXPECT_EQ(menuBarColour(), QColor(201, 229, 229));
  window.ApplyPageStyle(true);
  EXPECT_EQ(menuBarColour(), QColor(200, 229, 255));
  window.ApplyPageStyle(false);
  EXPECT_EQ(menuBarColour(), QColor(201, 229, 229));
  EXPECT_EQ(window.styleSheet(), pa);
}

}  // namespace
