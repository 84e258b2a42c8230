#include "MicrowireDlgQt.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "MicrowireChipSets.h"
#include "MicrowireSettings.h"
#include "ZqFieldColorPicker.h"
#include "ZqRangeCtrl.h"
#include "ZqSpinBox.h"

using namespace microwire;

namespace {

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

const int kDefaultColourIndexes[7] = {4, 6, 3, 5, 10, 12, 0};

}  // namespace

void ShowMicrowireSettingsDialog(_PLUGINCFG* cfg) {
  // Without a Qt application no dialog can be shown: the settings stay and
  // the answer is Cancel.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    cfg->dialogResult = 2;
    return;
  }
  MicrowireDlgQt dialog(nullptr, cfg);
  dialog.exec();
}

MicrowireDlgQt::MicrowireDlgQt(QWidget* parent, _PLUGINCFG* cfg) : cZqDialog(parent), cfg_(cfg) {
  BuildForm();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  LoadLanguage();
  QMetaObject::connectSlotsByName(this);
  InitDialog();
}

void MicrowireDlgQt::BuildForm() {
  setObjectName("MicrowireDlgQt");
  setWindowTitle(tr("Microwire Settings"));
  resize(509, 531);
  auto* top = new QHBoxLayout(this);
  auto* leftColumn = new QVBoxLayout;
  auto* rightColumn = new QVBoxLayout;
  top->addLayout(leftColumn);
  top->addLayout(rightColumn);

  auto* channelGroup = Named(new QGroupBox(tr("Channel"), this), "gbChannel");
  auto* channelLayout = new QVBoxLayout(channelGroup);
  channelLayout->addWidget(MakePicture(":/image/ZqCommon/bmpParam.png", channelGroup));
  leftColumn->addWidget(channelGroup);

  auto* lines = Named(new QGroupBox(tr("Channel"), channelGroup), "groupBox");
  auto* linesLayout = new QGridLayout(lines);
  struct Line {
    ZqSpinBox** spin;
    const char* name;
    const char* label;
    const char* text;
  };
  const Line lineSpecs[] = {{&ui_.m_spCS, "m_spCS", "label", "Chip Select Channel (CS)"},
                            {&ui_.m_spClk, "m_spClk", "label_11", "Clock Channel (SK)"},
                            {&ui_.m_spDI, "m_spDI", "label_12", "Data In Channel (DI)"},
                            {&ui_.m_spDO, "m_spDO", "label_13", "Data Out Channel (DO)"}};
  int row = 0;
  for (const Line& l : lineSpecs) {
    *l.spin = Named(new ZqSpinBox(lines), l.name);
    linesLayout->addWidget(Named(new QLabel(tr(l.text), lines), l.label), row, 0);
    linesLayout->addWidget(*l.spin, row, 1);
    ++row;
  }
  channelLayout->addWidget(lines);

  auto* chips = Named(new QGroupBox(tr("EEPROMs"), channelGroup), "groupBox_3");
  auto* chipsLayout = new QVBoxLayout(chips);
  ui_.m_cbChipSet = Named(new QComboBox(chips), "m_cbChipSet");
  chipsLayout->addWidget(ui_.m_cbChipSet);
  channelLayout->addWidget(chips);

  auto* data = Named(new QGroupBox(tr("Data"), channelGroup), "groupBox_2");
  auto* dataLayout = new QHBoxLayout(data);
  auto pair = [&](const char* groupName, const char* title, QRadioButton** first, const char* firstName,
                  const char* firstText, QRadioButton** second, const char* secondName,
                  const char* secondText) {
    auto* group = Named(new QGroupBox(tr(title), data), groupName);
    auto* layout = new QVBoxLayout(group);
    *first = Named(new QRadioButton(tr(firstText), group), firstName);
    *second = Named(new QRadioButton(tr(secondText), group), secondName);
    layout->addWidget(*first);
    layout->addWidget(*second);
    dataLayout->addWidget(group);
  };
  pair("groupBox_5", "Chip Select Edge", &ui_.m_rbCSHigh, "m_rbCSHigh", "Activate High", &ui_.m_rbCSLow,
       "m_rbCSLow", "Activate Low");
  pair("groupBox_6", "Data Edge (DI)", &ui_.m_rbDIRising, "m_rbDIRising", "Rising", &ui_.m_rbDIFalling,
       "m_rbDIFalling", "Falling");
  pair("groupBox_7", "Data Edge (DO)", &ui_.m_rbDORising, "m_rbDORising", "Rising", &ui_.m_rbDOFalling,
       "m_rbDOFalling", "Falling");
  channelLayout->addWidget(data);

  auto* report = Named(new QGroupBox(tr("Report"), channelGroup), "groupBox_4");
  auto* reportLayout = new QHBoxLayout(report);
  reportLayout->addWidget(Named(new QLabel(tr("Show Data in Report"), report), "label_18"));
  ui_.m_cbRptFrmt = Named(new QComboBox(report), "m_cbRptFrmt");
  ui_.m_cbRptFrmt->addItems({tr("8 Columns"), tr("16 Columns")});
  reportLayout->addWidget(ui_.m_cbRptFrmt);
  channelLayout->addWidget(report);

  auto* colourGroup = Named(new QGroupBox(tr("Color"), this), "gbColor");
  auto* colourLayout = new QGridLayout(colourGroup);
  colourLayout->addWidget(Named(MakePicture(":/image/ZqCommon/bmpColor.png", colourGroup), "label_2"), 0, 0,
                          1, 2);
  struct Picker {
    int slot;  // in the colour word
    const char* name;
    const char* label;
    const char* text;
  };
  const Picker pickers[] = {{0, "m_cbClrEnable", "label_4", "ERASE / WRITE ENABLE"},
                            {3, "m_cbClrDisable", "label_5", "ERASE / WRITE DISABLE"},
                            {4, "m_cbClrErase", "label_6", "ERASE"},
                            {1, "m_cbClrWr", "label_7", "WRITE"},
                            {2, "m_cbClrRd", "label_8", "READ"},
                            {5, "m_cbClrEraseAll", "label_9", "ERASE ALL"},
                            {6, "m_cbClrWrAll", "label_10", "WRITE ALL"}};
  row = 1;
  for (const Picker& p : pickers) {
    ui_.colours[p.slot] = Named(new ZqFieldColorPicker(colourGroup), p.name);
    colourLayout->addWidget(Named(new QLabel(tr(p.text), colourGroup), p.label), row, 0);
    colourLayout->addWidget(ui_.colours[p.slot], row, 1);
    ++row;
  }
  rightColumn->addWidget(colourGroup);

  auto* range = Named(new QGroupBox(tr("Range"), this), "gbRange");
  auto* rangeLayout = new QGridLayout(range);
  ui_.m_cbBegin = Named(new ZqRangeCtrl(range), "m_cbBegin");
  ui_.m_cbEnd = Named(new ZqRangeCtrl(range), "m_cbEnd");
  rangeLayout->addWidget(Named(MakePicture(":/image/ZqCommon/bmpRange.png", range), "label_14"), 0, 0);
  rangeLayout->addWidget(Named(new QLabel(tr("Decode Range"), range), "lbDecode"), 0, 1);
  rangeLayout->addWidget(Named(new QLabel(tr("From"), range), "m_STSTART"), 1, 0);
  rangeLayout->addWidget(ui_.m_cbBegin, 1, 1);
  rangeLayout->addWidget(Named(new QLabel(tr("To"), range), "m_STEND"), 2, 0);
  rangeLayout->addWidget(ui_.m_cbEnd, 2, 1);
  rightColumn->addWidget(range);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ui_.m_bnDefault = Named(MakeButton(tr("Default"), ":/icon/res/XWT_BTN_DEFAULT.png", this), "m_bnDefault");
  ui_.m_bnOK = Named(MakeButton(tr("OK"), ":/icon/res/XWT_BTN_OK.png", this), "m_bnOK");
  ui_.m_bnCancel = Named(MakeButton(tr("Cancel"), ":/icon/res/XWT_BTN_CANCEL.png", this), "m_bnCancel");
  ui_.m_bnOK->setIconSize(QSize(12, 12));
  ui_.m_bnCancel->setIconSize(QSize(12, 12));
  ui_.m_bnOK->setDefault(true);
  buttons->addWidget(ui_.m_bnDefault);
  buttons->addWidget(ui_.m_bnOK);
  buttons->addWidget(ui_.m_bnCancel);
  rightColumn->addStretch();
  rightColumn->addLayout(buttons);
}

