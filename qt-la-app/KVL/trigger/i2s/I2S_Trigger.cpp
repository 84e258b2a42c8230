#include "trigger/i2s/I2S_Trigger.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "widgets/ZqSpinBox.h"

using namespace I2sTriggerLayout;

namespace {

constexpr int kAnyChannel = 255;

template <typename T>
T* Named(T* w, const char* name) {
  w->setObjectName(name);
  return w;
}

QPushButton* PageButton(const QString& text, const char* name, const char* icon, QWidget* parent) {
  auto* b = Named(new QPushButton(QIcon(icon), text, parent), name);
  b->setMinimumWidth(100);
  return b;
}

void PaintValidity(QLineEdit* edit, bool valid) {
  QPalette p = edit->palette();
  p.setColor(QPalette::Text, valid ? QColor(Qt::black) : QColor(Qt::red));
  edit->setPalette(p);
}

}  // namespace

I2S_Trigger::I2S_Trigger(LaTrigRecord* record, int, int channelCount, QWidget* parent)
    : VirtualSimpleTrig_UI(record ? *record : LaTrigRecord{}, parent), m_callerRecord(record) {
  if (!record) m_record.Clear();
  setObjectName("I2S_Trigger");
  setWindowTitle(QString("I2S ") + tr("Trigger Settings"));
  setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
  setFont(QFont("Arial", 9));
  resize(425, 544);
  BuildForm(channelCount);
  ShowSettings(I2sTriggerRecord::Decode(m_record));
  if (m_record.bytes[kStored] == 0) on_pbDefault_clicked();
}

I2S_Trigger::~I2S_Trigger() = default;

