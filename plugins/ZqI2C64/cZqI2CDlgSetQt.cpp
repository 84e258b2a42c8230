#include "cZqI2CDlgSetQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "I2cSettings.h"
#include "ZqFieldColorPicker.h"
#include "ZqRangeCtrl.h"
#include "ZqSpinBox.h"

namespace {

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// Colour pickers in form order and the nibble of +1692 each one edits.
const int kPickerNibble[8] = {4, 5, 0, 1, 2, 6, 3, 7};
const char* const kPickerText[8] = {"Start",     "Repeat Start", "Address",    "Data Write",
                                    "Data Read", "Stop",         "Reserved 1", "Reserved 2"};
const int kPickerDefault[6] = {12, 8, 5, 4, 6, 11};

}  // namespace

void ShowI2cSettingsDialog(_PLUGINCFG* cfg) {
  // A host without a Qt application cannot show a dialog: the settings stay
  // and the answer is Cancel.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    cfg->dialogResult = 2;
    return;
  }
  cZqI2CDlgSetQt dialog(nullptr, cfg);
  dialog.exec();
}

cZqI2CDlgSetQt::cZqI2CDlgSetQt(QWidget* parent, _PLUGINCFG* cfg) : cZqDialog(parent), cfg_(cfg) {
  BuildForm();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  LoadLanguage();
  auto* validator = new QDoubleValidator(0, 1000000, 3, this);
  validator->setNotation(QDoubleValidator::StandardNotation);
  validator->setLocale(QLocale::c());
  ui_.leTimeoutChk->setValidator(validator);
  LoadFromConfig();
  QMetaObject::connectSlotsByName(this);
}

