#include "la/settings/ChPhaseHist.h"

#include "la/settings/SettingsPictures.h"

#include "core/ValueFormat.h"
#include "device/DeviceApi.h"
#include "device/DeviceDiscovery.h"
#include "la/waveform/WaveformArea.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>
#include <QtEndian>

#include <cstring>

namespace {

constexpr int kPictureWidth = 501;
constexpr int kPictureHeight = 20;

bool IsClockName(const QString& name) {
  const QString n = name.toLower();
  return n == "clk" || n == "clock" || n == "sck" || n == "sclk";
}

}  // namespace

ChPhaseHist::ChPhaseHist(int slot, WaveformArea* area, int channelCount, bool highRate,
                         const qint32* podThresholds, int thresholdCount, QWidget* parent)
    : QDialog(parent),
      m_pArea(area),
      m_fHighRate(highRate),
      m_iSlot(slot),
      m_iChannels(qBound(1, channelCount, 128)),
      m_iClocks(channelCount <= 64 ? 4 : 8),
      m_pBuffer(new uchar[size_t(kBufferSize)]),
      m_Histogram(qBound(1, channelCount, 128)) {
  InitSettingsPictures();
  for (int i = 0; podThresholds && i < thresholdCount; ++i) m_Thresholds.push_back(podThresholds[i]);
  m_Results.assign(size_t(m_iChannels + m_iClocks), 0);
  const int reference = FindReferenceChannel(area, highRate);
  m_iReferenceRow = reference >= 0 && reference < m_iChannels ? reference : m_iChannels;
  BuildForm();
  BuildLists();
  connect(&m_Timer, &QTimer::timeout, this, &ChPhaseHist::onTimer);
}

ChPhaseHist::~ChPhaseHist() { StopCapture(); }

