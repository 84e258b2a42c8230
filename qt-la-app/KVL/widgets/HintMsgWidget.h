#pragma once

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTimer;

// A frameless popup with a short notice ("Target File Already Opened!") and
// up to three clickable texts. It stays fully visible for about 1.5 s, fades
// out over the next 1.5 s and deletes itself; it stays while the pointer is
// over a popup that offers texts, and closes at once when it loses the focus.
class HintMsgWidget : public QDialog {
  Q_OBJECT

 public:
  explicit HintMsgWidget(QWidget* parent = nullptr);

  // Empty texts hide their buttons; the popup then takes its size hint and a
  // rounded mask that cuts off its bottom four pixel rows.
  void SetTexts(const QString& message, const QString& text1 = QString(), const QString& text2 = QString(),
                const QString& text3 = QString());
  void SetColors(const QColor& text, const QColor& background);
  void MoveCenteredAt(const QPoint& point);

 signals:
  void sig_Text1Clicked();
  void sig_Text2Clicked();
  void sig_Text3Clicked();

 public slots:
  void onTimer();

 private slots:
  void on_Text1Clicked();
  void on_Text2Clicked();
  void on_Text3Clicked();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Finish();

  int m_countdown = 20;
  bool m_finishing = false;
  QTimer* m_timer;
  QLabel* m_message;
  QPushButton* m_text1;
  QPushButton* m_text2;
  QPushButton* m_text3;
  QHBoxLayout* m_layout;
};
