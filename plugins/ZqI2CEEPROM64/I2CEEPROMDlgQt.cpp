#include "I2CEEPROMDlgQt.h"

#include <QApplication>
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

#include "EepromSettings.h"
#include "ZqFieldColorPicker.h"
#include "ZqRangeCtrl.h"
#include "ZqSpinBox.h"

namespace {

using namespace i2ceeprom;

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

struct PickerInfo {
  const char* label;
  const char* picker;
  const char* text;
  int byDefault;
};
// In colour order: nibbles 0-7 of +1692, then 0-4 of +1696.
const PickerInfo kPickers[I2CEEPROMDlgQt::kColourCount] = {
    {"label_4", "m_cbClrStart", "Start", 6},
    {"label_5", "m_cbClrCtrl", "Control", 1},
    {"label_6", "m_cbClrAddr", "Address", 2},
    {"label_7", "m_cbClrRd", "Read", 3},
    {"label_8", "m_cbClrWr", "Write", 4},
    {"label_9", "m_cbClrACK", "ACK", 5},
    {"label_10", "m_cbClrNACK", "NACK", 8},
    {"label_11", "m_cbClrChip", "Chip", 9},
    {"label_12", "m_cbClrOutputEnable", "Output Enable", 11},
    {"label_13", "m_cbClrDevId", "Device ID", 10},
    {"label_15", "m_cbClrCmdSel", "Command Select", 12},
    {"label_16", "m_cbClrData", "Data", 13},
    {"label_17", "m_cbClrStop", "Stop", 6},
};

}  // namespace

void ShowEepromSettingsDialog(_PLUGINCFG* cfg) {
  // A host without a Qt application cannot show a dialog: the settings stay
  // and the answer is Cancel.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    cfg->dialogResult = 2;
    return;
  }
  I2CEEPROMDlgQt dialog(nullptr, cfg);
  dialog.exec();
}

I2CEEPROMDlgQt::I2CEEPROMDlgQt(QWidget* parent, _PLUGINCFG* cfg) : cZqDialog(parent), cfg_(cfg) {
  BuildForm();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  LoadLanguage();
  LoadFromConfig();
  QMetaObject::connectSlotsByName(this);
}

