#include "pa/capture/XRN_ChannelWidget.h"

#include "pa/capture/PASignalDefaultTables.h"
#include "pa/capture/PaCaptureResources.h"
#include "pa/capture/cDetectProbe.h"
#include "pa/capture/cSetQGraphImg.h"
#include "pa/framework/cCommonSetDlg.h"

#include <QComboBox>
#include <QEvent>
#include <QGraphicsView>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cstring>

namespace {

const quint64 kRates[XRN_ChannelWidget::kRateCount + 1] = {2400000000ull, 2000000000ull, 1000000000ull,
                                                           500000000ull,  250000000ull,  0};
const char* const kRateTexts[XRN_ChannelWidget::kRateCount + 1] = {"2.4 GHz", "2    GHz", "1    GHz",
                                                                   "500 MHz", "250 MHz",  ""};
const int kLaChannelsNandUhs2[XRN_ChannelWidget::kRateCount] = {24, 24, 48, 64, 64};
const int kLaChannelsOther[XRN_ChannelWidget::kRateCount] = {20, 20, 40, 64, 64};

const char* const kProbeNames[5] = {"LA Probe", "eMMC Probe", "NAND Probe", "SD 4 Probe", "SD 3 Probe"};

const QStringList& ProbePictures() {
  static const QStringList pictures = {QStringLiteral(":/image/res/XRN/XRN_Probe_LA.png"),
                                       QStringLiteral(":/image/res/XRN/XRN_Probe_eMMC.png"),
                                       QStringLiteral(":/image/res/XRN/XRN_Probe_NAND.png"),
                                       QStringLiteral(":/image/res/XRN/XRN_Probe_SD.png"),
                                       QStringLiteral(":/image/res/XRN/XRN_Probe_PA_SD30.png")};
  return pictures;
}

constexpr int kShrink = 55;

}  // namespace

XRN_ChannelWidget::XRN_ChannelWidget(QWidget* parent) : QWidget(parent) {
  InitPaCaptureResources();
  std::memset(static_cast<void*>(&m_primary), 0, sizeof m_primary);
  std::memset(static_cast<void*>(&m_nand), 0, sizeof m_nand);
  std::memset(static_cast<void*>(&m_secondaryNand), 0, sizeof m_secondaryNand);
  std::memset(static_cast<void*>(&m_ioMap), 0, sizeof m_ioMap);
  BuildForm();
  RetranslateUi();
  for (int i = 0; kRates[i] != 0 && kRateTexts[i][0] != 0; ++i)
    m_cbSampleRare->addItem(QLatin1String(kRateTexts[i]));
  m_cbSampleRare->setCurrentIndex(0);

  m_detect = new cDetectProbe;
  m_detect->start(QThread::InheritPriority);
  m_detect->setPriority(QThread::LowestPriority);
  m_InfoBtn->hide();
  m_primary.Init();
  m_nand.SetDefault();
  m_secondaryNand.SetDefault();
  m_ioMap.InitDefault();
  m_sdSecondary = m_primary;
  m_emmcSecondary = m_primary;
  m_DefaultChannel_1->hide();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  QMetaObject::connectSlotsByName(this);
  if (auto* dialog = qobject_cast<cCommonSetDlg*>(parent))
    connect(this, &XRN_ChannelWidget::sig_CustDlgClickOK, dialog, &cCommonSetDlg::on_CustDlgClickOK);
}

XRN_ChannelWidget::~XRN_ChannelWidget() {
  delete m_probePicture;
  delete m_secondaryPicture;
  m_detect->Stop();
  m_detect->wait();
  delete m_detect;
}

