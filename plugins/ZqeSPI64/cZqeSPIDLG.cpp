#include "cZqeSPIDLG.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "FilterSettingDlgQt.h"
#include "ZqFieldColorPicker.h"
#include "ZqRangeCtrl.h"
#include "ZqSpinBox.h"
#include "eSPISettings.h"
#include "eSPITables.h"

using namespace espi;

namespace {

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

QStringList SelectionTexts() {
  QStringList texts;
  for (int i = 0; i < kSelectionCount; ++i) texts << SelectionText(i);
  return texts;
}

}  // namespace

void ShowESpiSettingsDialog(_PLUGINCFG* cfg) {
  // A host without a Qt application cannot show a dialog: the settings
  // stay and the answer is Cancel.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    cfg->dialogResult = 2;
    return;
  }
  cZqeSPIDLG dialog(cfg);
  dialog.exec();
}

cZqeSPIDLG::cZqeSPIDLG(_PLUGINCFG* cfg) : cZqDialog(nullptr), cfg_(cfg) {
  BuildForm();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  LoadLanguage();
  InitDialog();
  QMetaObject::connectSlotsByName(this);
  connect(bnDefault_, &QPushButton::clicked, this, &cZqeSPIDLG::OnBnClickedBnDefault);
  connect(bnOK_, &QPushButton::clicked, this, &cZqeSPIDLG::OnBnClickedOk);
  connect(bnCancel_, &QPushButton::clicked, this, &cZqeSPIDLG::OnBnClickedCancel);
  connect(ckAlert_, &QCheckBox::clicked, this, &cZqeSPIDLG::OnBnClickedCkAlert);
  connect(ckReset_, &QCheckBox::clicked, this, &cZqeSPIDLG::OnBnClickedCkReset);
  connect(ckAutoTiming_, &QCheckBox::clicked, this, &cZqeSPIDLG::OnBnClickedCkAutotime);
  connect(cbFilterType_, QOverload<int>::of(&QComboBox::activated), this,
          &cZqeSPIDLG::OnCbnSelchangeCbFiltertype);
}

cZqeSPIDLG::~cZqeSPIDLG() = default;

