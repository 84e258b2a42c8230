#pragma once

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidgetAction>

class QHBoxLayout;
class QLabel;

// A menu entry of the logic-analyzer tool bar drawn as a widget: a picture,
// or a main text with a small grey second text beside it.
class MyWidgetAction : public QWidgetAction {
  Q_OBJECT

 public:
  MyWidgetAction(const QPixmap& picture, int width, int height, QObject* parent);
  MyWidgetAction(const QString& mainText, const QString& secondText, QObject* parent);
  ~MyWidgetAction() override;

 protected:
  QWidget* createWidget(QWidget* parent) override;

 private:
  quint8 m_kind;  // 1 picture entry, 0 text entry
  QString m_mainText;
  QString m_secondText;
  QPixmap m_picture;
  int m_pictureWidth = 0;
  int m_pictureHeight = 0;
  QPointer<QWidget> m_container;  // the menu may delete it first
  QHBoxLayout* m_layout = nullptr;
  QLabel* m_firstLabel = nullptr;
  QLabel* m_secondLabel = nullptr;
};
