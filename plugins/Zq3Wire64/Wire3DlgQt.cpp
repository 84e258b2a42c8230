#include "Wire3DlgQt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "HoltekCommandTables.h"
#include "ThreeWireSettings.h"
#include "ZqFieldColorPicker.h"
#include "ZqRangeCtrl.h"
#include "ZqSpinBox.h"

namespace {

using namespace wire3;

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

void ShowThreeWireSettingsDialog(_PLUGINCFG* cfg) {
  // A host without a Qt application cannot show a dialog: the settings stay
  // and the answer is Cancel.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    cfg->dialogResult = 2;
    return;
  }
  Wire3DlgQt dialog(nullptr, cfg);
  dialog.exec();
}

Wire3DlgQt::Wire3DlgQt(QWidget* parent, _PLUGINCFG* cfg) : cZqDialog(parent), cfg_(cfg) {
  BuildForm();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  LoadLanguage();
  LoadFromConfig();
  QMetaObject::connectSlotsByName(this);
}

void Wire3DlgQt::BuildForm() {
  setWindowTitle(tr("3-Wire(HOLTEK) Settings"));
  resize(435, 525);
  auto* top = new QVBoxLayout(this);

  auto* parameters = Named(new QGroupBox(tr("Parameters"), this), "groupBox_3");
  auto* parametersLayout = new QGridLayout(parameters);
  parametersLayout->addWidget(MakePicture(":/image/ZqCommon/bmpParam.png", parameters), 0, 0, 1, 2);
  top->addWidget(parameters);

  auto* channel = Named(new QGroupBox(tr("Channel"), parameters), "gbChannel");
  auto* channelLayout = new QGridLayout(channel);
  ui_.m_lbCS = Named(new QLabel(tr("CS"), channel), "m_lbCS");
  ui_.m_lbWR = Named(new QLabel(tr("WR"), channel), "m_lbWR");
  ui_.m_lbData = Named(new QLabel(tr("Data"), channel), "m_lbData");
  ui_.m_ckRD = Named(new QCheckBox(tr("RD"), channel), "m_ckRD");
  ui_.m_spCS = Named(new ZqSpinBox(channel), "m_spCS");
  ui_.m_spWR = Named(new ZqSpinBox(channel), "m_spWR");
  ui_.m_spData = Named(new ZqSpinBox(channel), "m_spData");
  ui_.m_spRD = Named(new ZqSpinBox(channel), "m_spRD");
  channelLayout->addWidget(ui_.m_lbCS, 0, 0);
  channelLayout->addWidget(ui_.m_spCS, 0, 1);
  channelLayout->addWidget(ui_.m_lbWR, 1, 0);
  channelLayout->addWidget(ui_.m_spWR, 1, 1);
  channelLayout->addWidget(ui_.m_lbData, 2, 0);
  channelLayout->addWidget(ui_.m_spData, 2, 1);
  channelLayout->addWidget(ui_.m_ckRD, 3, 0);
  channelLayout->addWidget(ui_.m_spRD, 3, 1);
  parametersLayout->addWidget(channel, 1, 0);

  auto* application = Named(new QGroupBox(tr("Application"), parameters), "groupBox");
  auto* applicationLayout = new QGridLayout(application);
  ui_.m_rbLED = Named(new QRadioButton(tr("LED Drive IC"), application), "m_rbLED");
  ui_.m_rbLCD = Named(new QRadioButton(tr("LCD Drive IC"), application), "m_rbLCD");
  ui_.m_rbEEPROM = Named(new QRadioButton(tr("EEPROM"), application), "m_rbEEPROM");
  ui_.m_cbLCD = Named(new QComboBox(application), "m_cbLCD");
  for (const char* name : holtek::kLcdChipNames) ui_.m_cbLCD->addItem(name);
  ui_.m_cbEEPROM = Named(new QComboBox(application), "m_cbEEPROM");
  ui_.m_cbEEPROM->addItems({"HT93LC46", "HT93LC66"});
  ui_.m_cbMode = Named(new QComboBox(application), "m_cbMode");
  ui_.m_cbMode->addItems({"x8", "x16"});
  applicationLayout->addWidget(ui_.m_rbLED, 0, 0);
  applicationLayout->addWidget(ui_.m_rbLCD, 1, 0);
  applicationLayout->addWidget(ui_.m_cbLCD, 1, 1, 1, 2);
  applicationLayout->addWidget(ui_.m_rbEEPROM, 2, 0);
  applicationLayout->addWidget(ui_.m_cbEEPROM, 2, 1);
  applicationLayout->addWidget(ui_.m_cbMode, 2, 2);
  parametersLayout->addWidget(application, 1, 1);

  auto* latch = Named(new QGroupBox(tr("Latch"), parameters), "groupBox_2");
  auto* latchLayout = new QHBoxLayout(latch);
  auto* chipSelect = Named(new QGroupBox(tr("Chip Select Edge"), latch), "groupBox_4");
  auto* chipSelectLayout = new QVBoxLayout(chipSelect);
  ui_.m_rbHigh = Named(new QRadioButton(tr("Active High"), chipSelect), "m_rbHigh");
  ui_.m_rbLow = Named(new QRadioButton(tr("Active Low"), chipSelect), "m_rbLow");
  chipSelectLayout->addWidget(ui_.m_rbHigh);
  chipSelectLayout->addWidget(ui_.m_rbLow);
  auto* dataEdge = Named(new QGroupBox(tr("Data Edge"), latch), "groupBox_5");
  auto* dataEdgeLayout = new QVBoxLayout(dataEdge);
  ui_.m_rbRising = Named(new QRadioButton(tr("Rising"), dataEdge), "m_rbRising");
  ui_.m_rbFalling = Named(new QRadioButton(tr("Falling"), dataEdge), "m_rbFalling");
  dataEdgeLayout->addWidget(ui_.m_rbRising);
  dataEdgeLayout->addWidget(ui_.m_rbFalling);
  latchLayout->addWidget(chipSelect);
  latchLayout->addWidget(dataEdge);
  parametersLayout->addWidget(latch, 2, 0, 1, 2);

  auto* colour = Named(new QGroupBox(tr("Color"), this), "gbColor");
  auto* colourLayout = new QGridLayout(colour);
  colourLayout->addWidget(MakePicture(":/image/ZqCommon/bmpColor.png", colour), 0, 0, 1, 6);
  struct Picker {
    ZqFieldColorPicker** picker;
    const char* name;
    const char* label;
    const char* text;
  };
  const Picker pickers[] = {{&ui_.m_cbClrOp, "m_cbClrOp", "lbLead", "OPERATION"},
                            {&ui_.m_cbClrAddr, "m_cbClrAddr", "label_5", "ADDRESS"},
                            {&ui_.m_cbClrCmd, "m_cbClrCmd", "label_6", "COMMAND"},
                            {&ui_.m_cbClrData, "m_cbClrData", "label_10", "DATA"},
                            {&ui_.m_cbClrStart, "m_cbClrStart", "label_11", "START"}};
  int k = 0;
  for (const Picker& p : pickers) {
    *p.picker = Named(new ZqFieldColorPicker(colour), p.name);
    colourLayout->addWidget(Named(new QLabel(tr(p.text), colour), p.label), 1 + k / 3, 2 * (k % 3));
    colourLayout->addWidget(*p.picker, 1 + k / 3, 2 * (k % 3) + 1);
    ++k;
  }
  top->addWidget(colour);

  auto* range = Named(new QGroupBox(tr("Range"), this), "gbRange");
  auto* rangeLayout = new QGridLayout(range);
  ui_.m_cbBegin = Named(new ZqRangeCtrl(range), "m_cbBegin");
  ui_.m_cbEnd = Named(new ZqRangeCtrl(range), "m_cbEnd");
  rangeLayout->addWidget(MakePicture(":/image/ZqCommon/bmpRange.png", range), 0, 0);
  rangeLayout->addWidget(Named(new QLabel(tr("Decode Range"), range), "lbDecode"), 0, 1, 1, 3);
  rangeLayout->addWidget(Named(new QLabel(tr("From"), range), "m_STSTART"), 1, 0);
  rangeLayout->addWidget(ui_.m_cbBegin, 1, 1);
  rangeLayout->addWidget(Named(new QLabel(tr("To"), range), "m_STEND"), 1, 2);
  rangeLayout->addWidget(ui_.m_cbEnd, 1, 3);
  top->addWidget(range);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ui_.m_bnDefault = Named(MakeButton(tr("Default"), ":/icon/res/XWT_BTN_DEFAULT.png", this), "m_bnDefault");
  ui_.m_bnOK = Named(MakeButton(tr("OK"), ":/icon/res/XWT_BTN_OK.png", this), "m_bnOK");
  ui_.m_bnCancel = Named(MakeButton(tr("Cancel"), ":/icon/res/XWT_BTN_CANCEL.png", this), "m_bnCancel");
  ui_.m_bnOK->setDefault(true);
  buttons->addWidget(ui_.m_bnDefault);
  buttons->addWidget(ui_.m_bnOK);
  buttons->addWidget(ui_.m_bnCancel);
  top->addLayout(buttons);
}