void XRN_ChannelWidget::BuildForm() {
  setObjectName(QStringLiteral("XRN_ChannelWidget"));
  resize(339, 628);
  setFont(QFont(QStringLiteral("Arial"), 10));
  auto make = [](auto* widget, const char* name, int x, int y, int w, int h) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, w, h);
    return widget;
  };
  m_cbSampleRareTxt = make(new QLabel(this), "m_cbSampleRareTxt", 10, 0, 121, 31);
  m_cbSampleRare = make(new QComboBox(this), "m_cbSampleRare", 120, 0, 101, 31);
  m_lbMsg = make(new QLabel(this), "m_lbMsg", 230, 0, 111, 31);
  m_lbMsg->hide();

  m_PACh_Grp = make(new QGroupBox(this), "m_PACh_Grp", 10, 40, 321, 231);
  m_ProbeImg = make(new QGraphicsView(m_PACh_Grp), "m_ProbeImg", 20, 40, 81, 109);
  m_DefaultChannel = make(new QRadioButton(m_PACh_Grp), "m_DefaultChannel", 130, 60, 151, 31);
  m_InfoBtn = make(new QPushButton(m_PACh_Grp), "m_InfoBtn", 280, 60, 31, 28);
  m_InfoBtn->setIcon(QIcon(QStringLiteral(":/image/res/Information.png")));
  m_DefaultChannel_1 = make(new QRadioButton(m_PACh_Grp), "m_DefaultChannel_1", 130, 100, 151, 31);
  m_CustomChannel = make(new QRadioButton(m_PACh_Grp), "m_CustomChannel", 20, 158, 281, 31);
  m_PACustBtn = make(new QPushButton(m_PACh_Grp), "m_PACustBtn", 40, 190, 171, 28);

  m_cbLAMode = make(new QGroupBox(this), "m_cbLAMode", 10, 300, 321, 321);
  m_cbLAMode->setCheckable(true);
  m_cbLAMode->setChecked(false);
  QFont buttonFont = font();
  buttonFont.setPointSize(10);
  m_LA_Decode_1 = make(new QRadioButton(m_cbLAMode), "m_LA_Decode_1", 20, 48, 161, 31);
  m_LA_Decode_1Btn = make(new QPushButton(m_cbLAMode), "m_LA_Decode_1Btn", 180, 50, 131, 31);
  m_LA_Decode_2 = make(new QRadioButton(m_cbLAMode), "m_LA_Decode_2", 20, 90, 161, 31);
  m_LA_Decode_2Btn = make(new QPushButton(m_cbLAMode), "m_LA_Decode_2Btn", 180, 90, 131, 31);
  m_LA_Decode_3 = make(new QRadioButton(m_cbLAMode), "m_LA_Decode_3", 20, 130, 161, 31);
  m_LA_Decode_3Btn = make(new QPushButton(m_cbLAMode), "m_LA_Decode_3Btn", 180, 130, 131, 31);
  for (QPushButton* button : {m_LA_Decode_1Btn, m_LA_Decode_2Btn, m_LA_Decode_3Btn})
    button->setFont(buttonFont);
  m_ProbeImg_2nd = make(new QGraphicsView(m_cbLAMode), "m_ProbeImg_2nd", 20, 180, 81, 109);
}

void XRN_ChannelWidget::RetranslateUi() {
  setWindowTitle(tr("Form"));
  m_cbSampleRareTxt->setText(tr("Sample Rate"));
  m_PACh_Grp->setTitle(tr("Primary Protocol Analyzer"));
  m_DefaultChannel->setText(tr("Default Probe"));
  m_DefaultChannel_1->setText(tr("Default Probe"));
  m_CustomChannel->setText(tr("Custom Probe"));
  m_PACustBtn->setText(tr("..."));
  m_cbLAMode->setTitle(tr("Secondary Protocol Analyzer or I/O"));
  m_LA_Decode_1->setText(tr("NAND Decode "));
  m_LA_Decode_1Btn->setText(tr("..."));
  m_LA_Decode_2->setText(tr("LA Channel"));
  m_LA_Decode_2Btn->setText(tr("..."));
  m_LA_Decode_3->setText(tr("Logic Analyzer"));
  m_LA_Decode_3Btn->setText(tr("..."));
}

void XRN_ChannelWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange && m_cbSampleRareTxt) {
    RetranslateUi();
    // The choices the owner configured keep their texts in the new language.
    if (m_probePicture) {
      ApplyProbeTexts();
      if (m_probeType == 4 && !m_DefaultChannel_1->isHidden()) {
        m_DefaultChannel->setText(tr("SD 4 Probe"));
        m_DefaultChannel_1->setText(tr("SD 3 Probe"));
      }
      UpdateCustomButtonText();
      SelectLaDecode(m_secondaryIndex, m_cbLAMode->isChecked());
    }
  }
  QWidget::changeEvent(event);
}