void cZqeSPIDLG::BuildForm() {
  setWindowTitle("Enhanced SPI (eSPI) Parameter Settings");
  auto* top = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  top->addLayout(columns);

  // Channels.
  auto* channels = Named(new QGroupBox("Channel Settings", this), "gbChannel");
  auto* channelGrid = new QGridLayout(channels);
  channelGrid->addWidget(MakePicture(":/image/ZqCommon/bmpParam.png", channels), 8, 0, 1, 2);
  static const char* const spinNames[kChannelCount] = {"spCS",  "spSCK", "spIO0",   "spIO1",
                                                       "spIO2", "spIO3", "spAlert", "spReset"};
  static const char* const spinLabels[6] = {"CS #", "SCK", "I/O 0", "I/O 1", "I/O 2", "I/O 3"};
  for (int i = 0; i < kChannelCount; ++i)
    ChannelSpinBoxes[size_t(i)] = Named(new ZqSpinBox(channels), spinNames[i]);
  for (int i = 0; i < 6; ++i) {
    channelGrid->addWidget(new QLabel(spinLabels[i], channels), i, 0);
    channelGrid->addWidget(ChannelSpinBoxes[size_t(i)], i, 1);
  }
  ckAlert_ = Named(new QCheckBox("Alert", channels), "ckAlert");
  ckReset_ = Named(new QCheckBox("Reset #", channels), "ckReset");
  channelGrid->addWidget(ckAlert_, 6, 0);
  channelGrid->addWidget(ChannelSpinBoxes[6], 6, 1);
  channelGrid->addWidget(ckReset_, 7, 0);
  channelGrid->addWidget(ChannelSpinBoxes[7], 7, 1);
  columns->addWidget(channels);

  // Colours.
  auto* colours = Named(new QGroupBox("Color", this), "gbColor");
  auto* colourGrid = new QGridLayout(colours);
  colourGrid->addWidget(MakePicture(":/image/ZqCommon/bmpColor.png", colours), 8, 0, 1, 2);
  static const char* const pickerNames[8] = {"cbOpcode",  "cbCycleType", "cbTag",      "cbLength",
                                             "cbAddress", "cbData",      "cbResponse", "cbStatus"};
  static const char* const pickerLabels[8] = {"OpCode",  "Cycle Type", "Tag",      "Length",
                                              "Address", "Data",       "Response", "Status"};
  for (int i = 0; i < 8; ++i) {
    ColourPickers[size_t(i)] = Named(new ZqFieldColorPicker(colours), pickerNames[i]);
    colourGrid->addWidget(new QLabel(pickerLabels[i], colours), i, 0);
    colourGrid->addWidget(ColourPickers[size_t(i)], i, 1);
  }
  columns->addWidget(colours);

  // Range, link and timing.
  auto* settings = Named(new QGroupBox("Range", this), "gbRange");
  auto* settingsGrid = new QGridLayout(settings);
  int row = 0;
  settingsGrid->addWidget(MakePicture(":/image/ZqCommon/bmpRange.png", settings), row++, 0, 1, 2);
  settingsGrid->addWidget(new QLabel("Decode Range", settings), row++, 0, 1, 2);
  cbFrom_ = Named(new ZqRangeCtrl(settings), "cbFrom");
  cbTo_ = Named(new ZqRangeCtrl(settings), "cbTo");
  settingsGrid->addWidget(new QLabel("From", settings), row, 0);
  settingsGrid->addWidget(cbFrom_, row++, 1);
  settingsGrid->addWidget(new QLabel("To", settings), row, 0);
  settingsGrid->addWidget(cbTo_, row++, 1);
  ckEnableGFilter_ = Named(new QCheckBox("Enable Glitch Filter", settings), "ckEnableGFilter");
  settingsGrid->addWidget(ckEnableGFilter_, row++, 0, 1, 2);
  cbRespLatch_ = Named(new QComboBox(settings), "cbRespLatch");
  settingsGrid->addWidget(new QLabel("Response latched on", settings), row, 0);
  settingsGrid->addWidget(cbRespLatch_, row++, 1);
  cbCSMode_ = Named(new QComboBox(settings), "cbCSMode");
  settingsGrid->addWidget(new QLabel("CS Work Mode", settings), row, 0);
  settingsGrid->addWidget(cbCSMode_, row++, 1);
  auto* startup = Named(new QGroupBox("Startup Settings", settings), "gbStartup");
  auto* startupGrid = new QGridLayout(startup);
  cbIOMode_ = Named(new QComboBox(startup), "cbIOMode");
  cbAlertMode_ = Named(new QComboBox(startup), "cbAlertMode");
  lbAlertMode_ = Named(new QLabel("Default Alert Mode", startup), "lbAlertMode");
  startupGrid->addWidget(new QLabel("I/O Mode Setting", startup), 0, 0);
  startupGrid->addWidget(cbIOMode_, 0, 1);
  startupGrid->addWidget(lbAlertMode_, 1, 0);
  startupGrid->addWidget(cbAlertMode_, 1, 1);
  settingsGrid->addWidget(startup, row++, 0, 1, 2);
  ckAutoTiming_ =
      Named(new QCheckBox("Auto-select protocol timing by clock speed", settings), "ckAutoTiming");
  settingsGrid->addWidget(ckAutoTiming_, row++, 0, 1, 2);
  gbTimingSetting_ = Named(new QFrame(settings), "gbTimingSetting");
  auto* timingGrid = new QGridLayout(gbTimingSetting_);
  slTSHSL_ = Named(new QSlider(Qt::Horizontal, gbTimingSetting_), "slTSHSL");
  slTCLQV_ = Named(new QSlider(Qt::Horizontal, gbTimingSetting_), "slTCLQV");
  lbTSHSL_ = Named(new QLabel("ns", gbTimingSetting_), "lbTSHSL");
  lbTCLQV_ = Named(new QLabel("ns", gbTimingSetting_), "lbTCLQV");
  timingGrid->addWidget(new QLabel("Command deselect time", gbTimingSetting_), 0, 0);
  timingGrid->addWidget(slTSHSL_, 0, 1);
  timingGrid->addWidget(lbTSHSL_, 0, 2);
  timingGrid->addWidget(new QLabel("Clock LOW to output valid", gbTimingSetting_), 1, 0);
  timingGrid->addWidget(slTCLQV_, 1, 1);
  timingGrid->addWidget(lbTCLQV_, 1, 2);
  settingsGrid->addWidget(gbTimingSetting_, row++, 0, 1, 2);
  ckShowErrMsg_ =
      Named(new QCheckBox("Pop-up MessageBox when found CRC mismatch(es)!", settings), "ckShowErrMsg");
  settingsGrid->addWidget(ckShowErrMsg_, row++, 0, 1, 2);
  columns->addWidget(settings);

  // Display.
  auto* display = Named(new QGroupBox("Display", this), "gbDisplay");
  auto* displayGrid = new QGridLayout(display);
  ckShowRAWByteOnly_ = Named(new QCheckBox("Show RAW Byte Only", display), "ckShowRAWByteOnly");
  ckShowConfigDetail_ = Named(new QCheckBox("Show config fields", display), "ckShowConfigDetail");
  ckShowConfigDetail_->setToolTip("Break Get/Set Configuration register values into their fields.");
  ckShowStatusBitDef_ = Named(new QCheckBox("Show Status Bit Def.", display), "ckShowStatusBitDef");
  ckShowVWireDetail_ = Named(new QCheckBox("Show VWire fields", display), "ckShowVWireDetail");
  ckShowVWireDetail_->setToolTip("Break each virtual-wire group into its index and wire bits.");
  ckShowECKBC_ = Named(new QCheckBox("Show EC/KBC Command", display), "ckShowECKBC");
  ckShowOOB_ = Named(new QCheckBox("Show OOB fields", display), "ckShowOOB");
  ckShowOOB_->setToolTip("Decode the OOB message (SMBus) header and payload fields.");
  ckShowRPMC_ = Named(new QCheckBox("Show RPMC fields", display), "ckShowRPMC");
  ckShowRPMC_->setToolTip("Decode the RPMC command and response fields.");
  ckReduceReport_ = Named(new QCheckBox("Multi-row data", display), "ckReduceReport");
  ckReduceReport_->setToolTip(
      "Checked: data longer than one row continues on extra rows. Unchecked: each transaction keeps one row "
      "with "
      "its first 8 bytes.");
  int drow = 0;
  for (QCheckBox* box : {ckShowRAWByteOnly_, ckShowConfigDetail_, ckShowStatusBitDef_, ckShowVWireDetail_,
                         ckShowECKBC_, ckShowOOB_, ckShowRPMC_, ckReduceReport_})
    displayGrid->addWidget(box, drow++, 0, 1, 2);
  cbFilterType_ = Named(new QComboBox(display), "cbFilterType");
  displayGrid->addWidget(cbFilterType_, drow++, 0, 1, 2);
  auto* selections = Named(new QFrame(display), "frCmdSel");
  auto* selectionGrid = new QGridLayout(selections);
  static const char* const selectionNames[4] = {"cbCmdSel1", "cbCmdSel2", "cbCmdSel3", "cbCmdSel4"};
  for (int i = 0; i < 4; ++i) {
    commandSelections_[size_t(i)] = Named(new QComboBox(selections), selectionNames[i]);
    selectionGrid->addWidget(commandSelections_[size_t(i)], i / 2, i % 2);
  }
  displayGrid->addWidget(selections, drow++, 0, 1, 2);
  columns->addWidget(display);

  auto* buttons = new QHBoxLayout;
  bnDefault_ =
      Named(new QPushButton(QIcon(":/icon/res/XWT_BTN_DEFAULT.png"), "Default", this), "m_bnDefault");
  bnOK_ = Named(new QPushButton(QIcon(":/icon/res/XWT_BTN_OK.png"), "OK", this), "m_bnOK");
  bnCancel_ = Named(new QPushButton(QIcon(":/icon/res/XWT_BTN_CANCEL.png"), "Cancel", this), "m_bnCancel");
  buttons->addWidget(bnDefault_);
  buttons->addStretch();
  buttons->addWidget(bnOK_);
  buttons->addWidget(bnCancel_);
  top->addLayout(buttons);
}

