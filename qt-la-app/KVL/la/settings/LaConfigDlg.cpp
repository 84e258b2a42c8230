#include "la/settings/LaConfigDlg.h"

#include "la/settings/SettingsPictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "core/PathUtil.h"
#include "core/ValueFormat.h"
#include "widgets/WidgetResources.h"
#include "widgets/WindowUtil.h"
#include "core/WorkDirectories.h"

namespace {

QString ChannelLabel(int n) { return QStringLiteral("%1%2").arg(QChar(char('A' + n / 32))).arg(n % 32); }

void SetRedText(QLabel* label) {
  QPalette pal = label->palette();
  pal.setColor(QPalette::Active, QPalette::WindowText, Qt::red);
  pal.setColor(QPalette::Inactive, QPalette::WindowText, Qt::red);
  pal.setColor(QPalette::Disabled, QPalette::WindowText, Qt::gray);
  label->setPalette(pal);
}

template <class W>
W* Named(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

QFrame* HLine(QWidget* parent, const char* name) {
  auto* line = Named(new QFrame(parent), name);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

QLabel* Picture(QWidget* parent, const char* name, const char* resource) {
  auto* l = Named(new QLabel(parent), name);
  l->setFixedSize(32, 32);
  l->setPixmap(QPixmap(QString::fromLatin1(resource)));
  l->setScaledContents(true);
  return l;
}

}  // namespace

LaConfigDlg::LaConfigDlg(const LaMemorySetting& setting, QWidget* parent)
    : QDialog(parent), m_setting(setting) {
  InitSettingsPictures();
  InitWidgetResources();
  BuildForm();
  bnStreamRAMInfo->setToolTip(
      tr("Waveform data will be buffered in device RAM and then stream to PC RAM through USB"));
  bnStreamHDDInfo->setToolTip(
      tr("Waveform data will be buffered in device RAM and then stream to PC HDD through USB"));
  bnSSDUtility->setToolTip(tr("Open SSD Utility"));
  m_rememberedTransitional = m_setting.flags & LaMemorySetting::kTransitionalFlag;

  spStopCaptureTime->setRange(0, 100000);
  spStopCaptureTime->setSingleStep(100);
  spStopCaptureTime->setValue(int(std::min<uint32_t>(m_setting.stopTimeMs, 100000)));
  (m_setting.stopWithTime ? raStopWithTime : raStopWhenFull)->setChecked(true);
  connect(raStopWhenFull, &QRadioButton::clicked, this, &LaConfigDlg::on_raStopCondChanged);
  connect(raStopWithTime, &QRadioButton::clicked, this, &LaConfigDlg::on_raStopCondChanged);

  auto percentOf = [this](uint64_t base) {
    if (base == 0) return 100;
    return int(double(m_setting.memorySizeMB) * 100.0 / double(base) + 0.5);
  };
  int p = 100;
  switch (m_setting.storageMode) {
    case LaMemorySetting::StreamPcRam:
      raPCRAM->setChecked(true);
      p = percentOf(m_setting.pcMemoryBudgetMB);
      break;
    case LaMemorySetting::LiveMode:
      raLiveMode->setChecked(true);
      p = percentOf(m_setting.pcMemoryBudgetMB);
      break;
    case LaMemorySetting::DeviceRam:
      raDeviceRAM->setChecked(true);
      p = percentOf(m_setting.deviceMemoryMB);
      break;
    case LaMemorySetting::LogPcStorage:
      raDORAZ->setChecked(true);
      break;
    case LaMemorySetting::LogDeviceSsd:
      raPCSSD->setChecked(true);
      break;
    default:
      break;
  }
  pbMemory->setRange(0, 100);
  pbMemory->setValue(std::clamp(p, 0, 100));
  slMemory->setRange(1, 100);
  slMemory->setValue(p);

  for (int k = 0; k <= 100; k += 10) {
    const int n = k == 0 ? 1 : (k == 100 ? 99 : k);
    cbTrigPos->addItem(tr("< %1%").arg(n), n);
  }
  const int position = std::max(1, m_setting.triggerPosition);
  const int item = cbTrigPos->findText(tr("< %1%").arg(position));
  cbTrigPos->setCurrentIndex(item >= 0 ? item : 0);
  const bool live = m_setting.storageMode == LaMemorySetting::LiveMode;
  lbTrigPos->setVisible(!live);
  cbTrigPos->setVisible(!live);

  lbLoggerDir->setText(m_setting.storageMode == LaMemorySetting::LogPcStorage ? m_setting.loggerDirectory
                                                                              : GetWorkingDirectory());
  ckTrMode->setChecked(m_setting.flags & LaMemorySetting::kTransitionalFlag);

  auto firstAtLeast = [](const QList<int32_t>& list, int count) {
    for (int i = 0; i < list.size(); ++i)
      if (list[i] >= count) return i;
    return list.size() - 1;
  };
  if (m_setting.flags & LaMemorySetting::kTransitionalFlag)
    m_setting.rememberedTransitionalChoice =
        firstAtLeast(m_setting.transitionalChoices, m_setting.channelCount);
  else
    m_setting.rememberedChoice = firstAtLeast(m_setting.channelChoices, m_setting.channelCount);
  connect(ckTrMode, &QCheckBox::clicked, this, &LaConfigDlg::on_ckTrModeClicked);

  raUseSlotA->setEnabled(m_setting.slotChoiceAvailable);
  raUseSlotB->setEnabled(m_setting.slotChoiceAvailable);
  if (m_setting.slotChoiceAvailable) (m_setting.useSlotB ? raUseSlotB : raUseSlotA)->setChecked(true);
  (m_setting.useLaSlot ? raUseLaSlot : raUsePxSlot)->setChecked(true);

  if (m_setting.protocolMappingAvailable) {
    const uint32_t o = m_setting.protocolMappingOptions;
    cbMapping->addItem(tr("None"), -1);
    if (o & 0x02) cbMapping->addItem(tr("CAN (Ch15)"), 1);
    if (o & 0x40) cbMapping->addItem(tr("DP Aux (Ch15)"), 3);
    cbMapping->addItem(tr("I2C (Ch14, 15)"), 0);
    if (o & 0x01) cbMapping->addItem(tr("RS485/422 (Ch14, 15)"), 2);
    if (o & 0x40) cbMapping->addItem(tr("10BASE-T1S (Ch15)"), 4);
    const int i = cbMapping->findData(m_setting.protocolMapping);
    if (i >= 0) cbMapping->setCurrentIndex(i);
  } else {
    lbExtPort->hide();
    cbMapping->hide();
  }

  for (QWidget* w : std::initializer_list<QWidget*>{raUsePxSlot, raUseLaSlot, wdPxLaSlotSel, raPCRAM, raPCSSD,
                                                    bnSSDUtility, wdSSD, lbStreamSpeedWarning})
    w->hide();
  if (!m_setting.pcRamStreamingAvailable) bnStreamRAMInfo->hide();
  if (!m_setting.pcStorageLoggingAvailable) {
    raDORAZ->hide();
    bnStreamHDDInfo->hide();
  }
  const int mode = m_setting.storageMode;
  if ((mode == LaMemorySetting::StreamPcRam && !m_setting.pcRamStreamingAvailable) ||
      (mode == LaMemorySetting::LogPcStorage && !m_setting.pcStorageLoggingAvailable) ||
      mode == LaMemorySetting::LogDeviceSsd)
    raDeviceRAM->setChecked(true);

  connect(cbTrigPos, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &LaConfigDlg::on_cbTrigPosChanged);
  connect(spStopCaptureTime, QOverload<int>::of(&QSpinBox::valueChanged), this,
          &LaConfigDlg::on_spStopTimeChanged);
  for (QRadioButton* r : {raDeviceRAM, raPCRAM, raLiveMode, raDORAZ, raPCSSD})
    connect(r, &QRadioButton::clicked, this, &LaConfigDlg::on_raStoreModeChanged);
  connect(bnStreamRAMInfo, &QToolButton::clicked, this, &LaConfigDlg::on_bnStreamRAMInfoClicked);
  connect(bnStreamHDDInfo, &QToolButton::clicked, this, &LaConfigDlg::on_bnStreamHDDInfoClicked);
  connect(slChannel, &QSlider::valueChanged, this, &LaConfigDlg::on_ChannelSliderChange);
  connect(slMemory, &QSlider::valueChanged, this, &LaConfigDlg::on_MemorySliderChange);

  if (raDeviceRAM->isChecked() || raLiveMode->isChecked()) {
    ckTrMode->setChecked(m_rememberedTransitional);
    ckTrMode->setEnabled(true);
  } else {
    ckTrMode->setChecked(true);
    ckTrMode->setEnabled(false);
  }

  UpdateStoreModePanels();
  UpdateMemoryBar();
  UpdateChannelInfo();
  UpdateChannelSlider();
  UpdateStopCondition();
  AddDiskSpaceBars(vboxDiskInfo, wdDiskInfoContent, gbHDDInfo->font());
  wdHDD->setMinimumSize(wdRAM->sizeHint());
  if (m_setting.hideRecordableTime) {
    lbRecordTime->hide();
    lbRecordTimeLabel->hide();
  }
  QMetaObject::connectSlotsByName(this);
}

void LaConfigDlg::BuildForm() {
  setObjectName(QStringLiteral("LaConfigDlg"));
  setWindowTitle(tr("Memory Usage"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFont(QFont(QStringLiteral("Arial"), 9));
  auto* v = new QVBoxLayout(this);
  v->setSizeConstraint(QLayout::SetFixedSize);

  auto* head = new QHBoxLayout;
  head->addWidget(Picture(this, "label_2", ":/icon/res/LAStoreMode.png"));
  head->addWidget(Named(new QLabel(tr("Memory"), this), "lbAvailableMemory"));
  head->addStretch();
  v->addLayout(head);

  frMemory = Named(new QFrame(this), "frMemory");
  auto* modes = new QGridLayout(frMemory);
  auto radio = [this](const char* name, const QString& text, const char* icon) {
    auto* r = Named(new QRadioButton(text, frMemory), name);
    r->setIcon(QIcon(QString::fromLatin1(icon)));
    r->setIconSize(QSize(32, 32));
    return r;
  };
  raDeviceRAM = radio("raDeviceRAM", tr("Store to Device RAM"), ":/icon/res/DeviceRam.png");
  raPCRAM = radio("raPCRAM", tr("Stream to PC RAM"), ":/icon/res/PCRam.png");
  raLiveMode = radio("raLiveMode", tr("Stream to PC RAM (Live mode)"), ":/icon/res/PCLive.png");
  raDORAZ = radio("raDORAZ", tr("Stream to PC Storage (Logger)"), ":/icon/res/DORAZ.png");
  raPCSSD = radio("raPCSSD", tr("Stream to Device SSD (Logger)"), ":/icon/res/SSDLog.png");
  auto tool = [](QWidget* parent, const char* name, const char* icon) {
    auto* b = Named(new QToolButton(parent), name);
    if (icon) b->setIcon(QIcon(QString::fromLatin1(icon)));
    return b;
  };
  bnStreamRAMInfo = tool(frMemory, "bnStreamRAMInfo", ":/image/res/Information.png");
  bnStreamHDDInfo = tool(frMemory, "bnStreamHDDInfo", ":/image/res/Information.png");
  bnSSDUtility = tool(frMemory, "bnSSDUtility", nullptr);
  bnSSDUtility->setText(QStringLiteral("..."));
  modes->addWidget(raDeviceRAM, 0, 0);
  modes->addWidget(raPCRAM, 1, 0);
  modes->addWidget(raLiveMode, 2, 0);
  modes->addWidget(bnStreamRAMInfo, 2, 1);
  modes->addWidget(raDORAZ, 3, 0);
  modes->addWidget(bnStreamHDDInfo, 3, 1);
  modes->addWidget(raPCSSD, 4, 0);
  modes->addWidget(bnSSDUtility, 4, 1);
  v->addWidget(frMemory);

  wdRAM = Named(new QWidget(this), "wdRAM");
  auto* ram = new QGridLayout(wdRAM);
  ckTrMode = Named(new QCheckBox(tr("Enable Transitional Storage"), wdRAM), "ckTrMode");
  {
    QPalette pal = ckTrMode->palette();
    pal.setColor(QPalette::Active, QPalette::WindowText, Qt::blue);
    pal.setColor(QPalette::Inactive, QPalette::WindowText, Qt::blue);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, Qt::gray);
    ckTrMode->setPalette(pal);
  }
  pbMemory = Named(new QProgressBar(wdRAM), "pbMemory");
  slMemory = Named(new QSlider(Qt::Horizontal, wdRAM), "slMemory");
  lbRecordTimeLabel = Named(new QLabel(tr("Recordable Time"), wdRAM), "lbRecordTimeLabel");
  lbRecordTime = Named(new QLabel(wdRAM), "lbRecordTime");
  lbRecordTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbTrigPos = Named(new QLabel(tr("Trigger Position"), wdRAM), "lbTrigPos");
  cbTrigPos = Named(new QComboBox(wdRAM), "cbTrigPos");
  cbTrigPos->setMaxVisibleItems(20);
  ram->addWidget(ckTrMode, 0, 0, 1, 2);
  ram->addWidget(pbMemory, 1, 0, 1, 2);
  ram->addWidget(slMemory, 2, 0, 1, 2);
  ram->addWidget(lbRecordTimeLabel, 3, 0);
  ram->addWidget(lbRecordTime, 3, 1);
  ram->addWidget(lbTrigPos, 4, 0);
  ram->addWidget(cbTrigPos, 4, 1);
  v->addWidget(wdRAM);

  wdHDD = Named(new QWidget(this), "wdHDD");
  auto* hdd = new QGridLayout(wdHDD);
  hdd->addWidget(Named(new QLabel(tr("Logger Directory"), wdHDD), "label_6"), 0, 0);
  lbLoggerDir = Named(new QLabel(wdHDD), "lbLoggerDir");
  hdd->addWidget(lbLoggerDir, 0, 1);
  bnBrowseLoggerDir = tool(wdHDD, "bnBrowseLoggerDir", ":/icon/res/XWT_Open.png");
  hdd->addWidget(bnBrowseLoggerDir, 0, 2);
  gbHDDInfo = Named(new QGroupBox(tr("Disk Free Space"), wdHDD), "gbHDDInfo");
  auto* gbLayout = new QVBoxLayout(gbHDDInfo);
  auto* scroll = Named(new QScrollArea(gbHDDInfo), "saDiskInfo");
  scroll->setWidgetResizable(true);
  wdDiskInfoContent = Named(new QWidget, "wdDiskInfoContent");
  vboxDiskInfo = new QVBoxLayout(wdDiskInfoContent);
  vboxDiskInfo->setObjectName(QStringLiteral("vboxDiskInfo"));
  scroll->setWidget(wdDiskInfoContent);
  gbLayout->addWidget(scroll);
  hdd->addWidget(gbHDDInfo, 1, 0, 1, 3);
  lbLogTrigWarning =
      Named(new QLabel(tr("Trigger is not available in Logger mode!"), wdHDD), "lbLogTrigWarning");
  SetRedText(lbLogTrigWarning);
  hdd->addWidget(lbLogTrigWarning, 2, 0, 1, 3);
  v->addWidget(wdHDD);

  wdSSD = Named(new QWidget(this), "wdSSD");
  auto* ssd = new QGridLayout(wdSSD);
  ssd->addWidget(new QLabel(tr("Logger Directory"), wdSSD), 0, 0);
  auto* gbSSD = Named(new QGroupBox(tr("SSD Storage"), wdSSD), "gbSSDInfo");
  auto* gbSSDLayout = new QGridLayout(gbSSD);
  gbSSDLayout->addWidget(new QLabel(tr("Total capacity:"), gbSSD), 0, 0);
  gbSSDLayout->addWidget(new QLabel(tr("0 GB"), gbSSD), 0, 1);
  gbSSDLayout->addWidget(new QLabel(tr("Remaining capacity:"), gbSSD), 1, 0);
  gbSSDLayout->addWidget(new QLabel(tr("0 GB"), gbSSD), 1, 1);
  ssd->addWidget(gbSSD, 1, 0);
  auto* ssdWarning = new QLabel(tr("Trigger is not available in Logger mode!"), wdSSD);
  SetRedText(ssdWarning);
  ssd->addWidget(ssdWarning, 2, 0);
  v->addWidget(wdSSD);

  auto* channelHead = new QHBoxLayout;
  channelHead->addWidget(Picture(this, "label_4", ":/icon/res/XWT_LARpt.png"));
  channelHead->addWidget(Named(new QLabel(tr("Channel"), this), "label_3"));
  channelHead->addStretch();
  channelHead->addWidget(Named(new QLabel(tr("Memory / Channel:"), this), "lbMemPerChTitle"));
  lbMemoryPerCh = Named(new QLabel(this), "lbMemoryPerCh");
  lbMemoryPerCh->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  channelHead->addWidget(lbMemoryPerCh);
  v->addLayout(channelHead);
  pbChannel = Named(new QProgressBar(this), "pbChannel");
  v->addWidget(pbChannel);
  slChannel = Named(new QSlider(Qt::Horizontal, this), "slChannel");
  slChannel->setTickPosition(QSlider::TicksBothSides);
  v->addWidget(slChannel);
  wdSlotBSel = Named(new QWidget(this), "wdSlotBSel");
  auto* slotRow = new QHBoxLayout(wdSlotBSel);
  raUseSlotA = Named(new QRadioButton(tr("Use Slot A"), wdSlotBSel), "raUseSlotA");
  raUseSlotB = Named(new QRadioButton(tr("Use Slot B"), wdSlotBSel), "raUseSlotB");
  slotRow->addWidget(raUseSlotA);
  slotRow->addWidget(raUseSlotB);
  v->addWidget(wdSlotBSel);
  wdPxLaSlotSel = Named(new QWidget(this), "wdPxLaSlotSel");
  auto* pxla = new QHBoxLayout(wdPxLaSlotSel);
  raUsePxSlot = Named(new QRadioButton(tr("Use PX Slot"), wdPxLaSlotSel), "raUsePxSlot");
  raUseLaSlot = Named(new QRadioButton(tr("Use LA Slot"), wdPxLaSlotSel), "raUseLaSlot");
  pxla->addWidget(raUsePxSlot);
  pxla->addWidget(raUseLaSlot);
  v->addWidget(wdPxLaSlotSel);
  auto* mapping = new QHBoxLayout;
  lbExtPort = Named(new QLabel(tr("Protocol Channels"), this), "lbExtPort");
  cbMapping = Named(new QComboBox(this), "cbMapping");
  mapping->addWidget(lbExtPort);
  mapping->addWidget(cbMapping);
  v->addLayout(mapping);

  line_StopCond = HLine(this, "line_StopCond");
  v->addWidget(line_StopCond);
  auto* stopHead = new QHBoxLayout;
  lbStopCondIcon = Picture(this, "lbStopCondIcon", ":/image/res/LoadLastEnv.png");
  lbStopCond = Named(new QLabel(tr("Capture Stop Condition"), this), "lbStopCond");
  stopHead->addWidget(lbStopCondIcon);
  stopHead->addWidget(lbStopCond);
  stopHead->addStretch();
  v->addLayout(stopHead);
  horizontalFrame = Named(new QFrame(this), "horizontalFrame");
  auto* stop = new QGridLayout(horizontalFrame);
  raStopWhenFull = Named(new QRadioButton(horizontalFrame), "raStopWhenFull");
  raStopWithTime = Named(new QRadioButton(horizontalFrame), "raStopWithTime");
  spStopCaptureTime = Named(new QSpinBox(horizontalFrame), "spStopCaptureTime");
  spStopCaptureTime->setPrefix(tr("in "));
  spStopCaptureTime->setSuffix(tr(" ms"));
  lbStopTimeText = Named(new QLabel(horizontalFrame), "lbStopTimeText");
  stop->addWidget(raStopWhenFull, 0, 0, 1, 3);
  stop->addWidget(raStopWithTime, 1, 0);
  stop->addWidget(spStopCaptureTime, 1, 1);
  stop->addWidget(lbStopTimeText, 1, 2);
  v->addWidget(horizontalFrame);
  line_StopCond_2 = HLine(this, "line_StopCond_2");
  v->addWidget(line_StopCond_2);
  lbStopTimeWarning =
      Named(new QLabel(tr("Specified time is N/A with selected Memory size"), this), "lbStopTimeWarning");
  SetRedText(lbStopTimeWarning);
  v->addWidget(lbStopTimeWarning);
  lbStreamSpeedWarning = Named(
      new QLabel(tr("Data acquisition rate is too fast for streaming storage mode!") + QStringLiteral("\n") +
                     tr("Please adjust sampling rate or channel settings to avoid buffer "
                        "full interruption!"),
                 this),
      "lbStreamSpeedWarning");
  SetRedText(lbStreamSpeedWarning);
  v->addWidget(lbStreamSpeedWarning);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok =
      Named(new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_OK.png")), tr("OK"), this), "okButton");
  auto* cancel =
      Named(new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_CANCEL.png")), tr("Cancel"), this),
            "cancelButton");
  ok->setMinimumWidth(80);
  cancel->setMinimumWidth(80);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  v->addLayout(buttons);
}

int LaConfigDlg::GetStoreMode() const {
  if (raDeviceRAM->isChecked()) return LaMemorySetting::DeviceRam;
  if (raDORAZ->isChecked()) return LaMemorySetting::LogPcStorage;
  if (raPCSSD->isChecked()) return LaMemorySetting::LogDeviceSsd;
  if (raLiveMode->isChecked()) return LaMemorySetting::LiveMode;
  return LaMemorySetting::StreamPcRam;
}

bool LaConfigDlg::TransitionalListActive() const {
  return ckTrMode->isChecked() || raDORAZ->isChecked() || raPCSSD->isChecked() || raPCRAM->isChecked();
}

const QList<int32_t>& LaConfigDlg::ActiveList() const {
  return TransitionalListActive() ? m_setting.transitionalChoices : m_setting.channelChoices;
}

int32_t& LaConfigDlg::ActiveRemembered() {
  return TransitionalListActive() ? m_setting.rememberedTransitionalChoice : m_setting.rememberedChoice;
}

int LaConfigDlg::GetChannelCount() const {
  if (m_setting.severalDevices) return m_setting.deviceCount * 64;
  const QList<int32_t>& list = ActiveList();
  if (list.isEmpty()) return 0;  // the caller always offers at least one entry
  const int i = std::min(std::max(0, slChannel->value()), list.size() - 1);
  return list[i];
}

int64_t LaConfigDlg::GetMemorySizeMB() const {
  double base = 0;
  switch (GetStoreMode()) {
    case LaMemorySetting::StreamPcRam:
    case LaMemorySetting::LiveMode:
      base = double(m_setting.pcMemoryBudgetMB);
      break;
    case LaMemorySetting::DeviceRam:
      base = double(m_setting.deviceMemoryMB);
      break;
    default:
      break;
  }
  const int v = std::max(1, slMemory->value());
  const double x = v / 100.0 * base;
  return x < 16.4 ? 16 : int64_t(x);
}

int64_t LaConfigDlg::GetRecordableTime() const {
  if (ckTrMode->isChecked()) return -1;
  const int channels = GetChannelCount();
  // Without channels or a rate there is no time to show.
  if (channels <= 0 || m_setting.sampleRate <= 0) return -1;
  const double t =
      double(GetMemorySizeMB()) / channels * 1024 * 1024 * 1e12 / double(m_setting.sampleRate) * 8;
  return t >= 9.2e18 ? INT64_MAX : int64_t(t);
}

QString LaConfigDlg::FormatTrimmedDecimal(double x) {
  QString s = QStringLiteral("%1").arg(x, 0, 'f', 2);
  while (s.endsWith(QLatin1Char('0'))) s.chop(1);
  if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  return s;
}

void LaConfigDlg::UpdateStoreModePanels() {
  const int mode = GetStoreMode();
  const bool logger = mode == LaMemorySetting::LogPcStorage || mode == LaMemorySetting::LogDeviceSsd;
  wdSSD->setVisible(mode == LaMemorySetting::LogDeviceSsd);
  wdHDD->setVisible(mode == LaMemorySetting::LogPcStorage);
  wdRAM->setVisible(!logger);
  if (logger) {
    raStopWhenFull->setText(tr("Manual stop"));
    raStopWithTime->setText(tr("Stop after"));
    lbStopTimeText->setText(QString());
    spStopCaptureTime->setMinimum(100);
    spStopCaptureTime->setSpecialValueText(QString());
  } else {
    raStopWhenFull->setText(tr("Stop when device memory full"));
    raStopWithTime->setText(tr("Stop"));
    lbStopTimeText->setText(tr("after Triggered"));
    spStopCaptureTime->setMinimum(0);
    spStopCaptureTime->setSpecialValueText(tr("immediately"));
  }
  adjustSize();
}

void LaConfigDlg::UpdateMemoryBar() {
  const int mode = GetStoreMode();
  if (mode == LaMemorySetting::LogPcStorage || mode == LaMemorySetting::LogDeviceSsd) {
    pbMemory->setValue(100);
    pbMemory->setFormat(QStringLiteral("---"));
    return;
  }
  pbMemory->setValue(slMemory->value());
  const double mb = double(GetMemorySizeMB());
  if (mode == LaMemorySetting::DeviceRam)
    pbMemory->setFormat(FormatTrimmedDecimal(mb * 8) + QStringLiteral(" Mb (%v%)"));
  else
    pbMemory->setFormat(FormatTrimmedDecimal(mb) + QStringLiteral(" MB (%v%)"));
}

void LaConfigDlg::UpdateChannelSlider() {
  if (m_setting.severalDevices) {
    m_setting.channelCount = m_setting.deviceCount * 64;
    slChannel->setRange(0, 0);
    slChannel->setValue(0);
    slChannel->setEnabled(false);
    pbChannel->setRange(0, m_setting.channelCount);
    pbChannel->setEnabled(false);
    UpdateChannelInfo();
    return;
  }
  const QList<int32_t>& list = ActiveList();
  const int n = list.size();
  const int index = std::clamp(ActiveRemembered(), 0, std::max(0, n - 1));
  slChannel->setRange(0, std::max(0, n - 1));
  pbChannel->setRange(0, n > 0 ? list.last() : 0);
  slChannel->setEnabled(n > 1);
  pbChannel->setEnabled(n > 1);
  slChannel->setValue(index);
  update();
}

void LaConfigDlg::UpdateChannelInfo() {
  const int a = GetChannelCount();
  QString text;
  if (m_setting.severalDevices) {
    const int total = m_setting.deviceCount * 64;
    text = QStringLiteral("%1x%2-").arg(total).arg(m_setting.deviceCount) + tr("Channel") +
           (m_setting.deviceCount > 1 ? QStringLiteral(" (A0-%1')") : QStringLiteral(" (A0-%1)"))
               .arg(ChannelLabel(std::max(0, a - 1)));
  } else {
    int first = 0;
    int last = a - 1;
    if (raUseSlotB->isChecked()) {
      first = 36;
      last = a + 35;
    }
    last = std::min(last, m_setting.podCount * 32 - 1);
    text =
        QStringLiteral("%1-").arg(last - first + 1) + tr("Channel") +
        QStringLiteral(" (%1 - %2)").arg(ChannelLabel(std::max(0, first)), ChannelLabel(std::max(0, last)));
  }
  pbChannel->setFormat(text);
  pbChannel->setValue(a < pbChannel->maximum() ? a : pbChannel->maximum());

  const int mode = GetStoreMode();
  const double mb = double(GetMemorySizeMB());
  if (mode == LaMemorySetting::LogPcStorage || mode == LaMemorySetting::LogDeviceSsd || a <= 0)
    lbMemoryPerCh->setText(QStringLiteral("---"));
  else if (mode == LaMemorySetting::DeviceRam)
    lbMemoryPerCh->setText(FormatTrimmedDecimal(mb * 8 / a) + QStringLiteral(" Mb"));
  else
    lbMemoryPerCh->setText(FormatTrimmedDecimal(mb / a) + QStringLiteral(" MB "));

  if (mode == LaMemorySetting::DeviceRam || mode > LaMemorySetting::LiveMode) {
    lbStreamSpeedWarning->hide();
  } else {
    uint64_t p = 1;
    while (p < uint64_t(std::max(a, 1))) p <<= 1;
    lbStreamSpeedWarning->setVisible(double(p) * double(m_setting.sampleRate) > 300000000.0);
  }
  UpdateRecordTime();
}

void LaConfigDlg::UpdateRecordTime() {
  const int mode = GetStoreMode();
  const int64_t t = GetRecordableTime();
  const bool shown = (mode == LaMemorySetting::StreamPcRam || mode == LaMemorySetting::DeviceRam) &&
                     !ckTrMode->isChecked() && t >= 0;
  lbRecordTime->setText(shown ? FormatTimeValueShort(double(t), 3, false) : QStringLiteral("---"));
  lbRecordTime->setEnabled(shown);
  lbRecordTimeLabel->setEnabled(shown);
  UpdateStopCondition();
}

void LaConfigDlg::UpdateStopCondition() {
  const int mode = GetStoreMode();
  if (mode == LaMemorySetting::LiveMode) {
    for (QWidget* w : std::initializer_list<QWidget*>{horizontalFrame, lbStopCondIcon, lbStopCond,
                                                      line_StopCond, line_StopCond_2})
      w->hide();
    lbStopTimeWarning->hide();
  } else {
    for (QWidget* w :
         std::initializer_list<QWidget*>{horizontalFrame, lbStopCondIcon, lbStopCond, line_StopCond})
      w->show();
    line_StopCond_2->hide();
    const bool withTime = raStopWithTime->isChecked();
    spStopCaptureTime->setEnabled(withTime);
    lbStopTimeText->setEnabled(withTime);
    bool warn = false;
    if (mode == LaMemorySetting::DeviceRam && withTime && !ckTrMode->isChecked()) {
      const int position = cbTrigPos->currentData().toInt();
      const double postTriggerMs = (100 - position) / 100.0 * double(GetRecordableTime()) / 1e9;
      warn = spStopCaptureTime->value() > postTriggerMs;
    }
    lbStopTimeWarning->setVisible(warn);
  }
  adjustSize();
}

void LaConfigDlg::on_raStoreModeChanged() {
  const int m = GetStoreMode();
  slMemory->setEnabled(m != LaMemorySetting::LogPcStorage && m != LaMemorySetting::LogDeviceSsd);
  if (m == LaMemorySetting::DeviceRam || m == LaMemorySetting::LiveMode) {
    ckTrMode->setChecked(m_rememberedTransitional);
    ckTrMode->setEnabled(true);
  } else {
    ckTrMode->setChecked(true);
    ckTrMode->setEnabled(false);
  }
  lbTrigPos->setVisible(m != LaMemorySetting::LiveMode);
  cbTrigPos->setVisible(m != LaMemorySetting::LiveMode);
  UpdateChannelSlider();
  UpdateMemoryBar();
  UpdateChannelInfo();
  UpdateStoreModePanels();
  UpdateStopCondition();
}

void LaConfigDlg::on_ckTrModeClicked() {
  if (ckTrMode->isEnabled()) m_rememberedTransitional = ckTrMode->isChecked();
  UpdateChannelSlider();
  UpdateChannelInfo();
  UpdateRecordTime();
}

void LaConfigDlg::on_ChannelSliderChange(int value) {
  ActiveRemembered() = value;
  UpdateChannelInfo();
}

void LaConfigDlg::on_MemorySliderChange(int) {
  UpdateMemoryBar();
  UpdateChannelInfo();
}

void LaConfigDlg::on_raUseSlotA_clicked() { UpdateChannelInfo(); }

void LaConfigDlg::on_raUseSlotB_clicked() { UpdateChannelInfo(); }

void LaConfigDlg::on_raUsePxSlot_clicked() {
  UpdateChannelSlider();
  UpdateChannelInfo();
}

void LaConfigDlg::on_raUseLaSlot_clicked() {
  UpdateChannelSlider();
  UpdateChannelInfo();
}

void LaConfigDlg::on_raStopCondChanged() { UpdateStopCondition(); }

void LaConfigDlg::on_cbTrigPosChanged(int) { UpdateStopCondition(); }

void LaConfigDlg::on_spStopTimeChanged(int) { UpdateStopCondition(); }

void LaConfigDlg::ShowInfoTip(QToolButton* button) {
  QToolTip::showText(frMemory->mapToGlobal(button->pos()), button->toolTip(), button);
}

void LaConfigDlg::on_bnStreamRAMInfoClicked() { ShowInfoTip(bnStreamRAMInfo); }

void LaConfigDlg::on_bnStreamHDDInfoClicked() { ShowInfoTip(bnStreamHDDInfo); }

void LaConfigDlg::on_bnSSDUtility_clicked() {}

void LaConfigDlg::on_cbMapping_currentIndexChanged(int) {}

void LaConfigDlg::on_bnBrowseLoggerDir_clicked() {
  QString dir = QFileDialog::getExistingDirectory(this, tr("Select Logger save directory"),
                                                  lbLoggerDir->text(), QFileDialog::ShowDirsOnly);
  if (dir.isEmpty()) return;
  if (!dir.endsWith(QLatin1Char('\\'))) dir += QLatin1Char('\\');
  lbLoggerDir->setText(NormalizePath(dir));
}

void LaConfigDlg::on_okButton_clicked() {
  LaMemorySetting s = m_setting;
  s.storageMode = GetStoreMode();
  s.loggerDirectory = lbLoggerDir->text();
  s.channelCount = GetChannelCount();
  s.memorySizeMB = GetMemorySizeMB();
  s.triggerPosition = std::max(1, cbTrigPos->currentData().toInt());
  s.flags = TransitionalListActive() ? LaMemorySetting::kTransitionalFlag : 0;
  if (s.slotChoiceAvailable) s.useSlotB = raUseSlotB->isChecked();
  s.useLaSlot = raUseLaSlot->isChecked();
  s.protocolMapping = cbMapping->count() > 0 ? cbMapping->currentData().toInt() : 0;
  s.stopWithTime = raStopWithTime->isChecked();
  s.stopTimeMs = uint32_t(spStopCaptureTime->value());
  m_setting = s;
  accept();
}

void LaConfigDlg::on_cancelButton_clicked() { reject(); }

void LaConfigDlg::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  const int span = slChannel->maximum() - slChannel->minimum();
  if (span <= 0) return;
  const QRect g(slChannel->mapTo(this, QPoint(0, 0)), slChannel->size());
  const int spacing = (g.right() - g.left() - 23) / span;
  QPainter p(this);
  for (int i = 0; i <= span; ++i) {
    const int x = g.left() + 12 + i * spacing;
    p.drawLine(x, g.top() + 2, x, g.top() + 5);
  }
}
