#include "widgets/ProtocolPickerWidget.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <algorithm>

#include "core/RecentLists.h"

namespace {

constexpr int kPickerWidth = 290;
constexpr int kMinVisibleRows = 3;
constexpr int kMaxVisibleRows = 24;
constexpr int kMinRowsPerColumn = 10;
constexpr int kMaxColumnWidth = 240;
constexpr int kScreenReserve = 144;
const char kRecentCategory[] = "ProtocolDecode";
const char kModeKey[] = "ProtocolPickerExpand";

// Submenus of a menu that holds a picker open at once: the picker's menu is
// large, and a delay makes it flicker while the pointer crosses others.
class ProtocolMenuStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == QStyle::SH_Menu_SubMenuPopupDelay) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// What every picker of the run shares.
struct SharedState {
  bool modeRead = false;
  bool expanded = false;
  bool recentRead = false;
  QStringList recent;
  int recentVersion = 0;
  ProtocolMenuStyle* menuStyle = nullptr;
  std::function<int(const QString&)> matchCategories;
  std::function<QString(int)> categoryText;
};

SharedState& Shared() {
  static SharedState state;
  return state;
}

bool ExpandedMode() {
  SharedState& s = Shared();
  if (!s.modeRead) {
    s.expanded = ReadPickerMode(QString::fromLatin1(kModeKey), 0) != 0;
    s.modeRead = true;
  }
  return s.expanded;
}

QStringList& RecentList() {
  SharedState& s = Shared();
  if (!s.recentRead) {
    ReadRecentProtocolList(QString::fromLatin1(kRecentCategory), s.recent);
    s.recentRead = true;
  }
  return s.recent;
}

QFont PickerFont() { return QFont(QStringLiteral("Arial"), 9); }

QFont HeaderFont() {
  QFont font(QStringLiteral("Arial"), 9);
  font.setWeight(63);
  return font;
}

const QIcon& RowIcon() {
  static const QIcon icon = [] {
    QPixmap blank(12, 1);
    blank.fill(Qt::transparent);
    return QIcon(blank);
  }();
  return icon;
}

QRect AvailableArea(const QScreen* screen) {
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

bool IsProtocolRow(const QListWidgetItem* item) {
  return item && !item->data(ProtocolPickerWidget::kNameRole).toString().isEmpty();
}

}  // namespace

void AddRecentProtocol(const QString& name) {
  if (name.isEmpty()) return;
  QStringList& recent = RecentList();
  for (int i = 0; i < recent.size(); ++i) {
    if (recent[i].compare(name, Qt::CaseInsensitive) == 0) {
      recent.removeAt(i);
      break;
    }
  }
  recent.prepend(name);
  while (recent.size() > kMaxRecentListEntries) recent.removeLast();
  ++Shared().recentVersion;
  WriteRecentList(QString::fromLatin1(kRecentCategory), recent);
}

QString FirstRecentProtocol(const QStringList& protocols) {
  for (const QString& name : RecentList())
    if (protocols.contains(name)) return name;
  return QString();
}

