#include "SPI_NANDDlgQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

#include "SpiNandSettings.h"
#include "SpiNandTables.h"
#include "ZqFieldColorPicker.h"
#include "ZqRangeCtrl.h"
#include "ZqSpinBox.h"

using namespace spinand;

namespace {

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

const char* const kChannelObjects[6] = {"m_spCS", "m_spCLK", "m_spSO0", "m_spSO1", "m_spSO2", "m_spSO3"};
const char* const kChannelLabels[6] = {"CS#", "SCK", "SI / SO0", "SO / SO1", "WP / SO2", "HOLD# / SO3"};
const char* const kColourObjects[5] = {"m_cbClrOpCode", "m_cbClrAddr", "m_cbClrDataIn", "m_cbClrDataOut",
                                       "m_cbClrDummy"};
const char* const kColourLabels[5] = {"Op Code", "Address", "Data In", "Data Out", "Dummy"};
const int kColourDefaults[5] = {0, 1, 2, 3, 5};

}  // namespace

void ShowSpiNandSettingsDialog(_PLUGINCFG* cfg) {
  // A host without a Qt application cannot show a dialog: the settings stay
  // and the answer is Cancel.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    cfg->dialogResult = 2;
    return;
  }
  SPI_NANDDlgQt dialog(nullptr, cfg);
  dialog.exec();
}

SPI_NANDDlgQt::SPI_NANDDlgQt(QWidget* parent, _PLUGINCFG* cfg) : cZqDialog(parent), cfg_(cfg) {
  BuildForm();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  LoadLanguage();
  LoadFromConfig();
  QMetaObject::connectSlotsByName(this);
}

