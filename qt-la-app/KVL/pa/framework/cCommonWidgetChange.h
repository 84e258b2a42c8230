#pragma once

#include <QWidget>

// A settings page or filter widget that notices when the user edits any of
// its input widgets. Only the plain Qt input classes are watched: a
// subclass (a ZqSpinBox, say) brings its own change handling.
class cCommonWidgetChange : public QWidget {
  Q_OBJECT

 public:
  cCommonWidgetChange();

  // Connects every plain input widget below root to On_WidgetChange.
  void ConnectChildWidgets(QWidget* root);

  quint8 changed = 0;
  quint8 changed2 = 0;
  QWidget* root = nullptr;

 public slots:
  void On_WidgetChange();
};
