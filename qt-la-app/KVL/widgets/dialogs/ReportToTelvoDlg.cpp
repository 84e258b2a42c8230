#include "widgets/dialogs/ReportToTelvoDlg.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/ProductLinks.h"
#include "core/Version.h"
#include "widgets/WidgetResources.h"

namespace {

const char kProduct[] = "Sylvanter";

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const char* icon) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setIcon(QIcon(icon));
  button->setFont(QFont("Arial", 10));
  return button;
}

}  // namespace

ReportToTelvoDlg::ReportToTelvoDlg(const QString& fileName, QWidget* parent)
    : QDialog(parent), fileName_(fileName) {
  InitWidgetResources();
  setObjectName("ReportToTelvoDlg");
  resize(526, 326);
  setWindowTitle(tr("Program Crash Report"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  auto* layout = new QVBoxLayout(this);
  layout->setObjectName("verticalLayout");
  layout->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
  lbProgramName_ = new QLabel(QString(kProduct) + " " + tr("Program crashed while loading:"), this);
  lbProgramName_->setObjectName("lbProgramName");
  lbProgramName_->setFont(QFont("Arial", 12));
  layout->addWidget(lbProgramName_);
  auto* fileRow = new QHBoxLayout;
  fileRow->setObjectName("horizontalLayout");
  fileRow->setContentsMargins(25, 0, 0, 0);
  lbFileName_ = new QLabel(fileName, this);
  lbFileName_->setObjectName("lbFileName");
  lbFileName_->setFont(QFont("Arial"));
  fileRow->addWidget(lbFileName_);
  layout->addLayout(fileRow);
  layout->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
  layout->addWidget(
      MakeButton(this, "bnOK", tr("Report this issue to Telvo by e-mail"), ":/icon/res/RptIcon_Find.png"));
  layout->addWidget(
      MakeButton(this, "bnNoAndRetry", tr("Retry and load this file again"), ":/icon/res/XWT_Refresh.png"));
  layout->addWidget(MakeButton(this, "bnNoAndSkip", tr("Skip this file"), ":/icon/res/XWT_BTN_CANCEL.png"));
  QMetaObject::connectSlotsByName(this);
  adjustSize();
}

ReportToTelvoDlg::~ReportToTelvoDlg() = default;

// The name comes from the last run's settings file: an "&" or "#" in it
// must not add fields (another recipient) to the mail link.
QString ReportToTelvoDlg::EncodedFileName() const {
  return QString::fromLatin1(QUrl::toPercentEncoding(fileName_, "/\\:. _-()"));
}

QUrl ReportToTelvoDlg::ReportUrl() const {
  const QString text =
      "mailto:" + SupportMailAddress() + QString("?subject=%1 software crash report").arg(kProduct) +
      QString("&body=Automatic %1 software crash report\r\r").arg(kProduct) +
      QString("Name:\rTEL:\rModel:\rS/N:\rSoftware version: %2\rOS version:\r").arg(QRX_VERSION_TEXT) +
      QString("Description:\r\rPlease also attach your file in attachment: %3").arg(EncodedFileName());
  return QUrl(text, QUrl::TolerantMode);
}

void ReportToTelvoDlg::on_bnOK_clicked() {
  choice_ = ChoiceReport;
  // Without a mail program nothing opens; the file is skipped all the same.
  QDesktopServices::openUrl(ReportUrl());
  accept();
}

void ReportToTelvoDlg::on_bnNoAndRetry_clicked() {
  choice_ = ChoiceRetry;
  accept();
}

void ReportToTelvoDlg::on_bnNoAndSkip_clicked() {
  choice_ = ChoiceSkip;
  accept();
}
