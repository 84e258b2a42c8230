#include "trigger/xbaset1s/XBaseT1S_Trigger.h"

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
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstring>

#include "trigger/clause/TrigCmdBlob.h"
#include "trigger/clause/cTrigObj.h"
#include "trigger/xbaset1s/XBaseT1SLayout.h"
#include "trigger/xbaset1s/XBaseT1S_ClauseStruct.h"
#include "widgets/ZqSpinBox.h"

using namespace XBaseT1SLayout;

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

QSpinBox* Spin(const QString& name, int low, int high, int value, QWidget* parent) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(name);
  s->setRange(low, high);
  s->setValue(value);
  return s;
}

// The defaulted record: size and kind, channel 0, preamble 6 to 1, the
// reference positions counted at the record's rate, and one state that
// fires on condition 0.
void ResetXBaseT1SRecord(LaTrigRecord* r, int firstNs, int secondNs, int port) {
  const uint64_t rate = r->sampleRate();
  r->ResetDefault();
  uint8_t* b = r->bytes;
  LeBytes::Put32(b + kChannel, 0);
  b[kPreamble] = 0x61;
  WritePositions(b, firstNs, secondNs, rate);
  uint8_t* c = r->clause();
  std::memset(c, 0, LaTrigRecord::kClauseSize);
  c[3] = 0x01;
  c[4] = 0x01;
  c[6] = 0x02;
  c[10] = 0x01;
  std::memset(b + LaTrigRecord::kStateButtonsOffset, 0xFF, 64);
  LeBytes::Put32(b + LaTrigRecord::kStateButtonsOffset, 0x80000001u);
  b[kPort] = uint8_t(port);
}

}  // namespace