void SPI_NANDDlgQt::BuildForm() {
  setWindowTitle(tr("SPI NAND Settings"));
  resize(706, 632);
  setMinimumWidth(706);
  auto* top = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  top->addLayout(columns);

  auto* parameters = Named(new QGroupBox(tr("Parameter Settings"), this), "groupBox_3");
  auto* grid = new QGridLayout(parameters);
  grid->addWidget(MakePicture(":/image/ZqCommon/bmpParam.png", parameters), 0, 0, 1, 2);
  int line = 1;
  for (int i = 0; i < 6; ++i, ++line) {
    ui_.channels[i] = Named(new ZqSpinBox(parameters), kChannelObjects[i]);
    grid->addWidget(new QLabel(tr(kChannelLabels[i]), parameters), line, 0);
    grid->addWidget(ui_.channels[i], line, 1);
  }
  ui_.m_ckHold = Named(new QCheckBox(tr("Refer to #Hold Status"), parameters), "m_ckHold");
  grid->addWidget(ui_.m_ckHold, line++, 0, 1, 2);
  ui_.m_cbReadMode = Named(new QComboBox(parameters), "m_cbReadMode");
  ui_.m_cbReadMode->addItem(tr("Continuous Read"));
  ui_.m_cbReadMode->addItem(tr("Buffer Read"));
  grid->addWidget(new QLabel(tr("Start up reading mode"), parameters), line, 0);
  grid->addWidget(ui_.m_cbReadMode, line++, 1);

  auto slider = [&](const char* name) {
    auto* s = Named(new QSlider(Qt::Horizontal, parameters), name);
    s->setRange(0, 255);
    s->setPageStep(51);
    return s;
  };
  ui_.m_sl_tSHSL = slider("m_sl_tSHSL");
  ui_.m_lb_tSHSL_Unit = Named(new QLabel("0ns", parameters), "m_lb_tSHSL_Unit");
  grid->addWidget(new QLabel(tr("Command deselect time"), parameters), line++, 0, 1, 2);
  grid->addWidget(ui_.m_sl_tSHSL, line, 0);
  grid->addWidget(ui_.m_lb_tSHSL_Unit, line++, 1);
  ui_.m_ckLatchOnRise =
      Named(new QCheckBox(tr("Latch IC output data on SCK rise edge"), parameters), "m_ckLatchOnRise");
  grid->addWidget(ui_.m_ckLatchOnRise, line++, 0, 1, 2);
  ui_.m_lb_tCLQV_Title = Named(new QLabel(tr("Clock LOW to output valid"), parameters), "m_lb_tCLQV_Title");
  ui_.m_sl_tCLQV = slider("m_sl_tCLQV");
  ui_.m_lb_tCLQV_Unit = Named(new QLabel("0ns", parameters), "m_lb_tCLQV_Unit");
  grid->addWidget(ui_.m_lb_tCLQV_Title, line++, 0, 1, 2);
  grid->addWidget(ui_.m_sl_tCLQV, line, 0);
  grid->addWidget(ui_.m_lb_tCLQV_Unit, line++, 1);
  ui_.m_ckShowPhyAddr = Named(
      new QCheckBox(tr("Show Calculated Physical Address From Page Address"), parameters), "m_ckShowPhyAddr");
  grid->addWidget(ui_.m_ckShowPhyAddr, line++, 0, 1, 2);
  ui_.m_ckNoReduceData = Named(new QCheckBox(tr("Collapse same data"), parameters), "m_ckNoReduceData");
  ui_.m_ckNoReduceData->setToolTip(
      tr("Merge back-to-back Get/Set Feature accesses with the same data into one row showing the repeat "
         "count and "
         "duration."));
  grid->addWidget(ui_.m_ckNoReduceData, line++, 0, 1, 2);
  columns->addWidget(parameters);

  auto* right = new QVBoxLayout;
  columns->addLayout(right);
  ui_.m_cbVendor = Named(new QComboBox(this), "m_cbVendor");
  for (int v = 0; v < kDialogVendorCount; ++v) ui_.m_cbVendor->addItem(Vendors()[v].name);
  ui_.m_lw_IC_LIST = Named(new QListWidget(this), "m_lw_IC_LIST");
  right->addWidget(ui_.m_cbVendor);
  right->addWidget(ui_.m_lw_IC_LIST, 1);

  auto* colour = Named(new QGroupBox(tr("Color"), this), "gbColor");
  auto* colourGrid = new QGridLayout(colour);
  colourGrid->addWidget(MakePicture(":/image/ZqCommon/bmpColor.png", colour), 0, 0, 1, 2);
  for (int i = 0; i < 5; ++i) {
    ui_.colours[i] = Named(new ZqFieldColorPicker(colour), kColourObjects[i]);
    colourGrid->addWidget(new QLabel(tr(kColourLabels[i]), colour), i + 1, 0);
    colourGrid->addWidget(ui_.colours[i], i + 1, 1);
  }
  right->addWidget(colour);

  auto* range = Named(new QGroupBox(tr("Range"), this), "gbRange");
  auto* rangeGrid = new QGridLayout(range);
  rangeGrid->addWidget(MakePicture(":/image/ZqCommon/bmpRange.png", range), 0, 0);
  rangeGrid->addWidget(new QLabel(tr("Decode Range"), range), 0, 1);
  ui_.m_cbBegin = Named(new ZqRangeCtrl(range), "m_cbBegin");
  ui_.m_cbEnd = Named(new ZqRangeCtrl(range), "m_cbEnd");
  rangeGrid->addWidget(Named(new QLabel(tr("From"), range), "m_STSTART"), 1, 0);
  rangeGrid->addWidget(ui_.m_cbBegin, 1, 1);
  rangeGrid->addWidget(Named(new QLabel(tr("To"), range), "m_STEND"), 2, 0);
  rangeGrid->addWidget(ui_.m_cbEnd, 2, 1);
  right->addWidget(range);

  auto* buttons = new QHBoxLayout;
  ui_.m_bnDefault = Named(MakeButton(tr("Default"), ":/icon/res/XWT_BTN_DEFAULT.png", this), "m_bnDefault");
  ui_.m_bnOK = Named(MakeButton(tr("OK"), ":/icon/res/XWT_BTN_OK.png", this), "m_bnOK");
  ui_.m_bnCancel = Named(MakeButton(tr("Cancel"), ":/icon/res/XWT_BTN_CANCEL.png", this), "m_bnCancel");
  ui_.m_bnOK->setDefault(true);
  buttons->addWidget(ui_.m_bnDefault);
  buttons->addStretch(1);
  buttons->addWidget(ui_.m_bnOK);
  buttons->addWidget(ui_.m_bnCancel);
  top->addLayout(buttons);
}

