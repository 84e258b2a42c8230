#include "trigger/i2c/I2C_Trigger.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "trigger/clause/cTrigObj.h"
#include "trigger/i2c/I2CCommandImage.h"
#include "trigger/i2c/I2CTriggerLayout.h"
#include "trigger/i2c/I2C_ClauseStruct.h"
#include "trigger/i2c/SetI2CTimingViolationDlg.h"
#include "trigger/i2c/cSetClkStretchingDlg.h"
#include "trigger/record/TimingLimitCounts.h"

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

void ResetI2CRecord(LaTrigRecord* record, int port) {
  record->ResetDefault();
  record->bytes[kSimple] |= 0x20;
  record->bytes[kMappingPort] = uint8_t(port);
  LeBytes::Put32(record->bytes + kSclChannel, 0);
  LeBytes::Put32(record->bytes + kSdaChannel, 1);
}

}  // namespace

I2C_Trigger::I2C_Trigger(LaTrigRecord* record, void*, int channelCount, QWidget* parent)
    : VirtualClauseTrig_UI(record, parent), m_channelCount(channelCount) {
  setObjectName("I2C_Trigger");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(QString("I2C ") + tr("Trigger Settings"));
  setFont(QFont("Arial"));
  resize(865, 625);
  m_model = new I2C_ClauseStruct(record);
  SetClauseModel(m_model);

  auto* top = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  groupBox_3 = new QGroupBox(tr("Channel"), this);
  groupBox_3->setObjectName("groupBox_3");
  groupBox_3->setFont(QFont("Arial", 9));
  auto* cg = new QGridLayout(groupBox_3);
  raI2CPort = new QRadioButton(tr("I2C Port"), groupBox_3);
  raI2CPort->setObjectName("raI2CPort");
  raLaPort = new QRadioButton(tr("LA Port"), groupBox_3);
  raLaPort->setObjectName("raLaPort");
  lbSCK = new QLabel(tr("SCK"), groupBox_3);
  lbSCK->setObjectName("lbSCK");
  lbSDA = new QLabel(tr("SDA"), groupBox_3);
  lbSDA->setObjectName("lbSDA");
  spSCK = new QSpinBox(groupBox_3);
  spSCK->setObjectName("spSCK");
  spSDA = new QSpinBox(groupBox_3);
  spSDA->setObjectName("spSDA");
  // A page without channels is built off screen to save or send a stored
  // record: its boxes take any channel, so saving keeps the record's own.
  for (QSpinBox* s : {spSCK, spSDA}) {
    s->setFont(QFont("Arial", 9));
    s->setRange(0, channelCount > 0 ? channelCount - 1 : kAnyChannel);
  }
  cg->addWidget(raI2CPort, 0, 0, 1, 2);
  cg->addWidget(raLaPort, 1, 0, 1, 2);
  cg->addWidget(lbSCK, 2, 0);
  cg->addWidget(spSCK, 2, 1);
  cg->addWidget(lbSDA, 3, 0);
  cg->addWidget(spSDA, 3, 1);
  cg->setContentsMargins(5, cg->contentsMargins().top(), cg->contentsMargins().right(),
                         cg->contentsMargins().bottom());
  // The port choice is not offered: a new trigger takes its channels from
  // the LA port, a stored record keeps the port it names.
  raI2CPort->hide();
  raLaPort->hide();
  left->addWidget(groupBox_3);

  bnTimingViolation = new QPushButton(tr("Timing Violation"), this);
  bnTimingViolation->setObjectName("bnTimingViolation");
  left->addWidget(bnTimingViolation);
  auto* stretchRow = new QHBoxLayout;
  ckClkStretching = Check(tr("Clock Stretching"), "ckClkStretching", this);
  bnClkStretching = new QToolButton(this);
  bnClkStretching->setObjectName("bnClkStretching");
  bnClkStretching->setText("...");
  bnClkStretching->setIcon(QIcon(":/icon/res/XWT_BN_ADV.png"));
  stretchRow->addWidget(ckClkStretching);
  stretchRow->addWidget(bnClkStretching);
  left->addLayout(stretchRow);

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
  row->addWidget(bnDefault);
  row->addStretch();
  row->addWidget(bnOK);
  row->addWidget(bnCancel);
  top->addLayout(row);

  connect(bnDefault, &QPushButton::clicked, this, &I2C_Trigger::on_bnDefault_clicked);
  connect(bnOK, &QPushButton::clicked, this, &I2C_Trigger::on_bnOK_clicked);
  connect(bnCancel, &QPushButton::clicked, this, &I2C_Trigger::on_bnCancel_clicked);
  connect(raLaPort, &QRadioButton::clicked, this, &I2C_Trigger::on_raLaPort_clicked);
  connect(raI2CPort, &QRadioButton::clicked, this, &I2C_Trigger::on_raI2CPort_clicked);
  connect(bnTimingViolation, &QPushButton::clicked, this, &I2C_Trigger::on_bnTimingViolation_clicked);
  connect(ckClkStretching, &QCheckBox::clicked, this, &I2C_Trigger::on_ckClkStretching_clicked);
  connect(bnClkStretching, &QToolButton::clicked, this, &I2C_Trigger::on_bnClkStretching_clicked);

  QWidget* editor0 = m_model->TrigObjAt(0)->editor();
  SetupClauseUI(stateArea, 8, QSize(editor0->width(), editor0->sizeHint().height()), 0, true);
  UpdateData(false);
  if (!m_model->initialized) {
    m_model->stretchCheck = m_model->timeoutCheck = m_model->violationCheck = false;
    on_bnDefault_clicked();
  }
  bnClkStretching->setEnabled(m_model->clockStretching);
  if (!m_model->clockStretching)
    m_model->stretchCheck = m_model->timeoutCheck = m_model->violationCheck = false;
  SetOkButton(m_model, bnOK);
}

