#include "widgets/ProtocolPickerWidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include "ProgramFolder.h"
#include "core/ProgramConfig.h"
#include "core/RecentLists.h"

namespace {

const QStringList kProtocols = {"1-Wire", "CAN", "I2C", "I3C", "MIPI I3C", "SPI", "UART"};

// Every row's text, protocol rows as they are, header and info rows in [].
QStringList Rows(const ProtocolPickerWidget& picker) {
  QStringList rows;
  for (int i = 0; i < picker.List()->count(); ++i) {
    const QListWidgetItem* item = picker.List()->item(i);
    const QString name = item->data(ProtocolPickerWidget::kNameRole).toString();
    rows << (name.isEmpty() ? "[" + item->text() + "]" : name);
  }
  return rows;
}

TEST(ProtocolPickerWidget, TypingKeepsTheMatchingNamesThoseItStartsFirst) {
  ProtocolPickerWidget picker(kProtocols);
  struct Case {
    QString typed;
    QStringList rows;
  };
  const Case cases[] = {
      {"", {"1-Wire", "[C]", "CAN", "[I]", "I2C", "I3C", "[M]", "MIPI I3C", "[S]", "SPI", "[U]", "UART"}},
      {"i3", {"[2 of 7]", "I3C", "MIPI I3C"}},
      {"  c ", {"[4 of 7]", "CAN", "I2C", "I3C", "MIPI I3C"}},
      {"I", {"[5 of 7]", "I2C", "I3C", "1-Wire", "MIPI I3C", "SPI"}},
      {"zz", {"[No matching protocol]"}},
  };
  for (const Case& c : cases) {
    picker.SearchField()->setText(c.typed);
    EXPECT_EQ(Rows(picker), c.rows) << c.typed.toStdString();
  }
}

TEST(ProtocolPickerWidget, KeysMoveOverProtocolRowsAndReturnChoosesOne) {
  ProtocolPickerWidget picker(kProtocols);
  picker.show();
  QSignalSpy chosen(&picker, &ProtocolPickerWidget::sig_ProtocolSelected);
  QLineEdit* search = picker.SearchField();

  QTest::keyClicks(search, "i");
  EXPECT_EQ(picker.CurrentProtocol(), "I2C") << "the first match is current";
  QTest::keyClick(search, Qt::Key_Up);
  EXPECT_EQ(picker.CurrentProtocol(), "I2C") << "the info row above is skipped, not entered";
  for (int k = 0; k < 3; ++k) QTest::keyClick(search, Qt::Key_Down);
  EXPECT_EQ(picker.CurrentProtocol(), "MIPI I3C");
  QTest::keyClick(search, Qt::Key_Return);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.takeFirst().at(0).toString(), "MIPI I3C");
  for (int k = 0; k < 5; ++k) QTest::keyClick(search, Qt::Key_Down);
  EXPECT_EQ(picker.CurrentProtocol(), "SPI") << "the last row stays current";

  // No match: Return chooses nothing.
  QTest::keyClicks(search, "xyz");
  QTest::keyClick(search, Qt::Key_Enter);
  EXPECT_EQ(chosen.count(), 0);

  // A click on a header does nothing, on a name chooses it.
  search->clear();
  QListWidget* list = picker.List();
  EXPECT_EQ(list->item(1)->text(), "C");
  emit list->itemClicked(list->item(1));
  EXPECT_EQ(chosen.count(), 0);
  emit list->itemClicked(list->item(2));
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.takeFirst().at(0).toString(), "CAN");
}

TEST(ProtocolPickerWidget, EachShowingStartsFromTheWholeList) {
  QMenu menu;
  EXPECT_EQ(ShowProtocolPicker(nullptr, kProtocols), nullptr);
  ProtocolPickerWidget* picker = ShowProtocolPicker(&menu, kProtocols);
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(menu.actions().size(), 1);
  EXPECT_EQ(qobject_cast<QWidgetAction*>(menu.actions().first())->defaultWidget(), picker);
  menu.popup(QPoint(0, 0));
  picker->SearchField()->setText("spi");
  EXPECT_EQ(Rows(*picker).size(), 2);
  menu.hide();
  menu.popup(QPoint(0, 0));
  EXPECT_TRUE(picker->SearchField()->text().isEmpty());
  EXPECT_EQ(Rows(*picker).size(), 12);
}

