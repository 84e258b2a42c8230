#include "trigger/statemachine/ClauseSettingDlg.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <cstring>

#include "core/TriggerClockRate.h"
#include "trigger/record/ClauseCompiler.h"
#include "trigger/record/ClauseSettingData.h"
#include "trigger/record/ClauseTime.h"
#include "trigger/statemachine/ClauseDialogLink.h"
#include "trigger/statemachine/ClauseState.h"
#include "trigger/statemachine/IFContainer.h"

ClauseSettingDlg::ClauseSettingDlg(const QVector<ClauseLabel>& labels, uint64_t rate, int channels, bool high,
                                   bool counters, QWidget* parent)
    : QDialog(parent),
      allocator(labels),
      rateEntry(ClauseRateEntry::For(rate, high)),
      channelCount(channels),
      counterOnly(counters),
      highRate(high),
      sampleRate(rate) {
  setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
  setAccessibleName(QStringLiteral("ClauseSettingDialog"));
  SetCurrentClauseDialog(this);
  for (const ClauseLabel& l : labels) {
    if (l.kind < 0 || l.kind > 2) continue;
    labelNames << QString::fromLatin1(l.name);
    labelBits << l.channels.size();
  }
  BuildForm();
  const int pods = channelCount / 32;
  lbEvPod[0]->setVisible(pods >= 1 && !highRate);
  lbEvPod[1]->setVisible(pods >= 2 || highRate);
  lbEvPod[2]->setVisible(pods >= 3);
  lbEvPod[3]->setVisible(pods >= 4);
  LoadSamples();
  LoadUserSettings();
  for (int k = 0; k < 4; ++k) {
    if (counterOnly) {
      raWorkAsCounter[k]->setChecked(true);
      raWorkAsTimer[k]->setEnabled(false);
    } else {
      raWorkAsTimer[k]->setChecked(true);
    }
    if (TriggerClockRate(sampleRate) < sampleRate) gbTimerCnter[k]->setEnabled(false);
  }
  AddState();
  UpdateResourceWidgets();
  UpdateStatus();
  CheckTimerCounterValues();
}

ClauseSettingDlg::~ClauseSettingDlg() {
  // Rows and branches of a later dialog must never reach this one.
  if (FindClauseDialog(nullptr) == this) SetCurrentClauseDialog(nullptr);
}

