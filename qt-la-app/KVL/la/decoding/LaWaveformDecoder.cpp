#include "la/decoding/LaWaveformDecoder.h"
#include "la/waveform/DecoderBindingBlock.h"

#include "la/waveform/CHINFO.h"
#include "la/waveform/CURSOR_INFO.h"
#include "la/waveform/DecodeDataSetting.h"

#include <cstring>

namespace {

DecodeLabel::Kind KindOf(qint32 type) {
  switch (type) {
    case CHINFO::kChannel:
      return DecodeLabel::Channel;
    case CHINFO::kBus:
      return DecodeLabel::Bus;
    case CHINFO::kProtocol:
      return DecodeLabel::DecoderRow;
    default:
      return DecodeLabel::Empty;
  }
}

}  // namespace

LaWaveformDecoder::LaWaveformDecoder(QObject* parent) : WaveformDecoder(parent) {
  // Progress and exceptions pass straight on; the area finds the row by
  // this object as the sender. The result signal comes from the decode
  // thread and names this object, not the handler, as the one to finish.
  // The report is in place before the area hears of the finish and shows it.
  connect(&handler_, &LaDecodeHandler::sig_DecodeProgress, this, [this](int progress, int state) {
    if (state == LaDecodeHandler::Finished && handler_.ResultsReady()) {
      report_.LoadReport(handler_.ReportText(), handler_.ReportHasColourHeader(),
                         qint64(handler_.PsPerSample()), handler_.timeInfo().referenceTime);
      const qint64 captureStart = handler_.timeInfo().captureStartMs;
      report_.UpdateTimestampMode(&captureStart, handler_.timeInfo().sampleRate);
    }
    emit sig_DecodeProgress(progress, state);
  });
  connect(&handler_, &LaDecodeHandler::sig_Exception, this, &WaveformDecoder::sig_Exception,
          Qt::DirectConnection);
  connect(
      &handler_, &LaDecodeHandler::sig_resultReady, this,
      [this](QObject*, int count) { emit sig_resultReady(this, count); }, Qt::DirectConnection);
}

LaWaveformDecoder::~LaWaveformDecoder() { handler_.Abort(); }

void LaWaveformDecoder::Apply(std::function<void()> step) {
  if (handler_.IsBusy())
    deferred_.push_back(std::move(step));
  else
    step();
}

void LaWaveformDecoder::ApplyDeferred() {
  std::vector<std::function<void()>> steps;
  steps.swap(deferred_);
  for (const std::function<void()>& step : steps) step();
}

void LaWaveformDecoder::SetModelCode(int modelCode) {
  Apply([this, modelCode] { handler_.SetDeviceModel(modelCode); });
}

void LaWaveformDecoder::SetChannelMapping(bool mapped, bool force) {
  Apply([this, mapped, force] { handler_.SetChannelMapping(mapped, force); });
}

void LaWaveformDecoder::SetChannelInfo(LPCHINFO rows, int rowCount, int row) {
  // Copied now: the area's table may change before a deferred step runs.
  std::vector<DecodeLabel> labels;
  for (int i = 0; rows && i < rowCount; ++i) {
    const CHINFO& c = rows[i];
    DecodeLabel label;
    label.name = QByteArray(c.name, int(strnlen(c.name, sizeof c.name)));
    label.kind = KindOf(c.type);
    for (int k = 0; c.channels && k < c.channelCount; ++k) label.channels << c.channels[k];
    label.decoderIndex = c.decoderIndex;
    label.colourIndex = quint32(c.colour);
    label.displayFormat = c.radix;
    labels.push_back(label);
  }
  Apply([this, labels, row] {
    labels_ = labels;
    handler_.SetChannelInfo(labels_.data(), int(labels_.size()), row);
  });
}

void LaWaveformDecoder::SetDeviceChannelCount(int count) {
  Apply([this, count] { handler_.SetDeviceChannelCount(count); });
}

void LaWaveformDecoder::SetWaveData(WfmDataStore* store, LiveWaveBuffer* live, bool mapped,
                                    qint64 sampleRateHz, quint64 triggerTime, qint64 captureStartMs) {
  // Another store ends the decode that reads the old one.
  if (!source_ || source_->store() != store) {
    Abort();
    source_ = std::make_unique<WfmCaptureSource>(store);
  }
  Apply([this, live, mapped, sampleRateHz, triggerTime, captureStartMs] {
    handler_.SetWaveData(source_.get(), live, mapped, sampleRateHz, qint64(triggerTime), captureStartMs);
  });
}

