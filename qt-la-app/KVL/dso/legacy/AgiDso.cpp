#include "dso/legacy/AgiDso.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "dso/legacy/AgiDsoModels.h"
#include "zqplatform/Sleep.h"

namespace {

constexpr int kPiece = 1000;

bool inKinds(int kind, std::initializer_list<int> kinds) {
  for (int k : kinds)
    if (k == kind) return true;
  return false;
}

// The Infiniium families: their own names for sample rate, delay and
// coupling, and the auxiliary trigger input.
bool infiniium(int kind) { return kind >= 10 && kind <= 12; }

QByteArray channelCommand(const char* format, int n) {
  return QByteArray(format).replace("%d", QByteArray::number(n));
}

QByteArray fourDigits(double value) { return QByteArray::number(value, 'g', 4); }

}  // namespace

AgiDso::AgiDso() {
  sampleRate_ = 1000000000;
  samplePeriod_ = 1e-9;
  triggerPosition_ = -0.0;
}

const DsoModelInfo* AgiDso::ModelTable() const { return AgiDsoModels::Table(); }

int AgiDso::kind() const {
  const DsoModelInfo* row = model();
  return row ? row->kind : -1;
}

bool AgiDso::validChannel(int ch) const {
  const DsoModelInfo* row = model();
  return row && ch >= 0 && ch < row->channels && ch < kMaxChannels;
}

bool AgiDso::query(const QByteArray& command, int size, QByteArray* answer) {
  answer->clear();
  if (!write(command)) return false;
  QByteArray buffer(size, '\0');
  const int count = read(buffer.data(), size - 1);
  if (count < 0) return false;
  *answer = QByteArray(buffer.constData(), static_cast<int>(strnlen(buffer.constData(), size_t(count))));
  return true;
}

bool AgiDso::queryNumber(const QByteArray& command, int size, double* value) {
  QByteArray answer;
  if (!query(command, size, &answer)) return false;
  *value = std::atof(answer.constData());
  return true;
}

void AgiDso::dropSession() {
  if (viClose_) {
    if (session_) viClose_(session_);
    if (manager_) viClose_(manager_);
  }
  session_ = 0;
  manager_ = 0;
  modelIndex_ = -1;
}

bool AgiDso::checkModel() {
  QByteArray answer;
  query(infiniium(kind()) ? ":Acquire:SRATe:ANALog?" : ":Acquire:SRATe?", 64, &answer);
  const qint64 rate = static_cast<qint64>(std::atof(answer.constData()));
  usable_ = rate % 1000 == 0;
  if (!usable_) {
    lastError_ = 3;
    return false;
  }
  if (kind() == 9 && !write(":KEY:LOCK DISable")) {
    usable_ = false;
    return false;
  }
  return true;
}

bool AgiDso::Connect(QString address, int mode) {
  usable_ = false;
  if (!VisaStackDso::Connect(address, mode)) return false;
  // Mode 2 opens a resource without a model: nothing to check.
  if (!model()) return true;
  if (!checkModel()) {
    const int error = lastError_ == 3 ? 3 : 1;
    dropSession();
    lastError_ = error;
    return false;
  }
  if (!inKinds(kind(), {5, 7, 13}) && viClear_) {
    status_ = viClear_(session_);
    if (status_ < 0) {
      dropSession();
      lastError_ = 1;
      return false;
    }
  }
  return true;
}

bool AgiDso::Stop() {
  write(":Stop");
  return true;
}

bool AgiDso::IsAcquisitionDone() {
  if (!model()) return false;
  double value = 0;
  if (kind() == 9) {
    if (!queryNumber("*OPC?", 32, &value)) return false;
    zqplatform::sleepMs(100);
    return (static_cast<qint64>(value) & 1) != 0;
  }
  if (!queryNumber(":OPER:COND?", 32, &value)) return false;
  return (static_cast<qint64>(value) & 8) == 0;
}

int AgiDso::GetTriggerState() {
  if (!model()) return 0;
  double value = 0;
  if (kind() == 9) {
    if (!queryNumber("*OPC?", 32, &value)) return 0;
    zqplatform::sleepMs(100);
    return (static_cast<qint64>(value) & 1) ? 4 : 0;
  }
  if (!queryNumber(":OPER:EVENT?", 32, &value) || !queryNumber(":OPER:COND?", 32, &value) ||
      !queryNumber(":AER?", 32, &value))
    return 0;
  GetRecordLength(false);
  GetChannelCount();
  GetSampleRate();
  zqplatform::sleepMs(2000);
  return static_cast<qint64>(value) == 1 ? 4 : 0;
}

