#include "trigger/hidoveri2c/HIDoverI2C_Trigger.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "trigger/clause/cTrigObj.h"
#include "trigger/hidoveri2c/HIDoverI2C_ClauseStruct.h"
#include "trigger/i2c/I2CCommandImage.h"
#include "trigger/i2c/I2CTriggerLayout.h"
#include "trigger/i2c/I2C_Trigger.h"

using namespace I2CTriggerLayout;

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

void ResetHidRecord(LaTrigRecord* record, int port) {
  record->ResetDefault();
  record->bytes[kSimple] |= 0x20;
  record->bytes[kMappingPort] = uint8_t(port);
  LeBytes::Put32(record->bytes + kSclChannel, 0);
  LeBytes::Put32(record->bytes + kSdaChannel, 1);
}

}  // namespace

HIDoverI2C_Trigger::HIDoverI2C_Trigger(LaTrigRecord* record, void*, int channelCount, QWidget* parent)
    : VirtualClauseTrig_UI(record, parent), m_channelCount(channelCount) {
  setObjectName("HIDoverI2C_Trigger");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(QString("HIDoverI2C ") + tr("Trigger Settings"));
  setFont(QFont("Arial", 9));
  resize(796, 620);
  m_model = new HIDoverI2C_ClauseStruct(record);
  SetClauseModel(m_model);

  auto* top = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  groupBox_3 = new QGroupBox(tr("Channel"), this);
  groupBox_3->setObjectName("groupBox_3");
  auto* cg = new QVBoxLayout(groupBox_3);
  raI2CPort = new QRadioButton(tr("I2C Port"), groupBox_3);
  raI2CPort->setObjectName("raI2CPort");
  raLaPort = new QRadioButton(tr("LA Port"), groupBox_3);
  raLaPort->setObjectName("raLaPort");
  cg->addWidget(raI2CPort);
  cg->addWidget(raLaPort);
  auto* sclRow = new QHBoxLayout;
  sclRow->setObjectName("horizontalLayout");
  auto* sdaRow = new QHBoxLayout;
  sdaRow->setObjectName("horizontalLayout_2");
  lbSCK = new QLabel(tr("SCL"), groupBox_3);
  lbSCK->setObjectName("lbSCK");
  lbSDA = new QLabel(tr("SDA"), groupBox_3);
  lbSDA->setObjectName("lbSDA");
  spSCK = new QSpinBox(groupBox_3);
  spSCK->setObjectName("spSCK");
  spSDA = new QSpinBox(groupBox_3);
  spSDA->setObjectName("spSDA");
  // A page without channels is built off screen to save or send a stored
  // record: its boxes take any channel, so saving keeps the record's own.
  for (QSpinBox* s : {spSCK, spSDA}) s->setRange(0, channelCount > 0 ? channelCount - 1 : kAnyChannel);
  sclRow->addWidget(lbSCK);
  sclRow->addWidget(spSCK);
  sdaRow->addWidget(lbSDA);
  sdaRow->addWidget(spSDA);
  for (QHBoxLayout* l : {sclRow, sdaRow}) {
    l->setContentsMargins(5, 0, 0, 0);
    cg->addLayout(l);
  }
  // The port choice is not offered: a new trigger takes its channels from
  // the LA port, a stored record keeps the port it names.
  raI2CPort->hide();
  raLaPort->hide();
  left->addWidget(groupBox_3);
  gbSimpleTrig = new QGroupBox(tr("Simple Trigger"), this);
  gbSimpleTrig->setObjectName("gbSimpleTrig");
  auto* sg = new QVBoxLayout(gbSimpleTrig);
  ckStart = Check(tr("Start of frame"), "ckStart", gbSimpleTrig);
  ckRStart = Check(tr("Repeat Start"), "ckRStart", gbSimpleTrig);
  ckStop = Check(tr("Stop of frame"), "ckStop", gbSimpleTrig);
  ckACK = Check(tr("ACK"), "ckACK", gbSimpleTrig);
  ckNACK = Check(tr("NACK"), "ckNACK", gbSimpleTrig);
  for (QCheckBox* c : {ckStart, ckRStart, ckStop, ckACK, ckNACK}) sg->addWidget(c);
  left->addWidget(gbSimpleTrig);
  left->addStretch();
  body->addLayout(left);
  gbClauseTrig = new QGroupBox(tr("Clause Trigger"), this);
  gbClauseTrig->setObjectName("gbClauseTrig");
  gbClauseTrig->setFixedSize(650, 560);
  auto* clauseLayout = new QVBoxLayout(gbClauseTrig);
  auto* stateArea = new QWidget(gbClauseTrig);
  stateArea->setObjectName("stateArea");
  clauseLayout->addWidget(stateArea);
  body->addWidget(gbClauseTrig);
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

  connect(bnDefault, &QPushButton::clicked, this, &HIDoverI2C_Trigger::on_bnDefault_clicked);
  connect(bnOK, &QPushButton::clicked, this, &HIDoverI2C_Trigger::on_bnOK_clicked);
  connect(bnCancel, &QPushButton::clicked, this, &HIDoverI2C_Trigger::on_bnCancel_clicked);
  connect(raLaPort, &QRadioButton::clicked, this, &HIDoverI2C_Trigger::on_raLaPort_clicked);
  connect(raI2CPort, &QRadioButton::clicked, this, &HIDoverI2C_Trigger::on_raI2CPort_clicked);

  QWidget* editor0 = m_model->TrigObjAt(0)->editor();
  SetupClauseUI(stateArea, 8, QSize(editor0->width(), editor0->sizeHint().height()), 0, false);
  UpdateData(false);
  if (!m_model->initialized) on_bnDefault_clicked();
  SetOkButton(m_model, bnOK);
}

