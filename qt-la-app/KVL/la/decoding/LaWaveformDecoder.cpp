#include "la/decoding/LaWaveformDecoder.h"
#include "la/waveform/DecoderBindingBlock.h"

#include "la/waveform/CHINFO.h"
#include "la/waveform/CURSOR_INFO.h"
#include "la/waveform/DecodeDataSetting.h"

#include <cstring>

namespace {

constexpr int kMaxGroup = kPluginDataConvMaxGroup;
// What a result shows until the plug-in chooses: white on black.
constexpr quint32 kDefaultText = 0x00FFFFFF;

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
    if (state == LaDecodeHandler::Finished && handler_.ResultsReady())
      report_.LoadReport(handler_.ReportText(), handler_.ReportHasColourHeader(),
                         qint64(handler_.PsPerSample()), handler_.timeInfo().referenceTime);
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

bool LaWaveformDecoder::HasResults() const {
  return handler_.ResultsReady() && handler_.ResultCount() > 0 && handler_.library().DataConv &&
         handler_.ResultPositions();
}

qint64 LaWaveformDecoder::ItemCount() const { return HasResults() ? handler_.ResultCount() : 0; }

qint64 LaWaveformDecoder::FirstItemFrom(quint64 sample) const {
  const uint64_t* positions = handler_.ResultPositions();
  qint64 lo = 0, hi = ItemCount();
  while (lo < hi) {
    const qint64 mid = lo + (hi - lo) / 2;
    if (positions[mid] < sample)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

bool LaWaveformDecoder::VisibleRange(quint64 start, quint64 end, uint* first, uint* last) {
  const qint64 n = ItemCount();
  if (n == 0 || handler_.IsBusy()) return false;
  const uint64_t* positions = handler_.ResultPositions();
  const quint64 p = handler_.PsPerSample();
  qint64 a = FirstItemFrom(start / p);
  qint64 b = FirstItemFrom(end / p);
  // The item that began before the window reaches into it.
  if (a > 0) {
    --a;
    while (a > 0 && positions[a - 1] == positions[a]) --a;
  }
  b = qMin(b + 1, n - 1);
  while (b + 1 < n && positions[b + 1] == positions[b]) ++b;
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
  if (qint64(position) >= ItemCount()) return quint64(-1);
  return handler_.ResultPositions()[position] * handler_.PsPerSample();
}

bool LaWaveformDecoder::ConvertGroup(qint64 index, bool labelInRow, Display* out) {
  const qint64 n = ItemCount();
  DataConvFn convert = handler_.library().DataConv;
  if (index < 0 || index >= n || !convert || handler_.IsBusy()) return false;
  const uint64_t* positions = handler_.ResultPositions();
  const int32_t* values = handler_.ResultValues();
  int group = handler_.ResultAttribute(index) & LaDecodeHandler::kGroupSizeMask;
  if (group == 0) {
    group = 1;
    while (index + group < n && group < kMaxGroup && positions[index + group] == positions[index]) ++group;
  }
  group = int(qMin<qint64>(group, n - index));
  // A private copy: the plug-in writes its colours into the record it gets.
  _PLUGINCFG copy = handler_.config();
  copy.textColour = kDefaultText;
  copy.backColour = 0;
  if (labelInRow)
    copy.flags |= PLUGIN_FLAG_LABEL_IN_ROW;
  else
    copy.flags &= ~PLUGIN_FLAG_LABEL_IN_ROW;
  char text[kPluginTextBufferSize] = {};
  bool converted = false;
  try {
    if (group == 1) {
      copy.flags &= ~PLUGIN_FLAG_VALUE_IS_LIST;
      converted = convert(&copy, uint64_t(uint32_t(values[index])), text, kPluginTextBufferSize) != 0;
    } else {
      int32_t block[kMaxGroup + 1];
      block[0] = group;
      std::memcpy(block + 1, values + index, size_t(group) * 4);
      copy.flags |= PLUGIN_FLAG_VALUE_IS_LIST;
      converted =
          convert(&copy, uint64_t(reinterpret_cast<uintptr_t>(block)), text, kPluginTextBufferSize) != 0;
    }
  } catch (...) {
    converted = false;
  }
  text[kPluginTextBufferSize - 1] = 0;
  out->text = converted ? QString::fromLatin1(text) : QString();
  out->textColour = copy.textColour;
  out->fill = copy.backColour;
  out->invalid = !converted;
  return converted;
}

WaveformDecoder::Display LaWaveformDecoder::ResultDisplay(uint position) {
  Display display;
  ConvertGroup(qint64(position), false, &display);
  return display;
}

QString LaWaveformDecoder::ResultShortText(uint position) {
  Display display;
  return ConvertGroup(qint64(position), true, &display) ? display.text : QString();
}

QString LaWaveformDecoder::ResultTextAt(quint64 t) {
  const qint64 n = ItemCount();
  if (n == 0 || handler_.IsBusy()) return QString();
  const uint64_t* positions = handler_.ResultPositions();
  qint64 i = FirstItemFrom(t / handler_.PsPerSample() + 1) - 1;
  if (i < 0) return QString();
  while (i > 0 && positions[i - 1] == positions[i]) --i;
  Display display;
  if (!ConvertGroup(i, false, &display) || display.text.startsWith("IDLE", Qt::CaseInsensitive))
    return QString();
  return display.text;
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
