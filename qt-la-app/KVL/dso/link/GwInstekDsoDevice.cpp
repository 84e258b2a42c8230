#include "dso/link/GwInstekDsoDevice.h"

#include <QtEndian>
#include <cmath>
#include <cstring>

#include "dso/link/SerialTransport.h"

namespace {

QByteArray text(const QString& command) { return command.toLatin1(); }

}  // namespace

bool GwInstekDsoDevice::Matches(const QString& idn) {
  return idn.contains("GW INSTEK", Qt::CaseInsensitive) || idn.contains("GWINSTEK", Qt::CaseInsensitive) ||
         idn.contains("GW-INSTEK", Qt::CaseInsensitive);
}

IDsoTransport* GwInstekDsoDevice::CreateTransport() { return new SerialTransport(); }

bool GwInstekDsoDevice::ProbeInstrument() {
  const int channels = CountChannels(":CHAN%d:SCAL?\r\n");
  if (channels < 1) return false;
  SetChannelCount(channels);
  int length = 0;
  if (QueryInt(":ACQ:RECO?\r\n", length)) recordLength_ = length;
  return true;
}

bool GwInstekDsoDevice::SetupCapture(const DsoCaptureSetup& setup) {
  if (!IsOpen()) return false;
  if (setup.kind == 7) {
    SetSetUp(false);
    SetState(DsoStateArmed);
    return true;
  }
  if (IsSetUp()) {
    PollState();
    return true;
  }
  if (!WriteAndVerify(":TRIG:SOUR EXT\r\n", ":TRIG:SOUR?\r\n", "EXT")) SendCommand(":TRIG:SOUR 2\r\n");
  if (!WriteAndVerify(":TRIG:TYP EDGE\r\n", ":TRIG:TYP?\r\n", "EDG")) SendCommand(":TRIG:TYP 0\r\n");
  SendCommand(":TRIG:EDG:SLOP RIS\r\n");
  SendCommand(":TRIG:COUP DC\r\n");
  SendCommand(":TRIG:LEV 1.4\r\n");
  if (!WriteAndVerify(":TRIG:MOD NORM\r\n", ":TRIG:MOD?\r\n", "NORM")) SendCommand(":TRIG:MOD 1\r\n");
  int length = 0;
  if (QueryInt(":ACQ:RECO?\r\n", length) && length > kMaxRecordLength) {
    Note(QString("record length %1 is too deep for a %2 baud link, capped to %3")
             .arg(length)
             .arg(38400)
             .arg(kMaxRecordLength));
    SendCommand(text(QString::asprintf(":ACQ:RECO %d\r\n", kMaxRecordLength)).constData());
  }
  if (QueryInt(":ACQ:RECO?\r\n", length)) recordLength_ = length;
  SetSetUp(true);
  SetState(DsoStateSetUp);
  return true;
}

int GwInstekDsoDevice::PollState() {
  if (!IsOpen()) {
    SetState(DsoStateError);
    return DsoStateError;
  }
  int result = DsoStateArmed;
  int value = -1;
  if (Armed() && QueryInt(":ACQ1:STAT?\r\n", value) && value == 0) result = DsoStateTriggered;
  SetState(result);
  return result;
}

bool GwInstekDsoDevice::ReadWaveforms(DsoWaveformSet& waveforms) {
  waveforms.Clear();
  if (!IsOpen()) return false;
  int points = 0;
  if (!QueryInt(":ACQ:RECO?\r\n", points) || points <= 0 || points > kMaxRecordLength) {
    SetState(DsoStateError);
    return false;
  }
  recordLength_ = points;
  double perDivision = 0;
  QueryNumber(":TIM:SCAL?\r\n", perDivision);
  double interval = perDivision > 0 ? 10.0 * perDivision / points : 0.0;
  double delay = 0;
  QueryNumber(":TIM:DEL?\r\n", delay);
  const int channels = qMin(ChannelCount(), DsoWaveformSet::kMaxChannels);
  waveforms.channelCount = channels;
  waveforms.recordBytes = 2LL * points;
  waveforms.triggerIndex = static_cast<int32_t>(interval > 0 ? points / 2 - delay / interval : points / 2);
  samplePeriod_ = 0;
  int64_t largest = 0;
  bool any = false;
  for (int i = 0; i < channels; ++i) {
    if (readChannel(i, points, waveforms)) {
      any = true;
      largest = qMax(largest, waveforms.byteCounts[i]);
    }
  }
  if (samplePeriod_ > 0) {
    interval = samplePeriod_;
    delay = 0;
    QueryNumber(":TIM:DEL?\r\n", delay);
    waveforms.triggerIndex = static_cast<int32_t>(largest / 4 - delay / interval);
  }
  if (interval > 0) {
    SetSampleInterval(interval);
    SetSampleRate(static_cast<int64_t>(1.0 / interval));
  }
  // The block's period is a single-precision number: 1 ns comes as
  // 0.99999997 ns, which truncated would lose a picosecond.
  waveforms.sampleInterval = std::llround(interval * 1e12);
  if (!any) {
    SetState(DsoStateError);
    return false;
  }
  waveforms.recordBytes = largest;
  SetState(DsoStateTriggered);
  return true;
}

