#include "PAInitDlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

PAInitDlg::PAInitDlg(QWidget* parent) : QDialog(parent) {
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFont(QFont("Arial", 9));
  auto* layout = new QVBoxLayout(this);
  text_ = new QLabel(this);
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
