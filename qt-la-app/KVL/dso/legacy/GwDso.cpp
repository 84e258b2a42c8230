#include "dso/legacy/GwDso.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <QtEndian>

#include "dso/legacy/GwDsoModels.h"
#include "dso/link/DsoComPorts.h"
#include "zqplatform/Sleep.h"

namespace {

constexpr int kReplySize = 64;
constexpr int kInitialReplyBuffer = 65536;
constexpr int kDrainPiece = 1000;
constexpr double kDefaultGain = 43000.0;

QByteArray channelCommand(const char* format, int n) {
  return QByteArray(format).replace("%d", QByteArray::number(n));
}

// The time the line needs for count bytes (ten bits each), in milliseconds.
int lineTimeMs(int count) { return static_cast<int>(static_cast<int64_t>(count) * 10 * 1000 / GwDso::kBaud); }

int16_t bigEndian16(const char* bytes) {
  return static_cast<int16_t>((static_cast<uint8_t>(bytes[0]) << 8) | static_cast<uint8_t>(bytes[1]));
}

// The number after a text field's name ("Sampling Period,") in the header
// part of an answer; false when the field is missing.
bool fieldValue(const QByteArray& text, const char* name, double* value) {
  const int at = text.indexOf(name);
  if (at < 0) return false;
  *value = std::atof(text.constData() + at + std::strlen(name));
  return true;
}

}  // namespace

GwDso::GwDso() : reply_(kInitialReplyBuffer, '\0'), clock_(&zqplatform::monotonicMs) {
  for (double& gain : gain_) gain = kDefaultGain;
}

GwDso::~GwDso() { port_.Close(); }

const DsoModelInfo* GwDso::model() const {
  return modelIndex_ >= 0 ? &GwDsoModels::Table()[modelIndex_] : nullptr;
}

int GwDso::RecogniseModel(const QByteArray& identity) {
  const DsoModelInfo* table = GwDsoModels::Table();
  int best = -1;
  size_t bestLength = 0;
  for (int row = 0; table[row].channels != 0; ++row) {
    const size_t length = strnlen(table[row].name, sizeof(table[row].name));
    if (length > bestLength && identity.contains(QByteArray(table[row].name, static_cast<int>(length)))) {
      best = row;
      bestLength = length;
    }
  }
  return best;
}

bool GwDso::openPort(int port) {
  port_.Close();
  portNumber_ = 0;
  // Only the ports of the COM port table exist; nothing is opened by guessing.
  const QString path = DsoComPorts::DevicePath(port);
  if (path.isEmpty() || !port_.Open(path.toStdString(), kBaud)) return false;
  for (int i = 0; i < 2; ++i) {
    port_.DiscardInput();
    port_.DiscardOutput();
  }
  portNumber_ = port;
  return true;
}

bool GwDso::send(const QByteArray& commands) {
  if (!port_.IsOpen() || commands.isEmpty()) return false;
  const int size = static_cast<int>(commands.size());
  return port_.Write(commands.constData(), size, 10 * size + 100) == size;
}

QByteArray GwDso::readReply() {
  QByteArray answer;
  if (!port_.IsOpen()) return answer;
  // A reply ends at its line end rather than waiting out the time-out; the
  // CR LF an earlier block left behind is not a reply.
  const uint64_t deadline = zqplatform::monotonicMs() + kReadTimeoutMs;
  while (answer.size() < kReplySize) {
    const uint64_t now = zqplatform::monotonicMs();
    if (now >= deadline) break;
    uint8_t byte = 0;
    if (port_.ReadByte(&byte, static_cast<int>(deadline - now)) != 1) break;
    if (byte == '\r' || byte == '\n') {
      if (answer.isEmpty()) continue;
      if (byte == '\n') break;
      continue;
    }
    answer.append(static_cast<char>(byte));
  }
  std::memcpy(reply_.data(), answer.constData(), static_cast<size_t>(answer.size()));
  reply_[static_cast<size_t>(answer.size())] = '\0';
  return answer;
}

