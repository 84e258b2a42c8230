#include "trigger/dpaux/DP_AUX_Trigger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "trigger/clause/TrigCmdBlob.h"
#include "trigger/clause/cTrigObj.h"
#include "trigger/dpaux/DP_AUX_ClauseStruct.h"
#include "trigger/dpaux/DpAuxLayout.h"
#include "trigger/dpaux/DpAuxTables.h"
#include "widgets/ZqSpinBox.h"

using namespace DpAuxLayout;

namespace {

constexpr int kAnyChannel = 255;
// A 1 Mbit/s line: half-bit rate 2 MHz.
constexpr uint32_t kDefaultHalfBitRate = 2000000;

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

void ResetDpAuxRecord(LaTrigRecord* r, int port) {
  const int64_t rate = int64_t(r->sampleRate());
  r->ResetDefault();
  LeBytes::Put32(r->bytes + kChannel, 0);
  WriteCounts(r->bytes, rate, kDefaultHalfBitRate);
  r->bytes[kSimple] |= kSofSource;
  r->bytes[kMappingPort] = uint8_t(port);
}

}  // namespace

DP_AUX_Trigger::DP_AUX_Trigger(LaTrigRecord* record, void*, int channelCount, QWidget* parent)
    : VirtualClauseTrig_UI(record, parent), m_channelCount(channelCount) {
  setObjectName("DP_AUX_Trigger");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(QString("DP AUX ") + tr("Trigger Settings"));
  setFont(QFont("Arial", 9));
  m_model = new DP_AUX_ClauseStruct(record);
  SetClauseModel(m_model);

  auto* grid = new QGridLayout(this);
  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  groupBox_3 = new QGroupBox(tr("Channel"), this);
  groupBox_3->setObjectName("groupBox_3");
  auto* cg = new QVBoxLayout(groupBox_3);
  raLaPort = new QRadioButton(tr("LA Port"), groupBox_3);
  raLaPort->setObjectName("raLaPort");
  raAuxPort = new QRadioButton(tr("DP_AUX Port"), groupBox_3);
  raAuxPort->setObjectName("raAuxPort");
  cg->addWidget(raLaPort);
  cg->addWidget(raAuxPort);
  auto* chRow = new QHBoxLayout;
  lbCH = new QLabel(tr("DP_Aux"), groupBox_3);
  lbCH->setObjectName("lbCH");
  spAuxCh = new QSpinBox(groupBox_3);
  spAuxCh->setObjectName("spAuxCh");
  chRow->addWidget(lbCH);
  chRow->addWidget(spAuxCh);
  cg->addLayout(chRow);
  // A page without channels is built off screen to save or send a stored
  // record: its box takes any channel, so saving keeps the record's own.
  const int maxChannel = channelCount > 0 ? channelCount - 1 : kAnyChannel;
  m_channelBox = new ZqSpinBox(this);
  m_channelBox->setObjectName("channelBox");
  m_channelBox->setFont(font());
  m_channelBox->setRange(0, maxChannel);
  spAuxCh->setRange(0, maxChannel);
  raAuxPort->close();
  raLaPort->close();
  spAuxCh->close();
  chRow->addWidget(m_channelBox);
  left->addWidget(groupBox_3);

  auto* rateGroup = new QGroupBox(tr("Data Rate"), this);
  rateGroup->setObjectName("groupBox");
  auto* rg = new QHBoxLayout(rateGroup);
  leDatRate = new QLineEdit("1000", rateGroup);
  leDatRate->setObjectName("leDatRate");
  leDatRate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  rg->addWidget(leDatRate);
  auto* khz = new QLabel(tr("KHz"), rateGroup);
  khz->setObjectName("label");
  rg->addWidget(khz);
  left->addWidget(rateGroup);

  auto* verGroup = new QGroupBox(tr("Address list version"), this);
  verGroup->setObjectName("gbDpVer");
  auto* vg = new QHBoxLayout(verGroup);
  cbDpVer = new QComboBox(verGroup);
  cbDpVer->setObjectName("cbDpVer");
  vg->addWidget(cbDpVer);
  left->addWidget(verGroup);

  gbSimpleTrig = new QGroupBox(tr("Simple Trigger"), this);
  gbSimpleTrig->setObjectName("gbSimpleTrig");
  auto* sg = new QVBoxLayout(gbSimpleTrig);
  cbTrigMaStart = Check(tr("SOF(Source)"), "cbTrigMaStart", gbSimpleTrig);
  cbTrigMaEnd = Check(tr("EOF(Source)"), "cbTrigMaEnd", gbSimpleTrig);
  cbTrigSlStart = Check(tr("SOF(Sink)"), "cbTrigSlStart", gbSimpleTrig);
  cbTrigSlEnd = Check(tr("EOF(Sink)"), "cbTrigSlEnd", gbSimpleTrig);
  cbChkTimeout = Check(tr("No Reply"), "cbChkTimeout", gbSimpleTrig);
  for (QCheckBox* c : {cbTrigMaStart, cbTrigMaEnd, cbTrigSlStart, cbTrigSlEnd, cbChkTimeout})
    sg->addWidget(c);
  left->addWidget(gbSimpleTrig);
  left->addStretch();
  body->addLayout(left);

  gbClauseTrig = new QGroupBox(tr("Clause Trigger"), this);
  gbClauseTrig->setObjectName("gbClauseTrig");
  gbClauseTrig->setFixedSize(760, 560);
  auto* clauseLayout = new QVBoxLayout(gbClauseTrig);
  auto* stateArea = new QWidget(gbClauseTrig);
  stateArea->setObjectName("stateArea");
  clauseLayout->addWidget(stateArea);
  body->addWidget(gbClauseTrig);
  grid->addLayout(body, 0, 0);

  auto* row = new QHBoxLayout;
  bnDefault = PageButton(tr("Default"), "bnDefault", ":/icon/res/XWT_BTN_DEFAULT.png", this);
  bnOK = PageButton(tr("OK"), "bnOK", ":/icon/res/XWT_BTN_OK.png", this);
  bnCancel = PageButton(tr("Cancel"), "bnCancel", ":/icon/res/XWT_BTN_CANCEL.png", this);
  row->addWidget(bnDefault);
  row->addStretch();
  row->addWidget(bnOK);
  row->addWidget(bnCancel);
  grid->addLayout(row, 1, 0);

  for (const DpAuxVersion& v : DpAuxVersionTable) cbDpVer->addItem(QString::fromLatin1(v.name));
  connect(bnDefault, &QPushButton::clicked, this, &DP_AUX_Trigger::on_bnDefault_clicked);
  connect(bnOK, &QPushButton::clicked, this, &DP_AUX_Trigger::on_bnOK_clicked);
  connect(bnCancel, &QPushButton::clicked, this, &DP_AUX_Trigger::on_bnCancel_clicked);
  connect(raAuxPort, &QRadioButton::clicked, this, &DP_AUX_Trigger::on_raAuxPort_clicked);
  connect(raLaPort, &QRadioButton::clicked, this, &DP_AUX_Trigger::on_raLaPort_clicked);
  connect(cbDpVer, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &DP_AUX_Trigger::on_cbDpVer_currentIndexChanged);
  connect(leDatRate, &QLineEdit::textChanged, this, &DP_AUX_Trigger::CheckDataRate);

  QWidget* editor0 = m_model->TrigObjAt(0)->editor();
  SetupClauseUI(stateArea, 8, QSize(editor0->width(), editor0->sizeHint().height()), 0, false);
  UpdateData(false);
  if (!m_model->valid) {
    on_bnDefault_clicked();
    m_model->halfBitRate = HalfBitRateFromText(leDatRate->text());
    m_model->simpleFlags = SimpleBits(m_model->simpleFlags);
  }
  SetOkButton(m_model, bnOK);
  CheckDataRate();
}

