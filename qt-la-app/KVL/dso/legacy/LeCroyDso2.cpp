#include "dso/legacy/LeCroyDso2.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "dso/legacy/LeCroyDsoModels.h"
#include "zqplatform/Sleep.h"

namespace {

constexpr int kPiece = 1000;
constexpr int kDescriptorSize = 8192;
// The codes the instrument's own block header takes at the start of a
// record read without parsing it.
constexpr int kHeaderCodes = 16;

QByteArray channelCommand(const char* format, int ch) {
  return QByteArray(format).replace("%d", QByteArray::number(ch + 1));
}

}  // namespace

LeCroyDso2::LeCroyDso2() : sleeper_(&zqplatform::sleepMs) {
  sampleRate_ = 1000000000;
  samplePeriod_ = 1e-9;
  delayBase_ = 0;
}

const DsoModelInfo* LeCroyDso2::ModelTable() const { return LeCroyDsoModels::Table(); }

int LeCroyDso2::RecogniseIdentity(const QByteArray& identity) const {
  const DsoModelInfo* table = ModelTable();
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

bool LeCroyDso2::Connect(QString address, int mode) {
  if (mode != 0 && mode != 1) {
    // No search over every resource: nothing is opened, nothing reported.
    lastError_ = 1;
    status_ = -1;
    return false;
  }
  return VisaStackDso::Connect(address, mode);
}

bool LeCroyDso2::validChannel(int ch) const {
  const DsoModelInfo* row = model();
  return row && ch >= 0 && ch < row->channels && ch < kMaxChannels;
}

bool LeCroyDso2::query(const QByteArray& command, int size, QByteArray* answer) {
  answer->clear();
  if (!write(command)) return false;
  QByteArray buffer(size, '\0');
  const int count = read(buffer.data(), size - 1);
  if (count < 0) return false;
  *answer = QByteArray(buffer.constData(), count);
  return true;
}

bool LeCroyDso2::readInr(qint64* value) {
  QByteArray answer;
  if (!query("INR?", 512, &answer)) return false;
  *value = 0;
  for (int i = 0; i < answer.size(); ++i)
    if (std::isdigit(static_cast<unsigned char>(answer[i]))) {
      *value = std::atoll(answer.constData() + i);
      break;
    }
  return true;
}

bool LeCroyDso2::channelShown(int ch, bool* shown) {
  QByteArray answer;
  if (!query(channelCommand("C%d:TRACE?", ch), 32, &answer)) return false;
  answer.chop(1);
  *shown = answer == "ON";
  if (*shown) channelMask_ |= 1u << ch;
  return true;
}

bool LeCroyDso2::descriptor(int ch, QByteArray* text) {
  return query(channelCommand("C%d:INSPECT? \"WAVEDESC\"", ch), kDescriptorSize, text);
}

double LeCroyDso2::descriptorField(const QByteArray& text, const char* name) {
  const int at = text.indexOf(name);
  if (at < 0) return 0.0;
  const int colon = text.indexOf(':', at + static_cast<int>(std::strlen(name)));
  if (colon < 0) return 0.0;
  return std::atof(text.constData() + colon + 1);
}

bool LeCroyDso2::SetCoupling(int ch, bool acCoupling) {
  if (!validChannel(ch)) return false;
  coupling_[ch] = acCoupling ? 1 : 0;
  return write(channelCommand(acCoupling ? "C%d:COUPLING A1M" : "C%d:COUPLING D1M", ch));
}

bool LeCroyDso2::SetBandwidthLimit(int ch, bool on) {
  if (!validChannel(ch)) return false;
  bandwidthLimit_[ch] = on ? 1 : 0;
  return write(channelCommand(on ? "BANDWIDTH_LIMIT C%d,ON" : "BANDWIDTH_LIMIT C%d,OFF", ch));
}

bool LeCroyDso2::SetTriggerPosition(double* position) {
  if (!position || !model()) return false;
  // The position is in percent of the record.
  if (!write("TRIG_DELAY " + QByteArray::number(*position, 'g', 4) + "PCT")) return false;
  triggerPosition_ = *position;
  return true;
}

bool LeCroyDso2::Stop() { return write("STOP"); }

bool LeCroyDso2::SetTrigForStack(DsoArmSettings*) {
  polls_ = 0;
  triggers_ = 0;
  acquired_ = false;
  if (!model()) return false;
  for (const char* command :
       {"CHDR OFF", "STOP", "TRIG_SELECT EDGE,SR,EX10,HT,OFF", "EX10:TRIG_SLOPE POS", "EX10:TRIG_COUPLING DC",
        "EX10:TRIG_LEVEL 1.4V", "TRIG_MODE NORM", "TRIG_MODE SINGLE"})
    if (!write(command)) return false;
  return true;
}

bool LeCroyDso2::IsAcquisitionDone() {
  if (!model()) return false;
  qint64 value = 0;
  if (!readInr(&value)) return false;
  // Done on the third poll even when the register never says so.
  if (++polls_ >= 3) return true;
  if (!(value & 1)) return false;
  ++triggers_;
  acquired_ = true;
  return true;
}

int LeCroyDso2::GetTriggerState() {
  const DsoModelInfo* row = model();
  if (!row) return 0;
  qint64 value = 0;
  if (!readInr(&value)) return 0;
  qint64 points = 0;
  for (int ch = 0; ch < row->channels; ++ch) {
    bool shown = false;
    QByteArray text;
    if (!channelShown(ch, &shown) || !descriptor(ch, &text)) return 0;
    points = static_cast<qint64>(descriptorField(text, "PNTS_PER_SCREEN"));
  }
  // The time the screen takes at the fastest rate, in whole seconds.
  qint64 seconds = row->maximumSampleRate > 0 ? row->channels * points / row->maximumSampleRate : 0;
  if (seconds <= 0) seconds = 2;
  sleeper_(static_cast<uint32_t>(qMin<qint64>(seconds, 3600) * 1000));
  if (polls_ == 3 || acquired_) return 0;
  if (triggers_ >= 2) return 0;
  if (value & 0x2000) return 4;
  ++triggers_;
  return 0;
}

void* LeCroyDso2::AllocateBuffer(int, int length) {
  const DsoModelInfo* row = model();
  if (!row || length <= 0) return buffer_.empty() ? nullptr : buffer_.data();
  if (capacity_ < length) {
    buffer_.assign(static_cast<size_t>(row->channels) * static_cast<size_t>(length), 0);
    capacity_ = length;
  }
  return buffer_.data();
}

bool LeCroyDso2::ReadWaveforms() {
  const DsoModelInfo* row = model();
  if (!row) return false;
  samplePeriod_ = static_cast<float>(1e-9);
  sampleRate_ = 10000000000;
  channelMask_ = 0;
  if (!write("CHDR OFF")) return false;
  recordLength_ = 0;
  for (int ch = 0; ch < row->channels; ++ch) {
    bool shown = false;
    QByteArray text;
    if (!channelShown(ch, &shown) || !descriptor(ch, &text)) return false;
    // Bounded where it enters: never beyond the model's memory.
    if (ch == 0)
      recordLength_ = static_cast<int>(
          qBound<double>(0, descriptorField(text, "PNTS_PER_SCREEN"), row->maximumRecordLength));
  }
  AllocateBuffer(row->channels, recordLength_);
  QByteArray answer;
  if (!query("TRIG_DELAY?", 32, &answer)) return false;
  triggerPosition_ = -std::atof(answer.constData());
  channelMask_ = 0;
  for (int ch = 0; ch < row->channels; ++ch) {
    bool shown = false;
    if (!channelShown(ch, &shown)) return false;
    if (shown && !readChannel(ch)) return false;
  }
  waveformRead_ = true;
  acquired_ = false;
  triggers_ = 0;
  CheckConnection();
  return true;
}

bool LeCroyDso2::readChannel(int ch) {
  QByteArray answer;
  if (!query(channelCommand("C%d:Volt_DIV?", ch), 32, &answer)) return false;
  const double volts = std::atof(answer.constData());
  voltsPerDivision_[ch] = volts;
  if (!query(channelCommand("C%d:OFST?", ch), 32, &answer)) return false;
  offsetVolts_[ch] = std::atof(answer.constData());
  if (!query(channelCommand("C%d:ATTeNuation?", ch), 32, &answer)) return false;
  QByteArray text;
  if (!descriptor(ch, &text)) return false;
  const double verticalOffset = descriptorField(text, "VERTICAL_OFFSET");
  const double verticalGain = descriptorField(text, "VERTICAL_GAIN");
  horizontalInterval_[ch] = descriptorField(text, "HORIZ_INTERVAL");
  horizontalOffset_[ch] = descriptorField(text, "HORIZ_OFFSET");
  if (horizontalInterval_[ch] > 0) {
    samplePeriod_ = horizontalInterval_[ch];
    // Rounded: 1 / 1e-9 is a hair below 1e9 in floating point.
    sampleRate_ = std::llround(1.0 / samplePeriod_);
  }
  gain_[ch] = verticalGain != 0 ? 1000.0 * volts * volts / verticalGain : 0.0;
  offset_[ch] = volts != 0 ? 32.0 * verticalOffset / volts : 0.0;
  if (!write("COMM_FORMAT OFF,BYTE,BIN") || !write(channelCommand("C%d:WF? DAT1", ch))) return false;

  uint8_t* slice = static_cast<uint8_t*>(GetChannelData(ch));
  if (!slice) return true;
  // The answer is read as it comes, its "#9<length>" header included (the
  // first codes are mended below); reads stop at the end of the channel's
  // slice or of the answer, whichever comes first, and the rest is drained.
  qint64 wanted = recordLength_;
  qint64 answerLength = -1;
  qint64 stored = 0;
  bool whole = true;
  while (stored < wanted) {
    const int got = read(reinterpret_cast<char*>(slice + stored),
                         static_cast<int>(qMin<qint64>(wanted - stored, kPiece)));
    if (got <= 0) {
      whole = false;
      break;
    }
    stored += got;
    if (answerLength < 0 && stored >= 2 && slice[0] == '#' && slice[1] >= '1' && slice[1] <= '9') {
      const int digits = slice[1] - '0';
      if (stored >= 2 + digits) {
        const QByteArray field(reinterpret_cast<const char*>(slice + 2), digits);
        answerLength = 2 + digits + std::atoll(field.constData());
        wanted = qMin<qint64>(wanted, answerLength);
      }
    }
  }
  if (whole && answerLength > stored) {
    char scratch[kPiece];
    qint64 rest = answerLength - stored;
    while (rest > 0) {
      const int got = read(scratch, static_cast<int>(qMin<qint64>(rest, kPiece)));
      if (got <= 0) break;
      rest -= got;
    }
  }
  if (viFlush_) viFlush_(session_, 0x04);
  if (recordLength_ > kHeaderCodes)
    for (int i = 0; i < kHeaderCodes; ++i) slice[i] = slice[kHeaderCodes];
  for (int i = 0; i < recordLength_; ++i) slice[i] = static_cast<uint8_t>(slice[i] - 128);
  return true;
}

void LeCroyDso2::ComputeMinMax() {
  const int channels = GetChannelCount();
  for (int ch = 0; ch < channels && ch < kMaxChannels; ++ch) {
    const auto* samples = static_cast<const uint8_t*>(GetChannelData(ch));
    if (!samples) continue;
    int high = 0;
    int low = 255;
    for (int i = 0; i < recordLength_; ++i) {
      high = qMax<int>(high, samples[i]);
      low = qMin<int>(low, samples[i]);
    }
    maximum_[ch] = static_cast<int32_t>((high - 128) * gain_[ch] + offset_[ch]);
    minimum_[ch] = static_cast<int32_t>((low - 128) * gain_[ch] + offset_[ch]);
  }
}