void XRN_ChannelWidget::ApplyProbeTexts() {
  if (m_probeType >= 0 && m_probeType < 5) m_DefaultChannel->setText(tr(kProbeNames[m_probeType]));
  if (m_probeType == 2) {
    m_LA_Decode_1->setText(tr("SD 3.0"));
    m_LA_Decode_2->setText(tr("eMMC"));
    m_LA_Decode_3->setText(tr("I/O"));
  } else if (m_probeType == 1 || m_probeType == 3 || m_probeType == 4) {
    m_LA_Decode_1->setText(tr("NAND Flash"));
    m_LA_Decode_2->setText(tr("I/O"));
  }
}

void XRN_ChannelWidget::SetProbeType(int type, const QString& customText) {
  delete m_probePicture;
  delete m_secondaryPicture;
  m_probeType = type;
  m_probePicture = new cSetQGraphImg(nullptr, m_ProbeImg, ProbePictures());
  m_probePicture->ShowPicture(type);
  m_secondaryPicture = new cSetQGraphImg(nullptr, m_ProbeImg_2nd, ProbePictures());
  m_ProbeImg_2nd->setEnabled(false);

  ApplyProbeTexts();
  if (!customText.isEmpty()) {
    m_CustomChannel->setText(customText);
    if (m_customHidden) {
      m_CustomChannel->show();
      m_PACustBtn->show();
      m_PACh_Grp->resize(m_PACh_Grp->width(), m_PACh_Grp->height() + kShrink);
      m_customHidden = false;
    }
  } else {
    m_CustomChannel->hide();
    m_PACustBtn->hide();
    if (!m_customHidden) m_PACh_Grp->resize(m_PACh_Grp->width(), m_PACh_Grp->height() - kShrink);
    m_customHidden = true;
    m_DefaultChannel->setChecked(true);
  }
  if (type == 1 || type == 3 || type == 4) {
    m_LA_Decode_3->hide();
    m_LA_Decode_3Btn->hide();
  } else if (type == 2) {
    m_LA_Decode_3->show();
    m_LA_Decode_3Btn->show();
  }
  UpdateRateMessage(GetSampleRate());
  emit m_cbLAMode->clicked(false);
}

void XRN_ChannelWidget::SetDefaultChannel(bool on, bool secondary) {
  if (m_CustomChannel->isHidden()) return;
  if (on) {
    if (secondary) {
      m_DefaultChannel_1->setChecked(true);
      if (m_probePicture) m_probePicture->ShowPicture(4);
    } else {
      m_DefaultChannel->setChecked(true);
      if (m_probeType == 4 && m_probePicture) m_probePicture->ShowPicture(3);
    }
  }
  if (m_probeType == 4) {
    m_DefaultChannel_1->setText(tr("SD 3 Probe"));
    m_DefaultChannel->setText(tr("SD 4 Probe"));
  }
  m_CustomChannel->setChecked(!on);
  m_PACustBtn->setEnabled(!on);
}

void XRN_ChannelWidget::ShowSecondaryDefaultChannel() {
  m_DefaultChannel_1->show();
  m_DefaultChannel_1->setText(tr("SD 3 Probe"));
}

void XRN_ChannelWidget::ShowInfoButton() { m_InfoBtn->show(); }

bool XRN_ChannelWidget::IsDefaultChannel() const {
  return m_DefaultChannel->isChecked() || m_DefaultChannel_1->isChecked();
}

bool XRN_ChannelWidget::IsSecondaryDefaultChannel() const { return m_DefaultChannel_1->isChecked(); }

bool XRN_ChannelWidget::IsDefaultMapping() const {
  if (m_probeType == 1 || m_probeType == 4)
    return IsDefaultChannel() || m_primary.source != PAChannelSet::kSlotA;
  if (m_probeType == 2) return IsDefaultChannel() || m_nand.slotA == 0;
  return false;
}

bool XRN_ChannelWidget::IsDefaultLaMapping() const {
  if (m_probeType == 1 || m_probeType == 4)
    return IsDefaultChannel() || m_primary.source == PAChannelSet::kProbe;
  return false;
}

int XRN_ChannelWidget::ProbePicture() const { return m_probePicture ? m_probePicture->ShownPicture() : -1; }
int XRN_ChannelWidget::SecondaryPicture() const {
  return m_secondaryPicture ? m_secondaryPicture->ShownPicture() : -1;
}

void XRN_ChannelWidget::on_m_CustomChannel_clicked() {
  m_PACustBtn->setEnabled(true);
  UpdateCustomButtonText();
}

