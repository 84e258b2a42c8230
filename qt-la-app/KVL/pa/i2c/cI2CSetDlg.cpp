#include "pa/i2c/cI2CSetDlg.h"

#include "pa/framework/PAProtocolLookups.h"
#include "pa/i2c/I2CBusTables.h"
#include "pa/i2c/cI2CParam.h"
#include "pa/widgets/cChannelWidget.h"
#include "trigger/i2c/I2C_ClauseStruct.h"
#include "trigger/i2c/cSetClkStretchingDlg.h"
#include "trigger/record/LaTrigRecord.h"
#include "widgets/cThresWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QtEndian>

#include <memory>

namespace {

void SetMaskBit(quint8* record, int channel) {
  if (channel < 0 || channel > 127) return;
  const int at = channel < 64 ? int(cProtocolParam::kChannelMaskAt) : int(cI2CParam::kChannelMaskHighAt);
  quint64 mask = qFromLittleEndian<quint64>(record + at);
  mask |= quint64(1) << (channel % 64);
  qToLittleEndian(mask, record + at);
}

}  // namespace

cI2CSetDlg::cI2CSetDlg(cI2CParam* param, QWidget* parent) : param_(param) {
  setParent(parent);
  BuildForm();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  param_->Validate();
  quint8* r = param_->Record();
  channelWidget = new cChannelWidget;
  m_ChannelGridLayout->addWidget(channelWidget, 0, 0);
  channelWidget->Setup(ProtocolChannelCount(cI2CParam::kProtocolId), 2, 6, thresholdWidget, param_->ExtPort(),
                       false);
  channelWidget->SetVersionText(QStringLiteral("I2C Ver. 2.1"));
  channelWidget->SetChannelName(0, QStringLiteral("SCK"));
  channelWidget->SetChannelName(1, QStringLiteral("SDA"));
  channelWidget->SetChannel(0, param_->ExtPort() ? 0 : param_->Scl());
  channelWidget->SetChannel(1, param_->ExtPort() ? 1 : param_->Sda());
  if (param_->AddressMode() == 2) param_->SetInt(cI2CParam::kAddressModeAt, 0);
  m_CB_AddrMode->setCurrentIndex(param_->AddressMode());
  cbSampleRate->setCurrentIndex(param_->Int(cI2CParam::kRateIndexAt));
  m_ThresGridLayout->addWidget(thresholdWidget, 0, 0);
  thresholdWidget->SetWidgetEnabled(!param_->ExtPort());
  thresholdWidget->SetThreshold(qFromLittleEndian<quint16>(r + cProtocolParam::kThresholdAt));
  const bool stretching = r[cI2CParam::kClockStretchingAt] != 0;
  ckClkStretching->setChecked(stretching);
  bnClkStretching->setEnabled(stretching);
  if (!stretching)
    r[cI2CParam::kStretchCheckAt] = r[cI2CParam::kTimeoutCheckAt] = r[cI2CParam::kViolationCheckAt] = 0;
  ConnectChildWidgets(this);
}

cI2CSetDlg::~cI2CSetDlg() {
  // The threshold widget belongs to the base, which deletes it.
  if (thresholdWidget) thresholdWidget->setParent(nullptr);
}

void cI2CSetDlg::BuildForm() {
  setObjectName(QStringLiteral("cI2CSetDlg"));
  resize(728, 640);
  setFont(QFont(QStringLiteral("Arial"), 10));
  setWindowTitle(tr("I2C Settings"));
  auto* channelArea = new QWidget(this);
  channelArea->setObjectName(QStringLiteral("gridLayoutWidget_2"));
  channelArea->setGeometry(10, 10, 701, 291);
  m_ChannelGridLayout = new QGridLayout(channelArea);
  m_ChannelGridLayout->setObjectName(QStringLiteral("m_ChannelGridLayout"));
  m_ChannelGridLayout->setContentsMargins(0, 0, 0, 0);

  groupBox_3 = new QGroupBox(tr("Options"), this);
  groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
  groupBox_3->setGeometry(20, 300, 521, 161);
  auto* options = new QGridLayout(groupBox_3);
  options->setObjectName(QStringLiteral("gridLayout_2"));
  auto* rateLabel = new QLabel(tr("Sample Rate"), groupBox_3);
  rateLabel->setObjectName(QStringLiteral("label"));
  options->addWidget(rateLabel, 0, 0);
  cbSampleRate = new QComboBox(groupBox_3);
  cbSampleRate->setObjectName(QStringLiteral("cbSampleRate"));
  cbSampleRate->addItems({tr("1MHz"), tr("2MHz"), tr("5MHz"), tr("10MHz"), tr("20MHz"), tr("50MHz")});
  options->addWidget(cbSampleRate, 0, 1);
  auto* modeLabel = new QLabel(tr("Address Mode"), groupBox_3);
  modeLabel->setObjectName(QStringLiteral("label_2"));
  options->addWidget(modeLabel, 1, 0);
  m_CB_AddrMode = new QComboBox(groupBox_3);
  m_CB_AddrMode->setObjectName(QStringLiteral("m_CB_AddrMode"));
  m_CB_AddrMode->addItems({tr("7-bit addressing"), tr("8-bit addressing (Include R/W in Address)")});
  options->addWidget(m_CB_AddrMode, 1, 1);
  ckClkStretching = new QCheckBox(tr("Clock Stretching"), groupBox_3);
  ckClkStretching->setObjectName(QStringLiteral("ckClkStretching"));
  options->addWidget(ckClkStretching, 2, 0);
  auto* buttonRow = new QGridLayout;
  buttonRow->setObjectName(QStringLiteral("gridLayout_3"));
  bnClkStretching = new QToolButton(groupBox_3);
  bnClkStretching->setObjectName(QStringLiteral("bnClkStretching"));
  bnClkStretching->setText(QStringLiteral("..."));
  bnClkStretching->setIcon(QIcon(QStringLiteral(":/icon/res/XWT_BN_ADV.png")));
  buttonRow->addWidget(bnClkStretching, 0, 0);
  buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
  options->addLayout(buttonRow, 2, 1);
  options->setColumnStretch(0, 4);
  options->setColumnStretch(1, 6);

  auto* thresholdArea = new QWidget(this);
  thresholdArea->setObjectName(QStringLiteral("gridLayoutWidget_3"));
  thresholdArea->setGeometry(10, 530, 701, 101);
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

  connect(bnClkStretching, &QToolButton::clicked, this, &cI2CSetDlg::on_bnClkStretching_clicked);
  connect(ckClkStretching, &QCheckBox::clicked, this, &cI2CSetDlg::on_ckClkStretching_clicked);
}