qint64 AgiDso::GetSampleRate() {
  if (!model()) return 0;
  double rate = 0;
  if (!queryNumber(infiniium(kind()) ? ":Acquire:SRATe:ANALog?" : ":ACQuire:SRATe?", 64, &rate)) return 0;
  sampleRate_ = static_cast<qint64>(rate);
  return sampleRate_;
}

bool AgiDso::SetCoupling(int ch, bool acCoupling) {
  if (!validChannel(ch)) return false;
  coupling_[ch] = acCoupling ? 1 : 0;
  const char* format = infiniium(kind())
                           ? (acCoupling ? ":CHANnel%d:PROBe:COUPling AC" : ":CHANnel%d:PROBe:COUPling DC")
                           : (acCoupling ? ":CHANnel%d:COUPling AC" : ":CHANnel%d:COUPling DC");
  return write(channelCommand(format, ch + 1));
}

bool AgiDso::SetBandwidthLimit(int ch, bool on) {
  if (!validChannel(ch)) return false;
  bandwidthLimit_[ch] = on ? 1 : 0;
  return write(channelCommand(on ? ":CHANnel%d:BWLimit ON" : ":CHANnel%d:BWLimit OFF", ch + 1));
}

double AgiDso::GetProbeAttenuation(int ch) {
  if (!validChannel(ch)) return 1.0;
  QByteArray answer;
  if (infiniium(kind())) {
    if (!query(channelCommand(":CHANnel%d:PROBe:ATTenuation?", ch + 1), 64, &answer)) return 1.0;
    const int cut = answer.indexOf('\x10');
    if (cut < 0) return 1.0;
    answer.truncate(cut);
    probeAttenuation_[ch] = std::atof(answer.mid(3).constData());
    return probeAttenuation_[ch];
  }
  if (!query(channelCommand(":CHANnel%d:PROBe?", ch + 1), 64, &answer)) return 1.0;
  if (kind() == 9) {
    const int cut = answer.indexOf('X');
    if (cut >= 0) answer.truncate(cut);
  }
  probeAttenuation_[ch] = std::atof(answer.constData());
  return probeAttenuation_[ch];
}

bool AgiDso::SetProbeAttenuation(int ch, double attenuation) {
  if (!validChannel(ch)) return true;
  const int n = ch + 1;
  if (infiniium(kind()))
    write(channelCommand(
        attenuation == 10.0 ? ":CHANnel%d:PROBe:ATTenuation DIV10" : ":CHANnel%d:PROBe:ATTenuation DIV1", n));
  else
    write(channelCommand(":CHANnel%d:PROBe ", n) + QByteArray::number(attenuation, 'f', 6) +
          (kind() == 9 ? "X" : ""));
  return true;
}

bool AgiDso::GetChannelLabel(int ch, char* out) {
  if (!validChannel(ch) || !out || kind() == 9) return false;
  QByteArray answer;
  if (!query(channelCommand(":CHANnel%d:LABel?", ch + 1), 64, &answer)) return false;
  std::memcpy(out, answer.constData(), static_cast<size_t>(answer.size()));
  out[answer.size()] = '\0';
  return true;
}

bool AgiDso::SetTriggerPosition(double* seconds) {
  if (!seconds || !model()) return false;
  const QByteArray text = fourDigits(delayBase_ + *seconds);
  const int k = kind();
  const QByteArray command = infiniium(k) ? ":TIMebase:WINDow:DELay "
                             : k == 9     ? ":TIMebase:OFFSet "
                                          : ":TIMebase:DELay ";
  if (!write(command + text)) return false;
  triggerPosition_ = *seconds;
  return true;
}

bool AgiDso::SetTrigForStack(DsoArmSettings*) {
  if (!model()) return false;
  const int k = kind();
  const bool aux = infiniium(k) || k == 15;
  if (!write(":TRIGger:MODE EDGE")) return false;
  if (!write(aux ? ":TRIGger:EDGE:SOURce AUX" : ":TRIGger:EDGE:SOURce EXT")) return false;
  if (!write("TRIGger:EDGE:SLOPe POSITIVE")) return false;
  if (k != 3 && k != 4 && !write(":TRIGger:EDGE:COUPling DC")) return false;
  if (aux) {
    if (!write(":TRIGger:LEVel AUX,0.6") || !write(":TRIGger:SWEep SINGle")) return false;
  } else {
    if (!write(":TRIGger:EDGE:LEVel 1.4, EXT")) return false;
    if (!write(k == 9 ? ":TRIGger:EDGE:SWEep NORMAL" : ":TRIGger:SWEep NORMAL")) return false;
  }
  if (inKinds(k, {0, 7, 8, 9, 14})) {
    if (!write(":WAVeform:POINts:MODE MAXimum")) return false;
  } else if (!aux) {
    if (!write(":ACQuire:POINts 8000000")) return false;
  }
  if (!write(aux ? ":TIMebase:VIEW MAIN" : ":TIMebase:MODE MAIN")) return false;
  return write(":SINGle");
}

