#include "dso/legacy/TekDso.h"

#include <cstdlib>
#include <cstring>

#include "dso/legacy/TekDsoModels.h"
#include "zqplatform/Sleep.h"

namespace {

// Subtracted from every trigger position the driver computes.
constexpr double kBaseDelay = 7.4e-8;
constexpr int kPiece = 1000;
constexpr int kArmTries = 20;
// viFlush: discard what the read buffer holds.
constexpr ViUInt16 kReadBufferDiscard = 0x04;
// 1e-9 as the instrument's single-precision value.
constexpr double kNanosecondPeriod = 9.999999717180685e-10;

bool inKinds(int kind, std::initializer_list<int> kinds) {
  for (int k : kinds)
    if (k == kind) return true;
  return false;
}

// The analog channel that takes the analyzer's trigger; 0 for the external
// or auxiliary input.
int triggerChannel(int kind) {
  if (inKinds(kind, {10, 12, 14, 18})) return 4;
  if (inKinds(kind, {13, 17})) return 2;
  if (kind == 15) return 6;
  if (kind == 16) return 8;
  return 0;
}

bool newScope(int kind) { return kind >= 14 && kind <= 19; }

QByteArray channelCommand(const char* format, int n) {
  return QByteArray(format).replace("%d", QByteArray::number(n));
}

}  // namespace

TekDso::TekDso() {
  for (int ch = 0; ch < kMaxChannels; ++ch) gain_[ch] = 1000000.0;
  triggerPosition_ = -kBaseDelay;
  delayBase_ = kBaseDelay;
}

TekDso::~TekDso() {
  if (session_) write("*CLS");
}

const DsoModelInfo* TekDso::ModelTable() const { return TekDsoModels::Table(); }

int TekDso::kind() const {
  const DsoModelInfo* row = model();
  return row ? row->kind : -1;
}

bool TekDso::validChannel(int ch) const {
  const DsoModelInfo* row = model();
  return row && ch >= 0 && ch < row->channels && ch < kMaxChannels;
}

bool TekDso::query(const QByteArray& command, int size, QByteArray* answer) {
  answer->clear();
  if (!write(command)) return false;
  QByteArray buffer(size, '\0');
  const int count = read(buffer.data(), size - 1);
  if (count < 0) return false;
  *answer = QByteArray(buffer.constData(), static_cast<int>(strnlen(buffer.constData(), size_t(count))));
  return true;
}

bool TekDso::queryNumber(const QByteArray& command, int size, double* value) {
  QByteArray answer;
  if (!query(command, size, &answer)) return false;
  *value = std::atof(answer.constData());
  return true;
}

bool TekDso::displayed(int n, bool twice) {
  QByteArray answer;
  if (twice && !query(channelCommand("SELECT:CH%d?", n), 16, &answer)) return false;
  return query(channelCommand(twice ? "SELECT:CH%d?" : "SELect:CH%d?", n), 16, &answer) &&
         answer.startsWith('1');
}

void TekDso::clampSampleRate() {
  const DsoModelInfo* row = model();
  if (row && row->maximumSampleRate > 0 && sampleRate_ > row->maximumSampleRate) {
    sampleRate_ = row->maximumSampleRate;
    samplePeriod_ = 1.0 / static_cast<double>(sampleRate_);
  }
}

bool TekDso::readPeriod(const QByteArray& command) {
  double period = 0;
  if (!queryNumber(command, 64, &period)) return false;
  if (period > 0) {
    samplePeriod_ = period;
    sampleRate_ = static_cast<qint64>(1.0 / period);
  }
  return true;
}

bool TekDso::IsAcquisitionDone() {
  QByteArray answer;
  if (!model() || !query("ACQUIRE:STATE?", 32, &answer)) return false;
  return answer.startsWith('0') || answer.startsWith("SAVE");
}

int TekDso::GetTriggerState() {
  if (!model()) return 0;
  QByteArray answer;
  if (kind() == 19) {
    if (!query("TRIGGER:STATE?", 32, &answer)) return 0;
    return answer.startsWith("READY") || answer.startsWith("SAVE") ? 4 : 0;
  }
  if (!query("BUSY?", 32, &answer) || answer.startsWith('0')) return 0;
  if (!query("TRIGGER:STATE?", 32, &answer) || answer.size() < 3) return 0;
  return answer.left(3).toLower() == "rea" ? 4 : 0;
}

