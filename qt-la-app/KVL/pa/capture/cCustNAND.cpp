#include "pa/capture/cCustNAND.h"

#include "pa/capture/NANDSetCustChannelsDlg.h"
#include "pa/capture/NANDSetVendorsDlg.h"
#include "pa/capture/cNANDParam.h"
#include "widgets/WidgetResources.h"
#include "widgets/ZqSpinBox.h"
#include "widgets/cThresWidget.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <memory>

namespace {

constexpr int kNandThresholdMode = 5;
constexpr qint64 kRate2400 = 2400000000;
constexpr qint64 kRate2000 = 2000000000;
constexpr qint64 kRate1000 = 1000000000;

const char* const kControlObjects[PACustChSettings::kControls] = {
    "m_SP_CLE",  "m_SP_ALE",  "m_SP_RE",   "m_SP_WE",   "m_SP_CE",   "m_SP_RB",  "m_SP_DQS",
    "m_SP_CE_2", "m_SP_RB_2", "m_SP_CE_3", "m_SP_RB_3", "m_SP_CE_4", "m_SP_RB_4"};
const char* const kLabelObjects[PACustChSettings::kControls] = {
    "m_LB_CLE", "m_LB_ALE", "m_LB_RE",  "m_LB_WE",  "m_LB_CE",  "m_LB_RB", "m_LB_DQS",
    "m_LB_CE2", "m_LB_RB2", "m_LB_CE3", "m_LB_RB3", "m_LB_CE4", "m_LB_RB4"};
const char* const kLabelTexts[PACustChSettings::kControls] = {
    "CLE",  "ALE",   "RE# (W/R#)", "WE# (CLK)", "CE1#", "R/B1#", "DQS",
    "CE2#", "R/B2#", "CE3#",       "R/B3#",     "CE4#", "R/B4#"};

template <typename T>
T* Make(QWidget* parent, const char* name, const QRect& geometry) {
  auto* w = new T(parent);
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(geometry);
  return w;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QRect& geometry,
                        const char* icon = nullptr) {
  auto* button = Make<QPushButton>(parent, name, geometry);
  button->setAutoDefault(false);
  if (icon) button->setIcon(QIcon(QString::fromLatin1(icon)));
  return button;
}

QString CellText(const char* cell, int bytes) { return ReadTextCell(cell, bytes); }

}  // namespace

cCustNAND::cCustNAND(const PACustChSettings& settings, QWidget* parent) : QDialog(parent), m_set(settings) {
  InitWidgetResources();
  BuildForm();
  ConnectSignals();

  m_thres = new cThresWidget(nullptr);
  m_ThresGridLayout->addWidget(m_thres, 0, 0);
  m_thres->SetThresholdMode(kNandThresholdMode);
  m_thres->setEnabled(true);
  m_thres->SetThreshold(static_cast<qint16>(m_set.header.threshold));

  m_RD_SlotA->setChecked(m_set.slotA != 0);
  m_RD_SlotB->setChecked(m_set.slotA == 0);
  m_RD_SlotB->setEnabled(m_set.slotAOnly == 0 || m_set.slotA == 0);
  m_RD_ByteWidth->setChecked(m_set.byteWidth != 0);
  m_RD_WordWidth->setChecked(m_set.wordWidth != 0);
  m_RD_QuickSetup->setChecked(m_set.quickSetup != 0);
  m_RD_UserDefined->setChecked(m_set.userDefined != 0);
  m_BN_UserDefined->setEnabled(m_set.userDefined != 0);

  const bool slotA = m_set.slotA != 0;
  m_SP_IO0->setRange(0, Io0Maximum(slotA));
  m_SP_IO0->setValue(m_set.io0Channel);
  m_LB_IOCHDISP->setText(CellText(m_set.ioLabel, sizeof m_set.ioLabel));
  for (int i = 0; i < PACustChSettings::kControls; ++i) {
    m_controls[i]->setRange(0, ControlMaximum(slotA));
    m_controls[i]->setValue(m_set.ControlValue(i));
  }
  m_controlLabels[kDqs]->setEnabled(m_set.dqsUsed != 0);
  m_controls[kDqs]->setEnabled(m_set.dqsUsed != 0);
  if (m_set.userDefined) {
    SetIo0Enabled(false);
    m_LB_IOCHDISP->setText(QStringLiteral("N/A"));
    on_m_RD_UserDefined_clicked(true);
  }

  if (HighRate()) {
    // Four chip enables do not fit beside the lines a 2 GHz capture takes.
    m_CK_CE4->setEnabled(false);
    m_CK_CE4->setChecked(false);
    m_set.ce4Enabled = 0;
  } else {
    m_CK_CE4->setEnabled(m_CK_CE2->isChecked());
  }
  m_CK_CE2->setChecked(m_set.ce2Enabled != 0);
  on_m_CK_CE2_clicked(m_CK_CE2->isChecked());
  m_CK_CE4->setChecked(m_set.ce4Enabled != 0);
  on_m_CK_CE4_clicked(m_CK_CE4->isChecked());

  m_CK_REVERSE_RE->setChecked(m_set.invertRe != 0);
  m_CK_REVERSE_DQS->setChecked(m_set.invertDqs != 0);
  m_CK_IGNORERB->setChecked(m_set.ignoreRb != 0);
  RefreshVendorTexts();

  for (int rb : {kRb, kRb2, kRb3, kRb4}) {
    if (m_set.ignoreRb) {
      m_controls[rb]->setEnabled(false);
      m_controlLabels[rb]->setEnabled(false);
    }
  }
  m_CK_Single_RB->setChecked(m_set.singleRb != 0);
  if (m_set.singleRb) m_CK_Single_RB->setEnabled(true);
  on_m_CK_Single_RB_clicked(m_CK_Single_RB->isChecked());

  connect(m_SP_IO0, QOverload<int>::of(&QSpinBox::valueChanged), this, &cCustNAND::on_ValueChangeIO0);
  UpdateChannelsBySlotSelect();
}