void ChPhaseHist::BuildForm() {
  setWindowTitle(tr("Auto Deskew"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFont(QFont("Arial"));
  resize(800, 700);
  auto* top = new QVBoxLayout(this);
  auto* header = new QHBoxLayout();
  header->setSpacing(2);
  lbName = new QLabel(this);
  lbName->setObjectName("lbName");
  lbTimescale = new QLabel(this);
  lbTimescale->setObjectName("lbTimescale");
  lbRemark = new QLabel(tr("Sample Position"), this);
  lbRemark->setObjectName("lbRemark");
  header->addWidget(lbName);
  header->addWidget(lbTimescale);
  header->addWidget(lbRemark);
  header->addStretch(1);
  top->addLayout(header);
  saHistArea = new QScrollArea(this);
  saHistArea->setObjectName("saHistArea");
  saHistArea->setWidgetResizable(true);
  saLayout = new QWidget(saHistArea);
  saLayout->setObjectName("saLayout");
  m_pGrid = new QGridLayout(saLayout);
  m_pGrid->setVerticalSpacing(1);
  m_pGrid->setHorizontalSpacing(2);
  m_pGrid->setContentsMargins(1, 1, 1, 1);
  saHistArea->setWidget(saLayout);
  top->addWidget(saHistArea, 1);
  auto* bottom = new QHBoxLayout();
  bnCapture = new QPushButton(tr("Capture"), this);
  bnCapture->setObjectName("bnCapture");
  pbProgress = new QProgressBar(this);
  pbProgress->setObjectName("pbProgress");
  pbProgress->setRange(0, 10000);
  pbProgress->setValue(0);
  pbProgress->setFormat(QString());
  bnOK = new QPushButton(QIcon(":/icon/res/XWT_BTN_OK.png"), tr("Accept"), this);
  bnOK->setObjectName("bnOK");
  bnCancel = new QPushButton(QIcon(":/icon/res/XWT_BTN_CANCEL.png"), tr("Cancel"), this);
  bnCancel->setObjectName("bnCancel");
  bottom->addWidget(bnCapture);
  bottom->addWidget(pbProgress, 1);
  bottom->addStretch(1);
  bottom->addWidget(bnOK);
  bottom->addWidget(bnCancel);
  top->addLayout(bottom);
  QMetaObject::connectSlotsByName(this);
}

int ChPhaseHist::FindReferenceChannel(WaveformArea* area, bool highRate) {
  for (int k = 0; area && k < area->LabelCount(); ++k) {
    const CHINFO* l = area->Label(k);
    int channel = -1;
    if (l->type == CHINFO::kChannel && l->channelCount > 0 &&
        IsClockName(QString::fromUtf8(l->name, int(qstrnlen(l->name, sizeof l->name))))) {
      channel = l->channels[0];
    } else if (l->type == CHINFO::kProtocol) {
      int n = 0;
      const int* map = area->GetDecodeChannelMap(k, &n);
      const QStringList names = area->GetDecodeChannelNames(k);
      for (int i = 0; map && i < n && i < names.size() && channel < 0; ++i)
        if (IsClockName(names[i])) channel = map[i];
    }
    if (channel >= 0) return channel + (highRate ? 32 : 0);
  }
  return -1;
}

void ChPhaseHist::BuildLists() {
  for (int c = 0; c < m_iChannels; ++c) m_ChannelList.push_back({0, nullptr, c, DsoChannelName(c, false, 0)});
  const int o = m_fHighRate ? 32 : 0;
  for (int k = 0; m_pArea && k < m_pArea->LabelCount(); ++k) {
    const CHINFO* l = m_pArea->Label(k);
    const QString name = QString::fromUtf8(l->name, int(qstrnlen(l->name, sizeof l->name)));
    if (l->type == CHINFO::kChannel && l->channelCount > 0) {
      m_LabelList.push_back({0, nullptr, l->channels[0] + o, name});
    } else if (l->type == CHINFO::kBus && l->channels) {
      m_LabelList.push_back({1, l->channels, l->channelCount, name});
      for (int i = 0; i < l->channelCount; ++i)
        m_LabelList.push_back(
            {0, nullptr, l->channels[i] + o, "-" + DsoChannelName(l->channels[i] + o, false, 0)});
    } else if (l->type == CHINFO::kProtocol) {
      int n = 0;
      const int* map = m_pArea->GetDecodeChannelMap(k, &n);
      if (!map) continue;
      const QStringList names = m_pArea->GetDecodeChannelNames(k);
      m_LabelList.push_back({2, map, n, name});
      for (int i = 0; i < n; ++i)
        m_LabelList.push_back(
            {0, nullptr, map[i] + o, "-" + names.value(i) + " " + DsoChannelName(map[i] + o, false, 0)});
    }
  }
}

void ChPhaseHist::SetInitialValues(const qint32* values, int count) {
  for (int i = 0; values && i < count && i < int(m_Results.size()); ++i) m_Results[size_t(i)] = values[i];
}

QByteArray ChPhaseHist::TriggerBlock(int referenceRow, int channelCount, bool rising) {
  QByteArray block(kTriggerBlockSize, '\0');
  block[39] = char(0x80);
  const int x = referenceRow < channelCount ? referenceRow : referenceRow - channelCount + 128;
  if (x >= 0 && x < 160) block[(rising ? 48 : 68) + x / 8] = char(1 << (x % 8));
  return block;
}

void ChPhaseHist::PrepareDevice(bool rising) {
  SelectDeviceProtocol(m_iSlot, kProtocolId);
  DeviceApi::paSetPassCnt(m_iSlot, 0);
  // The measurement runs without any deskew.
  quint8 zeros[128] = {};
  DeviceApi::paSetChannelDeskew(m_iSlot, quint64(quintptr(zeros)), 128);
  DeviceApi::paSetDDRParam(m_iSlot, 4, 1);
  for (size_t i = 0; i < m_Thresholds.size(); ++i)
    DeviceApi::paSetLAThresholdEx(m_iSlot, m_Thresholds[i], uint32_t(i));
  DeviceApi::paSendCmd(m_iSlot, 6, nullptr, 0);
  QByteArray block = TriggerBlock(m_iReferenceRow, m_iChannels, rising);
  DeviceApi::paSendCmd(m_iSlot, 1, block.data(), kTriggerBlockSize);
  if (m_iSettleMs > 0) QThread::msleep(ulong(m_iSettleMs));
}

void ChPhaseHist::on_bnCapture_clicked() {
  m_iProgress = 0;
  if (m_fRunning) {
    m_fRunning = false;
    m_iStatus = 2;
    m_Timer.stop();
    onTimer();
  } else {
    m_fSecondPass = false;
    m_fRunning = true;
    m_iStatus = 1;
    PrepareDevice(m_iEdge == 3 || m_iEdge == 5);
    m_i64Valid = 0;
    DeviceApi::laRun(m_iSlot);
    uchar info[1024];
    DeviceApi::laReadFWInfo(m_iSlot, info, sizeof info);
    m_Timer.start(100);
  }
  UpdateButtons();
}

void ChPhaseHist::StopCapture() {
  if (!m_fRunning) return;
  m_Timer.stop();
  m_fRunning = false;
  m_iStatus = 2;
  DeviceApi::laStop(m_iSlot);
}

void ChPhaseHist::closeEvent(QCloseEvent* event) {
  StopCapture();
  UpdateButtons();
  QDialog::closeEvent(event);
}

void ChPhaseHist::AccumulateHistogram(bool clear) {
  m_Histogram.Accumulate(m_pBuffer.get(), m_i64Valid, clear);
  const std::vector<qint32> results = m_Histogram.ComputeDeskew(m_iReferenceRow);
  for (size_t i = 0; i < results.size() && i < m_Results.size(); ++i) m_Results[i] = results[i];
}

void ChPhaseHist::onTimer() {
  if (!m_fRunning) {
    if (m_i64Valid > 0) {
      m_i64Valid =
          DeviceApi::laRead(m_iSlot, reinterpret_cast<uint32_t*>(m_pBuffer.get()), int32_t(m_i64Valid));
      m_i64Valid = qBound<qint64>(0, m_i64Valid, kBufferSize);
      AccumulateHistogram(true);
    }
    DeviceApi::laStop(m_iSlot);
    UpdateRows(-1);
    UpdateButtons();
    UpdateStatus();
    return;
  }
  uchar info[1024];
  DeviceApi::laReadFWInfo(m_iSlot, info, sizeof info);
  if (qFromLittleEndian<quint32>(info) != kInfoMarker) std::memmove(info, info + 512, 512);
  for (int w = 0; w < 8; ++w)
    if (qFromLittleEndian<quint32>(info + 4 * w) != kInfoMarker) {
      UpdateStatus();
      return;
    }
  const qint64 captured = qint64(qFromLittleEndian<quint32>(info + 40)) * 64;
  const quint32 state = qFromLittleEndian<quint32>(info + 48);
  const int passes = m_iEdge == 5 ? 2 : 1;
  const int base = m_fSecondPass ? 5000 : 0;
  m_iProgress = qMin(10000, int(double(captured) / double(kBufferSize) / passes * 10000) + base);
  if ((state & 5) || captured > kBufferSize) {
    m_Timer.stop();
    QWidget* page = parentWidget();
    while (page && page->accessibleName() != "VirtualSubWindow") page = page->parentWidget();
    if (!page) return;
    m_i64Valid =
        DeviceApi::laRead(m_iSlot, reinterpret_cast<uint32_t*>(m_pBuffer.get()), int32_t(kBufferSize));
    m_i64Valid = qBound<qint64>(0, m_i64Valid, kBufferSize);
    if (page->property("ConnectionMode").toInt() == 2) {
      // This connection delivers 512 bytes ahead of the data.
      const qint64 kept = qMax<qint64>(0, m_i64Valid - 512);
      if (kept > 0) std::memmove(m_pBuffer.get(), m_pBuffer.get() + 512, size_t(kept));
      m_i64Valid = kept;
    }
    DeviceApi::laStop(m_iSlot);
    AccumulateHistogram(!m_fSecondPass);
    if (m_iEdge == 5 && !m_fSecondPass) {
      m_fSecondPass = true;
      PrepareDevice(false);
      DeviceApi::laRun(m_iSlot);
      DeviceApi::laReadFWInfo(m_iSlot, info, sizeof info);
      m_Timer.start(100);
    } else {
      UpdateRows(-1);
      m_iStatus = 0;
      m_fRunning = false;
      UpdateButtons();
    }
  } else {
    m_i64Valid = qMin(captured, kBufferSize);
  }
  UpdateStatus();
}

QString ChPhaseHist::StatusText() const {
  switch (m_iStatus) {
    case 0:
      return tr("Capture Finished") + "!";
    case 1:
      return tr("Capturing") + "..." +
             QString("%1.%2%").arg(m_iProgress / 100).arg(m_iProgress % 100, 2, 10, QChar('0'));
    case 2:
      return tr("Stopped") + "!";
    default:
      return pbProgress->format();
  }
}

void ChPhaseHist::UpdateStatus() {
  pbProgress->setFormat(StatusText());
  pbProgress->setValue(m_iStatus == 0 || m_iStatus == 2 ? 10000 : m_iProgress);
}

int ChPhaseHist::RowChannel(int row) const {
  const std::vector<Entry>& list = CurrentList();
  if (row < int(list.size())) {
    const Entry& e = list[size_t(row)];
    if (e.kind == 0) return e.channel;
    return e.channels && e.channel > 0 ? e.channels[0] : -1;
  }
  return m_iChannels + (row - int(list.size()));
}

void ChPhaseHist::DeleteRows() {
  for (size_t i = 0; i < m_RowButtons.size(); ++i) {
    delete m_RowButtons[i];
    delete m_RowPictures[i];
    delete m_RowSpins[i];
  }
  m_RowButtons.clear();
  m_RowPictures.clear();
  m_RowSpins.clear();
  if (m_pSpacer) {
    m_pGrid->removeItem(m_pSpacer);
    delete m_pSpacer;
    m_pSpacer = nullptr;
  }
}

void ChPhaseHist::CreateRows(int count) {
  const int listed = int(CurrentList().size());
  for (int r = 0; r < count; ++r) {
    auto* b = new QPushButton(saLayout);
    b->setCheckable(true);
    b->setFont(QFont("Arial", 9));
    auto* pic = new QLabel(saLayout);
    pic->setFont(QFont("Arial", 9));
    auto* spin = new QSpinBox(saLayout);
    spin->setRange(-15, 15);
    spin->setFont(QFont("Arial", 7));
    connect(b, &QPushButton::clicked, this, &ChPhaseHist::on_bnChannelClicked);
    connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this, &ChPhaseHist::on_spSpinboxValueChanged);
    // The clock rows first, the listed rows below them.
    const int gridRow = r < listed ? m_iClocks + r : r - listed;
    m_pGrid->addWidget(b, gridRow, 0);
    m_pGrid->addWidget(pic, gridRow, 1);
    m_pGrid->addWidget(spin, gridRow, 2);
    m_RowButtons.push_back(b);
    m_RowPictures.push_back(pic);
    m_RowSpins.push_back(spin);
  }
  m_pSpacer = new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding);
  m_pGrid->addItem(m_pSpacer, count, 0);
}

