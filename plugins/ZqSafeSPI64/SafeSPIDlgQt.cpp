#include "SafeSPIDlgQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "SafeSpiSettings.h"
#include "ZqFieldColorPicker.h"
#include "ZqRangeCtrl.h"
#include "ZqSpinBox.h"
#include "cOpenDecFunc.h"

namespace {

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

void ShowSafeSpiSettingsDialog(PluginConfig* cfg) {
  // Without a Qt application no dialog can be shown: the answer is Cancel.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    cfg->dialogResult = 0;
    return;
  }
  SafeSPIDlgQt dialog(cfg);
  dialog.exec();
}

SafeSPIDlgQt::SafeSPIDlgQt(PluginConfig* cfg, QWidget* parent)
    : cZqDialog(parent), cfg_(cfg), settings_(new SafeSpiSettings(cfg)) {
  BuildForm();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  LoadLanguage();
  QMetaObject::connectSlotsByName(this);
  InitDialog();
}

SafeSPIDlgQt::~SafeSPIDlgQt() { delete settings_; }

void SafeSPIDlgQt::BuildForm() {
  setObjectName("SafeSPIDlgQt");
  setWindowTitle(tr("SafeSPI Settings"));
  resize(640, 480);
  auto* top = new QVBoxLayout(this);
  auto* upper = new QHBoxLayout;
  auto* lower = new QHBoxLayout;
  top->addLayout(upper);
  top->addLayout(lower);

  auto* channel = Named(new QGroupBox(tr("Channel"), this), "gbChannel");
  auto* channelLayout = new QGridLayout(channel);
  channelLayout->addWidget(Named(MakePicture(":/image/ZqCommon/bmpParam.png", channel), "label_paramicon"), 0,
                           0, 1, 2);
  const char* const spinNames[4] = {"spCs", "spSck", "spMosi", "spMiso"};
  const char* const labelNames[4] = {"lbCs", "lbSck", "lbMosi", "lbMiso"};
  const char* const lineNames[4] = {"CS", "SCK", "MOSI", "MISO"};
  for (int k = 0; k < 4; ++k) {
    ui_.channels[k] = Named(new ZqSpinBox(channel), spinNames[k]);
    channelLayout->addWidget(Named(new QLabel(tr(lineNames[k]), channel), labelNames[k]), 1 + k, 0);
    channelLayout->addWidget(ui_.channels[k], 1 + k, 1);
  }
  upper->addWidget(channel);

  auto* colour = Named(new QGroupBox(tr("Color"), this), "gbColor");
  auto* colourLayout = new QGridLayout(colour);
  colourLayout->addWidget(Named(MakePicture(":/image/ZqCommon/bmpColor.png", colour), "label_coloricon"), 0,
                          0, 1, 2);
  const char* const pickerNames[5] = {"cbClrAddr", "cbClrCtrl", "cbClrData", "cbClrStatus", "cbClrInfo"};
  const char* const pickerLabels[5] = {"lbClrAddr", "lbClrCtrl", "lbClrData", "lbClrStatus", "lbClrInfo"};
  const char* const pickerTexts[5] = {"Address", "Control", "Data", "Status", "Information"};
  for (int k = 0; k < 5; ++k) {
    ui_.colours[k] = Named(new ZqFieldColorPicker(colour), pickerNames[k]);
    colourLayout->addWidget(Named(new QLabel(tr(pickerTexts[k]), colour), pickerLabels[k]), 1 + k, 0);
    colourLayout->addWidget(ui_.colours[k], 1 + k, 1);
  }
  upper->addWidget(colour);

  auto* startup = Named(new QGroupBox(tr("Startup"), this), "gbStartup");
  auto* startupLayout = new QGridLayout(startup);
  auto combo = [&](QComboBox** box, const char* name, const char* label, const char* labelName,
                   const QStringList& items, int row) {
    *box = Named(new QComboBox(startup), name);
    (*box)->addItems(items);
    startupLayout->addWidget(Named(new QLabel(tr(label), startup), labelName), row, 0);
    startupLayout->addWidget(*box, row, 1);
  };
  combo(&ui_.cbDataLine, "cbDataLine", "Data Line", "lbDataLine",
        {tr("MOSI (Command)"), tr("MISO (Response)")}, 0);
  combo(&ui_.cbFrameLen, "cbFrameLen", "Frame Length", "lbFrameLen", {tr("Auto"), tr("32 Bit"), tr("48 Bit")},
        1);
  combo(&ui_.cbFrameMode, "cbFrameMode", "Mode", "lbFrameMode",
        {tr("Out-of-Frame (Mode 0)"), tr("In-Frame (Mode 1)"), tr("Auto")}, 2);
  combo(&ui_.cbFrameFmt, "cbFrameFmt", "Frame Format", "lbFrameFmt",
        {tr("FlexFrame"), tr("FixedSensorFrame")}, 3);
  combo(&ui_.cbAddrMode, "cbAddrMode", "Slave Address", "lbAddrMode",
        {"SelSlaveByCS", "Sel2SlaveByAdrPin", "Sel2SlaveByAdrNVM", "Sel4SlaveByAdrPin", "Sel4SlaveByAdrNVM"},
        4);
  struct Check {
    QCheckBox** box;
    const char* name;
    const char* text;
  };
  const Check checks[] = {{&ui_.ckCsPol, "ckCsPol", "CS active high"},
                          {&ui_.ckCPol, "ckCPol", "SCK idle high (CPOL = 1)"},
                          {&ui_.ckCrcChk, "ckCrcChk", "Verify CRC"},
                          {&ui_.ckHiZDet, "ckHiZDet", "All-zero MISO frame = no response"},
                          {&ui_.ckFrTyp, "ckFrTyp", "Decode FrTyp bit"},
                          {&ui_.ckBothDir, "ckBothDir", "Report both directions"},
                          {&ui_.ckTiming, "ckTiming", "Check bus timing"}};
  int row = 0;
  for (const Check& c : checks) {
    *c.box = Named(new QCheckBox(tr(c.text), startup), c.name);
    startupLayout->addWidget(*c.box, row++, 2);
  }
  lower->addWidget(startup);

  auto* right = new QVBoxLayout;
  auto* range = Named(new QGroupBox(tr("Range"), this), "gbRange");
  auto* rangeLayout = new QGridLayout(range);
  rangeLayout->addWidget(Named(MakePicture(":/image/ZqCommon/bmpRange.png", range), "label_rangeicon"), 0, 0);
  rangeLayout->addWidget(Named(new QLabel(tr("Select the range to decode"), range), "lbRangeHint"), 0, 1);
  ui_.cbStart = Named(new ZqRangeCtrl(range), "cbStart");
  ui_.cbEnd = Named(new ZqRangeCtrl(range), "cbEnd");
  rangeLayout->addWidget(Named(new QLabel(tr("From"), range), "lbStart"), 1, 0);
  rangeLayout->addWidget(ui_.cbStart, 1, 1);
  rangeLayout->addWidget(Named(new QLabel(tr("To"), range), "lbEnd"), 2, 0);
  rangeLayout->addWidget(ui_.cbEnd, 2, 1);
  right->addWidget(range);
  auto* hint =
      Named(new QLabel(tr("Both lines are always decoded - MISO cannot be resolved without MOSI. This "
                          "selects only which one is displayed. To see both at once, add this decode "
                          "twice, one per line."),
                       this),
            "lbTwiceHint");
  hint->setWordWrap(true);
  right->addWidget(hint);
  right->addStretch();
  lower->addLayout(right);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ui_.m_bnDefault = Named(MakeButton(tr("Default"), ":/icon/res/XWT_BTN_DEFAULT.png", this), "m_bnDefault");
  ui_.m_bnOK = Named(MakeButton(tr("OK"), ":/icon/res/XWT_BTN_OK.png", this), "m_bnOK");
  ui_.m_bnCancel = Named(MakeButton(tr("Cancel"), ":/icon/res/XWT_BTN_CANCEL.png", this), "m_bnCancel");
  for (QPushButton* b : {ui_.m_bnDefault, ui_.m_bnOK, ui_.m_bnCancel}) {
    b->setIconSize(QSize(12, 12));
    buttons->addWidget(b);
  }
  ui_.m_bnOK->setDefault(true);
  top->addLayout(buttons);
}