void ClauseSettingDlg::BuildForm() {
  resize(1815, 681);
  auto* main = new QHBoxLayout(this);
  auto* library = new QVBoxLayout();
  lwSample = new QListWidget(this);
  lwSample->setObjectName(QStringLiteral("lwSample"));
  lwSample->setFixedWidth(220);
  tvUserSave = new QTableView(this);
  tvUserSave->setObjectName(QStringLiteral("tvUserSave"));
  tvUserSave->setFixedWidth(220);
  userModel = new QStandardItemModel(0, 4, this);
  tvUserSave->setModel(userModel);
  tvUserSave->verticalHeader()->hide();
  tvUserSave->horizontalHeader()->hide();
  bnSaveTrigger = new QPushButton(tr("Save Current Settings"), this);
  bnSaveTrigger->setObjectName(QStringLiteral("bnSaveTrigger"));
  library->addWidget(new QLabel(tr("Samples"), this));
  library->addWidget(lwSample, 2);
  library->addWidget(new QLabel(tr("User Settings"), this));
  library->addWidget(tvUserSave, 1);
  library->addWidget(bnSaveTrigger);
  main->addLayout(library);

  auto* centre = new QVBoxLayout();
  saClauseSetting = new QScrollArea(this);
  saClauseSetting->setObjectName(QStringLiteral("saClauseSetting"));
  saClauseSetting->setWidgetResizable(true);
  auto* column = new QWidget();
  auto* columnLayout = new QVBoxLayout(column);
  stateColumn = new QVBoxLayout();
  stateColumn->setSpacing(2);
  columnLayout->addLayout(stateColumn);
  columnLayout->addStretch(1);
  saClauseSetting->setWidget(column);
  centre->addWidget(saClauseSetting, 1);
  bnAddState = new QPushButton(QIcon(QStringLiteral(":/icon/res/AddCross.png")), tr("Add State"), this);
  bnAddState->setObjectName(QStringLiteral("bnAddState"));
  centre->addWidget(bnAddState, 0, Qt::AlignLeft);
  main->addLayout(centre, 1);

  auto* side = new QVBoxLayout();
  lbState = new QLabel(this);
  lbCondRsc = new QLabel(this);
  lbEventResource = new QLabel(tr("Event Resource"), this);
  side->addWidget(lbState);
  side->addWidget(lbCondRsc);
  side->addWidget(lbEventResource);
  for (int j = 0; j < 4; ++j) {
    lbEvPod[j] = new QLabel(this);
    lbEvPod[j]->setObjectName(QStringLiteral("lbEvPod%1").arg(QChar('A' + j)));
    side->addWidget(lbEvPod[j]);
  }
  for (int k = 0; k < 4; ++k) {
    gbTimerCnter[k] = new QGroupBox(this);
    gbTimerCnter[k]->setObjectName(QStringLiteral("gbTimerCnter%1").arg(k + 1));
    auto* g = new QGridLayout(gbTimerCnter[k]);
    raWorkAsTimer[k] = new QRadioButton(tr("Timer"), gbTimerCnter[k]);
    raWorkAsCounter[k] = new QRadioButton(tr("Counter"), gbTimerCnter[k]);
    cbTimerCondition[k] = new QComboBox(gbTimerCnter[k]);
    cbTimerCondition[k]->addItem(QStringLiteral(">"), 2);
    cbTimerCondition[k]->addItem(QStringLiteral("<="), 3);
    spCounterVal[k] = new QSpinBox(gbTimerCnter[k]);
    spCounterVal[k]->setRange(1, 1073741823);
    spTimerVal[k] = new QDoubleSpinBox(gbTimerCnter[k]);
    spTimerVal[k]->setDecimals(3);
    spTimerVal[k]->setRange(0, 1073741823);
    spTimerVal[k]->setValue(100);
    cbTimerUnit[k] = new QComboBox(gbTimerCnter[k]);
    for (const char* u : {"ns", "us", "ms", "s"}) cbTimerUnit[k]->addItem(QString::fromLatin1(u));
    g->addWidget(raWorkAsTimer[k], 0, 0);
    g->addWidget(raWorkAsCounter[k], 0, 1);
    g->addWidget(cbTimerCondition[k], 1, 0);
    g->addWidget(spCounterVal[k], 1, 1);
    g->addWidget(spTimerVal[k], 1, 2);
    g->addWidget(cbTimerUnit[k], 1, 3);
    side->addWidget(gbTimerCnter[k]);
    connect(raWorkAsTimer[k], &QRadioButton::toggled, this, &ClauseSettingDlg::on_TimerCounterSelChanged);
    connect(spCounterVal[k], QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ClauseSettingDlg::CheckTimerCounterValues);
    connect(spTimerVal[k], QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ClauseSettingDlg::CheckTimerCounterValues);
    connect(cbTimerUnit[k], QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ClauseSettingDlg::CheckTimerCounterValues);
  }
  auto warning = [&](const QString& text) {
    auto* l = new QLabel(text, this);
    l->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    l->setWordWrap(true);
    l->hide();
    side->addWidget(l);
    return l;
  };
  lbStateNumWarning = warning(tr("Invalid Goto Branch Setting!"));
  lbTimerUnavailable = warning(tr("Timer/Counter condition is unavailable when Sampling Rate > 300MHz!"));
  lbOccurPresentUnavailable =
      warning(tr("Occur/Present condition is unavailable when Sampling Rate > 300MHz!"));
  lbInvalidChannel = warning(tr("A condition uses a channel or label that does not exist!"));
  lbNoTrigWarning = warning(tr("Trigger action not presented in the setup!"));
  side->addStretch(1);
  auto* buttons = new QHBoxLayout();
  bnOK = new QPushButton(tr("OK"), this);
  bnOK->setObjectName(QStringLiteral("bnOK"));
  bnOK->setAutoDefault(false);
  bnCancel = new QPushButton(tr("Cancel"), this);
  bnCancel->setObjectName(QStringLiteral("bnCancel"));
  bnCancel->setAutoDefault(false);
  bnAddState->setAutoDefault(false);
  bnSaveTrigger->setAutoDefault(false);
  buttons->addWidget(bnOK);
  buttons->addWidget(bnCancel);
  side->addLayout(buttons);
  main->addLayout(side);

  addStateMenu = new QMenu(this);
  addStateMenu->addAction(tr("Append State"))->setData(-1);
  insertMenu = addStateMenu->addMenu(tr("Insert State Before"));
  bnAddState->setMenu(addStateMenu);
  connect(addStateMenu, &QMenu::aboutToShow, this, &ClauseSettingDlg::on_AddStateMenuAboutToShow);
  connect(insertMenu, &QMenu::aboutToShow, this, &ClauseSettingDlg::on_InsertMenuAboutToShow);
  connect(addStateMenu, &QMenu::triggered, this, &ClauseSettingDlg::on_AddStateMenuTriggered);
  connect(bnOK, &QPushButton::clicked, this, &ClauseSettingDlg::on_bnOK_clicked);
  connect(bnCancel, &QPushButton::clicked, this, &ClauseSettingDlg::reject);
  connect(bnSaveTrigger, &QPushButton::clicked, this, &ClauseSettingDlg::on_bnSaveTrigger_clicked);
  connect(lwSample, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { on_lwSample_doubleClicked(lwSample->row(item)); });
  connect(tvUserSave, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { on_tvUserSave_doubleClicked(index.row()); });
  connect(saClauseSetting->verticalScrollBar(), &QScrollBar::rangeChanged, this,
          &ClauseSettingDlg::on_ScrollAreaScrollRangeChanged);
}

