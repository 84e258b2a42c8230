#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <cstring>

#include "trigger/byteinput/ByteInputValueDialog.h"
#include "trigger/widgets/cInputEdit.h"

namespace {

const char* const kTypeChoices[] = {"X Any", "0 Simple", "1 Extended", nullptr};

// A 6-byte header: a fixed code byte, a one-bit flag, a binary nibble, a
// three-bit field with a menu of its own, a 20-bit field crossing the
// first line, a 5-bit field on bits 36..40 (across a byte boundary), three
// excluded bits and a 32-bit address that a value menu must not enumerate.
const ByteInputField kFields[] = {
    {"Transaction Code", "Code", 8, 0, "01h", nullptr, nullptr, ByteInputField::kFixed},
    {"Flag", "F", 1, 0, nullptr, nullptr, nullptr, 0},
    {"Nibble", "Nib", 4, 0, "1010b", nullptr, nullptr, ByteInputField::kBinary},
    {"Type", "Type", 3, 0, nullptr, nullptr, kTypeChoices, ByteInputField::kHasChoices},
    {"Long", "Long", 20, 0, nullptr, nullptr, nullptr, 0},
    {"Five", "Five", 5, 0, nullptr, nullptr, nullptr, 0},
    {"Spare", nullptr, 3, 0, nullptr, nullptr, nullptr, ByteInputField::kExcluded},
    {"Address", "Addr", 32, 0, nullptr, nullptr, nullptr, 0},
    {nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, 0},
};

void Focus(QWidget* w) {
  QFocusEvent e(QEvent::FocusIn, Qt::MouseFocusReason);
  QApplication::sendEvent(w, &e);
}

QStringList MenuTexts(QMenu* menu) {
  QStringList texts;
  for (QAction* a : menu->actions()) texts << a->text();
  return texts;
}

// Piece indexes of kFields: code, flag, nibble, type, long (line 1),
// long (line 2), five, spare, address (line 2), address (line 3).
enum { kCode, kFlag, kNibble, kType, kLong1, kLong2, kFive, kSpare, kAddr1, kAddr2 };

}  // namespace

TEST(ByteInputValueDialog, PacketBitsAreCountedFromTheFirstBit) {
  uint8_t bytes[6] = {};
  SetPacketBits(bytes, 6, 40, 0x1F, 5);  // bits 36..40
  EXPECT_EQ(bytes[4], 0x0F);
  EXPECT_EQ(bytes[5], 0x80);
  EXPECT_EQ(GetPacketBits(bytes, 6, 40, 5), 0x1Fu);
  EXPECT_EQ(GetPacketBits(bytes, 6, 39, 5), 0x0Fu);
  EXPECT_EQ(GetPacketBits(bytes, 5, 40, 5), 0u);  // byte 5 lies beyond the count
  SetPacketBits(bytes, 5, 40, 0, 5);
  EXPECT_EQ(bytes[4], 0x00);
  EXPECT_EQ(bytes[5], 0x80);  // not written
}

TEST(ByteInputValueDialog, GridShowsDefaultsAndFixedFields) {
  ByteInputValueDialog dlg(false);
  dlg.SetCaption("Header", kFields);
  EXPECT_EQ(dlg.windowTitle(), "Header");
  ASSERT_EQ(dlg.EditCount(), 10);
  cInputEdit* code = dlg.EditAt(kCode);
  EXPECT_EQ(code->text(), "01h");
  EXPECT_FALSE(code->isEnabled());
  EXPECT_TRUE(code->isReadOnly());
  EXPECT_FALSE(dlg.LabelOf(kCode)->isEnabled());
  EXPECT_EQ(dlg.EditAt(kFlag)->text(), "X");
  EXPECT_EQ(dlg.EditAt(kNibble)->text(), "1010b");
  EXPECT_EQ(dlg.EditAt(kLong1)->text(), "XXXXh");
  EXPECT_EQ(dlg.EditAt(kLong2)->text(), "Xh");     // bits 32..35
  EXPECT_EQ(dlg.LabelOf(kLong2)->text(), "Long");  // each piece of a labelled field
  EXPECT_EQ(dlg.LabelOf(kSpare), nullptr);
  // Widths follow the bits.
  EXPECT_EQ(dlg.EditAt(kAddr2)->width(), 12 * dlg.EditAt(kFlag)->width());
  EXPECT_EQ(dlg.EditAt(kNibble)->width(), 4 * dlg.EditAt(kFlag)->width());
}

