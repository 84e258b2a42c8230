#include "trigger/i3c/I3C_Trigger.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <memory>

#include "trigger/i2c/I2CCommandImage.h"
#include "trigger/i2c/I2CTriggerLayout.h"
#include "trigger/i2c/I2C_Trigger.h"
#include "trigger/i3c/I3cTrademarkText.h"
#include "trigger/i3c/cSetI3CTimingViolationDlg.h"
#include "trigger/protocol/i3c/I3C_ClauseStruct.h"
#include "trigger/protocol/i3c/I3C_TrigObj.h"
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

void ResetI3CRecord(LaTrigRecord* record, int port) {
  record->ResetDefault();
  record->bytes[kSimple] |= 0x20;
  record->bytes[kMappingPort] = uint8_t(port);
  LeBytes::Put32(record->bytes + kSclChannel, 0);
  LeBytes::Put32(record->bytes + kSdaChannel, 1);
}

}  // namespace

I3C_Trigger::I3C_Trigger(LaTrigRecord* record, void*, int channelCount, QWidget* parent)
    : VirtualClauseTrig_UI(record, parent), m_channelCount(channelCount) {
  setObjectName("I3C_Trigger");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(QString("I3C ") + tr("Trigger Settings"));
  setFont(QFont("Arial", 9));
  resize(799, 611);
  auto* grid = new QGridLayout(this);
  notice = new QLabel(MipiNoticeText(false), this);
  notice->setObjectName("notice");
  notice->setWordWrap(true);
  notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
  notice->setStyleSheet("QLabel { color: gray; font-size: 10px; }");
  notice->hide();
  m_model = new I3C_ClauseStruct(record);
  for (int i = 0; i < 8; ++i) m_model->Condition(i)->CreateEditor();
  SetClauseModel(m_model);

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
  for (QSpinBox* s : {spSCK, spSDA}) s->setRange(0, channelCount > 0 ? channelCount - 1 : kAnyChannel);
  auto* sclRow = new QHBoxLayout;
  sclRow->setObjectName("horizontalLayout");
  sclRow->addWidget(lbSCK);
  sclRow->addWidget(spSCK);
  auto* sdaRow = new QHBoxLayout;
  sdaRow->setObjectName("horizontalLayout_2");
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
  bnTimingViolation = new QPushButton(tr("Timing Violation"), this);
  bnTimingViolation->setObjectName("bnTimingViolation");
  left->addWidget(bnTimingViolation);
  gbSimpleTrig = new QGroupBox(tr("Simple Trigger"), this);
  gbSimpleTrig->setObjectName("gbSimpleTrig");
  auto* sg = new QVBoxLayout(gbSimpleTrig);
  ckStart = Check(tr("Start of frame"), "ckStart", gbSimpleTrig);
  ckRStart = Check(tr("Repeat Start"), "ckRStart", gbSimpleTrig);
  ckStop = Check(tr("Stop of frame"), "ckStop", gbSimpleTrig);
  for (QCheckBox* c : {ckStart, ckRStart, ckStop}) sg->addWidget(c);
  left->addWidget(gbSimpleTrig);
  gbErrTrig = new QGroupBox(tr("Error Trigger"), this);
  gbErrTrig->setObjectName("gbErrTrig");
  auto* eg = new QGridLayout(gbErrTrig);
  auto* sdr = new QLabel(tr("SDR"), gbErrTrig);
  sdr->setObjectName("label");
  eg->addWidget(sdr, 0, 0, 1, 2);
  for (int k = 0; k < 6; ++k) {
    ckTE[k] = Check(QString("TE%1").arg(k), QString("ckTE%1").arg(k), gbErrTrig);
    eg->addWidget(ckTE[k], 1 + k / 2, k % 2);
  }
  auto* line = new QFrame(gbErrTrig);
  line->setObjectName("line");
  line->setFrameShape(QFrame::HLine);
  eg->addWidget(line, 4, 0, 1, 2);
  auto* ddr = new QLabel(tr("DDR"), gbErrTrig);
  ddr->setObjectName("label_2");
  eg->addWidget(ddr, 5, 0, 1, 2);
  ckCRCErr = Check(tr("CRC"), "ckCRCErr", gbErrTrig);
  ckParityErr = Check(tr("Parity"), "ckParityErr", gbErrTrig);
  ckPreambleErr = Check(tr("Preamble"), "ckPreambleErr", gbErrTrig);
  ckReadDdrNackErr = Check(tr("Read DDR NACK"), "ckReadDdrNackErr", gbErrTrig);
  eg->addWidget(ckCRCErr, 6, 0);
  eg->addWidget(ckParityErr, 6, 1);
  eg->addWidget(ckPreambleErr, 7, 0);
  eg->addWidget(ckReadDdrNackErr, 7, 1);
  left->addWidget(gbErrTrig);
  left->addStretch();
  body->addLayout(left);
  gbClauseTrig = new QGroupBox(tr("Clause Trigger"), this);
  gbClauseTrig->setObjectName("gbClauseTrig");
  gbClauseTrig->setFixedSize(651, 561);
  auto* clauseLayout = new QVBoxLayout(gbClauseTrig);
  auto* stateArea = new QWidget(gbClauseTrig);
  stateArea->setObjectName("stateArea");
  clauseLayout->addWidget(stateArea);
  body->addWidget(gbClauseTrig);
  grid->addLayout(body, 0, 0);
  ckACK = Check(tr("ACK"), "ckACK", this);
  ckNACK = Check(tr("NACK"), "ckNACK", this);
  ckACK->hide();
  ckNACK->hide();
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
  grid->addLayout(row, 1, 0);
  grid->addWidget(notice, 2, 0);

  connect(bnDefault, &QPushButton::clicked, this, &I3C_Trigger::on_bnDefault_clicked);
  connect(bnOK, &QPushButton::clicked, this, &I3C_Trigger::on_bnOK_clicked);
  connect(bnCancel, &QPushButton::clicked, this, &I3C_Trigger::on_bnCancel_clicked);
  connect(raLaPort, &QRadioButton::clicked, this, &I3C_Trigger::on_raLaPort_clicked);
  connect(raI2CPort, &QRadioButton::clicked, this, &I3C_Trigger::on_raI2CPort_clicked);
  connect(bnTimingViolation, &QPushButton::clicked, this, &I3C_Trigger::on_bnTimingViolation_clicked);

  QWidget* editor0 = m_model->TrigObjAt(0)->editor();
  SetupClauseUI(stateArea, 8, QSize(editor0->width(), editor0->sizeHint().height()), 0, false);
  UpdateData(false);
  if (!m_model->initialized) on_bnDefault_clicked();
  SetOkButton(m_model, bnOK);
}