void LaWaveformDecoder::SetTimeMarks(LPCURSOR_INFO cursors) {
  if (!cursors) return;
  DecodeTimeMarks marks;
  for (int i = 0; i < DecodeTimeMarks::kCursorCount && i < CURSOR_INFO::kCount; ++i)
    marks.cursor[i] = cursors->time[i];
  Apply([this, marks] {
    marks_ = marks;
    handler_.SetTimeMarks(&marks_);
  });
}

bool LaWaveformDecoder::LoadPlugin(const QString& libraryPath) {
  // The same library again changes nothing; another one ends a running
  // decode first (the host does).
  handler_.LoadPlugin(libraryPath);
  if (!handler_.IsBusy()) ApplyDeferred();
  return handler_.isBound();
}

void LaWaveformDecoder::SetChannelList(const int* channels, int count) {
  const std::vector<int> list(channels, channels + qBound(0, count, 256));
  Apply([this, list] { handler_.SetChannelMapFromLabel(list.data(), int(list.size())); });
}

void LaWaveformDecoder::ApplyPreset(const DecodeDataSetting* preset, bool fromPage) {
  if (!preset) return;
  // The preset record is the host's packed image byte for byte.
  const QByteArray record(reinterpret_cast<const char*>(preset), int(sizeof(DecodeDataSetting)));
  Apply([this, record, fromPage] { handler_.ApplyPresetSettings(record, fromPage); });
}

void LaWaveformDecoder::CopyChannelSettings(const WaveformDecoder* other) {
  const auto* real = qobject_cast<const LaWaveformDecoder*>(other);
  if (!real) return;
  const _PLUGINCFG source = real->handler_.config();
  Apply([this, source] { handler_.CopyChannelSettings(&source); });
}

// The channel assignment a page file keeps of the row's decoder: without
// it a reopened row would have to ask the user for its channels again.
void LaWaveformDecoder::GetChannelSettings(DecoderBindingBlock* block) const {
  const _PLUGINCFG& cfg = handler_.config();
  *block = DecoderBindingBlock();
  block->channelMapWord = qint16(cfg.optionBits);
  block->setting = cfg.sampleRate;
  static_assert(sizeof cfg.settings == sizeof block->extraPairs, "16 setting pairs");
  static_assert(sizeof cfg.channelMap == sizeof block->channelMap, "128 channel pairs");
  std::memcpy(block->extraPairs, cfg.settings, sizeof block->extraPairs);
  std::memcpy(block->channelMap, cfg.channelMap, sizeof block->channelMap);
  block->channelsUsed = cfg.channelsInUse;
  block->configFlags = qint32(cfg.flags);
}

void LaWaveformDecoder::SetChannelSettings(const DecoderBindingBlock& block) {
  Apply([this, block] {
    PluginSettingPair settings[16];
    PluginChannelPair channelMap[128];
    std::memcpy(settings, block.extraPairs, sizeof settings);
    std::memcpy(channelMap, block.channelMap, sizeof channelMap);
    handler_.ResetFromLegacySettings(quint16(block.channelMapWord), block.setting, settings, channelMap,
                                     int(block.channelsUsed), quint32(block.configFlags));
  });
}

QByteArray LaWaveformDecoder::PluginConfig() const {
  const _PLUGINCFG& cfg = handler_.config();
  return QByteArray(reinterpret_cast<const char*>(&cfg), int(sizeof cfg));
}

void LaWaveformDecoder::CopyChannelSettingsFromConfig(const QByteArray& config) {
  if (config.size() != int(sizeof(_PLUGINCFG))) return;
  _PLUGINCFG source;
  std::memcpy(static_cast<void*>(&source), config.constData(), sizeof source);
  Apply([this, source] { handler_.CopyChannelSettings(&source); });
}

bool LaWaveformDecoder::OpenConfigDialog() {
  if (handler_.IsBusy()) return false;
  report_.ClearReport();
  return handler_.OpenConfigDialog();
}

bool LaWaveformDecoder::StartAnalysis() {
  // A request while a decode runs is kept by the host and run when that one
  // ends, and both end in one finish report: the area counts one decode.
  if (handler_.IsBusy()) {
    handler_.StartDecode();
    return false;
  }
  // The report indexes the text the next decode releases.
  report_.ClearReport();
  return handler_.StartDecode();
}

void LaWaveformDecoder::ReleaseResults() {
  // The running decode's files stay its own until it ends.
  if (!handler_.IsBusy()) {
    report_.ClearReport();
    handler_.ReleaseResults();
  }
}

