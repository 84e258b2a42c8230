#include "la/waveform/WaveformArea.h"

#include "la/waveform/LaUserComment.h"
#include "la/waveform/WaveformPageFileSection.h"

#include "core/EnvSettings.h"
#include "core/ValueFormat.h"
#include "core/WorkDirectories.h"
#include "core/lists/zQListMapFile.h"
#include "device/capture/LiveModeThreadHelper.h"
#include "device/wfm/WfmDataStore.h"
#include "la/waveform/LogicRowPainter.h"
#include "la/waveform/SampleSearch.h"
#include "la/waveform/WaveformDecoder.h"
#include "la/waveform/WaveformLiveWorker.h"
#include "la/waveform/WaveformPageLink.h"
#include "la/waveform/WaveformPalette.h"
#include "la/waveform/WaveformTimeScale.h"
#include "widgets/HintMsgWidget.h"
#include "widgets/zQMessageBox.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QThread>

#include <cstring>

namespace {
// Palette positions of new channel rows: channel n takes (n + 8) mod 12.
int NewRowColour(int channel) { return WaveformPalette::ChannelColourIndex(channel); }

QPushButton* MakeButton(QWidget* parent, const QString& tip, const QString& styleSheet) {
  auto* b = new QPushButton(parent);
  b->setToolTip(tip);
  b->setCursor(Qt::PointingHandCursor);
  b->setStyleSheet(styleSheet);
  b->setFixedSize(26, 26);
  return b;
}
}  // namespace

WaveformArea::WaveformArea(int iType, int iChannelCount, int iPodCount, QWidget* parent)
    : QWidget(parent), m_iPageType(iType), m_iChannelCount(iChannelCount), m_iPodCount(iPodCount) {
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  // File jobs change the rows on a worker thread: the row signals are queued.
  qRegisterMetaType<LPCHINFO>("LPCHINFO");
  m_PodConnect.set();
  m_FwData.set();

  m_pLabelPanel = new QWidget(this);
  m_pLabelPanel->setAttribute(Qt::WA_TransparentForMouseEvents);
  m_pHScroll = new QScrollBar(Qt::Horizontal, this);
  m_pVScroll = new QScrollBar(Qt::Vertical, this);

  const QString style = (iType != 2 && iType != 3)
                            ? "QWidget:!hover{background-color:rgba(200, 229, 255, 100);}"
                            : "QWidget:!hover{background-color:rgba(203, 230, 230, 100);}";
  m_pZoomInBtn = MakeButton(this, tr("Zoom In"), style);
  m_pZoomInBtn->setIcon(QIcon(":/icon/res/ZoomIn.png"));
  m_pZoomInBtn->setText("+");
  m_pZoomOutBtn = MakeButton(this, tr("Zoom Out"), style);
  m_pZoomOutBtn->setIcon(QIcon(":/icon/res/ZoomOut.png"));
  m_pZoomOutBtn->setText("-");
  connect(m_pZoomInBtn, &QPushButton::clicked, this, &WaveformArea::onZoomBtnClicked);
  connect(m_pZoomOutBtn, &QPushButton::clicked, this, &WaveformArea::onZoomBtnClicked);
  if (!IsLabelEditPage()) {
    m_pStopDecodeBtn = MakeButton(this, tr("Stop Decoding"), style);
    m_pStopDecodeBtn->setIcon(QIcon(":/icon/res/BusStop.png"));
    m_pDecodeBtn = MakeButton(this, tr("Decode"), style);
    m_pDecodeBtn->setIcon(QIcon(":/icon/res/BusRefresh.png"));
    connect(m_pStopDecodeBtn, &QPushButton::clicked, this, &WaveformArea::onForceStopDecode);
    connect(m_pDecodeBtn, &QPushButton::clicked, this, &WaveformArea::onRefreshDecode);
  } else {
    m_pAddBtn = MakeButton(this, QString(), style);
    m_pAddBtn->setObjectName("bnAddLabel");
    m_pAddBtn->setIcon(QIcon(":/icon/res/XWT_AddLabel.png"));
    m_pAddBtn->setText("+");
    m_pDelBtn = MakeButton(this, QString(), style);
    m_pDelBtn->setObjectName("bnDelLabel");
    m_pDelBtn->setIcon(QIcon(":/icon/res/XWT_DelLabel.png"));
    m_pDelBtn->setText("x");
    m_pAddMenu = new QMenu(this);
    m_pAddMenu->setObjectName("menuAddLabel");
    BuildAddMenu();
    m_pAddBtn->setMenu(m_pAddMenu);
    connect(m_pAddMenu, &QMenu::triggered, this, &WaveformArea::onAddMenuSelected);
    connect(m_pDelBtn, &QPushButton::clicked, this, &WaveformArea::onDeleteBnClicked);
    m_pLivePlayBtn = new QPushButton(this);
    m_pLivePlayBtn->setCheckable(true);
    m_pLivePlayBtn->setChecked(true);
    m_pLivePlayBtn->setIcon(QIcon(":/icon/res/LivePlayOff.png"));
    m_pLivePlayBtn->setIconSize(QSize(96, 32));
    m_pLivePlayBtn->setFixedSize(96, 32);
    // Shown when the pictures are missing; the pressed look tells on from off.
    m_pLivePlayBtn->setText(tr("Live Play"));
    m_pLivePlayBtn->hide();
    connect(m_pLivePlayBtn, &QPushButton::clicked, this, &WaveformArea::onLivePlayBnClicked);
  }
  m_pNoteBtn = new QPushButton(this);
  m_pNoteBtn->setIcon(QIcon(":/icon/res/AddCmt_Text.png"));
  m_pNoteBtn->setIconSize(QSize(24, 24));
  m_pNoteBtn->setToolTip(tr("Comment"));
  m_pNoteBtn->setObjectName("bnNote");
  m_pNoteBtn->setAttribute(Qt::WA_TransparentForMouseEvents);
  onReloadUserCommentMenu();

  m_pWfmData = std::make_unique<WfmDataStore>();
  m_pWfmData->Create();
  m_pWfmData->SetSampleBits(16);
  m_pLiveBuf = std::make_unique<LiveWaveBuffer>();
  m_pWfmData->Clear();

  m_CursorInfo.SetDefaults();
  if (m_iPageType == 2) {
    m_fShowColumn[0] = true;
    m_fShowColumn[1] = m_fShowColumn[2] = m_fShowColumn[3] = false;
  } else {
    m_fShowColumn[0] = OptionInt(11, 1) != 0;
    m_fShowColumn[1] = OptionInt(12, 0) != 0;
    m_fShowColumn[2] = OptionInt(13, 0) != 0;
    m_fShowColumn[3] = OptionInt(14, 0) != 0;
  }

  RecalcLayout(false);
  m_pVScroll->setSingleStep(50);
  m_pVScroll->setPageStep(250);
  connect(m_pVScroll, &QScrollBar::valueChanged, this, [this](int v) {
    m_iVScrollPos = v;
    RelayoutLabels();
    m_fRedrawAll = true;
    update();
  });
  connect(m_pHScroll, &QScrollBar::sliderMoved, this, &WaveformArea::onHScrollBarDragged);
  connect(m_pHScroll, &QScrollBar::actionTriggered, this, &WaveformArea::onHScrollBarAction);
  connect(&m_DecodeProgressTimer, &QTimer::timeout, this, &WaveformArea::onDecodeProgressTimer);
  m_pHScroll->setEnabled(false);
  m_pVScroll->setEnabled(false);
  setFocusPolicy(Qt::StrongFocus);
  grabGesture(Qt::PinchGesture);
  connect(&m_NewtonTimer, &QTimer::timeout, this, &WaveformArea::onNewtonTimer);
  connect(&m_VScrollTimer, &QTimer::timeout, this, &WaveformArea::onVScrollTimer);
  connect(this, &WaveformArea::sig_LiveProgressUpdateSelf, this, &WaveformArea::on_LiveProgressUpdate,
          Qt::QueuedConnection);
}