void ChPhaseHist::UpdateRows(int which) {
  m_fRebuilding = true;
  const std::vector<Entry>& list = CurrentList();
  const int listed = int(list.size());
  if (which == -1) {
    DeleteRows();
    CreateRows(listed + m_iClocks);
  }
  for (int r = 0; r < listed; ++r) {
    const Entry& e = list[size_t(r)];
    if (e.kind == 0) {
      if (which != -1 && which != e.channel) continue;
      const bool inRange = e.channel >= 0 && e.channel < int(m_Results.size());
      const qint32 b = inRange ? m_Results[size_t(e.channel)] : DeskewHistogram::kNoResult;
      m_RowButtons[size_t(r)]->setText(e.name);
      m_RowPictures[size_t(r)]->setPixmap(
          DrawChannelHistogram(e.channel, kPictureWidth, kPictureHeight, b, Qt::white));
      QSpinBox* spin = m_RowSpins[size_t(r)];
      spin->show();
      if (b == DeskewHistogram::kNoResult) {
        spin->setValue(0);
        spin->setPrefix(QString());
        spin->setSuffix(QString());
        spin->setStyleSheet("color: rgb(255, 0, 0);");
      } else {
        const QString prefix = b > 0 ? "+" : "";
        const QString digits = QString::number(b / 78);
        spin->setPrefix(prefix);
        spin->setSuffix(QString(qMax(0, 5 - prefix.size() - digits.size()), ' ') + "(" +
                        FormatTimeValue(double(b), 3, false) + ")");
        spin->setValue(b / 78);
        spin->setStyleSheet(QString());
      }
    } else if (which == -1) {
      m_RowButtons[size_t(r)]->setText(e.name);
      m_RowPictures[size_t(r)]->setPixmap(
          DrawLabelHistogram(e.channels, e.channel, kPictureWidth, kPictureHeight,
                             e.kind == 2 ? QColor(200, 255, 255) : QColor(255, 255, 196)));
      m_RowSpins[size_t(r)]->hide();
    }
  }
  for (int c = 0; c < m_iClocks; ++c) {
    if (which != -1 && which != m_iChannels + c) continue;
    const size_t r = size_t(listed + c);
    m_RowButtons[r]->setText(QString("CK%1").arg(c));
    m_RowPictures[r]->setPixmap(DrawChannelHistogram(m_iChannels + c, kPictureWidth, kPictureHeight,
                                                     m_Results[size_t(m_iChannels + c)],
                                                     QColor(240, 240, 240)));
    m_RowSpins[r]->hide();
  }
  LayoutRowsAndScale();
  m_fRebuilding = false;
}