double GwDso::readNumber() { return std::atof(readReply().constData()); }

double GwDso::queryNumber(const QByteArray& command) {
  send(command);
  return readNumber();
}

int GwDso::readBytes(int count) {
  if (!port_.IsOpen() || count <= 0) return 0;
  if (reply_.size() < static_cast<size_t>(count)) reply_.resize(static_cast<size_t>(count));
  const int got = port_.Read(reply_.data(), count, kReadTimeoutMs + lineTimeMs(count));
  return got > 0 ? got : 0;
}

void GwDso::drain() {
  while (readBytes(kDrainPiece) == kDrainPiece) {
  }
}

bool GwDso::ConnectAny() {
  modelIndex_ = -1;
  for (int port = DsoComPorts::kFirstPort; port <= DsoComPorts::kLastPort; ++port) {
    if (!openPort(port)) continue;
    send("*IDN?\r\n");
    const int row = RecogniseModel(readReply());
    if (row >= 0) {
      modelIndex_ = row;
      recordLength_ = GwDsoModels::Table()[row].maximumRecordLength;
      return true;
    }
  }
  port_.Close();
  portNumber_ = 0;
  return false;
}

bool GwDso::CheckConnection() {
  if (!send("*IDN?\r\n")) return false;
  return RecogniseModel(readReply()) >= 0;
}

bool GwDso::IsAcquisitionDone() { return static_cast<double>(elapsedMs()) > timePerDivision_ * 1000.0; }

int GwDso::GetTriggerState() {
  if (static_cast<double>(elapsedMs()) > timePerDivision_ * 1000.0 + 2000.0) {
    startTimer();
    return 4;
  }
  return 0;
}

qint64 GwDso::SetSampleRate(qint64 rate) {
  if (rate <= 0) return sampleRate_;
  sampleRate_ = rate;
  samplePeriod_ = 10.0 / static_cast<double>(rate);
  return rate;
}

bool GwDso::SetCoupling(int ch, bool acCoupling) {
  if (ch < 0 || ch >= kMaxChannels) return false;
  coupling_[ch] = acCoupling ? 1 : 0;
  return true;
}

int GwDso::GetCoupling(int ch) { return ch >= 0 && ch < kMaxChannels ? coupling_[ch] : 0; }

bool GwDso::SetBandwidthLimit(int ch, bool on) {
  if (ch < 0 || ch >= kMaxChannels) return false;
  bandwidthLimit_[ch] = on ? 1 : 0;
  return true;
}

int GwDso::GetBandwidthLimit(int ch) { return ch >= 0 && ch < kMaxChannels ? bandwidthLimit_[ch] : 0; }

bool GwDso::SetTriggerPosition(double* position) {
  if (position) triggerPosition_ = *position;
  return true;
}