void cZqeSPIDLG::InitDialog() {
  cbIOMode_->addItems({"Single Mode", "Dual Mode", "Quad Mode", "Auto"});
  cbAlertMode_->addItems({"From I/O[1]", "From Alert#"});
  cbFrom_->FillItems(true);
  cbTo_->FillItems(false);
  const int channels = std::max(1, int(cfg_->deviceChannelCount));
  for (int i = 0; i < kChannelCount; ++i) {
    ZqSpinBox* box = ChannelSpinBoxes[size_t(i)];
    ApplyChannelNaming(box, cfg_);
    box->setRange(0, channels - 1);
    box->setSingleStep(1);
    box->setValue(Slots(cfg_)[i]);
  }
  const uint32_t pin = PinOptions(cfg_), display = DisplayOptions(cfg_);
  const uint16_t filter = FilterOptions(cfg_);
  if (!(pin & kPinAlert) && (display & kDispReset)) {
    ChannelSpinBoxes[kAlert]->setValue(0);
    ChannelSpinBoxes[kReset]->setValue(Slots(cfg_)[kAlert]);
  }
  for (int i = 0; i < 8; ++i) {
    ColourPickers[size_t(i)]->FillColors();
    ColourPickers[size_t(i)]->setCurrentIndex(ColourIndex(cfg_, i));
  }
  cbFrom_->setCurrentIndex(int(display & 0xF));
  cbTo_->setCurrentIndex(int((display >> 4) & 0xF));
  slTCLQV_->setRange(0, 255);
  slTCLQV_->setValue(int((display >> kDispTclqvShift) & 0xFF));
  slTSHSL_->setRange(0, 255);
  slTSHSL_->setValue(int((display >> kDispTshslShift) & 0xFF));
  ckAlert_->setChecked(pin & kPinAlert);
  ckReset_->setChecked(display & kDispReset);
  ckReduceReport_->setChecked(!(pin & kPinSingleRow));
  ckShowStatusBitDef_->setChecked(pin & kPinStatusBits);
  ckShowConfigDetail_->setChecked(pin & kPinConfigFields);
  cbIOMode_->setCurrentIndex(int((pin >> kPinIoModeShift) & 3));
  cbAlertMode_->setCurrentIndex((pin & kPinAlertMode) ? 1 : 0);
  ckEnableGFilter_->setChecked(pin & kPinGlitch);
  ckShowRAWByteOnly_->setChecked(display & kDispRaw);
  ckAutoTiming_->setChecked(display & kDispAutoTiming);
  ckShowVWireDetail_->setChecked(display & kDispVWire);
  ckShowECKBC_->setChecked(display & kDispEcKbc);
  ckShowOOB_->setChecked(display & kDispOob);
  ckShowRPMC_->setChecked(filter & kFiltRpmc);
  ckShowErrMsg_->setChecked(!(filter & kFiltNoPopup));
  cbCSMode_->addItems({"Active Low", "Active High"});
  cbRespLatch_->addItems({"Clock Falling", "Clock Rising"});
  cbCSMode_->setCurrentIndex((display & kDispCsActiveHigh) ? 1 : 0);
  cbRespLatch_->setCurrentIndex((display & kDispRisingResponse) ? 1 : 0);
  const QStringList texts = SelectionTexts();
  for (int i = 0; i < 4; ++i) {
    commandSelections_[size_t(i)]->addItems(texts);
    commandSelections_[size_t(i)]->setCurrentIndex(CommandSelection(cfg_, i));
  }
  // Only the address filters the three-bit filter type can keep are offered.
  cbFilterType_->addItems({"Default Display", "Show Selected Contents", "Hide Selected Contents"});
  for (int n = 1; n <= kAddressFilterCount; ++n)
    cbFilterType_->addItem(QString("Address Filter %1...").arg(n));
  cbFilterType_->setCurrentIndex(FilterType(cfg_));
  EnableSelections(cbFilterType_->currentIndex());
  if (!(filter & kFiltSaved)) OnBnClickedBnDefault();
  UpdateEnables();
  UpdateTimingLabels();
}