void XRN_ChannelWidget::on_m_DefaultChannel_clicked() {
  m_PACustBtn->setEnabled(false);
  UpdateCustomButtonText();
  const bool twoDefaults = !m_DefaultChannel_1->isHidden() || m_probeType != 4;
  if (twoDefaults && m_probeType != 1 && m_probeType != 2 && m_probePicture) m_probePicture->ShowPicture(3);
}

void XRN_ChannelWidget::on_m_DefaultChannel_1_clicked() {
  m_PACustBtn->setEnabled(true);
  UpdateCustomButtonText();
  const bool twoDefaults = !m_DefaultChannel_1->isHidden() || m_probeType != 4;
  if (twoDefaults && m_probePicture) m_probePicture->ShowPicture(4);
}

// Sample rate --------------------------------------------------------------

quint64 XRN_ChannelWidget::GetSampleRate() const {
  const int index = m_cbSampleRare->currentIndex();
  return index >= 0 && index < kRateCount ? kRates[index] : 0;
}

void XRN_ChannelWidget::SetSampleRate(quint64 rate) {
  UpdateCustomButtonText();
  for (int i = kRateCount - 1; i >= 0; --i) {
    if (kRates[i] != rate) continue;
    m_cbSampleRare->setCurrentIndex(i);
    UpdateProbeSlotInfo();
    return;
  }
}

void XRN_ChannelWidget::on_m_cbSampleRare_currentIndexChanged(int index) {
  if (index < 0 || index >= kRateCount) return;
  emit sig_SampleRate_Changed();
  SetSampleRate(kRates[index]);
  UpdateRateMessage(kRates[index]);
}

void XRN_ChannelWidget::UpdateRateMessage(quint64 rate) {
  if (m_probeType == 2 && (rate == 2400000000ull || rate == 2000000000ull)) {
    QFont font(QStringLiteral("Arial"), 8);
    font.setBold(true);
    m_lbMsg->setFont(font);
    QPalette palette = m_lbMsg->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      palette.setColor(group, QPalette::WindowText, Qt::red);
    m_lbMsg->setPalette(palette);
    m_lbMsg->setText(tr("1 or 2 CE(s) Only!!"));
    m_lbMsg->show();
  } else {
    m_lbMsg->hide();
  }
}

void XRN_ChannelWidget::UpdateCustomButtonText() {
  QString text = QStringLiteral("...");
  if (m_CustomChannel->isChecked()) {
    if (m_probeType == 2) {
      text = tr("NAND channel");
    } else if (m_primary.source == PAChannelSet::kProbe) {
      text = m_probeType == 1 ? tr("MMC channel") : tr("SD Channel");
    } else if (m_primary.source == PAChannelSet::kSlotA) {
      m_primary.slotA.SummaryText(&text);
    } else if (m_primary.source == PAChannelSet::kSlotB) {
      m_primary.slotB.SummaryText(&text);
    }
  }
  m_PACustBtn->setText(text);
  UpdateProbeSlotInfo();
}

void XRN_ChannelWidget::UpdateProbeSlotInfo() {
  const int index = m_cbSampleRare->currentIndex();
  m_slotInfo.sampleRate = GetSampleRate();
  m_slotInfo.probeType = m_probeType;
  if (index >= 0 && index < kRateCount)
    m_slotInfo.laChannels =
        (m_probeType == 2 || m_probeType == 3) ? kLaChannelsNandUhs2[index] : kLaChannelsOther[index];
  FillProbeSlotInfo();
  if (m_probeType == 2 || !m_cbLAMode->isChecked()) return;
  m_LA_Decode_1->setEnabled(m_slotInfo.nandDecodeAllowed);
  if (!m_slotInfo.nandDecodeAllowed && m_LA_Decode_1->isChecked()) {
    m_LA_Decode_2->setChecked(true);
    SelectLaDecode(1, true);
  }
}

