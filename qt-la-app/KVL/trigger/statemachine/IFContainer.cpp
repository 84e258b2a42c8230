#include "trigger/statemachine/IFContainer.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "trigger/record/ClauseTime.h"
#include "trigger/statemachine/ClauseDialogLink.h"
#include "trigger/statemachine/ClauseState.h"
#include "trigger/statemachine/IFComponent.h"

namespace {

struct ActionRow {
  int bit;
  const char* timer;
  const char* counter;
  int group;
};

const ActionRow kActions[] = {
    {0x1, "Start Timer 0", "Increase Counter 0", 0},
    {0x2, "Stop Timer 0", "Decrease Counter 0", 0},
    {0x4, "Reset Timer 0", "Clear Counter 0", 0},
    {0x10, "Start Timer 1", "Increase Counter 1", 1},
    {0x20, "Stop Timer 1", "Decrease Counter 1", 1},
    {0x40, "Reset Timer 1", "Clear Counter 1", 1},
    {0x100, "Start Timer 2", "Increase Counter 2", 2},
    {0x200, "Stop Timer 2", "Decrease Counter 2", 2},
    {0x400, "Reset Timer 2", "Clear Counter 2", 2},
    {0x1000, "Start Timer 3", "Increase Counter 3", 3},
    {0x2000, "Stop Timer 3", "Decrease Counter 3", 3},
    {0x4000, "Reset Timer 3", "Clear Counter 3", 3},
    {0x10000, "Resume Waveform Store", "Resume Waveform Store", 4},
    {0x20000, "Stop Waveform Store", "Stop Waveform Store", 4},
    {-1, "Clear All", "Clear All", -1},
};

// The partner of a start/stop action, 0 for the stand-alone ones.
int Partner(int bit) {
  switch (bit) {
    case 0x1:
    case 0x10:
    case 0x100:
    case 0x1000:
    case 0x10000:
      return bit << 1;
    case 0x2:
    case 0x20:
    case 0x200:
    case 0x2000:
    case 0x20000:
      return bit >> 1;
    default:
      return 0;
  }
}

}  // namespace