// A settings folder of the test's own, with the picker's stored mode and
// recent list read afresh from it.
class PickerSettings {
 public:
  PickerSettings() {
    SetProgramConfigFolder(folder_.path());
    ProtocolPickerWidget::ForgetStoredState();
  }
  ~PickerSettings() {
    SetProgramConfigFolder(QString());
    ProtocolPickerWidget::ForgetStoredState();
  }

 private:
  ProgramFolder folder_;
};

QStringList ManyProtocols() {
  QStringList names;
  for (int i = 0; i < 118; ++i) names << QString("Bus%1").arg(i, 3, 10, QChar('0'));
  names.insert(10, "XSPI");
  names << "SPI NAND";
  return names;
}

TEST(ProtocolPickerModes, FilterListsTheNamesItStartsFirstWithTheCount) {
  PickerSettings settings;
  const QStringList protocols = ManyProtocols();
  ASSERT_EQ(protocols.size(), 120);
  ProtocolPickerWidget picker(protocols);
  picker.SearchField()->setText("spi");
  EXPECT_EQ(Rows(picker), QStringList({"[2 of 120]", "SPI NAND", "XSPI"}));
}

TEST(ProtocolPickerModes, RecentSectionShowsTheTenNewestSortedIgnoringCase) {
  PickerSettings settings;
  const QStringList protocols = {"2-Wire",  "3-Wire", "alpha", "Beta", "CAN",  "delta", "Echo",
                                 "FlexRay", "Gamma",  "HDMI",  "I2C",  "JTAG", "Kappa", "LIN"};
  // Oldest first, so that "LIN" ends up the most recent and "alpha" drops out.
  for (const char* name :
       {"alpha", "Beta", "CAN", "delta", "Echo", "FlexRay", "Gamma", "HDMI", "I2C", "JTAG"})
    AddRecentProtocol(name);
  AddRecentProtocol("LIN");
  AddRecentProtocol("");  // ignored
  ProtocolPickerWidget picker(protocols);
  ASSERT_FALSE(picker.IsExpanded());
  QStringList rows = Rows(picker);
  const QStringList recent = {"Beta",  "CAN",  "delta", "Echo", "FlexRay",
                              "Gamma", "HDMI", "I2C",   "JTAG", "LIN"};
  EXPECT_EQ(rows.mid(0, 11), recent + QStringList{"[]"});
  // Names starting with a digit come first, without a header of their own.
  EXPECT_EQ(rows.mid(11, 4), QStringList({"2-Wire", "3-Wire", "[A]", "alpha"}));
  EXPECT_EQ(FirstRecentProtocol(protocols), "LIN");

  QStringList stored;
  ASSERT_TRUE(ReadRecentProtocolList("ProtocolDecode", stored));
  EXPECT_EQ(stored.first(), "LIN");
  EXPECT_EQ(stored.size(), 11);
}

TEST(ProtocolPickerModes, ARecentEntryInOtherCaseIsHiddenThenReplaced) {
  PickerSettings settings;
  ASSERT_TRUE(WriteRecentList("ProtocolDecode", {"i2c", "SPI"}));
  ProtocolPickerWidget::ForgetStoredState();
  const QStringList protocols = {"I2C", "SPI", "UART"};
  EXPECT_EQ(RecentProtocolsInList(protocols), QStringList({"SPI"}));
  AddRecentProtocol("I2C");
  QStringList stored;
  ReadRecentProtocolList("ProtocolDecode", stored);
  EXPECT_EQ(stored, QStringList({"I2C", "SPI"}));
  EXPECT_EQ(RecentProtocolsInList(protocols), QStringList({"I2C", "SPI"}));
}

