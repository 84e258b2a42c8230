#include "S_PSRAMDlgQt.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "PsramLatencyTable.h"
#include "PsramSettings.h"
#include "ZqFieldColorPicker.h"
#include "ZqRangeCtrl.h"
#include "ZqSpinBox.h"

using namespace psram;

namespace {

template <typename W>
W* Named(W* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

QString LineLabel(int line) {
  if (line == kCs) return "CS";
  if (line == kClk) return "CLK";
  if (line == kDqs1) return "DQS1";
  if (line == kDqs2) return "DQS2";
  return QString("D%1").arg(line - kD0);
}

S_PSRAMDlgQt::FileOpener& Opener() {
  static S_PSRAMDlgQt::FileOpener opener = [](const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  };
  return opener;
}

}  // namespace

void ShowPsramSettingsDialog(_PLUGINCFG* cfg) {
  // A host without a Qt application cannot show a dialog: the settings stay
  // and the answer is Cancel.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    cfg->dialogResult = 2;
    return;
  }
  S_PSRAMDlgQt dialog(nullptr, cfg);
  dialog.exec();
}

void S_PSRAMDlgQt::SetFileOpener(FileOpener opener) { Opener() = std::move(opener); }

S_PSRAMDlgQt::S_PSRAMDlgQt(QWidget* parent, _PLUGINCFG* cfg) : cZqDialog(parent), cfg_(cfg) {
  BuildForm();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  LoadLanguage();
  LoadFromConfig();
  QMetaObject::connectSlotsByName(this);
}