void cCustNAND::BuildForm() {
  setObjectName(QStringLiteral("cCustNAND"));
  setFixedSize(566, 706);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  m_bnDefault = MakeButton(this, "bnDefault", QRect(20, 10, 100, 31), ":/icon/res/XWT_BTN_DEFAULT.png");
  m_bnOK = MakeButton(this, "bnOK", QRect(336, 10, 100, 31), ":/icon/res/XWT_BTN_OK.png");
  m_bnCancel = MakeButton(this, "bnCancel", QRect(446, 10, 100, 31), ":/icon/res/XWT_BTN_CANCEL.png");
  auto* line = Make<QFrame>(this, "line_2", QRect(10, 46, 546, 8));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);

  m_GP_Channels = Make<QGroupBox>(this, "m_GP_Channels", QRect(10, 56, 546, 340));
  m_GB_DeviceWidth = Make<QGroupBox>(m_GP_Channels, "m_GB_DeviceWidth", QRect(10, 22, 160, 52));
  m_RD_ByteWidth = Make<QRadioButton>(m_GB_DeviceWidth, "m_RD_ByteWidth", QRect(12, 22, 60, 22));
  m_RD_WordWidth = Make<QRadioButton>(m_GB_DeviceWidth, "m_RD_WordWidth", QRect(82, 22, 60, 22));
  m_RD_QuickSetup = Make<QRadioButton>(m_GP_Channels, "m_RD_QuickSetup", QRect(186, 42, 110, 22));
  m_RD_UserDefined = Make<QRadioButton>(m_GP_Channels, "m_RD_UserDefined", QRect(300, 42, 110, 22));
  m_BN_UserDefined = MakeButton(m_GP_Channels, "m_BN_UserDefined", QRect(412, 38, 124, 28));

  m_LB_IO0 = Make<QLabel>(m_GP_Channels, "m_LB_IO0", QRect(10, 86, 90, 26));
  m_SP_IO0 = Make<ZqSpinBox>(m_GP_Channels, "m_SP_IO0", QRect(100, 86, 70, 26));
  m_LB_IOCHDISP = Make<QLabel>(m_GP_Channels, "m_LB_IOCHDISP", QRect(186, 86, 160, 26));
  QPalette palette = m_LB_IOCHDISP->palette();
  palette.setColor(QPalette::Window, Qt::blue);
  palette.setColor(QPalette::WindowText, Qt::black);
  m_LB_IOCHDISP->setPalette(palette);
  m_LB_IOCHDISP->setAutoFillBackground(true);
  m_LB_IOCHDISP->setFrameShape(QFrame::StyledPanel);
  m_LB_IOCHDISP->setAlignment(Qt::AlignCenter);

  // CLE .. DQS down the left; the further chip pairs to the right, each
  // row a CE# and its R/B#.
  for (int i = 0; i < PACustChSettings::kControls; ++i) {
    QRect label;
    QRect spin;
    if (i <= kDqs) {
      label = QRect(10, 122 + 30 * i, 90, 26);
      spin = QRect(100, 122 + 30 * i, 70, 26);
    } else {
      const int pair = (i - kCe2) / 2;
      const int x = (i - kCe2) % 2 == 0 ? 216 : 386;
      label = QRect(x, 122 + 30 * pair, 70, 26);
      spin = QRect(x + 76, 122 + 30 * pair, 70, 26);
    }
    m_controlLabels[i] = Make<QLabel>(m_GP_Channels, kLabelObjects[i], label);
    m_controls[i] = Make<ZqSpinBox>(m_GP_Channels, kControlObjects[i], spin);
  }
  m_CK_CE2 = Make<QCheckBox>(m_GP_Channels, "m_CK_CE2", QRect(192, 124, 22, 22));
  m_CK_CE4 = Make<QCheckBox>(m_GP_Channels, "m_CK_CE4", QRect(192, 154, 22, 22));
  m_CK_REVERSE_RE = Make<QCheckBox>(m_GP_Channels, "m_CK_REVERSE_RE", QRect(216, 240, 160, 24));
  m_CK_REVERSE_DQS = Make<QCheckBox>(m_GP_Channels, "m_CK_REVERSE_DQS", QRect(216, 270, 160, 24));
  m_CK_IGNORERB = Make<QCheckBox>(m_GP_Channels, "m_CK_IGNORERB", QRect(386, 240, 150, 24));
  m_CK_Single_RB = Make<QCheckBox>(m_GP_Channels, "m_CK_Single_RB", QRect(386, 270, 150, 24));

  m_slotGroup = Make<QGroupBox>(this, "groupBox", QRect(10, 402, 546, 56));
  m_RD_SlotA = Make<QRadioButton>(m_slotGroup, "m_RD_SlotA", QRect(20, 24, 100, 22));
  m_RD_SlotB = Make<QRadioButton>(m_slotGroup, "m_RD_SlotB", QRect(140, 24, 100, 22));

  m_infoGroup = Make<QGroupBox>(this, "groupBox_2", QRect(10, 464, 546, 116));
  m_vendorsLabel = Make<QLabel>(m_infoGroup, "label_Vendors", QRect(10, 24, 64, 26));
  m_BN_Vendors = MakeButton(m_infoGroup, "m_BN_Vendors", QRect(80, 22, 300, 28));
  m_LB_VendorName = Make<QLabel>(m_infoGroup, "m_LB_VendorName", QRect(10, 56, 526, 22));
  m_LB_Startup = Make<QLabel>(m_infoGroup, "m_LB_Startup", QRect(10, 84, 170, 22));
  m_LB_tREA = Make<QLabel>(m_infoGroup, "m_LB_tREA", QRect(190, 84, 170, 22));
  m_LB_tDQSQ = Make<QLabel>(m_infoGroup, "m_LB_tDQSQ", QRect(370, 84, 170, 22));

  auto* thresHost = Make<QWidget>(this, "thresHost", QRect(0, 586, 566, 114));
  m_ThresGridLayout = new QGridLayout(thresHost);
  m_ThresGridLayout->setObjectName(QStringLiteral("m_ThresGridLayout"));
  m_ThresGridLayout->setContentsMargins(0, 0, 0, 0);
  RetranslateUi();
}

