#include "trigger/level/LaTrigTimeout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/TriggerClockRate.h"
#include "trigger/level/TrigDialogButtons.h"
#include "trigger/level/TrigLabelLookup.h"
#include "trigger/level/TrigTimePreview.h"
#include "trigger/record/TimeoutCommand.h"
#include "trigger/record/TriggerTimeText.h"

namespace {
const QString kRed = QStringLiteral("color:red");
const QString kPink = QStringLiteral("QLineEdit { background: rgb(255, 128, 128); }");
}  // namespace

LaTrigTimeout::LaTrigTimeout(LaTrigRecord* record, QWidget* parent) : VirtualMultiTrig_UI(record, parent) {
  m_loading = true;
  BuildForm();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  m_lbTimeRange->setText(tr("Range") + QStringLiteral(": 1us ") + tr("to") + QStringLiteral(" 5min"));
  m_cbChValue->addItems({QStringLiteral("0"), QStringLiteral("1")});
  m_spPassCount->setRange(0, kMaxPassCount);
  ResetDefaults();
  m_passCount = record ? std::clamp(record->passCount(), 0, kMaxPassCount) : 0;
  m_spPassCount->setValue(m_passCount);
  QMetaObject::connectSlotsByName(this);
  m_loading = false;
}

LaTrigTimeout::~LaTrigTimeout() = default;