WaveformArea::~WaveformArea() {
  // The note windows belong to the page: they go before their records.
  for (auto* list : {&m_Notes, &m_RetiredNotes})
    for (auto& n : *list) delete n->widget;
  // The live run writes into the store and the summaries: it ends first.
  m_pLiveHelper.reset();
  m_DecodeProgressTimer.stop();
  for (int i = 0; i < kMaxLabels; ++i) {
    if (m_Rows.decoders[i]) {
      m_Rows.decoders[i]->Abort();
      delete m_Rows.decoders[i];
      m_Rows.decoders[i] = nullptr;
    }
  }
  m_pLiveBuf->Reset();
  m_pWfmData->Clear();
}

int WaveformArea::OptionInt(int index, int fallback) const {
  const QVariant v = GetEnvSetting(index);
  // A bool answer means the options file could not be reached.
  if (!v.isValid() || v.type() == QVariant::Bool) return fallback;
  return v.toInt();
}

void WaveformArea::SetDecoderCatalogue(const DecoderCatalogue& catalogue) {
  m_Catalogue = catalogue;
  // The protocol choice follows the installed decoders.
  if (m_pAddMenu) BuildAddMenu();
}

void WaveformArea::SetTrigger(bool valid, qint64 position) {
  m_fTrigValid = valid;
  m_i64TrigPos = position;
  m_fRedrawAll = true;
}

bool WaveformArea::IsCapturing() const {
  if (m_fStopRequest) return true;
  return m_pPageLink && m_pPageLink->IsCapturing();
}

void WaveformArea::RequestStopAndWait() {
  m_fStopRequest = true;
  while (m_fPainting) QThread::msleep(100);
}

void WaveformArea::SetDsoStackDelay(qint64 delay) {
  m_i64DsoStackDelay = delay;
  emit sig_UpdateDsoStackInfo(delay);
  update();
}