I3C_Trigger::~I3C_Trigger() = default;

int I3C_Trigger::GetCmdLength() { return kImageLength; }

uint8_t* I3C_Trigger::BuildCmd() {
  m_usedChannels = I2CUsedChannels(*m_record);
  return BuildI2CCommandImage(*m_record, m_highRate);
}

bool I3C_Trigger::UpdateData(bool save) {
  I3C_ClauseStruct& m = *m_model;
  if (save) {
    UpdateStateData(true);
    m.mappingPort = raI2CPort->isChecked();
    m.SetChannel(0, spSCK->value());
    m.SetChannel(1, spSDA->value());
    m.startOfFrame = ckStart->isChecked();
    m.repeatStart = ckRStart->isChecked();
    m.stopOfFrame = ckStop->isChecked();
    m.ackTrig = ckACK->isChecked();
    m.nackTrig = ckNACK->isChecked();
    for (int k = 0; k < 6; ++k) m.sdrError[k] = ckTE[k]->isChecked();
    m.ddrCrcError = ckCRCErr->isChecked();
    m.ddrParityError = ckParityErr->isChecked();
    m.ddrPreambleError = ckPreambleErr->isChecked();
    m.ddrReadNackError = ckReadDdrNackErr->isChecked();
    m.SetTrigKind(LaTrigRecord::kKindStored);
    m.Convert(true);
    m.initialized = true;
    m.StoreRecord(m_record);
    StampRecordRate(false, m_record);
    return true;
  }
  m.Convert(false);
  UpdateStateData(false);
  (m.mappingPort ? raI2CPort : raLaPort)->setChecked(true);
  spSCK->setValue(m.GetChannel(0));
  spSDA->setValue(m.GetChannel(1));
  ckStart->setChecked(m.startOfFrame);
  ckRStart->setChecked(m.repeatStart);
  ckStop->setChecked(m.stopOfFrame);
  ckACK->setChecked(m.ackTrig);
  ckNACK->setChecked(m.nackTrig);
  for (int k = 0; k < 6; ++k) ckTE[k]->setChecked(m.sdrError[k]);
  ckCRCErr->setChecked(m.ddrCrcError);
  ckParityErr->setChecked(m.ddrParityError);
  ckPreambleErr->setChecked(m.ddrPreambleError);
  ckReadDdrNackErr->setChecked(m.ddrReadNackError);
  I2C_Trigger::SyncOptionWidgets(raLaPort, lbSCK, spSCK, lbSDA, spSDA);
  return true;
}