bool Wire3DlgQt::LoadFromConfig() {
  // A host that gives no channel count would leave the range 0..0: the
  // channel map's 128 channels are offered then, and a channel already set
  // always stays reachable.
  const int channels = cfg_->deviceChannelCount > 0 ? cfg_->deviceChannelCount : 128;
  int highest = std::max(channels - 1, 3);
  for (int line = 0; line < 4; ++line) highest = std::max(highest, Channel(cfg_, line));
  for (ZqSpinBox* spin : {ui_.m_spCS, ui_.m_spWR, ui_.m_spData, ui_.m_spRD}) {
    spin->ApplyDisplayFlags(cfg_);
    spin->setRange(0, std::min(highest, 127));
  }
  for (ZqFieldColorPicker* picker :
       {ui_.m_cbClrOp, ui_.m_cbClrAddr, ui_.m_cbClrCmd, ui_.m_cbClrData, ui_.m_cbClrStart})
    picker->FillColors();
  ui_.m_cbBegin->FillItems(true);
  ui_.m_cbEnd->FillItems(false);

  if (cfg_->optionBits & kOptStored) {
    LoadControls(*cfg_);
  } else {
    // Settings never stored show the defaults; the record learns them only
    // when OK is pressed.
    _PLUGINCFG defaults = *cfg_;
    WriteDefaults(&defaults);
    LoadControls(defaults);
  }
  return true;
}