XBaseT1S_Trigger::XBaseT1S_Trigger(LaTrigRecord* record, void*, int channelCount, QWidget* parent)
    : VirtualClauseTrig_UI(record, parent), m_channelCount(channelCount) {
  setObjectName("XBaseT1S_Trigger");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(QString("10BASE-T1S ") + tr("Trigger Settings"));
  setFont(QFont("Arial"));
  setFocusPolicy(Qt::NoFocus);
  m_model = new XBaseT1S_ClauseStruct(record);
  SetClauseModel(m_model);

  auto* grid = new QGridLayout(this);
  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  gbChannel = new QGroupBox(tr("Channel"), this);
  gbChannel->setObjectName("gbChannel");
  auto* cg = new QVBoxLayout(gbChannel);
  raAuxPort = new QRadioButton(tr("10 BASE-T1S Port"), gbChannel);
  raAuxPort->setObjectName("raAuxPort");
  line = new QFrame(gbChannel);
  line->setObjectName("line");
  line->setFrameShape(QFrame::HLine);
  raLAPort = new QRadioButton(tr("LA Port"), gbChannel);
  raLAPort->setObjectName("raLAPort");
  auto* chRow = new QHBoxLayout;
  chRow->setObjectName("horizontalLayout_CH");
  lbData = Label(tr("DATA"), "lbData", gbChannel);
  spData = Spin("spData", 0, 32, 0, gbChannel);
  // A page without channels is built off screen to save or send a stored
  // record: its box takes any channel, so saving keeps the record's own.
  const int maxChannel = channelCount > 0 ? channelCount - 1 : kAnyChannel;
  spData->setRange(0, maxChannel);
  chRow->addWidget(lbData);
  chRow->addWidget(spData);
  cg->addWidget(raAuxPort);
  cg->addWidget(line);
  cg->addWidget(raLAPort);
  cg->addLayout(chRow);
  ckSILENCE = nullptr;
  m_channelBox = new ZqSpinBox(this);
  m_channelBox->setObjectName("channelBox");
  line->hide();
  raAuxPort->hide();
  raLAPort->hide();
  raLAPort->setChecked(true);
  spData->hide();
  chRow->addWidget(m_channelBox);
  m_channelBox->setFont(QFont("Arial", 9));
  m_channelBox->setRange(0, maxChannel);
  left->addWidget(gbChannel);

  auto* option = new QGroupBox(tr("Option"), this);
  option->setObjectName("groupBox");
  auto* og = new QVBoxLayout(option);
  auto* preamble = new QGroupBox(tr("Preamble Count"), option);
  preamble->setObjectName("groupBox_2");
  auto* pg = new QGridLayout(preamble);
  pg->addWidget(Label(tr("Maximum"), "label_2", preamble), 0, 0);
  pg->addWidget(Label("", "label_4", preamble), 0, 1);
  pg->addWidget(Label(tr("Minimum"), "label_3", preamble), 0, 2);
  spPreambleUpper = Spin("spPreambleUpper", 1, 15, 6, preamble);
  spPreambleLower = Spin("spPreambleLower", 1, 15, 1, preamble);
  pg->addWidget(spPreambleUpper, 1, 0);
  pg->addWidget(Label("~", "label", preamble), 1, 1);
  pg->addWidget(spPreambleLower, 1, 2);
  og->addWidget(preamble);
  auto* reference = new QGroupBox(tr("Reference Point Adjust"), option);
  reference->setObjectName("gbReference");
  auto* rg = new QGridLayout(reference);
  rg->addWidget(Label(tr("1st Position"), "label_5", reference), 0, 0);
  rg->addWidget(Label(tr("2nd Position"), "label_6", reference), 0, 2);
  sp1stPos = Spin("sp1stPos", 10, 40, kDefaultFirstNs, reference);
  sp2ndPos = Spin("sp2ndPos", 50, 80, kDefaultSecondNs, reference);
  sp1stPos->setSuffix(" ns");
  sp2ndPos->setSuffix(" ns");
  auto* vline = new QFrame(reference);
  vline->setObjectName("line_2");
  vline->setFrameShape(QFrame::VLine);
  rg->addWidget(sp1stPos, 1, 0);
  rg->addWidget(vline, 0, 1, 2, 1);
  rg->addWidget(sp2ndPos, 1, 2);
  og->addWidget(reference);
  left->addWidget(option);

  gbSimpleTrig = new QGroupBox(tr("Simple Trigger"), this);
  gbSimpleTrig->setObjectName("gbSimpleTrig");
  auto* sgl = new QVBoxLayout(gbSimpleTrig);
  auto* scroll = new QScrollArea(gbSimpleTrig);
  scroll->setObjectName("scrollArea");
  scroll->setWidgetResizable(true);
  auto* contents = new QWidget;
  contents->setObjectName("scrollAreaWidgetContents");
  auto* sl = new QVBoxLayout(contents);
  ckStart = Check(tr("Start of frame"), "ckStart", contents);
  ckEnd = Check(tr("End of frame"), "ckEnd", contents);
  ckCommit = Check(tr("COMMIT_SYNC"), "ckCommit", contents);
  ckSSD = Check(tr("SSD"), "ckSSD", contents);
  ckBeacon = Check(tr("BEACON"), "ckBeacon", contents);
  ckESDHB = Check(tr("ESD HB"), "ckESDHB", contents);
  ckESDBRS = Check(tr("ESD BRS"), "ckESDBRS", contents);
  ckESDJAB = Check(tr("ESD JAB"), "ckESDJAB", contents);
  ckESDOK = Check(tr("ESD OK"), "ckESDOK", contents);
  ckESDERR = Check(tr("ESD ERR"), "ckESDERR", contents);
  ckSILENCE = Check(tr("SILENCE"), "ckSILENCE", contents);
  ckPreambleError = Check(tr("Preamble Error"), "ckPreambleError", contents);
  ckSymbolError = Check(tr("Symbol Error(NIT)"), "ckSymbolError", contents);
  ckFrameError = Check(tr("Frame Error"), "ckFrameError", contents);
  ckCRCError = Check(tr("FCS Error"), "ckCRCError", contents);
  for (QCheckBox* c : {ckStart, ckEnd, ckCommit, ckSSD, ckBeacon, ckESDHB, ckESDBRS, ckESDJAB, ckESDOK,
                       ckESDERR, ckSILENCE, ckPreambleError, ckSymbolError, ckFrameError, ckCRCError})
    sl->addWidget(c);
  ckSILENCE->hide();
  scroll->setWidget(contents);
  sgl->addWidget(scroll);
  left->addWidget(gbSimpleTrig);
  body->addLayout(left);

  gbClauseTrig = new QGroupBox(tr("Clause Trigger"), this);
  gbClauseTrig->setObjectName("gbClauseTrig");
  gbClauseTrig->setFixedSize(701, 560);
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
  bnOK->setIconSize(QSize(12, 12));
  bnCancel->setIconSize(QSize(12, 12));
  row->addWidget(bnDefault);
  row->addStretch();
  row->addWidget(bnOK);
  row->addWidget(bnCancel);
  grid->addLayout(row, 1, 0);

  connect(bnDefault, &QPushButton::clicked, this, &XBaseT1S_Trigger::on_bnDefault_clicked);
  connect(bnOK, &QPushButton::clicked, this, &XBaseT1S_Trigger::on_bnOK_clicked);
  connect(bnCancel, &QPushButton::clicked, this, &XBaseT1S_Trigger::on_bnCancel_clicked);
  connect(raAuxPort, &QRadioButton::clicked, this, &XBaseT1S_Trigger::on_raAuxPort_clicked);
  connect(raLAPort, &QRadioButton::clicked, this, &XBaseT1S_Trigger::on_raLAPort_clicked);
  connect(spPreambleUpper, QOverload<int>::of(&QSpinBox::valueChanged), this,
          &XBaseT1S_Trigger::on_spPreambleUpper_valueChanged);

  QWidget* editor0 = m_model->TrigObjAt(0)->editor();
  SetupClauseUI(stateArea, 8, QSize(editor0->width(), editor0->sizeHint().height()), 50, false);
  UpdateData(false);
  if (!m_model->valid) on_bnDefault_clicked();
  SetOkButton(m_model, bnOK);
}