void WaveformArea::SetDsoStack(const DsoStackRecord* records, int count) {
  m_pDsoStack = count > 0 ? records : nullptr;
  m_iDsoStackCount = records ? qMax(0, count) : 0;
  m_fRedrawAll = true;
  update();
}

const DsoStackRecord* WaveformArea::DsoRecord(int channel) const {
  const int k = channel - 4096;
  if (channel >= 8192 || k < 0 || k >= m_iDsoStackCount) return nullptr;
  return &m_pDsoStack[k];
}

QWidget* WaveformArea::FindPageWindow(QWidget* from) {
  for (QWidget* w = from ? from->parentWidget() : parentWidget(); w; w = w->parentWidget()) {
    if (w->accessibleName() == "VirtualSubWindow") return w;
  }
  return this;
}

// ---- Sample lists ----

void WaveformArea::ReallocateWfmList(bool mapped) {
  {
    QWriteLocker locker(&m_pWfmData->lock);
    if (mapped) {
      // Each list on its own temporary file in the work folder.
      m_pWfmData->timeStamps = std::make_unique<zQListMapFile<quint64>>(MakeWorkTempFileName());
      m_pWfmData->samples = std::make_unique<zQListMapFile<uchar>>(MakeWorkTempFileName());
    } else {
      m_pWfmData->Create();
    }
    m_pWfmData->lastTimeStamp = WfmDataStore::kNoTimeStamp;
  }
  m_fMappedLists = mapped;
  m_pLiveBuf->Reset();
  m_ColumnSample.clear();
  m_fRedrawAll = true;
}

void WaveformArea::GetSampleRange(qint64 start, qint64 end, qint64* firstTime, qint64* firstIndex,
                                  qint64* lastIndex, qint64* count) {
  const qint64 n = m_pWfmData->Count();
  *firstTime = m_View.start;
  *firstIndex = 0;
  *lastIndex = n - 1;
  *count = n;
  if (n == 0) {
    *lastIndex = 0;
    return;
  }
  if (start == 0) start = qint64(m_pWfmData->TimeStampAt(0));
  if (end == 0) end = qint64(m_pWfmData->TimeStampAt(n - 1));
  *firstTime = start;
  // The scan stays the linear one the exports' estimates were made with, but
  // the store is searched, not walked.
  *firstIndex = SampleSearch::FindSampleIndexUnlocked(m_pWfmData.get(), 0, n - 1, quint64(start));
  if (qint64(m_pWfmData->TimeStampAt(*firstIndex)) < start) *firstIndex = n - 1;
  const qint64 e = SampleSearch::FindSampleIndexUnlocked(m_pWfmData.get(), 0, n - 1, quint64(end));
  *lastIndex = qint64(m_pWfmData->TimeStampAt(e)) >= end ? e : n - 1;
  if (*firstIndex > 0) --*firstIndex;
  *count = *lastIndex - *firstIndex + 1;
}

void WaveformArea::SetCaptureStartTime(const qint64* endMs, const qint64* trigMs) {
  const qint64 n = m_pWfmData->Count();
  const qint64 e = endMs ? *endMs : 0;
  const qint64 tm = trigMs ? *trigMs : 0;
  if ((e == 0 && tm == 0) || n == 0) return;
  const qint64 first = qint64(m_pWfmData->TimeStampAt(0));
  if ((tm != 0 && m_fTrigValid) || e == 0) {
    m_i64CaptureTimeMs = tm - (m_i64TrigPos - first) / 1000000000;
  } else {
    m_i64CaptureTimeMs = e - (qint64(m_pWfmData->TimeStampAt(n - 1)) - first) / 1000000000;
  }
}

void WaveformArea::OnCaptureStored() {
  {
    QReadLocker locker(&m_pWfmData->lock);
    m_pLiveBuf->Rebuild(m_pWfmData.get());
  }
  m_View.maxTimeDivIdx = -1;
  m_fChMappingAtCapture = m_fChMapping;
  m_fRedrawAll = true;
  update();
}

double WaveformArea::LiveBufferFillRatio() const {
  if (!m_pLiveWorker) return 100;
  if (!m_pLiveWorker->IsRunning()) return 0;
  if (m_pLiveWorker->BothStopFlagsSet()) return 0;
  const qint64 size = m_pLiveWorker->RingSize();
  if (size <= 0) return 0;
  qint64 waiting = (m_pLiveWorker->RingWritePosition() - m_pLiveWorker->RingReadPosition()) % size;
  if (waiting < 0) waiting += size;
  return double(waiting) / double(size);
}

bool WaveformArea::LiveDataReady() const {
  if (!m_pLiveWorker) return true;
  if (m_pLiveWorker->IsRunning()) return (m_pLiveWorker->RingFlags() & 1) != 0;
  if (m_pLiveWorker->State() == WaveformLiveWorker::kStateEnding) return m_pLiveWorker->EndFlag();
  return true;
}

bool WaveformArea::LiveWorkerIdle() const { return !m_pLiveWorker || m_pLiveWorker->IsIdle(); }

// ---- Label rows ----