void cCustNAND::RetranslateUi() {
  setWindowTitle(tr("NAND Flash Channel Settings"));
  m_bnDefault->setText(tr("Default"));
  m_bnOK->setText(tr("OK"));
  m_bnCancel->setText(tr("Cancel"));
  m_GP_Channels->setTitle(tr("Channels"));
  m_GB_DeviceWidth->setTitle(tr("Device Width"));
  m_RD_ByteWidth->setText(tr("x8"));
  m_RD_WordWidth->setText(tr("x16"));
  m_RD_QuickSetup->setText(tr("Quick Setup"));
  m_RD_UserDefined->setText(tr("User Defined"));
  if (m_BN_UserDefined->text().isEmpty()) m_BN_UserDefined->setText(QStringLiteral("..."));
  m_LB_IO0->setText(tr("I/O 0 (LSB)"));
  for (int i = 0; i < PACustChSettings::kControls; ++i) m_controlLabels[i]->setText(tr(kLabelTexts[i]));
  m_CK_REVERSE_RE->setText(tr("Invert RE#(W/R#)"));
  m_CK_REVERSE_DQS->setText(tr("Invert DQS"));
  m_CK_IGNORERB->setText(tr("Don't care R/B"));
  m_CK_Single_RB->setText(tr("Single R/B# "));
  m_slotGroup->setTitle(tr("Slot Select"));
  m_RD_SlotA->setText(tr("Slot A"));
  m_RD_SlotB->setText(tr("Slot B"));
  m_infoGroup->setTitle(tr("Device Information"));
  m_vendorsLabel->setText(tr("Vendors"));
  m_LB_Startup->setText(tr("Startup mode: SDR"));
  m_LB_tREA->setText(tr("tREA >= 30 ns"));
  m_LB_tDQSQ->setText(tr("tDQSQ : N/A"));
}

