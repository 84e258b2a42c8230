// Must not compile: it links only a widget-free area.
#include <QWidget>

int main() {
  QWidget widget;
  return widget.isVisible() ? 1 : 0;
}
