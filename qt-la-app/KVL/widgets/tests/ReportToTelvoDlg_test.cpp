#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>

#include "ProgramFolder.h"
#include "core/ProgramConfig.h"
#include "widgets/dialogs/ReportToTelvoDlg.h"

namespace {

class MailCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  void open(const QUrl& url) { urls << url; }
};

TEST(ReportToTelvoDlg, ChoicesAndTheirDefault) {
  ReportToTelvoDlg dialog("/data/run1.KWF");
  EXPECT_EQ(dialog.windowTitle(), "Program Crash Report");
  EXPECT_EQ(dialog.findChild<QLabel*>("lbProgramName")->text(), "Sylvanter Program crashed while loading:");
  EXPECT_EQ(dialog.findChild<QLabel*>("lbFileName")->text(), "/data/run1.KWF");
  EXPECT_EQ(dialog.Choice(), ReportToTelvoDlg::ChoiceSkip);  // closing skips
  dialog.findChild<QPushButton*>("bnNoAndRetry")->click();
  EXPECT_EQ(dialog.Choice(), ReportToTelvoDlg::ChoiceRetry);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  dialog.findChild<QPushButton*>("bnNoAndSkip")->click();
  EXPECT_EQ(dialog.Choice(), ReportToTelvoDlg::ChoiceSkip);
}

TEST(ReportToTelvoDlg, ReportOpensOneMailLinkWithTheFileName) {
  ProgramFolder program;
  const QString oldFolder = ProgramConfigFolder();
  SetProgramConfigFolder(program.path());
  MailCatcher catcher;
  QDesktopServices::setUrlHandler("mailto", &catcher, "open");

  // A file name cannot add fields (recipients) to the link.
  ReportToTelvoDlg dialog("/data/a&cc=x@example.org#b.KWF");
  dialog.findChild<QPushButton*>("bnOK")->click();
  ASSERT_EQ(catcher.urls.size(), 1);
  const QUrl url = catcher.urls[0];
  EXPECT_EQ(dialog.Choice(), ReportToTelvoDlg::ChoiceReport);
  EXPECT_EQ(url.scheme(), "mailto");
  EXPECT_EQ(url.path(), "support@telvo.com");
  const QUrlQuery query(url);
  EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 2);
  EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Sylvanter software crash report");
  EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded),
            "Automatic Sylvanter software crash report\r\rName:\rTEL:\rModel:\rS/N:\rSoftware version: "
            "2.2.8\rOS version:\rDescription:\r\rPlease also attach your file in attachment: "
            "/data/a&cc=x@example.org#b.KWF");
  EXPECT_FALSE(url.hasFragment());

  // The address is a product setting; one that would add fields is refused.
  program.writeConfig(ProgramFolder::entry("SupportMailAddress", "help@example.org"));
  EXPECT_EQ(ReportToTelvoDlg("f").ReportUrl().path(), "help@example.org");
  program.writeConfig(ProgramFolder::entry("SupportMailAddress", "a@b?cc=evil@x"));
  EXPECT_EQ(ReportToTelvoDlg("f").ReportUrl().path(), "support@telvo.com");

  QDesktopServices::unsetUrlHandler("mailto");
  SetProgramConfigFolder(oldFolder);
}

}  // namespace

#include "ReportToTelvoDlg_test.moc"
