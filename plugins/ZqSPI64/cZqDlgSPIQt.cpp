#include "cZqDlgSPIQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "PluginMsgInfo.h"
#include "SpiSettings.h"
#include "ZqFieldColorPicker.h"
#include "ZqRangeCtrl.h"
#include "ZqSpinBox.h"
#include "cZqDlgSPI2WireQt.h"
#include "cZqDlgSPI3WireQt.h"
#include "cZqDlgSPI3WireSSQt.h"
#include "cZqDlgSPI4WireQt.h"

namespace {

const char* const kTypeNames[4] = {QT_TRANSLATE_NOOP("QObject", "4 Wire-SPI"),
                                   QT_TRANSLATE_NOOP("QObject", "3 Wire-SPI"),
                                   QT_TRANSLATE_NOOP("QObject", "3 Wire-SPI(Unused Chip Select)"),
                                   QT_TRANSLATE_NOOP("QObject", "2 Wire-SPI(Unused Chip Select)")};
const int kChannelsUsed[4] = {4, 3, 3, 2};

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

void ShowSpiSettingsDialog(_PLUGINCFG* cfg) {
  // A host without a Qt application cannot show a dialog: the settings stay
  // and the answer is Cancel.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    cfg->dialogResult = 2;
    return;
  }
  cZqDlgSPIQt dialog(nullptr, cfg);
  dialog.exec();
}

cZqDlgSPIQt::cZqDlgSPIQt(QWidget* parent, _PLUGINCFG* cfg) : cZqDialog(parent), cfg_(cfg) {
  BuildForm();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  LoadLanguage();
  page2Wire_ = new cZqDlgSPI2WireQt;
  page3Wire_ = new cZqDlgSPI3WireQt;
  page3WireSS_ = new cZqDlgSPI3WireSSQt;
  page4Wire_ = new cZqDlgSPI4WireQt;
  InitDialog();
  QMetaObject::connectSlotsByName(this);
}

cZqDlgSPIQt::~cZqDlgSPIQt() {
  // The pages live in the group box's layout or hidden without parent:
  // delete them either way, once.
  for (SpiModePage* page : pages_) delete page;
}