DP_AUX_Trigger::~DP_AUX_Trigger() = default;

uint8_t DP_AUX_Trigger::SimpleBits(uint8_t keep) const {
  uint8_t b = uint8_t(keep & ~(kSofSource | kEofSource | kSofSink | kEofSink | kNoReply));
  if (cbTrigMaStart->isChecked()) b |= kSofSource;
  if (cbTrigMaEnd->isChecked()) b |= kEofSource;
  if (cbTrigSlStart->isChecked()) b |= kSofSink;
  if (cbTrigSlEnd->isChecked()) b |= kEofSink;
  if (cbChkTimeout->isChecked()) b |= kNoReply;
  return b;
}

void DP_AUX_Trigger::CheckDataRate() {
  // Without a positive data rate no bit can be counted: OK waits for one.
  const bool bad = HalfBitRateFromText(leDatRate->text()) == 0;
  leDatRate->setStyleSheet(bad ? "color: rgb(255, 0, 0);" : QString());
  onEditValueErr(leDatRate, bad);
}

int DP_AUX_Trigger::GetCmdLength() { return kImageLength; }

uint8_t* DP_AUX_Trigger::BuildCmd() {
  const int n = GetCmdLength();
  auto* blob = new uint8_t[size_t(n)]();
  const int channel = int32_t(LeBytes::Get32(m_record->bytes + kChannel));
  blob[kImageChannel] = uint8_t(MapTrigHwChannel(channel, m_highRate, m_highRate));
  PackDpAuxClause(m_record->clause(), blob + kImagePayload, n - kImagePayload);
  m_usedChannels = {channel};
  return blob;
}

