#include "pa/hidoveri2c/cHIDOverI2CSetDlg.h"

#include "pa/framework/PAProtocolLookups.h"
#include "pa/hidoveri2c/cHIDOverI2CParam.h"
#include "pa/widgets/cChannelWidget.h"
#include "widgets/cThresWidget.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QtEndian>

cHIDOverI2CSetDlg::cHIDOverI2CSetDlg(cHIDOverI2CParam* param, QWidget* parent) : param_(param) {
  setParent(parent);
  BuildForm();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  channelWidget = new cChannelWidget;
  m_ChannelGridLayout->addWidget(channelWidget, 0, 0);
  channelWidget->Setup(ProtocolChannelCount(cHIDOverI2CParam::kProtocolId), 2, 6, thresholdWidget,
                       param_->ExtPort(), false);
  channelWidget->SetVersionText(QStringLiteral("HID Over I2C Ver. 1.0"));
  channelWidget->SetChannelName(0, QStringLiteral("SCK"));
  channelWidget->SetChannelName(1, QStringLiteral("SDA"));
  channelWidget->SetChannel(0, param_->ExtPort() ? 0 : param_->Scl());
  channelWidget->SetChannel(1, param_->ExtPort() ? 1 : param_->Sda());
  m_CB_AddrMode->clear();
  m_CB_AddrMode->addItems(
      {tr("7-bit addressing"), tr("8-bit addressing (Include R/W in Address)"), tr("10-bit addressing")});
  m_CB_AddrMode->setCurrentIndex(qBound(0, param_->AddressMode(), 2));
  m_ThresGridLayout->addWidget(thresholdWidget, 0, 0);
  thresholdWidget->SetWidgetEnabled(!param_->ExtPort());
  thresholdWidget->SetThreshold(qFromLittleEndian<quint16>(param_->Record() + cProtocolParam::kThresholdAt));
  ConnectChildWidgets(this);
}

cHIDOverI2CSetDlg::~cHIDOverI2CSetDlg() {
  // The threshold widget belongs to the base, which deletes it.
  if (thresholdWidget) thresholdWidget->setParent(nullptr);
}

void cHIDOverI2CSetDlg::BuildForm() {
  setObjectName(QStringLiteral("cHIDOverI2CSetDlg"));
  resize(800, 640);
  setFont(QFont(QStringLiteral("Arial"), 10));
  setWindowTitle(QStringLiteral("Form"));
  auto* channelArea = new QWidget(this);
  channelArea->setObjectName(QStringLiteral("gridLayoutWidget_2"));
  channelArea->setGeometry(10, 10, 701, 291);
  m_ChannelGridLayout = new QGridLayout(channelArea);
  m_ChannelGridLayout->setObjectName(QStringLiteral("m_ChannelGridLayout"));
  m_ChannelGridLayout->setContentsMargins(0, 0, 0, 0);
  groupBox_3 = new QGroupBox(tr("HID Over I2C Options"), this);
  groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
  groupBox_3->setGeometry(20, 300, 381, 101);
  m_CB_AddrMode = new QComboBox(groupBox_3);
  m_CB_AddrMode->setObjectName(QStringLiteral("m_CB_AddrMode"));
  m_CB_AddrMode->setGeometry(20, 40, 341, 31);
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
}

void cHIDOverI2CSetDlg::SettingDefault() {
  channelWidget->SelectExtPort(true);
  channelWidget->SetChannel(0, 0);
  channelWidget->SetChannel(1, 1);
  m_CB_AddrMode->setCurrentIndex(0);
  thresholdWidget->SetThreshold(1600);
  thresholdWidget->SetWidgetEnabled(true);
}

void cHIDOverI2CSetDlg::SettingOK() {
  StopDataRateDetection();
  quint8* r = param_->Record();
  r[cProtocolParam::kOptionBitsAt] &= quint8(~0x40);
  const bool ext = channelWidget->IsExtPortSelected();
  r[cHIDOverI2CParam::kExtPortAt] = ext ? 1 : 0;
  param_->SetInt(cHIDOverI2CParam::kSclAt, channelWidget->GetChannel(0));
  param_->SetInt(cHIDOverI2CParam::kSdaAt, channelWidget->GetChannel(1));
  if (ext) {
    qToLittleEndian<quint16>(0xC000, r + cHIDOverI2CParam::kChannelMask16At);
  } else {
    quint64 masks[2] = {0, 0};
    for (int channel : {param_->Scl(), param_->Sda()})
      if (channel >= 0 && channel < 128) masks[channel / 64] |= quint64(1) << (channel % 64);
    qToLittleEndian(masks[0], r + cProtocolParam::kChannelMaskAt);
    qToLittleEndian(masks[1], r + cHIDOverI2CParam::kChannelMaskHighAt);
  }
  param_->SetInt(cHIDOverI2CParam::kAddressModeAt, m_CB_AddrMode->currentIndex());
  qToLittleEndian<quint64>(50000000, r + cProtocolParam::kSampleRateAt);
  param_->SetInt(cHIDOverI2CParam::kWordAAt, 5);
  const quint16 threshold = quint16(thresholdWidget->GetThreshold());
  qToLittleEndian(threshold, r + cProtocolParam::kThresholdAt);
  qToLittleEndian(threshold, r + cProtocolParam::kThreshold2At);
}