bool ClauseSettingDlg::IsTimer(int k) const { return k >= 0 && k < 4 && raWorkAsTimer[k]->isChecked(); }

// The waveform's cursors are not handed to the editor; "Get Value From" is
// then not offered.
bool ClauseSettingDlg::CursorTable(ClauseCursorTable*) const { return false; }
bool ClauseSettingDlg::GetCursorValues(int, QList<ClauseConditionRecord>*) const { return false; }

void ClauseSettingDlg::SetClipboard(const ClauseBranchRecord& branch, const QList<ClauseConditionRecord>& c) {
  clipboardBranch = branch;
  clipboardConditions = c;
  clipboardFilled = true;
}

bool ClauseSettingDlg::GetClipboard(ClauseBranchRecord* branch, QList<ClauseConditionRecord>* c) const {
  if (!clipboardFilled) return false;
  *branch = clipboardBranch;
  *c = clipboardConditions;
  return true;
}

void ClauseSettingDlg::AddState() { AddStateAt(states.size()); }

void ClauseSettingDlg::AddStateAt(int p) {
  const int n = states.size();
  if (p < 0 || p > n) p = n;
  if (p < n) {
    QList<int> map;
    for (int i = 0; i < 16; ++i) map << (i >= p && i < n ? i + 1 : i);
    for (ClauseState* s : states) s->RemapGotoTargets(map);
  }
  auto* state = new ClauseState(&labelNames, &labelBits, p, saClauseSetting->widget());
  auto* separator = new QFrame(saClauseSetting->widget());
  separator->setFrameShape(QFrame::HLine);
  separator->setFrameShadow(QFrame::Sunken);
  separator->setLineWidth(1);
  stateColumn->insertWidget(2 * p, state);
  stateColumn->insertWidget(2 * p + 1, separator);
  states.insert(p, state);
  separators.insert(p, separator);
  connect(state, &ClauseState::sig_DeleteState, this, &ClauseSettingDlg::on_DeleteState);
  connect(state, &ClauseState::sig_MoveUp, this, &ClauseSettingDlg::on_MoveStateUp);
  connect(state, &ClauseState::sig_MoveDown, this, &ClauseSettingDlg::on_MoveStateDown);
  RenumberStates();
  emit sig_StateNumberChanged();
  UpdateResourceWidgets();
  if (p < n)
    saClauseSetting->ensureWidgetVisible(state, 50, 50);
  else
    scrollToBottom = true;
}

