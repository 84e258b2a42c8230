#include "widgets/dialogs/ZqAbout.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include "widgets/dialogs/ZqUpdateChecker.h"

namespace {

ZqAbout::TrademarkSource g_trademarks = nullptr;
constexpr int kAllTrademarkFlags = 255;

QFont arial(int points, int weight = QFont::Normal) {
  QFont font("Arial", points);
  font.setWeight(weight);
  return font;
}

}  // namespace

void ZqAbout::SetTrademarkSource(TrademarkSource source) { g_trademarks = source; }

ZqAbout::ZqAbout(QWidget* parent) : QDialog(parent, Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("ZqAbout");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(tr("About "));
  setFont(QFont("Arial"));
  resize(395, 396);

  auto* layout = new QVBoxLayout(this);
  layout->setObjectName("verticalLayout");
  layout->setSpacing(16);
  layout->setContentsMargins(16, 16, 16, 16);

  auto* logo = new QLabel(this);
  logo->setObjectName("lbLogo");
  logo->setPixmap(QPixmap(":/image/res/DovezErov.png"));
  logo->setScaledContents(true);
  logo->setFont(arial(10));
  layout->addWidget(logo);

  auto* name = new QLabel(QStringLiteral("Sylvanter/Logic Analyzer Series") + " (x64)", this);
  name->setObjectName("lbName");
  name->setFont(arial(12, QFont::Bold));
  layout->addWidget(name);

  const QString grey = "QLabel {\n    color: rgb(60, 60, 60);\n}";
  auto* texts = new QVBoxLayout;
  texts->setObjectName("verticalLayout_2");
  texts->setSpacing(4);
  auto* version = new QLabel(QString("Version %1").arg(Version), this);
  version->setObjectName("lbVersion");
  version->setFont(arial(10, QFont::Normal));
  version->setStyleSheet(grey);
  texts->addWidget(version);
  auto* rights = new QLabel(
      tr("Copyright (C) %1 Telvo Corporation. All rights reserved.").arg(QDate::currentDate().year()), this);
  rights->setObjectName("lbRights");
  rights->setFont(arial(10));
  rights->setStyleSheet(grey);
  texts->addWidget(rights);
  layout->addLayout(texts);

  auto* updateRow = new QHBoxLayout;
  updateRow->setObjectName("horizontalLayout");
  lbUpdateAvailable_ = new QLabel(this);
  lbUpdateAvailable_->setObjectName("lbUpdateAvailable");
  lbUpdateAvailable_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  lbUpdateAvailable_->setFont(arial(10));
  updateRow->addWidget(lbUpdateAvailable_);
  bnUpdate_ = new QPushButton(tr("Update"), this);
  bnUpdate_->setObjectName("bnUpdate");
  bnUpdate_->setFont(arial(10));
  updateRow->addWidget(bnUpdate_);
  layout->addLayout(updateRow);

  auto* buttonRow = new QHBoxLayout;
  buttonRow->setObjectName("horizontalLayout_2");
  buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  auto* close = new QPushButton(QIcon(":/icon/res/XWT_BTN_OK.png"), tr("Close"), this);
  close->setObjectName("bnClose");
  close->setMinimumWidth(80);
  close->setFont(arial(10));
  buttonRow->addWidget(close);
  layout->addLayout(buttonRow);

  bnUpdate_->hide();
  lbUpdateAvailable_->setText(CheckingText);

  auto* checker = new ZqUpdateChecker;
  checker->CurrentVersion = Version;
  checker->StopRequested = false;
  connect(checker, &ZqUpdateChecker::Done, this, &ZqAbout::on_UpdataCheckDone, Qt::QueuedConnection);
  connect(checker, &QThread::finished, checker, &QObject::deleteLater);
  connect(this, &ZqAbout::sig_ForceStop, checker, &ZqUpdateChecker::ForceStop);
  checker->start(QThread::InheritPriority);
  checker_ = checker;

  timer_ = new QTimer;
  connect(timer_, &QTimer::timeout, this, &ZqAbout::on_UpdateNewVersionText);
  timer_->start(500);
  lbUpdateAvailable_->hide();

  QString notice = g_trademarks ? g_trademarks(kAllTrademarkFlags) : QString();
  const QString general =
      tr("All other product and company names mentioned are trademarks or registered trademarks of their "
         "respective owners; MIPI\u00AE is a registered trademark of MIPI Alliance, Inc.");
  notice = notice.isEmpty() ? general : notice + "\n\n" + general;
  auto* trademarks = new QLabel(notice, this);
  trademarks->setObjectName("lbTrademarks");
  trademarks->setWordWrap(true);
  trademarks->setTextInteractionFlags(Qt::TextSelectableByMouse);
  trademarks->setStyleSheet("QLabel { color: rgb(120, 120, 120); font-size: 10px; }");
  layout->insertWidget(layout->count() - 1, trademarks);

  connect(bnUpdate_, &QPushButton::clicked, this, &ZqAbout::on_bnUpdate_clicked);
  connect(close, &QPushButton::clicked, this, &ZqAbout::on_bnClose_clicked);
  resize(sizeHint());
}

ZqAbout::~ZqAbout() { delete timer_; }

ZqUpdateChecker* ZqAbout::Checker() const { return checker_; }

void ZqAbout::on_UpdateNewVersionText() {
  const int base = int(sizeof(CheckingText) - 1);
  int dots = lbUpdateAvailable_->text().size() - base + 1;
  if (dots > 6) dots = 0;
  lbUpdateAvailable_->setText(QString(CheckingText) + QString(dots, '.'));
}

void ZqAbout::on_UpdataCheckDone(bool updateAvailable, const QString& version) {
  if (updateAvailable) {
    lbUpdateAvailable_->setText(tr("New update available!(%1)").arg(version));
    bnUpdate_->show();
  } else {
    lbUpdateAvailable_->setText(tr("The Software is the latest version!"));
    bnUpdate_->hide();
  }
  timer_->stop();
}

void ZqAbout::on_bnUpdate_clicked() {}

void ZqAbout::on_bnClose_clicked() {
  emit sig_ForceStop();
  close();
}
