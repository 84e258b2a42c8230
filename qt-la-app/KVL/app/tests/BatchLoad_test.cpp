// The batch converter's page-file loader puts LA files into the LA page
// and PA files into the PA page it holds, and refuses PX files and files
// that are not page files.
#include <QMdiSubWindow>

#include "app/tests/PageWindowFixture.h"
#include "core/pagefile/PageFileHeader.h"
#include "core/pagefile/PageFileWriter.h"
#include "core/pagefile/zQDataStream.h"
#include "la/page/LaSubWindow.h"
#include "pa/page/PASubWindow.h"
#include "pages/PageKindRegistry.h"

namespace {

class BatchLoadTest : public PageWindowTest {
 protected:
  QMdiSubWindow* Holder(int kind) {
    auto* sub = new QMdiSubWindow();
    sub->setWidget(PageKindRegistry::Instance().Create(kind, window.get()));
    holders.emplace_back(sub);
    return sub;
  }
  QMdiSubWindow* subOf(VirtualSubWindow* page) const {
    for (QMdiSubWindow* sub : window->mdiArea()->subWindowList())
      if (sub->widget() == page) return sub;
    return nullptr;
  }
  std::vector<std::unique_ptr<QMdiSubWindow>> holders;
  TempDir files;
};

TEST_F(BatchLoadTest, EachKindGoesToItsPage) {
  window->onAddLA_triggered();
  auto* la = qobject_cast<LaSubWindow*>(window->PageAt(0));
  ASSERT_NE(la, nullptr);
  la->GenerateDemoCapture(5000, 3);
  const QString laFile = files.file("la.KWF");
  ASSERT_TRUE(window->RunSaveJob(la, laFile, subOf(la), QString()));
  const qint64 samples = la->SampleCount();
  ASSERT_GT(samples, 0);
  window->onAddPA_triggered();
  auto* pa = qobject_cast<PASubWindow*>(window->PageAt(1));
  ASSERT_NE(pa, nullptr);
  pa->AddRecord(0, {"1", "10 ns", "Write", "0x5A"});
  const QString paFile = files.file("pa.KWF");
  ASSERT_TRUE(window->RunSaveJob(pa, paFile, subOf(pa), QString()));
  PageFileHeader px;
  px.pageKind = PageFileHeader::kZiziderov;
  const QString pxFile = files.file("px.KWF");
  ASSERT_TRUE(PageFileWriter::Write(pxFile, px, true, [](zQDataStream& s) {
    s << qint32(1);
    return true;
  }));
  QFile junk(files.file("junk.KWF"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a page file");
  junk.close();

  QMdiSubWindow* laHolder = Holder(1);
  QMdiSubWindow* paHolder = Holder(2);
  const int pages = window->PageCount();
  EXPECT_EQ(window->BatchLoadPageFile(laFile, laHolder, paHolder), 1);
  EXPECT_EQ(qobject_cast<LaSubWindow*>(laHolder->widget())->SampleCount(), samples);
  EXPECT_EQ(window->BatchLoadPageFile(paFile, laHolder, paHolder), 2);
  EXPECT_EQ(qobject_cast<PASubWindow*>(paHolder->widget())->MainRecordCount(), 1);
  EXPECT_EQ(window->BatchLoadPageFile(pxFile, laHolder, paHolder), 0);
  EXPECT_EQ(window->BatchLoadPageFile(files.file("junk.KWF"), laHolder, paHolder), 0);
  EXPECT_EQ(window->BatchLoadPageFile(files.file("missing.KWF"), laHolder, paHolder), 0);
  EXPECT_EQ(window->PageCount(), pages) << "no page is added";
}

}  // namespace
