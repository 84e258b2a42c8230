#include "LaSubWindow.h"

#include <QLabel>
#include <QMutexLocker>
#include <QThread>
#include <QVBoxLayout>

#include "CaptureProgressDisplay.h"
#include "DeviceApi.h"
#include "PageHost.h"
#include "decoding/LaDecoderCatalogue.h"
#include "pagefile/zQDataStream.h"
#include "record/TriggerTypeNames.h"
#include "toolbar/LaToolBar.h"
#include "waveform/WaveformArea.h"
#include "wfm/WfmDataStore.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QResizeEvent>

namespace {

// Body layout (inside the page file's compressed blocks):
//   qint64 20181225, qint64 -1       body marker
//   qint32 channel count (1..64), qint64 sample rate in Hz
//   qint64 sample count (0 for a settings-only body)
//   byte arrays of at most kChunkBytes each, together sample-count bytes
constexpr qint64 kBodyMarker = 20181225;
constexpr int kChunkBytes = 1 << 20;
// A body announcing more samples than this is damaged, not big.
constexpr qint64 kMaxSamples = qint64(1) << 31;

bool StreamOk(const zQDataStream* s) { return s->status() == QDataStream::Ok; }

}  // namespace

LaSubWindow::LaSubWindow(QWidget* parent) : VirtualSubWindow(KindLa, parent) {
  ProtocolId = 300;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setAccessibleName("VirtualSubWindow");
  toolBar_ = new LaToolBar(this);
  toolBar_->SetupForPageKind(1);
  toolBar_->SetInstrumentCountQuery([this] { return SlotCount; });
  // A narrow page clips the tool bar's right end rather than growing past
  // its window (which would push the status bar out of sight).
  toolBar_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  layout->addWidget(toolBar_);
  areaHolder_ = new QWidget(this);
  areaHolder_->setObjectName("wdWaveformHolder");
  area_ = new WaveformArea(1, 64, 2, areaHolder_);
  area_->SetPageLink(this);
  area_->SetDecoderCatalogue(MakeDecoderCatalogue());
  layout->addWidget(areaHolder_, 1);
  auto* statusRow = new QHBoxLayout();
  info_ = new QLabel(this);
  info_->setObjectName("lbPageInfo");
  info_->setContentsMargins(8, 2, 8, 2);
  statusRow->addWidget(info_, 1);
  progress_ = new QProgressBar(this);
  progress_->setObjectName("pbCaptureProgress");
  progress_->setRange(0, 10000);
  progress_->setValue(0);
  progress_->setFormat(QString());
  progress_->setMaximumWidth(320);
  statusRow->addWidget(progress_);
  layout->addLayout(statusRow);
  connect(toolBar_, &LaToolBar::sig_bnStartCapture_clicked, this, &LaSubWindow::onStartCapture);
  connect(toolBar_, &LaToolBar::sig_bnRepeatCapture_clicked, this, &LaSubWindow::onStartCapture);
  RefreshView();
}

QString LaSubWindow::TriggerTypeName(int type) const { return GetTriggerTypeNames().value(type); }

int LaSubWindow::TriggerCode(int) const { return 2; }

void LaSubWindow::resizeEvent(QResizeEvent* event) {
  VirtualSubWindow::resizeEvent(event);
  area_->RecalcLayout(false);
}

void LaSubWindow::onStartCapture() {
  // Without a capture controller only a demonstration model can capture:
  // it produces a fresh generated capture.
  if (!IsDemoMode() || capturing_) return;
  capturing_ = true;
  toolBar_->SetCaptureRunning(true);
  area_->onStartCapture();
  onCaptureProgress(1.0, 1);
  GenerateDemoCapture(SampleCount() > 0 ? SampleCount() : 200000,
                      quint32(DemoModelCode) + quint32(++captureCount_));
  capturing_ = false;
  area_->onStopCapture();
  onCaptureProgress(1.0, 4);
  toolBar_->SetCaptureRunning(false);
}

void LaSubWindow::onCaptureProgress(double dbProgress, int iCaptureFlag) {
  const CaptureProgressDisplay d =
      CaptureProgressDisplay::From(dbProgress, iCaptureFlag, area_->DataStore()->Count() > 0);
  progress_->setFormat(d.text);
  progress_->setValue(qBound(0, d.value, 10000));
}

// The stand-in capture holds one byte per sample; the area keeps runs, so
// only the samples where a channel changes become records.
void LaSubWindow::ShowSamplesInWaveform(const QByteArray& data) {
  const int channels = qBound(1, ChannelCount, 8);
  if (shownChannels_ != channels) {
    while (area_->LabelCount() > 0) area_->DeleteLabel(0);
    for (int c = 0; c < channels; ++c) area_->AddChannelLabel(QString("CH%1").arg(c), c);
    shownChannels_ = channels;
  }
  area_->ReallocateWfmList(false);
  WfmDataStore* store = area_->DataStore();
  store->SetSampleBits(8);
  const quint64 step = SampleRateHz > 0 ? quint64(1000000000000LL / SampleRateHz) : 10000;
  int last = -1;
  for (int i = 0; i < data.size(); ++i) {
    const uchar v = uchar(data[i]);
    if (v == last) continue;
    store->AppendSample(quint64(i) * step, &v, 1);
    last = v;
  }
  if (!data.isEmpty()) {
    const uchar v = uchar(data[data.size() - 1]);
    store->AppendSample(quint64(data.size()) * step, &v, 1);
  }
  area_->OnCaptureStored();
  area_->RecalcLayout(true);
  if (!data.isEmpty()) area_->SetDisplayRange(0, qint64(qMin<qint64>(data.size(), 2000)) * qint64(step));
}