void I2S_Trigger::BuildForm(int channelCount) {
  auto* top = new QVBoxLayout(this);
  groupBox = Named(new QGroupBox(tr("Channel"), this), "groupBox");
  auto* row = new QHBoxLayout(groupBox);
  row->setSpacing(30);
  spSCK = Named(new QSpinBox(groupBox), "spSCK");
  spWS = Named(new QSpinBox(groupBox), "spWS");
  spSD = Named(new QSpinBox(groupBox), "spSD");
  // A page without channels is built off screen to send a stored record:
  // its boxes take any channel, so encoding keeps the record's own.
  const int lastChannel = channelCount > 0 ? channelCount - 1 : kAnyChannel;
  for (QSpinBox* s : {spSCK, spWS, spSD}) {
    s->setRange(0, channelCount > 0 ? channelCount : kAnyChannel);
    s->hide();
  }
  m_sck = Named(new ZqSpinBox(groupBox), "sckBox");
  m_ws = Named(new ZqSpinBox(groupBox), "wsBox");
  m_sd = Named(new ZqSpinBox(groupBox), "sdBox");
  const char* const names[3] = {"SCK", "WS", "SD"};
  const char* const labels[3] = {"label", "label_2", "label_3"};
  ZqSpinBox* boxes[3] = {m_sck, m_ws, m_sd};
  for (int k = 0; k < 3; ++k) {
    auto* pair = new QHBoxLayout;
    pair->addWidget(Named(new QLabel(names[k], groupBox), labels[k]));
    boxes[k]->setRange(0, lastChannel);
    boxes[k]->setFont(QFont("Arial", 9));
    pair->addWidget(boxes[k]);
    row->addLayout(pair);
  }
  top->addWidget(groupBox);

  auto* form = new QGridLayout;
  form->addWidget(Named(new QLabel(tr("Data Bits"), this), "label_4"), 0, 0);
  cbDataBit = Named(new QComboBox(this), "cbDataBit");
  form->addWidget(cbDataBit, 0, 1);
  form->addWidget(Named(new QLabel(tr("Bits"), this), "label_5"), 0, 2);
  lbFSVoltage = Named(new QLabel(tr("Full Scale Voltage"), this), "lbFSVoltage");
  edFSVoltage = Named(new QLineEdit(this), "edFSVoltage");
  lbFSVoltUnit = Named(new QLabel("mV", this), "lbFSVoltUnit");
  form->addWidget(lbFSVoltage, 1, 0);
  form->addWidget(edFSVoltage, 1, 1);
  form->addWidget(lbFSVoltUnit, 1, 2);
  form->addWidget(Named(new QLabel(tr("Method"), this), "label_7"), 2, 0);
  cbMethod = Named(new QComboBox(this), "cbMethod");
  form->addWidget(cbMethod, 2, 1, 1, 2);
  top->addLayout(form);

  gbDataTrigger = Named(new QGroupBox(tr("Data Trigger"), this), "gbDataTrigger");
  auto* dg = new QGridLayout(gbDataTrigger);
  dg->addWidget(Named(new QLabel(tr("Channel"), gbDataTrigger), "label_8"), 0, 0);
  auto* chRow = new QHBoxLayout;
  raChBoth = Named(new QRadioButton(tr("Both"), gbDataTrigger), "raChBoth");
  raChLeft = Named(new QRadioButton(tr("Left"), gbDataTrigger), "raChLeft");
  raChRight = Named(new QRadioButton(tr("Right"), gbDataTrigger), "raChRight");
  for (QRadioButton* r : {raChBoth, raChLeft, raChRight}) chRow->addWidget(r);
  auto* chGroup = new QWidget(gbDataTrigger);
  chGroup->setLayout(chRow);
  dg->addWidget(chGroup, 0, 1, 1, 5);
  dg->addWidget(Named(new QLabel(tr("Pattern Unit"), gbDataTrigger), "label_9"), 1, 0);
  auto* unitRow = new QHBoxLayout;
  raPUValue = Named(new QRadioButton(tr("Value"), gbDataTrigger), "raPUValue");
  raPUVoltage = Named(new QRadioButton(tr("Voltage"), gbDataTrigger), "raPUVoltage");
  raPUdB = Named(new QRadioButton(tr("dB"), gbDataTrigger), "raPUdB");
  for (QRadioButton* r : {raPUValue, raPUVoltage, raPUdB}) unitRow->addWidget(r);
  auto* unitGroup = new QWidget(gbDataTrigger);
  unitGroup->setLayout(unitRow);
  dg->addWidget(unitGroup, 1, 1, 1, 5);
  lbValueTitle = Named(new QLabel(tr("Pattern"), gbDataTrigger), "lbValueTitle");
  cbCompare = Named(new QComboBox(gbDataTrigger), "cbCompare");
  lbPtnEqual = Named(new QLabel("=", gbDataTrigger), "lbPtnEqual");
  dg->addWidget(lbValueTitle, 2, 0);
  dg->addWidget(cbCompare, 2, 1);
  dg->addWidget(lbPtnEqual, 2, 2);
  auto* patterns = new QHBoxLayout;
  lbPatternA = Named(new QLabel(gbDataTrigger), "lbPatternA");
  edPatternA = Named(new QLineEdit(gbDataTrigger), "edPatternA");
  lbPtnAUnit = Named(new QLabel(gbDataTrigger), "lbPtnAUnit");
  lbPatternB = Named(new QLabel(gbDataTrigger), "lbPatternB");
  edPatternB = Named(new QLineEdit(gbDataTrigger), "edPatternB");
  lbPtnBUnit = Named(new QLabel(gbDataTrigger), "lbPtnBUnit");
  for (QWidget* w : std::initializer_list<QWidget*>{lbPatternA, edPatternA, lbPtnAUnit, lbPatternB,
                                                    edPatternB, lbPtnBUnit})
    patterns->addWidget(w);
  dg->addLayout(patterns, 3, 0, 1, 6);
  lbDuration = Named(new QLabel(tr("Duration (# of frames)"), gbDataTrigger), "lbDuration");
  edDuration = Named(new QLineEdit(gbDataTrigger), "edDuration");
  dg->addWidget(lbDuration, 4, 0, 1, 2);
  dg->addWidget(edDuration, 4, 2, 1, 2);
  top->addWidget(gbDataTrigger);

  gbTimeViolation = Named(new QGroupBox(tr("Timing Violation Check"), this), "gbTimeViolation");
  auto* tg = new QGridLayout(gbTimeViolation);
  tg->addWidget(Named(new QLabel(tr("Default Settings"), gbTimeViolation), "label_14"), 0, 0);
  raMaster = Named(new QRadioButton(tr("Master"), gbTimeViolation), "raMaster");
  raSlave = Named(new QRadioButton(tr("Slave"), gbTimeViolation), "raSlave");
  raCustom = Named(new QRadioButton(tr("Custom"), gbTimeViolation), "raCustom");
  tg->addWidget(raMaster, 0, 1);
  tg->addWidget(raSlave, 0, 2);
  tg->addWidget(raCustom, 0, 3);
  struct Cell {
    const char* label;
    QLineEdit** edit;
    const char* name;
  };
  const Cell cells[6] = {
      {"SCK Period Min.", &edPeriodMin, "edPeriodMin"}, {"SCK Period Max.", &edPeriodMax, "edPeriodMax"},
      {"SCK High Duty Min.", &edDutyMin, "edDutyMin"},  {"SCK Low Duty Min.", &edDutyMax, "edDutyMax"},
      {"Setup Time", &edSetupTime, "edSetupTime"},      {"Hold Time", &edHoldTime, "edHoldTime"}};
  for (int k = 0; k < 6; ++k) {
    const int r = 1 + k / 2;
    const int c = (k % 2) * 3;
    tg->addWidget(new QLabel(tr(cells[k].label), gbTimeViolation), r, c);
    *cells[k].edit = Named(new QLineEdit(gbTimeViolation), cells[k].name);
    tg->addWidget(*cells[k].edit, r, c + 1);
    tg->addWidget(new QLabel("ns", gbTimeViolation), r, c + 2);
  }
  top->addWidget(gbTimeViolation);

  lbPassCount = Named(new QLabel(tr("Pass Count: "), this), "lbPassCount");
  spPassCount = Named(new QSpinBox(this), "spPassCount");
  spPassCount->setRange(0, 16777215);
  lbPassCount->hide();
  spPassCount->hide();
  auto* line = Named(new QFrame(this), "line");
  line->setFrameShape(QFrame::HLine);
  top->addWidget(line);
  auto* buttons = new QHBoxLayout;
  pbDefault = PageButton(tr("Default"), "pbDefault", ":/icon/res/XWT_BTN_DEFAULT.png", this);
  pbOK = PageButton(tr("OK"), "pbOK", ":/icon/res/XWT_BTN_OK.png", this);
  pbCancel = PageButton(tr("Cancel"), "pbCancel", ":/icon/res/XWT_BTN_CANCEL.png", this);
  buttons->addWidget(pbDefault);
  buttons->addStretch();
  buttons->addWidget(pbOK);
  buttons->addWidget(pbCancel);
  top->addLayout(buttons);

  cbCompare->addItems({"=", "!=", ">=", "<=", tr("In Range"), tr("Not In Range")});
  cbDataBit->addItems({"8", "16", "24", "32"});
  cbMethod->addItems({tr("Data Match"), tr("Rising Edge"), tr("Falling Edge"), tr("Glitch"), tr("Mute"),
                      tr("Clip"), tr("Timing Violation")});

  connect(cbMethod, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &I2S_Trigger::on_cbMethod_currentIndexChanged);
  connect(cbCompare, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &I2S_Trigger::on_cbCompare_currentIndexChanged);
  connect(raPUValue, &QRadioButton::clicked, this, &I2S_Trigger::on_raPUValue_clicked);
  connect(raPUVoltage, &QRadioButton::clicked, this, &I2S_Trigger::on_raPUVoltage_clicked);
  connect(raPUdB, &QRadioButton::clicked, this, &I2S_Trigger::on_raPUdB_clicked);
  connect(raMaster, &QRadioButton::clicked, this, &I2S_Trigger::on_raMaster_clicked);
  connect(raSlave, &QRadioButton::clicked, this, &I2S_Trigger::on_raSlave_clicked);
  connect(raCustom, &QRadioButton::clicked, this, &I2S_Trigger::on_raCustom_clicked);
  connect(pbOK, &QPushButton::clicked, this, &I2S_Trigger::on_pbOK_clicked);
  connect(pbCancel, &QPushButton::clicked, this, &I2S_Trigger::on_pbCancel_clicked);
  connect(pbDefault, &QPushButton::clicked, this, &I2S_Trigger::on_pbDefault_clicked);
  for (QLineEdit* e : TimingEdits()) connect(e, &QLineEdit::textChanged, this, [this] { ValidateTiming(); });
}