void cCustNAND::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void cCustNAND::ConnectSignals() {
  connect(m_bnOK, &QPushButton::clicked, this, &cCustNAND::on_bnOK_clicked);
  connect(m_bnDefault, &QPushButton::clicked, this, &cCustNAND::on_bnDefault_clicked);
  connect(m_bnCancel, &QPushButton::clicked, this, &cCustNAND::on_bnCancel_clicked);
  connect(m_BN_UserDefined, &QPushButton::clicked, this, &cCustNAND::on_m_BN_UserDefined_clicked);
  connect(m_RD_ByteWidth, &QRadioButton::clicked, this, &cCustNAND::on_m_RD_ByteWidth_clicked);
  connect(m_RD_WordWidth, &QRadioButton::clicked, this, &cCustNAND::on_m_RD_WordWidth_clicked);
  connect(m_RD_QuickSetup, &QRadioButton::clicked, this, &cCustNAND::on_m_RD_QuickSetup_clicked);
  connect(m_RD_UserDefined, &QRadioButton::clicked, this, &cCustNAND::on_m_RD_UserDefined_clicked);
  connect(m_BN_Vendors, &QPushButton::clicked, this, &cCustNAND::on_m_BN_Vendors_clicked);
  connect(m_CK_CE2, &QCheckBox::clicked, this, &cCustNAND::on_m_CK_CE2_clicked);
  connect(m_CK_CE4, &QCheckBox::clicked, this, &cCustNAND::on_m_CK_CE4_clicked);
  connect(m_CK_IGNORERB, &QCheckBox::clicked, this, &cCustNAND::on_m_CK_IGNORERB_clicked);
  connect(m_CK_Single_RB, &QCheckBox::clicked, this, &cCustNAND::on_m_CK_Single_RB_clicked);
  // The limits of the new slot apply before the channels move, so the spin
  // boxes clamp values beyond them first.
  connect(m_RD_SlotA, &QRadioButton::clicked, this, &cCustNAND::on_m_RD_SlotA_clicked);
  connect(m_RD_SlotB, &QRadioButton::clicked, this, &cCustNAND::on_m_RD_SlotB_clicked);
  connect(m_RD_SlotA, &QRadioButton::clicked, this, &cCustNAND::UpdateChannelsBySlotSelect);
  connect(m_RD_SlotB, &QRadioButton::clicked, this, &cCustNAND::UpdateChannelsBySlotSelect);
}

bool cCustNAND::HighRate() const { return m_set.sampleRate == kRate2400 || m_set.sampleRate == kRate2000; }

int cCustNAND::ControlMaximum(bool slotA) const {
  if (HighRate()) return slotA ? 23 : 59;
  return m_set.sampleRate == kRate1000 ? 51 : 63;
}

int cCustNAND::Io0Maximum(bool slotA) const {
  const int lines = 8 * ((m_set.byteWidth != 0 ? 1 : 0) + 2 * (m_set.wordWidth != 0 ? 1 : 0));
  if (HighRate()) return slotA ? 24 - lines : 60 - lines;
  return m_set.sampleRate == kRate1000 ? 52 - lines : 63;
}

void cCustNAND::ApplySlotLimits(bool slotA) {
  if (!HighRate()) return;
  for (ZqSpinBox* spin : m_controls) spin->setMaximum(ControlMaximum(slotA));
  m_SP_IO0->setMaximum(Io0Maximum(slotA));
}

void cCustNAND::on_m_RD_SlotA_clicked() { ApplySlotLimits(true); }
void cCustNAND::on_m_RD_SlotB_clicked() { ApplySlotLimits(false); }

int cCustNAND::Span() const { return m_RD_ByteWidth->isChecked() ? 7 : 15; }

QString cCustNAND::RangeText(bool slotB, int io0) const {
  return slotB ? QStringLiteral("I/O [B%1:B%2]").arg(io0 - 32 + Span()).arg(io0 - 32)
               : QStringLiteral("I/O [A%1:A%2]").arg(io0 + Span()).arg(io0);
}

