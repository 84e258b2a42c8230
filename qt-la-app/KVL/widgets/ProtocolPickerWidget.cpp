#include "widgets/ProtocolPickerWidget.h"

#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

constexpr int kPickerWidth = 290;
constexpr int kMinVisibleRows = 3;
constexpr int kMaxVisibleRows = 24;

}  // namespace

ProtocolPickerWidget::ProtocolPickerWidget(const QStringList& protocols, QWidget* parent)
    : QWidget(parent), m_Protocols(protocols) {
  setObjectName("ProtocolPicker");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(3);

  m_pSearch = new QLineEdit(this);
  m_pSearch->setObjectName("edSearchProtocol");
  m_pSearch->setPlaceholderText(tr("Search protocol"));
  m_pSearch->setClearButtonEnabled(true);
  m_pSearch->setFont(QFont("Arial", 9));
  m_pSearch->installEventFilter(this);

  m_pList = new QListWidget(this);
  m_pList->setObjectName("lwProtocols");
  m_pList->setFont(QFont("Arial", 9));
  m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
  m_pList->setUniformItemSizes(true);
  m_pList->setFocusPolicy(Qt::NoFocus);

  layout->addWidget(m_pSearch);
  layout->addWidget(m_pList);
  setFixedWidth(kPickerWidth);

  connect(m_pSearch, &QLineEdit::textChanged, this, &ProtocolPickerWidget::onFilterChanged);
  connect(m_pList, &QListWidget::itemClicked, this, &ProtocolPickerWidget::onItemClicked);
  PopulatePicker(QString());
  // As tall as the whole list with its headers, within a few rows and a
  // screenful; the menu keeps that height while the user types.
  int rowHeight = m_pList->count() > 0 ? m_pList->sizeHintForRow(0) : 0;
  if (rowHeight <= 0) rowHeight = m_pList->fontMetrics().height() + 4;
  const int rows = qBound(kMinVisibleRows, m_pList->count(), kMaxVisibleRows);
  m_pList->setFixedHeight(rows * rowHeight + 2 * m_pList->frameWidth());
}

QString ProtocolPickerWidget::CurrentProtocol() const {
  const QListWidgetItem* item = m_pList->currentItem();
  return item ? item->data(kNameRole).toString() : QString();
}

void ProtocolPickerWidget::AddProtocolRow(const QString& name) {
  auto* item = new QListWidgetItem(name, m_pList);
  item->setData(kNameRole, name);
}

void ProtocolPickerWidget::AddHeaderRow(const QString& text) {
  auto* item = new QListWidgetItem(text, m_pList);
  QFont font("Arial", 9);
  font.setWeight(63);
  item->setFont(font);
  item->setFlags(Qt::NoItemFlags);
}

void ProtocolPickerWidget::PopulatePicker(const QString& filter) {
  const QString wanted = filter.trimmed();
  m_pList->setUpdatesEnabled(false);
  m_pList->clear();
  if (!wanted.isEmpty()) {
    // Names the text starts come before names that merely contain it.
    QStringList prefix, contained;
    for (const QString& name : m_Protocols) {
      if (name.startsWith(wanted, Qt::CaseInsensitive))
        prefix << name;
      else if (name.contains(wanted, Qt::CaseInsensitive))
        contained << name;
    }
    const QStringList found = prefix + contained;
    if (found.isEmpty()) {
      AddHeaderRow(tr("No matching protocol"));
    } else {
      AddHeaderRow(tr("%1 of %2").arg(found.size()).arg(m_Protocols.size()));
      for (const QString& name : found) AddProtocolRow(name);
    }
  } else {
    QChar letter;
    for (const QString& name : m_Protocols) {
      if (name.isEmpty()) continue;
      const QChar first = name.at(0).toUpper();
      if (first.isLetter() && first != letter) {
        letter = first;
        AddHeaderRow(QString(letter));
      }
      AddProtocolRow(name);
    }
  }
  m_pList->setUpdatesEnabled(true);
  SelectFirstProtocol();
}

void ProtocolPickerWidget::SelectFirstProtocol() {
  for (int i = 0; i < m_pList->count(); ++i) {
    if (m_pList->item(i)->data(kNameRole).toString().isEmpty()) continue;
    m_pList->setCurrentRow(i);
    m_pList->scrollToItem(m_pList->item(i));
    return;
  }
}

void ProtocolPickerWidget::MoveCurrentProtocol(int step) {
  const int count = m_pList->count();
  if (count == 0) return;
  int row = m_pList->currentRow();
  if (row < 0) row = step > 0 ? -1 : count;
  for (row += step; row >= 0 && row < count; row += step) {
    if (m_pList->item(row)->data(kNameRole).toString().isEmpty()) continue;
    m_pList->setCurrentRow(row);
    m_pList->scrollToItem(m_pList->item(row));
    return;
  }
}

void ProtocolPickerWidget::ActivateCurrentProtocol() {
  const QString name = CurrentProtocol();
  if (!name.isEmpty()) emit sig_ProtocolSelected(name);
}

void ProtocolPickerWidget::onFilterChanged(const QString& text) { PopulatePicker(text); }

void ProtocolPickerWidget::onItemClicked(QListWidgetItem* item) {
  const QString name = item ? item->data(kNameRole).toString() : QString();
  if (!name.isEmpty()) emit sig_ProtocolSelected(name);
}

bool ProtocolPickerWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_pSearch && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        ActivateCurrentProtocol();
        return true;
      case Qt::Key_Up:
        MoveCurrentProtocol(-1);
        return true;
      case Qt::Key_Down:
        MoveCurrentProtocol(+1);
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ProtocolPickerWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Every showing starts from the whole list with the search field ready.
  m_pSearch->clear();
  PopulatePicker(QString());
  m_pSearch->setFocus();
}

ProtocolPickerWidget* ShowProtocolPicker(QMenu* menu, const QStringList& protocols) {
  if (!menu) return nullptr;
  auto* picker = new ProtocolPickerWidget(protocols, menu);
  auto* action = new QWidgetAction(menu);
  action->setDefaultWidget(picker);
  menu->addAction(action);
  return picker;
}
