// The secondary analyzer of the channel widget, the channel records it holds
// for the NAND probe's secondary decodes, and the editors of all records.
#include "pa/capture/XRN_ChannelWidget.h"

#include "pa/capture/PASignalDefaultTables.h"
#include "pa/capture/cCustChSettings.h"
#include "pa/capture/cCustNAND.h"
#include "pa/capture/cPACustContainer.h"
#include "pa/capture/cSetQGraphImg.h"

#include <QGraphicsView>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstring>

QRadioButton* XRN_ChannelWidget::LaDecodeButton(int index) const {
  return index == 0 ? m_LA_Decode_1 : index == 1 ? m_LA_Decode_2 : index == 2 ? m_LA_Decode_3 : nullptr;
}

QPushButton* XRN_ChannelWidget::LaDecodeEditButton(int index) const {
  return index == 0   ? m_LA_Decode_1Btn
         : index == 1 ? m_LA_Decode_2Btn
         : index == 2 ? m_LA_Decode_3Btn
                      : nullptr;
}

void XRN_ChannelWidget::SetLaMode(bool enabled, int index) {
  if (QRadioButton* button = LaDecodeButton(index)) button->setChecked(true);
  SelectLaDecode(index, enabled);
  m_cbLAMode->setChecked(enabled);
  m_ProbeImg_2nd->setVisible(enabled);
}

bool XRN_ChannelWidget::GetLaMode(int* index) const {
  int position = 3;
  for (int i = 0; i < 3; ++i) {
    if (LaDecodeButton(i)->isChecked()) {
      position = i;
      break;
    }
  }
  if (index) *index = position;
  return m_cbLAMode->isChecked();
}

void XRN_ChannelWidget::on_m_cbLAMode_clicked(bool checked) {
  for (int i = 0; i < 3; ++i) {
    if (LaDecodeButton(i)->isChecked()) {
      SelectLaDecode(i, checked);
      break;
    }
  }
  m_ProbeImg_2nd->setVisible(checked);
  UpdateProbeSlotInfo();
}

void XRN_ChannelWidget::on_m_LA_Decode_1_clicked() { SelectLaDecode(0, true); }
void XRN_ChannelWidget::on_m_LA_Decode_2_clicked() { SelectLaDecode(1, true); }
void XRN_ChannelWidget::on_m_LA_Decode_3_clicked() { SelectLaDecode(2, true); }

void XRN_ChannelWidget::SelectLaDecode(int index, bool enable) {
  for (int i = 0; i < 3; ++i) {
    LaDecodeEditButton(i)->setEnabled(false);
    LaDecodeEditButton(i)->setText(QStringLiteral("..."));
  }
  QRadioButton* radio = LaDecodeButton(index);
  if (!radio) return;
  if (radio->isChecked()) LaDecodeEditButton(index)->setEnabled(enable);
  m_secondaryIndex = index;

  QString text;
  int picture = -1;
  if (m_probeType == 1 || m_probeType == 3 || m_probeType == 4) {
    if (index == 0) {
      text = tr("NAND channel");
      picture = 2;
    } else {
      m_ioMap.SummaryText(&text);
      picture = 0;
    }
  } else if (m_probeType == 2) {
    if (index == 0) {
      text = tr("SD channel");
      picture = 4;
    } else if (index == 1) {
      text = tr("MMC channel");
      picture = 1;
    } else {
      m_ioMap.SummaryText(&text);
      picture = 0;
    }
  }
  if (m_secondaryPicture && picture >= 0) m_secondaryPicture->ShowPicture(picture);
  LaDecodeEditButton(index)->setText(text);
}

int XRN_ChannelWidget::GetProbeThreshold() const {
  if (m_probeType == 1 || m_probeType == 3 || m_probeType == 4)
    return m_secondaryIndex == 0 ? m_secondaryNand.header.threshold : m_ioMap.header.threshold;
  if (m_probeType == 2) {
    if (m_secondaryIndex == 2) return m_ioMap.header.threshold;
    return m_secondaryIndex == 1 ? m_emmcSecondary.Threshold() : m_sdSecondary.Threshold();
  }
  return 0;
}

void XRN_ChannelWidget::SetProbeThreshold(qint16 millivolts) {
  if (m_probeType == 1 || m_probeType == 3 || m_probeType == 4) {
    if (m_secondaryIndex == 0)
      m_secondaryNand.header.threshold = millivolts;
    else
      m_ioMap.header.threshold = millivolts;
  } else if (m_probeType == 2) {
    if (m_secondaryIndex == 2)
      m_ioMap.header.threshold = millivolts;
    else if (m_secondaryIndex == 1)
      m_emmcSecondary.SetThreshold(millivolts);
    else
      m_sdSecondary.SetThreshold(millivolts);
  }
}

// NAND records ---------------------------------------------------------------