XBaseT1S_Trigger::~XBaseT1S_Trigger() = default;

QCheckBox* XBaseT1S_Trigger::FlagBox(int flag) const {
  switch (flag) {
    case XBaseT1S_ClauseStruct::Beacon:
      return ckBeacon;
    case XBaseT1S_ClauseStruct::Ssd:
      return ckSSD;
    case XBaseT1S_ClauseStruct::CommitSync:
      return ckCommit;
    case XBaseT1S_ClauseStruct::EndOfFrame:
      return ckEnd;
    case XBaseT1S_ClauseStruct::StartOfFrame:
      return ckStart;
    case XBaseT1S_ClauseStruct::EsdErr:
      return ckESDERR;
    case XBaseT1S_ClauseStruct::EsdJab:
      return ckESDJAB;
    case XBaseT1S_ClauseStruct::EsdBrs:
      return ckESDBRS;
    case XBaseT1S_ClauseStruct::EsdHb:
      return ckESDHB;
    case XBaseT1S_ClauseStruct::EsdOk:
      return ckESDOK;
    case XBaseT1S_ClauseStruct::FcsError:
      return ckCRCError;
    case XBaseT1S_ClauseStruct::FrameError:
      return ckFrameError;
    case XBaseT1S_ClauseStruct::PreambleError:
      return ckPreambleError;
    case XBaseT1S_ClauseStruct::SymbolError:
      return ckSymbolError;
    default:
      return nullptr;
  }
}

int XBaseT1S_Trigger::GetCmdLength() { return kImageLength; }

uint8_t* XBaseT1S_Trigger::BuildCmd() {
  const int n = GetCmdLength();
  auto* blob = new uint8_t[size_t(n)]();
  const int channel = int32_t(LeBytes::Get32(m_record->bytes + kChannel));
  blob[kImageChannel] = uint8_t(MapTrigHwChannel(channel, m_highRate, m_highRate));
  PackXBaseT1SClause(m_record->clause(), blob + kImagePayload, n - kImagePayload);
  m_usedChannels = {channel};
  return blob;
}

bool XBaseT1S_Trigger::UpdateData(bool save) {
  XBaseT1S_ClauseStruct& m = *m_model;
  if (save) {
    UpdateStateData(true);
    m.port = raAuxPort->isChecked() ? 1 : 0;
    m.SetChannel(0, m_channelBox->value());
    for (int f = 0; f < XBaseT1S_ClauseStruct::kFlagCount; ++f) m.flags[f] = FlagBox(f)->isChecked() ? 1 : 0;
    m.preamble = uint8_t((spPreambleUpper->value() << 4) | (spPreambleLower->value() & 0x0F));
    const uint64_t rate = m_record->sampleRate();
    const int64_t tick = TickPs(rate);
    m.firstPosition = NsToCount(sp1stPos->value(), tick);
    m.secondPosition = NsToCount(sp2ndPos->value(), tick);
    m.count100ns = Count100ns(tick);
    m.secondPlusOne = uint8_t(m.secondPosition + 1);
    m.sampleRate = rate;
    m.SetTrigKind(LaTrigRecord::kKindStored);
    m.Convert(true);
    m.valid = true;
    m.StoreRecord(m_record);
    StampRecordRate(false, m_record);
    return true;
  }
  m.Convert(false);
  UpdateStateData(false);
  if (m.port) {
    raAuxPort->setChecked(true);
    spData->setEnabled(false);
  } else {
    raLAPort->setChecked(true);
    spData->setEnabled(true);
  }
  m_channelBox->setValue(m.GetChannel(0));
  for (int f = 0; f < XBaseT1S_ClauseStruct::kFlagCount; ++f) FlagBox(f)->setChecked(m.flags[f] != 0);
  spPreambleUpper->setValue(m.preamble >> 4);
  spPreambleLower->setValue(m.preamble & 0x0F);
  spPreambleLower->setRange(1, spPreambleUpper->value());
  // The counts were taken in the tick of the rate they were saved at; a
  // record without that rate has no times to show, so the page shows its
  // defaults.
  const int64_t tick = TickPs(m.sampleRate);
  const int first = CountToNs(m.firstPosition, tick);
  const int second = CountToNs(m.secondPosition, tick);
  sp1stPos->setValue(first < 0 ? kDefaultFirstNs : first);
  sp2ndPos->setValue(second < 0 ? kDefaultSecondNs : second);
  StampRecordRate(true, m_record);
  return true;
}