void I2CEEPROMDlgQt::BuildForm() {
  setWindowTitle(tr("I2C(EEPROM 24 Series) Settings"));
  resize(627, 454);
  auto* top = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  top->addLayout(columns);

  auto* parameters = Named(new QGroupBox(tr("Parameters"), this), "groupBox_3");
  auto* parametersLayout = new QVBoxLayout(parameters);
  parametersLayout->addWidget(MakePicture(":/image/ZqCommon/bmpParam.png", parameters));
  columns->addWidget(parameters);

  auto* channel = Named(new QGroupBox(tr("Channel"), parameters), "groupBox");
  auto* channelLayout = new QGridLayout(channel);
  ui_.m_spClk = Named(new ZqSpinBox(channel), "m_spClk");
  ui_.m_spData = Named(new ZqSpinBox(channel), "m_spData");
  channelLayout->addWidget(Named(new QLabel(tr("Clock Channel (SCL)"), channel), "label_18"), 0, 0);
  channelLayout->addWidget(ui_.m_spClk, 0, 1);
  channelLayout->addWidget(Named(new QLabel(tr("Data Channel (SDA)"), channel), "label"), 1, 0);
  channelLayout->addWidget(ui_.m_spData, 1, 1);
  parametersLayout->addWidget(channel);

  auto* address = Named(new QGroupBox(tr("Device Address"), parameters), "groupBox_2");
  auto* addressLayout = new QVBoxLayout(address);
  ui_.m_rbCtrlCode = Named(new QRadioButton(tr("Control Code"), address), "m_rbCtrlCode");
  ui_.m_rb7Bit = Named(new QRadioButton(tr("7-bit Addressing"), address), "m_rb7Bit");
  ui_.m_rb8Bit =
      Named(new QRadioButton(tr("8-bit Addressing (Include R / W in Address)"), address), "m_rb8Bit");
  addressLayout->addWidget(ui_.m_rbCtrlCode);
  addressLayout->addWidget(ui_.m_rb7Bit);
  addressLayout->addWidget(ui_.m_rb8Bit);
  parametersLayout->addWidget(address);

  auto* word = Named(new QGroupBox(tr("Word Address"), parameters), "groupBox_4");
  auto* wordLayout = new QGridLayout(word);
  ui_.m_cbAddrWidth = Named(new QComboBox(word), "m_cbAddrWidth");
  ui_.m_cbAddrWidth->addItems({"4", "7", "8", "12", "13", "14", "15", "16"});
  ui_.m_ckTextChk = Named(new QCheckBox(tr("24LCS61 / 24LCS62"), word), "m_ckTextChk");
  wordLayout->addWidget(Named(new QLabel(tr("Address Width"), word), "label_19"), 0, 0);
  wordLayout->addWidget(ui_.m_cbAddrWidth, 0, 1);
  wordLayout->addWidget(ui_.m_ckTextChk, 1, 0, 1, 2);
  parametersLayout->addWidget(word);

  ui_.m_ckIgnoreGlitch = Named(new QCheckBox(tr("Ignore Glitch"), parameters), "m_ckIgnoreGlitch");
  parametersLayout->addWidget(ui_.m_ckIgnoreGlitch);
  parametersLayout->addStretch();

  auto* right = new QVBoxLayout;
  columns->addLayout(right);
  auto* colour = Named(new QGroupBox(tr("Color"), this), "gbColor");
  auto* colourLayout = new QGridLayout(colour);
  colourLayout->addWidget(MakePicture(":/image/ZqCommon/bmpColor.png", colour), 0, 0, 1, 4);
  for (int k = 0; k < kColourCount; ++k) {
    // Start .. chip in the first label-picker column, the rest in the second.
    const int row = 1 + (k < 8 ? k : k - 8);
    const int column = k < 8 ? 0 : 2;
    ui_.colours[k] = Named(new ZqFieldColorPicker(colour), kPickers[k].picker);
    colourLayout->addWidget(Named(new QLabel(tr(kPickers[k].text), colour), kPickers[k].label), row, column);
    colourLayout->addWidget(ui_.colours[k], row, column + 1);
  }
  right->addWidget(colour);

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
  right->addWidget(range);
  right->addStretch();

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

bool I2CEEPROMDlgQt::LoadFromConfig() {
  // A host that gives no channel count would leave the range 0..0: the
  // channel map's 128 channels are offered then, and a channel already set
  // always stays reachable.
  const int channels = cfg_->deviceChannelCount > 0 ? cfg_->deviceChannelCount : 128;
  const int highest = std::max({channels - 1, SclChannel(cfg_), SdaChannel(cfg_), 1});
  for (ZqSpinBox* spin : {ui_.m_spClk, ui_.m_spData}) {
    spin->ApplyDisplayFlags(cfg_);
    spin->setRange(0, std::min(highest, 127));
  }
  for (ZqFieldColorPicker* picker : ui_.colours) picker->FillColors();
  ui_.m_cbBegin->FillItems(true);
  ui_.m_cbEnd->FillItems(false);

  ui_.m_spClk->setValue(SclChannel(cfg_));
  ui_.m_spData->setValue(SdaChannel(cfg_));
  const uint32_t range = RangeWord(cfg_);
  ui_.m_cbBegin->setCurrentIndex(std::min<int>(range & 0xF, 6));
  ui_.m_cbEnd->setCurrentIndex(std::min<int>((range >> 4) & 0xF, 6));

  // Settings never stored mean control-code addressing; the record learns
  // it only when OK is pressed.
  const uint16_t options = EffectiveOptions(cfg_);
  if (options & kOptControlCode)
    ui_.m_rbCtrlCode->setChecked(true);
  else if (options & kOpt7Bit)
    ui_.m_rb7Bit->setChecked(true);
  else if (options & kOpt8Bit)
    ui_.m_rb8Bit->setChecked(true);
  if (ui_.m_rbCtrlCode->isChecked()) ui_.m_ckTextChk->setEnabled(true);
  on_m_rb7Bit_clicked();
  on_m_rb8Bit_clicked();

  // Widths the combo box cannot show are left unselected; OK then stores 0.
  ui_.m_cbAddrWidth->setCurrentIndex(WidthIndex(cfg_) < 8 ? WidthIndex(cfg_) : -1);
  ui_.m_ckTextChk->setChecked(cfg_->optionBits & kOpt24LCS);
  ApplyWidthRule();
  ui_.m_ckIgnoreGlitch->setChecked(GlitchFilterOn(cfg_));
  for (int k = 0; k < kColourCount; ++k) ui_.colours[k]->setCurrentIndex(ColourIndex(cfg_, k));
  return true;
}

void I2CEEPROMDlgQt::ApplyWidthRule() {
  // The 24LCS61/62 commands have no word-address width.
  ui_.m_cbAddrWidth->setEnabled(!ui_.m_ckTextChk->isChecked());
}

void I2CEEPROMDlgQt::on_m_rbCtrlCode_clicked() {
  if (ui_.m_rbCtrlCode->isChecked()) ui_.m_ckTextChk->setEnabled(true);
}

void I2CEEPROMDlgQt::on_m_rb7Bit_clicked() {
  if (ui_.m_rb7Bit->isChecked()) {
    ui_.m_ckTextChk->setChecked(false);
    ui_.m_ckTextChk->setEnabled(false);
  }
  ApplyWidthRule();
}

void I2CEEPROMDlgQt::on_m_rb8Bit_clicked() {
  if (ui_.m_rb8Bit->isChecked()) {
    ui_.m_ckTextChk->setChecked(false);
    ui_.m_ckTextChk->setEnabled(false);
  }
  ApplyWidthRule();
}

void I2CEEPROMDlgQt::on_m_ckTextChk_clicked() { ApplyWidthRule(); }

void I2CEEPROMDlgQt::SetDefaults() {
  ui_.m_spClk->setValue(0);
  ui_.m_spData->setValue(1);
  ui_.m_rbCtrlCode->setChecked(true);
  ui_.m_ckTextChk->setEnabled(true);
  ui_.m_ckTextChk->setChecked(false);
  ui_.m_cbAddrWidth->setCurrentIndex(2);
  ApplyWidthRule();
  ui_.m_ckIgnoreGlitch->setChecked(true);
  for (int k = 0; k < kColourCount; ++k) ui_.colours[k]->setCurrentIndex(kPickers[k].byDefault);
  ui_.m_cbBegin->setCurrentIndex(0);
  ui_.m_cbEnd->setCurrentIndex(0);
}

void I2CEEPROMDlgQt::on_m_bnDefault_clicked() { SetDefaults(); }

void I2CEEPROMDlgQt::SaveToConfig() {
  uint32_t options = 0, colours0 = 0, colours1 = 0;
  cfg_->channelMap[0].first = ui_.m_spClk->value();
  cfg_->channelMap[0].second = ui_.m_spData->value();
  SetSettingWord(cfg_, 1688,
                 uint32_t(ui_.m_cbBegin->currentIndex() & 0xF) | uint32_t(ui_.m_cbEnd->currentIndex() & 0xF)
                                                                     << 4);
  if (ui_.m_rbCtrlCode->isChecked())
    options |= kOptControlCode;
  else if (ui_.m_rb7Bit->isChecked())
    options |= kOpt7Bit;
  else if (ui_.m_rb8Bit->isChecked())
    options |= kOpt8Bit;
  options |= uint32_t(std::max(0, ui_.m_cbAddrWidth->currentIndex()) & 0xF);
  if (ui_.m_ckTextChk->isChecked()) options |= kOpt24LCS;
  if (ui_.m_ckIgnoreGlitch->isChecked()) colours1 |= 1u << 20;
  for (int k = 0; k < kColourCount; ++k) {
    const uint32_t index = uint32_t(std::max(0, ui_.colours[k]->currentIndex()) & 0xF);
    if (k < 8)
      colours0 |= index << (4 * k);
    else
      colours1 |= index << (4 * (k - 8));
  }
  SetSettingWord(cfg_, 1692, colours0);
  SetSettingWord(cfg_, 1696, colours1);
  cfg_->optionBits = uint16_t(options | kOptValid | kOptStoredByDialog);
  cfg_->dialogResult = 1;
}

void I2CEEPROMDlgQt::CancelToConfig() { cfg_->dialogResult = 2; }

void I2CEEPROMDlgQt::on_m_bnOK_clicked() {
  SaveToConfig();
  accept();
}

void I2CEEPROMDlgQt::on_m_bnCancel_clicked() {
  CancelToConfig();
  reject();
}
