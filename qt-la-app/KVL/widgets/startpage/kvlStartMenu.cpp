#include "widgets/startpage/kvlStartMenu.h"

#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "core/pagefile/PageFileProbe.h"
#include "ui_kvlStartMenu.h"
#include "widgets/WidgetResources.h"
#include "widgets/startpage/RecentFileWidget.h"

namespace {

const QColor kBackground(201, 229, 229);
const QString kHoverRule = "QToolButton::hover { background-color: rgb(172, 202, 201);}";

}  // namespace

kvlStartMenu::kvlStartMenu(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::kvlStartMenu>()) {
  InitWidgetResources();
  ui->setupUi(this);
  setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);

  for (int i = 0; i < kRecentRows; ++i) {
    entries_[size_t(i)] = std::make_unique<RecentFileWidget>(QString());
    ui->VBoxLayout_ScrollArea->insertWidget(i, entries_[size_t(i)].get());
    connect(entries_[size_t(i)].get(), &RecentFileWidget::sig_ClickedFile, this,
            &kvlStartMenu::on_FileClicked);
  }

  connect(ui->bnAddEA, &QToolButton::clicked, this, &kvlStartMenu::on_AddEaClicked);
  connect(ui->bnAddLA, &QToolButton::clicked, this, &kvlStartMenu::on_AddLaClicked);
  connect(ui->bnAddPA, &QToolButton::clicked, this, &kvlStartMenu::on_AddPaClicked);
  connect(ui->bnOpenFile, &QToolButton::clicked, this, &kvlStartMenu::on_OpenFileClicked);
  connect(ui->bnResumeLast, &QToolButton::clicked, this, &kvlStartMenu::on_ResumeLastClicked);

  const QString plain = kHoverRule + "QToolButton {background-color: rgb(201, 229, 229);}";
  for (QToolButton* button : {ui->bnAddEA, ui->bnAddLA, ui->bnAddPA, ui->bnOpenFile, ui->bnResumeLast})
    button->setStyleSheet(plain);
  ui->bnAddLA_Live->setStyleSheet(
      kHoverRule + "QToolButton {background-color: rgb(201, 229, 229); border: 1px solid rgb(145,145,145);}");

  ui->bnAddEA->hide();
}

// The rows are owned here but sit in the scroll list; they go first so the
// list never holds a deleted row.
kvlStartMenu::~kvlStartMenu() {
  for (auto& entry : entries_) entry.reset();
}

RecentFileWidget* kvlStartMenu::Entry(int i) const {
  return i >= 0 && i < kRecentRows ? entries_[size_t(i)].get() : nullptr;
}

void kvlStartMenu::SetRecentFiles(const QStringList& files) {
  recentList_ = files;
  for (int i = 0; i < kRecentRows; ++i) {
    RecentFileWidget* entry = entries_[size_t(i)].get();
    const bool shown = i < files.size();
    if (shown) entry->SetFile(files.at(i), ProbePageFileType(files.at(i)));
    entry->setVisible(shown);
  }
  AdjustLayout();
}

void kvlStartMenu::SetLiveButtonVisible(bool visible) { ui->bnAddLA_Live->setVisible(visible); }

void kvlStartMenu::AdjustLayout() {
  double d = 1.0;
  const QScreen* screen = this->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (compact_ || (screen && screen->availableGeometry().height() < sizeHint().height())) {
    compact_ = true;
    d = 1.5;
  }
  const auto scaled = [d](int value) { return int(value / d); };
  for (QToolButton* button : {ui->bnAddEA, ui->bnAddLA, ui->bnAddPA}) button->setFixedHeight(scaled(60));
  for (QToolButton* button : {ui->bnOpenFile, ui->bnResumeLast}) button->setFixedHeight(scaled(40));
  ui->vlMain->setContentsMargins(scaled(40), scaled(30), scaled(40), scaled(30));
  ui->wdGap->setFixedHeight(scaled(15));
  ui->vlMain->setSpacing(scaled(20));
  ui->vlMainBtn->setSpacing(scaled(20));
}

void kvlStartMenu::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(rect(), kBackground);
  QWidget::paintEvent(event);
}

void kvlStartMenu::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
  QWidget::changeEvent(event);
}

void kvlStartMenu::on_FileClicked(const QString& file) {
  if (QFileInfo::exists(file)) {
    emit sig_OpenFile(file);
    return;
  }
  QMessageBox box(QMessageBox::Warning, tr("File Not Exist"),
                  tr("Do you wish to remove this index from recent file list?"));
  box.setFont(QFont("Arial", 9));
  QPushButton* yes = box.addButton(tr("Yes"), QMessageBox::AcceptRole);
  yes->setIcon(QIcon(":/icon/res/XWT_BTN_CANCEL.png"));
  yes->setFont(QFont("Arial", 9));
  QPushButton* no = box.addButton(tr("No"), QMessageBox::RejectRole);
  no->setIcon(QIcon(":/icon/res/XWT_BTN_DEFAULT.png"));
  no->setFont(QFont("Arial", 9));
  box.exec();
  if (box.clickedButton() != yes) return;

  QStringList edited = recentList_;
  const QObject* from = sender();
  for (int i = 0; i < kRecentRows && i < edited.size(); ++i) {
    if (entries_[size_t(i)].get() == from) {
      edited.removeAt(i);
      break;
    }
  }
  emit sig_UpdateRecentList(edited);
}

void kvlStartMenu::EmitNewPage(void (kvlStartMenu::*signal)()) {
  if (busy_) return;
  busy_ = true;
  // The main window makes the page inside this emission; its wait dialog
  // lets a second click through, which must not make a second page.
  emit(this->*signal)();
  busy_ = false;
}

void kvlStartMenu::on_AddLaClicked(bool) { EmitNewPage(&kvlStartMenu::sig_AddLA); }

void kvlStartMenu::on_AddEaClicked(bool) { EmitNewPage(&kvlStartMenu::sig_AddEA); }

void kvlStartMenu::on_bnAddLA_Live_clicked() { EmitNewPage(&kvlStartMenu::sig_AddLA_Live); }

void kvlStartMenu::on_AddPaClicked(bool) { EmitNewPage(&kvlStartMenu::sig_AddPA); }

void kvlStartMenu::on_OpenFileClicked(bool) { emit sig_SelectFile(); }

void kvlStartMenu::on_ResumeLastClicked() { emit sig_ResumeLast(); }