bool GwDso::SetTrigForStack(DsoArmSettings*) {
  const DsoModelInfo* row = model();
  const int kind = row ? row->kind : -1;
  if (kind == 0 && row->channels == 2) {
    send(
        ":TIM:SCAL?\r\n:TRIG:MOD 3\r\n:TRIG:SOUR 4\r\n:TRIG:TYP 0\r\n:RUN\r\n:ACQ:LENG 1\r\n:STOP\r\n"
        ":TRIG:SLOP 0\r\n:TRIG:COUP 1\r\n:TRIG:LEV 1.4\r\n");
    timePerDivision_ = readNumber();
    send(":RUN\r\n");
  } else if (kind == 0) {
    // The fourth input is the trigger input: set up and hidden.
    send(
        ":TIM:SCAL?\r\n:TRIG:MOD 3\r\n:TRIG:SOUR 3\r\n:TRIG:TYP 0\r\n:RUN\r\n:ACQ:LENG 1\r\n:STOP\r\n"
        ":CHAN4:SCAL 1\r\n:CHAN4:OFFS -3\r\n:CHAN4:INV 0\r\n:CHAN4:PROB 0\r\n:CHAN4:BWL 0\r\n:CHAN4:COUP "
        "1\r\n"
        ":CHAN4:DISP 0\r\n:TRIG:SLOP 0\r\n:TRIG:COUP 1\r\n:TRIG:LEV 1.4\r\n");
    timePerDivision_ = readNumber();
    send(":RUN\r\n");
  } else if (kind == 1) {
    send(
        "*rst\r\n:CHAN1:DISP 1\r\n:CHAN2:DISP 1\r\n:TIM:SCAL?\r\n:TRIG:MOD 1\r\n:TRIG:SOUR 2\r\n:TRIG:TYP "
        "0\r\n"
        ":TRIG:SLOP 0\r\n:TRIG:LEV 1.4\r\n");
    timePerDivision_ = readNumber();
    if (timePerDivision_ < 5e-8) {
      send(":TIM:SCAL 5.000E-08\r\n");
      timePerDivision_ = 5e-8;
    }
    send(":SING\r\n");
  } else if (kind == 2 || kind == 3) {
    send(
        ":TIM:SCAL?\r\n:TRIG:MOD NORM\r\n:TRIG:SOUR EXT\r\n:TRIG:TYP EDGE\r\n:TRIG:EDG:SLOP RIS\r\n"
        ":TRIG:COUP DC\r\n:TRIG:LEV 1.4\r\n");
    timePerDivision_ = readNumber();
    if (kind == 3 && queryNumber(":ACQ:RECO?\r\n") == 10000000.0) send(":ACQ:RECO 1000000\r\n");
    send(":SING\r\n");
  }
  startTimer();
  return true;
}

void GwDso::growSamples(int length) {
  const DsoModelInfo* row = model();
  const int channels = row ? row->channels : kMaxChannels;
  if (capacity_ < length) {
    samples_.assign(static_cast<size_t>(length) * static_cast<size_t>(channels), 0);
    capacity_ = length;
  }
  recordLength_ = length;
}

int16_t* GwDso::channelSamples(int ch) {
  const size_t start = static_cast<size_t>(ch) * static_cast<size_t>(recordLength_);
  if (ch < 0 || recordLength_ <= 0 || start + static_cast<size_t>(recordLength_) > samples_.size())
    return nullptr;
  return samples_.data() + start;
}

bool GwDso::ReadWaveforms() {
  waveformRead_ = false;
  samplePeriod_ = 1e-9;
  sampleRate_ = 10000000000;
  const DsoModelInfo* row = model();
  if (!row || !port_.IsOpen()) return false;
  switch (row->kind) {
    case 0:
      return readKind0();
    case 1:
      return readKind1();
    case 2:
    case 3:
      return readKind2Or3(row->kind);
    default:
      return false;
  }
}

