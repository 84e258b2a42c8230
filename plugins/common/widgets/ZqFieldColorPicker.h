#pragma once

#include <QColor>
#include <QComboBox>
#include <QList>

// A combo box of the 16 report colours, showing the chosen colour as its own
// background. The current index is the colour index a dialog stores.
class ZqFieldColorPicker : public QComboBox {
  Q_OBJECT

 public:
  explicit ZqFieldColorPicker(QWidget* parent = nullptr);

  int Populate();
  int FillColors() { return Populate(); }

 public slots:
  void comboBoxChanged(int index);

 private:
  QList<QColor> colors_;
};