bool TekDso::SetCoupling(int ch, bool acCoupling) {
  if (!validChannel(ch)) return false;
  coupling_[ch] = acCoupling ? 1 : 0;
  return write(channelCommand(acCoupling ? "CH%d:COUP AC" : "CH%d:COUP DC", ch + 1));
}

bool TekDso::SetBandwidthLimit(int ch, bool on) {
  if (!validChannel(ch)) return false;
  bandwidthLimit_[ch] = on ? 1 : 0;
  return write(channelCommand(on ? "CH%d:BAN TWE" : "CH%d:BAN FUL", ch + 1));
}

double TekDso::GetProbeAttenuation(int ch) {
  if (!validChannel(ch)) return 1.0;
  double value = 0;
  if (kind() <= 1) {
    if (!queryNumber(channelCommand("CH%d:PRObe?", ch + 1), 64, &value)) return 1.0;
  } else {
    if (!queryNumber(channelCommand("CH%d:PROBE:GAIN?", ch + 1), 64, &value)) return 1.0;
    // A gain of 0 would be no probe at all; keep the plain one.
    value = value != 0 ? 1.0 / value : 1.0;
  }
  probeAttenuation_[ch] = value;
  return value;
}

bool TekDso::SetProbeAttenuation(int ch, double attenuation) {
  if (!validChannel(ch)) return true;
  if (kind() <= 1)
    write(channelCommand("CH%d:PRObe ", ch + 1) + QByteArray::number(static_cast<int>(attenuation)));
  else if (attenuation != 0)
    write(channelCommand("CH%d:PRObe:GAIN ", ch + 1) + QByteArray::number(1.0 / attenuation, 'f', 6));
  return true;
}

bool TekDso::GetChannelLabel(int ch, char* out) {
  if (!validChannel(ch) || !out) return false;
  const int k = kind();
  if (k <= 1) return true;
  const bool named = inKinds(k, {3, 5, 9, 11}) || newScope(k);
  QByteArray answer;
  if (!query(channelCommand(named ? "CH%d:LABel:NAMe?" : "CH%d:LABel?", ch + 1), 64, &answer)) return false;
  std::memcpy(out, answer.constData(), static_cast<size_t>(answer.size()));
  out[answer.size()] = '\0';
  return true;
}

bool TekDso::SetTriggerPosition(double* percent) {
  if (!percent || !model()) return false;
  const double p = *percent;
  const int k = kind();
  if (k == 1 || k == 3)
    return write("HORIZONTAL:DELAY:STATE OFF") &&
           write("HORIZONTAL:TRIGGER:POSITION " + QByteArray::number(static_cast<int>(p)));
  if (inKinds(k, {5, 6, 7, 9, 11}))
    return write("HORizontal:DELay:MODe OFF") &&
           write("HORIZONTAL:TRIGGER:POSITION " + QByteArray::number(static_cast<int>(p)));
  if (k == 0) {
    // A serial instrument keeps its own horizontal position.
    if (serial_) return true;
    double scale = 0;
    if (!queryNumber("HORIZONTAL:MAIN:SCALE?", 64, &scale)) return false;
    return write("HORizontal:POSition " + QByteArray::number(scale * (50.0 - p) / 10.0, 'e', 6));
  }
  return write("HORizontal:DELay:MODe OFF") && write("HORizontal:POSition " + QByteArray::number(p, 'f', 6));
}