HIDoverI2C_Trigger::~HIDoverI2C_Trigger() = default;

int HIDoverI2C_Trigger::GetCmdLength() { return kImageLength; }

uint8_t* HIDoverI2C_Trigger::BuildCmd() {
  m_usedChannels = I2CUsedChannels(*m_record);
  return BuildI2CCommandImage(*m_record, m_highRate);
}

bool HIDoverI2C_Trigger::UpdateData(bool save) {
  if (save) {
    UpdateStateData(true);
    m_model->mappingPort = raI2CPort->isChecked();
    m_model->SetChannel(0, spSCK->value());
    m_model->SetChannel(1, spSDA->value());
    m_model->startOfFrame = ckStart->isChecked();
    m_model->repeatStart = ckRStart->isChecked();
    m_model->stopOfFrame = ckStop->isChecked();
    m_model->ackTrig = ckACK->isChecked();
    m_model->nackTrig = ckNACK->isChecked();
    m_model->SetTrigKind(LaTrigRecord::kKindStored);
    m_model->Convert(true);
    m_model->initialized = true;
    m_model->StoreRecord(m_record);
    StampRecordRate(false, m_record);
    return true;
  }
  m_model->Convert(false);
  UpdateStateData(false);
  (m_model->mappingPort ? raI2CPort : raLaPort)->setChecked(true);
  spSCK->setValue(m_model->GetChannel(0));
  spSDA->setValue(m_model->GetChannel(1));
  ckStart->setChecked(m_model->startOfFrame);
  ckRStart->setChecked(m_model->repeatStart);
  ckStop->setChecked(m_model->stopOfFrame);
  ckACK->setChecked(m_model->ackTrig);
  ckNACK->setChecked(m_model->nackTrig);
  I2C_Trigger::SyncOptionWidgets(raLaPort, lbSCK, spSCK, lbSDA, spSDA);
  return true;
}

void HIDoverI2C_Trigger::ResetRecord(LaTrigRecord* record, int port) {
  if (record) ResetHidRecord(record, port);
}

// No counts depend on the sample rate.
void HIDoverI2C_Trigger::UpdateBitTiming(LaTrigRecord*) {}

bool HIDoverI2C_Trigger::IsMappingPort() { return m_model && m_model->mappingPort; }

QStringList HIDoverI2C_Trigger::MappingPortNames() { return {"SCL", "SDA"}; }

int HIDoverI2C_Trigger::MappingChBegin() { return 9; }

void HIDoverI2C_Trigger::InitRecordFromDecoder(LaTrigRecord* record, const uint16_t* channels, int, int port,
                                               const void*, int) {
  if (!record) return;
  ResetHidRecord(record, port);
  record->setRateStamp(200000000);
  LeBytes::Put32(record->bytes + kSclChannel, channels ? channels[0] : 0u);
  LeBytes::Put32(record->bytes + kSdaChannel, channels ? channels[1] : 1u);
}

void HIDoverI2C_Trigger::on_bnDefault_clicked() {
  raLaPort->setChecked(true);
  spSCK->setValue(0);
  spSDA->setValue(1);
  for (QCheckBox* c : {ckStart, ckRStart, ckStop, ckACK, ckNACK}) c->setChecked(false);
  ClearTrigger();
  I2C_Trigger::SyncOptionWidgets(raLaPort, lbSCK, spSCK, lbSDA, spSDA);
}

void HIDoverI2C_Trigger::on_bnOK_clicked() {
  SaveStateButtons();
  accept();
}

void HIDoverI2C_Trigger::on_bnCancel_clicked() { reject(); }

void HIDoverI2C_Trigger::on_raLaPort_clicked() {
  I2C_Trigger::SyncOptionWidgets(raLaPort, lbSCK, spSCK, lbSDA, spSDA);
}

void HIDoverI2C_Trigger::on_raI2CPort_clicked() {
  I2C_Trigger::SyncOptionWidgets(raLaPort, lbSCK, spSCK, lbSDA, spSDA);
}

void HIDoverI2C_Trigger::paintEvent(QPaintEvent* event) {
  VirtualClauseTrig_UI::paintEvent(event);
  QPainter p(this);
  PaintStateDiagram(&p);
}