void ClauseSettingDlg::RemoveState(int p) {
  if (p < 0 || p >= states.size()) return;
  ClauseState* s = states.takeAt(p);
  QFrame* line = separators.takeAt(p);
  stateColumn->removeWidget(s);
  stateColumn->removeWidget(line);
  s->hide();
  s->deleteLater();
  line->close();
  line->deleteLater();
}

void ClauseSettingDlg::RenumberStates() {
  for (int i = 0; i < states.size(); ++i) states[i]->SetIndex(i);
}

void ClauseSettingDlg::MoveState(int c, int n) {
  const int count = states.size();
  if (c == n || c < 0 || n < 0 || c >= count || n >= count) return;
  QList<int> map;
  for (int i = 0; i < 16; ++i) {
    int to = i;
    if (i == c)
      to = n;
    else if (c < n && i > c && i <= n)
      to = i - 1;
    else if (c > n && i >= n && i < c)
      to = i + 1;
    map << to;
  }
  for (ClauseState* s : states) s->RemapGotoTargets(map);
  states.move(c, n);
  separators.move(c, n);
  for (int i = 0; i < states.size(); ++i) {
    stateColumn->removeWidget(states[i]);
    stateColumn->removeWidget(separators[i]);
  }
  for (int i = 0; i < states.size(); ++i) {
    stateColumn->insertWidget(2 * i, states[i]);
    stateColumn->insertWidget(2 * i + 1, separators[i]);
  }
  RenumberStates();
  emit sig_StateNumberChanged();
  UpdateResourceWidgets();
  UpdateStatus();
  saClauseSetting->ensureWidgetVisible(states[n], 50, 50);
}

void ClauseSettingDlg::RefreshStateControls() { UpdateResourceWidgets(); }

void ClauseSettingDlg::UpdateResourceWidgets() {
  for (int k = 0; k < 4; ++k) {
    const bool timer = raWorkAsTimer[k]->isChecked();
    spTimerVal[k]->setVisible(timer);
    cbTimerUnit[k]->setVisible(timer);
    spCounterVal[k]->setVisible(!timer);
  }
  bnAddState->setEnabled(states.size() < rateEntry.maxStates);
  for (int i = 0; i < states.size(); ++i) states[i]->SetMoveEnabled(i > 0, i < states.size() - 1);
}

void ClauseSettingDlg::CheckTimerCounterValues() {
  const double p = 1e9 / double(sampleRate ? sampleRate : 1);
  for (int k = 0; k < 4; ++k) {
    const double ns =
        double(ClauseTime::ToNanoseconds(spTimerVal[k]->value(), cbTimerUnit[k]->currentIndex()));
    const bool red = ns / p > 1073741823.0 || ns / p < 12;
    const QString sheet = red ? QStringLiteral("color: rgb(255, 0, 0);") : QString();
    if (spTimerVal[k]->styleSheet() != sheet) spTimerVal[k]->setStyleSheet(sheet);
    const QString counterSheet =
        spCounterVal[k]->value() > 1073741823 ? QStringLiteral("color: rgb(255, 0, 0);") : QString();
    if (spCounterVal[k]->styleSheet() != counterSheet) spCounterVal[k]->setStyleSheet(counterSheet);
  }
}

