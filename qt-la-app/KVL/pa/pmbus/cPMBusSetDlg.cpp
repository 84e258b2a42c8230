#include "pa/pmbus/cPMBusSetDlg.h"

#include "pa/framework/PAProtocolLookups.h"
#include "pa/i2c/I2CBusTables.h"
#include "pa/pmbus/cPMBusParam.h"
#include "pa/widgets/cChannelWidget.h"
#include "trigger/i2c/cSetClkStretchingDlg.h"
#include "trigger/pmbus/PMBus_ClauseStruct.h"
#include "trigger/record/LaTrigRecord.h"
#include "widgets/cThresWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>
#include <QtEndian>

#include <memory>

namespace {

// Channels 0-63 in the first mask word, 64-127 in the second.
void SetMaskBit(quint8* record, int channel) {
  if (channel < 0 || channel > 127) return;
  const int at = channel < 64 ? int(cProtocolParam::kChannelMaskAt) : int(cPMBusParam::kChannelMask2At);
  quint64 mask = qFromLittleEndian<quint64>(record + at);
  mask |= quint64(1) << (channel % 64);
  qToLittleEndian(mask, record + at);
}

}  // namespace

cPMBusSetDlg::cPMBusSetDlg(cPMBusParam* param, QWidget* parent) : param_(param) {
  setParent(parent);
  BuildForm();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  param_->Normalize();
  quint8* r = param_->Record();
  channelWidget = new cChannelWidget;
  m_ChannelGridLayout->addWidget(channelWidget, 0, 0);
  channelWidget->Setup(ProtocolChannelCount(cPMBusParam::kProtocolId), 2, 6, thresholdWidget,
                       param_->ExtPort(), false);
  channelWidget->SetVersionText(QStringLiteral("PMBus Rev. 1.3.1"));
  channelWidget->SetChannelName(0, tr("SCK"));
  channelWidget->SetChannelName(1, tr("SDA"));
  channelWidget->SetChannel(0, param_->ExtPort() ? 0 : param_->Scl());
  channelWidget->SetChannel(1, param_->ExtPort() ? 1 : param_->Sda());
  m_CB_AddrMode->clear();
  m_CB_AddrMode->addItems({tr("7-bit addressing"), tr("8-bit addressing (Include R/W in Address)")});
  m_CB_AddrMode->setCurrentIndex(param_->AddressMode());
  m_CK_PEC->setChecked(param_->Pec());
  m_ThresGridLayout->addWidget(thresholdWidget, 0, 0);
  thresholdWidget->SetWidgetEnabled(!param_->ExtPort());
  thresholdWidget->SetThreshold(qFromLittleEndian<quint16>(r + cProtocolParam::kThresholdAt));
  const bool stretching = r[cPMBusParam::kStretchingAt] != 0;
  ckClkStretching->setChecked(stretching);
  bnClkStretching->setEnabled(stretching);
  if (!stretching) ClearStretchingChecks();
  ConnectChildWidgets(this);
}

cPMBusSetDlg::~cPMBusSetDlg() {
  // The threshold widget belongs to the base, which deletes it.
  if (thresholdWidget) thresholdWidget->setParent(nullptr);
}

void cPMBusSetDlg::BuildForm() {
  setObjectName(QStringLiteral("cPMBusSetDlg"));
  resize(800, 640);
  setFont(QFont(QStringLiteral("Arial"), 10));
  setWindowTitle(tr("Dialog"));
  auto* channelArea = new QWidget(this);
  channelArea->setObjectName(QStringLiteral("gridLayoutWidget_2"));
  channelArea->setGeometry(10, 10, 701, 291);
  m_ChannelGridLayout = new QGridLayout(channelArea);
  m_ChannelGridLayout->setObjectName(QStringLiteral("m_ChannelGridLayout"));
  m_ChannelGridLayout->setContentsMargins(0, 0, 0, 0);

  groupBox_3 = new QGroupBox(tr("Options"), this);
  groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
  groupBox_3->setGeometry(20, 300, 400, 131);
  m_CB_AddrMode = new QComboBox(groupBox_3);
  m_CB_AddrMode->setObjectName(QStringLiteral("m_CB_AddrMode"));
  m_CB_AddrMode->setGeometry(10, 40, 331, 31);
  m_CK_PEC = new QCheckBox(tr("PMBus PEC"), groupBox_3);
  m_CK_PEC->setObjectName(QStringLiteral("m_CK_PEC"));
  m_CK_PEC->setGeometry(10, 90, 181, 31);
  auto* stretchArea = new QWidget(groupBox_3);
  stretchArea->setObjectName(QStringLiteral("horizontalLayoutWidget"));
  stretchArea->setGeometry(190, 90, 190, 31);
  auto* stretchRow = new QHBoxLayout(stretchArea);
  stretchRow->setObjectName(QStringLiteral("horizontalLayout_3"));
  stretchRow->setContentsMargins(0, 0, 0, 0);
  ckClkStretching = new QCheckBox(tr("Clock Stretching"), stretchArea);
  ckClkStretching->setObjectName(QStringLiteral("ckClkStretching"));
  stretchRow->addWidget(ckClkStretching);
  bnClkStretching = new QToolButton(stretchArea);
  bnClkStretching->setObjectName(QStringLiteral("bnClkStretching"));
  bnClkStretching->setText(QStringLiteral("..."));
  bnClkStretching->setIcon(QIcon(QStringLiteral(":/icon/res/XWT_BN_ADV.png")));
  stretchRow->addWidget(bnClkStretching);

  auto* thresholdArea = new QWidget(this);
  thresholdArea->setObjectName(QStringLiteral("gridLayoutWidget_3"));
  thresholdArea->setGeometry(10, 520, 701, 101);
  auto* bottom = new QGridLayout(thresholdArea);
  bottom->setObjectName(QStringLiteral("gridLayout"));
  bottom->setContentsMargins(0, 0, 0, 0);
  m_ThresGridLayout = new QGridLayout;
  m_ThresGridLayout->setObjectName(QStringLiteral("m_ThresGridLayout"));
  bottom->addLayout(m_ThresGridLayout, 0, 0);
  auto* voltDetect = new QGridLayout;
  voltDetect->setObjectName(QStringLiteral("gridLayout_VoltDetect"));
  bottom->addLayout(voltDetect, 0, 1);
  bottom->setColumnStretch(0, 7);
  bottom->setColumnStretch(1, 1);

  connect(bnClkStretching, &QToolButton::clicked, this, &cPMBusSetDlg::on_bnClkStretching_clicked);
  connect(ckClkStretching, &QCheckBox::clicked, this, &cPMBusSetDlg::on_ckClkStretching_clicked);
}