void SafeSPIDlgQt::InitDialog() {
  if (!settings_->Initialised()) settings_->ApplyDefaults();
  const int channels = cfg_->deviceChannelCount > 0 ? std::min(cfg_->deviceChannelCount, 128) : 128;
  for (ZqSpinBox* spin : ui_.channels) {
    spin->setRange(0, channels - 1);
    if (cfg_->context && cfg_->context->HostConfig()) spin->ApplyDisplayFlags(cfg_->context->HostConfig());
  }
  ui_.cbStart->FillItems(true);
  ui_.cbEnd->FillItems(false);
  for (ZqFieldColorPicker* picker : ui_.colours) picker->FillColors();
  LoadFromSettings();
}

void SafeSPIDlgQt::LoadFromSettings() {
  SafeSpiSettings& s = *settings_;
  for (int k = 0; k < 4; ++k) ui_.channels[k]->setValue(s.Channel(k));
  ui_.cbStart->setCurrentIndex(std::min(s.From(), 6));
  ui_.cbEnd->setCurrentIndex(std::min(s.To(), 6));
  for (int k = 0; k < 5; ++k) ui_.colours[k]->setCurrentIndex(s.Colour(k));
  ui_.cbDataLine->setCurrentIndex(s.DataLineMiso() ? 1 : 0);
  ui_.cbFrameLen->setCurrentIndex(s.FrameLength());
  ui_.cbFrameMode->setCurrentIndex(s.Mode());
  ui_.cbFrameFmt->setCurrentIndex(s.FixedFrame() ? 1 : 0);
  ui_.cbAddrMode->setCurrentIndex(s.SlaveAddress());
  ui_.ckCsPol->setChecked(s.CsActiveHigh());
  ui_.ckCPol->setChecked(s.Cpol());
  ui_.ckCrcChk->setChecked(s.VerifyCrc());
  ui_.ckHiZDet->setChecked(s.ZeroMisoNoResponse());
  ui_.ckFrTyp->setChecked(s.DecodeFrTyp());
  ui_.ckBothDir->setChecked(s.BothDirections());
  ui_.ckTiming->setChecked(s.CheckTiming());
  UpdateEnableState();
}

