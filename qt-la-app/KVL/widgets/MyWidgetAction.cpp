#include "widgets/MyWidgetAction.h"

#include <QHBoxLayout>
#include <QLabel>

MyWidgetAction::MyWidgetAction(const QPixmap& picture, int width, int height, QObject* parent)
    : QWidgetAction(parent), m_kind(1), m_picture(picture), m_pictureWidth(width), m_pictureHeight(height) {}

MyWidgetAction::MyWidgetAction(const QString& mainText, const QString& secondText, QObject* parent)
    : QWidgetAction(parent), m_kind(0), m_mainText(mainText), m_secondText(secondText) {}

MyWidgetAction::~MyWidgetAction() { delete m_container.data(); }

QWidget* MyWidgetAction::createWidget(QWidget* parent) {
  if (m_kind != 0 && m_kind != 1) return nullptr;
  auto* container = new QWidget(parent);
  auto* layout = new QHBoxLayout;
  const QString hover = QStringLiteral("QWidget:hover{background:rgb(154, 182, 205);}");
  if (m_kind == 1) {
    m_firstLabel = new QLabel(QString(), container);
    m_firstLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_firstLabel->setFixedSize(m_pictureWidth, m_pictureHeight);
    m_firstLabel->setPixmap(m_picture);
    m_firstLabel->resize(m_firstLabel->sizeHint());
    layout->addWidget(m_firstLabel);
    m_secondLabel = nullptr;
    layout->setContentsMargins(2, 2, 2, 2);
  } else {
    m_firstLabel = new QLabel(m_mainText, container);
    m_firstLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_firstLabel->setFont(QFont(QStringLiteral("Arial"), 9));
    m_firstLabel->setMinimumWidth(60);
    m_firstLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_secondLabel = new QLabel(m_secondText, container);
    m_secondLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_secondLabel->setFont(QFont(QStringLiteral("Arial"), 7));
    m_secondLabel->setStyleSheet(QStringLiteral("color: gray;"));
    m_secondLabel->setMinimumWidth(40);
    m_secondLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_firstLabel);
    layout->addWidget(m_secondLabel);
  }
  container->setStyleSheet(hover);
  container->setLayout(layout);
  m_container = container;
  m_layout = layout;
  return container;
}