QList<QLineEdit*> I2S_Trigger::TimingEdits() const {
  return {edPeriodMin, edPeriodMax, edDutyMax, edDutyMin, edSetupTime, edHoldTime};
}

I2sTriggerSettings I2S_Trigger::Settings() const {
  I2sTriggerSettings s;
  s.sck = m_sck->value();
  s.ws = m_ws->value();
  s.sd = m_sd->value();
  s.dataBits = cbDataBit->currentText();
  s.method = cbMethod->currentIndex();
  s.compare = cbCompare->currentIndex();
  s.channel = raChLeft->isChecked()   ? I2sTriggerSettings::Left
              : raChBoth->isChecked() ? I2sTriggerSettings::Both
                                      : I2sTriggerSettings::Right;
  s.fullScale = edFSVoltage->text();
  s.unit = raPUdB->isChecked()        ? I2sTriggerSettings::Decibel
           : raPUVoltage->isChecked() ? I2sTriggerSettings::Voltage
                                      : I2sTriggerSettings::Value;
  s.patternA = edPatternA->text();
  s.patternB = edPatternB->text();
  s.duration = edDuration->text();
  s.preset = raMaster->isChecked()  ? I2sTriggerSettings::Master
             : raSlave->isChecked() ? I2sTriggerSettings::Slave
                                    : I2sTriggerSettings::Custom;
  const QList<QLineEdit*> edits = TimingEdits();
  for (int k = 0; k < I2sTriggerSettings::kTimingCount; ++k) s.timing[k] = edits[k]->text();
  return s;
}

