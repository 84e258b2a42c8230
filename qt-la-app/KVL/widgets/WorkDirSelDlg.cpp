#include "widgets/WorkDirSelDlg.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStorageInfo>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/PathUtil.h"
#include "core/ProgramConfig.h"
#include "core/WorkDirectories.h"
#include "widgets/WindowUtil.h"
#include "widgets/WorkingDirectorySelection.h"

namespace {

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, const char* icon) {
  auto* b = new QPushButton(QIcon(icon), text, parent);
  b->setObjectName(name);
  b->setMinimumWidth(80);
  return b;
}

QPushButton* boxButton(QMessageBox& box, const QString& text, const char* icon,
                       QMessageBox::ButtonRole role) {
  auto* b = new QPushButton(QIcon(icon), text);
  b->setFont(QFont("Arial", 9));
  box.addButton(b, role);
  return b;
}

}  // namespace

WorkDirSelDlg::WorkDirSelDlg(const QString& initialPath, QWidget* parent) : QDialog(parent) {
  setObjectName("WorkDirSelDlg");
  resize(388, 376);
  QFont dialogFont = font();
  dialogFont.setFamily("Arial");
  setFont(dialogFont);
  setWindowTitle(tr("Working Directory Settings"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  const QFont arial10("Arial", 10);

  auto* v = new QVBoxLayout(this);
  v->setObjectName("vBoxLayout");
  auto* caption = new QLabel(tr("Working Directory"), this);
  caption->setObjectName("label");
  caption->setFont(arial10);
  v->addWidget(caption);

  auto* pathRow = new QHBoxLayout;
  pathRow->setObjectName("horizontalLayout");
  enWorkDir_ = new QLineEdit(this);
  enWorkDir_->setObjectName("enWorkDir");
  enWorkDir_->setFont(arial10);
  bnBrowse_ = new QToolButton(this);
  bnBrowse_->setObjectName("bnBrowse");
  bnBrowse_->setText("...");
  // Without the icon the button shows its text.
  if (QFile::exists(":/icon/res/FileBrowse32.png")) bnBrowse_->setIcon(QIcon(":/icon/res/FileBrowse32.png"));
  bnBrowse_->setFont(arial10);
  pathRow->addWidget(enWorkDir_);
  pathRow->addWidget(bnBrowse_);
  v->addLayout(pathRow);

  auto* group = new QGroupBox(tr("Disk Free Space"), this);
  group->setObjectName("gbDiskInfo");
  group->setFont(arial10);
  group->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->setObjectName("gbDiskInfoLayout");
  auto* scroll = new QScrollArea(group);
  scroll->setObjectName("saDiskInfo");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  scroll->setMaximumHeight(100);
  wdDiskInfoContent_ = new QWidget;
  wdDiskInfoContent_->setObjectName("wdDiskInfoContent");
  vboxDiskInfo_ = new QVBoxLayout(wdDiskInfoContent_);
  vboxDiskInfo_->setObjectName("vboxDiskInfo");
  scroll->setWidget(wdDiskInfoContent_);
  groupLayout->addWidget(scroll);
  v->addWidget(group);
  v->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

  tempCaption_ = new QLabel(tr("Software temporary directory"), this);
  tempCaption_->setObjectName("label_6");
  tempCaption_->setFont(arial10);
  v->addWidget(tempCaption_);
  auto* tempRow = new QHBoxLayout;
  tempRow->setObjectName("horizontalLayout_2");
  tempRow->setContentsMargins(20, 0, 0, 0);
  lbTempDir_ = new QLabel(this);
  lbTempDir_->setObjectName("lbTempDir");
  lbTempDir_->setFont(arial10);
  tempRow->addWidget(lbTempDir_);
  v->addLayout(tempRow);
  v->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

  auto* buttons = new QHBoxLayout;
  buttons->setObjectName("horizontalLayout_3");
  QPushButton* bnDefault = makeButton(this, "bnDefault", tr("Default"), ":/icon/res/XWT_BTN_DEFAULT.png");
  QPushButton* bnOK = makeButton(this, "bnOK", tr("OK"), ":/icon/res/XWT_BTN_OK.png");
  QPushButton* bnCancel = makeButton(this, "bnCancel", tr("Cancel"), ":/icon/res/XWT_BTN_CANCEL.png");
  for (QPushButton* b : {bnDefault, bnOK, bnCancel}) b->setFont(arial10);
  buttons->addWidget(bnDefault);
  buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  buttons->addWidget(bnOK);
  buttons->addWidget(bnCancel);
  v->addLayout(buttons);
  QMetaObject::connectSlotsByName(this);

  enWorkDir_->setText(initialPath.isEmpty() ? DefaultFolder() : initialPath);
  tempCaption_->hide();
  lbTempDir_->hide();
  connect(enWorkDir_, &QLineEdit::textEdited, this, [this] { UpdateTempDirLabel(); });
  UpdateTempDirLabel();
  AddDiskInfo();
}

QString WorkDirSelDlg::DefaultFolder() { return DefaultWorkingDirectory(); }

void WorkDirSelDlg::UpdateTempDirLabel() {
  lbTempDir_->setText(NormalizePath(enWorkDir_->text() + "/Temp/"));
}

void WorkDirSelDlg::AddDiskInfo() { AddDiskSpaceBars(vboxDiskInfo_, wdDiskInfoContent_, QFont("Arial", 9)); }

void WorkDirSelDlg::on_bnBrowse_clicked() {
  const QString chosen = NormalizePath(QFileDialog::getExistingDirectory(
      this, tr("Select Working Directory"), enWorkDir_->text(), QFileDialog::ShowDirsOnly));
  if (!chosen.isEmpty()) TakeBrowsedFolder(chosen, QStorageInfo(chosen).fileSystemType());
  UpdateTempDirLabel();
}

void WorkDirSelDlg::TakeBrowsedFolder(const QString& folder, const QByteArray& fileSystemType) {
  QString path = folder;
  if (!path.endsWith('/') && !path.endsWith('\\')) path += '/';
  if (IsNetworkFileSystemType(fileSystemType)) {
    QMessageBox box(QMessageBox::Warning, tr("Working Directory Select"),
                    tr("The selected directory is not in local HDD, do you wish to continue?"),
                    QMessageBox::NoButton, this);
    QPushButton* yes = boxButton(box, tr("Yes"), ":/icon/res/XWT_BTN_OK.png", QMessageBox::YesRole);
    boxButton(box, tr("No"), ":/icon/res/XWT_BTN_CANCEL.png", QMessageBox::NoRole);
    box.exec();
    if (box.clickedButton() != yes) return;
  }
  enWorkDir_->setText(path);
  UpdateTempDirLabel();
}

void WorkDirSelDlg::on_bnDefault_clicked() {
  enWorkDir_->setText(DefaultFolder());
  UpdateTempDirLabel();
}

void WorkDirSelDlg::on_bnOK_clicked() {
  selectedPath_ = UpperCaseDriveLetter(NormalizePath(enWorkDir_->text()));
  if (!selectedPath_.isEmpty() && !QFileInfo(selectedPath_).isDir()) QDir().mkpath(selectedPath_);
  QString probe = selectedPath_;
  if (!probe.endsWith('/') && !probe.endsWith('\\')) probe += '/';
  if (!selectedPath_.isEmpty() && QFileInfo(selectedPath_).isDir() && IsDirectoryWritable(probe)) {
    accept();
    return;
  }
  selectedPath_.clear();
  QMessageBox box(QMessageBox::Warning, tr("Working directory not accessible"),
                  tr("The selected working directory is not accessible, please select other directory!"),
                  QMessageBox::NoButton, this);
  boxButton(box, tr("OK"), ":/icon/res/XWT_BTN_OK.png", QMessageBox::AcceptRole);
  box.exec();
}

void WorkDirSelDlg::on_bnCancel_clicked() {
  selectedPath_.clear();
  reject();
}