int WaveformArea::NewLabel(const QString& name, int type) {
  const int row = m_Rows.Append(name, type);
  if (row < 0) return -1;
  CHINFO& c = m_Rows.labels[row];
  c.height = qBound(10, OptionInt(0, 45), 500);
  c.decoderIndex = -1;
  c.analogScale = 1000000;
  MakeUniqueLabelName(row, 0);
  m_fRedrawAll = true;
  UpdateScrollBars(false);
  return row;
}

int WaveformArea::AddChannelLabel(const QString& name, int channel) {
  const int row = NewLabel(name, CHINFO::kChannel);
  if (row < 0) return -1;
  m_Rows.labels[row].SetChannels(&channel, 1);
  m_Rows.labels[row].colour = NewRowColour(channel);
  UpdateChannelMask();
  return row;
}

int WaveformArea::AddBusLabel(const QString& name, const std::vector<int>& channels, int radix) {
  const int row = NewLabel(name, CHINFO::kBus);
  if (row < 0) return -1;
  std::vector<qint32> list(channels.begin(), channels.end());
  m_Rows.labels[row].SetChannels(list.data(), int(list.size()));
  m_Rows.labels[row].colour = NewRowColour(channels.empty() ? 0 : channels[0]);
  m_Rows.labels[row].radix = radix;
  UpdateChannelMask();
  return row;
}

int WaveformArea::AddProtocolLabel(const QString& name, const QString& decoder) {
  const int row = NewLabel(name, CHINFO::kProtocol);
  if (row < 0) return -1;
  CHINFO& c = m_Rows.labels[row];
  c.decoderIndex = m_Catalogue.FindDecoderIndex(decoder);
  c.colour = 6;
  c.flags |= CHINFO::kFlagExpanded;
  return row;
}

int WaveformArea::AddDsoLabel(const QString& name, int dsoChannel) {
  const int row = NewLabel(name, CHINFO::kDso);
  if (row < 0) return -1;
  const int channel = 4096 + dsoChannel;
  m_Rows.labels[row].SetChannels(&channel, 1);
  m_Rows.labels[row].colour = 4;
  return row;
}

bool WaveformArea::IsChannelConnected(int channel) const {
  if (!m_pPageLink) return false;
  if (m_pPageLink->IsDemoMode()) return true;
  const int c = channel + (m_fChMapping ? 32 : 0);
  return c >= 0 && c < kMaxChannels && m_PodConnect.test(size_t(c));
}

bool WaveformArea::IsChannelInData(int channel) const {
  if (channel < 0) return false;
  if (channel >= 4096) return true;
  const int c = m_iChPerDevice > 0 ? channel % m_iChPerDevice : channel;
  return m_FwData.test(size_t(c));
}

void WaveformArea::SetPodConnectMask(const quint64* words, int wordCount) {
  for (int w = 0; w < wordCount && w * 64 < kMaxChannels; ++w) {
    for (int b = 0; b < 64; ++b) m_PodConnect.set(size_t(w * 64 + b), (words[w] >> b) & 1);
  }
  m_fRedrawAll = true;
}

void WaveformArea::SetFwDataMask(const quint64* words, int wordCount) {
  for (int w = 0; w < wordCount && w * 64 < kMaxChannels; ++w) {
    for (int b = 0; b < 64; ++b) m_FwData.set(size_t(w * 64 + b), (words[w] >> b) & 1);
  }
  m_fRedrawAll = true;
}

void WaveformArea::onUpdateChActivity(const quint64 activity[4]) {
  for (int k = 0; k < 4; ++k) m_i64ChActivity[k] = activity[k];
  update();
}

QString WaveformArea::TriggerColumnText(int row, std::vector<int>* edgeCodes) const {
  edgeCodes->clear();
  if (!m_pPageLink || row < 0 || row >= m_Rows.count) return QString();
  const CHINFO& c = m_Rows.labels[row];
  if (c.type == CHINFO::kDso || c.type == CHINFO::kAnalog) return QString();
  int n = c.channelCount;
  const int* list = c.channels;
  if (c.type == CHINFO::kProtocol) list = GetDecodeChannelMap(row, &n);
  std::vector<int> codes;
  for (int k = 0; k < n && list; ++k) {
    // A list cut by a negative channel shows nothing.
    if (list[k] < 0) return QString();
    codes.push_back(m_pPageLink->TriggerCode(list[k]));
  }
  if (codes.empty()) return QString();
  bool edges = false, dontCare = false;
  for (int code : codes) {
    edges = edges || code > 2;
    dontCare = dontCare || code == 2;
  }
  if (edges) {
    *edgeCodes = codes;
    return QString();
  }
  if (dontCare) {
    QString text;
    for (int code : codes) text += code == 2 ? QChar('X') : QChar('0' + code);
    return codes.size() > 1 ? text + "b" : text;
  }
  quint64 value = 0;
  for (size_t k = 0; k < codes.size() && k < 64; ++k) value |= quint64(codes[k] & 1) << k;
  return LogicRowPainter::ValueText(value, c.radix, int(codes.size()));
}