IFContainer::IFContainer(const QStringList* names, const QList<int>* bits, int kind, ClauseState* owner)
    : QWidget(owner), branchKind(kind), labelNames(names), labelBits(bits), state(owner) {
  setWindowTitle(tr("Form"));
  const QFont arial(QStringLiteral("Arial"), 9);
  QFont bold = arial;
  bold.setBold(true);
  auto* grid = new QGridLayout(this);
  grid->setSpacing(2);
  grid->setContentsMargins(3, 3, 3, 3);
  lbIF = new QLabel(this);
  lbIF->setObjectName(QStringLiteral("lbIF"));
  lbIF->setFont(bold);
  lbIF->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  grid->addWidget(lbIF, 0, 0);
  vlCondition = new QVBoxLayout();
  vlCondition->setSpacing(2);
  grid->addLayout(vlCondition, 0, 2);
  auto* tools = new QVBoxLayout();
  tools->setSpacing(0);
  tools->setSizeConstraint(QLayout::SetMinAndMaxSize);
  bnAddCondition = new QToolButton(this);
  bnAddCondition->setObjectName(QStringLiteral("bnAddCondition"));
  bnAddCondition->setIcon(QIcon(QStringLiteral(":/icon/res/AddCross.png")));
  bnEdit = new QToolButton(this);
  bnEdit->setObjectName(QStringLiteral("bnEdit"));
  bnEdit->setText(QStringLiteral("G"));
  bnEdit->setIcon(QIcon(QStringLiteral(":/icon/res/XWT_Option.png")));
  bnEdit->setPopupMode(QToolButton::InstantPopup);
  lbPlaceHolder = new QLabel(this);
  lbPlaceHolder->setObjectName(QStringLiteral("lbPlaceHolder"));
  tools->addWidget(bnAddCondition);
  tools->addWidget(bnEdit);
  tools->addWidget(lbPlaceHolder);
  grid->addLayout(tools, 0, 3);
  auto* occur = new QHBoxLayout();
  occur->setSpacing(10);
  cbOccurSel = new QComboBox(this);
  cbOccurSel->setObjectName(QStringLiteral("cbOccurSel"));
  cbOccurSel->setFont(arial);
  spOccurCnt = new QSpinBox(this);
  spOccurCnt->setObjectName(QStringLiteral("spOccurCnt"));
  spOccurCnt->setFont(arial);
  spOccurCnt->setRange(1, 99);
  spOccurCnt->setSuffix(tr(" time(s)"));
  spOccurTime = new QDoubleSpinBox(this);
  spOccurTime->setObjectName(QStringLiteral("spOccurTime"));
  spOccurTime->setFont(arial);
  spOccurTime->setDecimals(3);
  spOccurTime->setRange(0, 999.999);
  spOccurTime->setSingleStep(0.001);
  cbOccurTimeUnit = new QComboBox(this);
  cbOccurTimeUnit->setObjectName(QStringLiteral("cbOccurTimeUnit"));
  cbOccurTimeUnit->setFont(arial);
  occur->addWidget(cbOccurSel);
  occur->addWidget(spOccurCnt);
  occur->addWidget(spOccurTime);
  occur->addWidget(cbOccurTimeUnit);
  occur->addStretch(1);
  grid->addLayout(occur, 1, 2);
  lbThen = new QLabel(tr("THEN"), this);
  lbThen->setFont(bold);
  lbThen->setMinimumWidth(50);
  grid->addWidget(lbThen, 2, 0);
  lbActionText = new QLabel(this);
  lbActionText->setObjectName(QStringLiteral("lbActionText"));
  lbActionText->setFont(arial);
  lbActionText->setTextInteractionFlags(Qt::NoTextInteraction);
  grid->addWidget(lbActionText, 2, 2);
  bnAddAction = new QToolButton(this);
  bnAddAction->setObjectName(QStringLiteral("bnAddAction"));
  bnAddAction->setIcon(QIcon(QStringLiteral(":/icon/res/XRN/PClause_Action.png")));
  bnAddAction->setPopupMode(QToolButton::InstantPopup);
  bnAddAction->setStyleSheet(QStringLiteral("QToolButton::menu-indicator{ image: url(none.jpg); }"));
  grid->addWidget(bnAddAction, 2, 3);
  cbSingleAction = new QComboBox(this);
  cbSingleAction->setObjectName(QStringLiteral("cbSingleAction"));
  cbSingleAction->setFont(arial);
  grid->addWidget(cbSingleAction, 3, 2);

  actionMenu = new QMenu();
  for (const ActionRow& a : kActions) {
    if (a.bit == -1) actionMenu->addSeparator();
    QAction* act = actionMenu->addAction(QString::fromLatin1(a.timer));
    act->setData(a.bit);
    act->setCheckable(a.bit != -1);
    actions.append(act);
  }
  bnAddAction->setMenu(actionMenu);
  connect(actionMenu, &QMenu::triggered, this, &IFContainer::onActionMenuTriggered);
  editMenu = new QMenu();
  editMenu->addAction(QIcon(QStringLiteral(":/icon/res/XRN/Ico_Copy.png")), tr("Copy"))->setData(4096);
  editMenu->addAction(QIcon(QStringLiteral(":/icon/res/XRN/Ico_Paste.png")), tr("Paste"))->setData(4097);
  editMenu->addSeparator();
  ClauseCursorTable cursors;
  if (GetCursorInfo(&cursors, this)) {
    QMenu* from =
        editMenu->addMenu(QIcon(QStringLiteral(":/icon/res/XWT_MOVE_TO.png")), tr("Get Value From"));
    for (int c = 0; c < 26; ++c)
      if (cursors.shown[c]) from->addAction(tr("Cursor") + ' ' + QChar('A' + c))->setData(c);
  }
  bnEdit->setMenu(editMenu);
  connect(editMenu, &QMenu::triggered, this, &IFContainer::onEditMenuTriggered);

  const char* keywords[] = {"IF", "ELSE IF", "ELSE"};
  lbIF->setText(QString::fromLatin1(keywords[qBound(0, kind, 2)]));
  if (kind == 2) {
    bnAddCondition->hide();
    bnEdit->hide();
  }
  cbOccurSel->addItem(tr("Occur"));
  cbOccurSel->addItem(tr("Present >"));
  for (const char* unit : {"ns", "us", "ms", "s"}) cbOccurTimeUnit->addItem(QString::fromLatin1(unit));
  if (kind != 0)
    for (QWidget* w : {static_cast<QWidget*>(cbOccurSel), static_cast<QWidget*>(cbOccurTimeUnit),
                       static_cast<QWidget*>(spOccurCnt), static_cast<QWidget*>(spOccurTime)})
      w->hide();
  for (QWidget* w : {lbIF, lbActionText, lbThen, lbPlaceHolder})
    w->setAttribute(Qt::WA_TranslucentBackground);
  on_StateCntChanged();
  connect(cbOccurSel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &IFContainer::on_cbOccurSelChanged);
  connect(bnAddCondition, &QToolButton::clicked, this, &IFContainer::on_bnAddCondition_clicked);
  connect(cbSingleAction, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &IFContainer::on_cbSingleAction_currentIndexChanged);
  connect(spOccurTime, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
          &IFContainer::on_spOccurTime_valueChanged);
  connect(spOccurCnt, QOverload<int>::of(&QSpinBox::valueChanged), this,
          &IFContainer::on_spOccurCnt_valueChanged);
  connect(cbOccurTimeUnit, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &IFContainer::on_cbOccurTimeUnit_currentIndexChanged);
  AddConditionRow(kind);
  RefreshActionTexts();
  lbActionText->setText(PreformattedHtml(ActionText(), QStringLiteral("Arial")));
}

