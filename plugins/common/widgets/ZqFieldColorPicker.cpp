#include "ZqFieldColorPicker.h"

#include "CColorPicker.h"

ZqFieldColorPicker::ZqFieldColorPicker(QWidget* parent) : QComboBox(parent) {}

int ZqFieldColorPicker::Populate() {
  colors_.clear();
  for (int i = 0; i < 16; ++i) {
    const uint32_t c = CColorPicker::BackColor(i);
    colors_.append(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
  }
  disconnect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
             &ZqFieldColorPicker::comboBoxChanged);
  clear();
  for (int i = 0; i < 16; ++i) {
    addItem(QIcon(), QString(9, ' '));
    setItemData(i, colors_[i], Qt::BackgroundRole);
  }
  setStyleSheet("QComboBox { border-radius: 3px; }");
  connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZqFieldColorPicker::comboBoxChanged);
  setCurrentIndex(-1);
  setCurrentIndex(0);
  return 1;
}

void ZqFieldColorPicker::comboBoxChanged(int index) {
  if (index < 0) return;
  const QVariant fore = itemData(index, Qt::ForegroundRole);
  const QColor text = fore.isValid() ? fore.value<QColor>() : QColor(Qt::black);
  const QColor back = itemData(index, Qt::BackgroundRole).value<QColor>();
  setStyleSheet("QComboBox { color: " + text.name() + "; background-color: " + back.name() + "; }");
}