bool WaveformArea::LabelHasData(const CHINFO* label, int row) const {
  if (!label) return false;
  if (m_fStopRequest && !m_fLiveMode) return false;
  const bool analog = label->type == CHINFO::kDso || label->type == CHINFO::kAnalog;
  if (m_ColumnSample.empty() && !analog) return false;
  if (m_fChMapping != m_fChMappingAtCapture) return false;
  if (label->type == CHINFO::kProtocol) {
    WaveformDecoder* d = DecoderAt(row);
    int n = 0;
    return d && m_pWfmData->Count() > 0 && d->GetChannelMap(&n) && n > 0;
  }
  if (label->type == CHINFO::kDso) {
    const DsoStackRecord* r = label->channelCount > 0 ? DsoRecord(label->channels[0]) : nullptr;
    return r && r->HasWaveform();
  }
  if (analog) return false;
  for (int k = 0; k < label->channelCount; ++k) {
    const int c = label->channels[k];
    if (c < 0 || !IsChannelConnected(c)) return false;
    if (c < 4096 && !IsChannelInData(c)) return false;
    // A channel beyond the record is not in the data either.
    if (c >= m_pWfmData->recordBytes * 8) return false;
  }
  return label->channelCount > 0;
}

std::bitset<WaveformArea::kMaxChannels> WaveformArea::UsedChannelMask() const {
  std::bitset<kMaxChannels> mask;
  for (int r = 0; r < m_Rows.count; ++r) {
    const CHINFO& c = m_Rows.labels[r];
    int n = c.channelCount;
    const int* list = c.channels;
    if (c.type == CHINFO::kProtocol) list = GetDecodeChannelMap(r, &n);
    for (int k = 0; k < n && list; ++k) {
      // Oscilloscope and analog channels are not logic channels of the mask.
      int ch = list[k];
      if (ch >= 4096 || ch < 0) continue;
      if (m_iChPerDevice > 0) ch %= m_iChPerDevice;
      mask.set(size_t(ch));
    }
  }
  return mask;
}

void WaveformArea::UpdateChannelMask() {
  if (m_fBulkLabelChange) return;
  const std::bitset<kMaxChannels> mask = UsedChannelMask();
  quint64 low = 0, high = 0;
  for (int b = 0; b < 64; ++b) {
    if (mask.test(size_t(b))) low |= quint64(1) << b;
    if (mask.test(size_t(64 + b))) high |= quint64(1) << b;
  }
  emit sig_ChannelMaskUpdate_128(low, high);
  emit sig_LabelUpdate(nullptr, 0, nullptr);
}

QString WaveformArea::ChannelText(int channel) const {
  if (channel >= 8192) return QString("DSO CH%1").arg(channel - 8192);
  if (channel >= 4096) return QString("EXT DSO CH%1").arg(channel - 4095);
  int d = 0;
  if (m_iChPerDevice > 0) {
    d = channel / m_iChPerDevice;
    channel %= m_iChPerDevice;
  }
  QString s = QString("%1%2").arg(QChar('A' + channel / 32)).arg(channel % 32);
  if (d > 0) s += "'";
  return s;
}

int WaveformArea::RowTop(int row) const {
  int top = m_Layout.waveform.top() - m_iVScrollPos;
  for (int i = 0; i < row && i < m_Rows.count; ++i) top += m_Rows.labels[i].height + 1;
  return row < m_Rows.count ? top : -1;
}

// ---- Decoder bindings ----

QString WaveformArea::ReportName(int row) const {
  const CHINFO& c = m_Rows.labels[row];
  return QString::fromUtf8(c.name) + "(" + QString::fromLatin1(c.decoderDisplayName) + ")";
}

WaveformDecoder* WaveformArea::EnsureDecoder(int row) {
  if (m_Rows.decoders[row] || !m_Catalogue.createHandler) return m_Rows.decoders[row];
  WaveformDecoder* d = m_Catalogue.createHandler();
  if (!d) return nullptr;
  // A page file is read on a file job's thread: a decoder made there would
  // belong to a thread that ends with the job, and its decode would never
  // report back.
  if (d->thread() != thread()) d->moveToThread(thread());
  m_Rows.decoders[row] = d;
  connect(d, &WaveformDecoder::sig_DecodeProgress, this, &WaveformArea::onDecodeProgressUpdate);
  connect(d, &WaveformDecoder::sig_resultReady, this, &WaveformArea::onThreadFinished, Qt::QueuedConnection);
  connect(d, &WaveformDecoder::sig_Exception, this, &WaveformArea::onDecodeException);
  return d;
}