void cI2CSetDlg::SettingDefault() {
  channelWidget->SelectExtPort(false);
  channelWidget->SetChannel(0, 0);
  channelWidget->SetChannel(1, 1);
  cbSampleRate->setCurrentIndex(2);
  m_CB_AddrMode->setCurrentIndex(0);
  thresholdWidget->SetThreshold(1600);
  thresholdWidget->SetWidgetEnabled(true);
  ckClkStretching->setChecked(false);
  bnClkStretching->setEnabled(false);
  quint8* r = param_->Record();
  r[cI2CParam::kStretchCheckAt] = r[cI2CParam::kTimeoutCheckAt] = r[cI2CParam::kViolationCheckAt] = 0;
}

void cI2CSetDlg::SettingOK() {
  StopDataRateDetection();
  quint8* r = param_->Record();
  r[cProtocolParam::kOptionBitsAt] &= quint8(~0x40);
  const bool ext = channelWidget->IsExtPortSelected();
  r[cI2CParam::kExtPortAt] = ext ? 1 : 0;
  param_->SetInt(cI2CParam::kSclAt, channelWidget->GetChannel(0));
  param_->SetInt(cI2CParam::kSdaAt, channelWidget->GetChannel(1));
  if (ext) {
    qToLittleEndian<quint16>(0xC000, r + cI2CParam::kChannelMask16At);
  } else {
    qToLittleEndian<quint64>(0, r + cProtocolParam::kChannelMaskAt);
    qToLittleEndian<quint64>(0, r + cI2CParam::kChannelMaskHighAt);
    SetMaskBit(r, param_->Scl());
    SetMaskBit(r, param_->Sda());
  }
  param_->SetInt(cI2CParam::kAddressModeAt, m_CB_AddrMode->currentIndex());
  const int index = qBound(0, cbSampleRate->currentIndex(), 5);
  param_->SetInt(cI2CParam::kRateIndexAt, index);
  const qint64 rate = cI2CParam::kRates[index];
  qToLittleEndian<quint64>(quint64(rate), r + cProtocolParam::kSampleRateAt);
  param_->SetInt(cI2CParam::kMinPeriodAt, qint32(MinPeriodFromRate(rate)));
  param_->SetInt(cI2CParam::kWordAAt, 5);
  const quint16 threshold = quint16(thresholdWidget->GetThreshold());
  qToLittleEndian(threshold, r + cProtocolParam::kThresholdAt);
  qToLittleEndian(threshold, r + cProtocolParam::kThreshold2At);
  r[cI2CParam::kClockStretchingAt] = ckClkStretching->isChecked() ? 1 : 0;
  r[cProtocolParam::kColumnSetAt] = cI2CParam::kLayoutRevision;
  param_->Validate();
}

void cI2CSetDlg::on_ckClkStretching_clicked(bool checked) {
  bnClkStretching->setEnabled(checked);
  if (checked) {
    on_bnClkStretching_clicked();
    return;
  }
  quint8* r = param_->Record();
  r[cI2CParam::kStretchCheckAt] = r[cI2CParam::kTimeoutCheckAt] = r[cI2CParam::kViolationCheckAt] = 0;
}

void cI2CSetDlg::on_bnClkStretching_clicked() {
  auto record = std::make_unique<LaTrigRecord>();
  record->Clear();
  auto clause = std::make_unique<I2C_ClauseStruct>(record.get());
  quint8* r = param_->Record();
  clause->stretchCheck = r[cI2CParam::kStretchCheckAt] != 0;
  clause->timeoutCheck = r[cI2CParam::kTimeoutCheckAt] != 0;
  clause->violationCheck = r[cI2CParam::kViolationCheckAt] != 0;
  clause->timeoutNs = quint32(qMax(0, param_->Int(cI2CParam::kTimeoutNsAt)));
  cSetClkStretchingDlg dialog(clause.get(), cSetClkStretchingDlg::KindI2C, this);
  dialog.setWindowTitle(tr("Clock Stretching Settings"));
  if (dialog.exec() == QDialog::Accepted) {
    r[cI2CParam::kStretchCheckAt] = clause->stretchCheck ? 1 : 0;
    r[cI2CParam::kTimeoutCheckAt] = clause->timeoutCheck ? 1 : 0;
    r[cI2CParam::kViolationCheckAt] = clause->violationCheck ? 1 : 0;
    param_->SetInt(cI2CParam::kTimeoutNsAt, qint32(qMin<quint32>(clause->timeoutNs, 0x7FFFFFFF)));
  }
}