void I2S_Trigger::ShowSettings(const I2sTriggerSettings& s) {
  m_sck->setValue(s.sck);
  m_ws->setValue(s.ws);
  m_sd->setValue(s.sd);
  const int bits = cbDataBit->findText(s.dataBits);
  if (bits >= 0) cbDataBit->setCurrentIndex(bits);
  cbMethod->setCurrentIndex(s.method);
  cbCompare->setCurrentIndex(s.compare);
  (s.channel == I2sTriggerSettings::Left   ? raChLeft
   : s.channel == I2sTriggerSettings::Both ? raChBoth
                                           : raChRight)
      ->setChecked(true);
  edFSVoltage->setText(s.fullScale);
  (s.unit == I2sTriggerSettings::Voltage   ? raPUVoltage
   : s.unit == I2sTriggerSettings::Decibel ? raPUdB
                                           : raPUValue)
      ->setChecked(true);
  edPatternA->setText(s.patternA);
  edPatternB->setText(s.patternB);
  edDuration->setText(s.duration);
  (s.preset == I2sTriggerSettings::Master  ? raMaster
   : s.preset == I2sTriggerSettings::Slave ? raSlave
                                           : raCustom)
      ->setChecked(true);
  const QList<QLineEdit*> edits = TimingEdits();
  for (int k = 0; k < I2sTriggerSettings::kTimingCount; ++k) edits[k]->setText(s.timing[k]);
  RefreshControls();
}

void I2S_Trigger::RefreshControls() {
  const int m = cbMethod->currentIndex();
  const int c = cbCompare->currentIndex();
  const bool match = m == I2sTriggerSettings::DataMatch;
  const bool timing = m == I2sTriggerSettings::TimingViolation;
  lbValueTitle->setText(match || timing                 ? tr("Pattern")
                        : m == I2sTriggerSettings::Mute ? tr("Noise Floor")
                        : m == I2sTriggerSettings::Clip ? tr("Clip Level")
                                                        : tr("Delta Threshold"));
  QString unit;
  if (raPUdB->isChecked() && !match && !timing)
    unit = "dB";
  else if (raPUVoltage->isChecked())
    unit = "mV";
  const bool patternB = match && (c == 4 || c == 5);
  lbPtnAUnit->setText(unit);
  lbPtnBUnit->setText(unit);
  lbPtnAUnit->setVisible(!unit.isEmpty());
  lbPtnBUnit->setVisible(!unit.isEmpty() && patternB);
  cbCompare->setEnabled(match);
  cbCompare->setVisible(match);
  lbPtnEqual->setVisible(!match);
  const bool duration = match || m == I2sTriggerSettings::Mute || m == I2sTriggerSettings::Clip;
  lbDuration->setVisible(duration);
  edDuration->setVisible(duration);
  raPUdB->setEnabled(!match && !timing);
  gbDataTrigger->setVisible(!timing);
  gbTimeViolation->setVisible(timing);
  edPatternB->setVisible(patternB);
  QString prefixA;
  QString prefixB;
  if (match && c == 4) prefixB = " < Value < ";
  if (match && c == 5) {
    prefixA = " Value > ";
    prefixB = " OR Value < ";
  }
  lbPatternA->setText(prefixA);
  lbPatternB->setText(prefixB);
  lbPatternA->setVisible(!prefixA.isEmpty());
  lbPatternB->setVisible(!prefixB.isEmpty());
  const bool voltage = raPUVoltage->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{lbFSVoltage, edFSVoltage, lbFSVoltUnit})
    w->setVisible(voltage);
  for (QLineEdit* e : TimingEdits()) e->setEnabled(raCustom->isChecked() && timing);
  ValidateTiming();
  resize(sizeHint());
  QTimer::singleShot(1, this, &I2S_Trigger::onResizeTimer);
}

