#include "la/settings/QuickSetConfirmDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ValueFormat.h"
#include "widgets/WidgetResources.h"
#include "trigger/record/TriggerTypeNames.h"

namespace {
const char* const kStyle =
    "QPushButton{selection-color: black;selection-background-color: rgb(154, 182, 205);background-color: "
    "rgb(227, "
    "242, 255);padding: 2px;border-radius: 3px;}QPushButton:hover{background-color: rgb(195, 215, 234);}";

QString OneThreshold(int64_t mv) {
  if (mv <= 1000) return QString::number(mv) + QStringLiteral("mV");
  return QString::number(mv / 1000.0, 'g', 6) + QStringLiteral("V");
}
}  // namespace

QuickSetConfirmDialog::QuickSetConfirmDialog(const QString& protocol, const QuickSetParams* recommended,
                                             const QuickSetParams* current, int podCount, QWidget* parent)
    : QDialog(parent), m_podCount(std::clamp(podCount, 0, 16)), m_recommended(recommended) {
  InitWidgetResources();
  setWindowTitle(tr("QuickSet Parameter Settings"));
  setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
  setFont(QFont(QStringLiteral("Arial"), 9));

  auto* v = new QVBoxLayout(this);
  v->setSizeConstraint(QLayout::SetFixedSize);
  auto* head = new QHBoxLayout;
  head->addWidget(new QLabel(tr("Recommended capture settings for:"), this));
  auto* type = new QLabel(protocol, this);
  type->setObjectName(QStringLiteral("lbQuickSetType"));
  head->addWidget(type);
  head->addStretch();
  v->addLayout(head);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Recommanded"), this), 0, 1, Qt::AlignCenter);
  grid->addWidget(new QLabel(tr("Current"), this), 0, 2, Qt::AlignCenter);
  const char* recNames[RowCount] = {"bnRecTrig", "bnRecSR", "bnRecThres", "bnRecSlot", "bnRecLabel"};
  const char* curNames[RowCount] = {"bnCurTrig", "bnCurSR", "bnCurThres", "bnCurSlot", "bnCurLabel"};
  const QString captions[RowCount] = {
      tr("Trigger Type"),
      tr("Sampling Rate") + QStringLiteral("\n") + tr("(8x to 10x the DUT signal frequency)"),
      tr("Voltage Threshold") + QStringLiteral("\n") + tr("(Half of the DUT working voltage)"), QString(),
      tr("Channel Settings")};
  for (int r = 0; r < RowCount; ++r) {
    QLabel* caption = new QLabel(captions[r], this);
    if (r == RowSlot) {
      caption->setObjectName(QStringLiteral("lbPortSelCaption"));
      m_lbPortSelCaption = caption;
    }
    grid->addWidget(caption, r + 1, 0);
    for (int side = 0; side < 2; ++side) {
      auto* b = new QPushButton(QStringLiteral("-"), this);
      b->setObjectName(QString::fromLatin1(side == 0 ? recNames[r] : curNames[r]));
      b->setCheckable(true);
      b->setChecked(side == 0);
      b->setAutoDefault(false);
      b->setStyleSheet(QString::fromLatin1(kStyle));
      connect(b, &QPushButton::clicked, this, &QuickSetConfirmDialog::on_OptionBtnClicked);
      grid->addWidget(b, r + 1, 1 + side);
      (side == 0 ? m_rec : m_cur).append(b);
    }
  }
  v->addLayout(grid);

  auto* group = new QGroupBox(tr("Capture Settings"), this);
  group->setObjectName(QStringLiteral("gbCaptureSetting"));
  auto* gl = new QVBoxLayout(group);
  m_ckTransMode = new QCheckBox(tr("Enable Transitional Storage"), group);
  m_ckTransMode->setObjectName(QStringLiteral("ckTransMode"));
  m_ckAnalogCh = new QCheckBox(tr("Enable Channel Analog Recording"), group);
  m_ckAnalogCh->setObjectName(QStringLiteral("ckAnalogCh"));
  gl->addWidget(m_ckTransMode);
  gl->addWidget(m_ckAnalogCh);
  v->addWidget(group);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_OK.png")), tr("Apply"), this);
  ok->setObjectName(QStringLiteral("bnOK"));
  auto* cancel = new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_CANCEL.png")), tr("Cancel"), this);
  cancel->setObjectName(QStringLiteral("bnCancel"));
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  v->addLayout(buttons);

  FillColumn(recommended, m_rec);
  FillColumn(current, m_cur);
  m_rec[RowLabel]->setText(tr("Overwrite"));
  m_cur[RowLabel]->setText(tr("Append"));
  for (int r = 0; r < RowCount; ++r) {
    if (m_rec[r]->text() == m_cur[r]->text()) {
      m_rec[r]->setEnabled(false);
      m_rec[r]->setChecked(false);
      m_cur[r]->setChecked(true);
    }
  }
  m_ckTransMode->setChecked(current && current->transitional);
  m_ckAnalogCh->hide();
  m_flags = 0;
  UpdateIcons();
  QMetaObject::connectSlotsByName(this);
}

