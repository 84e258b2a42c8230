#include "trigger/dali/DALI_Trigger.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <cstring>

#include "core/ValueParse.h"
#include "trigger/clause/TrigCmdBlob.h"
#include "trigger/clause/cTrigObj.h"
#include "trigger/dali/DALI_ClauseStruct.h"
#include "trigger/dali/DaliTriggerLayout.h"
#include "trigger/dali/PackDALIClause.h"

using namespace DaliTriggerLayout;

namespace {

constexpr int kAnyChannel = 255;

QPushButton* PageButton(const QString& text, const QString& name, const char* icon, QWidget* parent) {
  auto* b = new QPushButton(QIcon(icon), text, parent);
  b->setObjectName(name);
  b->setMinimumSize(93, 31);
  return b;
}

QCheckBox* Check(const QString& text, const QString& name, QWidget* parent) {
  auto* c = new QCheckBox(text, parent);
  c->setObjectName(name);
  return c;
}

void ResetDaliRecord(LaTrigRecord* record, uint32_t channel) {
  record->ResetDefault();
  uint8_t* r = record->bytes;
  r[kOptions] = 0x40;
  LeBytes::Put32(r + kChannel, channel);
  std::memcpy(r + kTiming, kTimingBytes, sizeof kTimingBytes);
}

}  // namespace

DALI_Trigger::DALI_Trigger(LaTrigRecord* record, void*, int channelCount, QWidget* parent)
    : VirtualClauseTrig_UI(record, parent), m_channelCount(channelCount) {
  setObjectName("DALI_Trigger");
  setWindowTitle("Form");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFont(QFont("Arial", 9));
  resize(872, 621);
  m_model = new DALI_ClauseStruct(record);
  SetClauseModel(m_model);

  auto* top = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  groupBox_3 = new QGroupBox(tr("Channel"), this);
  groupBox_3->setObjectName("groupBox_3");
  auto* cg = new QHBoxLayout(groupBox_3);
  lbCH = new QLabel(tr("DALI"), groupBox_3);
  lbCH->setObjectName("lbCH");
  spCCCH = new QSpinBox(groupBox_3);
  spCCCH->setObjectName("spCCCH");
  cg->addWidget(lbCH);
  cg->addWidget(spCCCH, 1);
  left->addWidget(groupBox_3);

  groupBox = new QGroupBox(tr("Data Rate"), this);
  groupBox->setObjectName("groupBox");
  auto* rg = new QHBoxLayout(groupBox);
  leDatRate = new QLineEdit("1200", groupBox);
  leDatRate->setObjectName("leDatRate");
  leDatRate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label = new QLabel(tr("bps"), groupBox);
  label->setObjectName("label");
  label->setAlignment(Qt::AlignCenter);
  rg->addWidget(leDatRate, 1);
  rg->addWidget(label);
  left->addWidget(groupBox);

  gbSimpleTrig = new QGroupBox(tr("Simple Trigger"), this);
  gbSimpleTrig->setObjectName("gbSimpleTrig");
  auto* sg = new QVBoxLayout(gbSimpleTrig);
  cbTrigStart = Check(tr("Start of frame"), "cbTrigStart", gbSimpleTrig);
  cbTrigEnd = Check(tr("End of frame"), "cbTrigEnd", gbSimpleTrig);
  cbTrigData = Check(tr("Trig Data"), "cbTrigData", gbSimpleTrig);
  cbDaliLow = Check(tr("DaliLow"), "cbDaliLow", gbSimpleTrig);
  cbChkFrame = Check(tr("Chk Frame"), "cbChkFrame", gbSimpleTrig);
  cbChkIdleF = Check("cbChkIdleF", "cbChkIdleF", gbSimpleTrig);
  cbChkIdleB = Check("cbChkIdleB", "cbChkIdleB", gbSimpleTrig);
  for (QCheckBox* c : OptionBoxes()) sg->addWidget(c);
  for (QCheckBox* c : {cbTrigData, cbDaliLow, cbChkFrame, cbChkIdleF, cbChkIdleB})
    c->setFont(QFont(QString(), 9));
  left->addWidget(gbSimpleTrig);
  left->addStretch();
  body->addLayout(left);

  gbClauseTrig = new QGroupBox(tr("Clause Trigger"), this);
  gbClauseTrig->setObjectName("gbClauseTrig");
  gbClauseTrig->setFixedSize(650, 561);
  auto* clauseLayout = new QVBoxLayout(gbClauseTrig);
  auto* stateArea = new QWidget(gbClauseTrig);
  stateArea->setObjectName("stateArea");
  clauseLayout->addWidget(stateArea);
  body->addWidget(gbClauseTrig, 1);
  top->addLayout(body);

  auto* row = new QHBoxLayout;
  bnDefault = PageButton(tr("Default"), "bnDefault", ":/icon/res/XWT_BTN_DEFAULT.png", this);
  bnOK = PageButton(tr("OK"), "bnOK", ":/icon/res/XWT_BTN_OK.png", this);
  bnCancel = PageButton(tr("Cancel"), "bnCancel", ":/icon/res/XWT_BTN_CANCEL.png", this);
  bnOK->setIconSize(QSize(12, 12));
  bnCancel->setIconSize(QSize(12, 12));
  row->addWidget(bnDefault);
  row->addStretch();
  row->addWidget(bnOK);
  row->addWidget(bnCancel);
  top->addLayout(row);

  connect(bnDefault, &QPushButton::clicked, this, &DALI_Trigger::on_bnDefault_clicked);
  connect(bnOK, &QPushButton::clicked, this, &DALI_Trigger::on_bnOK_clicked);
  connect(bnCancel, &QPushButton::clicked, this, &DALI_Trigger::on_bnCancel_clicked);

  // A page without channels is built off screen to save or send a stored
  // record: its box takes any channel, so saving keeps the record's own.
  spCCCH->setRange(0, channelCount > 0 ? channelCount - 1 : kAnyChannel);
  QWidget* editor0 = m_model->TrigObjAt(0)->editor();
  SetupClauseUI(stateArea, 8, QSize(editor0->width(), editor0->sizeHint().height()), 0, false);
  SetOkButton(m_model, bnOK);
  UpdateData(false);
  if (!m_model->initialized) on_bnDefault_clicked();
  for (QCheckBox* c : {cbChkFrame, cbChkIdleB, cbChkIdleF, cbDaliLow, cbTrigData}) c->hide();
  leDatRate->setText("1200");
}

