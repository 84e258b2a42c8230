#include "SpiModePage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "SpiSettings.h"
#include "SpiTimingPicture.h"
#include "ZqSpinBox.h"

namespace {

const char* const kUnits[4] = {"ns", "us", "ms", "s"};
const QSize kPictureSize(300, 88);

template <typename W>
W* Named(W* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

// Decimal text as the field's unsigned number; anything else is 0.
uint32_t Number(const QLineEdit* edit) {
  bool ok = false;
  const qlonglong v = edit->text().trimmed().toLongLong(&ok);
  return ok ? uint32_t(quint64(v)) : 0u;
}

void SetBit(uint16_t& word, uint16_t bit, bool on) { word = uint16_t(on ? (word | bit) : (word & ~bit)); }

}  // namespace

SpiModePage::SpiModePage(const Description& description, const Defaults& defaults)
    : cZqDialog(nullptr), d_(description), defaults_(defaults) {
  setWindowTitle(d_.title);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  LoadLanguage();
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  int row = 0;
  auto addRow = [&](const QString& text, QWidget* widget) {
    layout->addWidget(new QLabel(text, this), row, 0);
    layout->addWidget(widget, row, 1);
    ++row;
  };
  auto spin = [&](const char* name, const QString& text) {
    auto* box = Named(new ZqSpinBox(this), name);
    addRow(text, box);
    return box;
  };
  auto combo = [&](const char* name, const QString& text, const QStringList& items) {
    auto* box = Named(new QComboBox(this), name);
    box->addItems(items);
    addRow(text, box);
    return box;
  };
  const QStringList edges = {"Rising", "Falling"};
  if (d_.csEntry >= 0) cs_ = spin("m_SP_SS", tr("Chip Select Channel (CS)"));
  if (d_.sdiEntry >= 0) sdi_ = spin("m_SP_MOSI", tr("Data Channel (SDI)"));
  if (d_.sdoEntry >= 0) sdo_ = spin("m_SP_MISO", tr("Data Channel (SDO)"));
  if (d_.dataEntry >= 0) data_ = spin("m_SP_Data", tr("Data Channel (SDA)"));
  if (d_.csEntry >= 0) csEdge_ = combo("m_CB_SSEDGE", tr("Chip Select Edge"), {"Active High", "Active Low"});
  if (d_.sdiEntry >= 0) sdiEdge_ = combo("m_CB_MOSI", tr("SDI Edge"), edges);
  if (d_.sdoEntry >= 0) sdoEdge_ = combo("m_CB_MISO", tr("SDO Edge"), edges);
  if (d_.dataEntry >= 0) dataEdge_ = combo("m_CB_DATAEDGE", tr("Data Edge"), edges);
  if (d_.showData) show_ = combo("m_CB_SHOWDATA", tr("Show Data Channel"), {"SDI only", "SDO only", "Both"});
  if (d_.framingPrefix) {
    const QString prefix = d_.framingPrefix;
    framing_ = Named(new QGroupBox(tr("SDI(Write)-Latency-SDO(Read)"), this), prefix + "CB_FULL_DUPLEX");
    framing_->setCheckable(true);
    auto* grid = new QGridLayout(framing_);
    writeLength_ = Named(new QLineEdit(framing_), prefix + "ED_WR");
    readLength_ = Named(new QLineEdit(framing_), prefix + "ED_RD");
    latency_ = Named(new QLineEdit(framing_), prefix + "ED_LC");
    grid->addWidget(new QLabel(tr("Write Length"), framing_), 0, 0);
    grid->addWidget(writeLength_, 0, 1);
    grid->addWidget(new QLabel(tr("Read Length"), framing_), 1, 0);
    grid->addWidget(readLength_, 1, 1);
    grid->addWidget(new QLabel(tr("Latency"), framing_), 2, 0);
    grid->addWidget(latency_, 2, 1);
    grid->addWidget(new QLabel(tr("(Bits)"), framing_), 2, 2);
    layout->addWidget(framing_, row++, 0, 1, 2);
  }
  if (d_.guardTime) {
    guard_ = Named(new QLineEdit(this), "m_ED_IDLETIME");
    unitButton_ = Named(new QPushButton(kUnits[0], this), "m_BTN_TIME_UNIT");
    auto* line = new QHBoxLayout;
    line->addWidget(guard_);
    line->addWidget(unitButton_);
    layout->addWidget(new QLabel(tr("Frame guard time"), this), row, 0);
    layout->addLayout(line, row++, 1);
  }
  wave_ = Named(new QLabel("TextLabel", this), "m_SPI_Wave");
  // Room for four rows at any DPI; the picture is drawn at this size.
  wave_->setFixedSize(kPictureSize);
  wave_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(wave_, 0, 2, row > 0 ? row : 1, 1);
}

void SpiModePage::LoadFromConfig(_PLUGINCFG* cfg) {
  cfg_ = cfg;
  const uint16_t options = spi::Options(cfg);
  auto set = [](QComboBox* box, int index) {
    if (box) box->setCurrentIndex(index);
  };
  set(csEdge_, (options & spi::kOptCsActiveLow) ? 1 : 0);
  set(sdiEdge_, (options & spi::kOptSdiFalling) ? 1 : 0);
  set(sdoEdge_, (options & spi::kOptSdoFalling) ? 1 : 0);
  set(dataEdge_, (options & spi::kOptSdiFalling) ? 1 : 0);
  set(show_, spi::ShowDataMode(cfg) <= 2 ? spi::ShowDataMode(cfg) : 2);
  const int channels = cfg->deviceChannelCount > 0 ? cfg->deviceChannelCount : 32;
  auto channel = [&](ZqSpinBox* box, int entry) {
    if (!box) return;
    ApplyChannelNaming(box, cfg);
    box->setRange(0, channels - 1);
    box->setSingleStep(1);
    box->setValue(spi::Channel(cfg, entry));
  };
  channel(cs_, d_.csEntry);
  channel(sdi_, d_.sdiEntry);
  channel(sdo_, d_.sdoEntry);
  channel(data_, d_.dataEntry);
  if (writeLength_) {
    writeLength_->setText(QString::number(spi::PhaseLengths(cfg) >> 16));
    readLength_->setText(QString::number(spi::PhaseLengths(cfg) & 0xFFFF));
    latency_->setText(QString::number(spi::ReportWord(cfg) >> 16));
  }
  if (guard_) {
    guard_->setText(QString::number((spi::RangeWord(cfg) >> 16) & 0x3FFF));
    unit_ = int(spi::RangeWord(cfg) >> 30);
    unitButton_->setText(kUnits[unit_]);
  }
  if (framing_) framing_->setChecked((options & spi::kOptPhases) != 0);
  Redraw();
}

void SpiModePage::ApplyDefaults() {
  auto set = [](QComboBox* box, int index) {
    if (box) box->setCurrentIndex(index);
  };
  set(csEdge_, defaults_.csEdge);
  set(sdiEdge_, defaults_.sdiEdge);
  set(sdoEdge_, defaults_.sdoEdge);
  set(dataEdge_, defaults_.dataEdge);
  set(show_, defaults_.show);
  if (cs_) cs_->setValue(defaults_.csChannel);
  if (sdi_) sdi_->setValue(defaults_.sdiChannel);
  if (sdo_) sdo_->setValue(defaults_.sdoChannel);
  if (data_) data_->setValue(defaults_.dataChannel);
  if (writeLength_) {
    writeLength_->setText("8");
    readLength_->setText("8");
    latency_->setText("2");
  }
  if (framing_) framing_->setChecked(false);
  if (guard_) {
    guard_->setText("300");
    unit_ = 0;
    unitButton_->setText(kUnits[0]);
  }
  Redraw();
}

void SpiModePage::SaveToConfig(_PLUGINCFG* cfg) {
  if (cs_) spi::SetChannel(cfg, d_.csEntry, cs_->value());
  if (sdi_) spi::SetChannel(cfg, d_.sdiEntry, sdi_->value());
  if (sdo_) spi::SetChannel(cfg, d_.sdoEntry, sdo_->value());
  if (data_) spi::SetChannel(cfg, d_.dataEntry, data_->value());
  uint16_t options = spi::Options(cfg);
  if (csEdge_) SetBit(options, spi::kOptCsActiveLow, csEdge_->currentIndex() == 1);
  if (sdiEdge_) SetBit(options, spi::kOptSdiFalling, sdiEdge_->currentIndex() == 1);
  if (dataEdge_) SetBit(options, spi::kOptSdiFalling, dataEdge_->currentIndex() == 1);
  if (sdoEdge_) {
    // With an external clock the SDO edge follows the SDI edge.
    const QComboBox* source = externalClock_ && sdiEdge_ ? sdiEdge_ : sdoEdge_;
    SetBit(options, spi::kOptSdoFalling, source->currentIndex() == 1);
  }
  if (show_) {
    options = uint16_t(options & ~(spi::kOptPhases | 0x0C00));
    options = uint16_t(options | ((show_->currentIndex() & 3) << 10));
  }
  if (framing_) SetBit(options, spi::kOptPhases, framing_->isChecked());
  spi::SetOptions(cfg, options);
  if (writeLength_) {
    spi::SetPhaseLengths(cfg, (Number(writeLength_) << 16) | (Number(readLength_) & 0xFFFF));
    spi::SetReportWord(cfg, (spi::ReportWord(cfg) & 0xFFFF) | ((Number(latency_) & 0xFFFF) << 16));
  }
  if (guard_) {
    spi::SetRangeWord(cfg, (spi::RangeWord(cfg) & 0xFFFF) | ((Number(guard_) & 0x3FFF) << 16) |
                               (uint32_t(unit_ & 3) << 30));
  }
}

void SpiModePage::SetExternalClock(bool on) {
  externalClock_ = on;
  if (d_.wires == 4 && sdoEdge_) sdoEdge_->setEnabled(!on);
}

void SpiModePage::SetDataDelay(int index) {
  delay_ = index;
  Redraw();
}

uint32_t SpiModePage::PictureFlags() const {
  uint32_t flags = d_.pictureFlags;
  if (framing_) flags |= framing_->isChecked() ? SpiTimingPicture::kSdaPhases : SpiTimingPicture::kSda;
  if (dataEdge_ && dataEdge_->currentIndex() == 1) flags |= SpiTimingPicture::kSdaFalling;
  if (sdiEdge_ && sdiEdge_->currentIndex() == 1) flags |= SpiTimingPicture::kSdiFalling;
  if (sdoEdge_ && sdoEdge_->currentIndex() == 1) flags |= SpiTimingPicture::kSdoFalling;
  if (csEdge_ && csEdge_->currentIndex() == 1) flags |= SpiTimingPicture::kCsActiveLow;
  return flags;
}

void SpiModePage::Redraw() {
  const QSize size = wave_->size();
  QPixmap pixmap(size);
  QPainter painter(&pixmap);
  SpiTimingPicture picture;
  picture.Draw(&painter, QRect(QPoint(0, 0), size), PictureFlags(), d_.wires, delay_);
  painter.end();
  wave_->setPixmap(pixmap);
}

void SpiModePage::StepUnit() {
  unit_ = (unit_ + 1) & 3;
  unitButton_->setText(kUnits[unit_]);
}
