#include "trigger/statemachine/IFComponent.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "trigger/pattern/BitPattern.h"
#include "trigger/statemachine/ClauseDialogLink.h"
#include "trigger/widgets/cEditValueChecker.h"

namespace {

QString PatternText(const BitPattern& p) {
  char text[BitPattern::kMaxBits + 2];
  if (!BitPatternToText(p, text, 16)) return QString();
  return QString::fromLatin1(text);
}

BitPattern AllX(int bits) {
  BitPattern p{};
  p.bitCount = bits;
  for (int i = 0; i < bits; ++i) p.bits[i] = 'X';
  p.bits[bits] = 0;
  return p;
}

// The pattern of a text over `bits` characters; a text that does not parse
// is all don't-care.
BitPattern ParsePattern(const QString& text, int bits) {
  BitPattern p = AllX(bits);
  if (!ParseBitPatternText(p, text.toLatin1().constData())) p = AllX(bits);
  return p;
}

}  // namespace

IFComponent::IFComponent(int kind, const QStringList& labelNames, const QList<int>* bits, QWidget* parent)
    : QWidget(parent),
      rowKind(kind),
      labelBits(bits),
      labelCount(labelNames.size()),
      updateTimer(new QTimer(this)),
      valueChecker(new cEditValueChecker()) {
  setWindowTitle(tr("Form"));
  QFont arial(QStringLiteral("Arial"), 9);
  setFont(arial);
  auto* row = new QHBoxLayout(this);
  row->setObjectName(QStringLiteral("horizontalLayout_2"));
  row->setSpacing(5);
  row->setContentsMargins(0, 0, 0, 0);
  lbLeftBlank = new QLabel(this);
  lbLeftBlank->setObjectName(QStringLiteral("lbLeftBlank"));
  lbLeftBlank->setMinimumWidth(62);
  cbAndOr = new QComboBox(this);
  cbAndOr->setObjectName(QStringLiteral("cbAndOr"));
  lbLBracket = new QLabel(tr("("), this);
  lbLBracket->setObjectName(QStringLiteral("lbLBracket"));
  cbConditionSel = new QComboBox(this);
  cbConditionSel->setObjectName(QStringLiteral("cbConditionSel"));
  cbCmpTypeEdge = new QComboBox(this);
  cbCmpTypeEdge->setObjectName(QStringLiteral("cbCmpTypeEdge"));
  lbTimerCounterCond = new QLabel(tr("Condition Matched"), this);
  lbTimerCounterCond->setObjectName(QStringLiteral("lbTimerCounterCond"));
  wdEdgeCmp = new QWidget(this);
  wdEdgeCmp->setObjectName(QStringLiteral("wdEdgeCmp"));
  auto* edgeLayout = new QHBoxLayout(wdEdgeCmp);
  edgeLayout->setSpacing(2);
  edgeLayout->setContentsMargins(0, 0, 0, 0);
  cbEdgeSel = new QComboBox(wdEdgeCmp);
  cbEdgeSel->setObjectName(QStringLiteral("cbEdgeSel"));
  edgeLayout->addWidget(cbEdgeSel);
  wdValueCmp = new QWidget(this);
  wdValueCmp->setObjectName(QStringLiteral("wdValueCmp"));
  auto* valueLayout = new QHBoxLayout(wdValueCmp);
  valueLayout->setSpacing(2);
  valueLayout->setContentsMargins(0, 0, 0, 0);
  edT1 = new QLineEdit(wdValueCmp);
  edT1->setObjectName(QStringLiteral("edT1"));
  edT1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  edT1->setMinimumWidth(50);
  edT1->setMaximumWidth(120);
  valueLayout->addWidget(edT1);
  auto* compareColumn = new QVBoxLayout();
  compareColumn->setSpacing(2);
  compareColumn->addWidget(wdEdgeCmp);
  compareColumn->addWidget(wdValueCmp);
  bnDel = new QToolButton(this);
  bnDel->setObjectName(QStringLiteral("bnDel"));
  bnDel->setIcon(QIcon(QStringLiteral(":/icon/res/XWT_Close_Gray.png")));
  lbRBracket = new QLabel(tr(")"), this);
  lbRBracket->setObjectName(QStringLiteral("lbRBracket"));
  QFont bold = arial;
  bold.setBold(true);
  lbLBracket->setFont(bold);
  lbRBracket->setFont(bold);
  row->addWidget(lbLeftBlank);
  row->addWidget(cbAndOr);
  row->addWidget(lbLBracket);
  row->addWidget(cbConditionSel);
  row->addWidget(cbCmpTypeEdge);
  row->addWidget(lbTimerCounterCond);
  row->addLayout(compareColumn);
  row->addWidget(bnDel);
  row->addWidget(lbRBracket);
  row->addStretch(1);

  cbAndOr->addItem(QStringLiteral("AND"), 0);
  cbAndOr->addItem(QStringLiteral("OR"), 1);
  cbConditionSel->addItem(QStringLiteral("Anything"), ConditionAnything);
  for (int i = 0; i < labelNames.size(); ++i) cbConditionSel->addItem(labelNames[i], i);
  for (int k = 0; k < 4; ++k)
    cbConditionSel->addItem(QStringLiteral("Timer/Counter %1").arg(k), ConditionTimerCounter + k);
  const char* compares[] = {"=", "!=", ">", "<", "Edge"};
  for (int i = 0; i < 5; ++i) cbCmpTypeEdge->addItem(QString::fromLatin1(compares[i]), i);
  const char* edges[] = {"Rising", "Falling", "Either"};
  for (int i = 0; i < 3; ++i) cbEdgeSel->addItem(QString::fromLatin1(edges[i]), i);

  connect(cbAndOr, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &IFComponent::onAndOrLogicChanged);
  connect(cbConditionSel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &IFComponent::onConditionSelChanged);
  connect(cbCmpTypeEdge, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &IFComponent::onConditionSelChanged);
  connect(bnDel, &QToolButton::clicked, this, &IFComponent::sig_DelBtnClicked);
  connect(edT1, &QLineEdit::textChanged, this, &IFComponent::on_edT1_textChanged);
  connect(edT1, &QLineEdit::editingFinished, this, &IFComponent::on_edT1_editingFinished);
  bnDel->hide();

  const int w = (labelBits && !labelBits->isEmpty()) ? labelBits->first() : 64;
  edT1->setText(PatternText(AllX(qBound(1, w, 64))));
  valueChecker->AddPatternEdit(edT1, qBound(1, w, 64));

  connect(updateTimer, &QTimer::timeout, this, &IFComponent::on_UpdateTimer);
  UpdateRowView();
}