bool GwDso::readKind0() {
  const DsoModelInfo* row = model();
  const int n = static_cast<int>(queryNumber(":ACQ:LENG?\r\n"));
  if (n < 1 || n > 25000) return false;
  channelMask_ = 0;
  for (int c = 1; c <= row->channels; ++c) {
    send(channelCommand(":CHAN%d:DISP?\r\n", c));
    const QByteArray answer = readReply();
    if (answer.startsWith('1') || answer.startsWith("ON")) channelMask_ |= 1u << (c - 1);
  }
  growSamples(n);
  triggerPosition_ = 0;
  for (int ch = 0; ch < row->channels; ++ch) {
    if (!(channelMask_ & (1u << ch))) continue;
    const int c = ch + 1;
    send(channelCommand(":CHAN%d:SCAL?\r\n", c));
    const QByteArray scale = readReply();
    gain_[ch] = scale.isEmpty() ? kDefaultGain : std::atof(scale.constData()) * kDefaultGain;
    send(channelCommand(":ACQ%d:MEM?\r\n", c));
    if (readBytes(2) != 2 || reply_[0] != '#' || reply_[1] < '1' || reply_[1] > '9') continue;
    const int digits = reply_[1] - '0';
    if (readBytes(digits) != digits) continue;
    const qint64 length = std::atoll(QByteArray(reply_.data(), digits).constData());
    int16_t* samples = channelSamples(ch);
    if (length != 2LL * n + 8) {
      drain();
      std::fill(samples, samples + n, int16_t(0));
      continue;
    }
    std::fill(samples, samples + n, int16_t(0));
    const int got = readBytes(static_cast<int>(length));
    if (got >= 4) {
      const float period = qFromBigEndian<float>(reply_.data());
      if (period > 0) {
        samplePeriod_ = period;
        sampleRate_ = static_cast<qint64>(10.0 / period);
      }
    }
    // Samples that did not arrive stay 0.
    const int received = got > 8 ? (got - 8) / 2 : 0;
    for (int i = 0; i < received && i < n; ++i) samples[i] = bigEndian16(reply_.data() + 8 + 2 * i);
    waveformRead_ = true;
  }
  return waveformRead_;
}

int GwDso::TimeBaseIndex(double secondsPerDivision) {
  if (!(secondsPerDivision > 0)) return -1;
  // Rounded to single precision first, as the instrument's own figures are,
  // so that 1e-8 s lands on its decade and not just below it.
  const float x = static_cast<float>(std::log10(secondsPerDivision / 1e-10));
  const int decade = static_cast<int>(x);
  const float fraction = x - static_cast<float>(decade);
  const int step = fraction > 0.6f ? 2 : fraction > 0.3f ? 1 : 0;
  return 3 * (decade - 1) + step;
}

bool GwDso::readKind1() {
  const DsoModelInfo* row = model();
  const int index = TimeBaseIndex(queryNumber(":TIM:SCAL?\r\n"));
  if (index < 0 || index >= GwDsoModels::kTimeBases) return false;
  const int64_t rate = GwDsoModels::TimeBaseRate(index);
  sampleRate_ = 10 * rate;
  samplePeriod_ = 1.0 / static_cast<double>(rate);
  triggerPosition_ = -queryNumber(":TIM:DEL?\r\n");
  bool lengthSet = false;
  for (int ch = 0; ch < row->channels; ++ch) {
    if (!(channelMask_ & (1u << ch))) continue;
    const int c = ch + 1;
    send(channelCommand(":CHAN%d:SCAL?\r\n", c));
    const QByteArray scale = readReply();
    gain_[ch] = scale.isEmpty() ? 38000.0 : std::atof(scale.constData()) * 38000.0;
    send(channelCommand(":ACQ%d:MEM?\r\n", c));
    if (readBytes(2) != 2 || reply_[0] != '#' || reply_[1] < '1' || reply_[1] > '9') continue;
    const int digits = reply_[1] - '0';
    if (readBytes(digits) != digits) continue;
    const QByteArray text(reply_.data(), digits);
    int n = 0;
    if (text == "8008")
      n = 4000;
    else if (text == "2000008")
      n = 1000000;
    else if (text == "4000008")
      n = 2000000;
    else
      continue;
    if (!lengthSet) {
      growSamples(n);
      lengthSet = true;
    } else if (n != recordLength_) {
      drain();
      int16_t* samples = channelSamples(ch);
      if (samples) std::fill(samples, samples + recordLength_, int16_t(0));
      continue;
    }
    int16_t* samples = channelSamples(ch);
    if (!samples) continue;
    std::fill(samples, samples + n, int16_t(0));
    const int got = readBytes(2 * n + 8);
    const int received = got > 8 ? (got - 8) / 2 : 0;
    for (int i = 0; i < received && i < n; ++i) samples[i] = bigEndian16(reply_.data() + 8 + 2 * i);
    waveformRead_ = true;
  }
  return waveformRead_;
}

