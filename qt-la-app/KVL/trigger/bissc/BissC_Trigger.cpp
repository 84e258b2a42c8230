#include "trigger/bissc/BissC_Trigger.h"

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
#include <QSpinBox>
#include <QVBoxLayout>

#include "trigger/bissc/BissCLayout.h"
#include "trigger/bissc/BissC_ClauseStruct.h"
#include "trigger/bissc/BissC_TrigObj.h"
#include "trigger/clause/TrigCmdBlob.h"
#include "widgets/ZqSpinBox.h"

using namespace BissCLayout;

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

QLabel* Label(const QString& text, const QString& name, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

}  // namespace

BissC_Trigger::BissC_Trigger(LaTrigRecord* record, void*, int channelCount, QWidget* parent)
    : VirtualClauseTrig_UI(record, parent), m_channelCount(channelCount) {
  setObjectName("BissC_Trigger");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(QString("BiSS-C ") + tr("Trigger Settings"));
  setFont(QFont("Arial", 9));
  m_model = new BissC_ClauseStruct(record);
  SetClauseModel(m_model);

  auto* grid = new QGridLayout(this);
  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* gbChannel = new QGroupBox(tr("Channel"), this);
  gbChannel->setObjectName("gbChannel");
  auto* cg = new QGridLayout(gbChannel);
  spMA = new QSpinBox(gbChannel);
  spMA->setObjectName("spMA");
  spSLO = new QSpinBox(gbChannel);
  spSLO->setObjectName("spSLO");
  m_maBox = new ZqSpinBox(this);
  m_maBox->setObjectName("maBox");
  m_sloBox = new ZqSpinBox(this);
  m_sloBox->setObjectName("sloBox");
  // A page without channels is built off screen to save or send a stored
  // record: its boxes take any channel, so saving keeps the record's own.
  const int maxChannel = channelCount > 0 ? channelCount - 1 : kAnyChannel;
  for (QSpinBox* s : {spMA, spSLO, static_cast<QSpinBox*>(m_maBox), static_cast<QSpinBox*>(m_sloBox)})
    s->setRange(0, maxChannel);
  spMA->hide();
  spSLO->hide();
  cg->addWidget(Label(tr("MA"), "lbMA", gbChannel), 0, 0);
  cg->addWidget(m_maBox, 0, 1);
  cg->addWidget(Label(tr("SLO"), "lbSLO", gbChannel), 1, 0);
  cg->addWidget(m_sloBox, 1, 1);
  left->addWidget(gbChannel);

  auto* gbOption = new QGroupBox(tr("Option"), this);
  gbOption->setObjectName("gbOption");
  auto* og = new QGridLayout(gbOption);
  og->addWidget(Label(tr("Type of data"), "label_2", gbOption), 0, 0);
  cbType = new QComboBox(gbOption);
  cbType->setObjectName("cbType");
  og->addWidget(cbType, 0, 1);
  og->addWidget(Label(tr("Serial data length"), "label", gbOption), 1, 0);
  leBitLength = new QLineEdit(gbOption);
  leBitLength->setObjectName("leBitLength");
  og->addWidget(leBitLength, 1, 1);
  left->addWidget(gbOption);

  gbSimpleTrig = new QGroupBox(tr("Simple Trigger"), this);
  gbSimpleTrig->setObjectName("gbSimpleTrig");
  auto* sg = new QVBoxLayout(gbSimpleTrig);
  ckStartFrame = Check(tr("Start of frame"), "ckStartFrame", gbSimpleTrig);
  ckEndFrame = Check(tr("Stop of frame"), "ckEndFrame", gbSimpleTrig);
  sg->addWidget(ckStartFrame);
  sg->addWidget(ckEndFrame);
  left->addWidget(gbSimpleTrig);
  auto* gbErr = new QGroupBox(tr("Error Trigger"), this);
  gbErr->setObjectName("groupBox_4");
  auto* eg = new QVBoxLayout(gbErr);
  ckCRC6Err = Check(tr("CRC6 Error"), "ckCRC6Err", gbErr);
  ckCRC4Err = Check(tr("CRC4 Error"), "ckCRC4Err", gbErr);
  eg->addWidget(ckCRC6Err);
  eg->addWidget(ckCRC4Err);
  left->addWidget(gbErr);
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

  auto* row = new QHBoxLayout;
  bnDefault = PageButton(tr("Default"), "bnDefault", ":/icon/res/XWT_BTN_DEFAULT.png", this);
  bnOK = PageButton(tr("OK"), "bnOK", ":/icon/res/XWT_BTN_OK.png", this);
  bnCancel = PageButton(tr("Cancel"), "bnCancel", ":/icon/res/XWT_BTN_CANCEL.png", this);
  row->addWidget(bnDefault);
  row->addStretch();
  row->addWidget(bnOK);
  row->addWidget(bnCancel);
  grid->addLayout(row, 1, 0);

  cbType->addItem("CDM", 0);
  cbType->addItem("CDS", 1);
  connect(bnDefault, &QPushButton::clicked, this, &BissC_Trigger::on_bnDefault_clicked);
  connect(bnOK, &QPushButton::clicked, this, &BissC_Trigger::on_bnOK_clicked);
  connect(bnCancel, &QPushButton::clicked, this, &BissC_Trigger::on_bnCancel_clicked);
  connect(cbType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &BissC_Trigger::on_cbType_currentIndexChanged);
  connect(leBitLength, &QLineEdit::textChanged, this, &BissC_Trigger::CheckDataLength);

  QWidget* editor0 = m_model->TrigObjAt(0)->editor();
  SetupClauseUI(stateArea, 8, QSize(editor0->width(), editor0->sizeHint().height()), 0, false);
  UpdateData(false);
  if (!m_model->valid) on_bnDefault_clicked();
  SetOkButton(m_model, bnOK);
  CheckDataLength();
}