void XBaseT1S_Trigger::ResetRecord(LaTrigRecord* record, int port) {
  if (!record) return;
  ResetXBaseT1SRecord(record, sp1stPos->value(), sp2ndPos->value(), port & 0xFF);
}

void XBaseT1S_Trigger::InitRecordChannels(LaTrigRecord* record, const int* channels, int) {
  if (!record) return;
  ResetXBaseT1SRecord(record, sp1stPos->value(), sp2ndPos->value(), 0);
  LeBytes::Put32(record->bytes + kChannel, uint32_t(channels ? channels[0] : 0));
  record->setFlags(record->flags() | 1u);
}

void XBaseT1S_Trigger::UpdateBitTiming(LaTrigRecord* record) {
  if (!record) return;
  // The positions were counted at the stamped rate; the capture may run at
  // another one now. Without a stamp they are the page's defaults.
  uint8_t* b = record->bytes;
  const int64_t from = TickPs(record->rateStamp());
  const int first = CountToNs(b[kFirstPosition], from);
  const int second = CountToNs(b[kSecondPosition], from);
  WritePositions(b, first < 0 ? kDefaultFirstNs : first, second < 0 ? kDefaultSecondNs : second,
                 record->sampleRate());
  record->setRateStamp(record->sampleRate());
  if (record == m_record) {
    m_model->LoadRecord(record);
    UpdateData(false);
  }
}

bool XBaseT1S_Trigger::IsMappingPort() { return m_model && m_model->port != 0; }

QStringList XBaseT1S_Trigger::MappingPortNames() { return {}; }

int XBaseT1S_Trigger::MappingChBegin() { return 15; }

void XBaseT1S_Trigger::InitRecordFromDecoder(LaTrigRecord*, const uint16_t*, int, int, const void*, int) {}

void XBaseT1S_Trigger::SyncPortWidgets() {
  const bool la = raLAPort->isChecked();
  spData->setEnabled(la);
  lbData->setEnabled(la);
}

void XBaseT1S_Trigger::on_bnDefault_clicked() {
  ClearTrigger();
  raLAPort->setChecked(true);
  m_channelBox->setValue(0);
  for (QCheckBox* c : {ckStart, ckEnd, ckBeacon, ckCommit, ckESDBRS, ckESDERR, ckESDHB, ckESDJAB,
                       ckPreambleError, ckSILENCE, ckSSD, ckFrameError, ckCRCError, ckSymbolError})
    c->setChecked(false);
  spPreambleLower->setRange(1, 6);
  spPreambleLower->setValue(1);
  spPreambleUpper->setValue(6);
  sp1stPos->setValue(kDefaultFirstNs);
  sp2ndPos->setValue(kDefaultSecondNs);
}

void XBaseT1S_Trigger::on_bnOK_clicked() {
  SaveStateButtons();
  accept();
}

void XBaseT1S_Trigger::on_bnCancel_clicked() { reject(); }

void XBaseT1S_Trigger::on_raAuxPort_clicked(bool) { SyncPortWidgets(); }

void XBaseT1S_Trigger::on_raLAPort_clicked(bool) { SyncPortWidgets(); }

void XBaseT1S_Trigger::on_spPreambleUpper_valueChanged(int v) {
  if (spPreambleLower->value() > v) spPreambleLower->setValue(v);
  spPreambleLower->setRange(1, v);
}

void XBaseT1S_Trigger::paintEvent(QPaintEvent* event) {
  VirtualClauseTrig_UI::paintEvent(event);
  QPainter p(this);
  PaintStateDiagram(&p);
}
