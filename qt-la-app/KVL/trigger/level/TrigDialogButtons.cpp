#include "trigger/level/TrigDialogButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout* MakeTrigDialogButtons(QWidget* parent, bool withDefault) {
  auto* row = new QHBoxLayout;
  auto makeButton = [parent](const char* name, const QString& text, const char* icon) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(80);
    b->setIcon(QIcon(QString::fromLatin1(icon)));
    b->setAutoDefault(false);
    return b;
  };
  if (withDefault)
    row->addWidget(makeButton("bnDefault", QObject::tr("Default"), ":/icon/res/XWT_BTN_DEFAULT.png"));
  row->addStretch();
  row->addWidget(makeButton("bnOK", QObject::tr("OK"), ":/icon/res/XWT_BTN_OK.png"));
  row->addWidget(makeButton("bnCancel", QObject::tr("Cancel"), ":/icon/res/XWT_BTN_CANCEL.png"));
  return row;
}