void XRN_ChannelWidget::FillProbeSlotInfo() {
  const int kind = m_probeType == 2 ? 1 : m_probeType == 3 ? 2 : 0;
  const quint64 rate = m_slotInfo.sampleRate;
  const int band = rate > 1000000000ull ? 0 : rate == 1000000000ull ? 1 : 2;
  const int n = m_slotInfo.laChannels;
  const ProbeSlotInfo::SlotChannels table[3][3][3] = {
      {{{0, 4}, {n, 0}, {0, n}}, {{32, 0}, {32, n - 32}, {32, 0}}, {{32, 4}, {32, 32}, {32, 32}}},
      {{{0, n}, {n, 0}, {0, n}}, {{32, n - 32}, {32, n - 32}, {32, n - 32}}, {{32, 32}, {32, 32}, {32, 32}}},
      {{{n, 4}, {0, 0}, {0, 0}}, {{32, 4}, {32, 32}, {32, 32}}, {{32, 4}, {32, 32}, {32, 32}}},
  };
  for (int s = 0; s < 3; ++s) m_slotInfo.perSource[s] = table[kind][band][s];
  m_slotInfo.nandDecodeAllowed = true;
  m_slotInfo.source = m_primary.source;
  m_LA_Decode_1->setEnabled(true);
  if (kind == 0 && double(rate) >= 2000000000.0) {
    m_slotInfo.nandDecodeAllowed = false;
    m_LA_Decode_1->setEnabled(false);
  }
}

// Primary signal map --------------------------------------------------------

int XRN_ChannelWidget::SlotOffset() const {
  if ((m_probeType == 1 || m_probeType == 4) &&
      (m_DefaultChannel->isChecked() || m_DefaultChannel_1->isChecked() ||
       m_primary.source == PAChannelSet::kProbe))
    return 8;
  return 0;
}

void XRN_ChannelWidget::DeriveSecondGroup(qint16 map[kMapEntries]) const {
  const int offset = SlotOffset();
  for (int k = 1; k <= 9; ++k)
    map[10 + k] = map[k] == PASignalMap::kUnused ? PASignalMap::kUnused : qint16(map[k] + offset);
}

int XRN_ChannelWidget::GetChannelMap(qint16 map[kMapEntries]) const {
  switch (m_primary.source) {
    case PAChannelSet::kProbe:
      std::memcpy(map, m_primary.probe.map, kMapEntries * sizeof(qint16));
      DeriveSecondGroup(map);
      break;
    case PAChannelSet::kSlotA:
      std::memcpy(map, m_primary.slotA.map, kMapEntries * sizeof(qint16));
      break;
    case PAChannelSet::kSlotB:
      std::memcpy(map, m_primary.slotB.map, kMapEntries * sizeof(qint16));
      DeriveSecondGroup(map);
      break;
    default:
      break;
  }
  return m_primary.source;
}

void XRN_ChannelWidget::SetChannelMap(const qint16 map[kMapEntries], int source) {
  m_primary.source = source;
  std::memcpy(m_primary.probe.map, map, kMapEntries * sizeof(qint16));
  std::memcpy(m_primary.slotA.map, map, kMapEntries * sizeof(qint16));
  std::memcpy(m_primary.slotB.map, map, kMapEntries * sizeof(qint16));
  if (source == PAChannelSet::kProbe) DeriveSecondGroup(m_primary.probe.map);
}

void XRN_ChannelWidget::GetEmmcDefaultMap(qint16 map[kMapEntries]) const {
  for (const PASignalDefaultRow* row = EmmcDefaultTable; row->channel != 255; ++row)
    if (row->index < kMapEntries) map[row->index] = qint16(row->channel);
  DeriveSecondGroup(map);
}

void XRN_ChannelWidget::GetSdDefaultMap(qint16 map[kMapEntries]) const {
  const bool secondary = m_DefaultChannel_1->isChecked();
  for (int i = 0; SdDefaultTable[i].channel != 255; ++i) {
    const PASignalDefaultRow& row = SdDefaultTable[i];
    if (row.index < kMapEntries)
      map[row.index] = qint16(secondary ? SdSecondaryDefaultTable[i].channel : row.channel);
  }
  DeriveSecondGroup(map);
}

quint64 XRN_ChannelWidget::ChannelMapMask(const qint16 map[kMapEntries]) {
  quint64 mask = 0;
  for (int i = 0; i < kMapEntries; ++i)
    if (map[i] >= 0 && map[i] < 64) mask |= quint64(1) << map[i];
  return mask;
}

int XRN_ChannelWidget::GetChannelThreshold() const {
  switch (m_primary.source) {
    case PAChannelSet::kProbe:
    case PAChannelSet::kSlotA:
    case PAChannelSet::kSlotB:
      return m_primary.Threshold();
    default:
      return 0;
  }
}

void XRN_ChannelWidget::SetChannelThreshold(qint16 millivolts) {
  if (m_primary.source >= PAChannelSet::kProbe && m_primary.source <= PAChannelSet::kSlotB)
    m_primary.SetThreshold(millivolts);
}