QPixmap ChPhaseHist::DrawChannelHistogram(int row, int width, int height, qint32 value,
                                          const QColor& background) const {
  if (row < 0 || row >= DeskewHistogram::kRows) return QPixmap();
  QPixmap pix(width, height);
  pix.fill(background);
  QPainter p(&pix);
  int f = 1;
  for (int k = 0; k < DeskewHistogram::kBins; ++k) f = qMax(f, m_Histogram.Bin(row, k));
  QPainterPath path(QPointF(0, height));
  for (int k = 0; k < DeskewHistogram::kBins; ++k) {
    const int x = int(251 + 250 * (k - 41) * 416.6667 / 10000);
    if (x < 0 || x > width) continue;
    const int h = m_Histogram.Bin(row, k);
    int y = int(height - double(h) / f * height);
    if (h != 0) y = qMin(y, 18);
    path.lineTo(x, y);
  }
  path.lineTo(0, height);
  p.fillPath(path, QColor(255, 128, 64));
  const qint64 v = value == DeskewHistogram::kNoResult ? 0 : value;
  const int x = int(251 - ((v * 501) / 2) / 10000);
  p.setPen(Qt::blue);
  p.drawLine(x, 0, x, height);
  return pix;
}

QPixmap ChPhaseHist::DrawLabelHistogram(const int* channels, int count, int width, int height,
                                        const QColor& background) const {
  std::vector<int> sum(DeskewHistogram::kBins, 0);
  for (int i = 0; channels && i < count; ++i) {
    const int row = channels[i] + (m_fHighRate && m_iViewType != 0 ? 32 : 0);
    if (row < 0 || row >= DeskewHistogram::kRows) return QPixmap();
    for (int k = 0; k < DeskewHistogram::kBins; ++k) sum[size_t(k)] += m_Histogram.Bin(row, k);
  }
  QPixmap pix(width, height);
  pix.fill(background);
  QPainter p(&pix);
  int f = 1;
  for (int h : sum) f = qMax(f, h);
  QPainterPath path(QPointF(0, height));
  for (int k = 0; k < DeskewHistogram::kBins; ++k) {
    const int x = int(251 + 250 * (k - 41) * 416.6667 / 10000);
    if (x < 0 || x > width) continue;
    int y = int(height - double(sum[size_t(k)]) / f * height);
    if (sum[size_t(k)] != 0) y = qMin(y, 18);
    path.lineTo(x, y);
  }
  path.lineTo(0, height);
  p.fillPath(path, QColor(255, 128, 64));
  return pix;
}

