#include "la/settings/StateAdvSettingDlg.h"

#include "la/settings/SettingsPictures.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "la/settings/StateSaveFormatExplainDlg.h"
#include "la/settings/StateSettingUnit.h"
#include "widgets/WidgetResources.h"

namespace {
void SetRedText(QLabel* label) {
  QPalette pal = label->palette();
  pal.setColor(QPalette::Active, QPalette::WindowText, Qt::red);
  pal.setColor(QPalette::Inactive, QPalette::WindowText, Qt::red);
  pal.setColor(QPalette::Disabled, QPalette::WindowText, Qt::gray);
  label->setPalette(pal);
}
}  // namespace

StateAdvSettingDlg::StateAdvSettingDlg(int clockInputCount, QWidget* parent)
    : QDialog(parent), m_count(std::clamp(clockInputCount, 1, StateClockSetting::kMaxClockInputs)) {
  InitSettingsPictures();
  InitWidgetResources();
  setWindowTitle(tr("Advanced State Mode Settings (Synchronous Sampling Mode)"));
  setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
  setFont(QFont(QStringLiteral("Arial")));
  resize(593, 460);
  m_record.Clear();

  auto* v = new QVBoxLayout(this);
  auto* container = new QWidget(this);
  container->setObjectName(QStringLiteral("wdContainer"));
  auto* vl = new QVBoxLayout(container);
  vl->setObjectName(QStringLiteral("vlContainer"));
  m_hlTitleText = new QHBoxLayout;
  m_hlTitleText->setObjectName(QStringLiteral("hlTitleText"));
  m_hlTitleText->setContentsMargins(11, 0, 11, 0);
  auto* edge = new QLabel(tr("Edge"), container);
  edge->setAlignment(Qt::AlignCenter);
  auto* qualifier = new QLabel(tr("Qualifier"), container);
  qualifier->setAlignment(Qt::AlignCenter);
  m_hlTitleText->addWidget(edge, 1);
  m_hlTitleText->addWidget(qualifier, m_count);
  vl->addLayout(m_hlTitleText);
  auto* line = new QFrame(container);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  vl->addWidget(line);
  for (int i = 0; i < m_count; ++i) {
    auto* unit = new StateSettingUnit(m_count, i, container);
    connect(unit, &StateSettingUnit::sigSettingChanged, this, &StateAdvSettingDlg::onSubUnitSettingChanged);
    vl->addWidget(unit);
    m_units.append(unit);
  }
  v->addWidget(container);

  auto* saveRow = new QHBoxLayout;
  m_ckSaveRawData = new QCheckBox(tr("Save all sampled data without timestamp to working directory"), this);
  m_ckSaveRawData->setObjectName(QStringLiteral("ckSaveRawData"));
  m_tbSaveStateInfo = new QToolButton(this);
  m_tbSaveStateInfo->setObjectName(QStringLiteral("tbSaveStateInfo"));
  m_tbSaveStateInfo->setIcon(QIcon(QStringLiteral(":/image/res/Information.png")));
  saveRow->addWidget(m_ckSaveRawData);
  saveRow->addWidget(m_tbSaveStateInfo);
  saveRow->addStretch();
  v->addLayout(saveRow);
  m_lbNoWavWarning =
      new QLabel(tr("Displayed waveform size limited to 1G Bytes due to memory limitation!"), this);
  m_lbNoWavWarning->setObjectName(QStringLiteral("lbNoWavWarning"));
  m_lbNoWavWarning->setIndent(30);
  SetRedText(m_lbNoWavWarning);
  v->addWidget(m_lbNoWavWarning);

  auto* buttons = new QHBoxLayout;
  auto makeButton = [this](const char* name, const QString& text, const char* icon) {
    auto* b = new QPushButton(QIcon(QString::fromLatin1(icon)), text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(80);
    b->setAutoDefault(false);
    return b;
  };
  buttons->addWidget(makeButton("bnDefault", tr("Default"), ":/icon/res/XWT_BTN_DEFAULT.png"));
  m_lbInvalidWarning = new QLabel(tr("Invalid Settings"), this);
  m_lbInvalidWarning->setObjectName(QStringLiteral("lbInvalidWarning"));
  SetRedText(m_lbInvalidWarning);
  m_lbInvalidWarning->hide();
  buttons->addWidget(m_lbInvalidWarning);
  buttons->addStretch();
  buttons->addWidget(makeButton("bnOK", tr("OK"), ":/icon/res/XWT_BTN_OK.png"));
  buttons->addWidget(makeButton("bnCancel", tr("Cancel"), ":/icon/res/XWT_BTN_CANCEL.png"));
  v->addLayout(buttons);

  ShowSaveRaw(m_ckSaveRawData->isChecked());
  QMetaObject::connectSlotsByName(this);
  adjustSize();
}

StateClockSetting StateAdvSettingDlg::DefaultRecord() {
  StateClockSetting s;
  s.Clear();
  s.setRisingMask(1);
  s.setQualifierAHigh(~uint64_t(0));
  s.setQualifierALow(~uint64_t(0));
  return s;
}

void StateAdvSettingDlg::ShowSaveRaw(bool on) {
  m_tbSaveStateInfo->setEnabled(on);
  m_lbNoWavWarning->setVisible(on);
}

void StateAdvSettingDlg::SetSettings(const StateClockSetting* record, bool saveRaw) {
  if (record) m_record = *record;
  if (m_record.risingMask() == 0 && m_record.fallingMask() == 0 && m_record.levelMask() == 0)
    m_record.setRisingMask(1);
  for (StateSettingUnit* u : m_units) u->LoadFromRecord(&m_record);
  m_ckSaveRawData->setChecked(saveRaw);
  ShowSaveRaw(saveRaw);
}

void StateAdvSettingDlg::GetSettings(StateClockSetting* out, bool* saveRaw) {
  m_record.Clear();
  for (StateSettingUnit* u : m_units) u->WriteToRecord(&m_record);
  if (out) *out = m_record;
  if (saveRaw) *saveRaw = m_ckSaveRawData->isChecked();
}

bool StateAdvSettingDlg::IsValid() const {
  StateClockSetting scratch;
  scratch.Clear();
  bool any = false;
  for (StateSettingUnit* u : m_units) any = u->WriteToRecord(&scratch) || any;
  return any;
}

void StateAdvSettingDlg::onSubUnitSettingChanged() { m_lbInvalidWarning->setVisible(!IsValid()); }

void StateAdvSettingDlg::on_bnOK_clicked() {
  if (!IsValid()) {
    m_lbInvalidWarning->show();
    return;
  }
  accept();
}

void StateAdvSettingDlg::on_bnCancel_clicked() { reject(); }

void StateAdvSettingDlg::on_bnDefault_clicked() {
  const StateClockSetting d = DefaultRecord();
  m_ckSaveRawData->setChecked(false);
  ShowSaveRaw(false);
  for (StateSettingUnit* u : m_units) u->LoadFromRecord(&d);
}

void StateAdvSettingDlg::on_tbSaveStateInfo_clicked() {
  StateSaveFormatExplainDlg dlg(this);
  dlg.exec();
}

void StateAdvSettingDlg::on_ckSaveRawData_clicked() { ShowSaveRaw(m_ckSaveRawData->isChecked()); }

void StateAdvSettingDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (m_units.isEmpty() || !m_hlTitleText) return;
  // Stand the two titles over the edge and qualifier halves of the rows.
  const int frameWidth = m_units[0]->frame()->sizeHint().width();
  const int edgeWidth = std::max(1, m_units[0]->sizeHint().width() - frameWidth);
  m_hlTitleText->setStretch(0, edgeWidth);
  m_hlTitleText->setStretch(1, std::max(1, frameWidth));
}