bool TekDso::SetTrigForStack(DsoArmSettings* settings) {
  if (!model()) return false;
  if (settings) settings->keepTimeBase = 1;
  if (!write("HEADER OFF")) return false;
  const int k = kind();
  const QByteArray start = "ACQUIRE:STOPAFTER SEQUENCE;STATE STOP;STATE RUN";
  if (k == 0) {
    write("HORIZONTAL:VIEW MAIN");
    clampSampleRate();
    if (!write("DATA:SOURCE CH1") || !readPeriod("WFMPRE:XINCR?")) return false;
    if (!write("TRIGGER:MAIN:EDGE:SOURCE EXT;SLOPE RISE;COUPLING DC") ||
        !write("TRIGGER:MAIN:LEVEL 1.4;MODE NORMAL") || !write(start))
      return false;
  } else if (k == 1) {
    clampSampleRate();
    if (!write("TRIGGER:A:EDGE:SOURCE EXT;SLOPE RISE;COUPLING DC") ||
        !write("TRIGGER:A:LEVEL TTL;MODE NORMAL") || !write(start))
      return false;
  } else if (k == 6 || k == 7) {
    clampSampleRate();
    QByteArray ignored;
    if (!query("HORIZONTAL:RECORDLENGTH?", 64, &ignored)) return false;
    if (!write("TRIGGER:A:EDGE:SOURCE AUX;SLOPE RISE;COUPLING DC") ||
        !write("TRIGGER:A:LEVEL TTL;MODE NORMAL") || !write("AUXIN:PROBE:GAIN 1") ||
        !write("ACQUIRE:STOPAFTER SEQUENCE;STATE OFF;STATE RUN"))
      return false;
  } else if (inKinds(k, {3, 5, 9, 11})) {
    if (!write("TRIGGER:A:EDGE:SOURCE AUXiliary;SLOPE RISE;COUPLING DC") ||
        !write("TRIGGER:A:LEVEL TTL;MODE NORMAL"))
      return false;
    if (k != 11 && !write("AUXIN:PROBE:GAIN 1")) return false;
    if (!write("HORizontal:ROLL OFF") || !write(start)) return false;
  } else {
    const int channel = triggerChannel(k);
    const QByteArray source =
        k == 19   ? QByteArray("TRIGGER:A:EDGE:SOURCE AUXiliary;SLOPE RISE;COUPLING DC")
        : channel ? channelCommand("TRIGGER:A:EDGE:SOURCE CH%d;SLOPE RISE;COUPLING DC", channel)
                  : QByteArray("TRIGGER:A:EDGE:SOURCE EXT;SLOPE RISE;COUPLING DC");
    if (!write(source)) return false;
    QByteArray level;
    if (k == 19)
      level = "TRIGger:AUXLevel TTL;MODE NORMAL";
    else if (inKinds(k, {14, 15, 16, 17, 18}))
      level = channelCommand("TRIGGER:A:LEVEL:CH%d 1.4;MODE NORMAL", channel);
    if (!level.isEmpty() && !write(level)) return false;
    if (k != 19 && !write("TRIGGER:A:LEVEL TTL;MODE NORMAL")) return false;
    if (!write(start)) return false;
    if (newScope(k)) {
      // These families take the set-up reliably only the second time.
      if (k != 19 && !write(source)) return false;
      zqplatform::sleepMs(500);
      if (k == 19) {
        if (!write(source) || !write(level)) return false;
      } else if (!write("TRIGGER:A:LEVEL TTL;MODE NORMAL")) {
        return false;
      }
      zqplatform::sleepMs(500);
      if (!write(start)) return false;
      zqplatform::sleepMs(500);
    }
  }
  for (int attempt = 0; attempt < kArmTries; ++attempt) {
    QByteArray answer;
    if (!query("TRIGGER:STATE?", 64, &answer)) return false;
    if (answer.left(5).toLower() == "armed") break;
    zqplatform::sleepMs(100);
  }
  return true;
}

uint8_t* TekDso::slice(int ch) {
  const size_t start = static_cast<size_t>(ch) * static_cast<size_t>(recordLength_);
  return buffer_.data() + start;
}

void TekDso::drain(int bytes) {
  char scratch[kPiece];
  while (bytes > 0) {
    const int got = read(scratch, qMin(bytes, kPiece));
    if (got <= 0) break;
    bytes -= got;
  }
}

bool TekDso::readBlock(int ch) {
  char head[16] = {};
  if (read(head, 2) != 2 || head[0] != '#' || head[1] < '1' || head[1] > '9') return false;
  const int digits = head[1] - '0';
  if (read(head, digits) != digits) return false;
  head[digits] = '\0';
  const qint64 count = std::atoll(head);
  uint8_t* target = slice(ch);
  qint64 arrived = 0;
  // Never past the channel's slice; what does not fit is drained.
  const qint64 kept = qMin<qint64>(count, recordLength_);
  while (arrived < kept) {
    const int got = read(reinterpret_cast<char*>(target + arrived),
                         static_cast<int>(qMin<qint64>(kept - arrived, kPiece)));
    if (got <= 0) return true;
    arrived += got;
  }
  if (count > kept) drain(static_cast<int>(qMin<qint64>(count - kept, INT32_MAX)));
  return true;
}