void ChPhaseHist::LayoutRowsAndScale() {
  if (m_RowButtons.empty()) return;
  const QFontMetrics fm(QFont("Arial", 9));
  int widest = 0;
  for (QPushButton* b : m_RowButtons) widest = qMax(widest, fm.horizontalAdvance(b->text()));
  for (QPushButton* b : m_RowButtons) b->setFixedWidth(widest + 22);
  lbName->setFixedWidth(m_pGrid->contentsMargins().left() + widest + 23);
  lbTimescale->setFixedWidth(kPictureWidth);
  QFont font("Arial", 9);
  const QFontMetrics scale(font);
  QPixmap pix(kPictureWidth, scale.height() + 5);
  pix.fill(QColor(230, 230, 230));
  QPainter p(&pix);
  p.setFont(font);
  for (int n = -9; n <= 9; ++n) {
    const QString text = QString::number(n);
    const int x = 25 * n + 251;
    p.drawText(x - scale.horizontalAdvance(text) / 2 + 1, scale.height() - 1, text);
    p.drawLine(x, scale.height(), x, scale.height() + 5);
  }
  lbTimescale->setPixmap(pix);
}

void ChPhaseHist::UpdateButtons() {
  bnCapture->setText(m_fRunning ? tr("Stop Auto Deskew") : tr("Run Auto Deskew"));
  bnCapture->setIcon(QIcon(m_fRunning ? ":/icon/res/XWT_Stop.png" : ":/icon/res/XWT_Run.png"));
  QPixmap trig(12, 16);
  trig.fill(Qt::transparent);
  const QPixmap strip(":/image/res/Trig.png");
  if (!strip.isNull()) {
    QPainter p(&trig);
    p.drawPixmap(0, 0, strip, 12 * m_iEdge, 0, 12, 16);
  }
  const std::vector<Entry>& list = CurrentList();
  for (int r = 0; r < RowCount(); ++r) {
    const bool single = r >= int(list.size()) || list[size_t(r)].kind == 0;
    const bool reference = single && RowChannel(r) == m_iReferenceRow;
    m_RowButtons[size_t(r)]->setIcon(reference ? QIcon(trig) : QIcon());
    m_RowButtons[size_t(r)]->setChecked(reference);
  }
  UpdateStatus();
}

