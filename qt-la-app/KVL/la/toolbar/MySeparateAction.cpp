#include "la/toolbar/MySeparateAction.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

MySeparateAction::MySeparateAction(const QString& caption, QObject* parent)
    : QWidgetAction(parent), m_caption(caption) {
  setText(caption);
  setSeparator(true);
}

QWidget* MySeparateAction::createWidget(QWidget* parent) {
  auto* holder = new QWidget(parent);
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(4, 2, 4, 2);
  auto* label = new QLabel(m_caption, holder);
  QFont font("Arial", 9);
  font.setWeight(63);
  label->setFont(font);
  auto* line = new QFrame(holder);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  row->addWidget(label, 0);
  row->addWidget(line, 1);
  return holder;
}