void WaveformArea::PrepareDecoder(int row, WaveformDecoder* d) {
  CHINFO& c = m_Rows.labels[row];
  d->SetModelCode(m_pPageLink ? m_pPageLink->ModelCode() : 0);
  d->SetChannelMapping(m_fChMapping, false);
  d->SetChannelInfo(m_Rows.labels, m_Rows.count, row);
  d->SetDeviceChannelCount(m_iChannelCount);
  d->SetWaveData(m_pWfmData.get(), m_pLiveBuf.get(), m_fMappedLists,
                 m_pPageLink ? m_pPageLink->SampleRate() : 0, TriggerTimestamp(), m_i64CaptureTimeMs);
  d->SetTimeMarks(&m_CursorInfo);
  if (c.decoderIndex >= 0 && c.decoderIndex < m_Catalogue.displayNames.size()) {
    std::memset(c.decoderName, 0, sizeof(c.decoderName));
    std::memset(c.decoderDisplayName, 0, sizeof(c.decoderDisplayName));
    std::strncpy(c.decoderName, m_Catalogue.pluginNames.value(c.decoderIndex).toLatin1().constData(),
                 sizeof(c.decoderName) - 1);
    std::strncpy(c.decoderDisplayName, m_Catalogue.displayNames.value(c.decoderIndex).toLatin1().constData(),
                 sizeof(c.decoderDisplayName) - 1);
    d->LoadPlugin(m_Catalogue.libraryPaths.value(c.decoderIndex));
  }
}

bool WaveformArea::PrepareDecoderForRow(int row, WaveformDecoder* decoder) {
  if (!decoder || m_Catalogue.IsEmpty() || !m_pPageLink || m_pPageLink->SampleRate() == 0) return false;
  if (row < 0 || row >= m_Rows.count || m_Rows.labels[row].type != CHINFO::kProtocol) return false;
  WaveformDecoder* bound = m_Rows.decoders[row];
  if (!bound || m_Rows.labels[row].decoderIndex < 0) return false;
  PrepareDecoder(row, decoder);
  decoder->CopyChannelSettings(bound);
  return true;
}

void WaveformArea::StartDecode(int row) {
  if (m_Catalogue.IsEmpty() || !m_pPageLink || m_pPageLink->PeakSampleRate() == 0) return;
  bool found = false;
  auto start = [&](int r, WaveformDecoder* d) {
    if (m_Rows.labels[r].flags & CHINFO::kFlagDecodeOff) {
      d->ReleaseResults();
      return;
    }
    if (m_fNoAutoDecode) return;
    ++m_iRunningDecodes;
    if (!d->StartAnalysis()) m_iRunningDecodes = qMax(0, m_iRunningDecodes - 1);
  };
  if (row < 0) {
    for (int r = 0; r < m_Rows.count; ++r) {
      if (m_Rows.labels[r].type != CHINFO::kProtocol) continue;
      found = true;
      WaveformDecoder* d = EnsureDecoder(r);
      if (!d || m_Rows.labels[r].decoderIndex < 0) continue;
      PrepareDecoder(r, d);
      start(r, d);
    }
  } else if (row < m_Rows.count && m_Rows.labels[row].type == CHINFO::kProtocol &&
             m_Rows.labels[row].decoderIndex >= 0) {
    found = true;
    if (WaveformDecoder* d = EnsureDecoder(row)) {
      PrepareDecoder(row, d);
      start(row, d);
    }
  }
  emit sig_SetToolbarDisable(m_iRunningDecodes > 0);
  if (m_iRunningDecodes > 0) m_DecodeProgressTimer.start(100);
  if (!found) emit sig_UpdateDecodeProgress(1, 6);
}

void WaveformArea::onRefreshDecode() {
  if (m_fStopRequest) return;
  StartDecode(-1);
  update();
}

void WaveformArea::onForceStopDecode() {
  for (int r = 0; r < kMaxLabels; ++r) {
    if (m_Rows.decoders[r]) m_Rows.decoders[r]->Abort();
  }
  emit sig_UpdateDecodeProgress(1, 6);
  emit sig_SetToolbarDisable(false);
  m_iRunningDecodes = 0;
  m_DecodeProgressTimer.stop();
  if (m_pAddBtn && !IsCapturing()) {
    m_pAddBtn->setEnabled(true);
    m_pDelBtn->setEnabled(true);
  }
}

void WaveformArea::onDecodeProgressTimer() {
  for (int r = 0; r < m_Rows.count; ++r) {
    if (m_Rows.decoders[r] && m_Rows.decoders[r]->PollProgress()) break;
  }
}

void WaveformArea::onThreadFinished(QObject* handler, int iAnalysisCount) {
  if (auto* d = qobject_cast<WaveformDecoder*>(handler)) d->Finish(handler, iAnalysisCount);
  m_fRedrawAll = true;
  update();
}