void ChPhaseHist::on_bnChannelClicked() {
  int row = -1;
  for (int r = 0; r < RowCount(); ++r)
    if (m_RowButtons[size_t(r)] == sender()) row = r;
  if (row < 0) return;
  const int x = RowChannel(row);
  if (x < 0 || x >= m_iChannels + m_iClocks) return;
  if (x == m_iReferenceRow) {
    m_iEdge = m_iEdge == 5 ? 3 : m_iEdge + 1;
  } else {
    m_iReferenceRow = x;
    m_iEdge = 3;
  }
  UpdateButtons();
}

void ChPhaseHist::on_spSpinboxValueChanged(int value) {
  if (m_fRebuilding) return;
  const std::vector<Entry>& list = CurrentList();
  for (int r = 0; r < int(list.size()); ++r) {
    if (m_RowSpins[size_t(r)] != sender()) continue;
    const int x = RowChannel(r);
    if (x < 0 || x >= int(m_Results.size())) return;
    m_Results[size_t(x)] = 78 * value;
    UpdateRows(x);
    return;
  }
}

void ChPhaseHist::onUpdateDisplayType(int type) {
  m_iViewType = type;
  UpdateRows(-1);
  UpdateButtons();
}

void ChPhaseHist::on_bnOK_clicked() {
  emit sig_UpdateTuningInfo(m_Results.data(), m_iChannels);
  close();
}

void ChPhaseHist::on_bnCancel_clicked() { close(); }
