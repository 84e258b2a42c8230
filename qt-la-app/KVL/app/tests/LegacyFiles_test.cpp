// Legacy LAW files reach the main window by the open command and by drag
// and drop: each is converted into the page file beside it, which opens as
// an LA page; an existing page file is replaced only after the question,
// and a file that cannot be converted is reported and opens nothing.
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include "ModalDriver.h"
#include "app/tests/PageWindowFixture.h"
#include "device/wfm/WfmDataStore.h"
#include "la/files/tests/LawFixtures.h"
#include "la/page/LaSubWindow.h"
#include "la/waveform/WaveformArea.h"

namespace {

class LegacyFilesTest : public PageWindowTest {
 protected:
  QString Copy(const QString& fixture, const QString& name) {
    const QString path = files.file(name);
    EXPECT_TRUE(QFile::copy(LawFixtures::Get().Path(fixture), path));
    return path;
  }
  LaSubWindow* activeLa() const { return qobject_cast<LaSubWindow*>(activePage()); }
  TempDir files;
};

TEST_F(LegacyFilesTest, OpenCommandConvertsAndOpensTheLawFile) {
  ASSERT_TRUE(LawFixtures::Get().Ok());
  const QString law = Copy("v302_e4.law", "capture.LAW");
  const QStringList box = answerBox([&] { window->slot_actionOpenSelFile_triggered(law); });
  EXPECT_TRUE(box.isEmpty()) << box.join(" | ").toStdString();
  LaSubWindow* page = activeLa();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->FilePath().endsWith("capture.KWF")) << page->FilePath().toStdString();
  EXPECT_TRUE(QFile::exists(files.file("capture.KWF")));
  EXPECT_EQ(page->Waveform()->LabelCount(), 4);
  EXPECT_EQ(page->Waveform()->DataStore()->Count(), 3);
}

TEST_F(LegacyFilesTest, ADroppedLawFileOpensAsAPage) {
  ASSERT_TRUE(LawFixtures::Get().Ok());
  const QString law = Copy("v200_e3.law", "dropped.law");
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(law)});
  // A drop follows an accepted enter, as a real drag delivers it.
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  const QStringList box = answerBox([&] { QApplication::sendEvent(window.get(), &drop); });
  EXPECT_TRUE(box.isEmpty()) << box.join(" | ").toStdString();
  EXPECT_TRUE(QFile::exists(files.file("dropped.KWF")));
  EXPECT_EQ(window->PageCount(), 1);
  LaSubWindow* page = activeLa();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->FilePath().endsWith("dropped.KWF"));
  EXPECT_EQ(page->Waveform()->LabelCount(), 3);
}

TEST_F(LegacyFilesTest, AnExistingPageFileIsReplacedOnlyAfterTheQuestion) {
  ASSERT_TRUE(LawFixtures::Get().Ok());
  const QString law = Copy("v302_e0.law", "again.law");
  QFile earlier(files.file("again.KWF"));
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  earlier.write("kept");
  earlier.close();
  // answerBox presses the first button: Yes would replace, so answer Cancel.
  QStringList seen;
  WhenModalShown([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    seen << box->windowTitle() << box->text();
    FindButton(box, "Cancel")->click();
  });
  window->slot_actionOpenSelFile_triggered(law);
  ASSERT_EQ(seen.size(), 2);
  EXPECT_EQ(seen[0], "File Exists");
  EXPECT_EQ(seen[1], files.file("again.KWF") + " already exists, do you wish to overwrite?");
  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  EXPECT_EQ(earlier.readAll(), QByteArray("kept"));
  EXPECT_EQ(activeLa(), nullptr);
}

TEST_F(LegacyFilesTest, AFileThatCannotBeConvertedIsReportedAndOpensNothing) {
  ASSERT_TRUE(LawFixtures::Get().Ok());
  const QString law = Copy("v303.law", "bad.law");
  const QStringList box = answerBox([&] { window->slot_actionOpenSelFile_triggered(law); });
  ASSERT_EQ(box.size(), 3);
  EXPECT_EQ(box[1], "Open LAW File");
  EXPECT_TRUE(box[2].startsWith("The file is not a LAW file of a known version")) << box[2].toStdString();
  EXPECT_EQ(activeLa(), nullptr);
  EXPECT_FALSE(QFile::exists(files.file("bad.KWF")));
}

}  // namespace