void* AgiDso::AllocateBuffer(int channels, int length) {
  const int modelChannels = GetChannelCount();
  if (length <= 0 || modelChannels <= 0) return buffer_.empty() ? nullptr : buffer_.data();
  (void)channels;
  const size_t needed = static_cast<size_t>(modelChannels) * static_cast<size_t>(length);
  if (buffer_.size() < needed) buffer_.assign(needed, 0);
  recordLength_ = length;
  return buffer_.data();
}

bool AgiDso::ReadWaveforms() {
  const DsoModelInfo* row = model();
  if (!row) return false;
  const int k = row->kind;
  const bool aux = infiniium(k) || k == 15;
  waveformRead_ = true;
  QByteArray interpolation;
  if (k == 15) {
    if (!query(":ACQuire:INTerpolate?", 64, &interpolation)) return false;
    interpolation = interpolation.left(9).trimmed();
    write(":ACQuire:INTerpolate 0");
  }
  double rate = 0;
  if (aux) write(":ACQuire:MODE RTIME");
  if (!queryNumber(aux ? ":ACQuire:SRATe:ANALog?" : ":ACQuire:SRATe?", 64, &rate)) return false;
  sampleRate_ = static_cast<qint64>(rate);
  if (sampleRate_ > 0) samplePeriod_ = 1.0 / static_cast<double>(sampleRate_);
  double delay = 0;
  if (!queryNumber(aux      ? ":TIMebase:WINDow:DELay?"
                   : k == 9 ? ":TIMebase:OFFSet?"
                            : ":TIMebase:DELay?",
                   64, &delay))
    return false;
  triggerPosition_ = -delay - delayBase_;
  const QByteArray scaleCommand = k == 9 ? ":TIMebase:SCALe " : ":TIMebase:RANGe ";
  QByteArray kept;
  if (!query(k == 9 ? ":TIMebase:SCALe?" : ":TIMebase:RANGe?", 64, &kept)) return false;
  for (int i = 0; i < kept.size(); ++i)
    if (static_cast<uint8_t>(kept[i]) < 14) {
      kept.truncate(i);
      break;
    }

  double points = 0;
  int length = 0;
  if (k == 3 || k == 4) {
    bool shown[4] = {};
    for (int n = 1; n <= row->channels && n <= 4; ++n) {
      QByteArray answer;
      if (!query(channelCommand(":CHANnel%d:DISPlay?", n), 64, &answer)) break;
      shown[n - 1] = answer.startsWith('1');
    }
    // Two channels of a pair share the acquisition memory.
    length = (shown[0] && shown[1]) || (shown[2] && shown[3]) ? 4000000 : 8000000;
  } else if (k == 0) {
    channelMask_ = 0;
    for (int n = 1; n <= row->channels; ++n) {
      QByteArray answer;
      if (!query(channelCommand(":CHANnel%d:DISPlay?", n), 64, &answer)) break;
      if (answer.startsWith('1')) channelMask_ |= 1u << (n - 1);
    }
    if (!queryNumber(":WAVeform:POINts?", 64, &points)) return false;
    length = static_cast<int>(qMin<double>(points, row->maximumRecordLength));
  } else {
    const char* question = aux                     ? ":ACQuire:POINts:ANALog?"
                           : inKinds(k, {7, 8, 9}) ? ":WAVeform:POINts?"
                                                   : ":ACQuire:POINts?";
    if (!queryNumber(question, 64, &points)) return false;
    // Bounded where it enters: never beyond the model's memory.
    length = static_cast<int>(qBound<double>(0, points, qMax(row->maximumRecordLength, 1)));
  }
  if (length <= 0) length = 1;
  if (!write(scaleCommand + fourDigits(length * samplePeriod_))) return false;
  AllocateBuffer(row->channels, length);
  recordLength_ = length;

  channelMask_ = 0;
  double previousLength = length;
  for (int n = 1; n <= row->channels; ++n) {
    QByteArray answer;
    if (!query(channelCommand(":CHANnel%d:DISPlay?", n), 64, &answer)) break;
    if (!answer.startsWith('1')) continue;
    channelMask_ |= 1u << (n - 1);
    if (!readChannel(n, &previousLength)) break;
  }
  if (!write(scaleCommand + kept)) return false;
  if (k == 9 && !write(":KEY:LOCK DISable")) return false;
  if (k == 15) write(":ACQuire:INTerpolate " + interpolation);
  return status_ >= 0;
}

