#pragma once
// The Trigger button of the clause editor: an icon, a text and a close
// cross that clears every trigger mark. It reports each entry of the mouse.
#include <QPushButton>
#include <QString>

class cZqClosableBtn : public QPushButton {
  Q_OBJECT
 public:
  cZqClosableBtn(const QString& iconPath, int iconWidth, int iconHeight, QWidget* parent = nullptr);

 signals:
  void sig_Touched(QWidget* button);

 protected:
  void enterEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QString m_iconPath;
  int m_iconWidth;
  int m_iconHeight;
};
