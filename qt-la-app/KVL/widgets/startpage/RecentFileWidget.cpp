#include "widgets/startpage/RecentFileWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/PathUtil.h"
#include "widgets/FilePrompts.h"

namespace {

constexpr int kShownPathLength = 32;

// The file name after the last separator; page files written on Windows
// keep backslashes, so those count first.
QString FileNameOf(const QString& path) {
  int cut = path.lastIndexOf('\\');
  if (cut < 0) cut = path.lastIndexOf('/');
  return cut < 0 ? path : path.mid(cut + 1);
}

}  // namespace

RecentFileWidget::RecentFileWidget(const QString& path, QWidget* parent) : QWidget(parent), path_(path) {
  rowLayout_ = new QHBoxLayout;
  rowLayout_->setSpacing(5);
  rowLayout_->setContentsMargins(20, 0, 20, 0);
  iconLabel_ = new QLabel;
  textLayout_ = new QVBoxLayout;
  textLayout_->setSpacing(0);
  nameLabel_ = new QLabel;
  QFont nameFont("Arial", 10);
  nameFont.setBold(true);
  nameLabel_->setFont(nameFont);
  nameLabel_->setStyleSheet("color: green;");
  pathLabel_ = new QLabel;
  pathLabel_->setFont(QFont("Arial", 10));
  pathLabel_->setStyleSheet("color: black;");
  textLayout_->addWidget(nameLabel_);
  textLayout_->addWidget(pathLabel_);
  rowLayout_->addWidget(iconLabel_, 0);
  rowLayout_->addLayout(textLayout_, 1);
  setLayout(rowLayout_);

  nameLabel_->setText(FileNameOf(path));
  pathLabel_->setText(ElidePath(path, kShownPathLength));
}

RecentFileWidget::~RecentFileWidget() {
  delete pathLabel_;
  delete nameLabel_;
  delete textLayout_;
  delete iconLabel_;
  delete rowLayout_;
}

void RecentFileWidget::SetFile(const QString& path, int type) {
  QString prefix;
  QString picture;
  switch (type) {
    case 1:
      prefix = "[LA] ";
      picture = ":/icon/res/XWT_LARpt.png";
      break;
    case 2:
      prefix = "[PA] ";
      picture = ":/icon/res/XWT_PARpt.png";
      break;
    case 3:
      prefix = "[PX] ";
      picture = ":/image/res/Ziziderov/PX_32x32.png";
      break;
    default:
      prefix = "[Unknown] ";
      break;
  }
  iconLabel_->setPixmap(picture.isEmpty() ? QPixmap() : QPixmap(picture));
  nameLabel_->setText(prefix + FileNameOf(path));
  pathLabel_->setText(ElidePath(path, kShownPathLength));
  pathLabel_->setToolTip(path + "\r\n\t" + tr("Right click to open file in directory"));
  path_ = path;
  type_ = type;
}

QString RecentFileWidget::NameText() const { return nameLabel_->text(); }

QString RecentFileWidget::PathText() const { return pathLabel_->text(); }

void RecentFileWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    emit sig_ClickedFile(path_);
  else if (event->button() == Qt::RightButton)
    ShowInExplorer(path_);
  QWidget::mousePressEvent(event);
}

void RecentFileWidget::enterEvent(QEvent* event) {
  setStyleSheet("background-color: rgb(172, 202, 201);");
  setCursor(Qt::PointingHandCursor);
  QWidget::enterEvent(event);
}

void RecentFileWidget::leaveEvent(QEvent* event) {
  setStyleSheet(QString());
  setCursor(Qt::ArrowCursor);
  QWidget::leaveEvent(event);
}
