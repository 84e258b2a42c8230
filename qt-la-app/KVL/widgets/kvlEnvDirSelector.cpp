#include "widgets/kvlEnvDirSelector.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

#include "core/PathUtil.h"
#include "widgets/WorkingDirectorySelection.h"

kvlEnvDirSelector::kvlEnvDirSelector(QWidget* parent)
    : QWidget(parent), label_(new QLabel(this)), button_(new QToolButton(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 0, 4, 0);
  label_->setObjectName("lbDirectory");
  button_->setObjectName("bnBrowseDir");
  button_->setIcon(QIcon(":/icon/res/XWT_Open.png"));
  layout->addWidget(label_, 1);
  layout->addWidget(button_);
  connect(button_, &QToolButton::clicked, this, &kvlEnvDirSelector::onBrowseDir);
}

QString kvlEnvDirSelector::Path() const { return label_->text(); }

void kvlEnvDirSelector::SetPath(const QString& path) { label_->setText(path); }

void kvlEnvDirSelector::onBrowseDir() {
  QString chosen = SelectWorkingDirectory(label_->text(), this, false);
  if (chosen.isEmpty()) return;
  if (!chosen.endsWith('/') && !chosen.endsWith('\\')) chosen += '/';
  label_->setText(NormalizePath(chosen));
}