void cZqeSPIDLG::EnableSelections(int filterIndex) {
  for (QComboBox* box : commandSelections_) box->setEnabled(filterIndex == 1 || filterIndex == 2);
}

void cZqeSPIDLG::UpdateEnables() {
  const bool alert = ckAlert_->isChecked();
  ChannelSpinBoxes[kAlert]->setEnabled(alert);
  cbAlertMode_->setEnabled(alert);
  lbAlertMode_->setEnabled(alert);
  const bool decoded = !ckShowRAWByteOnly_->isChecked();
  for (QCheckBox* box : {ckShowConfigDetail_, ckShowStatusBitDef_, ckReduceReport_, ckShowECKBC_, ckShowOOB_,
                         ckShowRPMC_, ckShowVWireDetail_})
    box->setEnabled(decoded);
  gbTimingSetting_->setEnabled(!ckAutoTiming_->isChecked());
  ChannelSpinBoxes[kReset]->setEnabled(ckReset_->isChecked());
}

void cZqeSPIDLG::UpdateTimingLabels() {
  lbTSHSL_->setText(QString::asprintf("%dns", slTSHSL_->value()));
  lbTCLQV_->setText(QString::asprintf("%dns", slTCLQV_->value()));
}

void cZqeSPIDLG::on_slTSHSL_valueChanged(int value) { lbTSHSL_->setText(QString::asprintf("%dns", value)); }