quint64 XRN_ChannelWidget::NandChannelMask(const PACustChSettings& settings) {
  quint64 mask = 0;
  const int lines = settings.byteWidth != 0 ? 8 : 16;
  for (int i = 0; i < lines; ++i) mask |= quint64(1) << (settings.ioChannel[i] & 63);
  for (int c = 0; c < PACustChSettings::kControls; ++c) mask |= quint64(1) << (settings.ControlValue(c) & 63);
  return mask;
}

void XRN_ChannelWidget::GetNandDefaultSettings(PACustChSettings* out) {
  out->dqsUsed = 0;
  out->slotA = 0;
  out->syncStartup = 0;
  out->byteWidth = 1;
  out->wordWidth = 0;
  out->quickSetup = 1;
  out->userDefined = 0;
  out->io0Channel = 36;
  for (int i = 0; i < PACustChSettings::kIoLines; ++i) out->ioChannel[i] = 36 + i;
  WriteTextCell(out->ioLabel, sizeof out->ioLabel, QStringLiteral("I/O [B11:B4]"));
  // CLE, ALE, RE#, WE#, CE#, R/B#, DQS on 44-50, then CE2# ... R/B4# on 51-56.
  for (int c = 0; c < PACustChSettings::kControls; ++c) *out->ControlChannel(c) = 44 + c;
  out->treaCode = 0;
  out->tdqsqCode = 0;
  out->vendorIndex = 0;
  out->partIndex = 0;
  WriteTextCell(out->partName, sizeof out->partName, QStringLiteral("Hynix - HY27SF081G2A"));
  WriteTextCell(out->startupText, sizeof out->startupText, QStringLiteral("SDR"));
  WriteTextCell(out->treaText, sizeof out->treaText, QStringLiteral("tREA >= 30 ns"));
  WriteTextCell(out->tdqsqText, sizeof out->tdqsqText, QStringLiteral("tDQSQ : ---"));
}

// Secondary decodes of the NAND probe ------------------------------------------

void XRN_ChannelWidget::SetSdSecondaryMap(const PASignalMap& map, int source) {
  m_sdSecondary.source = source;
  std::memcpy(m_sdSecondary.slotA.map, map.map, kMapEntries * sizeof(qint16));
  std::memcpy(m_sdSecondary.slotB.map, map.map, kMapEntries * sizeof(qint16));
}

int XRN_ChannelWidget::GetSdSecondaryMap(PASignalMap* out) const {
  switch (m_sdSecondary.source) {
    case PAChannelSet::kProbe:
      for (int i = 0; SdDefaultTable[i].channel != 255 && i < kMapEntries; ++i)
        out->map[i] = qint16(SdDefaultTable[i].channel);
      break;
    case PAChannelSet::kSlotA:
      std::memcpy(out->map, m_sdSecondary.slotA.map, kMapEntries * sizeof(qint16));
      break;
    case PAChannelSet::kSlotB:
      std::memcpy(out->map, m_sdSecondary.slotB.map, kMapEntries * sizeof(qint16));
      break;
    default:
      break;
  }
  return m_sdSecondary.source;
}

quint64 XRN_ChannelWidget::GetSdSecondaryMask() const {
  if (m_sdSecondary.source != PAChannelSet::kProbe) return m_sdSecondary.ChannelMask();
  quint64 mask = 0;
  for (int i = 0; SdDefaultTable[i].channel != 255; ++i)
    mask |= quint64(1) << (SdDefaultTable[i].channel & 63);
  return mask;
}

void XRN_ChannelWidget::SetEmmcSecondaryMap(const PASignalMap& map, int source) {
  m_emmcSecondary.source = source;
  std::memcpy(m_emmcSecondary.probe.map, map.map, kMapEntries * sizeof(qint16));
  std::memcpy(m_emmcSecondary.slotA.map, map.map, kMapEntries * sizeof(qint16));
  std::memcpy(m_emmcSecondary.slotB.map, map.map, kMapEntries * sizeof(qint16));
}

int XRN_ChannelWidget::GetEmmcSecondaryMap(PASignalMap* out) const {
  const qint16* from = nullptr;
  switch (m_emmcSecondary.source) {
    case PAChannelSet::kProbe:
      from = m_emmcSecondary.probe.map;
      break;
    case PAChannelSet::kSlotA:
      from = m_emmcSecondary.slotA.map;
      break;
    case PAChannelSet::kSlotB:
      from = m_emmcSecondary.slotB.map;
      break;
    default:
      break;
  }
  if (from) std::memcpy(out->map, from, kMapEntries * sizeof(qint16));
  return m_emmcSecondary.source;
}

// Expected probes -------------------------------------------------------------