QString LaSubWindow::IconPath() const { return QStringLiteral(":/icon/res/XRN_AP.png"); }

bool LaSubWindow::InitPage() {
  // A new page on a demonstration model starts with the model's capture.
  if (SampleCount() == 0 && NeverStored && DemoModelCode > 0) GenerateDemoCapture(200000, DemoModelCode);
  ScheduleRefresh();
  return true;
}

void LaSubWindow::RefreshModelId(bool) {
  QueryModelId(this, 0);
  toolBar_->SetModelInfo(SlotNumber[0]<kNoSlot, VirtualSubWindow::ModelCode, DemoModelCode> 0);
}

bool LaSubWindow::SetPageActive(bool active, bool swap, bool keep) {
  const bool changed = VirtualSubWindow::SetPageActive(active, swap, keep);
  if (changed && active) ScheduleRefresh();
  return changed;
}

bool LaSubWindow::EndFileLoad() {
  const bool took = loaded_;
  loaded_ = false;
  ScheduleRefresh();
  return took || VirtualSubWindow::EndFileLoad();
}

void LaSubWindow::GenerateDemoCapture(qint64 sampleCount, quint32 seed) {
  QByteArray data(int(qBound<qint64>(0, sampleCount, kMaxSamples - 1)), Qt::Uninitialized);
  quint32 noise = seed ? seed : 1;
  for (int i = 0; i < data.size(); ++i) {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    quint8 v = 0;
    for (int c = 0; c < 7; ++c) v |= quint8(((i >> (c + 1)) & 1) << c);
    v |= quint8((noise & 1) << 7);
    data[i] = char(v);
  }
  {
    QMutexLocker lock(&dataLock_);
    samples_ = data;
  }
  modified_ = true;
  ScheduleRefresh();
}

qint64 LaSubWindow::SampleCount() const {
  QMutexLocker lock(&dataLock_);
  return samples_.size();
}

QByteArray LaSubWindow::Samples() const {
  QMutexLocker lock(&dataLock_);
  return samples_;
}

bool LaSubWindow::SaveToStream(zQDataStream* stream, bool, bool, int start, int end,
                               std::atomic<bool>* forceStop) {
  return WriteBody(stream, true, start, end, forceStop);
}

bool LaSubWindow::SaveSettingsToStream(zQDataStream* stream) {
  return WriteBody(stream, false, -1, -1, nullptr);
}

bool LaSubWindow::WriteBody(zQDataStream* stream, bool withData, qint64 first, qint64 last,
                            std::atomic<bool>* forceStop) {
  if (!stream) return false;
  QByteArray data;
  if (withData) {
    QMutexLocker lock(&dataLock_);
    data = samples_;
  }
  // A range (sample indexes, both included) keeps only that stretch.
  if (withData && first >= 0 && last >= first) {
    const qint64 from = qMin<qint64>(first, data.size());
    const qint64 to = qMin<qint64>(last + 1, data.size());
    data = data.mid(int(from), int(to - from));
  }
  *stream << kBodyMarker << qint64(-1) << qint32(ChannelCount) << qint64(SampleRateHz) << qint64(data.size());
  PageHost* host = Host();
  for (qint64 done = 0; done < data.size();) {
    if ((forceStop && *forceStop) || CancelLoad) return false;
    const int n = int(qMin<qint64>(kChunkBytes, data.size() - done));
    *stream << QByteArray::fromRawData(data.constData() + done, n);
    done += n;
    if (host) host->SetFileJobProgress(int(done * 10000 / data.size()));
    if (!StreamOk(stream)) return false;
  }
  return StreamOk(stream);
}

bool LaSubWindow::LoadFromStream(zQDataStream* stream, int) {
  if (!stream) return false;
  qint64 marker = 0, reserved = 0, rate = 0, count = 0;
  qint32 channels = 0;
  *stream >> marker >> reserved >> channels >> rate >> count;
  if (!StreamOk(stream) || marker != kBodyMarker || channels < 1 || channels > 64 || rate < 0 || count < 0 ||
      count >= kMaxSamples)
    return false;
  QByteArray data;
  PageHost* host = Host();
  while (data.size() < count) {
    if (CancelLoad) return false;
    QByteArray chunk;
    *stream >> chunk;
    if (!StreamOk(stream) || chunk.isEmpty() || chunk.size() > kChunkBytes ||
        data.size() + chunk.size() > count)
      return false;
    data += chunk;
    if (host) host->SetFileJobProgress(int(qint64(data.size()) * 10000 / count));
  }
  ChannelCount = channels;
  SampleRateHz = rate;
  {
    QMutexLocker lock(&dataLock_);
    samples_ = data;
  }
  loaded_ = true;
  return true;
}

void LaSubWindow::ScheduleRefresh() {
  // Stores, loads and swaps run on a file job's worker thread while the
  // view may paint: the view is only refreshed from the GUI thread, which
  // does so again once the job is over (EndFileLoad).
  if (QThread::currentThread() != thread()) return;
  RefreshView();
}

void LaSubWindow::RefreshView() {
  const QByteArray data = Samples();
  ShowSamplesInWaveform(data);
  toolBar_->SetModelInfo(SlotNumber[0] < kNoSlot,
                         VirtualSubWindow::ModelCode ? VirtualSubWindow::ModelCode : 200, DemoModelCode > 0);
  QString device = SlotNumber[0] < kNoSlot ? tr("device slot %1").arg(SlotNumber[0]) : tr("no device");
  if (DemoModelCode > 0) device += tr(", demo model %1").arg(DemoModelCode);
  info_->setText(tr("Logic Analyzer  |  %1 channels at %2 MHz  |  %3")
                     .arg(ChannelCount)
                     .arg(double(SampleRateHz) / 1e6)
                     .arg(device));
}