void cZqeSPIDLG::on_slTCLQV_valueChanged(int value) { lbTCLQV_->setText(QString::asprintf("%dns", value)); }

void cZqeSPIDLG::OnBnClickedCkAlert() { UpdateEnables(); }
void cZqeSPIDLG::OnBnClickedCkReset() { UpdateEnables(); }
void cZqeSPIDLG::OnBnClickedCkAutotime() { UpdateEnables(); }

void cZqeSPIDLG::OnCbnSelchangeCbFiltertype(int index) {
  EnableSelections(index);
  if (index >= kFilterAddressFirst && index < kFilterAddressFirst + kAddressFilterCount)
    OpenAddressFilter(index - kFilterAddressFirst);
}

void cZqeSPIDLG::OpenAddressFilter(int number) {
  FilterSettingDlgQt filter(number, SelectionTexts(), kSelectionCount, "eSPI", this);
  filter.exec();
}

void cZqeSPIDLG::OnBnClickedBnDefault() {
  for (int i = 0; i < kChannelCount; ++i) ChannelSpinBoxes[size_t(i)]->setValue(i);
  for (int i = 0; i < 8; ++i) ColourPickers[size_t(i)]->setCurrentIndex(i);
  ColourPickers[kColStatus]->setCurrentIndex(3);
  ckReduceReport_->setChecked(true);
  for (QCheckBox* box : {ckShowStatusBitDef_, ckShowConfigDetail_, ckShowECKBC_, ckShowOOB_, ckShowRPMC_,
                         ckShowRAWByteOnly_, ckShowVWireDetail_})
    box->setChecked(false);
  cbIOMode_->setCurrentIndex(3);
  cbAlertMode_->setCurrentIndex(0);
  slTSHSL_->setValue(50);
  slTCLQV_->setValue(15);
  cbFilterType_->setCurrentIndex(0);
  for (int i = 0; i < 4; ++i) {
    commandSelections_[size_t(i)]->setCurrentIndex(i);
    commandSelections_[size_t(i)]->setEnabled(false);
  }
  ckAlert_->setChecked(false);
  ckReset_->setChecked(false);
  cbRespLatch_->setCurrentIndex(0);
  cbCSMode_->setCurrentIndex(0);
  ckAutoTiming_->setChecked(true);
  ckShowErrMsg_->setChecked(true);
  ckEnableGFilter_->setChecked(true);
}

