#include "trigger/level/LaTrigWidth.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/ValueFormat.h"
#include "trigger/level/TrigDialogButtons.h"
#include "trigger/level/TrigLabelLookup.h"
#include "trigger/level/TrigTimePreview.h"
#include "trigger/record/LevelTriggerImage.h"
#include "trigger/record/TriggerTimeText.h"
#include "trigger/record/WidthTriggerBlock.h"

namespace {

const QString kRed = QStringLiteral("color:red");
const QString kPink = QStringLiteral("QLineEdit { background: rgb(255, 128, 128); }");

QString TimeText(uint64_t ns) {
  return FormatTimeValue(double(std::clamp<uint64_t>(ns, 1, WidthTrigger::kMaxEditNs)) * 1000.0, 3, false);
}

}  // namespace

LaTrigWidth::LaTrigWidth(LaTrigRecord* record, QWidget* parent) : VirtualMultiTrig_UI(record, parent) {
  m_loading = true;
  m_highRate = false;
  BuildForm();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  m_cbChValue->addItems({QStringLiteral("0"), QStringLiteral("1")});
  m_cbCondition->addItems({QStringLiteral("Time ="), QStringLiteral("Time !="), QStringLiteral("Time >"),
                           QStringLiteral("Time <="), QStringLiteral("T1 < Time <= T2"),
                           QStringLiteral("Time <= T1 or Time > T2")});
  m_condition = 0;
  m_spPassCount->setRange(0, kMaxPassCount);
  ResetDefaults();
  m_passCount = record ? std::clamp(record->passCount(), 0, kMaxPassCount) : 0;
  m_spPassCount->setValue(m_passCount);
  ShowSecondTime();
  QMetaObject::connectSlotsByName(this);
  m_loading = false;
}

LaTrigWidth::~LaTrigWidth() = default;

