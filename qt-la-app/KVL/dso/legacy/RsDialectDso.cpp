#include "dso/legacy/RsDialectDso.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "zqplatform/Sleep.h"

namespace {

// The most samples per channel a record may take here, whatever a header
// claims: the largest memory of the tables that fits a 32-bit length.
constexpr qint64 kMostSamples = 100000000;
constexpr int kBlockPiece = 50000;

}  // namespace

RsDialectDso::RsDialectDso() : sleeper_(&zqplatform::sleepMs) {
  sampleRate_ = 1000000000;
  samplePeriod_ = 1e-9;
  delayBase_ = 0;
}

bool RsDialectDso::Connect(QString address, int mode) {
  if (mode != 0 && mode != 1) {
    // No search over every resource: nothing is opened, nothing reported.
    lastError_ = 1;
    status_ = -1;
    return false;
  }
  return VisaStackDso::Connect(address, mode);
}

int RsDialectDso::kind() const {
  const DsoModelInfo* row = model();
  return row ? row->kind : -1;
}

bool RsDialectDso::validChannel(int ch) const {
  const DsoModelInfo* row = model();
  return row && ch >= 0 && ch < row->channels && ch < kMaxChannels;
}

QByteArray RsDialectDso::channelCommand(const char* format, int ch) {
  return QByteArray(format).replace("%d", QByteArray::number(ch + 1));
}

bool RsDialectDso::query(const QByteArray& command, int size, QByteArray* answer) {
  answer->clear();
  if (!write(command)) return false;
  QByteArray buffer(size, '\0');
  const int count = read(buffer.data(), size - 1);
  if (count < 0) return false;
  *answer = QByteArray(buffer.constData(), static_cast<int>(strnlen(buffer.constData(), size_t(count))));
  return true;
}

bool RsDialectDso::queryNumber(const QByteArray& command, int size, double* value) {
  QByteArray answer;
  if (!query(command, size, &answer)) return false;
  *value = std::atof(answer.constData());
  return true;
}

qint64 RsDialectDso::GetSampleRate() {
  // Rounded: 1 / 1e-9 is a hair below 1e9 in floating point.
  return samplePeriod_ > 0 ? std::llround(1.0 / samplePeriod_) : 0;
}

bool RsDialectDso::SetCoupling(int ch, bool acCoupling) {
  if (!validChannel(ch)) return false;
  coupling_[ch] = acCoupling ? 1 : 0;
  return write(channelCommand(CouplingCommand(acCoupling).constData(), ch));
}

bool RsDialectDso::SetBandwidthLimit(int ch, bool on) {
  if (!validChannel(ch)) return false;
  bandwidthLimit_[ch] = on ? 1 : 0;
  return write(channelCommand(on ? ":CHANnel%d:BANDwidth B20\n" : ":CHANnel%d:BANDwidth FULL\n", ch));
}

bool RsDialectDso::SetTriggerPosition(double* position) {
  if (!position || !model()) return false;
  if (!write(TriggerPositionCommand() + QByteArray::number(*position, 'g', 4) + "\n")) return false;
  triggerPosition_ = *position;
  return true;
}

bool RsDialectDso::statusCondition(bool withEvent, qint64* condition) {
  double value = 0;
  if (withEvent && !queryNumber(":STATus:OPERation:EVENt?\n", 32, &value)) return false;
  if (!queryNumber(":STATus:OPERation:CONDition?\n", 32, &value)) return false;
  *condition = static_cast<qint64>(value);
  return true;
}

bool RsDialectDso::queryHeader(int ch, qint64* length, int* valuesPerSample) {
  QByteArray answer;
  if (!query(channelCommand(":CHANnel%d:DATA:HEADer?\n", ch), 64, &answer)) return false;
  const QList<QByteArray> fields = answer.split(',');
  *length = fields.size() > 2 ? std::atoll(fields[2].constData()) : -1;
  *valuesPerSample = fields.size() > 3 ? std::atoi(fields[3].constData()) : -1;
  return true;
}