TEST(ByteInputValueDialog, ValuesGoThroughTheFields) {
  ByteInputValueDialog dlg(false);
  dlg.SetCaption("Header", kFields);
  uint8_t v[12] = {};
  uint8_t m[12] = {};
  // Nibble: mask 1100, value 1000 -> '10XXb'; flag: mask 0 -> 'X'.
  SetPacketBits(v, 12, 12, 0x8, 4);
  SetPacketBits(m, 12, 12, 0xC, 4);
  // The five-bit field on bits 36..40 and a full address.
  SetPacketBits(v, 12, 40, 0x15, 5);
  SetPacketBits(m, 12, 40, 0x1F, 5);
  SetPacketBits(v, 12, 75, 0x12345678, 32);
  SetPacketBits(m, 12, 75, 0xFFFFFFFF, 32);
  std::memset(v, 0xEE, 1);  // the fixed code keeps its text
  m[0] = 0xFF;
  dlg.SetValues(v, m, 12);
  EXPECT_EQ(dlg.EditAt(kNibble)->text(), "10XXb");
  EXPECT_EQ(dlg.EditAt(kFlag)->text(), "X");
  EXPECT_EQ(dlg.EditAt(kFive)->text(), "15h");
  EXPECT_EQ(dlg.EditAt(kCode)->text(), "01h");

  uint8_t v2[12];
  uint8_t m2[12];
  int used = -1;
  ASSERT_TRUE(dlg.GetValues(v2, m2, 12, &used));
  EXPECT_EQ(v2[0], 0x01);  // the fixed field is written with a full mask
  EXPECT_EQ(m2[0], 0xFF);
  EXPECT_EQ(GetPacketBits(m2, 12, 12, 4), 0xCu);
  EXPECT_EQ(GetPacketBits(v2, 12, 12, 4), 0x8u);
  EXPECT_EQ(GetPacketBits(v2, 12, 40, 5), 0x15u);
  EXPECT_EQ(GetPacketBits(m2, 12, 40, 5), 0x1Fu);
  EXPECT_EQ(GetPacketBits(m2, 12, 35, 1), 0u);  // bit 35 belongs to the long field, all X
  EXPECT_EQ(GetPacketBits(m2, 12, 43, 3), 0u);  // excluded bits stay 0
  EXPECT_EQ(GetPacketBits(v2, 12, 75, 32), 0x12345678u);
  EXPECT_EQ(used, 10);
}

TEST(ByteInputValueDialog, AllDontCareGivesZeroBytes) {
  ByteInputValueDialog dlg(false);
  uint8_t v[4] = {1, 2, 3, 4};
  uint8_t m[4] = {1, 2, 3, 4};
  int used = -1;
  EXPECT_FALSE(dlg.GetValues(v, m, 4, &used));  // nothing built yet
  EXPECT_EQ(v[0], 1);
  const ByteInputField open[] = {{"A", "A", 16, 0, nullptr, nullptr, nullptr, 0},
                                 {"B", "B", 1, 0, "X", nullptr, nullptr, 0},
                                 {nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, 0}};
  dlg.SetCaption("Open", open);
  ASSERT_TRUE(dlg.GetValues(v, m, 4, &used));
  EXPECT_EQ(used, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i] | m[i], 0);
}

TEST(ByteInputValueDialog, ValueMenusStayShortAndFillTheEdit) {
  ByteInputValueDialog dlg(false);
  dlg.SetCaption("Header", kFields);
  dlg.show();
  Focus(dlg.EditAt(kFlag));
  EXPECT_EQ(MenuTexts(dlg.ValueMenu()), (QStringList{"Xh (Any)", "0h", "1h"}));
  dlg.EditAt(kFlag)->setText("1");
  dlg.ValueMenu()->actions().first()->trigger();
  EXPECT_EQ(dlg.EditAt(kFlag)->text(), "X");
  Focus(dlg.EditAt(kType));
  EXPECT_EQ(MenuTexts(dlg.ValueMenu()), (QStringList{"X Any", "0 Simple", "1 Extended"}));
  dlg.ValueMenu()->actions().at(1)->trigger();
  EXPECT_EQ(dlg.EditAt(kType)->text(), "0");
  Focus(dlg.EditAt(kFive));
  EXPECT_EQ(dlg.ValueMenu()->actions().size(), 33);
  EXPECT_EQ(dlg.ValueMenu()->actions().last()->text(), "1Fh");
  Focus(dlg.EditAt(kAddr1));
  EXPECT_EQ(MenuTexts(dlg.ValueMenu()), (QStringList{"XXh (Any)"}));
  Focus(dlg.EditAt(kCode));
  EXPECT_TRUE(dlg.ValueMenu()->actions().isEmpty());
  // Default brings back the table's texts.
  dlg.EditAt(kNibble)->setText("0h");
  QTest::mouseClick(dlg.findChild<QPushButton*>("bnDefault"), Qt::LeftButton);
  EXPECT_EQ(dlg.EditAt(kNibble)->text(), "1010b");
  dlg.ValueMenu()->hide();
}

TEST(ByteInputValueDialog, ReadOnlyViewHasNoButtonsAndNoMenus) {
  ByteInputValueDialog view(true);
  view.SetCaption("Packet", kFields);
  view.show();
  EXPECT_EQ(view.findChild<QPushButton*>("bnOK"), nullptr);
  for (int i = 0; i < view.EditCount(); ++i) EXPECT_TRUE(view.EditAt(i)->isReadOnly()) << i;
  EXPECT_TRUE(view.LabelOf(kCode)->isEnabled());
  Focus(view.EditAt(kFlag));
  EXPECT_TRUE(view.ValueMenu()->actions().isEmpty());
  EXPECT_EQ(view.CurrentEdit(), -1);
  const QString before = view.EditAt(kFive)->text();
  QTest::keyClicks(view.EditAt(kFive), "1F");
  EXPECT_EQ(view.EditAt(kFive)->text(), before);
}