void XRN_ChannelWidget::ExpectedSlotProbes(int protocolId, bool defaultProbe, int source, bool secondaryOn,
                                           int secondaryIndex, int emmcSecondarySource, int sdSecondarySource,
                                           int out[4], bool nandOnChosenSlot) {
  struct Entry {
    int id;
    int slotA;
    int slotB;
  };
  static const Entry kTable[] = {
      {340, -1, 3},  {310, -1, 1},  {320, -1, 2},        {330, -1, 3},        {860, -1, 10},
      {850, -1, 10}, {2000, -1, 9}, {0x210041A, -1, 11}, {0x210044C, -1, 12},
  };
  std::fill(out, out + 4, -1);
  for (const Entry& entry : kTable) {
    if (entry.id != protocolId) continue;
    out[0] = entry.slotA;
    out[1] = entry.slotB;
  }
  switch (protocolId) {
    case 310:
    case 340: {
      const int probe = protocolId == 310 ? 1 : 4;
      if (defaultProbe || source == 0)
        out[1] = probe;
      else if (source == 1)
        out[0] = 0;
      else if (source == 2)
        out[1] = 0;
      break;
    }
    case 330:
      out[1] = 3;
      break;
    case 320: {
      if (defaultProbe)
        out[1] = 2;
      else if (!nandOnChosenSlot)
        out[0] = 0;
      else if (source == 0 || source == 1)  // slot A or slot B; slots 2 and 3 are never expected
        out[source] = 2;
      if (secondaryOn && secondaryIndex != 2) {
        const int m = secondaryIndex == 0 ? sdSecondarySource : emmcSecondarySource;
        if (m == 0)
          out[1] = 1;
        else if (m == 1)
          out[0] = 0;
        else if (m == 2)
          out[1] = 0;
      }
      break;
    }
    default:
      break;
  }
}

// Editors ----------------------------------------------------------------------

void XRN_ChannelWidget::PlaceNandDialog(QWidget* dialog, bool besideHalf, int width) const {
  const QWidget* grandparent = parentWidget() ? parentWidget()->parentWidget() : nullptr;
  if (!grandparent) return;
  const QSize frame = grandparent->frameGeometry().size();
  const QSize own = dialog->size();
  const int x = besideHalf ? frame.width() / 2 : frame.width() - own.width() / 4;
  const int y = frame.height() - own.height() / 2 - 60;
  dialog->setGeometry(x, y, width, own.height());
}

void XRN_ChannelWidget::on_m_PACustBtn_clicked() {
  if (m_probeType == 1 || m_probeType == 4) {
    cPACustContainer dialog(m_primary, false, 1, this);
    if (dialog.exec() == 1) {
      m_primary = dialog.GetChannelSet();
      UpdateCustomButtonText();
      emit sig_CustDlgClickOK();
    }
  } else if (m_probeType == 2) {
    PACustChSettings copy = m_nand;
    copy.sampleRate = qint64(GetSampleRate());
    cCustNAND dialog(copy, this);
    PlaceNandDialog(&dialog, false, 580);
    if (dialog.exec() == 1) {
      m_nand = dialog.Settings();
      UpdateCustomButtonText();
      emit sig_CustDlgClickOK();
    }
  }
}

void XRN_ChannelWidget::on_m_InfoBtn_clicked() {
  if (m_probeType == 1) {
    cPACustContainer dialog(m_primary, true, 1, this);
    if (dialog.exec() == 1) m_primary = dialog.GetChannelSet();
  } else if (m_probeType == 2) {
    m_nand.slotA = 0;
    cCustNAND dialog(m_nand, this);
    dialog.SetInfoView();
    if (dialog.exec() == 1) m_nand = dialog.Settings();
  }
}

void XRN_ChannelWidget::on_m_LA_Decode_1Btn_clicked() { EditLaDecodeChannels(0); }
void XRN_ChannelWidget::on_m_LA_Decode_2Btn_clicked() { EditLaDecodeChannels(1); }
void XRN_ChannelWidget::on_m_LA_Decode_3Btn_clicked() { EditLaDecodeChannels(2); }

void XRN_ChannelWidget::EditLaDecodeChannels(int index) {
  const bool storageProbe = m_probeType == 1 || m_probeType == 3 || m_probeType == 4;
  if ((storageProbe && index >= 1) || (m_probeType == 2 && index == 2)) {
    const int source = std::clamp(m_slotInfo.source, 0, 2);
    const ProbeSlotInfo::SlotChannels pair = m_slotInfo.perSource[source];
    cCustChSettings dialog(m_ioMap, std::clamp(int(pair.slotA), 0, 32), std::clamp(int(pair.slotB), 0, 32),
                           this);
    if (dialog.exec() == 1) m_ioMap = dialog.Map();
  } else if (storageProbe && index == 0) {
    PACustChSettings copy = m_secondaryNand;
    copy.slotAOnly = 1;
    copy.sampleRate = qint64(GetSampleRate());
    cCustNAND dialog(copy, this);
    PlaceNandDialog(&dialog, true, 1150);
    if (dialog.exec() == 1) m_secondaryNand = dialog.Settings();
  } else if (m_probeType == 2 && index <= 1) {
    PAChannelSet& set = index == 1 ? m_emmcSecondary : m_sdSecondary;
    cPACustContainer dialog(set, false, index == 1 ? 1 : 4, this);
    if (dialog.exec() == 1) set = dialog.GetChannelSet();
  }
  SelectLaDecode(index, true);
}
