#include "ZqRangeCtrl.h"

#include <QEvent>

#include "cZqDialog.h"

ZqRangeCtrl::ZqRangeCtrl(QWidget* parent) : QComboBox(parent) {}

void ZqRangeCtrl::Populate(bool startSelector) {
  startSelector_ = startSelector;
  populated_ = true;
  const QStringList items = {startSelector ? tr("Buffer Head") : tr("Buffer Tail"),
                             tr("Cursor Trigger(T)"),
                             tr("Cursor A"),
                             tr("Cursor B"),
                             tr("Cursor C"),
                             tr("Cursor D"),
                             tr("Cursor E")};
  const int current = currentIndex();
  const bool blocked = blockSignals(true);
  clear();
  addItems(items);
  blockSignals(blocked);
  setCurrentIndex(current >= 0 && current < items.size() ? current : 0);
}

void ZqRangeCtrl::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange && populated_) {
    if (auto* dialog = qobject_cast<cZqDialog*>(window()); dialog && dialog->IsClosing()) return;
    Populate(startSelector_);
  }
  QComboBox::changeEvent(event);
}