void I3C_Trigger::ResetRecord(LaTrigRecord* record, int port) {
  if (!record) return;
  ResetI3CRecord(record, port);
  record->bytes[kViolation] |= 0x10;
}

void I3C_Trigger::UpdateBitTiming(LaTrigRecord* record) {
  if (!record) return;
  // The timing words were counted at the stamped rate; the capture may run
  // at another one now.
  const int64_t from = int64_t(record->rateStamp());
  const int64_t to = int64_t(record->sampleRate());
  for (int k = 0; k < kLimitCount; ++k) {
    uint8_t* w = record->bytes + kLimits + 2 * k;
    LeBytes::Put16(w, TimingLimitCounts::Rescale(LeBytes::Get16(w), from, to));
  }
  record->setRateStamp(uint64_t(TimingLimitCounts::EffectiveRate(to)));
  if (record == m_record) {
    m_model->LoadRecord(record);
    m_model->Convert(false);
  }
}

bool I3C_Trigger::IsMappingPort() { return m_model && m_model->mappingPort; }

QStringList I3C_Trigger::MappingPortNames() { return {"SCL", "SDA"}; }

int I3C_Trigger::MappingChBegin() { return 14; }

void I3C_Trigger::InitRecordFromDecoder(LaTrigRecord* record, const uint16_t* channels, int, int port,
                                        const void*, int) {
  if (!record) return;
  ResetI3CRecord(record, port);
  record->setRateStamp(200000000);
  LeBytes::Put32(record->bytes + kSclChannel, channels ? channels[0] : 0u);
  LeBytes::Put32(record->bytes + kSdaChannel, channels ? channels[1] : 1u);
}

void I3C_Trigger::SetNoticeVisible(bool visible) {
  if (notice) notice->setVisible(visible);
}

void I3C_Trigger::on_bnDefault_clicked() {
  raLaPort->setChecked(true);
  spSCK->setValue(0);
  spSDA->setValue(1);
  for (QCheckBox* c :
       {ckStart, ckRStart, ckStop, ckACK, ckNACK, ckCRCErr, ckParityErr, ckPreambleErr, ckReadDdrNackErr})
    c->setChecked(false);
  for (QCheckBox* c : ckTE) c->setChecked(false);
  ClearTrigger();
  I2C_Trigger::SyncOptionWidgets(raLaPort, lbSCK, spSCK, lbSDA, spSDA);
}

void I3C_Trigger::on_bnOK_clicked() {
  SaveStateButtons();
  accept();
}

void I3C_Trigger::on_bnCancel_clicked() { reject(); }

void I3C_Trigger::on_raI2CPort_clicked() {
  I2C_Trigger::SyncOptionWidgets(raLaPort, lbSCK, spSCK, lbSDA, spSDA);
}
void I3C_Trigger::on_raLaPort_clicked() {
  I2C_Trigger::SyncOptionWidgets(raLaPort, lbSCK, spSCK, lbSDA, spSDA);
}

void I3C_Trigger::on_bnTimingViolation_clicked() {
  auto dlg = std::make_unique<cSetI3CTimingViolationDlg>(m_model, this);
  dlg->setWindowTitle(tr("Timing Violation Settings"));
  dlg->exec();
}

void I3C_Trigger::paintEvent(QPaintEvent* event) {
  VirtualClauseTrig_UI::paintEvent(event);
  QPainter p(this);
  PaintStateDiagram(&p);
}