void Wire3DlgQt::LoadControls(const _PLUGINCFG& cfg) {
  ui_.m_spCS->setValue(Channel(&cfg, 0));
  ui_.m_spWR->setValue(Channel(&cfg, 1));
  ui_.m_spData->setValue(Channel(&cfg, 2));
  ui_.m_spRD->setValue(Channel(&cfg, 3));
  ui_.m_cbClrOp->setCurrentIndex(ColourIndex(&cfg, kColOperation));
  ui_.m_cbClrAddr->setCurrentIndex(ColourIndex(&cfg, kColAddress));
  ui_.m_cbClrCmd->setCurrentIndex(ColourIndex(&cfg, kColCommand));
  ui_.m_cbClrData->setCurrentIndex(ColourIndex(&cfg, kColData));
  ui_.m_cbClrStart->setCurrentIndex(ColourIndex(&cfg, kColStart));
  const uint32_t app = AppWord(&cfg);
  ui_.m_cbBegin->setCurrentIndex(std::min<int>(app & 0xF, 6));
  ui_.m_cbEnd->setCurrentIndex(std::min<int>((app >> 4) & 0xF, 6));
  const uint32_t latch = LatchWord(&cfg);
  ui_.m_ckRD->setChecked(latch & kLatchRd);
  ui_.m_rbHigh->setChecked(latch & kLatchHigh);
  ui_.m_rbLow->setChecked(latch & kLatchLow);
  ui_.m_rbRising->setChecked(latch & kLatchRising);
  ui_.m_rbFalling->setChecked(latch & kLatchFalling);
  ui_.m_rbLED->setChecked(app & kAppLed);
  ui_.m_rbLCD->setChecked(app & kAppLcd);
  ui_.m_rbEEPROM->setChecked(app & kAppEeprom);
  // Indices the lists do not hold are left unselected.
  const int lcdChip = int((app >> 14) & 0xF), eepromChip = int((app >> 18) & 0xF);
  const int organisation = int((ColourWord(&cfg) >> 16) & 0xF);
  ui_.m_cbLCD->setCurrentIndex(lcdChip < ui_.m_cbLCD->count() ? lcdChip : -1);
  ui_.m_cbEEPROM->setCurrentIndex(eepromChip < ui_.m_cbEEPROM->count() ? eepromChip : -1);
  ui_.m_cbMode->setCurrentIndex(organisation < ui_.m_cbMode->count() ? organisation : -1);
  ui_.m_spRD->setEnabled(ui_.m_ckRD->isChecked());
  // The stored chip-select level stays; only a record that holds none gets
  // the family's level.
  ApplyApplication(!(latch & (kLatchHigh | kLatchLow)));
}