void cZqDlgSPIQt::BuildForm() {
  setWindowTitle(tr("SPI Settings"));
  auto* top = new QVBoxLayout(this);
  auto* channelBox = Named(new QGroupBox(this), "groupBox");
  auto* grid = new QGridLayout(channelBox);
  int row = 0;
  auto heading = [&](const char* name, const QString& text, const char* pictureName, const char* picture) {
    auto* line = new QHBoxLayout;
    auto* image = Named(new QLabel(channelBox), pictureName);
    image->setPixmap(QPixmap(picture));
    line->addWidget(image);
    line->addWidget(Named(new QLabel(text, channelBox), name));
    line->addStretch();
    grid->addLayout(line, row++, 0, 1, 4);
  };
  auto label = [&](const char* name, const QString& text) {
    return Named(new QLabel(text, channelBox), name);
  };

  heading("m_stPara", tr("Setting"), "label_4", ":/image/ZqCommon/bmpParam.png");
  m_CB_SPITYPE = Named(new QComboBox(channelBox), "m_CB_SPITYPE");
  grid->addWidget(label("m_STATIC2", tr("Type")), row, 0);
  grid->addWidget(m_CB_SPITYPE, row++, 1, 1, 3);
  m_SP_SCK = Named(new ZqSpinBox(channelBox), "m_SP_SCK");
  m_ST_SCK = label("m_ST_SCK", tr("Clock Channel(SCK)"));
  m_CK_EXTSCK = Named(new QCheckBox(tr("Use External clock"), channelBox), "m_CK_EXTSCK");
  grid->addWidget(m_ST_SCK, row, 0);
  grid->addWidget(m_SP_SCK, row, 1);
  grid->addWidget(m_CK_EXTSCK, row++, 2, 1, 2);
  m_CB_BITORDER = Named(new QComboBox(channelBox), "m_CB_BITORDER");
  grid->addWidget(label("m_STATIC7", tr("Bit Order")), row, 0);
  grid->addWidget(m_CB_BITORDER, row++, 1);
  m_SP_WORDSIZE = Named(new ZqSpinBox(channelBox), "m_SP_WORDSIZE");
  grid->addWidget(label("m_STATIC8", tr("Word Size")), row, 0);
  grid->addWidget(m_SP_WORDSIZE, row, 1);
  grid->addWidget(label("m_STATIC3", tr("(4~40)")), row++, 2);
  m_CB_DELAYCLK = Named(new QComboBox(channelBox), "m_CB_DELAYCLK");
  grid->addWidget(label("m_STATIC9", tr("Data valid from SCK")), row, 0);
  grid->addWidget(m_CB_DELAYCLK, row, 1);
  grid->addWidget(label("m_STATIC6", tr("S/R Clk")), row++, 2);

  auto* report = Named(new QGroupBox(tr("Report"), channelBox), "m_STATIC");
  auto* reportLayout = new QGridLayout(report);
  m_CK_SHOWDILE = Named(new QCheckBox(tr("Show Idle state in report window"), report), "m_CK_SHOWDILE");
  m_CB_SHOW_COLUMN = Named(new QComboBox(report), "m_CB_SHOW_COLUMN");
  m_CK_REDUCE_RPT = Named(new QCheckBox(tr("Hide ASCII/Info"), report), "m_CK_REDUCE_RPT");
  m_CK_REDUCE_RPT->setToolTip(tr("Leave out the ASCII and Information columns of the report."));
  reportLayout->addWidget(m_CK_SHOWDILE, 0, 0, 1, 2);
  reportLayout->addWidget(Named(new QLabel(tr("Show data in report (Column)"), report), "m_STATIC1"), 1, 0);
  reportLayout->addWidget(m_CB_SHOW_COLUMN, 1, 1);
  reportLayout->addWidget(m_CK_REDUCE_RPT, 2, 0, 1, 2);
  grid->addWidget(report, row++, 0, 1, 4);

  heading("m_stColor", tr("Color"), "label_2", ":/image/ZqCommon/bmpColor.png");
  m_CBCOLOR1 = Named(new ZqFieldColorPicker(channelBox), "m_CBCOLOR1");
  m_CBCOLOR2 = Named(new ZqFieldColorPicker(channelBox), "m_CBCOLOR2");
  m_CBCOLOR1->setMinimumContentsLength(6);
  m_CBCOLOR2->setMinimumContentsLength(6);
  grid->addWidget(label("m_STATIC4", tr("SDI/SDA/Write Channel ")), row, 0);
  grid->addWidget(m_CBCOLOR1, row, 1);
  grid->addWidget(label("m_STATIC5", tr("SDO/Read Channel")), row, 2);
  grid->addWidget(m_CBCOLOR2, row++, 3);

  heading("m_stRange", tr("Range"), "label_3", ":/image/ZqCommon/bmpRange.png");
  grid->addWidget(label("idc_STATIC_18", tr("Decode Range")), row++, 0);
  m_Begin = Named(new ZqRangeCtrl(channelBox), "m_Begin");
  m_End = Named(new ZqRangeCtrl(channelBox), "m_End");
  grid->addWidget(label("idc_STSTART", tr("From")), row, 0);
  grid->addWidget(m_Begin, row, 1);
  grid->addWidget(label("idc_STEND", tr("To")), row, 2);
  grid->addWidget(m_End, row++, 3);
  top->addWidget(channelBox);

  m_SettingBox = Named(new QGroupBox(tr("GroupBox"), this), "m_SettingBox");
  gridLayout = Named(new QGridLayout(m_SettingBox), "gridLayout");
  top->addWidget(m_SettingBox);

  auto* line = Named(new QFrame(this), "line");
  line->setFrameShape(QFrame::HLine);
  top->addWidget(line);
  auto* buttons = Named(new QHBoxLayout, "horizontalLayout_buttons");
  buttons->addStretch();
  auto button = [&](const char* name, const QString& text, const char* icon) {
    auto* b = Named(new QPushButton(QIcon(icon), text, this), name);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  button("m_bnDefault", tr("Default"), ":/icon/res/XWT_BTN_DEFAULT.png");
  button("m_bnOK", tr("OK"), ":/icon/res/XWT_BTN_OK.png");
  button("m_bnCancel", tr("Cancel"), ":/icon/res/XWT_BTN_CANCEL.png");
  top->addLayout(buttons);
}

int cZqDlgSPIQt::InitDialog() {
  initialising_ = true;
  spi::UpgradeSpiSettings(cfg_);
  pages_[0] = page4Wire_;
  pages_[1] = page3WireSS_;
  pages_[2] = page3Wire_;
  pages_[3] = page2Wire_;
  for (int t = 0; t < 4; ++t) interfaces_[t] = pages_[t];
  m_CB_BITORDER->clear();
  m_CB_BITORDER->addItems({"LSB First", "MSB First"});
  m_CB_DELAYCLK->clear();
  m_CB_DELAYCLK->addItems({"0", "1", "2", "3"});
  const uint16_t options = spi::Options(cfg_);
  m_CB_SPITYPE->blockSignals(true);
  m_CB_SPITYPE->clear();
  for (int t = 0; t < 4; ++t) {
    interfaces_[t]->LoadFromConfig(cfg_);
    if (!(options & spi::kOptLayout)) interfaces_[t]->ApplyDefaults();
    const QString name = QCoreApplication::translate("QObject", kTypeNames[t]);
    m_CB_SPITYPE->addItem(name);
    typeNames_[t] = name.toLocal8Bit().left(63);
  }
  currentType_ = spi::Type(cfg_);
  m_CB_SPITYPE->setCurrentIndex(currentType_);
  m_CB_SPITYPE->blockSignals(false);
  m_CB_BITORDER->setCurrentIndex((options & spi::kOptMsbFirst) ? 1 : 0);
  m_CB_DELAYCLK->setCurrentIndex(spi::Delay(cfg_));

  const uint32_t report = spi::ReportWord(cfg_);
  m_SP_WORDSIZE->SetDisplayMode(1);
  m_SP_WORDSIZE->setRange(4, 40);
  m_SP_WORDSIZE->setSingleStep(1);
  m_SP_WORDSIZE->setValue(spi::WordSize(cfg_));
  m_CK_SHOWDILE->setChecked((report & spi::kRptShowIdle) != 0);
  m_CK_REDUCE_RPT->setChecked((report & spi::kRptHideAsciiInfo) != 0);
  m_CB_SHOW_COLUMN->clear();
  for (int i = 1; i <= 16; ++i) m_CB_SHOW_COLUMN->addItem(QString::asprintf("%d", i));
  if (report & spi::kRptRowWords)
    m_CB_SHOW_COLUMN->setCurrentIndex(int((report >> 10) & 0xF));
  else
    m_CB_SHOW_COLUMN->setCurrentIndex((report & spi::kRptSixteenPerRow) ? 15 : 7);

  const int channels = cfg_->deviceChannelCount > 0 ? cfg_->deviceChannelCount : 32;
  ApplyChannelNaming(m_SP_SCK, cfg_);
  m_SP_SCK->setRange(0, channels - 1);
  m_SP_SCK->setSingleStep(1);
  m_SP_SCK->setValue(spi::Channel(cfg_, spi::SckSignal(currentType_)));

  int32_t external[16];
  external[0] = -1;
  GetMsgInfo(kMsgValueList, external);
  if (external[0] == -1) {
    m_CK_EXTSCK->hide();
    spi::SetOptions(cfg_, uint16_t(spi::Options(cfg_) & ~spi::kOptExternalClock));
  }
  m_CK_EXTSCK->setChecked((spi::Options(cfg_) & spi::kOptExternalClock) != 0);
  if (m_CK_EXTSCK->isChecked()) {
    m_CB_SPITYPE->removeItem(3);
    m_CB_SPITYPE->removeItem(2);
  }

  m_CBCOLOR1->Populate();
  m_CBCOLOR2->Populate();
  m_CBCOLOR1->setCurrentIndex(int((spi::RangeWord(cfg_) >> 8) & 0xF));
  m_CBCOLOR2->setCurrentIndex(int((spi::RangeWord(cfg_) >> 12) & 0xF));
  SwitchPage();
  UpdateExternalClock();
  m_Begin->Populate(true);
  m_End->Populate(false);
  m_Begin->setCurrentIndex(int(spi::RangeWord(cfg_) & 0xF) <= 6 ? int(spi::RangeWord(cfg_) & 0xF) : 0);
  m_End->setCurrentIndex(int((spi::RangeWord(cfg_) >> 4) & 0xF) <= 6 ? int((spi::RangeWord(cfg_) >> 4) & 0xF)
                                                                     : 0);
  for (CSpiVFunction* page : interfaces_) {
    page->SetExternalClock(m_CK_EXTSCK->isChecked());
    page->SetDataDelay(m_CB_DELAYCLK->currentIndex());
  }
  initialising_ = false;
  if (!(spi::Options(cfg_) & spi::kOptLayout)) on_m_bnDefault_clicked();
  return 1;
}

void cZqDlgSPIQt::SwitchPage() {
  const int type = m_CB_SPITYPE->currentIndex() >= 0 ? m_CB_SPITYPE->currentIndex() & 3 : 0;
  if (type >= 2) {
    m_CK_EXTSCK->setChecked(false);
    m_CK_EXTSCK->setEnabled(false);
    m_SP_SCK->setEnabled(true);
    m_ST_SCK->setEnabled(true);
  } else {
    m_CK_EXTSCK->setEnabled(true);
  }
  for (SpiModePage* page : pages_) {
    gridLayout->removeWidget(page);
    page->hide();
  }
  m_SettingBox->setTitle(QCoreApplication::translate("cZqDlgSPIQt", kTypeNames[type]));
  gridLayout->addWidget(pages_[type], 0, 0);
  pages_[type]->show();
  currentType_ = type;
}

void cZqDlgSPIQt::UpdateExternalClock() {
  const bool on = m_CK_EXTSCK->isChecked();
  if (on && m_CB_SPITYPE->count() != 2) {
    m_CB_SPITYPE->removeItem(3);
    m_CB_SPITYPE->removeItem(2);
    m_CB_SPITYPE->setCurrentIndex(1);
  } else if (!on && m_CB_SPITYPE->count() == 2) {
    const bool blocked = m_CB_SPITYPE->blockSignals(true);
    m_CB_SPITYPE->addItem(QString::fromLocal8Bit(typeNames_[2]));
    m_CB_SPITYPE->addItem(QString::fromLocal8Bit(typeNames_[3]));
    m_CB_SPITYPE->blockSignals(blocked);
  }
  m_SP_SCK->setEnabled(!on);
  m_ST_SCK->setEnabled(!on);
  for (CSpiVFunction* page : interfaces_) page->SetExternalClock(on);
}

void cZqDlgSPIQt::on_m_CB_SPITYPE_currentIndexChanged(int) {
  if (!initialising_ && m_CB_SPITYPE->currentIndex() >= 0) SwitchPage();
}

void cZqDlgSPIQt::on_m_CK_EXTSCK_clicked(bool) { UpdateExternalClock(); }

void cZqDlgSPIQt::on_m_bnDefault_clicked() {
  m_CB_SPITYPE->setCurrentIndex(1);
  m_CB_BITORDER->setCurrentIndex(1);
  m_SP_WORDSIZE->setValue(8);
  m_SP_SCK->setValue(1);
  m_CK_EXTSCK->setChecked(false);
  m_CK_SHOWDILE->setChecked(true);
  m_CK_REDUCE_RPT->setChecked(false);
  m_CB_SHOW_COLUMN->setCurrentIndex(15);
  m_CK_EXTSCK->setEnabled(true);
  m_CBCOLOR1->setCurrentIndex(3);
  m_CBCOLOR2->setCurrentIndex(5);
  UpdateExternalClock();
  SwitchPage();
  m_CB_DELAYCLK->setCurrentIndex(0);
  for (CSpiVFunction* page : interfaces_) {
    page->ApplyDefaults();
    page->SetDataDelay(m_CB_DELAYCLK->currentIndex());
  }
  m_Begin->setCurrentIndex(0);
  m_End->setCurrentIndex(0);
}

void cZqDlgSPIQt::on_m_bnOK_clicked() {
  const int type = m_CB_SPITYPE->currentIndex() & 3;
  uint16_t options = spi::Options(cfg_);
  options = uint16_t((options & ~0x0030) | (type << 4));
  cfg_->channelsInUse = kChannelsUsed[type];
  options = uint16_t(type < 2 ? (options | spi::kOptCsPresent) : (options & ~spi::kOptCsPresent));
  options = uint16_t(m_CB_BITORDER->currentIndex() == 1 ? (options | spi::kOptMsbFirst)
                                                        : (options & ~spi::kOptMsbFirst));
  options = uint16_t((options & ~0x3000) | ((m_CB_DELAYCLK->currentIndex() & 3) << 12));
  spi::SetOptions(cfg_, options);

  const uint32_t size = uint32_t(m_SP_WORDSIZE->value() - 4);
  uint32_t report = spi::ReportWord(cfg_) & ~(0x1Fu | spi::kRptShowIdle | spi::kRptSizeHigh |
                                              spi::kRptHideAsciiInfo | spi::kRptRowWords | (0xFu << 10));
  report |= (size % 32) | ((size / 32) ? spi::kRptSizeHigh : 0u);
  if (m_CK_SHOWDILE->isChecked()) report |= spi::kRptShowIdle;
  if (m_CK_REDUCE_RPT->isChecked()) report |= spi::kRptHideAsciiInfo;
  report |= spi::kRptRowWords | (uint32_t(m_CB_SHOW_COLUMN->currentIndex() & 0xF) << 10);
  spi::SetReportWord(cfg_, report);

  spi::SetChannel(cfg_, spi::SckSignal(type), m_SP_SCK->value());
  uint32_t range = spi::RangeWord(cfg_) & ~0xFF00u;
  range |= uint32_t(m_CBCOLOR1->currentIndex() & 0xF) << 8;
  range |= uint32_t(m_CBCOLOR2->currentIndex() & 0xF) << 12;
  spi::SetRangeWord(cfg_, range);

  options = spi::Options(cfg_);
  if (m_CK_EXTSCK->isChecked()) {
    options |= spi::kOptExternalClock;
    cfg_->channelsInUse -= 1;
  } else {
    options = uint16_t(options & ~spi::kOptExternalClock);
  }
  spi::SetOptions(cfg_, options);
  interfaces_[type]->SaveToConfig(cfg_);
  range = spi::RangeWord(cfg_) & ~0xFFu;
  range |= uint32_t(m_Begin->currentIndex() & 0xF) | (uint32_t(m_End->currentIndex() & 0xF) << 4);
  spi::SetRangeWord(cfg_, range);
  spi::SetOptions(cfg_, uint16_t(spi::Options(cfg_) | spi::kOptLayout));
  cfg_->dialogResult = 1;
  accept();
}

void cZqDlgSPIQt::on_m_bnCancel_clicked() {
  cfg_->dialogResult = 2;
  reject();
}