QStringList RecentProtocolsInList(const QStringList& protocols) {
  QStringList shown;
  for (const QString& name : RecentList()) {
    if (!protocols.contains(name)) continue;
    shown << name;
    if (shown.size() == ProtocolPickerWidget::kMaxRecentShown) break;
  }
  std::sort(shown.begin(), shown.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return shown;
}

void ProtocolPickerWidget::SetCategorySource(std::function<int(const QString&)> match,
                                             std::function<QString(int)> text) {
  Shared().matchCategories = std::move(match);
  Shared().categoryText = std::move(text);
}

void ProtocolPickerWidget::ForgetStoredState() {
  SharedState& s = Shared();
  s.modeRead = false;
  s.recentRead = false;
  s.recent.clear();
  ++s.recentVersion;
}

ProtocolPickerWidget::ProtocolPickerWidget(const QStringList& protocols, QWidget* parent)
    : QWidget(parent), m_Protocols(protocols), m_bExpanded(ExpandedMode()) {
  setObjectName("ProtocolPicker");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(3);

  m_pSearch = new QLineEdit(this);
  m_pSearch->setObjectName("edSearchProtocol");
  m_pSearch->setPlaceholderText(tr("Search protocol"));
  m_pSearch->setClearButtonEnabled(true);
  m_pSearch->setFont(PickerFont());
  m_pSearch->installEventFilter(this);

  int categories = 0;
  if (Shared().matchCategories)
    for (const QString& name : m_Protocols) categories |= Shared().matchCategories(name);
  m_iExtraReserve = categories != 0 ? 80 : 0;

  m_pList = new QListWidget(this);
  m_pList->setObjectName("lwProtocols");
  m_pList->setFont(PickerFont());
  m_pList->addItem(QStringLiteral("Xg"));
  m_iRowHeight = m_pList->sizeHintForRow(0);
  m_pList->clear();
  if (m_iRowHeight <= 0) m_iRowHeight = QFontMetrics(m_pList->font()).height() + 4;
  m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
  m_pList->setUniformItemSizes(true);
  m_pList->setIconSize(QSize(12, 1));

  m_pModeButton = new QToolButton(this);
  m_pModeButton->setObjectName("tbPickerMode");
  m_pModeButton->setFont(PickerFont());
  m_pModeButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  m_pModeButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  m_pModeButton->setFocusPolicy(Qt::NoFocus);
  m_pModeButton->setCursor(Qt::PointingHandCursor);
  connect(m_pModeButton, &QToolButton::clicked, this, &ProtocolPickerWidget::onToggleMode);

  layout->addWidget(m_pSearch);
  layout->addWidget(m_pList);
  layout->addWidget(m_pModeButton);
  if (categories != 0 && Shared().categoryText) {
    m_pCategoryLabel = new QLabel(Shared().categoryText(categories), this);
    m_pCategoryLabel->setObjectName("lbProtocolCategories");
    m_pCategoryLabel->setWordWrap(true);
    QFont font = m_pCategoryLabel->font();
    font.setPixelSize(10);
    m_pCategoryLabel->setFont(font);
    m_pCategoryLabel->setStyleSheet(QStringLiteral("QLabel { color: gray; }"));
    layout->addWidget(m_pCategoryLabel);
  }

  connect(m_pSearch, &QLineEdit::textChanged, this, &ProtocolPickerWidget::onFilterChanged);
  connect(m_pList, &QListWidget::itemClicked, this, &ProtocolPickerWidget::onItemClicked);
  ApplyPickerMode();
}

ProtocolPickerWidget::~ProtocolPickerWidget() = default;

QString ProtocolPickerWidget::CurrentProtocol() const {
  const QListWidgetItem* item = m_pList->currentItem();
  return item ? item->data(kNameRole).toString() : QString();
}

int ProtocolPickerWidget::PickerColumnWidth() const {
  const QFontMetrics metrics(m_pList->font());
  int widest = 0;
  for (const QString& name : m_Protocols) widest = std::max(widest, metrics.horizontalAdvance(name));
  return std::min(widest + 28, kMaxColumnWidth);
}

void ProtocolPickerWidget::ApplyPickerMode() {
  const int frames = 2 * m_pList->frameWidth();
  const QRect area = AvailableArea(nullptr);
  const int availableHeight = area.bottom() - area.top();
  const int availableWidth = area.right() - area.left();
  int listHeight = 0;
  if (m_bExpanded) {
    m_pSearch->hide();
    m_iRowsPerColumn = m_iRowsOverride > 0
                           ? m_iRowsOverride
                           : std::max(kMinRowsPerColumn,
                                      (availableHeight - m_iExtraReserve - kScreenReserve) / m_iRowHeight);
    const int columnWidth = PickerColumnWidth();
    m_pList->setFlow(QListView::TopToBottom);
    m_pList->setWrapping(true);
    m_pList->setResizeMode(QListView::Adjust);
    m_pList->setGridSize(QSize(columnWidth, m_iRowHeight));
    m_pList->setFocusPolicy(Qt::StrongFocus);
    m_pList->installEventFilter(this);
    PopulatePicker(QString());
    const int columns = std::max(1, (m_pList->count() + m_iRowsPerColumn - 1) / m_iRowsPerColumn);
    listHeight = m_iRowsPerColumn * m_iRowHeight + frames;
    const int neededWidth = columns * columnWidth + frames;
    int listWidth = neededWidth;
    if (neededWidth > availableWidth - 15) {
      listWidth = availableWidth - 15;
      m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      listHeight += m_pList->horizontalScrollBar()->sizeHint().height();
    } else {
      m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    m_pList->setFixedHeight(listHeight);
    m_pList->setFixedWidth(listWidth);
    setFixedWidth(listWidth + 8);
    m_pModeButton->setText(tr("Back to search"));
  } else {
    m_pSearch->show();
    m_pList->setFlow(QListView::TopToBottom);
    m_pList->setWrapping(false);
    m_pList->setGridSize(QSize());
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pList->setFocusPolicy(Qt::NoFocus);
    m_pList->removeEventFilter(this);
    const int rows = std::clamp((availableHeight - m_iExtraReserve - frames - kScreenReserve) / m_iRowHeight,
                                kMinVisibleRows, kMaxVisibleRows);
    listHeight = rows * m_iRowHeight + frames;
    m_pList->setFixedHeight(listHeight);
    m_pList->setMinimumWidth(0);
    m_pList->setMaximumWidth(QWIDGETSIZE_MAX);
    setFixedWidth(kPickerWidth);
    PopulatePicker(QString());
    m_pModeButton->setText(tr("Expand all (%1)").arg(m_Protocols.size()));
  }

  int labelHeight = 0;
  if (m_pCategoryLabel) {
    const int labelWidth = width() - 8 > 0 ? width() - 8 : 282;
    labelHeight = m_pCategoryLabel->heightForWidth(labelWidth);
    if (labelHeight <= 0) labelHeight = m_pCategoryLabel->sizeHint().height();
    m_pCategoryLabel->setFixedHeight(labelHeight);
  }
  int height = listHeight + 8;
  if (!m_bExpanded) height += m_pSearch->sizeHint().height() + 3;
  height += m_pModeButton->sizeHint().height() + 3;
  if (labelHeight > 0) height += labelHeight + 3;
  setFixedHeight(height);
  layout()->activate();
  m_pList->doItemsLayout();
}

void ProtocolPickerWidget::AddProtocolRow(const QString& name) {
  auto* item = new QListWidgetItem(RowIcon(), name, m_pList);
  item->setData(kNameRole, name);
  item->setSizeHint(QSize(0, m_iRowHeight));
}

void ProtocolPickerWidget::AddHeaderRow(const QString& text) {
  auto* item = new QListWidgetItem(m_pList);
  item->setFlags(Qt::NoItemFlags);
  item->setSizeHint(QSize(0, m_iRowHeight));
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(2, 0, 6, 0);
  layout->setSpacing(6);
  auto* label = new QLabel(text, row);
  label->setFont(HeaderFont());
  layout->addWidget(label);
  auto* line = new QFrame(row);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line, 1);
  m_pList->setItemWidget(item, row);
  // The text also stays on the item, for whoever reads the rows.
  item->setText(text);
  item->setForeground(Qt::transparent);
}

void ProtocolPickerWidget::AddInfoRow(const QString& text) {
  auto* item = new QListWidgetItem(m_pList);
  item->setFlags(Qt::NoItemFlags);
  item->setSizeHint(QSize(0, m_iRowHeight));
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(4, 0, 4, 0);
  layout->setSpacing(6);
  auto* line = new QFrame(row);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  line->setLineWidth(1);
  QPalette black = line->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  line->setPalette(black);
  layout->addWidget(line, 1);
  if (!text.isEmpty()) {
    auto* label = new QLabel(text, row);
    label->setFont(QFont(QStringLiteral("Arial"), 8));
    QPalette grey = label->palette();
    grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
    label->setPalette(grey);
    layout->addWidget(label);
  }
  m_pList->setItemWidget(item, row);
  item->setText(text);
  item->setForeground(Qt::transparent);
}

void ProtocolPickerWidget::PopulatePicker(const QString& filter) {
  const QString wanted = filter.trimmed();
  m_pList->setUpdatesEnabled(false);
  m_pList->clear();
  FillPickerItems(wanted);
  m_pList->setUpdatesEnabled(true);
  m_LastFilter = wanted;
  m_iLastFillVersion = Shared().recentVersion;
  m_bLastFillExpanded = m_bExpanded;
}

void ProtocolPickerWidget::FillPickerItems(const QString& filter) {
  if (!filter.isEmpty()) {
    // Names the text starts come before names that merely contain it.
    QStringList prefix, contained;
    for (const QString& name : m_Protocols) {
      if (name.startsWith(filter, Qt::CaseInsensitive))
        prefix << name;
      else if (name.contains(filter, Qt::CaseInsensitive))
        contained << name;
    }
    const QStringList found = prefix + contained;
    if (found.isEmpty()) {
      AddHeaderRow(tr("No matching protocol"));
      return;
    }
    AddInfoRow(tr("%1 of %2").arg(found.size()).arg(m_Protocols.size()));
    for (const QString& name : found) AddProtocolRow(name);
    SelectFirstProtocol();
    return;
  }
  if (!m_bExpanded) {
    const QStringList recent = RecentProtocolsInList(m_Protocols);
    for (const QString& name : recent) AddProtocolRow(name);
    if (!recent.isEmpty()) AddInfoRow(QString());
  }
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

void ProtocolPickerWidget::SelectFirstProtocol() {
  for (int i = 0; i < m_pList->count(); ++i) {
    if (!IsProtocolRow(m_pList->item(i))) continue;
    m_pList->setCurrentRow(i);
    m_pList->scrollToItem(m_pList->item(i));
    return;
  }
}

void ProtocolPickerWidget::SelectProtocolRow(const QString& name) {
  if (!name.isEmpty()) {
    for (int i = 0; i < m_pList->count(); ++i) {
      QListWidgetItem* item = m_pList->item(i);
      if (!IsProtocolRow(item) || item->data(kNameRole).toString().compare(name, Qt::CaseInsensitive) != 0)
        continue;
      m_pList->setCurrentRow(i);
      m_pList->scrollToItem(item);
      return;
    }
  }
  m_pList->setCurrentRow(-1);
}

void ProtocolPickerWidget::MoveCurrentProtocol(int step) {
  const int count = m_pList->count();
  if (count == 0) return;
  int row = m_pList->currentRow();
  if (row < 0) row = step > 0 ? -1 : count;
  for (row += step; row >= 0 && row < count; row += step) {
    if (!IsProtocolRow(m_pList->item(row))) continue;
    m_pList->setCurrentRow(row);
    m_pList->scrollToItem(m_pList->item(row));
    return;
  }
}

void ProtocolPickerWidget::ActivateCurrentProtocol() {
  const QString name = CurrentProtocol();
  if (!name.isEmpty())
    emit sig_ProtocolSelected(name);
  else if (!m_DefaultProtocol.isEmpty())
    emit sig_ProtocolSelected(m_DefaultProtocol);
}

void ProtocolPickerWidget::onFilterChanged(const QString& text) { PopulatePicker(text); }

void ProtocolPickerWidget::onItemClicked(QListWidgetItem* item) {
  if (IsProtocolRow(item)) emit sig_ProtocolSelected(item->data(kNameRole).toString());
}

bool ProtocolPickerWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == m_pList && m_bExpanded && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      ActivateCurrentProtocol();
      return true;
    }
    if (watched == m_pSearch) {
      switch (key) {
        case Qt::Key_Escape:
          return false;  // the menu closes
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
  }
  return QWidget::eventFilter(watched, event);
}

void ProtocolPickerWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  m_pSearch->clear();
  m_pSearch->setFocus();
  m_DefaultProtocol = FirstRecentProtocol(m_Protocols);
  m_pSearch->setPlaceholderText(m_DefaultProtocol.isEmpty() ? tr("Search protocol") : m_DefaultProtocol);
  if (!m_LastFilter.isEmpty() || m_iLastFillVersion != Shared().recentVersion ||
      m_bLastFillExpanded != m_bExpanded || m_pList->count() == 0)
    PopulatePicker(QString());
  if (m_bExpanded) {
    m_pList->setFocus();
    SelectProtocolRow(m_DefaultProtocol);
    if (m_pList->currentRow() < 0) SelectFirstProtocol();
  } else {
    m_pList->scrollToTop();
    SelectProtocolRow(m_DefaultProtocol);
  }
  QTimer::singleShot(0, this, &ProtocolPickerWidget::onAdjustMenuPos);
}