IFContainer::~IFContainer() {
  delete editMenu;
  delete actionMenu;
}

int IFContainer::StateIndex() const { return state ? state->Index() : 0; }

void IFContainer::AddConditionRow(int rowKind) {
  auto* row = new IFComponent(rowKind, labelNames ? *labelNames : QStringList(), labelBits, this);
  vlCondition->addWidget(row);
  rows.append(row);
  connect(row, &IFComponent::sig_DelBtnClicked, this, &IFContainer::on_DeleteCondition);
  connect(row, &IFComponent::sig_AndOrLogicChanged, this, &IFContainer::on_ConditionAndOrLogicChanged);
  RefreshRows();
}

void IFContainer::RefreshRows() {
  const int n = rows.size();
  lbPlaceHolder->setVisible(n > 2);
  QList<int> m;
  bool anyOr = false;
  for (int i = 0; i < n; ++i) {
    const bool last = i == n - 1;
    if (i == 0) {
      m.append(0);
    } else if (rows[i]->IsOr()) {
      anyOr = true;
      m.last() = m.last() == 0 ? 3 : 2;
      m.append(last ? 3 : 0);
    } else {
      m.append(last ? 2 : 1);
    }
  }
  if (!anyOr)
    for (int& v : m) v = 3;
  for (int i = 0; i < n; ++i) {
    if (branchKind != 2) rows[i]->SetRowMode(i == 0 ? branchKind : 3, m[i]);
    rows[i]->SetDeleteVisible(branchKind == 0 ? n > 1 : n > 0);
  }
  if (branchKind != 0) return;
  const bool time = cbOccurSel->currentIndex() == 1;
  cbOccurSel->setVisible(true);
  spOccurCnt->setVisible(!time);
  spOccurTime->setVisible(time);
  cbOccurTimeUnit->setVisible(time);
  if (!time) return;
  const double t = ClauseTime::ToNanosecondsF(spOccurTime->value(), cbOccurTimeUnit->currentIndex());
  const uint64_t r = ClauseSampleRate();
  bool invalid;
  if (r <= 300000000ull) {
    const double p = r == 300000000ull ? 3.333 : 1e9 / double(r ? r : 1);
    invalid = t > p * 16777216.0 || (t > 0 && t < p);
  } else {
    invalid = t != 0;
  }
  const QString sheet = invalid ? QStringLiteral("color: rgb(255, 0, 0);") : QString();
  if (spOccurTime->styleSheet() != sheet) spOccurTime->setStyleSheet(sheet);
}