int SPI_NANDDlgQt::LoadFromConfig() {
  // A host that gives no channel count still lets every channel of the map
  // be chosen, and a channel already set stays reachable.
  const int channels = cfg_->deviceChannelCount > 0 ? cfg_->deviceChannelCount : 128;
  for (int i = 0; i < 6; ++i) {
    ui_.channels[i]->ApplyDisplayFlags(cfg_);
    ui_.channels[i]->setRange(0, std::min(127, std::max(channels - 1, Channel(cfg_, i))));
  }
  for (ZqFieldColorPicker* picker : ui_.colours) picker->FillColors();
  ui_.m_cbBegin->FillItems(true);
  ui_.m_cbEnd->FillItems(false);

  const uint32_t option = OptionWord(cfg_);
  const int vendor = VendorIndex(cfg_);
  const int device = DeviceIndex(cfg_);
  // Settings never stored, or naming a vendor or device the dialog does not
  // list, open on the defaults.
  if (!(cfg_->optionBits & kOptValid) || vendor >= kDialogVendorCount || device >= DeviceCount(vendor)) {
    ApplyDefaults();
    return 1;
  }
  for (int i = 0; i < 6; ++i) ui_.channels[i]->setValue(Channel(cfg_, i));
  ui_.m_cbBegin->setCurrentIndex(std::min(RangeStartIndex(cfg_), 6));
  ui_.m_cbEnd->setCurrentIndex(std::min(RangeEndIndex(cfg_), 6));
  ui_.m_ckHold->setChecked((option & kHoldBit) != 0);
  ui_.m_ckLatchOnRise->setChecked((cfg_->optionBits & kOptLatchOnRise) != 0);
  EnableOutputValid();
  ui_.m_ckShowPhyAddr->setChecked((option & kPhysicalBit) != 0);
  ui_.m_ckNoReduceData->setChecked((option & kNoCollapseBit) == 0);
  ApplyDevice(vendor, device);
  // The stored read mode and times win over the device's defaults.
  if (ui_.m_cbReadMode->isEnabled()) ui_.m_cbReadMode->setCurrentIndex(StartReadMode(cfg_));
  ui_.m_sl_tSHSL->setValue(DeselectNs(cfg_));
  ui_.m_sl_tCLQV->setValue(OutputValidNs(cfg_));
  on_m_sl_tSHSL_valueChanged(ui_.m_sl_tSHSL->value());
  on_m_sl_tCLQV_valueChanged(ui_.m_sl_tCLQV->value());
  for (int i = 0; i < 5; ++i) ui_.colours[i]->setCurrentIndex(ColourIndex(cfg_, Colour(i)));
  return 1;
}

void SPI_NANDDlgQt::ApplyDefaults() {
  for (int i = 0; i < 6; ++i) ui_.channels[i]->setValue(i);
  ui_.m_cbBegin->setCurrentIndex(0);
  ui_.m_cbEnd->setCurrentIndex(0);
  ui_.m_ckHold->setChecked(false);
  ui_.m_cbReadMode->setCurrentIndex(0);
  ui_.m_sl_tSHSL->setValue(50);
  ui_.m_ckLatchOnRise->setChecked(false);
  EnableOutputValid();
  ui_.m_sl_tCLQV->setValue(15);
  ui_.m_ckShowPhyAddr->setChecked(true);
  ui_.m_ckNoReduceData->setChecked(true);
  ApplyDevice(0, 0);
  on_m_sl_tSHSL_valueChanged(ui_.m_sl_tSHSL->value());
  on_m_sl_tCLQV_valueChanged(ui_.m_sl_tCLQV->value());
  for (int i = 0; i < 5; ++i) ui_.colours[i]->setCurrentIndex(kColourDefaults[i]);
}

// Selects vendor and device row with their handlers run as a user's choice
// would run them, whatever the combo box showed before.
void SPI_NANDDlgQt::ApplyDevice(int vendor, int row) {
  const QSignalBlocker blockVendor(ui_.m_cbVendor);
  ui_.m_cbVendor->setCurrentIndex(vendor);
  on_m_cbVendor_currentIndexChanged(vendor);
  if (row != 0) {
    const QSignalBlocker blockList(ui_.m_lw_IC_LIST);
    ui_.m_lw_IC_LIST->setCurrentRow(row);
    on_m_lw_IC_LIST_currentRowChanged(row);
  }
}

