#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QVBoxLayout>

#include "CColorPicker.h"
#include "ZqFieldColorPicker.h"
#include "ZqRangeCtrl.h"
#include "ZqSpinBox.h"
#include "cZqDialog.h"

namespace {

TEST(PluginWidgets, ChannelNamesFollowTheHostsNaming) {
  ZqSpinBox spin;
  spin.setRange(0, 63);
  struct Case {
    uint32_t flags;
    const char* text;
  };
  const Case cases[] = {
      {1u << 12, " B5"},                    // pod letters
      {(1u << 12) | (1u << 11), " C5"},     // pod letters, second series
      {1u << 16, " PX-05"},                 // numbered
      {(1u << 16) | (1u << 11), " LA-05"},  // numbered, LA series
      {(1u << 16) | (1u << 8), " DSO 38"},  // oscilloscope channels
      {0, " CH 37"},
  };
  _PLUGINCFG cfg = {};
  for (const Case& c : cases) {
    cfg.flags = c.flags;
    ApplyChannelNaming(&spin, &cfg);
    EXPECT_EQ(spin.ChannelText(37).toStdString(), c.text);
  }
  spin.SetDisplayMode(1);
  spin.setValue(8);
  EXPECT_EQ(spin.text(), " 8 bit");
}

TEST(PluginWidgets, ColourTableAndPicker) {
  EXPECT_EQ(CColorPicker::BackColor(16), 0xFFFFFFu);
  EXPECT_EQ(CColorPicker::TextColor(16), 0x000000u);
  EXPECT_EQ(CColorPicker::BackColor(14), 0x3333E1u);
  EXPECT_EQ(CColorPicker::TextColor(14), 0xFFFFFFu);
  ZqFieldColorPicker picker;
  picker.Populate();
  ASSERT_EQ(picker.count(), 16);
  picker.setCurrentIndex(0);
  EXPECT_NE(picker.styleSheet().indexOf("background-color: #ff9930"), -1)
      << picker.styleSheet().toStdString();
  picker.setCurrentIndex(14);
  EXPECT_NE(picker.styleSheet().indexOf("background-color: #e13333"), -1)
      << picker.styleSheet().toStdString();
}

TEST(PluginWidgets, RangeControlRebuildsOnLanguageChangeUnlessItsDialogCloses) {
  cZqDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* range = new ZqRangeCtrl(&dialog);
  layout->addWidget(range);
  range->Populate(false);
  ASSERT_EQ(range->count(), 7);
  EXPECT_EQ(range->itemText(0), "Buffer Tail");
  range->setCurrentIndex(4);
  range->setItemText(4, "stale");
  QEvent change(QEvent::LanguageChange);
  QCoreApplication::sendEvent(range, &change);
  EXPECT_EQ(range->currentText(), "Cursor C") << "rebuilt, selection kept";
  range->setItemText(4, "stale");
  dialog.reject();
  QCoreApplication::sendEvent(range, &change);
  EXPECT_EQ(range->itemText(4), "stale") << "no rebuild while the dialog closes";
}

TEST(PluginWidgets, DialogWithoutTranslationStaysUntranslated) {
  cZqDialog dialog;
  dialog.LoadLanguage();
  EXPECT_FALSE(dialog.TranslatorInstalled());
  EXPECT_EQ(dialog.font().family(), "Arial");
  EXPECT_EQ(dialog.font().pointSize(), 9);
}

}  // namespace