void WaveformArea::onDecodeProgressUpdate(int iProgress, int iFlag) {
  if (iFlag != 6) {
    if (m_pAddBtn) {
      m_pAddBtn->setEnabled(false);
      m_pDelBtn->setEnabled(false);
    }
    emit sig_UpdateDecodeProgress(iProgress / 1000.0, iFlag);
    return;
  }
  int row = 0;
  for (int r = 0; r < m_Rows.count; ++r) {
    if (m_Rows.decoders[r] == sender()) {
      row = r;
      break;
    }
  }
  if (m_iSelReport >= 0 && m_iSelReport < m_Rows.count &&
      (m_Rows.labels[m_iSelReport].flags & CHINFO::kFlagDecodeOff)) {
    m_iSelReport = -1;
  }
  emit sig_UpdateDecodeProgress(iProgress / 1000.0, 6);
  if ((m_iSelReport == -1 || m_iSelReport == row) && m_Rows.decoders[row]) {
    emit sig_UpdateDecodeReport(ReportName(row), m_Rows.decoders[row]->ReportModel(), nullptr);
  }
  if (--m_iRunningDecodes <= 0) {
    m_DecodeProgressTimer.stop();
    m_iRunningDecodes = 0;
    emit sig_SetToolbarDisable(false);
    emit sig_ShowLastSelectedReport();
    emit sig_LabelUpdate(nullptr, 0, nullptr);
  }
  m_fRedrawAll = true;
  update();
  if (m_pAddBtn && !IsCapturing()) {
    m_pAddBtn->setEnabled(true);
    m_pDelBtn->setEnabled(true);
  }
}

void WaveformArea::onDecodeException(QString strException) {
  zQMessageBox box(this);
  box.setWindowTitle(tr("Decoder"));
  box.SetIcon(QMessageBox::Warning);
  box.SetExtraText(strException);
  box.AddButton(tr("OK"), QMessageBox::AcceptRole);
  box.exec();
}

bool WaveformArea::HasDecoders() const {
  for (int r = 0; r < m_Rows.count; ++r) {
    if (m_Rows.decoders[r]) return true;
  }
  return false;
}

bool WaveformArea::IsDecodeBusy() const {
  for (int r = 0; r < m_Rows.count; ++r) {
    if (m_Rows.decoders[r] && m_Rows.decoders[r]->IsBusy()) return true;
  }
  return false;
}

QStringList WaveformArea::GetDecodeDisplayNames() const {
  QStringList names;
  for (int r = 0; r < m_Rows.count; ++r) {
    if (m_Rows.labels[r].type == CHINFO::kProtocol && m_Rows.decoders[r]) names << ReportName(r);
  }
  return names;
}

void WaveformArea::SelectDecodeReport(const QString& name) {
  for (int r = 0; r < m_Rows.count; ++r) {
    if (!m_Rows.decoders[r] || ReportName(r) != name) continue;
    m_iSelReport = r;
    if (m_fLiveMode && m_fStopRequest) {
      emit sig_UpdateDecodeReport(name, m_Rows.decoders[r]->ReportModel(), nullptr);
    } else {
      StartDecode(r);
    }
    return;
  }
}

QAbstractTableModel* WaveformArea::DecodeReportAt(int row) const {
  if (row < 0 || row >= m_Rows.count || !m_Rows.decoders[row]) return nullptr;
  return m_Rows.decoders[row]->ReportModel();
}

const int* WaveformArea::GetDecodeChannelMap(int row, int* count) const {
  *count = 0;
  if (row < 0 || row >= kMaxLabels || !m_Rows.decoders[row]) return nullptr;
  return m_Rows.decoders[row]->GetChannelMap(count);
}

QStringList WaveformArea::GetDecodeChannelNames(int row) const {
  QStringList names;
  int n = 0;
  if (!GetDecodeChannelMap(row, &n)) return names;
  for (int k = 0; k < n; ++k) names << m_Rows.decoders[row]->GetChannelName(k);
  return names;
}

// ---- Layout ----

QRect WaveformArea::AreaRect() const { return rect().adjusted(1, 1, -1, -1); }

void WaveformArea::RecalcLayout(bool force) {
  const QRect parentRect = parentWidget() ? parentWidget()->rect() : rect();
  if (!force && parentRect == m_rcParent) return;
  m_rcParent = parentRect;
  if (parentWidget()) {
    const QRect inset = parentRect.adjusted(1, 1, -1, -1);
    if (geometry() != inset) setGeometry(inset);
  }
  const WaveformLayout before = m_Layout;
  const int g = m_pHScroll->sizeHint().height();
  const int v = m_pVScroll->sizeHint().width();
  m_Layout.Compute(AreaRect(), g, v, m_fShowColumn, m_iPageType == 2);
  m_pLabelPanel->setGeometry(m_Layout.labelPanel);
  m_pHScroll->setGeometry(m_Layout.hScrollBar);
  m_pVScroll->setGeometry(m_Layout.vScrollBar);
  m_pNoteBtn->setGeometry(m_Layout.noteButton);
  if (m_iPageType == 2 && m_pStopDecodeBtn) {
    m_pStopDecodeBtn->setGeometry(m_Layout.stopDecodeButton);
    m_pDecodeBtn->setGeometry(m_Layout.decodeButton);
  }
  PlaceButtons();
  RelayoutLabels();
  emit sig_DisplayRangeChange();
  if (before != m_Layout) {
    m_fRedrawAll = true;
    m_View.maxTimeDivIdx = -1;
    // The time/div step stays; the width follows the new number of divisions.
    if (m_Layout.waveform.width() > 1) {
      m_View.width = qMax<qint64>(1, WaveformTimeScale::DisplayWidthFor(
                                         m_View.timeDivIdx, m_Layout.waveform.width(), m_View.divWidth));
    }
  }
}

