#include "widgets/HintMsgWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "widgets/RoundedRectRegion.h"

HintMsgWidget::HintMsgWidget(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen),
      m_timer(new QTimer(this)),
      m_message(new QLabel(this)),
      m_text1(new QPushButton(this)),
      m_text2(new QPushButton(this)),
      m_text3(new QPushButton(this)),
      m_layout(new QHBoxLayout(this)) {
  const QFont font(QStringLiteral("Arial"), 9);
  m_message->setObjectName(QStringLiteral("lbMessage"));
  m_message->setAlignment(Qt::AlignCenter);
  m_message->setFont(font);
  m_layout->addWidget(m_message);
  const char* names[] = {"bnText1", "bnText2", "bnText3"};
  QPushButton* buttons[] = {m_text1, m_text2, m_text3};
  for (int i = 0; i < 3; ++i) {
    buttons[i]->setObjectName(QLatin1String(names[i]));
    buttons[i]->setFont(font);
    // A click must not move the focus off the popup, which would close it.
    buttons[i]->setFocusPolicy(Qt::NoFocus);
    buttons[i]->hide();
    m_layout->addWidget(buttons[i]);
  }
  connect(m_timer, &QTimer::timeout, this, &HintMsgWidget::onTimer);
  connect(m_text1, &QPushButton::clicked, this, &HintMsgWidget::on_Text1Clicked);
  connect(m_text2, &QPushButton::clicked, this, &HintMsgWidget::on_Text2Clicked);
  connect(m_text3, &QPushButton::clicked, this, &HintMsgWidget::on_Text3Clicked);
}

void HintMsgWidget::SetTexts(const QString& message, const QString& text1, const QString& text2,
                             const QString& text3) {
  m_message->setText(message);
  const QString texts[] = {text1, text2, text3};
  QPushButton* buttons[] = {m_text1, m_text2, m_text3};
  for (int i = 0; i < 3; ++i) {
    buttons[i]->setText(texts[i]);
    buttons[i]->setVisible(!texts[i].isEmpty());
  }
  resize(sizeHint());
  setMask(RoundedRectRegion(0, 0, width(), height() - 4, 4));
}

void HintMsgWidget::SetColors(const QColor& text, const QColor& background) {
  setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3);color: rgb(%4,%5,%6)")
                    .arg(background.red())
                    .arg(background.green())
                    .arg(background.blue())
                    .arg(text.red())
                    .arg(text.green())
                    .arg(text.blue()));
}

void HintMsgWidget::MoveCenteredAt(const QPoint& point) {
  move(point.x() - width() / 2, point.y() - height() / 2);
}

void HintMsgWidget::onTimer() {
  --m_countdown;
  if (m_countdown > 0) {
    setWindowOpacity(qMin(1.0, m_countdown / 10.0));
    update();
    return;
  }
  Finish();
}

void HintMsgWidget::Finish() {
  // Hiding a focused popup reports a focus loss, which would finish it again.
  if (m_finishing) return;
  m_finishing = true;
  m_timer->stop();
  hide();
  deleteLater();
  close();
}

void HintMsgWidget::on_Text1Clicked() { emit sig_Text1Clicked(); }
void HintMsgWidget::on_Text2Clicked() { emit sig_Text2Clicked(); }
void HintMsgWidget::on_Text3Clicked() { emit sig_Text3Clicked(); }

void HintMsgWidget::focusOutEvent(QFocusEvent* event) {
  QDialog::focusOutEvent(event);
  Finish();
}

void HintMsgWidget::enterEvent(QEvent* event) {
  QDialog::enterEvent(event);
  if (m_text1->isHidden()) return;
  setWindowOpacity(1.0);
  m_countdown = 20;
  m_timer->stop();
}

void HintMsgWidget::leaveEvent(QEvent* event) {
  QDialog::leaveEvent(event);
  if (m_text1->isHidden()) return;
  m_timer->start(100);
}

void HintMsgWidget::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setWindowOpacity(1.0);
  m_countdown = 20;
  m_timer->start(150);
  setFocus();
}
