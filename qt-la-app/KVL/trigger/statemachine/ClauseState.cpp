#include "trigger/statemachine/ClauseState.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "trigger/statemachine/ClauseDialogLink.h"
#include "trigger/statemachine/ClauseStateClickFilter.h"
#include "trigger/statemachine/IFContainer.h"

namespace {

const int kStateColors[17][3] = {
    {239, 228, 176}, {181, 230, 29}, {153, 217, 234}, {255, 201, 12}, {112, 146, 190}, {200, 191, 231},
    {255, 174, 201}, {185, 122, 87}, {155, 155, 155}, {255, 127, 39}, {255, 242, 0},   {24, 234, 2},
    {0, 162, 232},   {255, 60, 151}, {163, 73, 164},  {0, 0, 0},      {0, 0, 0}};

}  // namespace

QColor ClauseState::StateColor(int n) {
  // Numbers past the table (a stored goto to a missing state) take its last entry.
  const int i = qBound(0, n, 16);
  return QColor(kStateColors[i][0], kStateColors[i][1], kStateColors[i][2]);
}

ClauseState::ClauseState(const QStringList* names, const QList<int>* bits, int n, QWidget* parent)
    : QWidget(parent), labelNames(names), labelBits(bits) {
  setObjectName(QStringLiteral("ClauseState"));
  setWindowTitle(tr("Form"));
  setFont(QFont(QStringLiteral("Arial"), 9));
  auto* outer = new QHBoxLayout(this);
  outer->setSpacing(3);
  outer->setContentsMargins(2, 2, 2, 2);
  wdStateDisplay = new QWidget(this);
  wdStateDisplay->setObjectName(QStringLiteral("wdStateDisplay"));
  wdStateDisplay->setAttribute(Qt::WA_StyledBackground);
  auto* header = new QGridLayout(wdStateDisplay);
  header->setSpacing(0);
  header->setContentsMargins(0, 0, 0, 0);
  lbFolder = new QLabel(wdStateDisplay);
  bnDelState = new QToolButton(wdStateDisplay);
  bnDelState->setObjectName(QStringLiteral("bnDelState"));
  bnDelState->setFixedSize(20, 20);
  bnDelState->setIcon(QIcon(QStringLiteral(":/icon/res/XWT_Close_Gray.png")));
  lbState = new QLabel(tr("State 0"), wdStateDisplay);
  lbState->setObjectName(QStringLiteral("lbState"));
  auto* spacer = new QLabel(wdStateDisplay);
  spacer->setFixedSize(20, 20);
  header->addWidget(lbFolder, 0, 0, 3, 1);
  header->addWidget(bnDelState, 0, 2);
  header->addWidget(lbState, 1, 1, 1, 2);
  header->addWidget(spacer, 2, 2);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  vlLayout = new QVBoxLayout();
  vlLayout->setSpacing(2);
  outer->addWidget(wdStateDisplay);
  outer->addWidget(line);
  outer->addLayout(vlLayout, 1);
  auto* top = new QVBoxLayout();
  top->setSpacing(0);
  wdDescription = new QWidget(this);
  auto* desc = new QHBoxLayout(wdDescription);
  desc->setSpacing(2);
  desc->setContentsMargins(0, 0, 0, 0);
  lbDescription = new QLabel(QStringLiteral("Description..."), wdDescription);
  lbDescription->setObjectName(QStringLiteral("lbDescription"));
  lbDescription->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  lbDescription->setWordWrap(true);
  edDescription = new QLineEdit(wdDescription);
  edDescription->setObjectName(QStringLiteral("edDescription"));
  edDescription->setStyleSheet(QStringLiteral("padding: 0px;"));
  edDescription->setMaxLength(80);
  edDescription->setPlaceholderText(tr("Description..."));
  desc->addWidget(lbDescription);
  desc->addWidget(edDescription);
  lbFolderDisplay = new QLabel(this);
  lbFolderDisplay->setObjectName(QStringLiteral("lbFolderDisplay"));
  lbFolderDisplay->setIndent(20);
  top->addWidget(wdDescription);
  top->addWidget(lbFolderDisplay);
  vlLayout->addLayout(top);
  wdControlBtn = new QWidget(this);
  auto* buttons = new QHBoxLayout(wdControlBtn);
  buttons->setSpacing(12);
  buttons->setContentsMargins(5, 0, 5, 0);
  const QIcon add(QStringLiteral(":/icon/res/AddCross.png"));
  bnAddElseIf = new QToolButton(wdControlBtn);
  bnAddElseIf->setObjectName(QStringLiteral("bnAddElseIf"));
  bnAddElseIf->setText(tr("Add Else If"));
  bnAddElseIf->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bnAddElseIf->setIcon(add);
  bnAddElseIf->setIconSize(QSize(20, 20));
  bnAddElse = new QPushButton(add, tr("Add Else"), wdControlBtn);
  bnAddElse->setObjectName(QStringLiteral("bnAddElse"));
  bnAddElse->setIconSize(QSize(20, 20));
  bnMoveUp = new QToolButton(wdControlBtn);
  bnMoveUp->setFixedSize(24, 24);
  bnMoveUp->setText(QStringLiteral("\u25B2"));
  bnMoveUp->setToolTip(tr("Move this state up"));
  bnMoveDown = new QToolButton(wdControlBtn);
  bnMoveDown->setFixedSize(24, 24);
  bnMoveDown->setText(QStringLiteral("\u25BC"));
  bnMoveDown->setToolTip(tr("Move this state down"));
  buttons->addWidget(bnAddElseIf);
  buttons->addWidget(bnAddElse);
  buttons->addStretch(1);
  buttons->addWidget(bnMoveUp);
  buttons->addWidget(bnMoveDown);
  vlLayout->addWidget(wdControlBtn);
  connect(bnDelState, &QToolButton::clicked, this, &ClauseState::on_bnDelState_clicked);
  connect(bnMoveUp, &QToolButton::clicked, this, &ClauseState::on_bnMoveUp_clicked);
  connect(bnMoveDown, &QToolButton::clicked, this, &ClauseState::on_bnMoveDown_clicked);
  connect(bnAddElseIf, &QToolButton::clicked, this, &ClauseState::on_bnAddElseIf_clicked);
  connect(bnAddElse, &QPushButton::clicked, this, &ClauseState::on_bnAddElse_clicked);

  SetIndex(n);
  BuildFolderPixmaps();
  AddContainer(0);
  lbFolderDisplay->hide();
  lbFolderDisplay->setTextFormat(Qt::RichText);
  eventFilter = new ClauseStateClickFilter(this);
  wdStateDisplay->installEventFilter(eventFilter);
  lbDescription->installEventFilter(eventFilter);
  wdStateDisplay->setCursor(Qt::PointingHandCursor);
  lbDescription->setCursor(Qt::PointingHandCursor);
  connect(eventFilter, &ClauseStateClickFilter::sigClicked, this, &ClauseState::on_LabelClicked);
  connect(edDescription, &QLineEdit::editingFinished, this, &ClauseState::on_DescpEditFinished);
  edDescription->hide();
}