void cCustNAND::UpdateChannelsBySlotSelect() {
  const bool slotA = m_RD_SlotA->isChecked();
  m_set.slotA = slotA ? 1 : 0;
  const int v = m_controls[kCle]->value();
  int delta = 0;
  if (slotA && v > 31) delta = -32;
  if (!slotA && v <= 31) delta = 36;
  for (ZqSpinBox* spin : m_controls) spin->setValue(spin->value() + delta);
  if (!m_keepIo0) {
    const QSignalBlocker block(m_SP_IO0);
    m_SP_IO0->setValue(m_SP_IO0->value() + delta);
  }
  m_keepIo0 = false;
  on_ValueChangeIO0();
}

void cCustNAND::on_ValueChangeIO0() {
  if (m_RD_UserDefined->isChecked()) {
    m_LB_IOCHDISP->setText(QStringLiteral("N/A"));
    return;
  }
  const int span = Span();
  const int v = m_SP_IO0->value();
  if (m_RD_SlotB->isChecked()) {
    if (v == 31) {
      m_RD_SlotA->setChecked(true);
      m_keepIo0 = true;
      UpdateChannelsBySlotSelect();
      m_LB_IOCHDISP->setText(QStringLiteral("N/A"));
    } else if (v > 63 - span || v < 32) {
      // Below B0 typed directly: no slot-B range to show.
      m_LB_IOCHDISP->setText(QStringLiteral("N/A"));
    } else {
      m_LB_IOCHDISP->setText(RangeText(true, v));
    }
    return;
  }
  if (v <= 31 - span) {
    m_LB_IOCHDISP->setText(RangeText(false, v));
  } else if (v == 32 && !m_set.slotAOnly) {
    m_RD_SlotB->setChecked(true);
    m_keepIo0 = true;
    UpdateChannelsBySlotSelect();
    m_LB_IOCHDISP->setText(RangeText(true, v));
  } else {
    m_LB_IOCHDISP->setText(QStringLiteral("N/A"));
  }
}

void cCustNAND::on_m_RD_ByteWidth_clicked() {
  if (m_RD_QuickSetup->isChecked()) on_ValueChangeIO0();
}

void cCustNAND::on_m_RD_WordWidth_clicked() {
  if (m_RD_QuickSetup->isChecked()) on_ValueChangeIO0();
}

void cCustNAND::SetIo0Enabled(bool enabled) {
  m_LB_IO0->setEnabled(enabled);
  m_SP_IO0->setEnabled(enabled);
  m_LB_IOCHDISP->setEnabled(enabled);
}

void cCustNAND::on_m_RD_QuickSetup_clicked(bool checked) {
  m_BN_UserDefined->setEnabled(!checked);
  SetIo0Enabled(checked);
  if (!checked) return;
  const int span = Span();
  const int v = m_SP_IO0->value();
  const bool slotB = m_RD_SlotB->isChecked();
  const QString label =
      (slotB ? v > 63 - span || v < 32 : v > 31 - span) ? QStringLiteral("N/A") : RangeText(slotB, v);
  WriteTextCell(m_set.ioLabel, sizeof m_set.ioLabel, label);
  m_LB_IOCHDISP->setText(label);
  m_BN_UserDefined->setText(QStringLiteral("..."));
}

void cCustNAND::on_m_RD_UserDefined_clicked(bool checked) {
  m_BN_UserDefined->setEnabled(checked);
  SetIo0Enabled(!checked);
  m_LB_IOCHDISP->setText(QStringLiteral("N/A"));
  const bool slotB = m_RD_SlotB->isChecked();
  const QString prefix = m_set.dqsUsed ? QStringLiteral("DQ") : QStringLiteral("I/O");
  const QString slot = slotB ? QStringLiteral("B") : QStringLiteral("A");
  const int offset = slotB ? 32 : 0;
  m_BN_UserDefined->setText(QStringLiteral("%10[%2%3] %11[%2%4]")
                                .arg(prefix, slot)
                                .arg(m_set.ioChannel[0] - offset)
                                .arg(m_set.ioChannel[1] - offset));
}

