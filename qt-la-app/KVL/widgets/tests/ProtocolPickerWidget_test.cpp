#include "widgets/ProtocolPickerWidget.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWidgetAction>

#include <gtest/gtest.h>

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

}  // namespace