bool AgiDso::readChannel(int n, double* previousLength) {
  const int k = kind();
  const int ch = n - 1;
  write(channelCommand(":WAVeform:SOURce CHAN%d", n));
  write(":WAVeform:FORMat BYTE");
  double value = 0;
  double yOrigin = 0;
  double scale = 0;
  if (!queryNumber(":WAVeform:XINCrement?", 64, &value)) return false;
  if (!queryNumber(":WAVeform:XORigin?", 64, &value)) return false;
  if (!queryNumber(":WAVeform:XREFerence?", 64, &value)) return false;
  if (!queryNumber(":WAVeform:YINCrement?", 64, &value)) return false;
  gain_[ch] = value * 1000000.0;
  if (!queryNumber(":WAVeform:YORigin?", 64, &yOrigin)) return false;
  if (!queryNumber(channelCommand(":CHANnel%d:SCALe?", n), 64, &scale)) return false;
  const double k0 = k == 15 ? -30.0 : -24.0;
  offset_[ch] = scale != 0 ? yOrigin * (k0 / scale) : 0.0;
  if (!queryNumber(":WAVeform:YREFerence?", 64, &value)) return false;
  if (!infiniium(k) && k != 15) write(k == 9 ? ":WAVeform:POINts:MODE Maximum" : ":WAVeform:POINts Maximum");
  if (!write(":WAVeform:DATA?")) return false;
  char head[16] = {};
  if (read(head, 2) != 2 || head[0] != '#' || head[1] < '1' || head[1] > '9') return false;
  const int digits = head[1] - '0';
  if (read(head, digits) != digits) return false;
  head[digits] = '\0';
  qint64 count = std::atoll(head);
  qint64 unread = 0;
  if (count > recordLength_) {
    // The record keeps what it can hold; the rest is drained below.
    unread = count - recordLength_;
    count = recordLength_;
    if (k != 9 && count > 0 && samplePeriod_ > 0) {
      const qint64 rate =
          static_cast<qint64>(1.0 / (*previousLength * samplePeriod_ / static_cast<double>(count)));
      if (rate > 0) {
        sampleRate_ = rate;
        samplePeriod_ = 1.0 / static_cast<double>(rate);
      }
    }
  }
  *previousLength = recordLength_;
  uint8_t* slice = buffer_.data() + static_cast<size_t>(ch) * static_cast<size_t>(recordLength_);
  for (int i = 0; i < recordLength_; ++i) slice[i] = (i & 1) ? 0x00 : 0xFF;
  qint64 arrived = 0;
  bool whole = true;
  while (arrived < count) {
    const int got = read(reinterpret_cast<char*>(slice + arrived),
                         static_cast<int>(qMin<qint64>(count - arrived, kPiece)));
    if (got <= 0) {
      whole = false;
      break;
    }
    arrived += got;
  }
  while (whole && unread > 0) {
    char scratch[kPiece];
    const int got = read(scratch, static_cast<int>(qMin<qint64>(unread, kPiece)));
    if (got <= 0) break;
    unread -= got;
  }
  // The block's line end would answer the next question.
  if (whole && viFlush_) viFlush_(session_, 0x04);
  if (!whole && recordLength_ > 0) {
    const uint8_t last = slice[recordLength_ - 1];
    if (last == 0xFF || last == 0x00) {
      int run = 1;
      while (run < recordLength_ &&
             slice[recordLength_ - 1 - run] == static_cast<uint8_t>(~slice[recordLength_ - run]))
        ++run;
      recordLength_ -= run;
    }
  }
  if (infiniium(k) || k == 15)
    for (int i = 0; i < recordLength_; ++i) slice[i] = static_cast<uint8_t>(slice[i] - 128);
  if (k == 9)
    for (int i = 0; i < recordLength_; ++i) slice[i] = static_cast<uint8_t>(228 - slice[i]);
  return whole;
}

double AgiDso::GetChannelVerticalOffset(int ch) {
  if (ch >= 0 && ch < kMaxChannels) verticalOffset_[ch] = 0;
  return 0.0;
}

void AgiDso::ComputeMinMax() {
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