void cCustNAND::on_m_BN_UserDefined_clicked() {
  const bool slotB = m_RD_SlotB->isChecked();
  int limit = 63;
  if (HighRate())
    limit = slotB ? 60 : 24;
  else if (m_set.sampleRate == kRate1000)
    limit = 52;
  NANDSetCustChannelsDlg dialog(limit, m_RD_WordWidth->isChecked(), m_set.dqsUsed != 0, slotB, this);
  dialog.setWindowTitle(tr("User Defined Channel Settings"));
  for (int i = 0; i < PACustChSettings::kIoLines; ++i) dialog.SetChannel(i, m_set.ioChannel[i]);
  if (dialog.exec() != QDialog::Accepted) return;
  for (int i = 0; i < PACustChSettings::kIoLines; ++i) {
    m_set.ioChannel[i] = dialog.Channel(i);
    if (m_set.ioChannel[i] >= 32) m_set.slotA = 0;
  }
  if (!m_set.slotA) {
    m_RD_SlotB->setChecked(true);
    UpdateChannelsBySlotSelect();
  }
  on_m_RD_UserDefined_clicked(true);
}

void cCustNAND::RefreshVendorTexts() {
  m_BN_Vendors->setText(CellText(m_set.partName, sizeof m_set.partName));
  m_LB_VendorName->setText(CellText(m_set.startupText, sizeof m_set.startupText) + QStringLiteral("; ") +
                           CellText(m_set.treaText, sizeof m_set.treaText) + QStringLiteral("; ") +
                           CellText(m_set.tdqsqText, sizeof m_set.tdqsqText));
}

void cCustNAND::on_m_BN_Vendors_clicked() {
  auto param = std::make_unique<cNANDParam>();
  param->Clear();
  PACustChSettings& exchange = param->custCh;
  if (m_set.vendorChosen) {
    exchange.syncStartup = m_set.syncStartup;
    exchange.dqsUsed = m_set.dqsUsed;
    exchange.treaCode = m_set.treaCode;
    exchange.tdqsqCode = m_set.tdqsqCode;
    exchange.vendorIndex = m_set.vendorIndex;
    exchange.partIndex = m_set.partIndex;
    exchange.vendorChosen = m_set.vendorChosen;
    std::memcpy(exchange.partName, m_set.partName, sizeof exchange.partName);
    std::memcpy(exchange.startupText, m_set.startupText, sizeof exchange.startupText);
    std::memcpy(exchange.treaText, m_set.treaText, sizeof exchange.treaText);
    std::memcpy(exchange.tdqsqText, m_set.tdqsqText, sizeof exchange.tdqsqText);
  } else {
    m_set.syncStartup = m_set.syncStartupCopy = 0;
    m_set.dqsUsed = 0;
    m_set.treaCode = m_set.treaCodeCopy = 0;
    m_set.tdqsqCode = m_set.tdqsqCodeCopy = 0;
    m_set.vendorIndex = 0;
    m_set.partIndex = 0;
    m_set.vendorChosen = 0;
    WriteTextCell(m_set.partName, sizeof m_set.partName, QStringLiteral("Hynix - HY27SF081G2A"));
    WriteTextCell(m_set.startupText, sizeof m_set.startupText, QStringLiteral("Startup mode: SDR"));
    WriteTextCell(m_set.treaText, sizeof m_set.treaText, QStringLiteral("tREA >= 30 ns"));
    WriteTextCell(m_set.tdqsqText, sizeof m_set.tdqsqText, QStringLiteral("tDQSQ : ---"));
  }
  exchange.quickSetup = m_RD_QuickSetup->isChecked() ? 1 : 0;

  NANDSetVendorsDlg dialog(param.get(), this);
  dialog.setWindowTitle(tr("Vendors Settings"));
  if (dialog.exec() != QDialog::Accepted) return;

  m_set.syncStartup = m_set.syncStartupCopy = exchange.syncStartup;
  m_set.dqsUsed = exchange.dqsUsed;
  m_set.treaCode = m_set.treaCodeCopy = exchange.treaCode;
  m_set.tdqsqCode = m_set.tdqsqCodeCopy = exchange.tdqsqCode;
  m_set.vendorIndex = exchange.vendorIndex;
  m_set.partIndex = exchange.partIndex;
  std::memcpy(m_set.partName, exchange.partName, sizeof m_set.partName);
  std::memcpy(m_set.startupText, exchange.startupText, sizeof m_set.startupText);
  std::memcpy(m_set.treaText, exchange.treaText, sizeof m_set.treaText);
  std::memcpy(m_set.tdqsqText, exchange.tdqsqText, sizeof m_set.tdqsqText);
  m_set.byteWidth = exchange.byteWidth;
  m_set.wordWidth = exchange.wordWidth;
  const bool x16 = m_set.wordWidth != 0;
  m_RD_ByteWidth->setChecked(!x16);
  m_RD_WordWidth->setChecked(x16);

  // The part's usual wiring: I/O from channel 4 of the slot, the controls
  // after the I/O lines. The slot follows, so that the limits and the range
  // label fit the channels.
  const int base = m_set.slotAOnly ? 0 : 32;
  if (base == 32 && !m_RD_SlotB->isChecked()) {
    m_RD_SlotB->setChecked(true);
    ApplySlotLimits(false);
  }
  m_set.slotA = base == 0 ? 1 : 0;
  const int first = base + (x16 ? 20 : 12);
  for (int i = kCle; i <= kDqs; ++i) m_controls[i]->setValue(first + i);
  {
    const QSignalBlocker block(m_SP_IO0);
    m_SP_IO0->setValue(base + 4);
  }
  on_ValueChangeIO0();
  m_set.vendorChosen = 1;
  m_controlLabels[kDqs]->setEnabled(m_set.dqsUsed != 0);
  m_controls[kDqs]->setEnabled(m_set.dqsUsed != 0);
  RefreshVendorTexts();
}