TEST(ProtocolPickerModes, SearchModeShowsThreeToTwentyFourRows) {
  PickerSettings settings;
  for (const QStringList& protocols : {QStringList{"I2C"}, ManyProtocols()}) {
    ProtocolPickerWidget picker(protocols);
    const int frames = 2 * picker.List()->frameWidth();
    const int rows = (picker.List()->height() - frames) / picker.RowHeight();
    EXPECT_GE(rows, 3);
    EXPECT_LE(rows, 24);
    EXPECT_EQ(picker.width(), 290);
    EXPECT_EQ(picker.ModeButton()->text(), QString("Expand all (%1)").arg(protocols.size()));
  }
}

TEST(ProtocolPickerModes, ToggleChangesEveryPickerAndTheStoredMode) {
  PickerSettings settings;
  const QStringList protocols = ManyProtocols();
  AddRecentProtocol("XSPI");
  ProtocolPickerWidget first(protocols);
  first.show();
  QTest::mouseClick(first.ModeButton(), Qt::LeftButton);
  EXPECT_TRUE(first.IsExpanded());
  EXPECT_EQ(first.ModeButton()->text(), "Back to search");
  EXPECT_FALSE(first.SearchField()->isVisible());
  EXPECT_EQ(ReadPickerMode("ProtocolPickerExpand", 0), 1);
  EXPECT_EQ(first.CurrentProtocol(), "XSPI") << "the most recent protocol is current";
  // No recent section in the expanded mode: the list starts with a header.
  EXPECT_EQ(Rows(first).first(), "[B]");

  ProtocolPickerWidget second(protocols);
  EXPECT_TRUE(second.IsExpanded());
  QTest::mouseClick(first.ModeButton(), Qt::LeftButton);
  EXPECT_FALSE(first.IsExpanded());
  EXPECT_EQ(ReadPickerMode("ProtocolPickerExpand", 1), 0);
  EXPECT_EQ(first.ModeButton()->text(), "Expand all (120)");

  // A new run reads the stored mode.
  WritePickerMode("ProtocolPickerExpand", 1);
  ProtocolPickerWidget::ForgetStoredState();
  ProtocolPickerWidget third(protocols);
  EXPECT_TRUE(third.IsExpanded());
}

TEST(ProtocolPickerModes, EnterOnAnEmptyFilterChoosesTheMostRecent) {
  PickerSettings settings;
  AddRecentProtocol("SPI");
  AddRecentProtocol("UART");
  QMenu menu;
  ProtocolPickerWidget* picker = ShowProtocolPicker(&menu, kProtocols);
  QSignalSpy chosen(picker, &ProtocolPickerWidget::sig_ProtocolSelected);
  menu.popup(QPoint(0, 0));
  EXPECT_EQ(picker->SearchField()->placeholderText(), "UART");
  EXPECT_EQ(picker->CurrentProtocol(), "UART");
  QTest::keyClick(picker->SearchField(), Qt::Key_Return);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.takeFirst().at(0).toString(), "UART");

  // No match: Enter still chooses the default protocol.
  picker->SearchField()->setText("zz");
  QTest::keyClick(picker->SearchField(), Qt::Key_Enter);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.takeFirst().at(0).toString(), "UART");
}

TEST(ProtocolPickerModes, CategoryLegendWhenSomeNameHasCategories) {
  PickerSettings settings;
  ProtocolPickerWidget::SetCategorySource([](const QString& name) { return name.contains("I3C") ? 2 : 0; },
                                          [](int flags) { return QString("legend %1").arg(flags); });
  ProtocolPickerWidget with(kProtocols);
  ProtocolPickerWidget without(QStringList{"SPI", "UART"});
  ProtocolPickerWidget::SetCategorySource({}, {});
  ASSERT_NE(with.CategoryLabel(), nullptr);
  EXPECT_EQ(with.CategoryLabel()->text(), "legend 2");
  EXPECT_EQ(without.CategoryLabel(), nullptr);
}

TEST(ProtocolPickerModes, ASubmenuPickerOpensItsSubmenusAtOnce) {
  QMenu top;
  QMenu* sub = top.addMenu("Add Protocol Decode");
  ShowProtocolPicker(sub, kProtocols);
  EXPECT_EQ(top.style()->styleHint(QStyle::SH_Menu_SubMenuPopupDelay, nullptr, &top), 0);
}

}  // namespace