void IFContainer::on_bnAddCondition_clicked() { AddConditionRow(3); }

void IFContainer::RemoveRow(IFComponent* row) {
  rows.removeOne(row);
  vlCondition->removeWidget(row);
  row->hide();
  row->deleteLater();
}

void IFContainer::on_DeleteCondition() {
  auto* row = qobject_cast<IFComponent*>(sender());
  if (!row || !rows.contains(row)) row = rows.value(0);
  if (!row) return;
  if (rows.size() == 1 && !loading) {
    emit sig_DeleteIfContainer();
    return;
  }
  RemoveRow(row);
  RefreshRows();
}

void IFContainer::on_ConditionAndOrLogicChanged() { RefreshRows(); }

void IFContainer::on_cbSingleAction_currentIndexChanged(int) {
  if (!suppressRefresh) PostClauseRefresh(this);
}

void IFContainer::on_spOccurCnt_valueChanged(int) {
  if (!suppressRefresh) PostClauseRefresh(this);
}

void IFContainer::on_cbOccurTimeUnit_currentIndexChanged(int) {
  if (!suppressRefresh) PostClauseRefresh(this);
}

void IFContainer::on_spOccurTime_valueChanged(double) {
  if (suppressRefresh) return;
  PostClauseRefresh(this);
  RefreshRows();
}

void IFContainer::on_cbOccurSelChanged(int) {
  RefreshRows();
  if (!suppressRefresh) PostClauseRefresh(this);
}

void IFContainer::FillNextSteps() {
  const bool last = StateIndex() + 1 == ClauseStateCount(this);
  cbSingleAction->addItem(QIcon(last ? QStringLiteral(":/icon/res/XWT_BTN_TRIGGER.png")
                                     : QStringLiteral(":/icon/res/XRN/PClause_Next.png")),
                          last ? tr("Auto (Set Triggered)") : tr("Auto (Goto Next)"), ClauseNext::kAuto);
  cbSingleAction->addItem(QIcon(QStringLiteral(":/icon/res/XRN/PClause_Next.png")), tr("Goto Next"),
                          ClauseNext::kGotoNext);
  cbSingleAction->addItem(QIcon(QStringLiteral(":/icon/res/XWT_BTN_TRIGGER.png")), tr("Set Triggered"),
                          ClauseNext::kSetTriggered);
  for (int n = 0; n < 16; ++n) cbSingleAction->addItem(tr("Goto State") + ' ' + QString::number(n), n);
}

void IFContainer::on_StateCntChanged() {
  suppressRefresh = true;
  const int index = cbSingleAction->currentIndex();
  cbSingleAction->clear();
  FillNextSteps();
  cbSingleAction->setCurrentIndex(index < 0 || index >= cbSingleAction->count() ? 0 : index);
  suppressRefresh = false;
}

void IFContainer::onTimerCounterResourceChanged() {
  RefreshActionTexts();
  lbActionText->setText(PreformattedHtml(ActionText(), QStringLiteral("Arial")));
}

void IFContainer::RefreshActionTexts() {
  for (int i = 0; i < actions.size(); ++i) {
    const ActionRow& a = kActions[i];
    const int group = (a.group < 0 || a.group > 3) ? 0 : a.group;
    actions[i]->setText(QString::fromLatin1(IsTimerResource(group, this) ? a.timer : a.counter));
  }
}