void ClauseSettingDlg::CollectRecords(QList<ClauseStateRecord>* s, QList<ClauseBranchRecord>* b,
                                      QList<ClauseConditionRecord>* c) const {
  for (ClauseState* state : states) state->Serialize(s, b, c);
}

void ClauseSettingDlg::UpdateStatus() {
  if (suppress) return;
  QList<ClauseStateRecord> s;
  QList<ClauseBranchRecord> b;
  QList<ClauseConditionRecord> c;
  CollectRecords(&s, &b, &c);
  bool resourceUsed[4] = {false, false, false, false};
  bool invalidLabel = false;
  for (const auto& r : c) {
    const int k = r.sourceId - ClauseSource::kTimerCounter0;
    if (k >= 0 && k < 4) resourceUsed[k] = true;
    if (r.sourceId < ClauseSource::kTimerCounter0 && allocator.LabelIndex(r.sourceName) < 0)
      invalidLabel = true;
  }
  bool occurrence = false;
  bool triggers = false;
  bool badGoto = false;
  {
    int bi = 0;
    for (int si = 0; si < s.size(); ++si)
      for (int m = 0; m < s[si].branchCount && bi < b.size(); ++m, ++bi) {
        const ClauseBranchRecord& r = b[bi];
        if ((r.IsTimeMode() && r.occurrence != 0) || r.occurrence > 1.0) occurrence = true;
        if ((r.next & ClauseNext::kSetTriggered) || ((r.next & ClauseNext::kAuto) && si == s.size() - 1))
          triggers = true;
        if (!(r.next & 0x7000) && r.next >= s.size()) badGoto = true;
      }
  }
  allocator.Reset();
  for (const auto& r : c) allocator.Allocate(r, highRate);
  bool okEnabled = true;
  for (int j = 0; j < 4; ++j) {
    const int available = rateEntry.SlotsOfPod(j, highRate);
    const int used = allocator.KeysInSlot(j);
    lbEvPod[j]->setText(tr("Slot") + QStringLiteral(" %1 x %2").arg(QChar('A' + j)).arg(available - used));
    QString colour = available > 0 ? QStringLiteral("color: rgb(0, 0, 0);") : QStringLiteral("color: gray;");
    if (used > available) {
      colour = QStringLiteral("color: rgb(255, 0, 0);");
      okEnabled = false;
    }
    lbEvPod[j]->setStyleSheet(colour);
  }
  // Distinct AND terms of the states the rate allows, as the compiler builds them.
  QSet<QByteArray> terms;
  {
    allocator.Reset();
    QList<QList<int>> bits;
    for (const auto& r : c) bits << allocator.Allocate(r, highRate);
    int bi = 0;
    int ci = 0;
    for (int si = 0; si < s.size(); ++si)
      for (int m = 0; m < s[si].branchCount && bi < b.size(); ++m, ++bi) {
        QByteArray acc(9, '\0');
        bool used = false;
        for (int i = 0; i < b[bi].conditionCount && ci < c.size(); ++i, ++ci) {
          if (i > 0 && c[ci].joiner == 1) {
            if (used && si < rateEntry.maxStates) terms.insert(acc);
            acc.fill('\0');
            used = false;
          }
          for (int bit : bits[ci]) {
            acc[bit / 8] = char(uchar(acc[bit / 8]) | (1u << (bit % 8)));
            used = true;
          }
        }
        if (used && si < rateEntry.maxStates) terms.insert(acc);
      }
  }
  lbCondRsc->setText(tr("Condition Resource") + QStringLiteral(" x ") + QString::number(64 - terms.size()));
  lbState->setText(tr("State") + QStringLiteral(" x ") +
                   QString::number(qMax(0, rateEntry.maxStates - int(s.size()))));
  if (s.size() > rateEntry.maxStates) okEnabled = false;
  const char* titles[4] = {"Timer/Counter 0 Condition", "Timer/Counter 1 Condition",
                           "Timer/Counter 2 Condition", "Timer/Counter 3 Condition"};
  for (int k = 0; k < 4; ++k) {
    const QString title = tr(titles[k]);
    if (sampleRate <= 300000000ull) {
      gbTimerCnter[k]->setEnabled(resourceUsed[k]);
      gbTimerCnter[k]->setTitle(resourceUsed[k] ? title : title + "(" + tr("Unused") + ")");
    } else {
      gbTimerCnter[k]->setEnabled(false);
      gbTimerCnter[k]->setTitle(title + "(" + tr("Unavailable") + ")");
    }
  }
  const bool anyResource = resourceUsed[0] || resourceUsed[1] || resourceUsed[2] || resourceUsed[3];
  const bool fast = sampleRate > 300000000ull;
  const bool w1 = fast && anyResource;
  const bool w2 = fast && occurrence && !w1;
  const bool w3 = invalidLabel && !w1 && !w2;
  const bool w4 = !triggers && !w1 && !w2 && !w3;
  const bool w5 = badGoto && !w1 && !w2 && !w3 && !w4;
  lbTimerUnavailable->setVisible(w1);
  lbOccurPresentUnavailable->setVisible(w2);
  lbInvalidChannel->setVisible(w3);
  lbNoTrigWarning->setVisible(w4);
  lbStateNumWarning->setVisible(w5);
  bnOK->setEnabled(okEnabled);
}

