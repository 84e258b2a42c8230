#include "pa/framework/cCommonFilterDlg.h"
#include "pa/framework/PAFilterWidgetText.h"
#include "pa/framework/cCommonSetDlg.h"
#include "widgets/ZqSpinBox.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

namespace {

struct Filter : cCommonFilterDlg {
  void FilterApply() override {}
  void FilterClear() override {}
  void FilterUpdate2UI() override {}
};

struct Settings : cCommonSetDlg {
  void SettingOK() override { ++oks; }
  void SettingDefault() override { ++defaults; }
  int oks = 0, defaults = 0;
};

// A form with one input of each kind, nested one level down.
struct Form {
  Form() {
    auto* inner = new QWidget(&root);
    auto* layout = new QVBoxLayout(inner);
    layout->addWidget(edit = new QLineEdit);
    layout->addWidget(radio = new QRadioButton("r"));
    layout->addWidget(combo = new QComboBox);
    combo->addItems({"a", "b"});
    layout->addWidget(check = new QCheckBox("c"));
    layout->addWidget(spin = new QSpinBox);
    layout->addWidget(zqSpin = new ZqSpinBox);
    layout->addWidget(group = new QGroupBox("g"));
    group->setCheckable(true);
  }
  QWidget root;
  QLineEdit* edit;
  QRadioButton* radio;
  QComboBox* combo;
  QCheckBox* check;
  QSpinBox* spin;
  ZqSpinBox* zqSpin;
  QGroupBox* group;
};

TEST(cCommonWidgetChange, WatchesThePlainInputs) {
  struct Case {
    const char* what;
    std::function<void(Form&)> edit;
    bool noticed;
  } const cases[] = {
      {"line edit typed", [](Form& f) { QTest::keyClicks(f.edit, "x"); }, true},
      {"line edit set by program", [](Form& f) { f.edit->setText("y"); }, false},
      {"radio clicked", [](Form& f) { f.radio->click(); }, true},
      {"combo index", [](Form& f) { f.combo->setCurrentIndex(1); }, true},
      {"check box", [](Form& f) { f.check->setChecked(true); }, true},
      {"spin box", [](Form& f) { f.spin->setValue(5); }, true},
      {"ZqSpinBox", [](Form& f) { f.zqSpin->setValue(5); }, false},
      {"group box", [](Form& f) { f.group->setChecked(false); }, false},
  };
  for (const auto& c : cases) {
    Form form;
    Filter watcher;
    watcher.ConnectChildWidgets(&form.root);
    EXPECT_EQ(watcher.root, &form.root);
    c.edit(form);
    EXPECT_EQ(watcher.changed, c.noticed ? 1 : 0) << c.what;
    EXPECT_EQ(watcher.changed2, c.noticed ? 1 : 0) << c.what;
  }
}

TEST(cCommonFilterDlg, ClearResetsThePlainInputs) {
  Form form;
  form.edit->setText("abc");
  form.radio->setChecked(true);
  form.combo->setCurrentIndex(1);
  form.check->setChecked(true);
  form.spin->setValue(7);
  form.zqSpin->setValue(9);
  form.group->setChecked(true);
  Filter filter;
  filter.ClearChildWidgets(&form.root);
  EXPECT_TRUE(form.edit->text().isEmpty());
  EXPECT_FALSE(form.radio->isChecked());
  EXPECT_EQ(form.combo->currentIndex(), 0);
  EXPECT_FALSE(form.check->isChecked());
  EXPECT_EQ(form.spin->value(), 7);
  EXPECT_EQ(form.zqSpin->value(), 9);
  EXPECT_FALSE(form.group->isChecked());
  EXPECT_EQ(filter.changed, 0);
}

TEST(cCommonSetDlg, SlotsReachThePage) {
  Settings page;
  ASSERT_NE(page.thresholdWidget, nullptr);
  QMetaObject::invokeMethod(&page, "SettingOK");
  QMetaObject::invokeMethod(&page, "SettingDefault");
  QMetaObject::invokeMethod(&page, "SettingCancel");
  EXPECT_EQ(page.oks, 1);
  EXPECT_EQ(page.defaults, 1);
}

TEST(PAFilterWidgetText, EtherTypeQuickSelect) {
  QComboBox box;
  QLineEdit edit;
  FillValueComboBox(&box, &edit);
  ASSERT_EQ(box.count(), 21);
  EXPECT_EQ(box.itemText(0), "Quick select...");
  EXPECT_EQ(box.itemText(3), "IPv6 (0x86DD)");
  EXPECT_EQ(box.itemText(20), "Loopback (ECTP) (0x9000)");
  struct Case {
    const char* typed;
    const char* selected;
  } const cases[] = {
      {"0x86dd", "IPv6 (0x86DD)"}, {"8,100", "VLAN (802.1Q)"},  {"88 F7", "gPTP / PTP (IEEE 1588)"},
      {"xyz", "Quick select..."},  {"1234", "Quick select..."}, {"", "Quick select..."},
      {"0X0806", "ARP (0x0806)"},
  };
  for (const auto& c : cases) {
    edit.clear();
    QTest::keyClicks(&edit, c.typed);
    EXPECT_TRUE(box.currentText().startsWith(c.selected))
        << c.typed << " -> " << box.currentText().toStdString();
    EXPECT_EQ(edit.text(), c.typed);
  }
  edit.setText("abc");
  box.setCurrentIndex(2);
  emit box.activated(0);
  EXPECT_EQ(edit.text(), "abc");
  emit box.activated(2);
  EXPECT_EQ(edit.text(), "0806");
  EXPECT_EQ(box.currentIndex(), 2);
}

TEST(PAFilterWidgetText, ExpressionEditorAndResult) {
  QLineEdit edit;
  SetupFilterExpressionEdit(&edit);
  EXPECT_EQ(edit.placeholderText(), "e.g. eth.type == 0x22F0 && !(avtp.subtype == 2)");
  EXPECT_TRUE(edit.toolTip().contains("\n\nFields:\n"));

  QLabel label;
  label.setText("old");
  ShowFilterExpressionError(&label, "", true, "");
  EXPECT_TRUE(label.text().isEmpty());
  EXPECT_TRUE(label.styleSheet().isEmpty());
  ShowFilterExpressionError(&label, "eth.type == 1", true, "");
  EXPECT_EQ(label.text(), "Applied.");
  EXPECT_EQ(label.styleSheet(), "color: #2E7D32;");
  ShowFilterExpressionError(&label, "eth.typ", false, "unknown field");
  EXPECT_EQ(label.text(), "Not applied: unknown field");
  EXPECT_EQ(label.styleSheet(), "color: #C62828;");

  int low = 9, high = 3;
  OrderRange(&low, &high);
  EXPECT_EQ(low, 3);
  EXPECT_EQ(high, 9);
  QWidget slider;
  SetSliderStyle(&slider, false);
  EXPECT_TRUE(slider.styleSheet().startsWith("QSlider::groove:horizontal"));
  SetSliderStyle(&slider, true);
  EXPECT_TRUE(slider.styleSheet().isEmpty());
}

}  // namespace