void TekDso::convert(int ch) {
  uint8_t* samples = slice(ch);
  for (int i = 0; i < recordLength_; ++i) samples[i] = static_cast<uint8_t>(samples[i] - 128);
}

bool TekDso::readHorizontalPosition(const QByteArray& delayQuestion, const QByteArray& positionQuestion,
                                    const QByteArray& scaleQuestion) {
  QByteArray delay;
  if (!query(delayQuestion, 64, &delay)) return false;
  if (!delay.startsWith('0') && !delay.toUpper().startsWith("OFF")) {
    double d = 0;
    if (!queryNumber("HOR:DEL:TIM?", 64, &d)) return false;
    triggerPosition_ = -d - kBaseDelay;
    return true;
  }
  double p = 0;
  double s = 0;
  if (!queryNumber(positionQuestion, 64, &p) || !queryNumber(scaleQuestion, 64, &s)) return false;
  triggerPosition_ = (p - 50.0) * (s * 10.0) / 100.0 - kBaseDelay;
  return true;
}

bool TekDso::ReadWaveforms() {
  const DsoModelInfo* row = model();
  if (!row) return false;
  waveformRead_ = true;
  if (!write("HEADER OFF")) return false;
  double length = 0;
  if (!queryNumber("HORIZONTAL:RECORDLENGTH?", 64, &length)) return false;
  // Bounded: an answer beyond the model's memory is not an allocation.
  const qint64 limit = qMax<qint64>(row->maximumRecordLength, 1) + 1;
  recordLength_ = static_cast<int>(qBound<qint64>(0, static_cast<qint64>(length), limit)) + (serial_ ? 1 : 0);
  const size_t needed = static_cast<size_t>(row->channels) * static_cast<size_t>(recordLength_);
  if (buffer_.size() < needed) buffer_.assign(needed, 0);
  if (!serial_) {
    for (int n = 1; n <= row->channels; ++n) {
      QByteArray answer;
      if (!query(channelCommand("SELect:CH%d?", n), 16, &answer)) break;
      if (!answer.startsWith('1')) continue;
      double offset = 0;
      if (!queryNumber(channelCommand("CH%d:OFFSet?", n), 16, &offset)) break;
      verticalOffset_[n - 1] = offset;
    }
  }
  const int k = row->kind;
  if (inKinds(k, {3, 5, 9, 11})) return readVariantA();
  if (k == 0) return readVariantC();
  return readVariantB();
}

bool TekDso::readVariantA() {
  const int channels = GetChannelCount();
  double rate = 0;
  if (!queryNumber("HORIZONTAL:MAIN:SAMPLERATE?", 64, &rate)) return false;
  if (rate > 0) {
    sampleRate_ = static_cast<qint64>(rate);
    samplePeriod_ = 1.0 / rate;
  }
  QByteArray mode;
  if (!query("HORIZONTAL:DELAY:MODE?", 64, &mode)) return false;
  if (mode.startsWith('0')) {
    double p = 0;
    double s = 0;
    if (!queryNumber("HORIZONTAL:POSITION?", 64, &p) || !queryNumber("HORIZONTAL:SCALE?", 64, &s))
      return false;
    triggerPosition_ = (p - 50.0) * (s * 10.0) / 100.0 - kBaseDelay;
  } else {
    double d = 0;
    if (!queryNumber("HORIZONTAL:DELAY:TIME?", 64, &d)) return false;
    triggerPosition_ = -d - kBaseDelay;
  }
  int shown = 0;
  for (int n = 1; n <= channels; ++n)
    if (displayed(n)) ++shown;
  if (shown == 0) return status_ >= 0;
  for (int n = 1; n <= channels; ++n) {
    if (!displayed(n)) continue;
    double yoff = 0;
    double ymult = 0;
    write(channelCommand("DATA:SOUrCe CH%d", n));
    if (!queryNumber("WFMOUTPRE:YOFF?", 64, &yoff) || !queryNumber("WFMOutpre:YMULT?", 64, &ymult)) break;
    write("DATA:ENCDG RIBINARY;WIDTH 1;CURVE BLOCK");
    write("DATA:START 1");
    write("DATA:STOP " + QByteArray::number(recordLength_));
    if (!write("CURVE?") || !readBlock(n - 1)) break;
    convert(n - 1);
    offset_[n - 1] = yoff;
    gain_[n - 1] = ymult * 1000000.0;
  }
  return status_ >= 0;
}