ClauseState::~ClauseState() = default;

void ClauseState::SetIndex(int n) {
  index = n;
  const QColor c = StateColor(n);
  const int text = StateHasDarkText(n) ? 0 : 255;
  wdStateDisplay->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3); color: rgb(%4, %5, %6);")
                                    .arg(c.red())
                                    .arg(c.green())
                                    .arg(c.blue())
                                    .arg(text)
                                    .arg(text)
                                    .arg(text));
  lbState->setText(tr("State") + ' ' + QString::number(n) + ' ');
  if (pixmapsBuilt) {
    BuildFolderPixmaps();
    RefreshView();
  }
}

void ClauseState::SetMoveEnabled(bool up, bool down) {
  bnMoveUp->setEnabled(up);
  bnMoveDown->setEnabled(down);
}

void ClauseState::BuildFolderPixmaps() {
  expandedPixmap = QPixmap(16, 13);
  collapsedPixmap = QPixmap(16, 13);
  expandedPixmap.fill(Qt::transparent);
  collapsedPixmap.fill(Qt::transparent);
  const QColor ink = StateHasDarkText(index) ? Qt::black : Qt::white;
  {
    QPainter p(&expandedPixmap);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(QPolygon({QPoint(14, 0), QPoint(14, 13), QPoint(1, 13)}));
  }
  {
    QPainter p(&collapsedPixmap);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(QPolygon({QPoint(3, 0), QPoint(3, 13), QPoint(10, 7)}));
  }
  pixmapsBuilt = true;
}

void ClauseState::RefreshView() {
  const int n = branches.size();
  bool hasElse = false;
  for (IFContainer* b : branches) hasElse |= b->BranchKind() == 2;
  bnAddElseIf->setEnabled(n < 4);
  bnAddElse->setEnabled(n < 4 && !hasElse);
  for (IFContainer* b : branches) b->setVisible(!collapsed);
  wdControlBtn->setVisible(!collapsed);
  lbFolder->setPixmap(collapsed ? collapsedPixmap : expandedPixmap);
  if (collapsed) {
    lbFolderDisplay->setText(SummaryText());
    lbFolderDisplay->setToolTip(QString());
  }
  lbFolderDisplay->setVisible(collapsed);
}