void RsDialectDso::prepareBuffer(qint64 length, int valuesPerSample) {
  const DsoModelInfo* row = model();
  if (!row) return;
  const qint64 most = qMin<qint64>(row->maximumRecordLength, kMostSamples);
  recordLength_ = static_cast<int>(qBound<qint64>(0, length, most));
  valuesPerSample_ = qBound(1, valuesPerSample, 2);
  const size_t needed = static_cast<size_t>(row->channels) * static_cast<size_t>(recordLength_) *
                            static_cast<size_t>(valuesPerSample_) +
                        16;
  if (buffer_.size() < needed) buffer_.assign(needed, 0);
}

void* RsDialectDso::AllocateBuffer(int, int length) {
  if (length <= 0) return buffer_.empty() ? nullptr : buffer_.data();
  prepareBuffer(length, valuesPerSample_);
  return buffer_.data();
}

void RsDialectDso::growRecord(int length) {
  const DsoModelInfo* row = model();
  const int old = recordLength_;
  // Slices move with the record length: the channels read so far keep
  // their samples at the start of their new slices.
  std::vector<uint8_t> moved(static_cast<size_t>(row->channels) * static_cast<size_t>(length) *
                                     static_cast<size_t>(valuesPerSample_) +
                                 16,
                             0);
  for (int ch = 0; ch < row->channels; ++ch) {
    const size_t from = static_cast<size_t>(ch) * static_cast<size_t>(old);
    if (old > 0 && from + static_cast<size_t>(old) <= buffer_.size())
      std::memcpy(moved.data() + static_cast<size_t>(ch) * static_cast<size_t>(length), buffer_.data() + from,
                  static_cast<size_t>(old));
  }
  buffer_.swap(moved);
  recordLength_ = length;
}

void RsDialectDso::drain(qint64 bytes) {
  char scratch[kBlockPiece];
  while (bytes > 0) {
    const int got = read(scratch, static_cast<int>(qMin<qint64>(bytes, kBlockPiece)));
    if (got <= 0) return;
    bytes -= got;
  }
}

bool RsDialectDso::readBlock(int ch, bool zoomed) {
  const DsoModelInfo* row = model();
  if (!row || !write(channelCommand(":CHANnel%d:DATA?\n", ch))) return false;
  char head[16] = {};
  if (read(head, 2) != 2 || head[0] != '#' || head[1] < '1' || head[1] > '9') return false;
  const int digits = head[1] - '0';
  if (read(head, digits) != digits) return false;
  head[digits] = '\0';
  const qint64 length = std::atoll(head);
  if (length > recordLength_) {
    const qint64 most = qMin<qint64>(row->maximumRecordLength, kMostSamples);
    const int grown = static_cast<int>(qMin(length, most));
    if (grown > recordLength_) {
      if (zoomed && recordLength_ > 0)
        samplePeriod_ /= static_cast<double>(grown) / static_cast<double>(recordLength_);
      growRecord(grown);
    }
  }
  uint8_t* slice = buffer_.data() + static_cast<size_t>(ch) * static_cast<size_t>(recordLength_);
  const qint64 kept = qMin<qint64>(length, recordLength_);
  qint64 stored = 0;
  bool whole = true;
  while (stored < kept) {
    const int got = read(reinterpret_cast<char*>(slice + stored),
                         static_cast<int>(qMin<qint64>(kept - stored, kBlockPiece)));
    if (got <= 0) {
      whole = false;
      break;
    }
    stored += got;
  }
  // The rest of a block longer than the record, then its line end, would
  // answer the next question.
  if (whole && length > kept) drain(length - kept);
  if (whole && viFlush_) viFlush_(session_, 0x04);
  return true;
}

void RsDialectDso::ComputeMinMax() {
  const int channels = GetChannelCount();
  const int centre = CentreCode();
  for (int ch = 0; ch < channels && ch < kMaxChannels; ++ch) {
    const auto* samples = static_cast<const uint8_t*>(GetChannelData(ch));
    if (!samples) continue;
    int high = 0;
    int low = 255;
    for (int i = 0; i < recordLength_; ++i) {
      high = qMax<int>(high, samples[i]);
      low = qMin<int>(low, samples[i]);
    }
    maximum_[ch] = static_cast<int32_t>((high - centre) * gain_[ch] + offset_[ch]);
    minimum_[ch] = static_cast<int32_t>((low - centre) * gain_[ch] + offset_[ch]);
  }
}
