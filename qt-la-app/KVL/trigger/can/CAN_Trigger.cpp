#include "trigger/can/CAN_Trigger.h"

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
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <limits>

#include "core/ValueFormat.h"
#include "core/ValueParse.h"
#include "trigger/can/CAN_ClauseStruct.h"
#include "trigger/can/CanBitTiming.h"
#include "trigger/can/CanTriggerLayout.h"
#include "trigger/clause/TrigCmdBlob.h"
#include "trigger/clause/cTrigObj.h"
#include "widgets/ZqSpinBox.h"

using namespace CanTriggerLayout;

namespace {

constexpr int kAnyChannel = 255;
constexpr qint64 kMaxRate = std::numeric_limits<uint32_t>::max();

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

QComboBox* RateCombo(const QString& name, QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->setEditable(true);
  c->setMaxCount(50);
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

// A rate text as the record stores it; beyond the 32-bit field it is held
// at the largest value (the page keeps OK disabled for such a text).
uint32_t RateOfText(const QString& text) {
  return uint32_t(std::clamp<qint64>(ParseScaledNumber(text), 0, kMaxRate));
}

bool IsRateText(const QString& text) {
  const qint64 rate = ParseScaledNumber(text);
  return rate > 0 && rate <= kMaxRate;
}

void PaintValidity(QComboBox* box, bool valid) {
  QPalette p = box->lineEdit()->palette();
  p.setColor(QPalette::Text, valid ? QColor(Qt::black) : QColor(Qt::red));
  box->lineEdit()->setPalette(p);
}

}  // namespace

CAN_Trigger::CAN_Trigger(LaTrigRecord* record, void*, int channelCount, QWidget* parent)
    : VirtualClauseTrig_UI(record, parent), m_channelCount(channelCount) {
  setObjectName("CAN_Trigger");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(QString("CAN ") + tr("Trigger Settings"));
  setFont(QFont("Arial"));
  resize(847, 762);
  m_model = new CAN_ClauseStruct(record);
  SetClauseModel(m_model);
  // A page without channels is built off screen to save or send a stored
  // record: its boxes take any channel, so saving keeps the record's own.
  const int lastChannel = channelCount > 0 ? channelCount - 1 : kAnyChannel;

  auto* top = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  groupBox_3 = new QGroupBox(tr("Channel"), this);
  groupBox_3->setObjectName("groupBox_3");
  groupBox_3->setFont(QFont("Arial", 9));
  auto* cg = new QVBoxLayout(groupBox_3);
  raCAN_Port = new QRadioButton(tr("CAN Port"), groupBox_3);
  raCAN_Port->setObjectName("raCAN_Port");
  raLaPort_3 = new QRadioButton(tr("LA Port"), groupBox_3);
  raLaPort_3->setObjectName("raLaPort_3");
  cbChInput = new QComboBox(groupBox_3);
  cbChInput->setObjectName("cbChInput");
  spCH = new QSpinBox(groupBox_3);
  spCH->setObjectName("spCH");
  for (QWidget* w : std::initializer_list<QWidget*>{raCAN_Port, raLaPort_3, cbChInput, spCH})
    cg->addWidget(w);
  radioButton = new QRadioButton(tr("CAN_L"), groupBox_3);
  radioButton->setObjectName("radioButton");
  radioButton_2 = new QRadioButton(tr("CAN_H"), groupBox_3);
  radioButton_2->setObjectName("radioButton_2");
  left->addWidget(groupBox_3);

  groupBox = new QGroupBox(tr("Data Rate"), this);
  groupBox->setObjectName("groupBox");
  groupBox->setFont(QFont("Arial", 9));
  auto* rg = new QVBoxLayout(groupBox);
  auto* rateRow = new QHBoxLayout;
  cbDataRate = RateCombo("cbDataRate", groupBox);
  label = new QLabel(tr("bps"), groupBox);
  label->setObjectName("label");
  rateRow->addWidget(cbDataRate, 1);
  rateRow->addWidget(label);
  rg->addLayout(rateRow);
  m_cbCANFD = new QGroupBox(tr("CAN FD"), groupBox);
  m_cbCANFD->setObjectName("m_cbCANFD");
  m_cbCANFD->setCheckable(true);
  m_cbCANFD->setChecked(false);
  auto* fg = new QVBoxLayout(m_cbCANFD);
  raIsoCRC = new QRadioButton(tr("ISO-CRC"), m_cbCANFD);
  raIsoCRC->setObjectName("raIsoCRC");
  raNonIsoCRC = new QRadioButton(tr("Non ISO-CRC"), m_cbCANFD);
  raNonIsoCRC->setObjectName("raNonIsoCRC");
  auto* crcRow = new QHBoxLayout;
  crcRow->addWidget(raIsoCRC);
  crcRow->addWidget(raNonIsoCRC);
  fg->addLayout(crcRow);
  groupBox_4 = new QGroupBox(tr("Data Phase"), m_cbCANFD);
  groupBox_4->setObjectName("groupBox_4");
  auto* pg = new QHBoxLayout(groupBox_4);
  cbFDDataRate = RateCombo("cbFDDataRate", groupBox_4);
  label_2 = new QLabel(tr("bps"), groupBox_4);
  label_2->setObjectName("label_2");
  pg->addWidget(cbFDDataRate, 1);
  pg->addWidget(label_2);
  fg->addWidget(groupBox_4);
  m_txtSamplePoint = new QLabel(tr("Sample Point [00%]"), m_cbCANFD);
  m_txtSamplePoint->setObjectName("m_txtSamplePoint");
  m_sdSamplePoint = new QSlider(Qt::Horizontal, m_cbCANFD);
  m_sdSamplePoint->setObjectName("m_sdSamplePoint");
  fg->addWidget(m_txtSamplePoint);
  fg->addWidget(m_sdSamplePoint);
  rg->addWidget(m_cbCANFD);
  left->addWidget(groupBox);

  gbSimpleTrig = new QGroupBox(tr("Simple Trigger"), this);
  gbSimpleTrig->setObjectName("gbSimpleTrig");
  gbSimpleTrig->setFont(QFont("Arial", 9));
  auto* sg = new QGridLayout(gbSimpleTrig);
  ckStartFrame = Check(tr("Start of frame"), "ckStartFrame", gbSimpleTrig);
  ckEndFrame = Check(tr("End of frame"), "ckEndFrame", gbSimpleTrig);
  ckDataFrame = Check(tr("Data frame"), "ckDataFrame", gbSimpleTrig);
  ckRemoteFrame = Check(tr("Remote frame"), "ckRemoteFrame", gbSimpleTrig);
  ckErrorFrame = Check(tr("Error frame"), "ckErrorFrame", gbSimpleTrig);
  ckOverloadFrame = Check(tr("Overload frame"), "ckOverloadFrame", gbSimpleTrig);
  ckAckErrorFrame = Check(tr("ACK Error"), "ckAckErrorFrame", gbSimpleTrig);
  ckCRCErrorFrame = Check(tr("CRC Error"), "ckCRCErrorFrame", gbSimpleTrig);
  const QList<QCheckBox*> boxes = {ckStartFrame, ckEndFrame,      ckDataFrame,     ckRemoteFrame,
                                   ckErrorFrame, ckOverloadFrame, ckAckErrorFrame, ckCRCErrorFrame};
  for (int k = 0; k < boxes.size(); ++k) sg->addWidget(boxes[k], k / 2, k % 2);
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

  m_canLBox = new ZqSpinBox(groupBox_3);
  m_canLBox->setObjectName("canLBox");
  m_canHBox = new ZqSpinBox(groupBox_3);
  m_canHBox->setObjectName("canHBox");
  spCH->setRange(0, lastChannel);

  connect(bnDefault, &QPushButton::clicked, this, &CAN_Trigger::on_bnDefault_clicked);
  connect(bnOK, &QPushButton::clicked, this, &CAN_Trigger::on_bnOK_clicked);
  connect(bnCancel, &QPushButton::clicked, this, &CAN_Trigger::on_bnCancel_clicked);
  connect(raLaPort_3, &QRadioButton::clicked, this, &CAN_Trigger::on_raLaPort_3_clicked);
  connect(raCAN_Port, &QRadioButton::clicked, this, &CAN_Trigger::on_raCAN_Port_clicked);
  connect(radioButton, &QRadioButton::clicked, this, &CAN_Trigger::on_radioButton_clicked);
  connect(radioButton_2, &QRadioButton::clicked, this, &CAN_Trigger::on_radioButton_2_clicked);
  connect(m_sdSamplePoint, &QSlider::sliderMoved, this, &CAN_Trigger::on_m_sdSamplePoint_sliderMoved);
  connect(cbDataRate, &QComboBox::editTextChanged, this, [this] { ValidateRates(); });
  connect(cbFDDataRate, &QComboBox::editTextChanged, this, [this] { ValidateRates(); });
  connect(m_cbCANFD, &QGroupBox::toggled, this, [this] { ValidateRates(); });

  QWidget* editor0 = m_model->TrigObjAt(0)->editor();
  SetupClauseUI(stateArea, 8, QSize(editor0->width(), editor0->sizeHint().height()), 0, false);
  SetOkButton(m_model, bnOK);

  cbChInput->addItems({tr("CAN L"), tr("CAN H")});
  for (uint32_t rate :
       {33300u, 50000u, 83300u, 100000u, 125000u, 250000u, 400000u, 500000u, 800000u, 1000000u})
    cbDataRate->addItem(RateText(rate));
  for (uint32_t rate = 500000; rate <= 10000000; rate += 500000) cbFDDataRate->addItem(RateText(rate));
  m_sdSamplePoint->setRange(70, 80);

  UpdateData(false);
  if (!m_model->valid) on_bnDefault_clicked();

  for (ZqSpinBox* b : {m_canLBox, m_canHBox}) {
    b->setFont(QFont("Arial", 9));
    b->setRange(0, lastChannel);
  }
  raLaPort_3->setChecked(true);
  raLaPort_3->hide();
  raCAN_Port->hide();
  m_canLBox->setValue(spCH->value());
  m_canHBox->setValue(spCH->value());

  m_lColumn = new QVBoxLayout;
  m_lColumn->addWidget(radioButton);
  m_lRow = new QHBoxLayout;
  m_lRow->addSpacing(35);
  m_lRow->addWidget(m_canLBox);
  m_lColumn->addLayout(m_lRow);
  m_hColumn = new QVBoxLayout;
  m_hColumn->addWidget(radioButton_2);
  m_hRow = new QHBoxLayout;
  m_hRow->addSpacing(35);
  m_hRow->addWidget(m_canHBox);
  m_hColumn->addLayout(m_hRow);
  cg->addLayout(m_lColumn);
  cg->addLayout(m_hColumn);

  if (cbChInput->currentIndex() == 1)
    on_radioButton_2_clicked();
  else
    on_radioButton_clicked();
  cbChInput->hide();
  spCH->hide();
  m_txtSamplePoint->setText(tr("Sample Point [%1%]").arg(m_sdSamplePoint->value()));
  ValidateRates();
}

CAN_Trigger::~CAN_Trigger() = default;

QString CAN_Trigger::RateText(uint32_t rate) {
  QString text = FormatFrequency(double(rate), 2);
  text.chop(2);
  return text;
}

QList<QCheckBox*> CAN_Trigger::FrameBoxes() const {
  return {ckOverloadFrame, ckErrorFrame, ckRemoteFrame,   ckDataFrame,
          ckEndFrame,      ckStartFrame, ckAckErrorFrame, ckCRCErrorFrame};
}

namespace {

// The frame-event bit of each box of FrameBoxes, in that order.
constexpr uint32_t kFrameBits[8] = {kOverloadFrame, kErrorFrame, kRemoteFrame, kDataFrame,
                                    kEndFrame,      kStartFrame, kAckError,    kCrcError};

}  // namespace

int CAN_Trigger::GetCmdLength() { return kImageLength; }

uint8_t* CAN_Trigger::BuildCmd() {
  const LaTrigRecord& r = *m_record;
  auto* image = new uint8_t[kImageLength]();
  const int channel = int32_t(LeBytes::Get32(r.bytes + kChannel));
  const int hw = MapTrigHwChannel(channel, m_highRate, m_highRate);
  image[kImageChannel] = hw < 0 || hw > 255 ? TrigCmdBlob::kNotConnected : uint8_t(hw);
  PackClauseCommon(r.clause(), image + kImagePayload, false);
  std::memcpy(image + kImageSent, r.bytes + kSentBegin, size_t(kSentLength));
  m_usedChannels = {channel};
  return image;
}

bool CAN_Trigger::UpdateData(bool save) {
  const QList<QCheckBox*> boxes = FrameBoxes();
  if (save) {
    UpdateStateData(true);
    m_model->mappingPort = raCAN_Port->isChecked();
    m_model->SetChannel(0, spCH->value());
    uint32_t flags = cbChInput->currentIndex() != 0 ? kCanHigh : 0;
    for (int k = 0; k < boxes.size(); ++k)
      if (boxes[k]->isChecked()) flags |= kFrameBits[k];
    m_model->frameFlags = flags;
    m_model->bitRate = RateOfText(cbDataRate->currentText());
    m_model->fdDataRate = RateOfText(cbFDDataRate->currentText());
    m_model->samplePoint = uint32_t(m_sdSamplePoint->value());
    m_model->isoCrc = raIsoCRC->isChecked();
    m_model->fdEnabled = m_cbCANFD->isChecked();
    m_model->SetTrigKind(LaTrigRecord::kKindStored);
    m_model->Convert(true);
    m_model->valid = true;
    m_model->StoreRecord(m_record);
    StampRecordRate(false, m_record);
    return true;
  }
  m_model->Convert(false);
  UpdateStateData(false);
  (m_model->mappingPort ? raCAN_Port : raLaPort_3)->setChecked(true);
  spCH->setValue(m_model->GetChannel(0));
  cbChInput->setCurrentIndex((m_model->frameFlags & kCanHigh) ? 1 : 0);
  for (int k = 0; k < boxes.size(); ++k) boxes[k]->setChecked(m_model->frameFlags & kFrameBits[k]);
  cbDataRate->setEditText(RateText(m_model->bitRate));
  cbFDDataRate->setEditText(RateText(m_model->fdDataRate));
  m_model->samplePoint = CanBitTiming::EffectiveSamplePoint(m_model->samplePoint);
  m_sdSamplePoint->setValue(int(m_model->samplePoint));
  raIsoCRC->setChecked(m_model->isoCrc);
  raNonIsoCRC->setChecked(!m_model->isoCrc);
  m_cbCANFD->setChecked(m_model->fdEnabled);
  on_raLaPort_3_clicked();
  return true;
}

void CAN_Trigger::ResetRecord(LaTrigRecord* record, int mappingPort) {
  if (!record) return;
  const uint64_t rate = record->sampleRate();
  record->ResetDefault();
  record->setSampleRate(rate);
  uint8_t* r = record->bytes;
  r[kFlagsLow] |= uint8_t(kStartFrame);
  LeBytes::Put32(r + kChannel, mappingPort ? uint32_t(kMappingChannel) : 0u);
  r[kResetMappingPort] = mappingPort ? 1 : 0;
  r[kMappingPort] = mappingPort ? 1 : 0;
  LeBytes::Put32(r + kBitRate, 400000);
  const double n = CanBitTiming::SamplesPerBit(double(rate), 400000);
  LeBytes::Put16(r + kNominalBit, CanBitTiming::Count(n));
  LeBytes::Put16(r + kNominalSample, CanBitTiming::Count(n * 0.5));
}

void CAN_Trigger::UpdateBitTiming(LaTrigRecord* record) {
  CAN_ClauseStruct::UpdateBitTiming(record);
  // The model's copy follows, so that a later encode starts from the same
  // counts.
  if (record && record == m_record) {
    m_model->LoadRecord(record);
    m_model->Convert(false);
  }
}

bool CAN_Trigger::IsMappingPort() { return m_model && m_model->mappingPort; }

QStringList CAN_Trigger::MappingPortNames() { return {"CAN"}; }

int CAN_Trigger::MappingChBegin() { return kMappingChannel; }

void CAN_Trigger::InitRecordFromDecoder(LaTrigRecord* record, const uint16_t* channels, int bitRate,
                                        int mappingPort, const void* decoderSettings, int settingsSize) {
  constexpr int kSettingsNeeded = 440;
  constexpr int kSettingsDataRate = 424;
  constexpr int kSettingsIsoCrc = 428;
  constexpr uint64_t kDecoderRate = 200000000;
  if (!record || !decoderSettings || settingsSize < kSettingsNeeded) return;
  const auto* settings = static_cast<const uint8_t*>(decoderSettings);
  record->ResetDefault();
  uint8_t* r = record->bytes;
  record->setSampleRate(kDecoderRate);
  r[kFlagsLow] |= uint8_t(kStartFrame);
  LeBytes::Put32(r + kChannel, mappingPort ? uint32_t(kMappingChannel) : channels ? channels[0] : 0u);
  LeBytes::Put32(r + kBitRate, uint32_t(bitRate));
  r[kMappingPort] = mappingPort ? 1 : 0;
  record->setRateStamp(kDecoderRate);
  const uint32_t dataRate = LeBytes::Get32(settings + kSettingsDataRate);
  LeBytes::Put32(r + kFdRate, dataRate);
  const double n = CanBitTiming::SamplesPerBit(double(kDecoderRate), double(uint32_t(bitRate)));
  const double d = CanBitTiming::SamplesPerBit(double(kDecoderRate), double(dataRate));
  LeBytes::Put16(r + kNominalBit, CanBitTiming::Count(n));
  LeBytes::Put16(r + kNominalSample, CanBitTiming::Count(n * 0.5));
  LeBytes::Put16(r + kDataBit, CanBitTiming::Count(d));
  LeBytes::Put16(r + kDataSample, CanBitTiming::Count(d * 0.5));
  r[kCrcByte] = uint8_t((r[kCrcByte] & ~0x40) | ((settings[kSettingsIsoCrc] & 1) ? 0x40 : 0));
}

bool CAN_Trigger::RatesValid() const {
  return IsRateText(cbDataRate->currentText()) &&
         (!m_cbCANFD->isChecked() || IsRateText(cbFDDataRate->currentText()));
}

void CAN_Trigger::ValidateRates() {
  const bool nominal = IsRateText(cbDataRate->currentText());
  const bool data = !m_cbCANFD->isChecked() || IsRateText(cbFDDataRate->currentText());
  PaintValidity(cbDataRate, nominal);
  PaintValidity(cbFDDataRate, data);
  onEditValueErr(cbDataRate->lineEdit(), !nominal);
  onEditValueErr(cbFDDataRate->lineEdit(), !data);
}

void CAN_Trigger::on_bnDefault_clicked() {
  raLaPort_3->setChecked(true);
  spCH->setValue(0);
  on_radioButton_clicked();
  m_canLBox->setValue(0);
  m_canHBox->setValue(0);
  for (QCheckBox* c : FrameBoxes()) c->setChecked(false);
  cbDataRate->setEditText("500K");
  cbFDDataRate->setEditText("5M");
  raIsoCRC->setChecked(true);
  m_sdSamplePoint->setValue(80);
  m_cbCANFD->setChecked(false);
  ClearTrigger();
}

void CAN_Trigger::on_bnOK_clicked() {
  if (!RatesValid()) return;
  spCH->setValue(radioButton->isChecked() ? m_canLBox->value() : m_canHBox->value());
  SaveStateButtons();
  accept();
}

void CAN_Trigger::on_bnCancel_clicked() { reject(); }

void CAN_Trigger::on_raLaPort_3_clicked() {
  const bool la = raLaPort_3->isChecked();
  spCH->setEnabled(la);
  cbChInput->setEnabled(la);
}

void CAN_Trigger::on_raCAN_Port_clicked() { on_raLaPort_3_clicked(); }

void CAN_Trigger::on_radioButton_clicked() {
  radioButton->setChecked(true);
  m_canLBox->setEnabled(true);
  m_canHBox->setEnabled(false);
  cbChInput->setCurrentIndex(0);
}

void CAN_Trigger::on_radioButton_2_clicked() {
  radioButton_2->setChecked(true);
  m_canLBox->setEnabled(false);
  m_canHBox->setEnabled(true);
  cbChInput->setCurrentIndex(1);
}

void CAN_Trigger::on_m_sdSamplePoint_sliderMoved(int position) {
  m_txtSamplePoint->setText(tr("Sample Point [%1%]").arg(position));
}

void CAN_Trigger::paintEvent(QPaintEvent* event) {
  VirtualClauseTrig_UI::paintEvent(event);
  QPainter p(this);
  PaintStateDiagram(&p);
}