I2C_Trigger::~I2C_Trigger() = default;

int I2C_Trigger::GetCmdLength() { return kImageLength; }

uint8_t* I2C_Trigger::BuildCmd() {
  const LaTrigRecord& r = *m_record;
  m_usedChannels = I2CUsedChannels(r);
  uint8_t* image = BuildI2CCommandImage(r, m_highRate);
  const uint32_t word = LeBytes::Get32(r.bytes + kStretchWord);
  if (word & 0x10) {
    // The time-out count follows the record's own rate, so a rate changed
    // since OK still gets the time-out the person set; the record itself
    // stays as stored.
    const uint32_t count = TimingLimitCounts::TimeoutToClockCount24(
        qMin(LeBytes::Get32(r.bytes + kTimeoutNs), uint32_t(cSetClkStretchingDlg::kTimeoutMaxNs)),
        int64_t(r.sampleRate()));
    LeBytes::Put32(image + kImageSent + (kStretchWord - kSentBegin), (count << 8) | (word & 0xFF));
  }
  return image;
}

bool I2C_Trigger::UpdateData(bool save) {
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
    m_model->clockStretching = ckClkStretching->isChecked();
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
  ckClkStretching->setChecked(m_model->clockStretching);
  StampRecordRate(true, m_record);
  SyncOptionWidgets(raLaPort, lbSCK, spSCK, lbSDA, spSDA);
  return true;
}

void I2C_Trigger::ResetRecord(LaTrigRecord* record, int port) {
  if (record) ResetI2CRecord(record, port);
}

void I2C_Trigger::UpdateBitTiming(LaTrigRecord* record) {
  I2C_ClauseStruct::RescaleCounts(record);
  // The model's copy follows, so that a later encode starts from the same
  // counts.
  if (record == m_record) {
    m_model->LoadRecord(record);
    m_model->Convert(false);
  }
}

bool I2C_Trigger::IsMappingPort() { return m_model && m_model->mappingPort; }

QStringList I2C_Trigger::MappingPortNames() { return {"SCL", "SDA"}; }

int I2C_Trigger::MappingChBegin() { return 14; }

void I2C_Trigger::InitRecordFromDecoder(LaTrigRecord* record, const uint16_t* channels, int, int port,
                                        const void*, int) {
  if (!record) return;
  ResetI2CRecord(record, port);
  record->setRateStamp(200000000);
  LeBytes::Put32(record->bytes + kSclChannel, channels ? channels[0] : 0u);
  LeBytes::Put32(record->bytes + kSdaChannel, channels ? channels[1] : 1u);
}

void I2C_Trigger::SyncOptionWidgets(QRadioButton* laPort, QWidget* sclLabel, QWidget* sclBox,
                                    QWidget* sdaLabel, QWidget* sdaBox) {
  const bool on = laPort && laPort->isChecked();
  for (QWidget* w : {sclLabel, sclBox, sdaLabel, sdaBox})
    if (w) w->setEnabled(on);
}

void I2C_Trigger::on_bnDefault_clicked() {
  raLaPort->setChecked(true);
  spSCK->setValue(0);
  spSDA->setValue(1);
  for (QCheckBox* c : {ckStart, ckRStart, ckStop, ckACK, ckNACK, ckClkStretching}) c->setChecked(false);
  ClearTrigger();
  SyncOptionWidgets(raLaPort, lbSCK, spSCK, lbSDA, spSDA);
}

void I2C_Trigger::on_bnOK_clicked() {
  SaveStateButtons();
  accept();
}

void I2C_Trigger::on_bnCancel_clicked() { reject(); }

void I2C_Trigger::on_raLaPort_clicked() { SyncOptionWidgets(raLaPort, lbSCK, spSCK, lbSDA, spSDA); }
void I2C_Trigger::on_raI2CPort_clicked() { SyncOptionWidgets(raLaPort, lbSCK, spSCK, lbSDA, spSDA); }

void I2C_Trigger::on_bnTimingViolation_clicked() {
  auto dlg = std::make_unique<SetI2CTimingViolationDlg>(m_model, this);
  dlg->setWindowTitle(tr("Timing Violation Settings"));
  dlg->exec();
}

void I2C_Trigger::on_ckClkStretching_clicked(bool checked) {
  bnClkStretching->setEnabled(checked);
  if (!checked) m_model->stretchCheck = m_model->timeoutCheck = m_model->violationCheck = false;
}

void I2C_Trigger::on_bnClkStretching_clicked() {
  auto dlg = std::make_unique<cSetClkStretchingDlg>(m_model, cSetClkStretchingDlg::KindI2C, this);
  dlg->setWindowTitle(tr("Clock Stretching Settings"));
  dlg->exec();
}

void I2C_Trigger::paintEvent(QPaintEvent* event) {
  VirtualClauseTrig_UI::paintEvent(event);
  QPainter p(this);
  PaintStateDiagram(&p);
}