void IFContainer::onActionMenuTriggered(QAction* action) {
  if (!action) return;
  const int bit = action->data().toInt();
  if (bit == -1) {
    for (QAction* a : actions) a->setChecked(false);
  } else if (const int partner = Partner(bit)) {
    for (QAction* a : actions)
      if (a->data().toInt() == partner) a->setChecked(false);
  }
  lbActionText->setText(PreformattedHtml(ActionText(), QStringLiteral("Arial")));
}

int64_t IFContainer::ActionBits() const {
  int64_t bits = 0;
  for (QAction* a : actions)
    if (a->isChecked()) bits |= int64_t(a->data().toInt());
  return bits;
}

QString IFContainer::ActionText() const {
  QStringList lines;
  for (int group = 0; group < 5; ++group) {
    QStringList texts;
    for (int i = 0; i < actions.size(); ++i)
      if (kActions[i].group == group && actions[i]->isChecked()) texts << actions[i]->text();
    if (!texts.isEmpty()) lines << texts.join(ClauseHtmlBold(QStringLiteral(" AND ")));
  }
  return lines.join('\n');
}

QString IFContainer::BranchText(int s) const {
  QStringList parts;
  for (IFComponent* row : rows) parts << row->ConditionText();
  QString t = parts.join('\n');
  if (branchKind == 0) {
    const bool time = cbOccurSel->currentIndex() == 1;
    if (time || spOccurCnt->value() > 1) {
      t += QStringLiteral("\n\t") + cbOccurSel->currentText() + ' ';
      if (time)
        t += QString::number(spOccurTime->value(), 'g', 6) + cbOccurTimeUnit->currentText();
      else
        t += QString::number(spOccurCnt->value()) + tr(" time(s)");
    }
  }
  const QString actionText = ActionText();
  if (!actionText.isEmpty())
    for (const QString& line : actionText.split('\n'))
      t += QStringLiteral("\n\t") + ClauseHtmlBackColorText(line, QColor(Qt::lightGray));
  t += QStringLiteral("\n\t");
  const int d = ClauseStateCount(this);
  const bool last = s >= d - 1;
  const int next = cbSingleAction->currentData().toInt();
  if (next == ClauseNext::kSetTriggered || (next == ClauseNext::kAuto && last)) {
    t += tr("Set") + ' ' + ClauseHtmlColorText(tr("Triggered"), QColor(255, 0, 0));
  } else if (next == ClauseNext::kGotoNext || next == ClauseNext::kAuto) {
    t += tr("Goto") + ' ' + ClauseHtmlBackColorText(tr("Next"), ClauseState::StateColor(qMin(s + 1, 15)));
  } else {
    t += ClauseHtmlBackColorText(cbSingleAction->currentText(), ClauseState::StateColor(next));
  }
  return t;
}

void IFContainer::GetBranchData(QList<ClauseBranchRecord>* branches,
                                QList<ClauseConditionRecord>* conditions) const {
  ClauseBranchRecord b;
  b.conditionCount = rows.size();
  b.kind = branchKind;
  b.actions = ActionBits();
  b.next = cbSingleAction->currentData().toInt();
  const bool time = cbOccurSel->currentIndex() == 1;
  b.occurrence = time ? ClauseTime::ToNanosecondsF(spOccurTime->value(), cbOccurTimeUnit->currentIndex())
                      : double(spOccurCnt->value());
  b.occurrenceFlags = time ? 1 : 0;
  if (branches) branches->append(b);
  for (IFComponent* row : rows) row->GetCondition(conditions);
}