void Wire3DlgQt::ApplyApplication(bool chipSelectToo) {
  const bool eeprom = ui_.m_rbEEPROM->isChecked();
  const bool lcd = ui_.m_rbLCD->isChecked();
  if (!eeprom && !lcd && !ui_.m_rbLED->isChecked()) return;
  if (chipSelectToo) (eeprom ? ui_.m_rbHigh : ui_.m_rbLow)->setChecked(true);
  ui_.m_cbLCD->setEnabled(lcd);
  ui_.m_cbEEPROM->setEnabled(eeprom);
  ui_.m_cbMode->setEnabled(eeprom);
  ui_.m_cbClrStart->setEnabled(eeprom);
  ui_.m_lbWR->setText(eeprom ? tr("SK") : tr("WR"));
  ui_.m_ckRD->setText(eeprom ? tr("DO") : tr("RD"));
  ui_.m_lbData->setText(eeprom ? tr("DI") : tr("DATA"));
}

void Wire3DlgQt::on_m_ckRD_clicked() { ui_.m_spRD->setEnabled(ui_.m_ckRD->isChecked()); }

void Wire3DlgQt::on_m_rbLED_clicked() {
  if (ui_.m_rbLED->isChecked()) ApplyApplication(true);
}

void Wire3DlgQt::on_m_rbLCD_clicked() {
  if (ui_.m_rbLCD->isChecked()) ApplyApplication(true);
}

void Wire3DlgQt::on_m_rbEEPROM_clicked() {
  if (ui_.m_rbEEPROM->isChecked()) ApplyApplication(true);
}

void Wire3DlgQt::on_m_bnDefault_clicked() {
  _PLUGINCFG defaults = *cfg_;
  WriteDefaults(&defaults);
  LoadControls(defaults);
}

void Wire3DlgQt::StoreToConfig() {
  auto index = [](QComboBox* box) { return uint32_t(std::max(0, box->currentIndex()) & 0xF); };
  SetChannel(cfg_, 0, ui_.m_spCS->value());
  SetChannel(cfg_, 1, ui_.m_spWR->value());
  SetChannel(cfg_, 2, ui_.m_spData->value());
  SetChannel(cfg_, 3, ui_.m_spRD->value());
  uint32_t app = index(ui_.m_cbBegin) | index(ui_.m_cbEnd) << 4;
  if (ui_.m_rbLED->isChecked()) app |= kAppLed;
  if (ui_.m_rbLCD->isChecked()) app |= kAppLcd;
  if (ui_.m_rbEEPROM->isChecked()) app |= kAppEeprom;
  app |= index(ui_.m_cbLCD) << 14 | index(ui_.m_cbEEPROM) << 18;
  uint32_t latch = 0;
  if (ui_.m_rbHigh->isChecked()) latch |= kLatchHigh;
  if (ui_.m_rbLow->isChecked()) latch |= kLatchLow;
  if (ui_.m_rbRising->isChecked()) latch |= kLatchRising;
  if (ui_.m_rbFalling->isChecked()) latch |= kLatchFalling;
  if (ui_.m_ckRD->isChecked()) latch |= kLatchRd;
  const uint32_t colours = index(ui_.m_cbClrOp) | index(ui_.m_cbClrAddr) << 4 | index(ui_.m_cbClrCmd) << 8 |
                           index(ui_.m_cbClrData) << 12 | index(ui_.m_cbMode) << 16 |
                           index(ui_.m_cbClrStart) << 20;
  SetSettingWord(cfg_, 1688, app);
  SetSettingWord(cfg_, 1692, colours);
  SetSettingWord(cfg_, 1696, latch);
  cfg_->optionBits = uint16_t(kOptStored | (ui_.m_ckRD->isChecked() ? kOptRdUsed : 0));
  cfg_->channelsInUse = ui_.m_ckRD->isChecked() ? 4 : 3;
  cfg_->dialogResult = 1;
}

void Wire3DlgQt::CancelToConfig() { cfg_->dialogResult = 2; }

void Wire3DlgQt::on_m_bnOK_clicked() {
  StoreToConfig();
  accept();
}

void Wire3DlgQt::on_m_bnCancel_clicked() {
  CancelToConfig();
  reject();
}