int GwDso::readMemoryAnswer(int limit) {
  if (reply_.size() < static_cast<size_t>(limit)) reply_.resize(static_cast<size_t>(limit));
  int got = 0;
  while (got < limit) {
    const int n = port_.ReadAvailable(reply_.data() + got, limit - got, kReadTimeoutMs);
    if (n <= 0) break;
    got += n;
    const char* start = reply_.data();
    const char* hash = static_cast<const char*>(std::memchr(start, '#', static_cast<size_t>(got)));
    if (!hash) continue;
    const int at = static_cast<int>(hash - start);
    if (got < at + 2) continue;
    const int digits = start[at + 1] - '0';
    if (digits < 1 || digits > 9) break;
    if (got < at + 2 + digits) continue;
    const qint64 length = std::atoll(QByteArray(start + at + 2, digits).constData());
    if (got >= at + 2 + digits + length) break;
  }
  return got;
}

bool GwDso::readKind2Or3(int kind) {
  const DsoModelInfo* row = model();
  triggerPosition_ = 0;
  bool lengthSet = false;
  qint64 previousBlock = 0;
  for (int ch = 0; ch < row->channels; ++ch) {
    if (!(channelMask_ & (1u << ch))) continue;
    const int c = ch + 1;
    send(channelCommand(":CHAN%d:SCAL?\r\n", c));
    const QByteArray scale = readReply();
    gain_[ch] = scale.isEmpty() ? 39000.0 : std::atof(scale.constData()) * 39000.0;
    qint64 points = 0;
    if (kind == 3) {
      points = static_cast<qint64>(queryNumber(":ACQ:RECO?\r\n"));
      if (points == 0) points = previousBlock / 2;
      // Bounded where it enters: never beyond the model's memory.
      points = qBound<qint64>(0, points, row->maximumRecordLength);
    }
    send(channelCommand(":ACQ%d:MEM?\r\n", c));
    const int limit = points <= 65536 ? 65536 : static_cast<int>(points * 2 + 1024);
    const int got = readMemoryAnswer(limit);
    const char* start = reply_.data();
    const char* hash = static_cast<const char*>(std::memchr(start, '#', static_cast<size_t>(got)));
    if (!hash) continue;
    const int at = static_cast<int>(hash - start);
    if (at + 1 >= got || start[at + 1] < '1' || start[at + 1] > '9') continue;
    const int digits = start[at + 1] - '0';
    if (at + 2 + digits > got) continue;
    const qint64 length = std::atoll(QByteArray(start + at + 2, digits).constData());
    previousBlock = length;
    const int first = at + 2 + digits;
    if (!lengthSet) {
      growSamples(static_cast<int>(qBound<qint64>(0, length / 2, row->maximumRecordLength)));
      lengthSet = true;
    }
    int16_t* samples = channelSamples(ch);
    if (samples) {
      // Never past what arrived nor past the record; samples that did not
      // arrive stay 0.
      std::fill(samples, samples + recordLength_, int16_t(0));
      const qint64 available = qMin<qint64>(length, got - first) / 2;
      const qint64 count = qMin<qint64>(available, recordLength_);
      for (qint64 i = 0; i < count; ++i) {
        const int16_t value = bigEndian16(start + first + 2 * i);
        samples[i] = value == -1 ? int16_t(0) : value;
      }
    }
    const QByteArray header(start, at);
    double period = 0;
    if (fieldValue(header, "Sampling Period,", &period)) {
      if (period > 0) {
        samplePeriod_ = period;
        sampleRate_ = static_cast<qint64>(10.0 / period);
      }
      waveformRead_ = true;
    }
    double address = 0;
    if (fieldValue(header, "Trigger Address,", &address))
      triggerPosition_ = (address - 12499) * samplePeriod_;
    // What the read left of a longer block would answer the next question.
    if (first + length > got) drain();
  }
  return waveformRead_;
}

