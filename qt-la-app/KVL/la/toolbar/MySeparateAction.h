#pragma once

#include <QString>
#include <QWidgetAction>

// A menu separator with a caption (the trigger menu's "Protocol" group):
// the caption and a line to its right.
class MySeparateAction : public QWidgetAction {
  Q_OBJECT

 public:
  MySeparateAction(const QString& caption, QObject* parent);

 protected:
  QWidget* createWidget(QWidget* parent) override;

 private:
  QString m_caption;
};