void S_PSRAMDlgQt::BuildForm() {
  setWindowTitle(tr("Serial PSRAM Settings"));
  auto* top = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  top->addLayout(columns);

  auto* channel = Named(new QGroupBox(tr("Channel"), this), "gbChannel");
  auto* grid = new QGridLayout(channel);
  for (int line = 0; line < kLineCount; ++line) {
    const QString label = LineLabel(line);
    ui_.channels[line] = Named(new ZqSpinBox(channel), "m_sp" + label);
    const int row = line % 10, column = 2 * (line / 10);
    grid->addWidget(new QLabel(label, channel), row, column);
    grid->addWidget(ui_.channels[line], row, column + 1);
  }
  columns->addWidget(channel);

  auto* right = new QVBoxLayout;
  columns->addLayout(right);
  auto* parameter = Named(new QGroupBox(tr("Parameter"), this), "gbParameter");
  auto* form = new QGridLayout(parameter);
  ui_.m_cbBusWid = Named(new QComboBox(parameter), "m_cbBusWid");
  ui_.m_cbBusWid->addItems({"8", "16"});
  form->addWidget(new QLabel(tr("Bus Width"), parameter), 0, 0);
  form->addWidget(ui_.m_cbBusWid, 0, 1);
  ui_.m_cbLatchEdge = Named(new QComboBox(parameter), "m_cbLatchEdge");
  ui_.m_cbLatchEdge->addItems({"SDR", "DDR"});
  form->addWidget(new QLabel(tr("Latch Edge"), parameter), 1, 0);
  form->addWidget(ui_.m_cbLatchEdge, 1, 1);
  ui_.m_spDQSDelay = Named(new QSpinBox(parameter), "m_spDQSDelay");
  ui_.m_spDQSDelay->setRange(0, 5);
  form->addWidget(new QLabel(tr("DQS Delay"), parameter), 2, 0);
  form->addWidget(ui_.m_spDQSDelay, 2, 1);
  form->addWidget(new QLabel(tr("Sample Points"), parameter), 2, 2);
  ui_.m_bnLtncy = Named(new QPushButton(tr("Settings"), parameter), "m_bnLtncy");
  ui_.m_bnLtncy->setAutoDefault(false);
  form->addWidget(new QLabel(tr("Latency"), parameter), 3, 0);
  form->addWidget(ui_.m_bnLtncy, 3, 1);
  right->addWidget(parameter);

  auto* colour = Named(new QGroupBox(tr("Color"), this), "gbColor");
  auto* colourGrid = new QGridLayout(colour);
  ui_.m_cbClrCmd = Named(new ZqFieldColorPicker(colour), "m_cbClrCmd");
  ui_.m_cbClrAddr = Named(new ZqFieldColorPicker(colour), "m_cbClrAddr");
  ui_.m_cbClrData = Named(new ZqFieldColorPicker(colour), "m_cbClrData");
  colourGrid->addWidget(new QLabel(tr("CMD"), colour), 0, 0);
  colourGrid->addWidget(ui_.m_cbClrCmd, 0, 1);
  colourGrid->addWidget(new QLabel(tr("Address"), colour), 1, 0);
  colourGrid->addWidget(ui_.m_cbClrAddr, 1, 1);
  colourGrid->addWidget(new QLabel(tr("Data"), colour), 2, 0);
  colourGrid->addWidget(ui_.m_cbClrData, 2, 1);
  right->addWidget(colour);

  auto* range = Named(new QGroupBox(tr("Range"), this), "gbRange");
  auto* rangeGrid = new QGridLayout(range);
  rangeGrid->addWidget(new QLabel(tr("Decode Range"), range), 0, 0, 1, 2);
  ui_.m_cbBegin = Named(new ZqRangeCtrl(range), "m_cbBegin");
  ui_.m_cbEnd = Named(new ZqRangeCtrl(range), "m_cbEnd");
  rangeGrid->addWidget(new QLabel(tr("From"), range), 1, 0);
  rangeGrid->addWidget(ui_.m_cbBegin, 1, 1);
  rangeGrid->addWidget(new QLabel(tr("To"), range), 2, 0);
  rangeGrid->addWidget(ui_.m_cbEnd, 2, 1);
  right->addWidget(range);
  right->addStretch(1);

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

int S_PSRAMDlgQt::LoadFromConfig() {
  const int channels = cfg_->deviceChannelCount > 0 ? cfg_->deviceChannelCount : 128;
  for (int line = 0; line < kLineCount; ++line) {
    ui_.channels[line]->ApplyDisplayFlags(cfg_);
    ui_.channels[line]->setRange(0, std::min(127, std::max(channels - 1, Channel(cfg_, line))));
  }
  for (ZqFieldColorPicker* picker : {ui_.m_cbClrCmd, ui_.m_cbClrAddr, ui_.m_cbClrData}) picker->FillColors();
  ui_.m_cbBegin->FillItems(true);
  ui_.m_cbEnd->FillItems(false);
  ui_.m_spDQSDelay->setRange(0, 5);
  const bool valid = (cfg_->optionBits & 1) != 0 || (RangeWord(cfg_) >> 27) == 1;
  if (!valid) {
    ApplyDefaults();
    return 1;
  }
  for (int line = 0; line < kLineCount; ++line) ui_.channels[line]->setValue(Channel(cfg_, line));
  ui_.m_cbBusWid->setCurrentIndex(BusWidthIndex(cfg_) ? 1 : 0);
  on_m_cbBusWid_currentIndexChanged(ui_.m_cbBusWid->currentIndex());
  ui_.m_cbLatchEdge->setCurrentIndex(LatchEdge(cfg_) ? 1 : 0);
  ui_.m_spDQSDelay->setValue(DqsDelay(cfg_));
  ui_.m_cbClrCmd->setCurrentIndex(CommandColour(cfg_));
  ui_.m_cbClrAddr->setCurrentIndex(AddressColour(cfg_));
  ui_.m_cbClrData->setCurrentIndex(DataColour(cfg_));
  ui_.m_cbBegin->setCurrentIndex(std::min(RangeStartIndex(cfg_), 6));
  ui_.m_cbEnd->setCurrentIndex(std::min(RangeEndIndex(cfg_), 6));
  return 1;
}

void S_PSRAMDlgQt::ApplyDefaults() {
  for (int line = 0; line < kLineCount; ++line) ui_.channels[line]->setValue(line);
  ui_.m_cbBegin->setCurrentIndex(0);
  ui_.m_cbEnd->setCurrentIndex(0);
  ui_.m_cbBusWid->setCurrentIndex(0);
  on_m_cbBusWid_currentIndexChanged(0);
  ui_.m_spDQSDelay->setValue(0);
  ui_.m_cbLatchEdge->setCurrentIndex(0);
  ui_.m_cbClrCmd->setCurrentIndex(2);
  ui_.m_cbClrAddr->setCurrentIndex(5);
  ui_.m_cbClrData->setCurrentIndex(4);
}

void S_PSRAMDlgQt::on_m_cbBusWid_currentIndexChanged(int index) {
  for (int line = kD0 + 8; line <= kDqs2; ++line) ui_.channels[line]->setEnabled(index == 1);
}

void S_PSRAMDlgQt::on_m_bnDefault_clicked() { ApplyDefaults(); }

void S_PSRAMDlgQt::on_m_bnOK_clicked() {
  const int busIndex = std::max(0, ui_.m_cbBusWid->currentIndex());
  const int w = 8 << busIndex;
  cfg_->channelsInUse = w + 2 + w / 8;
  for (int line = 0; line < kLineCount; ++line) SetChannel(cfg_, line, ui_.channels[line]->value());
  SetRangeWord(cfg_, uint32_t(std::max(0, ui_.m_cbBegin->currentIndex()) & 0xF) << 16 |
                         uint32_t(std::max(0, ui_.m_cbEnd->currentIndex()) & 0xF) << 20);
  SetBusWord(cfg_, uint32_t(busIndex) << 4 | uint32_t(ui_.m_spDQSDelay->value() & 0xF) << 28 |
                       uint32_t(std::max(0, ui_.m_cbLatchEdge->currentIndex()) & 0xF));
  SetColourWord(cfg_, uint32_t(ui_.m_cbClrCmd->currentIndex() & 0xF) |
                          uint32_t(ui_.m_cbClrAddr->currentIndex() & 0xF) << 4 |
                          uint32_t(ui_.m_cbClrData->currentIndex() & 0xF) << 8);
  cfg_->optionBits = 1;
  cfg_->dialogResult = 1;
  accept();
}

void S_PSRAMDlgQt::on_m_bnCancel_clicked() {
  cfg_->dialogResult = 2;
  reject();
}

void S_PSRAMDlgQt::on_m_bnLtncy_clicked() {
  WritePsramParamsDefault();
  const QString path = QFileInfo(QString::fromLocal8Bit(PsramParamsPath().c_str())).absoluteFilePath();
  if (!QFileInfo::exists(path) || !Opener()(path)) {
    QMessageBox::warning(this, windowTitle(), tr("The latency file %1 could not be opened.").arg(path));
  }
}
