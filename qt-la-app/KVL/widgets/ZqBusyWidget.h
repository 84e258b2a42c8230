#pragma once

#include <QString>
#include <QWidget>

class QtWaitingSpinner;

// A translucent overlay that covers its parent while a long operation runs:
// it darkens the area, spins a wait indicator in its centre and shows an
// optional line of text at the bottom.
class ZqBusyWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ZqBusyWidget(QWidget* parent);

  void SetText(const QString& text);
  QString Text() const { return m_text; }
  // Owners call this with their new area when it changes size.
  void CenterSpinner(const QRect& area);
  QtWaitingSpinner* Spinner() const { return m_spinner; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QtWaitingSpinner* m_spinner;
  QString m_text;
};