bool ClauseSettingDlg::event(QEvent* e) {
  if (e->type() == QEvent::Type(ClauseRefreshEvent::kType)) {
    UpdateStatus();
    return true;
  }
  if (e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  }
  return QDialog::event(e);
}

void ClauseSettingDlg::on_bnAddState_clicked() { AddState(); }

void ClauseSettingDlg::on_AddStateMenuAboutToShow() { insertMenu->setEnabled(!states.isEmpty()); }

void ClauseSettingDlg::on_InsertMenuAboutToShow() {
  insertMenu->clear();
  for (int i = 0; i < states.size(); ++i) {
    QPixmap swatch(14, 14);
    swatch.fill(ClauseState::StateColor(i));
    insertMenu->addAction(QIcon(swatch), tr("State") + ' ' + QString::number(i))->setData(i);
  }
}

void ClauseSettingDlg::on_AddStateMenuTriggered(QAction* action) {
  if (!action || states.size() >= rateEntry.maxStates) return;
  const int p = action->data().toInt();
  if (p >= 0 && p < states.size()) {
    AddStateAt(p);
    UpdateStatus();
  } else {
    AddStateAt(states.size());
  }
}

void ClauseSettingDlg::on_DeleteState() {
  auto* s = qobject_cast<ClauseState*>(sender());
  const int p = states.indexOf(s);
  if (p < 0) return;
  RemoveState(p);
  RenumberStates();
  emit sig_StateNumberChanged();
  UpdateResourceWidgets();
  UpdateStatus();
}

void ClauseSettingDlg::on_MoveStateUp() {
  const int p = states.indexOf(qobject_cast<ClauseState*>(sender()));
  if (p >= 1) MoveState(p, p - 1);
}

void ClauseSettingDlg::on_MoveStateDown() {
  const int p = states.indexOf(qobject_cast<ClauseState*>(sender()));
  if (p >= 0) MoveState(p, p + 1);
}

void ClauseSettingDlg::on_ScrollAreaScrollRangeChanged(int, int max) {
  if (!scrollToBottom) return;
  saClauseSetting->verticalScrollBar()->setValue(max);
  scrollToBottom = false;
}

void ClauseSettingDlg::on_TimerCounterSelChanged() {
  UpdateResourceWidgets();
  emit sig_TimerCounterChanged();
}