void MicrowireDlgQt::InitDialog() {
  const int channels = cfg_->deviceChannelCount > 0 ? std::min(cfg_->deviceChannelCount, 128) : 128;
  for (ZqSpinBox* spin : {ui_.m_spCS, ui_.m_spClk, ui_.m_spDI, ui_.m_spDO}) {
    spin->ApplyDisplayFlags(cfg_);
    spin->setRange(0, channels - 1);
  }
  for (ZqFieldColorPicker* picker : ui_.colours) picker->FillColors();
  ui_.m_cbBegin->FillItems(true);
  ui_.m_cbEnd->FillItems(false);
  ui_.m_cbChipSet->clear();
  for (int k = 0; k < ChipSetCount(); ++k) {
    const MicrowireChipSet& chip = MicrowireChipSets[k];
    ui_.m_cbChipSet->addItem(QString("%1, %2 Bits").arg(chip.name).arg(chip.dataBits), chip.id);
  }
  ui_.m_cbChipSet->model()->sort(0);

  const uint16_t flags = cfg_->optionBits;
  if (!(flags & kFlagsPresent)) {
    SetDefaults();
    return;
  }
  for (int line = 0; line < 4; ++line) {
    ZqSpinBox* spin[4] = {ui_.m_spCS, ui_.m_spClk, ui_.m_spDI, ui_.m_spDO};
    spin[line]->setValue(Channel(cfg_, line));
  }
  const uint32_t word = SettingsWord(cfg_);
  ui_.m_cbBegin->setCurrentIndex(std::min<int>(word & 0xF, 6));
  ui_.m_cbEnd->setCurrentIndex(std::min<int>((word >> 4) & 0xF, 6));
  for (int c = 0; c < 7; ++c) ui_.colours[c]->setCurrentIndex(ColourIndex(cfg_, Colour(c)));
  ui_.m_cbRptFrmt->setCurrentIndex(((word >> 8) & 0xF) ? 1 : 0);
  const int version = flags & kFlagsLayoutMask;
  if (version > 2) return;
  const uint32_t upgraded = UpgradedSettings(cfg_);
  const int id = int((upgraded & kChipSetMask) >> kChipSetShift);
  // An id no item carries leaves the list without a selection.
  ui_.m_cbChipSet->setCurrentIndex(ui_.m_cbChipSet->findData(id));
  (upgraded & kCsActiveHigh ? ui_.m_rbCSHigh : ui_.m_rbCSLow)->setChecked(true);
  (upgraded & kDiRising ? ui_.m_rbDIRising : ui_.m_rbDIFalling)->setChecked(true);
  (upgraded & kDoRising ? ui_.m_rbDORising : ui_.m_rbDOFalling)->setChecked(true);
}