IFComponent::~IFComponent() = default;

int IFComponent::CurrentId() const { return cbConditionSel->currentData().toInt(); }

int IFComponent::BitsOfItem(int index) const {
  if (index >= 1 && index <= labelCount && labelBits && index - 1 < labelBits->size())
    return qBound(1, labelBits->at(index - 1), 64);
  return 32;
}

void IFComponent::SetRowMode(int kind, int bracket) {
  rowKind = kind;
  bracketMode = bracket;
  UpdateRowView();
}

void IFComponent::SetDeleteVisible(bool visible) { bnDel->setVisible(visible); }

bool IFComponent::IsOr() const { return cbAndOr->currentData().toInt() == 1; }

void IFComponent::onAndOrLogicChanged(int) { emit sig_AndOrLogicChanged(); }

void IFComponent::onConditionSelChanged(int) {
  QPalette palette = cbEdgeSel->palette();
  const QVariant brush = cbConditionSel->itemData(cbConditionSel->currentIndex(), Qt::ForegroundRole);
  if (brush.canConvert<QBrush>()) {
    const QColor c = brush.value<QBrush>().color();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      palette.setColor(group, QPalette::Text, c);
    palette.setColor(QPalette::ButtonText, c);
  }
  cbConditionSel->setPalette(palette);
  valueChecker->RemoveAllEdits();
  valueChecker->AddPatternEdit(edT1, BitsOfItem(cbConditionSel->currentIndex()));
  UpdateRowView();
}

void IFComponent::on_edT1_textChanged(const QString&) { updateTimer->start(500); }

void IFComponent::on_UpdateTimer() {
  updateTimer->stop();
  PostClauseRefresh(this);
}

void IFComponent::on_edT1_editingFinished() {
  updateTimer->stop();
  PostClauseRefresh(this);
}

void IFComponent::UpdateRowView() {
  cbAndOr->setVisible(rowKind == 3);
  if (rowKind == 2) {
    for (QWidget* w : {static_cast<QWidget*>(lbLeftBlank), static_cast<QWidget*>(lbLBracket),
                       static_cast<QWidget*>(cbConditionSel), static_cast<QWidget*>(cbCmpTypeEdge),
                       static_cast<QWidget*>(lbTimerCounterCond), wdEdgeCmp, wdValueCmp,
                       static_cast<QWidget*>(lbRBracket)})
      w->hide();
    return;
  }
  lbLBracket->setVisible(bracketMode == 0);
  lbRBracket->setVisible(bracketMode == 2);
  lbLeftBlank->setVisible(bracketMode == 1 || bracketMode == 2);
  const int id = CurrentId();
  cbCmpTypeEdge->setVisible(id < ConditionTimerCounter);
  lbTimerCounterCond->setVisible(id >= ConditionTimerCounter && id < ConditionAnything);
  const bool edge = id < ConditionTimerCounter && cbCmpTypeEdge->currentIndex() == kCompareEdge;
  wdEdgeCmp->setVisible(edge);
  wdValueCmp->setVisible(!edge);
  edT1->setVisible(id < ConditionTimerCounter);
  PostClauseRefresh(this);
}

