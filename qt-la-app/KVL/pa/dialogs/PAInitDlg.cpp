#include "pa/dialogs/PAInitDlg.h"

#include <QBrush>
#include <QGraphicsScene>
#include <QIcon>
#include <QKeyEvent>
#include <QPalette>
#include <QPixmap>

#include "pa/dialogs/PaDialogResources.h"
#include "ui_PAInitDlg.h"
#include "zqplatform/Sleep.h"

PAInitDlg::PAInitDlg(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PAInitDlg>()), pause_(zqplatform::sleepMs) {
  InitPaDialogResources();
  ui_->setupUi(this);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowIcon(QIcon(":/icon/res/XRN_AP.png"));
  // No frame and no title bar: the picture is the window, and what lies
  // outside it shows the desktop.
  setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);

  scene_ = new QGraphicsScene(this);
  QGraphicsView* view = ui_->m_StartupImg;
  view->setScene(scene_);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  view->setStyleSheet("background: transparent");

  const QPixmap picture(":/image/res/Startup_KW.png");
  // Without its picture the splash keeps the form's view, so the message
  // line still lands inside the window.
  const QSize size = picture.isNull() ? view->size() : picture.size() + QSize(10, 10);
  view->resize(size);
  if (!picture.isNull()) scene_->addPixmap(picture);

  QPalette palette = ui_->m_StartupMsg->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setBrush(group, QPalette::WindowText, QBrush(Qt::black, Qt::SolidPattern));
  ui_->m_StartupMsg->setPalette(palette);
  ui_->m_StartupMsg->setGeometry(10, size.height() - 40, size.width(), 25);
}

PAInitDlg::~PAInitDlg() = default;

QString PAInitDlg::StartupText() const { return ui_->m_StartupMsg->text(); }

void PAInitDlg::SetPause(std::function<void(uint32_t)> pause) { pause_ = std::move(pause); }

void PAInitDlg::ShowStartupText(const QString& szTxt) {
  ui_->m_StartupMsg->setText(szTxt);
  // The GUI thread sleeps next, so the text is painted now or never; the
  // pause only matters while someone can read the message.
  if (!isVisible()) return;
  ui_->m_StartupMsg->repaint();
  if (pause_) pause_(MessagePauseMs);
}

void PAInitDlg::keyPressEvent(QKeyEvent* event) {
  // Start-up cannot be cancelled: Escape must not close the splash while the
  // worker still runs.
  if (event->key() == Qt::Key_Escape) {
    event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}