void WaveformArea::PlaceButtons() {
  const int b = m_Layout.waveform.right();
  const int p = m_Layout.labelPanel.right();
  const int y = m_Layout.labelPanel.bottom();
  auto place = [](QWidget* w, const QRect& r) {
    if (!w) return;
    if (w->geometry() != r) w->setGeometry(r);
    w->show();
  };
  place(m_pZoomOutBtn, QRect(QPoint(b - 68, y - 34), QPoint(b - 43, y - 9)));
  place(m_pZoomInBtn, QRect(QPoint(b - 34, y - 34), QPoint(b - 9, y - 9)));
  if (IsLabelEditPage()) {
    place(m_pAddBtn, QRect(QPoint(p - 68, y - 34), QPoint(p - 43, y - 9)));
    place(m_pDelBtn, QRect(QPoint(p - 34, y - 34), QPoint(p - 9, y - 9)));
  }
  if (m_pLivePlayBtn && m_fLiveMode) {
    place(m_pLivePlayBtn, QRect(QPoint(m_Layout.waveform.left() + 34, y - 40),
                                QPoint(m_Layout.waveform.left() + 129, y - 9)));
  }
}

void WaveformArea::ReloadColumnOptions() {
  if (m_iPageType == 2) {
    m_fShowColumn[0] = true;
    m_fShowColumn[1] = m_fShowColumn[2] = m_fShowColumn[3] = false;
  } else {
    for (int k = 0; k < 4; ++k) m_fShowColumn[k] = OptionInt(11 + k, k == 0 ? 1 : 0) != 0;
  }
  RecalcLayout(true);
  update();
}

void WaveformArea::ApplyDisplayFonts() {
  m_fRedrawAll = true;
  update();
}

void WaveformArea::SetColumnSwitches(const bool show[WaveformLayout::kColumns]) {
  for (int k = 0; k < WaveformLayout::kColumns; ++k) m_fShowColumn[k] = m_iPageType == 2 ? k == 0 : show[k];
  RecalcLayout(true);
  update();
}

void WaveformArea::HideDecodeButtons() {
  if (m_pStopDecodeBtn) m_pStopDecodeBtn->hide();
  if (m_pDecodeBtn) m_pDecodeBtn->hide();
  m_pNoteBtn->hide();
}

void WaveformArea::ShowMainWindowMessage(QWidget* from, const QString& text) {
  for (QWidget* w = from; w; w = w->parentWidget()) {
    if (w->accessibleName() == "KVLMainWindow") {
      auto* hint = new HintMsgWidget(w);
      hint->SetTexts(text);
      hint->SetColors(Qt::black, Qt::lightGray);
      hint->move(w->geometry().center());
      hint->show();
      return;
    }
  }
}

void WaveformArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  RecalcLayout(true);
}

int WaveformArea::AddNote(const COMMENT_INFO& record, const QByteArray& payload) {
  if (NoteCount() >= kMaxComments) return -1;
  auto note = std::make_unique<WaveformNote>();
  note->record = record;
  note->record.data = nullptr;
  note->record.dataLength = payload.size();
  note->payload = payload;
  m_Notes.push_back(std::move(note));
  return NoteCount() - 1;
}

void WaveformArea::WaitWhilePainting() {
  m_fStopRequest = true;
  for (int polls = 1; m_fPainting; ++polls) {
    QThread::msleep(50);
    if (polls == 100) QMessageBox::warning(this, "Err", "Error Wait Time out", QMessageBox::Ok);
  }
}

bool WaveformArea::onSaveLAW(zQDataStream* pDataStream, bool fSettingOnly, int* pFileProgress,
                             quint64 i64StartTS, quint64 i64EndTS, int iSWFliterSize, bool* pfForceStop) {
  return WaveformPageFileSection(*this).Save(pDataStream, fSettingOnly, pFileProgress, i64StartTS, i64EndTS,
                                             iSWFliterSize, pfForceStop);
}

bool WaveformArea::onLoadLAW(zQDataStream* pDataStream, int* pFileLoadProgress, bool* pfForceStop) {
  return WaveformPageFileSection(*this).Load(pDataStream, pFileLoadProgress, pfForceStop);
}

bool WaveformArea::onCvtSaveLAW(zQDataStream* pDataStream, uint i32FWID, bool fMappingMode, int* piProgress) {
  return WaveformPageFileSection(*this).ConvertSave(pDataStream, i32FWID, fMappingMode, piProgress);
}

bool WaveformArea::SaveSWFilterData(zQDataStream* pDataStream, bool fClear, int* progress,
                                    bool fFromFilterFiles) {
  return WaveformPageFileSection(*this).SaveFilteredSamples(pDataStream, fClear, progress, fFromFilterFiles);
}

bool WaveformArea::LoadSampleData(zQDataStream* pDataStream, int* progress) {
  return WaveformPageFileSection(*this).LoadSamples(pDataStream, progress);
}