void LaTrigWidth::BuildForm() {
  setObjectName(QStringLiteral("LaTrigWidth"));
  setFont(QFont(QStringLiteral("Arial"), 10));
  resize(419, 351);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* outer = new QVBoxLayout(this);
  outer->setSizeConstraint(QLayout::SetFixedSize);
  auto* grid = new QGridLayout;
  auto label = [this](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(30);
    return e;
  };
  auto unit = [this](const char* name) {
    auto* b = new QPushButton(QStringLiteral("ns"), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(70);
    b->setAutoDefault(false);
    return b;
  };
  m_cbChLabelSel = new QComboBox(this);
  m_cbChLabelSel->setObjectName(QStringLiteral("cbChLabelSel"));
  m_cbChValue = new QComboBox(this);
  m_cbChValue->setObjectName(QStringLiteral("cbChValue"));
  m_edChValue = new QLineEdit(this);
  m_edChValue->setObjectName(QStringLiteral("edChValue"));
  m_cbCondition = new QComboBox(this);
  m_cbCondition->setObjectName(QStringLiteral("cbCondition"));
  auto* lbTrigTime = label("lbTrigTime", tr("Match Time "));
  lbTrigTime->setFixedWidth(100);
  m_lbTime1 = label("lbTime1", tr("T1 "));
  m_lbTime1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_edTimeValue = edit("edTimeValue");
  m_pbTimeUnit = unit("pbTimeUnit");
  m_lbTime2 = label("lbTime2", tr("T2 "));
  m_lbTime2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_edTimeValue_2 = edit("edTimeValue_2");
  m_pbTimeUnit_2 = unit("pbTimeUnit_2");
  grid->addWidget(label("lbLabel", tr("Channel Label")), 0, 0);
  grid->addWidget(m_cbChLabelSel, 0, 1, 1, 2);
  grid->addWidget(label("lbChValue", tr("Match")), 1, 0);
  grid->addWidget(m_cbChValue, 1, 1, 1, 2);
  grid->addWidget(m_edChValue, 1, 1, 1, 2);
  grid->addWidget(lbTrigTime, 2, 0);
  grid->addWidget(m_cbCondition, 2, 1, 1, 2);
  grid->addWidget(m_lbTime1, 3, 0);
  grid->addWidget(m_edTimeValue, 3, 1);
  grid->addWidget(m_pbTimeUnit, 3, 2);
  grid->addWidget(m_lbTime2, 4, 0);
  grid->addWidget(m_edTimeValue_2, 4, 1);
  grid->addWidget(m_pbTimeUnit_2, 4, 2);
  outer->addLayout(grid);
  m_lbTrigPreview = label("lbTrigPreview", QString());
  m_lbTrigPreview->setMinimumSize(380, 75);
  outer->addWidget(m_lbTrigPreview);
  outer->addStretch();
  auto* passRow = new QHBoxLayout;
  passRow->addStretch();
  passRow->addWidget(label("lbPassCount", tr("Pass Count")));
  m_spPassCount = new QSpinBox(this);
  m_spPassCount->setObjectName(QStringLiteral("spPassCount"));
  m_spPassCount->setMinimumWidth(80);
  passRow->addWidget(m_spPassCount);
  outer->addLayout(passRow);
  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("line"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  outer->addWidget(line);
  outer->addLayout(MakeTrigDialogButtons(this));
}

void LaTrigWidth::LoadTrigBlock(const LaTrigBlock* block) {
  if (block) m_block = *block;
}

LaTrigBlock* LaTrigWidth::GetTrigBlock(LaTrigBlock* out) {
  if (out) *out = m_block;
  return out;
}

void LaTrigWidth::SetLabelSource(const TrigLabelSource* source) {
  VirtualMultiTrig_UI::SetLabelSource(source);
  const bool loading = m_loading;
  m_loading = true;
  m_cbChLabelSel->clear();
  if (source)
    for (int i = 0; i < source->TrigLabelCount(); ++i) m_cbChLabelSel->addItem(source->TrigLabelAt(i).name);
  m_loading = loading;
}

void LaTrigWidth::LoadPageSettings(TrigPageSettings* settings) {
  m_loading = true;
  VirtualMultiTrig_UI::LoadPageSettings(settings);
  if (settings) {
    const WidthSettings s = WidthSettings::Read(settings->bytes);
    m_value = s.value;
    m_t1 = s.t1Ns;
    m_t2 = s.t2Ns;
    m_unit1 = TriggerTimeText::NormalizeUnit(s.unit1);
    m_unit2 = TriggerTimeText::NormalizeUnit(s.unit2);
    m_labelName = s.labelName;
    // Settings from elsewhere (a label that is gone, an unknown condition,
    // times beyond any entry) give the defaults.
    const bool damaged = s.condition < 0 || s.condition >= WidthTrigger::kConditionCount ||
                         s.t1Ns > WidthTrigger::kMaxEditNs || s.t2Ns > WidthTrigger::kMaxEditNs;
    if (!damaged) m_condition = s.condition;
    if (damaged || m_cbChLabelSel->findText(m_labelName, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
      ResetDefaults();
  }
  UpdateControls();
  ShowSecondTime();
  m_loading = false;
}

void LaTrigWidth::RefreshTrigBlock() {
  if (!m_record || !m_pageSettings) return;
  RefreshWidthBlock(&m_block, m_pageSettings->bytes, m_record->sampleRate());
}

void LaTrigWidth::ResetDefaults() {
  m_labelName.clear();
  m_t1 = 10000;
  m_unit1 = 2;
  m_t2 = 20000;
  m_unit2 = 2;
  m_value = 0;
  m_passCount = 0;
  m_labelWidth = 1;
  UpdateControls();
}

void LaTrigWidth::UpdateControls() {
  const bool loading = m_loading;
  m_loading = true;
  const int index = m_cbChLabelSel->findText(m_labelName, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0) m_cbChLabelSel->setCurrentIndex(index);
  m_labelWidth = TrigLabelLookup::Width(m_labelSource, m_labelName);
  if (m_labelSource) {
    const bool single = m_labelWidth <= 1;
    m_cbChValue->setVisible(single);
    m_edChValue->setVisible(!single);
    m_cbChValue->setCurrentIndex(m_value != 0 ? 1 : 0);
    m_edChValue->setText(single ? (m_value != 0 ? QStringLiteral("1h") : QStringLiteral("0h"))
                                : TrigLabelLookup::ValueText(m_value, m_labelWidth));
    m_unit1 = TriggerTimeText::NormalizeUnit(m_unit1);
    m_unit2 = TriggerTimeText::NormalizeUnit(m_unit2);
    m_edTimeValue->setText(TriggerTimeText::Format(m_t1, m_unit1));
    m_edTimeValue_2->setText(TriggerTimeText::Format(m_t2, m_unit2));
    m_edTimeValue->setStyleSheet(QString());
    m_edTimeValue_2->setStyleSheet(QString());
    m_cbCondition->setCurrentIndex(m_condition);
    m_spPassCount->setValue(m_passCount);
    m_pbTimeUnit->setText(TriggerTimeText::UnitText(m_unit1));
    m_pbTimeUnit_2->setText(TriggerTimeText::UnitText(m_unit2));
  }
  m_loading = loading;
  RedrawPreview();
}

void LaTrigWidth::ShowSecondTime() {
  const bool range = WidthTrigger::UsesSecondTime(m_condition);
  m_edTimeValue_2->setVisible(range);
  m_pbTimeUnit_2->setVisible(range);
  m_lbTime2->setVisible(range);
  m_lbTime1->setVisible(range);
}

void LaTrigWidth::ReadControls() {
  if (m_loading) return;
  m_labelName = m_cbChLabelSel->currentText();
  m_labelWidth = TrigLabelLookup::Width(m_labelSource, m_labelName);
  if (m_labelWidth <= 1) {
    m_value = uint64_t(std::max(0, m_cbChValue->currentIndex()));
  } else {
    uint64_t v = 0;
    m_value = TrigLabelLookup::ParseValue(m_edChValue->text(), &v) ? v : 0;
  }
  m_cbChValue->setVisible(m_labelWidth <= 1);
  m_edChValue->setVisible(m_labelWidth > 1);
  const auto take = [](QLineEdit* edit, int unit, uint64_t* ns) {
    const TriggerTimeText::Parsed p = TriggerTimeText::Parse(edit->text(), unit);
    const bool ok = p.status == TriggerTimeText::Status::Ok && p.ns <= WidthTrigger::kMaxEditNs;
    if (ok) *ns = p.ns;
    // Negative times are no pulse width: marked, as they are refused on OK.
    edit->setStyleSheet(p.status == TriggerTimeText::Status::Negative ? kRed : QString());
  };
  take(m_edTimeValue, m_unit1, &m_t1);
  take(m_edTimeValue_2, m_unit2, &m_t2);
  RedrawPreview();
  adjustSize();
}

QString LaTrigWidth::ConditionText() const {
  switch (m_condition) {
    case WidthTrigger::Equal:
      return QStringLiteral("Time = ") + TimeText(m_t1);
    case WidthTrigger::NotEqual:
      return QStringLiteral("Time != ") + TimeText(m_t1);
    case WidthTrigger::Greater:
      return QStringLiteral("Time > ") + TimeText(m_t1);
    case WidthTrigger::AtMost:
      return QStringLiteral("Time <= ") + TimeText(m_t1);
    case WidthTrigger::Within:
      return TimeText(m_t1) + QStringLiteral(" < Time < ") + TimeText(m_t2);
    default:
      return QStringLiteral("(Time < ") + TimeText(m_t1) + QStringLiteral(") OR (") +
             QStringLiteral("Time > ") + TimeText(m_t2) + QStringLiteral(")");
  }
}

void LaTrigWidth::RedrawPreview() {
  m_preview = DrawWidthPreview(m_lbTrigPreview->size(), m_labelWidth, m_value, ConditionText());
  m_lbTrigPreview->setPixmap(m_preview);
}

void LaTrigWidth::on_cbCondition_currentIndexChanged(int index) {
  if (index < 0) return;
  m_condition = index;
  ShowSecondTime();
  ReadControls();
}

void LaTrigWidth::on_pbTimeUnit_clicked() {
  m_unit1 = m_unit1 % 4 + 1;
  m_pbTimeUnit->setText(TriggerTimeText::UnitText(m_unit1));
  ReadControls();
}

void LaTrigWidth::on_pbTimeUnit_2_clicked() {
  m_unit2 = m_unit2 % 4 + 1;
  m_pbTimeUnit_2->setText(TriggerTimeText::UnitText(m_unit2));
  ReadControls();
}

void LaTrigWidth::on_edChValue_textChanged(const QString& text) {
  uint64_t v = 0;
  const bool ok = TrigLabelLookup::ParseValue(text, &v);
  const int width = TrigLabelLookup::Width(m_labelSource, m_cbChLabelSel->currentText());
  m_edChValue->setStyleSheet(!ok || TrigLabelLookup::ValueTooWide(v, width) ? kPink : QString());
  ReadControls();
}

void LaTrigWidth::on_cbChLabelSel_currentIndexChanged(int) { ReadControls(); }
void LaTrigWidth::on_cbChValue_currentIndexChanged(int) { ReadControls(); }
void LaTrigWidth::on_edTimeValue_textChanged(const QString&) { ReadControls(); }
void LaTrigWidth::on_edTimeValue_2_textChanged(const QString&) { ReadControls(); }

void LaTrigWidth::on_bnDefault_clicked() {
  m_value = 0;
  m_t1 = 10000;
  m_unit1 = 2;
  m_t2 = 20000;
  m_unit2 = 2;
  m_labelWidth = 1;
  UpdateControls();
  ShowSecondTime();
}

void LaTrigWidth::on_bnCancel_clicked() { reject(); }

void LaTrigWidth::on_bnOK_clicked() {
  const int condition = m_cbCondition->currentIndex();
  const bool range = WidthTrigger::UsesSecondTime(condition);
  // Times are read again; a text that is no time, a negative time, or a
  // range whose T2 lies below T1 is refused and marked red.
  const auto read = [](QLineEdit* edit, int unit, uint64_t* ns) {
    const TriggerTimeText::Parsed p = TriggerTimeText::Parse(edit->text(), unit);
    if (p.status != TriggerTimeText::Status::Ok) {
      edit->setStyleSheet(kRed);
      return false;
    }
    *ns = p.ns;
    return true;
  };
  uint64_t t1 = 0;
  uint64_t t2 = 0;
  if (!read(m_edTimeValue, m_unit1, &t1)) return;
  if (range) {
    if (!read(m_edTimeValue_2, m_unit2, &t2)) return;
    if (t2 < t1) {
      m_edTimeValue_2->setStyleSheet(kRed);
      return;
    }
  } else {
    // The hidden T2 keeps what it reads, as the page stores it.
    const TriggerTimeText::Parsed p = TriggerTimeText::Parse(m_edTimeValue_2->text(), m_unit2);
    t2 = p.status == TriggerTimeText::Status::Ok ? p.ns : m_t2;
  }
  m_t1 = t1;
  m_t2 = t2;
  m_condition = condition;
  m_labelName = m_cbChLabelSel->currentText();
  const int labelIndex = m_cbChLabelSel->currentIndex();
  const QVector<int> channels =
      (m_labelSource && labelIndex >= 0 && labelIndex < m_labelSource->TrigLabelCount())
          ? TrigLabelLookup::Channels(m_labelSource->TrigLabelAt(labelIndex))
          : QVector<int>();
  uint64_t value = 0;
  if (channels.size() <= 1)
    value = uint64_t(std::max(0, m_cbChValue->currentIndex()));
  else if (!TrigLabelLookup::ParseValue(m_edChValue->text(), &value))
    value = 0;
  m_value = value;

  if (m_pageSettings) {
    WidthSettings s;
    s.value = m_value;
    s.t1Ns = m_t1;
    s.t2Ns = m_t2;
    s.unit1 = m_unit1;
    s.unit2 = m_unit2;
    s.condition = m_condition;
    s.labelName = m_labelName;
    s.Write(m_pageSettings->bytes);
  }
  ChannelMask128 valueMask;
  ChannelMask128 enableMask;
  TrigLabelLookup::BuildMasks(channels, m_value, m_highRate, &valueMask, &enableMask);
  // A count beyond 36 bits (100 s at 1 GHz) leaves the block as loaded.
  EncodeWidthCondition(&m_block, valueMask, enableMask, m_t1, range ? m_t2 : m_t1, m_sampleRate, m_condition,
                       false);
  m_passCount = m_spPassCount->value();
  if (m_record) m_record->setPassCount(m_passCount);
  m_triggerChannels = LevelTriggerImage::TriggerChannels(m_block);
  accept();
}

void LaTrigWidth::showEvent(QShowEvent* event) {
  VirtualMultiTrig_UI::showEvent(event);
  UpdateControls();
}
