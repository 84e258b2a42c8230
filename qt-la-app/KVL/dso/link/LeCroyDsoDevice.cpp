#include "dso/link/LeCroyDsoDevice.h"

#include <QByteArray>

namespace {

QByteArray text(const QString& command) { return command.toLatin1(); }

}  // namespace

bool LeCroyDsoDevice::Matches(const QString& idn) {
  return idn.contains("LECROY", Qt::CaseInsensitive) || idn.contains("TELEDYNE", Qt::CaseInsensitive);
}

bool LeCroyDsoDevice::ParseInspectAnswer(const QString& answer, double& value) {
  QString field = answer.mid(answer.lastIndexOf(':') + 1).trimmed();
  field.remove('"');
  bool isNumber = false;
  const double parsed = field.trimmed().toDouble(&isNumber);
  if (!isNumber) return false;
  value = parsed;
  return true;
}

bool LeCroyDsoDevice::inspect(int channel, const char* name, double& value) {
  QString answer;
  const QByteArray command = text(QString::asprintf("C%d:INSPECT? \"%s\"", channel, name));
  return QueryText(command.constData(), answer) && ParseInspectAnswer(answer, value);
}

bool LeCroyDsoDevice::ProbeInstrument() {
  SendCommand("CHDR OFF");
  const int channels = CountChannels("C%d:VDIV?");
  SetChannelCount(channels);
  return channels > 0;
}

bool LeCroyDsoDevice::SetupCapture(const DsoCaptureSetup& setup) {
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
  SendCommand("CHDR OFF");
  SendCommand("COMM_FORMAT OFF,BYTE,BIN");
  SendCommand("TRIG_SELECT EDGE,SR,EX10,HT,OFF");
  SendCommand("EX10:TRIG_SLOPE POS");
  SendCommand("EX10:TRIG_LEVEL 1.4V");
  SendCommand("EX10:TRIG_COUPLING DC1M");
  SendCommand("EX10:TRIG_COUPLING DC");
  SetTriggerModeVerified({"TRIG_MODE SINGLE", "TRIG_MODE NORM"}, "TRIG_MODE?");
  SetSetUp(true);
  SetState(DsoStateSetUp);
  return true;
}

bool LeCroyDsoDevice::ArmSingle() {
  const QString accepted = AcceptedTriggerModeCommand();
  if (accepted.isEmpty()) return ArmWith("TRIG_MODE SINGLE");
  return ArmWith(text(accepted).constData());
}

int LeCroyDsoDevice::PollState() {
  if (!IsOpen()) {
    SetState(DsoStateError);
    return DsoStateError;
  }
  int result = DsoStateArmed;
  if (Armed()) {
    QString mode;
    int value = 0;
    if (QueryText("TRIG_MODE?", mode) && mode.contains("STOP", Qt::CaseInsensitive))
      result = DsoStateTriggered;
    else if (QueryInt("INR?", value) && (value & 1))
      result = DsoStateTriggered;
  }
  SetState(result);
  return result;
}

bool LeCroyDsoDevice::ReadWaveforms(DsoWaveformSet& waveforms) {
  waveforms.Clear();
  if (!IsOpen()) return false;
  SendCommand("CHDR OFF");
  SendCommand("COMM_FORMAT OFF,BYTE,BIN");
  double count = 0;
  if (!inspect(1, "WAVE_ARRAY_COUNT", count) || count <= 0) {
    SetState(DsoStateError);
    return false;
  }
  const int points = static_cast<int>(count);
  recordLength_ = points;
  double interval = 0, offset = 0;
  inspect(1, "HORIZ_INTERVAL", interval);
  inspect(1, "HORIZ_OFFSET", offset);
  if (interval > 0) {
    SetSampleInterval(interval);
    SetSampleRate(static_cast<int64_t>(1.0 / interval));
  }
  const int channels = qMin(ChannelCount(), DsoWaveformSet::kMaxChannels);
  waveforms.channelCount = channels;
  waveforms.sampleInterval = static_cast<int64_t>(qMax(0.0, interval) * 1e12);
  waveforms.triggerIndex = static_cast<int32_t>(interval > 0 ? -offset / interval : points / 2);
  const uint32_t mask = ChannelOnMask("C%d:TRACE?", channels);
  int64_t largest = 0;
  bool any = false;
  for (int i = 0; i < channels; ++i) {
    if (mask != 0 && !(mask & (1u << i))) {
      waveforms.scale[i].Reset();
      continue;
    }
    if (readChannel(i, points, waveforms)) {
      any = true;
      largest = qMax(largest, waveforms.byteCounts[i]);
    }
  }
  QString ignored;
  QueryText("*IDN?", ignored);
  if (!any) {
    SetState(DsoStateError);
    return false;
  }
  if (largest != points) {
    Note(QString("record length %1 points, not the %2 from WAVEDESC").arg(largest).arg(points));
    recordLength_ = static_cast<int>(largest);
  }
  waveforms.recordBytes = largest;
  SetState(DsoStateTriggered);
  return true;
}

bool LeCroyDsoDevice::readChannel(int index, int points, DsoWaveformSet& waveforms) {
  const int n = index + 1;
  double gain = 0, verticalOffset = 0;
  inspect(n, "VERTICAL_GAIN", gain);
  inspect(n, "VERTICAL_OFFSET", verticalOffset);
  DsoChannelScale& row = waveforms.scale[index];
  row.Reset();
  row.gain = gain * 1000.0;
  row.countOffset = gain != 0 ? verticalOffset / gain : 0.0;
  row.levelOffset = 0;
  QString reply;
  if (QueryText(text(QString::asprintf("C%d:COUPLING?", n)).constData(), reply) &&
      reply.startsWith("A", Qt::CaseInsensitive))
    row.flags |= 4;
  bool limited = false;
  if (QueryText(text(QString::asprintf("BANDWIDTH_LIMIT? C%d", n)).constData(), reply))
    limited = reply.contains("ON", Qt::CaseInsensitive) || reply.contains("20M", Qt::CaseInsensitive);
  row.flags += limited ? 2 : 1;
  double ratio = 0;
  if (!QueryNumber(text(QString::asprintf("C%d:ATTeNuation?", n)).constData(), ratio) || ratio <= 0)
    ratio = 1;
  Note(QString("CH%1 probe ratio %2 (already included in VERTICAL_GAIN, not applied again)")
           .arg(n)
           .arg(ratio, 0, 'g'));
  uint8_t* buffer = ChannelBuffer(index, points + 64);
  if (!buffer || !SendCommand(text(QString::asprintf("C%d:WF? DAT1", n)).constData())) return false;
  int64_t declared = 0;
  const int64_t count = ReadBlock(buffer, points + 64, declared, 64);
  if (count <= 0) {
    Note(QString("CH%1 WF? block not read (expected %2 bytes)").arg(n).arg(points));
    return false;
  }
  if (count != declared)
    Note(
        QString("CH%1 waveform truncated: block declared %2 bytes, kept %3").arg(n).arg(declared).arg(count));
  NormalizeSamples(buffer, count, true);
  waveforms.samples[index] = buffer;
  waveforms.byteCounts[index] = count;
  return true;
}