void cPMBusSetDlg::ClearStretchingChecks() {
  quint8* r = param_->Record();
  r[cPMBusParam::kStretchDetectAt] = r[cPMBusParam::kTimeoutCheckAt] = r[cPMBusParam::kViolationCheckAt] = 0;
}

void cPMBusSetDlg::SettingDefault() {
  channelWidget->SelectExtPort(true);
  channelWidget->SetChannel(0, 0);
  channelWidget->SetChannel(1, 1);
  m_CB_AddrMode->setCurrentIndex(0);
  m_CK_PEC->setChecked(false);
  thresholdWidget->SetThreshold(1600);
  thresholdWidget->SetWidgetEnabled(true);
  ckClkStretching->setChecked(false);
  bnClkStretching->setEnabled(false);
  ClearStretchingChecks();
}

void cPMBusSetDlg::SettingOK() {
  StopDataRateDetection();
  quint8* r = param_->Record();
  r[cProtocolParam::kOptionBitsAt] &= quint8(~0x40);
  const bool ext = channelWidget->IsExtPortSelected();
  r[cPMBusParam::kExtPortAt] = ext ? 1 : 0;
  if (ext) {
    param_->SetInt(cPMBusParam::kSclAt, 14);
    param_->SetInt(cPMBusParam::kSdaAt, 15);
    qToLittleEndian<quint16>(0xC000, r + cPMBusParam::kExtPortMaskAt);
  } else {
    param_->SetInt(cPMBusParam::kSclAt, channelWidget->GetChannel(0));
    param_->SetInt(cPMBusParam::kSdaAt, channelWidget->GetChannel(1));
    qToLittleEndian<quint64>(0, r + cProtocolParam::kChannelMaskAt);
    qToLittleEndian<quint64>(0, r + cPMBusParam::kChannelMask2At);
    SetMaskBit(r, param_->Scl());
    SetMaskBit(r, param_->Sda());
  }
  param_->SetInt(cPMBusParam::kAddressModeAt, qMax(0, m_CB_AddrMode->currentIndex()));
  qToLittleEndian<quint64>(50000000, r + cProtocolParam::kSampleRateAt);
  param_->SetInt(cPMBusParam::kSamplePeriodAt, qint32(MinPeriodFromRate(50000000)));
  param_->SetInt(cPMBusParam::kPecAt, m_CK_PEC->isChecked() ? 1 : 0);
  param_->SetInt(cPMBusParam::kFixedFiveAt, 5);
  const quint16 threshold = quint16(thresholdWidget->GetThreshold());
  qToLittleEndian(threshold, r + cProtocolParam::kThresholdAt);
  qToLittleEndian(threshold, r + cProtocolParam::kThreshold2At);
  r[cPMBusParam::kStretchingAt] = ckClkStretching->isChecked() ? 1 : 0;
  param_->Normalize();
}

void cPMBusSetDlg::on_ckClkStretching_clicked(bool checked) {
  bnClkStretching->setEnabled(checked);
  if (checked) {
    on_bnClkStretching_clicked();
    return;
  }
  ClearStretchingChecks();
}

void cPMBusSetDlg::on_bnClkStretching_clicked() {
  auto record = std::make_unique<LaTrigRecord>();
  record->Clear();
  auto clause = std::make_unique<PMBus_ClauseStruct>(record.get());
  quint8* r = param_->Record();
  clause->stretchCheck = r[cPMBusParam::kStretchDetectAt] != 0;
  clause->timeoutCheck = r[cPMBusParam::kTimeoutCheckAt] != 0;
  clause->violationCheck = r[cPMBusParam::kViolationCheckAt] != 0;
  clause->timeoutNs = clause->timeoutNsCopy = qMax(0, param_->Int(cPMBusParam::kTimeoutNsAt));
  cSetClkStretchingDlg dialog(clause.get(), cSetClkStretchingDlg::KindPMBus, this);
  dialog.setWindowTitle(tr("Clock Stretching Settings"));
  if (dialog.exec() == QDialog::Accepted) {
    r[cPMBusParam::kStretchDetectAt] = clause->stretchCheck ? 1 : 0;
    r[cPMBusParam::kTimeoutCheckAt] = clause->timeoutCheck ? 1 : 0;
    r[cPMBusParam::kViolationCheckAt] = clause->violationCheck ? 1 : 0;
    param_->SetInt(cPMBusParam::kTimeoutNsAt, qMax(0, clause->timeoutNs));
  }
}