void IFContainer::LoadBranchData(const ClauseBranchRecord& record, QList<ClauseConditionRecord>* conditions) {
  loading = true;
  while (!rows.isEmpty()) RemoveRow(rows.first());
  for (QAction* a : actions) {
    const int bit = a->data().toInt();
    a->setChecked(bit != -1 && (record.actions & int64_t(bit)) != 0);
  }
  // A branch claiming more rows than the list holds keeps the rows there are.
  for (int i = 0; i < record.conditionCount && conditions && !conditions->isEmpty(); ++i) {
    const ClauseConditionRecord c = conditions->takeFirst();
    AddConditionRow(i == 0 ? qBound(0, int(record.kind), 2) : 3);
    rows.last()->SetCondition(c);
  }
  if (rows.isEmpty()) AddConditionRow(branchKind);
  RefreshRows();
  int at = cbSingleAction->findData(record.next);
  if (at < 0) {
    cbSingleAction->addItem(tr("Goto State") + ' ' + QString::number(record.next), record.next);
    at = cbSingleAction->count() - 1;
  }
  cbSingleAction->setCurrentIndex(at);
  cbOccurSel->setCurrentIndex(record.IsTimeMode() ? 1 : 0);
  if (record.IsTimeMode()) {
    double v = record.occurrence > 0 ? record.occurrence : 0;
    int unit = 0;
    while (v >= 1000 && unit < 3) {
      v /= 1000;
      ++unit;
    }
    cbOccurTimeUnit->setCurrentIndex(unit);
    spOccurTime->setValue(v);
  } else {
    spOccurCnt->setValue(int(qBound(1.0, record.occurrence, 99.0)));
  }
  loading = false;
  RefreshRows();
  lbActionText->setText(PreformattedHtml(ActionText(), QStringLiteral("Arial")));
}

void IFContainer::RemapGotoState(const QList<int>& table) {
  const int n = cbSingleAction->currentData().toInt();
  if (n < 0 || (n & 0x7000) || n >= table.size()) return;
  const int at = cbSingleAction->findData(table[n]);
  if (at < 0 || at == cbSingleAction->currentIndex()) return;
  suppressRefresh = true;
  cbSingleAction->setCurrentIndex(at);
  suppressRefresh = false;
}

void IFContainer::onEditMenuTriggered(QAction* action) {
  if (!action) return;
  const int id = action->data().toInt();
  if (id == 4096) {
    QList<ClauseBranchRecord> b;
    QList<ClauseConditionRecord> c;
    GetBranchData(&b, &c);
    SetClauseClipboard(b.first(), c, this);
  } else if (id == 4097) {
    ClauseBranchRecord b;
    QList<ClauseConditionRecord> c;
    if (GetClauseClipboard(&b, &c, this)) LoadBranchData(b, &c);
  } else if (id >= 0 && id <= 25) {
    QList<ClauseConditionRecord> c;
    if (!ConditionsFromCursor(id, &c, this)) {
      QMessageBox box(QMessageBox::Warning, tr("No Waveform Data"),
                      tr("Unable to retrieve data from Cursor position because the waveform is empty!"),
                      QMessageBox::Ok, this);
      box.exec();
      return;
    }
    for (int i = 0; i < c.size(); ++i) {
      AddConditionRow(rows.isEmpty() ? branchKind : 3);
      rows.last()->SetCondition(c[i]);
    }
    RefreshRows();
  }
}

void IFContainer::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter p(this);
  QColor c = Qt::black;
  if (branchKind == 0) c = QColor(0, 119, 253);
  if (branchKind == 1) c = QColor(0, 144, 41);
  if (branchKind == 2) c = QColor(163, 38, 0);
  p.setPen(c);
  const QRect r = rect();
  for (int i = 0; i < 2; ++i) {
    p.drawLine(r.left(), r.top() + i, r.right(), r.top() + i);
    p.drawLine(r.left(), r.bottom() - i, r.right(), r.bottom() - i);
    p.drawLine(r.left() + i, r.top(), r.left() + i, r.bottom());
    p.drawLine(r.right() - i, r.top(), r.right() - i, r.bottom());
  }
}