void LaTrigTimeout::BuildForm() {
  setObjectName(QStringLiteral("LaTrigTimeout"));
  setFont(QFont(QStringLiteral("Arial"), 10));
  resize(427, 312);
  setWindowTitle(QStringLiteral("Dialog"));
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  m_lbLabel = new QLabel(tr("Channel Label"), this);
  m_lbLabel->setObjectName(QStringLiteral("lbLabel"));
  m_cbChLabelSel = new QComboBox(this);
  m_cbChLabelSel->setObjectName(QStringLiteral("cbChLabelSel"));
  m_ckMatch = new QCheckBox(tr("Match"), this);
  m_ckMatch->setObjectName(QStringLiteral("ckMatch"));
  m_ckMatch->setFont(QFont(QStringLiteral("Arial"), 10));
  m_cbChValue = new QComboBox(this);
  m_cbChValue->setObjectName(QStringLiteral("cbChValue"));
  m_edChValue = new QLineEdit(this);
  m_edChValue->setObjectName(QStringLiteral("edChValue"));
  m_lbTrigTime = new QLabel(tr("Match Time > "), this);
  m_lbTrigTime->setObjectName(QStringLiteral("lbTrigTime"));
  m_lbTrigTime->setFixedWidth(100);
  m_edTimeValue = new QLineEdit(this);
  m_edTimeValue->setObjectName(QStringLiteral("edTimeValue"));
  m_edTimeValue->setMaxLength(30);
  m_pbTimeUnit = new QPushButton(QStringLiteral("ns"), this);
  m_pbTimeUnit->setObjectName(QStringLiteral("pbTimeUnit"));
  m_pbTimeUnit->setMinimumWidth(70);
  m_pbTimeUnit->setAutoDefault(false);
  grid->addWidget(m_lbLabel, 0, 0);
  grid->addWidget(m_cbChLabelSel, 0, 1);
  grid->addWidget(m_ckMatch, 1, 0);
  grid->addWidget(m_cbChValue, 1, 1);
  grid->addWidget(m_edChValue, 1, 1);
  grid->addWidget(m_lbTrigTime, 2, 0);
  grid->addWidget(m_edTimeValue, 2, 1);
  grid->addWidget(m_pbTimeUnit, 2, 2);
  outer->addLayout(grid);
  m_lbTrigPreview = new QLabel(this);
  m_lbTrigPreview->setObjectName(QStringLiteral("lbTrigPreview"));
  m_lbTrigPreview->setMinimumHeight(75);
  outer->addWidget(m_lbTrigPreview);
  m_lbTimeRange = new QLabel(this);
  m_lbTimeRange->setObjectName(QStringLiteral("lbTimeRange"));
  m_lbTimeRange->setFont(QFont(QStringLiteral("Arial")));
  m_lbTimeRange->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  outer->addWidget(m_lbTimeRange);
  outer->addStretch();
  auto* passRow = new QHBoxLayout;
  passRow->addStretch();
  m_lbPassCount = new QLabel(tr("Pass Count"), this);
  m_lbPassCount->setObjectName(QStringLiteral("lbPassCount"));
  m_spPassCount = new QSpinBox(this);
  m_spPassCount->setObjectName(QStringLiteral("spPassCount"));
  m_spPassCount->setMinimumWidth(80);
  m_spPassCount->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  passRow->addWidget(m_lbPassCount);
  passRow->addWidget(m_spPassCount);
  outer->addLayout(passRow);
  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("line"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  outer->addWidget(line);
  outer->addLayout(MakeTrigDialogButtons(this));
}

void LaTrigTimeout::LoadTrigBlock(const LaTrigBlock* block) {
  if (block) m_block = *block;
}

LaTrigBlock* LaTrigTimeout::GetTrigBlock(LaTrigBlock* out) {
  if (out) *out = m_block;
  return out;
}

void LaTrigTimeout::SetLabelSource(const TrigLabelSource* source) {
  VirtualMultiTrig_UI::SetLabelSource(source);
  const bool loading = m_loading;
  m_loading = true;
  m_cbChLabelSel->clear();
  if (source)
    for (int i = 0; i < source->TrigLabelCount(); ++i) m_cbChLabelSel->addItem(source->TrigLabelAt(i).name);
  m_loading = loading;
}

void LaTrigTimeout::LoadPageSettings(TrigPageSettings* settings) {
  m_loading = true;
  VirtualMultiTrig_UI::LoadPageSettings(settings);
  if (settings) {
    const TimeoutSettings s = TimeoutSettings::Read(settings->bytes);
    m_value = s.value;
    m_time = s.timeNs;
    m_unit = TriggerTimeText::NormalizeUnit(s.unit);
    m_any = s.any;
    m_labelName = s.labelName;
    m_passCount = m_record ? std::clamp(m_record->passCount(), 0, kMaxPassCount) : m_passCount;
    // A stored label that is gone, or a time no entry can give, is a
    // setting from elsewhere: the page starts from its defaults.
    if (m_cbChLabelSel->findText(m_labelName, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0 ||
        m_time > TimeoutCommand::kMaxTimeNs)
      ResetDefaults();
  }
  UpdateControls();
  m_pbTimeUnit->setText(TriggerTimeText::UnitText(m_unit));
  m_loading = false;
}

void LaTrigTimeout::ResetDefaults() {
  m_labelName.clear();
  m_value = 0;
  m_time = 10000;
  m_unit = 2;
  m_labelWidth = 1;
  m_passCount = 0;
  m_any = false;
  UpdateControls();
  m_edTimeValue->setStyleSheet(QString());
}

void LaTrigTimeout::LookupWidth() { m_labelWidth = TrigLabelLookup::Width(m_labelSource, m_labelName); }

void LaTrigTimeout::UpdateControls() {
  const bool loading = m_loading;
  m_loading = true;
  const int index = m_cbChLabelSel->findText(m_labelName, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0) m_cbChLabelSel->setCurrentIndex(index);
  LookupWidth();
  if (m_labelSource) {
    const bool single = m_labelWidth <= 1;
    m_cbChValue->setVisible(single);
    m_edChValue->setVisible(!single);
    m_cbChValue->setCurrentIndex(m_value != 0 ? 1 : 0);
    m_edChValue->setText(single ? (m_value != 0 ? QStringLiteral("1h") : QStringLiteral("0h"))
                                : TrigLabelLookup::ValueText(m_value, m_labelWidth));
    m_unit = TriggerTimeText::NormalizeUnit(m_unit);
    m_edTimeValue->setText(TriggerTimeText::Format(m_time, m_unit));
    m_edTimeValue->setStyleSheet(QString());
    m_spPassCount->setValue(m_passCount);
    m_ckMatch->setChecked(!m_any);
    m_cbChValue->setEnabled(!m_any);
    m_edChValue->setEnabled(!m_any);
    m_pbTimeUnit->setText(TriggerTimeText::UnitText(m_unit));
  }
  m_loading = loading;
  RedrawPreview();
}

bool LaTrigTimeout::ReadTime() {
  const TriggerTimeText::Parsed p = TriggerTimeText::Parse(m_edTimeValue->text(), m_unit);
  switch (p.status) {
    case TriggerTimeText::Status::Ok:
      if (p.ns <= TimeoutCommand::kMaxTimeNs) {
        m_time = p.ns;
        m_edTimeValue->setStyleSheet(QString());
        return true;
      }
      [[fallthrough]];
    case TriggerTimeText::Status::TooLarge:
      // Longer than 5 min: cut to the longest time, shown red.
      m_time = TimeoutCommand::kMaxTimeNs;
      m_edTimeValue->setStyleSheet(kRed);
      return true;
    default:
      // No time, or a negative one: the last good time stays.
      m_edTimeValue->setStyleSheet(kRed);
      return false;
  }
}

void LaTrigTimeout::ReadControls() {
  if (m_loading) return;
  m_labelName = m_cbChLabelSel->currentText();
  LookupWidth();
  if (m_labelWidth <= 1) {
    m_value = uint64_t(std::max(0, m_cbChValue->currentIndex()));
  } else {
    uint64_t v = 0;
    m_value = TrigLabelLookup::ParseValue(m_edChValue->text(), &v) ? v : 0;
  }
  m_cbChValue->setVisible(m_labelWidth <= 1);
  m_edChValue->setVisible(m_labelWidth > 1);
  ReadTime();
  m_any = !m_ckMatch->isChecked();
  RedrawPreview();
}

void LaTrigTimeout::RedrawPreview() {
  m_preview = DrawTimeoutPreview(m_lbTrigPreview->size(), m_labelWidth, m_value, m_time, m_any);
  m_lbTrigPreview->setPixmap(m_preview);
}

void LaTrigTimeout::on_edChValue_textChanged(const QString& text) {
  uint64_t v = 0;
  const bool ok = TrigLabelLookup::ParseValue(text, &v);
  const int width = TrigLabelLookup::Width(m_labelSource, m_cbChLabelSel->currentText());
  m_edChValue->setStyleSheet(!ok || TrigLabelLookup::ValueTooWide(v, width) ? kPink : QString());
  ReadControls();
}

void LaTrigTimeout::on_edTimeValue_textChanged(const QString&) { ReadControls(); }
void LaTrigTimeout::on_cbChLabelSel_currentIndexChanged(int) { ReadControls(); }
void LaTrigTimeout::on_cbChValue_currentIndexChanged(int) { ReadControls(); }

void LaTrigTimeout::on_ckMatch_clicked() {
  const bool checked = m_ckMatch->isChecked();
  m_any = !checked;
  m_cbChValue->setEnabled(checked);
  m_edChValue->setEnabled(checked);
  RedrawPreview();
}

void LaTrigTimeout::on_pbTimeUnit_clicked() {
  m_unit = m_unit % 4 + 1;
  m_pbTimeUnit->setText(TriggerTimeText::UnitText(m_unit));
  ReadControls();
}

void LaTrigTimeout::on_bnDefault_clicked() {
  m_value = 0;
  m_time = 10000;
  m_unit = 2;
  m_labelWidth = 1;
  UpdateControls();
}

void LaTrigTimeout::on_bnCancel_clicked() { reject(); }

void LaTrigTimeout::on_bnOK_clicked() {
  const int labelIndex = m_cbChLabelSel->currentIndex();
  const QVector<int> channels =
      (m_labelSource && labelIndex >= 0 && labelIndex < m_labelSource->TrigLabelCount())
          ? TrigLabelLookup::Channels(m_labelSource->TrigLabelAt(labelIndex))
          : QVector<int>();
  // A label the command cannot carry, or a time that is none, is refused
  // and stays red; nothing is stored.
  if (channels.size() > TimeoutCommand::kMaxChannels) {
    m_cbChLabelSel->setStyleSheet(kRed);
    return;
  }
  m_cbChLabelSel->setStyleSheet(QString());
  if (!ReadTime()) return;
  uint64_t value = 0;
  if (channels.size() <= 1)
    value = uint64_t(std::max(0, m_cbChValue->currentIndex()));
  else if (!TrigLabelLookup::ParseValue(m_edChValue->text(), &value))
    value = 0;
  m_value = value;
  m_any = !m_ckMatch->isChecked();
  m_labelName = m_cbChLabelSel->currentText();

  if (m_pageSettings) {
    TimeoutSettings s;
    s.value = m_value;
    s.timeNs = m_time;
    s.unit = m_unit;
    s.labelName = m_labelName;
    s.any = m_any;
    s.Write(m_pageSettings->bytes);
  }
  ChannelMask128 valueMask;
  ChannelMask128 enableMask;
  TrigLabelLookup::BuildMasks(channels, m_value, m_highRate, &valueMask, &enableMask);
  if (!BuildTimeoutCommand(m_block.bytes, valueMask, enableMask, m_time, TriggerClockRate(m_sampleRate),
                           m_any, false))
    return;
  m_passCount = m_spPassCount->value();
  if (m_record) m_record->setPassCount(m_passCount);
  m_triggerChannels.clear();
  for (int c = 0; c < 128; ++c)
    if (enableMask.bit(c)) m_triggerChannels.append(c);
  accept();
}

void LaTrigTimeout::showEvent(QShowEvent* event) {
  VirtualMultiTrig_UI::showEvent(event);
  UpdateControls();
}