void SPI_NANDDlgQt::on_m_cbVendor_currentIndexChanged(int index) {
  if (index < 0) return;
  {
    const QSignalBlocker block(ui_.m_lw_IC_LIST);
    ui_.m_lw_IC_LIST->clear();
    for (int d = 0; d < DeviceCount(index); ++d) ui_.m_lw_IC_LIST->addItem(Device(index, d)->name);
    ui_.m_lw_IC_LIST->setCurrentRow(0);
  }
  on_m_lw_IC_LIST_currentRowChanged(0);
}

void SPI_NANDDlgQt::on_m_lw_IC_LIST_currentRowChanged(int row) {
  const SpiNandDevice* device = Device(ui_.m_cbVendor->currentIndex(), row);
  if (!device) return;
  ui_.m_cbReadMode->setEnabled(device->twoModes != 0);
  if (!device->twoModes) ui_.m_cbReadMode->setCurrentIndex(0);
  if (device->defaultClqvNs != 0) ui_.m_sl_tCLQV->setValue(device->defaultClqvNs);
  if (device->defaultShslNs != 0) ui_.m_sl_tSHSL->setValue(device->defaultShslNs);
  on_m_sl_tSHSL_valueChanged(ui_.m_sl_tSHSL->value());
  on_m_sl_tCLQV_valueChanged(ui_.m_sl_tCLQV->value());
}

void SPI_NANDDlgQt::on_m_sl_tCLQV_valueChanged(int value) {
  ui_.m_lb_tCLQV_Unit->setText(tr("%1 ns").arg(value));
}

void SPI_NANDDlgQt::on_m_sl_tSHSL_valueChanged(int value) {
  ui_.m_lb_tSHSL_Unit->setText(tr("%1 ns").arg(value));
}

void SPI_NANDDlgQt::on_m_ckLatchOnRise_clicked() { EnableOutputValid(); }

void SPI_NANDDlgQt::EnableOutputValid() {
  const bool on = !ui_.m_ckLatchOnRise->isChecked();
  ui_.m_lb_tCLQV_Title->setEnabled(on);
  ui_.m_sl_tCLQV->setEnabled(on);
  ui_.m_lb_tCLQV_Unit->setEnabled(on);
}

void SPI_NANDDlgQt::on_m_bnDefault_clicked() { ApplyDefaults(); }

void SPI_NANDDlgQt::on_m_bnOK_clicked() {
  for (int i = 0; i < 6; ++i) SetChannel(cfg_, i, ui_.channels[i]->value());
  uint32_t option = 0;
  if (ui_.m_ckHold->isChecked()) option |= kHoldBit;
  if (ui_.m_cbReadMode->currentIndex() == 1) option |= kReadModeBit;
  if (ui_.m_ckShowPhyAddr->isChecked()) option |= kPhysicalBit;
  if (!ui_.m_ckNoReduceData->isChecked()) option |= kNoCollapseBit;
  option |= uint32_t(std::max(0, ui_.m_cbVendor->currentIndex()) & 0xF);
  option |= uint32_t(std::max(0, ui_.m_lw_IC_LIST->currentRow()) & 0x7F) << 4;
  SetOptionWord(cfg_, option);
  const uint32_t timing = uint32_t(std::max(0, ui_.m_cbBegin->currentIndex()) & 0xF) |
                          uint32_t(std::max(0, ui_.m_cbEnd->currentIndex()) & 0xF) << 4 |
                          uint32_t(ui_.m_sl_tSHSL->value() & 0xFF) << 16 |
                          uint32_t(ui_.m_sl_tCLQV->value() & 0xFF) << 24;
  SetTimingWord(cfg_, timing);
  uint32_t colours = 0;
  for (int i = 0; i < 5; ++i)
    colours |= uint32_t(std::max(0, ui_.colours[i]->currentIndex()) & 0xF) << (4 * i);
  SetColourWord(cfg_, colours);
  uint16_t bits = kOptValid;
  if (ui_.m_ckLatchOnRise->isChecked()) bits |= kOptLatchOnRise;
  cfg_->optionBits = bits;
  cfg_->dialogResult = 1;
  accept();
}

void SPI_NANDDlgQt::on_m_bnCancel_clicked() {
  cfg_->dialogResult = 2;
  reject();
}