void I2S_Trigger::onResizeTimer() {
  if (size() != sizeHint()) {
    resize(sizeHint());
    QTimer::singleShot(1, this, &I2S_Trigger::onResizeTimer);
  }
}

bool I2S_Trigger::TimingValid() const {
  for (QLineEdit* e : TimingEdits())
    if (e->isEnabled() && !I2sTriggerSettings::IsCustomTimeText(e->text())) return false;
  return true;
}

void I2S_Trigger::ValidateTiming() {
  for (QLineEdit* e : TimingEdits())
    PaintValidity(e, !e->isEnabled() || I2sTriggerSettings::IsCustomTimeText(e->text()));
  pbOK->setEnabled(TimingValid());
}

void I2S_Trigger::SetTimingTexts(const QList<int>& ns) {
  const QList<QLineEdit*> edits = TimingEdits();
  for (int k = 0; k < I2sTriggerSettings::kTimingCount; ++k) edits[k]->setText(QString::number(ns[k]));
}

int I2S_Trigger::GetCmdLength() { return kImageLength; }

QByteArray I2S_Trigger::BuildCmd() {
  m_usedChannels = I2sTriggerRecord::UsedChannels(m_record);
  return I2sTriggerRecord::BuildImage(m_record);
}

void I2S_Trigger::SaveToRecord(LaTrigRecord* record) { I2sTriggerRecord::CopyOwnBytes(m_record, record); }

bool I2S_Trigger::SaveRecord(LaTrigRecord* record) {
  SaveToRecord(record);
  return record != nullptr;
}

void I2S_Trigger::UpdateBitTiming(LaTrigRecord*) {}

void I2S_Trigger::EncodeControls() { I2sTriggerRecord::Encode(Settings(), &m_record); }

void I2S_Trigger::InitRecordFromDecoder(LaTrigRecord* record, const uint16_t* channels, int, int, const void*,
                                        int) {
  I2sTriggerRecord::InitFromDecoder(record, channels);
}

void I2S_Trigger::on_cbMethod_currentIndexChanged(int) { RefreshControls(); }
void I2S_Trigger::on_raPUValue_clicked() { RefreshControls(); }
void I2S_Trigger::on_raPUVoltage_clicked() { RefreshControls(); }
void I2S_Trigger::on_raPUdB_clicked() { RefreshControls(); }
void I2S_Trigger::on_cbCompare_currentIndexChanged(int) { RefreshControls(); }
void I2S_Trigger::on_raCustom_clicked() { RefreshControls(); }

void I2S_Trigger::on_pbOK_clicked() {
  if (!TimingValid()) return;
  EncodeControls();
  // Only the trigger's own bytes go back: the caller's header and sample
  // rate stay as they are.
  SaveToRecord(m_callerRecord);
  accept();
}

void I2S_Trigger::on_pbCancel_clicked() { reject(); }

void I2S_Trigger::on_pbDefault_clicked() {
  cbCompare->setCurrentIndex(0);
  cbDataBit->setCurrentIndex(0);
  cbMethod->setCurrentIndex(0);
  edDuration->setText("1");
  edFSVoltage->setText("2000");
  edPatternA->setText("00h");
  edPatternB->setText("00h");
  SetTimingTexts(I2sTriggerSettings::PresetNs(I2sTriggerSettings::Master));
  raChBoth->setChecked(true);
  raPUValue->setChecked(true);
  raMaster->setChecked(true);
  spPassCount->setValue(0);
  m_sck->setValue(0);
  m_ws->setValue(1);
  m_sd->setValue(2);
  RefreshControls();
}

void I2S_Trigger::on_raMaster_clicked() {
  SetTimingTexts(I2sTriggerSettings::PresetNs(I2sTriggerSettings::Master));
  RefreshControls();
}

void I2S_Trigger::on_raSlave_clicked() {
  SetTimingTexts(I2sTriggerSettings::PresetNs(I2sTriggerSettings::Slave));
  RefreshControls();
}