BissC_Trigger::~BissC_Trigger() = default;

int BissC_Trigger::DataLength(const QString& text) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok, 10);
  return ok && n >= 0 && n <= 255 ? n : -1;
}

void BissC_Trigger::CheckDataLength() {
  // The length is one byte in the record: anything else would be cut.
  const bool bad = DataLength(leBitLength->text()) < 0;
  leBitLength->setStyleSheet(bad ? "color: rgb(255, 0, 0);" : QString());
  onEditValueErr(leBitLength, bad);
}

int BissC_Trigger::GetCmdLength() { return kImageLength; }

uint8_t* BissC_Trigger::BuildCmd() {
  const int n = GetCmdLength();
  auto* blob = new uint8_t[size_t(n)]();
  const int ma = int32_t(LeBytes::Get32(m_record->bytes + kMaChannel));
  const int slo = int32_t(LeBytes::Get32(m_record->bytes + kSloChannel));
  blob[kImageMa] = uint8_t(MapTrigHwChannel(ma, true, m_highRate));
  blob[kImageSlo] = uint8_t(MapTrigHwChannel(slo, true, m_highRate));
  PackBissCClause(m_record->clause(), blob + kImagePayload, n - kImagePayload);
  m_usedChannels = {ma, slo};
  return blob;
}