void LaWaveformDecoder::Abort() {
  if (handler_.IsBusy()) report_.ClearReport();
  handler_.Abort();
  ApplyDeferred();
}

bool LaWaveformDecoder::PollProgress() { return handler_.onDecodeProgressTimer(); }

void LaWaveformDecoder::Finish(QObject*, int itemCount) {
  // The decode thread has left the record when its result arrives here.
  ApplyDeferred();
  report_.ClearReport();
  handler_.onThreadFinished(&handler_, itemCount);
}

bool LaWaveformDecoder::SupportsLive() const {
  return handler_.library().DecodeProc && handler_.library().ReportProc;
}

LiveDecoder* LaWaveformDecoder::LiveDecoderBinding() {
  if (!SupportsLive()) return nullptr;
  if (!liveBinding_) liveBinding_ = std::make_unique<LaLiveDecoderBinding>(&handler_, &report_);
  return liveBinding_.get();
}

bool LaWaveformDecoder::HasResults() const { return handler_.HasResults(); }

qint64 LaWaveformDecoder::ItemCount() const { return HasResults() ? handler_.ResultCount() : 0; }

bool LaWaveformDecoder::VisibleRange(quint64 start, quint64 end, uint* first, uint* last) {
  if (handler_.IsBusy()) return false;
  int a = 0, b = 0;
  if (!handler_.IndexRangeInWindow(qint64(start), qint64(end), &a, &b)) return false;
  *first = uint(a);
  *last = uint(b);
  return true;
}

const uchar* LaWaveformDecoder::ResultFormatBytes(uint* count) {
  qint64 n = 0;
  const quint8* bytes = HasResults() && !handler_.IsBusy() ? handler_.AttributeBytes(&n) : nullptr;
  *count = bytes ? uint(n) : 0;
  return bytes;
}

quint64 LaWaveformDecoder::ResultTime(uint position) {
  const qint64 t = handler_.ItemTime(int(position));
  return t < 0 ? quint64(-1) : quint64(t);
}

WaveformDecoder::Display LaWaveformDecoder::ResultDisplay(uint position) {
  Display display;
  LA_DECODE_DATA item;
  if (handler_.IsBusy() || !handler_.ItemAtIndex(int(position), &item)) {
    display.invalid = true;
    return display;
  }
  display.text = item.text;
  display.textColour = item.textColour;
  display.fill = item.background;
  display.invalid = item.failed != 0;
  return display;
}

QString LaWaveformDecoder::ResultShortText(uint position) {
  return handler_.IsBusy() ? QString() : handler_.LabelTextAtIndex(int(position));
}

QString LaWaveformDecoder::ResultTextAt(quint64 t) {
  const qint64 n = ItemCount();
  if (n == 0 || handler_.IsBusy()) return QString();
  // The group whose position is the last at or before t.
  int first = 0, last = 0;
  if (!handler_.IndexRangeInWindow(qint64(t), qint64(t), &first, &last)) return QString();
  int i = -1;
  for (int k = first; k <= last && k < n; ++k)
    if (handler_.ItemTime(k) / qint64(handler_.PsPerSample()) <= qint64(t / handler_.PsPerSample())) i = k;
  if (i < 0) return QString();
  while (i > 0 && handler_.ItemTime(i - 1) == handler_.ItemTime(i)) --i;
  LA_DECODE_DATA item;
  if (!handler_.ItemAtIndex(i, &item) || item.failed) return QString();
  return item.text;
}

void LaWaveformDecoder::DrawRow(QPainter* base, QPainter*, LPCHINFO, int x, int y, int w, int h,
                                quint64 start, quint64 end) {
  if (!handler_.IsBusy()) handler_.PaintPluginGraphics(base, x, y, w, h, qint64(start), qint64(end));
}

const int* LaWaveformDecoder::GetChannelMap(int* count) {
  int n = 0;
  PluginChannelPair* map = handler_.GetChannelMap(&n);
  *count = qBound(0, n, 256);
  // The channels are the map's words in order, two to a pair.
  return &map[0].first;
}

QString LaWaveformDecoder::GetChannelName(int index) { return handler_.ChannelLabel(index); }

double LaWaveformDecoder::BitTimePs() {
  const _PLUGINCFG& c = handler_.config();
  if (c.sampleRate <= 0 || c.statusWord <= 0) return 0;
  return 1e12 / double(c.sampleRate) * double(c.statusWord);
}