DALI_Trigger::~DALI_Trigger() = default;

QList<QCheckBox*> DALI_Trigger::OptionBoxes() const {
  return {cbTrigStart, cbTrigEnd, cbTrigData, cbDaliLow, cbChkFrame, cbChkIdleF, cbChkIdleB};
}

int32_t DALI_Trigger::RateOfText(const QString& text) {
  const double v = std::trunc(ParseLeadingNumber(text.toLatin1()));
  // Held in the i32 field rather than converted out of its range.
  if (!(v > -2147483648.0)) return v != v ? 0 : INT32_MIN;
  if (v > 2147483647.0) return INT32_MAX;
  return int32_t(v);
}

int DALI_Trigger::GetCmdLength() { return kImageLength; }

uint8_t* DALI_Trigger::BuildCmd() {
  const LaTrigRecord& r = *m_record;
  auto* image = new uint8_t[kImageLength]();
  const int channel = int32_t(LeBytes::Get32(r.bytes + kChannel));
  const int hw = MapTrigHwChannel(channel, m_highRate, m_highRate);
  image[kImageChannel] = hw < 0 || hw > 255 ? TrigCmdBlob::kNotConnected : uint8_t(hw);
  PackDALIClause(r.clause(), image + kImagePayload, kImageLength - kImagePayload);
  m_usedChannels = {channel};
  return image;
}

bool DALI_Trigger::UpdateData(bool save) {
  const QList<QCheckBox*> boxes = OptionBoxes();
  if (save) {
    UpdateStateData(true);
    m_model->SetChannel(0, spCCCH->value());
    m_model->dataRate = RateOfText(leDatRate->text());
    uint16_t options = uint16_t(m_model->options & ~0x7Fu);
    for (int k = 0; k < boxes.size(); ++k)
      if (boxes[k]->isChecked()) options = uint16_t(options | (1u << k));
    m_model->options = options;
    m_model->SetTrigKind(LaTrigRecord::kKindStored);
    m_model->Convert(true);
    m_model->initialized = true;
    m_model->StoreRecord(m_record);
    StampRecordRate(false, m_record);
    return true;
  }
  m_model->Convert(false);
  UpdateStateData(false);
  spCCCH->setValue(m_model->GetChannel(0));
  leDatRate->setText(QString::number(uint32_t(m_model->dataRate)));
  for (int k = 0; k < boxes.size(); ++k) boxes[k]->setChecked(m_model->options & (1u << k));
  StampRecordRate(true, m_record);
  return true;
}

void DALI_Trigger::ResetRecord(LaTrigRecord* record, int) {
  if (record) ResetDaliRecord(record, 0);
}

void DALI_Trigger::UpdateBitTiming(LaTrigRecord*) {}

bool DALI_Trigger::IsMappingPort() { return false; }

QStringList DALI_Trigger::MappingPortNames() { return {}; }

int DALI_Trigger::MappingChBegin() { return 14; }

void DALI_Trigger::InitRecordFromDecoder(LaTrigRecord* record, const uint16_t* channels, int, int,
                                         const void*, int) {
  if (record) ResetDaliRecord(record, channels ? channels[0] : 0u);
}

void DALI_Trigger::on_bnOK_clicked() {
  m_model->initialized = true;
  SaveStateButtons();
  accept();
}

void DALI_Trigger::on_bnCancel_clicked() { reject(); }

void DALI_Trigger::on_bnDefault_clicked() {
  spCCCH->setValue(0);
  cbTrigStart->setChecked(false);
  cbTrigEnd->setChecked(false);
  leDatRate->setText("1200");
  ClearTrigger();
}

void DALI_Trigger::paintEvent(QPaintEvent* event) {
  VirtualClauseTrig_UI::paintEvent(event);
  QPainter p(this);
  PaintStateDiagram(&p);
}