bool BissC_Trigger::UpdateData(bool save) {
  BissC_ClauseStruct& m = *m_model;
  if (save) {
    UpdateStateData(true);
    m.SetChannel(0, m_maBox->value());
    m.SetChannel(1, m_sloBox->value());
    m.startOfFrame = ckStartFrame->isChecked();
    m.stopOfFrame = ckEndFrame->isChecked();
    m.crc6Error = ckCRC6Err->isChecked();
    m.crc4Error = ckCRC4Err->isChecked();
    const int length = DataLength(leBitLength->text());
    m.serialDataLength = length < 0 ? 0 : length;
    m.dataType = uint8_t(cbType->currentIndex() == 1 ? 1 : 0);
    m.SetTrigKind(LaTrigRecord::kKindStored);
    m.Convert(true);
    m.valid = true;
    m.StoreRecord(m_record);
    StampRecordRate(false, m_record);
    return true;
  }
  m.Convert(false);
  UpdateStateData(false);
  m_maBox->setValue(m.GetChannel(0));
  m_sloBox->setValue(m.GetChannel(1));
  ckStartFrame->setChecked(m.startOfFrame);
  ckEndFrame->setChecked(m.stopOfFrame);
  ckCRC6Err->setChecked(m.crc6Error);
  ckCRC4Err->setChecked(m.crc4Error);
  cbType->setCurrentIndex(m.dataType == 1 ? 1 : 0);
  leBitLength->setText(QString("%1").arg(unsigned(m.serialDataLength)));
  StampRecordRate(true, m_record);
  return true;
}

void BissC_Trigger::ResetRecord(LaTrigRecord* record, int) {
  if (!record) return;
  const uint64_t rate = record->sampleRate();
  record->ResetDefault();
  record->setSampleRate(rate);
  uint8_t* r = record->bytes;
  r[kFrame] |= 0x40;
  r[kErrors] |= 0x80;
  LeBytes::Put32(r + kMaChannel, 0);
  LeBytes::Put32(r + kSloChannel, 1);
  r[kDataLength] = 12;
  LeBytes::Put16(r + kConstant, 2000);
  LeBytes::Put16(r + k2usCount, 100);
  record->setRateStamp(50000000);
}

void BissC_Trigger::UpdateBitTiming(LaTrigRecord* record) {
  if (!record) return;
  LeBytes::Put16(record->bytes + k2usCount, Count2us(int64_t(record->sampleRate())));
  record->setRateStamp(record->sampleRate());
  if (record == m_record) m_model->LoadRecord(record);
}

bool BissC_Trigger::IsMappingPort() { return false; }

QStringList BissC_Trigger::MappingPortNames() { return {}; }

int BissC_Trigger::MappingChBegin() { return -1; }

void BissC_Trigger::InitRecordFromDecoder(LaTrigRecord* record, const uint16_t* channels, int, int,
                                          const void*, int) {
  if (!record) return;
  record->ResetDefault();
  uint8_t* r = record->bytes;
  record->setSampleRate(200000000);
  record->setRateStamp(200000000);
  r[kFrame] |= 0x40;
  LeBytes::Put32(r + kMaChannel, channels ? channels[0] : 0u);
  LeBytes::Put32(r + kSloChannel, channels ? channels[1] : 1u);
  r[kDataLength] = 12;
  LeBytes::Put16(r + kConstant, 2000);
  LeBytes::Put16(r + k2usCount, 400);
}

void BissC_Trigger::on_bnOK_clicked() {
  if (DataLength(leBitLength->text()) < 0) return;
  SaveStateButtons();
  accept();
}

void BissC_Trigger::on_bnCancel_clicked() { reject(); }

void BissC_Trigger::on_bnDefault_clicked() {
  for (QCheckBox* c : {ckStartFrame, ckEndFrame, ckCRC6Err, ckCRC4Err}) c->setChecked(false);
  leBitLength->setText("12");
  cbType->setCurrentIndex(0);
  m_maBox->setValue(0);
  m_sloBox->setValue(1);
  ClearTrigger();
}

void BissC_Trigger::on_cbType_currentIndexChanged(int index) {
  for (int i = 0; i < kConditionCount; ++i)
    if (BissC_TrigObj* c = m_model->Condition(i)) c->SetDataType(index);
}

void BissC_Trigger::paintEvent(QPaintEvent* event) {
  VirtualClauseTrig_UI::paintEvent(event);
  QPainter p(this);
  PaintStateDiagram(&p);
}