QString QuickSetConfirmDialog::ThresholdText(const int64_t* t, int podCount) {
  if (!t) return QString();
  podCount = std::clamp(podCount, 0, 16);
  bool equal = true;
  for (int i = 1; i < podCount; ++i) equal = equal && t[i] == t[0];
  if (equal) return OneThreshold(t[0]);
  QStringList parts;
  for (int i = 0; i < podCount; ++i) parts << OneThreshold(t[i]);
  return parts.join(QLatin1Char('/'));
}

void QuickSetConfirmDialog::FillColumn(const QuickSetParams* p, const QList<QPushButton*>& b) {
  m_lbPortSelCaption->setText(tr("Channel"));
  if (!p) return;
  b[RowSlot]->setText(p->slotB ? tr("Slot B") : tr("Slot A"));
  b[RowRate]->setText(p->sampleRate == 0 ? tr("Maximum") : FormatFrequency(double(p->sampleRate), 1));
  b[RowThreshold]->setText(ThresholdText(p->thresholds, m_podCount));
  const QStringList names = GetTriggerTypeNames();
  if (p->triggerKind >= 0 && p->triggerKind < names.size()) b[RowTrigger]->setText(names[p->triggerKind]);
}

void QuickSetConfirmDialog::UpdateIcons() {
  for (const QList<QPushButton*>* column : {&m_rec, &m_cur})
    for (QPushButton* b : *column)
      b->setIcon(b->isChecked() ? QIcon(QStringLiteral(":/icon/res/XWT_BTN_OK.png")) : QIcon());
}

void QuickSetConfirmDialog::on_OptionBtnClicked() {
  auto* b = qobject_cast<QPushButton*>(sender());
  int row = m_rec.indexOf(b);
  bool recommendedSide = row >= 0;
  if (row < 0) row = m_cur.indexOf(b);
  if (row < 0) return;
  b->setChecked(true);
  (recommendedSide ? m_cur : m_rec)[row]->setChecked(false);
  UpdateIcons();
}

void QuickSetConfirmDialog::on_ckAnalogCh_clicked() {}

void QuickSetConfirmDialog::on_bnOK_clicked() {
  int flags = 0;
  if (m_rec[RowLabel]->isChecked()) flags |= OverwriteLabels;
  if (m_rec[RowRate]->isChecked()) flags |= UseRate;
  if (m_rec[RowThreshold]->isChecked()) flags |= UseThreshold;
  if (m_rec[RowSlot]->isChecked()) flags |= UseSlot;
  if (m_rec[RowTrigger]->isChecked()) flags |= UseTriggerType;
  if (m_ckTransMode->isChecked()) flags |= Transitional;
  m_flags = flags;
  accept();
}

void QuickSetConfirmDialog::on_bnCancel_clicked() { reject(); }