void* GwDso::AllocateBuffer(int, int length) {
  if (length <= 0) return samples_.empty() ? nullptr : samples_.data();
  growSamples(length);
  return samples_.data();
}

void* GwDso::GetChannelData(int ch) {
  const DsoModelInfo* row = model();
  if (!row || ch >= row->channels) return nullptr;
  return channelSamples(ch);
}

int GwDso::GetChannelCount() {
  const DsoModelInfo* row = model();
  return row ? row->channels : 0;
}

int GwDso::GetRecordLength(bool current) {
  if (current) return recordLength_;
  const DsoModelInfo* row = model();
  return row ? row->maximumRecordLength : 0;
}

bool GwDso::SetRecordLength(int length) {
  if (length < 0) return false;
  // The buffer is grown with the length so that channel slices stay inside it.
  growSamples(length);
  return true;
}

qint64 GwDso::TimeToSampleIndex(double seconds) {
  if (samplePeriod_ <= 0) return 0;
  return static_cast<qint64>(
      (recordLength_ * samplePeriod_ * 0.5 + triggerPosition_ + seconds) / samplePeriod_ + 0.5);
}

bool GwDso::ClearWaveformRead() {
  waveformRead_ = false;
  return true;
}

bool GwDso::GetModelName(QString* out) {
  const DsoModelInfo* row = model();
  if (!row || !out) return false;
  *out = QString::fromLatin1(row->name, static_cast<int>(strnlen(row->name, sizeof(row->name))));
  return true;
}

bool GwDso::GetModelNumber(int* out) {
  if (!model() || !out) return false;
  // The names begin with letters.
  *out = 0;
  return true;
}

bool GwDso::GetModelInfo(DsoModelInfo* out) {
  const DsoModelInfo* row = model();
  if (!row || !out) return false;
  *out = *row;
  return true;
}

double GwDso::GetChannelOffset(int ch) { return ch >= 0 && ch < kMaxChannels ? offset_[ch] : 0.0; }

double GwDso::GetChannelGain(int ch) { return ch >= 0 && ch < kMaxChannels ? gain_[ch] : 0.0; }

bool GwDso::SetChannelOffset(int ch, double value) {
  if (ch < 0 || ch >= kMaxChannels) return false;
  offset_[ch] = value;
  return true;
}

bool GwDso::SetChannelGain(int ch, double value) {
  if (ch < 0 || ch >= kMaxChannels) return false;
  gain_[ch] = value;
  return true;
}

uint32_t GwDso::GetChannelMask(int ch) {
  const int channels = GetChannelCount();
  if (ch < 0) return channelMask_ & ((1u << channels) - 1);
  if (ch >= 32) return 0;
  return channelMask_ & (1u << ch);
}

bool GwDso::SetChannelMask(uint32_t mask) {
  channelMask_ = mask;
  return true;
}

double GwDso::GetChannelVerticalOffset(int ch) {
  if (ch >= 0 && ch < kMaxChannels) verticalOffset_[ch] = 0;
  return 0.0;
}

bool GwDso::SetChannelVerticalOffset(int ch, double volts) {
  if (ch < 0 || ch >= kMaxChannels) return false;
  verticalOffset_[ch] = volts;
  return true;
}

void GwDso::ComputeMinMax() {
  const int channels = GetChannelCount();
  for (int ch = 0; ch < channels && ch < kMaxChannels; ++ch) {
    const int16_t* samples = channelSamples(ch);
    if (!samples) continue;
    int high = -32768;
    int low = 32767;
    for (int i = 0; i < recordLength_; ++i) {
      high = qMax<int>(high, samples[i]);
      low = qMin<int>(low, samples[i]);
    }
    maximum_[ch] = static_cast<int32_t>(high * gain_[ch] + offset_[ch]);
    minimum_[ch] = static_cast<int32_t>(low * gain_[ch] + offset_[ch]);
  }
}