void cCustNAND::SetPairEnabled(int ceControl, bool enabled) {
  const int last = ceControl == kCe2 ? kRb2 : kRb4;
  for (int i = ceControl; i <= last; ++i) {
    m_controlLabels[i]->setEnabled(enabled);
    m_controls[i]->setEnabled(enabled);
  }
}

// The "Single R/B# " rule shared by the two chip-enable boxes.
void cCustNAND::UpdateSingleRb(bool otherChecked, bool checked) {
  if ((checked || otherChecked) && !m_CK_IGNORERB->isChecked()) {
    m_CK_Single_RB->setEnabled(true);
  } else {
    m_CK_Single_RB->setEnabled(false);
    m_CK_Single_RB->setChecked(false);
  }
  if (!m_CK_IGNORERB->isChecked()) on_m_CK_Single_RB_clicked(m_CK_Single_RB->isChecked());
}

void cCustNAND::on_m_CK_CE2_clicked(bool checked) {
  SetPairEnabled(kCe2, checked);
  if (m_set.sampleRate < kRate2000) {
    m_CK_CE4->setEnabled(checked);
    if (m_CK_CE4->isChecked()) {
      m_CK_CE4->setChecked(false);
      on_m_CK_CE4_clicked(false);
    }
  }
  m_CK_Single_RB->setChecked(false);
  if (m_CK_IGNORERB->isChecked()) {
    m_controlLabels[kRb2]->setEnabled(false);
    m_controls[kRb2]->setEnabled(false);
  }
  UpdateSingleRb(m_CK_CE4->isChecked(), checked);
}

void cCustNAND::on_m_CK_CE4_clicked(bool checked) {
  SetPairEnabled(kCe3, checked);
  m_CK_Single_RB->setChecked(false);
  if (m_CK_IGNORERB->isChecked()) {
    for (int rb : {kRb3, kRb4}) {
      m_controlLabels[rb]->setEnabled(false);
      m_controls[rb]->setEnabled(false);
    }
  }
  UpdateSingleRb(m_CK_CE2->isChecked(), checked);
}

void cCustNAND::on_m_CK_IGNORERB_clicked(bool checked) {
  m_controlLabels[kRb]->setEnabled(!checked);
  m_controls[kRb]->setEnabled(!checked);
  const bool ce2 = m_CK_CE2->isChecked();
  const bool ce4 = m_CK_CE4->isChecked();
  if (ce2) {
    m_controlLabels[kRb2]->setEnabled(!checked);
    m_controls[kRb2]->setEnabled(!checked);
  }
  if (ce4) {
    for (int rb : {kRb3, kRb4}) {
      m_controlLabels[rb]->setEnabled(!checked);
      m_controls[rb]->setEnabled(!checked);
    }
  }
  if (checked) {
    m_CK_Single_RB->setEnabled(false);
    m_CK_Single_RB->setChecked(false);
    for (int ce : {kCe2, kCe3, kCe4}) {
      const bool on = ce == kCe2 ? ce2 : ce4;
      m_controlLabels[ce]->setEnabled(on);
      m_controls[ce]->setEnabled(on);
    }
  } else if (ce2 || ce4) {
    m_CK_Single_RB->setEnabled(true);
  }
}