QString ClauseState::SummaryText() const {
  QStringList parts;
  for (IFContainer* b : branches) parts << b->BranchText(index);
  return PreformattedHtml(parts.join('\n'));
}

void ClauseState::AddContainer(int kind) {
  int p = 0;
  if (kind == 1) {
    p = branches.size();
    for (int i = 0; i < branches.size(); ++i)
      if (branches[i]->BranchKind() == 2) {
        p = i;
        break;
      }
  } else if (kind == 2) {
    p = branches.size();
  }
  auto* branch = new IFContainer(labelNames, labelBits, kind, this);
  branches.insert(p, branch);
  vlLayout->insertWidget(p + 1, branch);
  connect(branch, &IFContainer::sig_DeleteIfContainer, this, &ClauseState::on_DeleteIfContainer);
  ConnectBranchToDialog(branch);
  RefreshView();
}

void ClauseState::RemoveContainer(IFContainer* branch) {
  branches.removeOne(branch);
  vlLayout->removeWidget(branch);
  DisconnectBranchFromDialog(branch);
  branch->hide();
  branch->deleteLater();
}

void ClauseState::on_DeleteIfContainer() {
  auto* branch = qobject_cast<IFContainer*>(sender());
  if (!branch || !branches.contains(branch)) branch = branches.value(0);
  if (!branch) return;
  RemoveContainer(branch);
  RefreshView();
  PostClauseRefresh(this);
}

void ClauseState::on_bnDelState_clicked() { emit sig_DeleteState(); }
void ClauseState::on_bnMoveUp_clicked() { emit sig_MoveUp(); }
void ClauseState::on_bnMoveDown_clicked() { emit sig_MoveDown(); }
void ClauseState::on_bnAddElseIf_clicked() { AddContainer(1); }
void ClauseState::on_bnAddElse_clicked() { AddContainer(2); }

void ClauseState::on_LabelClicked(QObject* object) {
  if (object == wdStateDisplay) {
    collapsed = !collapsed;
    RefreshView();
    update();
  } else if (object == lbDescription) {
    lbDescription->hide();
    edDescription->setText(lbDescription->text());
    edDescription->show();
    edDescription->setFocus();
    edDescription->selectAll();
  }
}

void ClauseState::on_DescpEditFinished() {
  const QString text = edDescription->text();
  lbDescription->setText(text.isEmpty() ? QStringLiteral("Description...") : text);
  edDescription->hide();
  lbDescription->show();
}

void ClauseState::Serialize(QList<ClauseStateRecord>* states, QList<ClauseBranchRecord>* branchList,
                            QList<ClauseConditionRecord>* conditions) const {
  ClauseStateRecord r;
  r.branchCount = branches.size();
  r.stateNumber = index;
  r.description = edDescription->text().toUtf8().left(127);
  if (states) states->append(r);
  for (IFContainer* b : branches) b->GetBranchData(branchList, conditions);
}

void ClauseState::Load(QList<ClauseStateRecord>* states, QList<ClauseBranchRecord>* branchList,
                       QList<ClauseConditionRecord>* conditions) {
  if (!states || states->isEmpty()) return;
  const ClauseStateRecord r = states->takeFirst();
  while (!branches.isEmpty()) RemoveContainer(branches.first());
  // A state claiming more branches than the list holds keeps those there are.
  for (int i = 0; i < r.branchCount && branchList && !branchList->isEmpty() && i < 4; ++i) {
    const ClauseBranchRecord b = branchList->takeFirst();
    const int kind = qBound(0, int(b.kind), 2);
    AddContainer(kind);
    IFContainer* added = nullptr;
    for (IFContainer* c : branches)
      if (c->BranchKind() == kind) added = c;
    if (kind == 0) added = branches.first();
    added->LoadBranchData(b, conditions);
  }
  if (branches.isEmpty()) AddContainer(0);
  QString d = QString::fromUtf8(r.description);
  if (d.isEmpty()) d = tr("Description...");
  lbDescription->setText(d);
  edDescription->setText(d);
  collapsed = true;
  RefreshView();
  update();
}

void ClauseState::RemapGotoTargets(const QList<int>& map) {
  for (IFContainer* b : branches) b->RemapGotoState(map);
}