void cZqI2CDlgSetQt::BuildForm() {
  setWindowTitle(tr("I2C Settings"));
  resize(540, 465);
  auto* top = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  top->addLayout(columns);

  auto* settings = Named(new QGroupBox(tr("Settings"), this), "groupBox_3");
  auto* settingsLayout = new QVBoxLayout(settings);
  settingsLayout->addWidget(MakePicture(":/image/ZqCommon/bmpParam.png", settings));
  columns->addWidget(settings);

  auto* channel = Named(new QGroupBox(tr("Channel"), settings), "m_gbChannel");
  auto* channelLayout = new QGridLayout(channel);
  ui_.spSCL = Named(new ZqSpinBox(channel), "spSCL");
  ui_.spSDA = Named(new ZqSpinBox(channel), "spSDA");
  channelLayout->addWidget(Named(new QLabel(tr("Clock Channel (SCL)"), channel), "lbClk"), 0, 0);
  channelLayout->addWidget(ui_.spSCL, 0, 1);
  channelLayout->addWidget(Named(new QLabel(tr("Data Channel (SDA)"), channel), "lbSDA"), 1, 0);
  channelLayout->addWidget(ui_.spSDA, 1, 1);
  settingsLayout->addWidget(channel);

  auto* address = Named(new QGroupBox(tr("Address Mode"), settings), "groupBox_2");
  auto* addressLayout = new QVBoxLayout(address);
  ui_.rb7Bit = Named(new QRadioButton(tr("7-bit Addressing"), address), "rb7Bit");
  ui_.rb8Bit = Named(new QRadioButton(tr("8-bit Addressing (Include R/W in Address)"), address), "rb8Bit");
  ui_.rb10Bit = Named(new QRadioButton(tr("10-bit Addressing"), address), "rb10Bit");
  addressLayout->addWidget(ui_.rb7Bit);
  addressLayout->addWidget(ui_.rb8Bit);
  addressLayout->addWidget(ui_.rb10Bit);
  settingsLayout->addWidget(address);

  auto* report = Named(new QGroupBox(tr("Report"), settings), "groupBox");
  auto* reportLayout = new QGridLayout(report);
  ui_.cbReportSize = Named(new QComboBox(report), "cbReportSize");
  ui_.cbReportSize->addItems({tr("8 Column"), tr("16 Column")});
  ui_.ckShowNack = Named(new QCheckBox(tr("Show NACK"), report), "ckShowNack");
  ui_.ckUnWrap = Named(new QCheckBox(tr("Unwrap the ASCII frame"), report), "ckUnWrap");
  reportLayout->addWidget(Named(new QLabel(tr("Show data in report"), report), "label_2"), 0, 0);
  reportLayout->addWidget(ui_.cbReportSize, 0, 1);
  reportLayout->addWidget(ui_.ckShowNack, 1, 0, 1, 2);
  reportLayout->addWidget(ui_.ckUnWrap, 2, 0, 1, 2);
  settingsLayout->addWidget(report);

  ui_.gbClkStretching = Named(new QGroupBox(tr("Clock Stretching"), settings), "gbClkStretching");
  ui_.gbClkStretching->setCheckable(true);
  ui_.gbClkStretching->setChecked(false);
  auto* stretchLayout = new QHBoxLayout(ui_.gbClkStretching);
  ui_.leTimeoutChk = Named(new QLineEdit(ui_.gbClkStretching), "leTimeoutChk");
  stretchLayout->addWidget(Named(new QLabel(tr("Timeout Check"), ui_.gbClkStretching), "label_3"));
  stretchLayout->addWidget(ui_.leTimeoutChk);
  stretchLayout->addWidget(Named(new QLabel(tr("us"), ui_.gbClkStretching), "label"));
  settingsLayout->addWidget(ui_.gbClkStretching);

  ui_.gbGlitch = Named(new QGroupBox(tr("Ignore Glitch"), settings), "gbGlitch");
  ui_.gbGlitch->setCheckable(true);
  auto* glitchLayout = new QHBoxLayout(ui_.gbGlitch);
  ui_.sbGlitch = Named(new QSpinBox(ui_.gbGlitch), "sbGlitch");
  // The setting holds 2..17 sample points in four bits.
  ui_.sbGlitch->setRange(2, 17);
  glitchLayout->addWidget(Named(new QLabel(tr("Filter pulse with <"), ui_.gbGlitch), "label_4"));
  glitchLayout->addWidget(ui_.sbGlitch);
  glitchLayout->addWidget(Named(new QLabel(tr("sample points"), ui_.gbGlitch), "label_5"));
  settingsLayout->addWidget(ui_.gbGlitch);

  auto* right = new QVBoxLayout;
  columns->addLayout(right);
  auto* colour = Named(new QGroupBox(tr("Color"), this), "groupBox_4");
  auto* colourLayout = new QGridLayout(colour);
  colourLayout->addWidget(MakePicture(":/image/ZqCommon/bmpColor.png", colour), 0, 0, 1, 2);
  for (int i = 0; i < 8; ++i) {
    ui_.lbColor[i] = Named(new QLabel(tr(kPickerText[i]), colour), qPrintable(QString("lbColor_%1").arg(i)));
    ui_.cbColor[i] = Named(new ZqFieldColorPicker(colour), qPrintable(QString("cbColor_%1").arg(i)));
    colourLayout->addWidget(ui_.lbColor[i], i + 1, 0);
    colourLayout->addWidget(ui_.cbColor[i], i + 1, 1);
  }
  right->addWidget(colour);

  auto* range = Named(new QGroupBox(tr("Range"), this), "gbRange");
  auto* rangeLayout = new QGridLayout(range);
  ui_.cbBegin = Named(new ZqRangeCtrl(range), "cbBegin");
  ui_.cbEnd = Named(new ZqRangeCtrl(range), "cbEnd");
  rangeLayout->addWidget(MakePicture(":/image/ZqCommon/bmpRange.png", range), 0, 0);
  rangeLayout->addWidget(Named(new QLabel(tr("Decode Range"), range), "lbDecode"), 0, 1);
  rangeLayout->addWidget(Named(new QLabel(tr("From"), range), "m_STSTART"), 1, 0);
  rangeLayout->addWidget(ui_.cbBegin, 1, 1);
  rangeLayout->addWidget(Named(new QLabel(tr("To"), range), "m_STEND"), 2, 0);
  rangeLayout->addWidget(ui_.cbEnd, 2, 1);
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

int cZqI2CDlgSetQt::LoadFromConfig() {
  for (ZqFieldColorPicker* picker : ui_.cbColor) picker->FillColors();
  // A host that gives no channel count would leave the range 0..0 and OK
  // would move both lines onto channel 0: the channel map's 128 channels
  // are offered then, and a channel already set always stays reachable.
  const int channels = cfg_->deviceChannelCount > 0 ? cfg_->deviceChannelCount : 128;
  const int highest = std::max({channels - 1, i2c::SclChannel(cfg_), i2c::SdaChannel(cfg_), 1});
  for (ZqSpinBox* spin : {ui_.spSCL, ui_.spSDA}) {
    spin->ApplyDisplayFlags(cfg_);
    spin->setRange(0, std::min(highest, 127));
  }
  const uint32_t colours = i2c::ColourWord(cfg_);
  for (int i = 0; i < 6; ++i) ui_.cbColor[i]->setCurrentIndex(int((colours >> (4 * kPickerNibble[i])) & 0xF));
  ui_.cbBegin->FillItems(true);
  ui_.cbEnd->FillItems(false);
  const uint32_t address = i2c::AddressWord(cfg_);
  ui_.cbBegin->setCurrentIndex(std::min<int>(address & 0xF, 6));
  ui_.cbEnd->setCurrentIndex(std::min<int>((address >> 4) & 0xF, 6));
  ui_.spSCL->setValue(i2c::SclChannel(cfg_));
  ui_.spSDA->setValue(i2c::SdaChannel(cfg_));
  const bool stretching = (cfg_->optionBits & i2c::kOptTiming) != 0;
  ui_.gbClkStretching->setChecked(stretching);
  if (stretching) ui_.leTimeoutChk->setText(QString("%1").arg(i2c::TimeoutMicroseconds(cfg_), 0, 'g'));
  ui_.ckShowNack->setChecked(cfg_->optionBits & i2c::kOptShowNack);
  ui_.ckUnWrap->setChecked(cfg_->optionBits & i2c::kOptAscii);
  const uint32_t filter = i2c::FilterWord(cfg_);
  ui_.gbGlitch->setChecked(filter & 1);
  ui_.sbGlitch->setValue(int(filter >> 28) + 2);
  ui_.cbReportSize->setCurrentIndex(((filter >> 8) & 0xF) ? 1 : 0);
  ui_.rb7Bit->setChecked(address & i2c::kAddr7);
  ui_.rb8Bit->setChecked(address & i2c::kAddr8);
  ui_.rb10Bit->setChecked(address & i2c::kAddr10);
  ui_.rb10Bit->hide();
  if (!ui_.rb7Bit->isChecked() && !ui_.rb8Bit->isChecked() && !ui_.rb10Bit->isChecked())
    ui_.rb7Bit->setChecked(true);
  if (!(cfg_->optionBits & i2c::kOptValid)) on_m_bnDefault_clicked();
  for (int i = 6; i < 8; ++i) {
    ui_.lbColor[i]->hide();
    ui_.cbColor[i]->hide();
  }
  return 1;
}

void cZqI2CDlgSetQt::on_m_bnDefault_clicked() {
  ui_.spSCL->setValue(0);
  ui_.spSDA->setValue(1);
  ui_.rb7Bit->setChecked(true);
  ui_.cbReportSize->setCurrentIndex(0);
  ui_.ckShowNack->setChecked(false);
  ui_.ckUnWrap->setChecked(false);
  ui_.gbClkStretching->setChecked(false);
  ui_.leTimeoutChk->clear();
  ui_.gbGlitch->setChecked(true);
  ui_.sbGlitch->setValue(2);
  for (int i = 0; i < 6; ++i) ui_.cbColor[i]->setCurrentIndex(kPickerDefault[i]);
  ui_.cbBegin->setCurrentIndex(0);
  ui_.cbEnd->setCurrentIndex(0);
}

void cZqI2CDlgSetQt::on_gbClkStretching_toggled(bool on) {
  if (on && ui_.leTimeoutChk->text().isEmpty()) ui_.leTimeoutChk->setText("25");
}

void cZqI2CDlgSetQt::on_m_bnOK_clicked() {
  i2c::SetSclChannel(cfg_, ui_.spSCL->value());
  i2c::SetSdaChannel(cfg_, ui_.spSDA->value());
  const uint32_t address =
      (ui_.rb7Bit->isChecked() ? i2c::kAddr7 : 0) | (ui_.rb8Bit->isChecked() ? i2c::kAddr8 : 0) |
      (ui_.rb10Bit->isChecked() ? i2c::kAddr10 : 0) | uint32_t(ui_.cbEnd->currentIndex() & 0xF) << 4 |
      uint32_t(ui_.cbBegin->currentIndex() & 0xF);
  i2c::SetWord(cfg_, 1688, address);
  uint32_t colours = 0;
  for (int i = 0; i < 8; ++i)
    colours |= uint32_t(std::max(0, ui_.cbColor[i]->currentIndex()) & 0xF) << (4 * kPickerNibble[i]);
  i2c::SetWord(cfg_, 1692, colours);
  const uint32_t filter = (ui_.gbGlitch->isChecked() ? 1u : 0u) |
                          uint32_t(ui_.cbReportSize->currentIndex()) << 8 |
                          uint32_t(ui_.sbGlitch->value() - 2) << 28;
  i2c::SetWord(cfg_, 1696, filter);
  cfg_->optionBits = uint16_t(i2c::kOptValid | (ui_.ckShowNack->isChecked() ? i2c::kOptShowNack : 0) |
                              (ui_.gbClkStretching->isChecked() ? i2c::kOptTiming : 0) |
                              (ui_.ckUnWrap->isChecked() ? i2c::kOptAscii : 0));
  if (ui_.gbClkStretching->isChecked()) {
    const QString text = ui_.leTimeoutChk->text().trimmed();
    const double v = text.isEmpty() ? 0 : QLocale::c().toDouble(text);
    const int dot = text.indexOf('.');
    const int exponent = dot < 0 ? 0 : text.size() - dot - 1;
    const int32_t whole = int32_t(v);
    i2c::SetWord(cfg_, 1700, uint32_t(whole));
    // Rounded, so 12.5 keeps its 5 whatever the binary fraction is.
    i2c::SetWord(cfg_, 1704, uint32_t(int32_t(std::llround((v - whole) * std::pow(10.0, exponent)))));
    i2c::SetWord(cfg_, 1708, uint32_t(exponent));
  }
  cfg_->dialogResult = 1;
  accept();
}

void cZqI2CDlgSetQt::on_m_bnCancel_clicked() {
  cfg_->dialogResult = 2;
  reject();
}