void cCustNAND::on_m_CK_Single_RB_clicked(bool checked) {
  if (checked) {
    SetPairEnabled(kCe2, false);
    SetPairEnabled(kCe3, false);
    m_CK_CE2->setChecked(false);
    m_CK_CE4->setChecked(false);
    return;
  }
  if (m_CK_CE2->isChecked()) SetPairEnabled(kCe2, true);
  if (m_CK_CE4->isChecked()) SetPairEnabled(kCe3, true);
}

void cCustNAND::on_bnDefault_clicked() {
  if (m_controls[kCle]->isEnabled()) {
    m_RD_ByteWidth->setChecked(true);
    m_RD_QuickSetup->setChecked(true);
    m_RD_SlotA->setChecked(true);
    ApplySlotLimits(true);
    m_set.slotA = 1;
    {
      const QSignalBlocker block(m_SP_IO0);
      m_SP_IO0->setValue(0);
    }
    for (int i = 0; i < PACustChSettings::kControls; ++i) m_controls[i]->setValue(8 + i);
    m_CK_CE2->setEnabled(true);
    m_CK_CE4->setEnabled(true);
    m_CK_REVERSE_RE->setChecked(false);
    m_CK_REVERSE_DQS->setChecked(false);
    m_CK_IGNORERB->setChecked(false);
    on_m_RD_QuickSetup_clicked(true);
    m_LB_IOCHDISP->setText(QStringLiteral("I/O [A7:A0]"));
  }
  m_thres->SetThreshold(PACustChSettings::kDefaultThreshold);
}

void cCustNAND::on_bnOK_clicked() {
  m_set.byteWidth = m_RD_ByteWidth->isChecked() ? 1 : 0;
  m_set.wordWidth = m_RD_WordWidth->isChecked() ? 1 : 0;
  m_set.quickSetup = m_RD_QuickSetup->isChecked() ? 1 : 0;
  m_set.userDefined = m_RD_UserDefined->isChecked() ? 1 : 0;
  m_set.io0Channel = m_SP_IO0->value();
  if (m_set.quickSetup) {
    const int lines = m_set.byteWidth ? 8 : PACustChSettings::kIoLines;
    for (int i = 0; i < lines; ++i) m_set.ioChannel[i] = m_set.io0Channel + i;
  }
  m_set.slotA = m_RD_SlotA->isChecked() ? 1 : 0;
  WriteTextCell(m_set.ioLabel, sizeof m_set.ioLabel, m_LB_IOCHDISP->text());
  for (int i = 0; i < PACustChSettings::kControls; ++i) *m_set.ControlChannel(i) = m_controls[i]->value();
  m_set.ce2Enabled = m_CK_CE2->isChecked() ? 1 : 0;
  m_set.ce4Enabled = m_CK_CE4->isChecked() ? 1 : 0;
  m_set.invertRe = m_CK_REVERSE_RE->isChecked() ? 1 : 0;
  m_set.invertDqs = m_CK_REVERSE_DQS->isChecked() ? 1 : 0;
  m_set.ignoreRb = m_CK_IGNORERB->isChecked() ? 1 : 0;
  m_set.singleRb = m_CK_Single_RB->isChecked() ? 1 : 0;
  if (m_set.ce2Channel == 0 && m_set.ce4Channel == 0) m_set.singleRb = 0;
  m_set.header.threshold = m_thres->GetThreshold();
  m_set.confirmed = 1;
  m_set.vendorChosen = 1;
  accept();
}

void cCustNAND::on_bnCancel_clicked() { reject(); }

void cCustNAND::SetInfoView() {
  for (int i = kCle; i <= kDqs; ++i) m_controls[i]->setValue(8 + i);
  {
    const QSignalBlocker block(m_SP_IO0);
    m_SP_IO0->setValue(0);
  }
  m_RD_SlotB->setChecked(true);
  UpdateChannelsBySlotSelect();
  m_GP_Channels->setEnabled(false);
  m_CK_CE2->setChecked(false);
  m_CK_CE4->setChecked(false);
  m_set.ce2Enabled = 0;
  m_set.ce4Enabled = 0;
  for (QWidget* w : std::initializer_list<QWidget*>{m_CK_CE2, m_CK_CE4, m_CK_REVERSE_RE, m_CK_REVERSE_DQS,
                                                    m_CK_IGNORERB, m_CK_Single_RB})
    w->hide();
  for (int i = kCe2; i <= kRb4; ++i) {
    m_controlLabels[i]->hide();
    m_controls[i]->hide();
  }
  m_LB_IOCHDISP->setText(QStringLiteral("I/O [B11:B4]"));
}
