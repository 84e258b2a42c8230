// File > Import in the main window: the wizard converts a foreign capture
// into a page file beside it, which opens as an LA page; demo mode refuses
// the command, and a cancelled wizard opens nothing.
#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "ModalDriver.h"
#include "app/tests/PageWindowFixture.h"
#include "device/wfm/WfmDataStore.h"
#include "la/import/ZqImportWizardDlg.h"
#include "la/page/LaSubWindow.h"
#include "la/waveform/WaveformArea.h"

namespace {

const QByteArray kAgilent =
    "COLUMN \"t\" TIME EXPONENT=-9\nCOLUMN \"D\" VALUE HEX WIDTH_BITS=8\nCOLUMN \"C\" VALUE BIN "
    "WIDTH_BITS=1\n"
    "TIME_SOURCE PERIOD=1e-9\nNUM_ROWS=3\nHEADER_END\n0,1A,1\n5,2B,0\n7,3C,1\n";

class ImportCommandTest : public PageWindowTest {
 protected:
  QAction* importAction() {
    for (QAction* a : window->findChildren<QAction*>())
      if (a->text() == "&Import...") return a;
    return nullptr;
  }
  QString source(const QString& name, const QByteArray& text) {
    const QString path = files.file(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return path;
  }
  TempDir files;
};

TEST_F(ImportCommandTest, TheFileMenuImportsAnAgilentCaptureAsAPage) {
  window->deviceManager()->DemoMode = false;
  QAction* action = importAction();
  ASSERT_NE(action, nullptr);
  const QString csv = source("run.01.csv", kAgilent);
  bool driven = false;
  WhenModalShown([&](QWidget* modal) {
    auto* wizard = qobject_cast<ZqImportWizardDlg*>(modal);
    if (!wizard) {
      modal->close();
      return;
    }
    driven = true;
    wizard->findChild<QComboBox*>("cbFileName")->setEditText(csv);
    wizard->findChild<QListWidget*>("ltFileFormat")->setCurrentRow(0);
    QTest::mouseClick(wizard->findChild<QPushButton*>("bnNext"), Qt::LeftButton);
  });
  const QStringList box = answerBox([&] { action->trigger(); });
  EXPECT_TRUE(driven);
  EXPECT_TRUE(box.isEmpty()) << box.join(" | ").toStdString();
  auto* page = qobject_cast<LaSubWindow*>(activePage());
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->FilePath().endsWith("run.01.KWF")) << page->FilePath().toStdString();
  EXPECT_EQ(page->Waveform()->LabelCount(), 2);
  EXPECT_EQ(page->Waveform()->DataStore()->Count(), 3);
  EXPECT_EQ(page->Waveform()->DataStore()->TimeStampAt(2), 7000u);
}

TEST_F(ImportCommandTest, DemoModeRefusesAndCancelOpensNothing) {
  window->deviceManager()->DemoMode = true;
  const QStringList box = answerBox([&] { importAction()->trigger(); });
  ASSERT_EQ(box.size(), 3);
  EXPECT_EQ(box[1], "Demo Mode");
  EXPECT_EQ(box[2], "Import function is not supported in Demo mode!");

  window->deviceManager()->DemoMode = false;
  ClickWhenModalShown("bnCancel");
  importAction()->trigger();
  EXPECT_EQ(window->PageCount(), 0);
}

}  // namespace