void ProtocolPickerWidget::onToggleMode() {
  m_bExpanded = !m_bExpanded;
  Shared().expanded = m_bExpanded;
  Shared().modeRead = true;
  WritePickerMode(QString::fromLatin1(kModeKey), m_bExpanded ? 1 : 0);
  m_bShrunk = false;
  m_iRowsOverride = 0;
  ApplyPickerMode();
  if (m_bExpanded) {
    m_DefaultProtocol = FirstRecentProtocol(m_Protocols);
    m_pList->setFocus();
    SelectProtocolRow(m_DefaultProtocol);
    if (m_pList->currentRow() < 0) SelectFirstProtocol();
  } else {
    m_pSearch->setFocus();
  }
  QTimer::singleShot(0, this, &ProtocolPickerWidget::onAdjustMenuPos);
}

void ProtocolPickerWidget::RefreshMenuSize(QMenu* menu) {
  if (m_pAction) {
    m_pAction->setVisible(false);
    m_pAction->setVisible(true);
  }
  menu->adjustSize();
}

void ProtocolPickerWidget::onAdjustMenuPos() {
  QMenu* menu = qobject_cast<QMenu*>(parentWidget());
  if (!menu || !menu->isVisible()) return;
  RefreshMenuSize(menu);
  if (m_bExpanded && !m_bShrunk && m_iRowsPerColumn > kMinRowsPerColumn) {
    const int overflow = height() - menu->height();
    if (overflow > 0) {
      m_bShrunk = true;
      m_iRowsOverride =
          std::max(kMinRowsPerColumn, m_iRowsPerColumn - (overflow + m_iRowHeight - 1) / m_iRowHeight);
      ApplyPickerMode();
      RefreshMenuSize(menu);
    }
  }
  const QRect area = AvailableArea(menu->screen());
  const QRect frame = menu->frameGeometry();
  const int freeHeight = std::max(0, area.height() - frame.height());
  int top = area.top() + (m_bExpanded ? freeHeight / 8 : freeHeight / 2);
  if (top + frame.height() - 1 > area.bottom()) top = frame.top() - 1 + area.bottom() - frame.bottom();
  top = std::max(top, area.top());
  int left = frame.left();
  if (frame.right() + 1 > area.right()) left -= frame.right() + 1 - area.right();
  left = std::max(left, area.left());
  if (QPoint(left, top) != frame.topLeft()) menu->move(left, top);
}

ProtocolPickerWidget* ShowProtocolPicker(QMenu* menu, QStringList protocols) {
  if (!menu) return nullptr;
  auto* picker = new ProtocolPickerWidget(protocols, menu);
  auto* action = new QWidgetAction(menu);
  action->setDefaultWidget(picker);
  menu->addAction(action);
  picker->m_pAction = action;
  if (QMenu* parentMenu = qobject_cast<QMenu*>(menu->parentWidget())) {
    SharedState& s = Shared();
    if (!s.menuStyle) s.menuStyle = new ProtocolMenuStyle;
    parentMenu->setStyle(s.menuStyle);
  }
  return picker;
}
