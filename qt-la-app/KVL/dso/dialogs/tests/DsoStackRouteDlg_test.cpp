#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

#include "dso/dialogs/DsoActivityDlg.h"
#include "dso/dialogs/DsoStackRouteDlg.h"
#include "dso/dialogs/tests/DsoDialogTestBench.h"
#include "dso/link/DsoCommandLog.h"

namespace {

using DsoStackV2::DsoActivityDlg;
using DsoStackV2::DsoStackRouteDlg;

class DsoStackRouteDlgTest : public DsoDialogTestBench {
 protected:
  template <class T>
  static T* child(QWidget& dialog, const char* name) {
    T* widget = dialog.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  static DsoOpenSettings context(int brand) {
    DsoOpenSettings settings;
    settings.brand = brand;
    return settings;
  }
  static int execClickingOk(DsoStackRouteDlg& dialog) {
    ClickWhenModalShown("okButton");
    return dialog.exec();
  }
};

TEST_F(DsoStackRouteDlgTest, TheEnvironmentLocksTheRoute) {
  ::setenv("ZIZIDEROV_DSO_STACK_V2", "0", 1);
  ResetDsoStackRouteForTest();
  QSettings().remove("DsoStack/UseV2");
  DsoStackRouteDlg dialog;
  EXPECT_FALSE(child<QRadioButton>(dialog, "rdLegacy")->isEnabled());
  EXPECT_FALSE(child<QRadioButton>(dialog, "rdV2")->isEnabled());
  EXPECT_TRUE(child<QRadioButton>(dialog, "rdLegacy")->isChecked());
  EXPECT_TRUE(child<QLabel>(dialog, "lbNote")
                  ->text()
                  .contains("set by the ZIZIDEROV_DSO_STACK_V2 environment variable"));
  child<QRadioButton>(dialog, "rdV2")->setChecked(true);  // as if it could be clicked
  EXPECT_EQ(execClickingOk(dialog), QDialog::Rejected);
  EXPECT_FALSE(dialog.RouteChanged());
  EXPECT_FALSE(QSettings().contains("DsoStack/UseV2"));
}

TEST_F(DsoStackRouteDlgTest, SwitchingShowsTheNoteAndOkStoresOnlyAChange) {
  UseRoute(false);
  {
    DsoStackRouteDlg dialog;
    auto* note = child<QLabel>(dialog, "lbNote");
    EXPECT_TRUE(note->text().isEmpty());
    QTest::mouseClick(child<QRadioButton>(dialog, "rdV2"), Qt::LeftButton);
    EXPECT_EQ(note->text(),
              "<span style='color:#a04000'>Switching the stack method disconnects the current DSO.</span>");
    QTest::mouseClick(child<QRadioButton>(dialog, "rdLegacy"), Qt::LeftButton);
    EXPECT_TRUE(note->text().isEmpty());
    EXPECT_EQ(execClickingOk(dialog), QDialog::Accepted);
    EXPECT_FALSE(dialog.RouteChanged());
    EXPECT_FALSE(UseDsoStackV2());
  }
  DsoStackRouteDlg dialog;
  QTest::mouseClick(child<QRadioButton>(dialog, "rdV2"), Qt::LeftButton);
  EXPECT_EQ(execClickingOk(dialog), QDialog::Accepted);
  EXPECT_TRUE(dialog.RouteChanged());
  EXPECT_TRUE(UseDsoStackV2());
  EXPECT_TRUE(QSettings().value("DsoStack/UseV2").toBool());
}

TEST_F(DsoStackRouteDlgTest, ModelLinesAndVisaRuntimesFollowTheBrand) {
  struct Case {
    int brand;
    bool modelLines;
    bool visa;
  };
  const Case cases[] = {{0, false, false}, {1, false, false}, {6, false, true},
                        {8, true, true},   {5, true, true},   {3, false, true}};
  for (const Case& c : cases) {
    DsoStackRouteDlg dialog;
    dialog.SetContext(context(c.brand));
    EXPECT_EQ(!child<QComboBox>(dialog, "cbVariant")->isHidden(), c.modelLines) << c.brand;
    EXPECT_EQ(!child<QLabel>(dialog, "lbVariantCaption")->isHidden(), c.modelLines) << c.brand;
    auto* visa = child<QComboBox>(dialog, "cbVisa");
    EXPECT_EQ(visa->isEnabled(), c.visa) << c.brand;
    if (!c.visa) {
      ASSERT_EQ(visa->count(), 1);
      EXPECT_EQ(visa->itemText(0), "not applicable for this brand");
    } else {
      EXPECT_EQ(visa->count(), 7);
      EXPECT_EQ(visa->currentIndex(), 0);
    }
  }
}

TEST_F(DsoStackRouteDlgTest, StoredChoicesAreSelectedAndChangesStoredAtOnce) {
  StoreVisaLibrary(2, "AGVISA32.DLL");
  StoreVisaLibrary(5, "myvisa.dll");
  StoreVariant(8, 4);
  {
    DsoStackRouteDlg dialog;
    dialog.SetContext(context(2));
    EXPECT_EQ(child<QComboBox>(dialog, "cbVisa")->currentData().toString(), "agvisa32.dll");
  }
  {
    DsoStackRouteDlg dialog;
    dialog.SetContext(context(5));
    auto* visa = child<QComboBox>(dialog, "cbVisa");
    EXPECT_EQ(visa->count(), 8);
    EXPECT_EQ(visa->currentIndex(), 7);
    EXPECT_EQ(visa->currentText(), "myvisa.dll");
    EXPECT_EQ(visa->currentData().toString(), "myvisa.dll");
    visa->setCurrentIndex(0);
    EXPECT_FALSE(QSettings().contains("DsoStack/VisaLibrary/5"));
  }
  DsoStackRouteDlg dialog;
  dialog.SetContext(context(8));
  auto* variant = child<QComboBox>(dialog, "cbVariant");
  EXPECT_EQ(variant->currentData().toInt(), 4);
  EXPECT_EQ(StoredVariant(8), 4);  // filling stores nothing
  variant->setCurrentIndex(variant->findData(3));
  EXPECT_EQ(StoredVariant(8), 3);
}

TEST_F(DsoStackRouteDlgTest, RuntimesNotFoundAreMarked) {
  TempDir empty;
  SetVisaLibraryFolder(empty.path());
  DsoStackRouteDlg dialog;
  dialog.SetContext(context(8));
  auto* visa = child<QComboBox>(dialog, "cbVisa");
  EXPECT_EQ(visa->itemText(0), "Automatic (brand default)");
  for (int i = 1; i < 7; ++i) EXPECT_TRUE(visa->itemText(i).endsWith("(not installed)")) << i;
  EXPECT_EQ(visa->itemText(1), "NI-VISA  -  nivisa64.dll (not installed)");
  // Chosen anyway, its first name is stored.
  visa->setCurrentIndex(1);
  EXPECT_EQ(StoredVisaLibrary(8), "nivisa64.dll");
}

TEST_F(DsoStackRouteDlgTest, CommandLogCountClearAndSwitch) {
  DsoCommandLog& log = DsoCommandLog::Instance();
  log.Clear();
  {
    DsoStackRouteDlg dialog;
    EXPECT_EQ(child<QLabel>(dialog, "lbLogCount")->text(), "No entries");
    EXPECT_FALSE(child<QPushButton>(dialog, "bnLogClear")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog, "bnLogExport")->isEnabled());
  }
  log.LogNote("test", "one");
  log.LogNote("test", "two");
  DsoStackRouteDlg dialog;
  EXPECT_EQ(child<QLabel>(dialog, "lbLogCount")->text(), "2 entries");
  EXPECT_TRUE(child<QCheckBox>(dialog, "ckLogEnabled")->isChecked());
  QTest::mouseClick(child<QPushButton>(dialog, "bnLogClear"), Qt::LeftButton);
  EXPECT_EQ(log.Count(), 0);
  EXPECT_EQ(child<QLabel>(dialog, "lbLogCount")->text(), "No entries");
  QTest::mouseClick(child<QCheckBox>(dialog, "ckLogEnabled"), Qt::LeftButton);
  EXPECT_FALSE(log.IsEnabled());
  EXPECT_FALSE(QSettings().value("DsoStack/LogEnabled").toBool());
}

TEST_F(DsoStackRouteDlgTest, TheActivityMonitorOpensOnce) {
  DsoStackRouteDlg dialog;
  QTest::mouseClick(child<QPushButton>(dialog, "bnActivity"), Qt::LeftButton);
  QTest::mouseClick(child<QPushButton>(dialog, "bnActivity"), Qt::LeftButton);
  const QList<DsoActivityDlg*> monitors = dialog.findChildren<DsoActivityDlg*>();
  ASSERT_EQ(monitors.size(), 1);
  EXPECT_EQ(monitors.first()->objectName(), "DsoActivityMonitor");
  EXPECT_TRUE(monitors.first()->isVisible());
  EXPECT_TRUE(monitors.first()->testAttribute(Qt::WA_DeleteOnClose));
}

TEST_F(DsoStackRouteDlgTest, TheFlowEditorOpensOnTheContextBrandOrTektronix) {
  struct Case {
    int brand;
    const char* shown;
  };
  const Case cases[] = {{5, "Keysight"}, {3, "GwInstek"}, {1, "Tektronix"}, {0, "Tektronix"}};
  for (const Case& c : cases) {
    DsoStackRouteDlg dialog;
    dialog.SetContext(context(c.brand));
    QString title;
    QString brand;
    WhenModalShown([&](QWidget* editor) {
      title = editor->windowTitle();
      brand = editor->findChild<QComboBox*>("cbBrand")->currentText();
      // A model line chosen in the editor is stored at once and shown here.
      if (auto* variant = editor->findChild<QComboBox*>("cbVariant"); variant && variant->count() > 2)
        variant->setCurrentIndex(2);
      QTest::mouseClick(editor->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    });
    auto* button = child<QPushButton>(dialog, "bnFlowEditor");
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(title, "VISA Flow Editor") << c.brand;
    EXPECT_EQ(brand, c.shown) << c.brand;
    if (c.brand == 5) {
      EXPECT_NE(StoredVariant(5), 0);
      EXPECT_EQ(child<QComboBox>(dialog, "cbVariant")->currentData().toInt(), StoredVariant(5));
    }
  }
}

}  // namespace