void MicrowireDlgQt::SetDefaults() {
  ui_.m_spCS->setValue(0);
  ui_.m_spClk->setValue(1);
  ui_.m_spDI->setValue(2);
  ui_.m_spDO->setValue(3);
  ui_.m_cbBegin->setCurrentIndex(0);
  ui_.m_cbEnd->setCurrentIndex(0);
  ui_.m_cbChipSet->setCurrentIndex(0);
  ui_.m_rbCSHigh->setChecked(true);
  ui_.m_rbDIRising->setChecked(true);
  ui_.m_rbDORising->setChecked(true);
  ui_.m_cbRptFrmt->setCurrentIndex(0);
  for (int c = 0; c < 7; ++c) ui_.colours[c]->setCurrentIndex(kDefaultColourIndexes[c]);
}

void MicrowireDlgQt::SaveAndAccept() {
  cfg_->optionBits = 0;
  SetSettingsWord(cfg_, 0);
  SetColourWord(cfg_, 0);
  cfg_->settings[1].first = 0;
  SetChannel(cfg_, 0, ui_.m_spCS->value());
  SetChannel(cfg_, 1, ui_.m_spClk->value());
  SetChannel(cfg_, 2, ui_.m_spDI->value());
  SetChannel(cfg_, 3, ui_.m_spDO->value());
  uint32_t colours = 0;
  for (int c = 0; c < 7; ++c)
    colours |= uint32_t(std::max(0, ui_.colours[c]->currentIndex()) & 0xF) << (4 * c);
  SetColourWord(cfg_, colours);
  auto index = [](QComboBox* box) { return uint32_t(std::max(0, box->currentIndex())); };
  const int chipItem = ui_.m_cbChipSet->currentIndex();
  const uint32_t chipId = chipItem < 0 ? 0 : uint32_t(ui_.m_cbChipSet->itemData(chipItem).toInt()) & 0xFF;
  uint32_t word = (index(ui_.m_cbBegin) & 0xF) | (index(ui_.m_cbEnd) & 0xF) << 4;
  word |= chipId << kChipSetShift;
  if (ui_.m_rbCSHigh->isChecked()) word |= kCsActiveHigh;
  if (ui_.m_rbDIRising->isChecked()) word |= kDiRising;
  if (ui_.m_rbDORising->isChecked()) word |= kDoRising;
  word |= (index(ui_.m_cbRptFrmt) & 0xF) << 8;
  SetSettingsWord(cfg_, word);
  cfg_->optionBits = kFlagsCurrent;
  cfg_->dialogResult = 1;
  accept();
}

void MicrowireDlgQt::CancelAndReject() {
  cfg_->dialogResult = 2;
  reject();
}

void MicrowireDlgQt::on_m_bnDefault_clicked() { SetDefaults(); }
void MicrowireDlgQt::on_m_bnOK_clicked() { SaveAndAccept(); }
void MicrowireDlgQt::on_m_bnCancel_clicked() { CancelAndReject(); }

void MicrowireDlgQt::on_m_cbChipSet_currentIndexChanged(int) {
  ui_.m_rbCSHigh->setChecked(true);
  ui_.m_rbDIRising->setChecked(true);
  ui_.m_rbDOFalling->setChecked(true);
}