bool TekDso::readVariantB() {
  const int channels = GetChannelCount();
  const int k = kind();
  if (inKinds(k, {1, 6, 7})) {
    sampleRate_ = 1000000000;
    samplePeriod_ = kNanosecondPeriod;
  } else {
    double rate = 0;
    if (!queryNumber(inKinds(k, {2, 4, 8}) ? "HORIZONTAL:MAIN:SAMPLERATE?" : "HORIZONTAL:SAMPLERATE?", 64,
                     &rate))
      return false;
    if (rate > 0) {
      sampleRate_ = static_cast<qint64>(rate);
      samplePeriod_ = 1.0 / rate;
    }
  }
  const bool delayMode = inKinds(k, {6, 7, 10}) || k >= 12;
  const bool newPosition = k == 10 || k >= 12;
  if (!readHorizontalPosition(delayMode ? "HORIZONTAL:DELAY:MODE?" : "HORIZONTAL:DELAY:STATE?",
                              newPosition ? "HORIZONTAL:POSITION?" : "HOR:TRIG:POS?", "HOR:SCA?"))
    return false;
  channelMask_ = 0;
  scanned_ = true;
  bool shown[kMaxChannels] = {};
  for (int n = 1; n <= channels; ++n) {
    QByteArray answer;
    if (k == 1 && !query(channelCommand("SELECT:CH%d?", n), 16, &answer)) break;
    if (!query(channelCommand("SELECT:CH%d?", n), 16, &answer)) break;
    if (answer.startsWith('1')) {
      channelMask_ |= 1u << (n - 1);
      shown[n - 1] = true;
    } else {
      std::memset(slice(n - 1), 0, static_cast<size_t>(recordLength_));
      offset_[n - 1] = 0;
      gain_[n - 1] = 1000000.0;
    }
  }
  bool first = true;
  for (int n = 1; n <= channels; ++n) {
    if (!shown[n - 1]) continue;
    write(channelCommand("DATA:SOURCE CH%d", n));
    if (first && (inKinds(k, {1, 6, 7}) || newScope(k)) &&
        !readPeriod(newScope(k) ? "WFMOutpre:XINcr?" : "WFMPRE:XINCR?"))
      return false;
    first = false;
    double yoff = 0;
    double ymult = 0;
    double scale = 0;
    double unused = 0;
    if (k == 17 || k == 18) {
      if (!queryNumber("WFMOUTPRE:YOFF?", 64, &yoff) || !queryNumber("WFMOutpre:YMULT?", 64, &ymult) ||
          !queryNumber(channelCommand("CH%d:POSition?", n), 16, &position_[n - 1]))
        break;
    } else if (newScope(k)) {
      if (!queryNumber(channelCommand("CH%d:OFFS?", n), 16, &unused) ||
          !queryNumber(channelCommand("CH%d:POSition?", n), 16, &position_[n - 1]) ||
          !queryNumber("WFMOutpre:YMULT?", 16, &ymult) ||
          !queryNumber(channelCommand("CH%d:PROBEFunc:EXTAtten?", n), 16, &unused) ||
          !queryNumber(channelCommand("CH%d:SCAL?", n), 16, &scale))
        break;
    } else if (!queryNumber("WFMPRE:YOFF?", 64, &yoff) || !queryNumber("WFMPRE:YMULT?", 64, &ymult)) {
      break;
    }
    const bool newEncoding = inKinds(k, {14, 15, 16, 19});
    write(newEncoding ? "DATA:ENCDG RIBINARY;WIDTH 1" : "DATA:ENCDG RIBINARY;WIDTH 1;CURVE BLOCK");
    write("DATA:START 1");
    write("DATA:STOP " + QByteArray::number(recordLength_));
    if (!write("CURVE?") || !readBlock(n - 1)) break;
    char tail[8];
    read(tail, 5);
    convert(n - 1);
    if (newEncoding) {
      offset_[n - 1] = 0;
      zero_[n - 1] = position_[n - 1] * scale * -1000000.0;
    } else {
      offset_[n - 1] = yoff;
    }
    gain_[n - 1] = ymult * 1000000.0;
  }
  return status_ >= 0;
}