QString IFComponent::ConditionText() const {
  QString t;
  switch (rowKind) {
    case 0:
      t = ClauseHtmlBold(QStringLiteral("IF")) + '\t';
      break;
    case 1:
      t = ClauseHtmlBold(QStringLiteral("ELSE IF")) + '\t';
      break;
    case 2:
      return ClauseHtmlBold(QStringLiteral("ELSE"));
    default:
      t = ClauseHtmlBold(IsOr() ? QStringLiteral("     OR\t") : QStringLiteral("\tAND    "));
      break;
  }
  if (bracketMode == 0) t += '(';
  t += cbConditionSel->currentText() + ' ';
  const int id = CurrentId();
  if (id < ConditionAnything) {
    if (id >= ConditionTimerCounter) {
      t += QStringLiteral("Condition Matched");
    } else {
      t += cbCmpTypeEdge->currentText() + ' ';
      if (cbCmpTypeEdge->currentIndex() == kCompareEdge) {
        t += cbEdgeSel->currentText();
      } else if (id >= 0 && id < labelCount && labelBits && id < labelBits->size()) {
        t += PatternText(ParsePattern(edT1->text(), qBound(1, labelBits->at(id), 64)));
      } else {
        t += edT1->text();
      }
    }
  }
  if (bracketMode == 2) t += ')';
  return t;
}

void IFComponent::GetCondition(QList<ClauseConditionRecord>* conditions) const {
  if (!conditions) return;
  ClauseConditionRecord r;
  r.sourceName = cbConditionSel->currentText().toLatin1().left(31);
  r.sourceId = CurrentId();
  r.compare = r.sourceId <= 0xFFF ? cbCmpTypeEdge->currentIndex() : 0;
  r.joiner = cbAndOr->currentData().toInt();
  if (r.sourceId <= 0xFFF) {
    if (r.compare == kCompareEdge) {
      r.value = cbEdgeSel->currentData().toInt();
    } else {
      const int w =
          (r.sourceId >= 0 && r.sourceId < labelCount && labelBits && r.sourceId < labelBits->size())
              ? qBound(1, labelBits->at(r.sourceId), 64)
              : 64;
      const BitPattern p = ParsePattern(edT1->text(), w);
      r.value = int64_t(p.Value());
      r.mask = int64_t(p.Mask());
    }
  }
  conditions->append(r);
}

void IFComponent::SetCondition(const ClauseConditionRecord& r) {
  const QString name = QString::fromLatin1(r.sourceName);
  int index = -1;
  const bool byName = r.sourceId < ConditionTimerCounter || r.sourceId == ConditionAnything;
  if (byName) {
    index = cbConditionSel->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
      cbConditionSel->addItem(name, -1);
      index = cbConditionSel->count() - 1;
      cbConditionSel->setItemData(index, QBrush(Qt::red), Qt::ForegroundRole);
    }
  }
  cbAndOr->setCurrentIndex(qBound(0, int(r.joiner), 1));
  if (byName) cbConditionSel->setCurrentIndex(index);
  cbCmpTypeEdge->setCurrentIndex(qBound(0, int(r.compare), 4));
  valueChecker->RemoveAllEdits();
  if (r.sourceId >= ConditionTimerCounter && r.sourceId < ConditionAnything) {
    const int at = cbConditionSel->findData(r.sourceId);
    if (at >= 0) cbConditionSel->setCurrentIndex(at);
  } else if (r.compare == kCompareEdge) {
    cbEdgeSel->setCurrentIndex(qBound(0, int(uint32_t(r.value)), 2));
  } else if (index == 0) {
    edT1->setText(QStringLiteral("XXh"));
  } else {
    int w;
    if (cbConditionSel->itemData(index).toInt() >= 0) {
      w = BitsOfItem(index);
    } else if (uint64_t(r.mask) >> 63) {
      w = 64;
    } else {
      int top = 0;
      for (uint64_t m = uint64_t(r.mask); m; m >>= 1) ++top;
      w = qMax(top, 32);
    }
    BitPattern p = AllX(w);
    for (int i = 0; i < w; ++i) {
      const int bit = w - 1 - i;
      const bool care = (uint64_t(r.mask) >> bit) & 1;
      const bool one = (uint64_t(r.value) >> bit) & 1;
      p.bits[i] = care ? (one ? '1' : '0') : 'X';
    }
    edT1->setText(PatternText(p));
    valueChecker->AddPatternEdit(edT1, w);
  }
  UpdateRowView();
}