bool DP_AUX_Trigger::UpdateData(bool save) {
  DP_AUX_ClauseStruct& m = *m_model;
  if (save) {
    UpdateStateData(true);
    m.mappingPort = raAuxPort->isChecked();
    m.SetChannel(0, m_channelBox->value());
    m.halfBitRate = HalfBitRateFromText(leDatRate->text());
    m.simpleFlags = SimpleBits(m.simpleFlags);
    m.SetDpVersion(cbDpVer->currentIndex());
    m.SetTrigKind(LaTrigRecord::kKindStored);
    m.Convert(true);
    m.valid = true;
    m.StoreRecord(m_record);
    StampRecordRate(false, m_record);
    return true;
  }
  m.Convert(false);
  UpdateStateData(false);
  (m.mappingPort ? raAuxPort : raLaPort)->setChecked(true);
  spAuxCh->setEnabled(!m.mappingPort);
  m_channelBox->setValue(m.GetChannel(0));
  leDatRate->setText(DataRateText(m.halfBitRate));
  cbTrigMaStart->setChecked(m.simpleFlags & kSofSource);
  cbTrigMaEnd->setChecked(m.simpleFlags & kEofSource);
  cbTrigSlStart->setChecked(m.simpleFlags & kSofSink);
  cbTrigSlEnd->setChecked(m.simpleFlags & kEofSink);
  cbChkTimeout->setChecked(m.simpleFlags & kNoReply);
  cbDpVer->setCurrentIndex(m.versionIndex);
  return true;
}

void DP_AUX_Trigger::ResetRecord(LaTrigRecord* record, int port) {
  if (!record) return;
  ResetDpAuxRecord(record, port);
}

void DP_AUX_Trigger::UpdateBitTiming(LaTrigRecord* record) {
  if (!record) return;
  // The counts follow the capture's current rate; a record without a data
  // rate keeps the 1 Mbit/s line of its reset.
  const uint32_t h = LeBytes::Get32(record->bytes + kHalfBitRate);
  WriteCounts(record->bytes, int64_t(record->sampleRate()), h != 0 ? h : kDefaultHalfBitRate);
  if (record == m_record) m_model->LoadRecord(record);
}

bool DP_AUX_Trigger::IsMappingPort() { return m_model && m_model->mappingPort; }

QStringList DP_AUX_Trigger::MappingPortNames() { return {"DP Aux"}; }

int DP_AUX_Trigger::MappingChBegin() { return 15; }

void DP_AUX_Trigger::InitRecordFromDecoder(LaTrigRecord* record, const uint16_t* channels, int, int port,
                                           const void*, int) {
  if (!record) return;
  ResetDpAuxRecord(record, port);
  LeBytes::Put32(record->bytes + kChannel, channels ? channels[0] : 0u);
}

void DP_AUX_Trigger::on_bnOK_clicked() {
  if (HalfBitRateFromText(leDatRate->text()) == 0) return;
  m_model->valid = true;
  SaveStateButtons();
  accept();
}

void DP_AUX_Trigger::on_bnCancel_clicked() { reject(); }

void DP_AUX_Trigger::on_bnDefault_clicked() {
  raLaPort->setChecked(true);
  spAuxCh->setValue(0);
  for (QCheckBox* c : {cbTrigMaStart, cbTrigMaEnd, cbTrigSlStart, cbTrigSlEnd, cbChkTimeout})
    c->setChecked(false);
  leDatRate->setText("1000");
  cbDpVer->setCurrentIndex(0);
  ClearTrigger();
}

void DP_AUX_Trigger::on_raAuxPort_clicked() {
  lbCH->setEnabled(raLaPort->isChecked());
  spAuxCh->setEnabled(raLaPort->isChecked());
}

void DP_AUX_Trigger::on_raLaPort_clicked() { on_raAuxPort_clicked(); }

void DP_AUX_Trigger::on_cbDpVer_currentIndexChanged(int index) {
  if (index >= 0) m_model->SetDpVersion(index);
}

void DP_AUX_Trigger::paintEvent(QPaintEvent* event) {
  VirtualClauseTrig_UI::paintEvent(event);
  QPainter p(this);
  PaintStateDiagram(&p);
}