bool TekDso::readVariantC() {
  const int channels = GetChannelCount();
  sampleRate_ = 1000000000;
  samplePeriod_ = kNanosecondPeriod;
  double d = 0;
  if (!queryNumber("HORIZONTAL:POSITION?", 64, &d)) return false;
  triggerPosition_ = -d - kBaseDelay;
  bool first = true;
  for (int n = 1; n <= channels; ++n) {
    QByteArray answer;
    if (!query(channelCommand("SELECT:CH%d?", n), 16, &answer)) break;
    if (!answer.startsWith('1')) continue;
    write(channelCommand("DATA:SOURCE CH%d", n));
    if (first && !readPeriod("WFMPRE:XINCR?")) return false;
    first = false;
    double yoff = 0;
    double ymult = 0;
    if (!queryNumber("WFMPRE:YOFF?", 64, &yoff) || !queryNumber("WFMPRE:YMULT?", 64, &ymult)) break;
    write("DATA:ENCDG RIBINARY;WIDTH 1;CURVE BLOCK");
    write("DATA:START 1");
    write("DATA:STOP " + QByteArray::number(recordLength_));
    if (!write("CURVE?")) break;
    char head[16] = {};
    if (read(head, 2) != 2 || head[0] != '#' || head[1] < '1' || head[1] > '9') break;
    const int digits = head[1] - '0';
    if (read(head, digits) != digits) break;
    head[digits] = '\0';
    // The serial line carries the block's line end as one byte more.
    const qint64 count = std::atoll(head) + (serial_ ? 1 : 0);
    const qint64 kept = qMin<qint64>(count, recordLength_);
    uint8_t* target = slice(n - 1);
    qint64 arrived = 0;
    while (arrived < kept) {
      const int got = read(reinterpret_cast<char*>(target + arrived), static_cast<int>(kept - arrived));
      if (got <= 0) break;
      arrived += got;
    }
    if (count > kept) drain(static_cast<int>(qMin<qint64>(count - kept, INT32_MAX)));
    // The block's line end, unread over USB or LAN, would answer the next
    // question.
    if (!serial_ && viFlush_) viFlush_(session_, kReadBufferDiscard);
    convert(n - 1);
    offset_[n - 1] = yoff;
    gain_[n - 1] = ymult * 1000000.0;
  }
  return status_ >= 0;
}

bool TekDso::GetModelName(QString* out) {
  if (!VisaStackDso::GetModelName(out)) return false;
  const int channel = triggerChannel(kind());
  if (channel) *out += QString(",TrigIn @ CH%1").arg(channel);
  return true;
}

double TekDso::GetChannelZero(int ch) {
  return inKinds(kind(), {14, 15, 16, 19}) ? VisaStackDso::GetChannelZero(ch) : 0.0;
}

bool TekDso::SetSampleFormat(int format) {
  if (format != 0 && format != 1) return false;
  sampleFormat_ = format;
  return true;
}

int TekDso::GetSampleSize() {
  switch (sampleFormat_) {
    case 0:
      return 8;
    case 2:
      return 2;
    case 3:
      return 4;
    default:
      return 1;
  }
}

uint32_t TekDso::GetChannelMask(int ch) {
  if (ch < 0 && scanned_) return channelMask_;
  return VisaStackDso::GetChannelMask(ch);
}

void TekDso::ComputeMinMax() {
  const int channels = GetChannelCount();
  for (int ch = 0; ch < channels && ch < kMaxChannels; ++ch) {
    const auto* samples = static_cast<const uint8_t*>(GetChannelData(ch));
    if (!samples || sampleFormat_ != 1) continue;
    int high = -128;
    int low = 127;
    for (int i = 0; i < recordLength_; ++i) {
      const int code = static_cast<int8_t>(samples[i]);
      high = qMax(high, code);
      low = qMin(low, code);
    }
    maximum_[ch] = static_cast<int32_t>((high - offset_[ch]) * gain_[ch]);
    minimum_[ch] = static_cast<int32_t>((low - offset_[ch]) * gain_[ch]);
  }
}