int64_t GwInstekDsoDevice::DecodeBlock(uint8_t* buffer, int64_t count, int points, const QByteArray& preamble,
                                       double& samplePeriod) {
  if (!buffer || count < 2) return 0;
  const int64_t expected = 2LL * points;
  int64_t header = 0;
  if (count >= expected + 8) {
    const float period = qFromBigEndian<float>(buffer);
    if (period > 0) samplePeriod = period;
    header = 8;
  } else {
    const int at = preamble.indexOf("Sampling Period,");
    if (!preamble.isEmpty() && at >= 0) {
      bool isNumber = false;
      const double period = preamble.mid(at + 16, 32).trimmed().toDouble(&isNumber);
      if (isNumber && period > 0) samplePeriod = period;
    }
  }
  const int64_t samples = (count - header) / 2;
  for (int64_t i = 0; i < samples; ++i) {
    int16_t value = qFromBigEndian<int16_t>(buffer + header + 2 * i);
    if (value == -1) value = 0;
    std::memcpy(buffer + 2 * i, &value, sizeof value);
  }
  return samples;
}

bool GwInstekDsoDevice::readChannel(int index, int points, DsoWaveformSet& waveforms) {
  const int n = index + 1;
  double scale = 0, offset = 0;
  QueryNumber(text(QString::asprintf(":CHAN%d:SCAL?\r\n", n)).constData(), scale);
  QueryNumber(text(QString::asprintf(":CHAN%d:OFFSet?\r\n", n)).constData(), offset);
  // 25 counts per division.
  const double step = scale / 25.0;
  DsoChannelScale& row = waveforms.scale[index];
  row.Reset();
  row.gain = step * 1000.0;
  row.countOffset = step != 0 ? -offset / step : 0.0;
  row.levelOffset = 0;
  int value = -1;
  if (QueryInt(text(QString::asprintf(":CHAN%d:COUP?\r\n", n)).constData(), value) && value == 0)
    row.flags |= 4;
  value = 0;
  const bool limited =
      QueryInt(text(QString::asprintf(":CHAN%d:BWL?\r\n", n)).constData(), value) && value != 0;
  row.flags += limited ? 2 : 1;
  double ratio = 0;
  if (!QueryNumber(text(QString::asprintf(":CHAN%d:PROB?\r\n", n)).constData(), ratio) || ratio <= 0)
    ratio = 1;
  Note(QString("CH%1 probe ratio %2 (already included in :CHAN:SCAL, not applied again)")
           .arg(n)
           .arg(ratio, 0, 'g'));
  const int64_t expected = 2LL * points;
  uint8_t* buffer = ChannelBuffer(index, static_cast<int>(expected + 64));
  if (!buffer || !SendCommand(text(QString::asprintf(":ACQ%d:MEM?\r\n", n)).constData())) return false;
  int64_t declared = 0;
  QByteArray preamble;
  const int64_t count = ReadBlock(buffer, expected + 64, declared, 8192, &preamble);
  if (count <= 0) {
    Note(QString("CH%1 :ACQ%1:MEM? block not read (expected %2 bytes)").arg(n).arg(expected));
    return false;
  }
  if (count != declared)
    Note(
        QString("CH%1 waveform truncated: block declared %2 bytes, kept %3").arg(n).arg(declared).arg(count));
  const int64_t samples = DecodeBlock(buffer, count, points, preamble, samplePeriod_);
  if (samples <= 0) return false;
  if (samples != points)
    Note(QString("CH%1 got %2 points, not the %3 from :ACQ:RECO? (block %4 bytes)")
             .arg(n)
             .arg(samples)
             .arg(points)
             .arg(declared));
  waveforms.samples[index] = buffer;
  waveforms.byteCounts[index] = 2 * samples;
  return true;
}
