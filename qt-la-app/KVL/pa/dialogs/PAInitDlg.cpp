#include "pa/dialogs/PAInitDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

PAInitDlg::PAInitDlg(QWidget* parent) : QDialog(parent) {
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFont(QFont("Arial", 9));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  layout->setSpacing(10);
  auto* heading = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setPixmap(QApplication::windowIcon().pixmap(48, 48));
  heading->addWidget(icon);
  auto* product = new QLabel(QCoreApplication::applicationName(), this);
  product->setObjectName("lbProduct");
  product->setFont(QFont("Arial", 14, QFont::Bold));
  heading->addWidget(product, 1);
  layout->addLayout(heading);
  text_ = new QLabel(tr("Starting..."), this);
  text_->setObjectName("lbStartupText");
  text_->setMinimumWidth(320);
  layout->addWidget(text_);
  auto* busy = new QProgressBar(this);
  busy->setRange(0, 0);  // no known end: a moving bar
  busy->setTextVisible(false);
  layout->addWidget(busy);
}

QString PAInitDlg::StartupText() const { return text_->text(); }

void PAInitDlg::ShowStartupText(const QString& text) { text_->setText(text); }
