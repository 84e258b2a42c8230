#include "pa/dialogs/PAAboutDlg.h"

#include <QMouseEvent>

#include "pa/dialogs/PaDialogResources.h"
#include "ui_PAAboutDlg.h"

PAAboutDlg::PAAboutDlg(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::PAAboutDlg>()) {
  InitPaDialogResources();
  ui_->setupUi(this);
  setFixedSize(size());
  // Without the customize hint Qt puts the default title-bar buttons back,
  // and off Windows a title-bar close button brings the system menu with
  // it; the Close button and a click anywhere close the box instead.
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) &
                 ~(Qt::WindowContextHelpButtonHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
  connect(ui_->pushButton, &QPushButton::clicked, this, &QWidget::close);
}

PAAboutDlg::~PAAboutDlg() = default;

void PAAboutDlg::mousePressEvent(QMouseEvent* event) {
  // The logo and the labels take no clicks, so a press on them lands here
  // as well as one on the empty area.
  event->accept();
  close();
}

void PAAboutDlg::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) ui_->retranslateUi(this);
  QDialog::changeEvent(event);
}