void cZqeSPIDLG::OnBnClickedOk() {
  SetPinOptions(cfg_, 0);
  SetDisplayOptions(cfg_, 0);
  SetColourIndexes(cfg_, 0);
  SetFilterOptions(cfg_, 0);
  for (int i = 0; i < kChannelCount; ++i) Slots(cfg_)[i] = ChannelSpinBoxes[size_t(i)]->value();
  const bool alert = ckAlert_->isChecked(), reset = ckReset_->isChecked();
  if (!alert) Slots(cfg_)[kAlert] = Slots(cfg_)[kReset];
  uint32_t colours = 0;
  for (int i = 0; i < 8; ++i) colours |= uint32_t(ColourPickers[size_t(i)]->currentIndex() & 0xF) << (4 * i);
  SetColourIndexes(cfg_, colours);
  uint32_t pin = (alert ? kPinAlert : 0) | (ckReduceReport_->isChecked() ? 0 : kPinSingleRow) |
                 (ckShowStatusBitDef_->isChecked() ? kPinStatusBits : 0) |
                 (ckShowConfigDetail_->isChecked() ? kPinConfigFields : 0) |
                 uint32_t(cbIOMode_->currentIndex() & 3) << kPinIoModeShift |
                 (cbAlertMode_->currentIndex() == 1 ? kPinAlertMode : 0) |
                 (ckEnableGFilter_->isChecked() ? kPinGlitch : 0);
  for (int i = 0; i < 4; ++i)
    pin |= uint32_t(commandSelections_[size_t(i)]->currentIndex() & 0x3F) << kPinSelectionShift[i];
  SetPinOptions(cfg_, pin);
  const uint32_t display =
      uint32_t(cbFrom_->currentIndex() & 0xF) | uint32_t(cbTo_->currentIndex() & 0xF) << 4 |
      (ckShowRAWByteOnly_->isChecked() ? kDispRaw : 0) | (ckAutoTiming_->isChecked() ? kDispAutoTiming : 0) |
      (ckShowVWireDetail_->isChecked() ? kDispVWire : 0) |
      (cbCSMode_->currentIndex() == 1 ? kDispCsActiveHigh : 0) |
      (cbRespLatch_->currentIndex() == 1 ? kDispRisingResponse : 0) | (reset ? kDispReset : 0) |
      (ckShowECKBC_->isChecked() ? kDispEcKbc : 0) | (ckShowOOB_->isChecked() ? kDispOob : 0) |
      uint32_t(slTSHSL_->value() & 0xFF) << kDispTshslShift |
      uint32_t(slTCLQV_->value() & 0xFF) << kDispTclqvShift;
  SetDisplayOptions(cfg_, display);
  cfg_->channelsInUse = 8 - (alert ? 0 : 1) - (reset ? 0 : 1);
  uint16_t filter = uint16_t(kFiltSaved | (ckShowRPMC_->isChecked() ? kFiltRpmc : 0) |
                             (cbFilterType_->currentIndex() & 7) << kFiltTypeShift);
  if (!ckShowErrMsg_->isChecked()) filter |= kFiltNoPopup;
  SetFilterOptions(cfg_, filter);
  cfg_->dialogResult = 1;
  accept();
}

void cZqeSPIDLG::OnBnClickedCancel() {
  cfg_->dialogResult = 2;
  reject();
}

void cZqeSPIDLG::WriteDefaultSettings() { WriteDefaults(cfg_); }