void SafeSPIDlgQt::UpdateEnableState() {
  const bool is48 = ui_.cbFrameLen->currentIndex() == 2;
  ui_.cbFrameMode->setEnabled(!is48);
  ui_.cbFrameFmt->setEnabled(is48 || ui_.cbFrameMode->currentIndex() != 1);
}

void SafeSPIDlgQt::SaveAndAccept() {
  SafeSpiSettings& s = *settings_;
  for (int k = 0; k < 4; ++k) s.SetChannel(k, ui_.channels[k]->value());
  s.SetFrom(std::max(0, ui_.cbStart->currentIndex()));
  s.SetTo(std::max(0, ui_.cbEnd->currentIndex()));
  for (int k = 0; k < 5; ++k) s.SetColour(k, std::max(0, ui_.colours[k]->currentIndex()));
  s.SetDataLineMiso(ui_.cbDataLine->currentIndex() == 1);
  s.SetFrameLength(std::max(0, ui_.cbFrameLen->currentIndex()));
  s.SetFixedFrame(ui_.cbFrameFmt->currentIndex() == 1);
  s.SetSlaveAddress(std::max(0, ui_.cbAddrMode->currentIndex()));
  s.SetMode(ui_.cbFrameLen->currentIndex() == 2 ? 0 : std::max(0, ui_.cbFrameMode->currentIndex()));
  s.SetCsActiveHigh(ui_.ckCsPol->isChecked());
  s.SetCpol(ui_.ckCPol->isChecked());
  s.SetVerifyCrc(ui_.ckCrcChk->isChecked());
  s.SetZeroMisoNoResponse(ui_.ckHiZDet->isChecked());
  s.SetDecodeFrTyp(ui_.ckFrTyp->isChecked());
  s.SetBothDirections(ui_.ckBothDir->isChecked());
  s.SetCheckTiming(ui_.ckTiming->isChecked());
  s.SetInitialised();
  s.SetAccepted(true);
  accept();
}

void SafeSPIDlgQt::CancelAndReject() { reject(); }

void SafeSPIDlgQt::reject() {
  // Every way out but OK (Cancel, Escape, the window's close button) is a
  // Cancel, also when the defaults were just applied.
  settings_->SetAccepted(false);
  cZqDialog::reject();
}

void SafeSPIDlgQt::on_m_bnDefault_clicked() {
  settings_->ApplyDefaults();
  LoadFromSettings();
}

void SafeSPIDlgQt::on_m_bnOK_clicked() { SaveAndAccept(); }
void SafeSPIDlgQt::on_m_bnCancel_clicked() { CancelAndReject(); }
void SafeSPIDlgQt::on_cbFrameLen_currentIndexChanged(int) { UpdateEnableState(); }
void SafeSPIDlgQt::on_cbFrameMode_currentIndexChanged(int) { UpdateEnableState(); }
void SafeSPIDlgQt::on_cbDataLine_currentIndexChanged(int) { UpdateEnableState(); }
