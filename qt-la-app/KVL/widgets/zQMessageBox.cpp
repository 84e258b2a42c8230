#include "widgets/zQMessageBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/MessageBoxRegistry.h"

zQMessageBox::zQMessageBox(QWidget* parent) : QDialog(parent), m_registryParent(parent) {
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFont(QFont(QStringLiteral("Arial"), 9));
}

zQMessageBox::~zQMessageBox() = default;

void zQMessageBox::SetIcon(int icon) { m_icon = icon; }

void zQMessageBox::SetExtraText(const QString& text) { m_text = text; }

QPushButton* zQMessageBox::AddButton(const QString& text, int role) {
  if (static_cast<unsigned>(role) > 8u) return nullptr;
  auto* button = new QPushButton(text, this);
  AddButton(button, role);
  return button;
}

void zQMessageBox::AddButton(QPushButton* button, int role) {
  if (button == nullptr) return;
  button->setParent(this);
  m_roles.append(role);
  m_buttons.append(button);
  connect(button, &QPushButton::clicked, this, &zQMessageBox::onBtnClicked);
}

QAbstractButton* zQMessageBox::ClickedButton() const { return m_clicked; }

QString zQMessageBox::QuestionKey() const {
  return QString::number(m_icon) + QLatin1Char('\n') + windowTitle() + QLatin1Char('\n') + m_text;
}

int zQMessageBox::exec() {
  if (MessageBoxRegistry::IsSuppressed(m_registryParent, QuestionKey())) {
    for (int wanted :
         {int(QMessageBox::YesRole), int(QMessageBox::AcceptRole), int(QMessageBox::ApplyRole)}) {
      const int index = m_roles.indexOf(wanted);
      if (index >= 0) {
        m_clicked = m_buttons.at(index);
        m_result = wanted;
        return m_result;
      }
    }
    return m_result;
  }
  BuildLayout();
  QDialog::exec();
  return m_result;
}

void zQMessageBox::BuildLayout() {
  delete layout();
  auto* outer = new QVBoxLayout(this);

  auto* messageRow = new QHBoxLayout;
  auto* iconLabel = new QLabel(this);
  iconLabel->setObjectName(QStringLiteral("lbIcon"));
  const QPixmap pixmap = QMessageBox::standardIcon(static_cast<QMessageBox::Icon>(m_icon));
  iconLabel->setPixmap(pixmap);
  iconLabel->setFixedSize(pixmap.size());
  auto* textLabel = new QLabel(m_text, this);
  textLabel->setObjectName(QStringLiteral("lbText"));
  textLabel->setFont(font());
  messageRow->addWidget(iconLabel);
  messageRow->addWidget(textLabel);
  outer->addLayout(messageRow);

  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch();
  for (QPushButton* button : m_buttons) buttonRow->addWidget(button);
  outer->addLayout(buttonRow);

  if (m_checkBox == nullptr) {
    m_checkBox = new QCheckBox(tr("Don't show this message again for this session"), this);
    m_checkBox->setObjectName(QStringLiteral("ckDontShowAgain"));
    m_checkBox->setFont(font());
  }
  outer->addWidget(m_checkBox);
}

void zQMessageBox::onBtnClicked() {
  auto* button = qobject_cast<QPushButton*>(sender());
  const int index = m_buttons.indexOf(button);
  if (index < 0) return;
  if (m_checkBox && m_checkBox->isChecked()) MessageBoxRegistry::Suppress(m_registryParent, QuestionKey());
  m_clicked = button;
  m_result = m_roles.at(index);
  close();
}