void ClauseSettingDlg::on_bnOK_clicked() {
  UpdateStatus();
  if (!lbNoTrigWarning->isHidden()) {
    QMessageBox box(
        QMessageBox::Warning, tr("Trigger not set!"),
        tr("Trigger action not presented in the setup, please add at least one trigger action in any IF "
           "condition."),
        QMessageBox::Ok, this);
    box.exec();
    return;
  }
  if (!lbTimerUnavailable->isHidden()) {
    QMessageBox box(QMessageBox::Warning, tr("Timer/Counter unavailable!"),
                    tr("Timer/Counter condition is unavailable when Sampling Rate > 300MHz!"),
                    QMessageBox::Ok, this);
    box.exec();
    return;
  }
  accept();
}

QByteArray ClauseSettingDlg::SerializeClause() const {
  ClauseSettingData d;
  QList<ClauseStateRecord> s;
  QList<ClauseBranchRecord> b;
  QList<ClauseConditionRecord> c;
  CollectRecords(&s, &b, &c);
  d.states = s.toVector();
  d.branches = b.toVector();
  d.conditions = c.toVector();
  for (int k = 0; k < 4; ++k) {
    if (cbTimerCondition[k]->currentData().toInt() == 2) d.resources.flags |= uint8_t(0x10 << k);
    if (raWorkAsTimer[k]->isChecked()) {
      d.resources.flags |= uint8_t(1 << k);
      d.resources.values[k] =
          ClauseTime::ToNanoseconds(spTimerVal[k]->value(), cbTimerUnit[k]->currentIndex());
    } else {
      d.resources.values[k] = uint64_t(spCounterVal[k]->value());
    }
  }
  return d.Serialize();
}

uint8_t* ClauseSettingDlg::SerializeClause(uint32_t* size) const {
  if (!size) return nullptr;
  const QByteArray bytes = SerializeClause();
  auto* out = new uint8_t[size_t(bytes.size())];
  std::memcpy(out, bytes.constData(), size_t(bytes.size()));
  *size = uint32_t(bytes.size());
  return out;
}

bool ClauseSettingDlg::LoadClauseData(const uint8_t* data, int size, bool append) {
  ClauseSettingData d;
  if (!data || size <= 0 || !ClauseSettingData::Parse(data, size, &d)) return false;
  suppress = true;
  if (!append) {
    while (!states.isEmpty()) RemoveState(0);
    for (int k = 0; k < 4; ++k) {
      cbTimerCondition[k]->setCurrentIndex(cbTimerCondition[k]->findData(d.resources.IsGreater(k) ? 2 : 3));
      if (!d.resources.IsTimer(k)) {
        raWorkAsCounter[k]->setChecked(true);
        spCounterVal[k]->setValue(
            int(qBound<int64_t>(1, int64_t(uint32_t(d.resources.values[k])), 1073741823)));
      } else if (counterOnly) {
        raWorkAsCounter[k]->setChecked(true);
        spCounterVal[k]->setValue(0);
      } else {
        raWorkAsTimer[k]->setChecked(true);
        double shown;
        int unit;
        ClauseTime::FromNanoseconds(d.resources.values[k], &shown, &unit);
        cbTimerUnit[k]->setCurrentIndex(unit);
        spTimerVal[k]->setValue(shown);
      }
    }
    UpdateResourceWidgets();
    emit sig_TimerCounterChanged();
  }
  QList<ClauseStateRecord> s = d.states.toList();
  QList<ClauseBranchRecord> b = d.branches.toList();
  QList<ClauseConditionRecord> c = d.conditions.toList();
  while (!s.isEmpty() && states.size() < rateEntry.maxStates) {
    AddState();
    states.last()->Load(&s, &b, &c);
  }
  suppress = false;
  UpdateStatus();
  return true;
}

bool ClauseSettingDlg::CompileImage(const uint8_t* data, uint32_t size, ClauseTrigImage* image,
                                    uint64_t rate) {
  return ClauseCompiler::CompileImage(data, size, image, rate, allocator, highRate);
}
