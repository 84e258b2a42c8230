#include "dso/link/KeysightDsoDevice.h"

#include <QByteArray>

#include "dso/link/DsoStackStore.h"

namespace {

QByteArray text(const QString& command) { return command.toLatin1(); }

}  // namespace

bool KeysightDsoDevice::Matches(const QString& idn) {
  return idn.contains("AGILENT", Qt::CaseInsensitive) || idn.contains("KEYSIGHT", Qt::CaseInsensitive);
}

QStringList KeysightDsoDevice::SweepCandidates(int variant) {
  if (variant == 2) return {":TRIGger:SWEep NORMal", ":TRIGger:SWEep TRIGgered", ":TRIGger:SWEep SINGle"};
  return {":TRIGger:SWEep TRIGgered", ":TRIGger:SWEep NORMal", ":TRIGger:SWEep SINGle"};
}

QStringList KeysightDsoDevice::TriggerSources(int variant) {
  if (variant == 1) return {"AUX", "EXT"};
  return {"EXT", "AUX"};
}

bool KeysightDsoDevice::readRecordPoints(int& points) {
  double value = 0;
  if (QueryNumberEither(":ACQuire:POINts?", ":ACQuire:POINts:ANALog?", value) && value > 0) {
    points = static_cast<int>(value);
    return true;
  }
  if (QueryNumber(":WAVeform:POINts?", value) && value > 0) {
    points = static_cast<int>(value);
    return true;
  }
  return false;
}

bool KeysightDsoDevice::ProbeInstrument() {
  SendCommand(":KEY:LOCK DISable");
  const int channels = CountChannelsVerified(":CHANnel%d:SCALe?");
  if (channels < 1) return false;
  SetChannelCount(channels);
  displayedMask_ = ChannelOnMask(":CHANnel%d:DISPlay?", channels);
  QString reply;
  if (QueryText(":OPER:COND?", reply))
    statusMethod_ = 1;
  else if (QueryText("*OPC?", reply))
    statusMethod_ = 2;
  else
    statusMethod_ = 0;
  int points = 0;
  if (readRecordPoints(points)) recordLength_ = points;
  return true;
}

bool KeysightDsoDevice::SetupCapture(const DsoCaptureSetup& setup) {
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
  const int variant = StoredVariant(Brand());
  SendCommand(":TIMebase:MODE MAIN");
  SendCommand(":TRIGger:MODE EDGE");
  triggerSource_.clear();
  for (const QString& source : TriggerSources(variant)) {
    if (WriteAndVerify(text(":TRIGger:EDGE:SOURce " + source).constData(), ":TRIGger:EDGE:SOURce?",
                       source.left(3))) {
      triggerSource_ = source;
      break;
    }
  }
  if (triggerSource_.isEmpty()) {
    SetState(DsoStateError);
    return false;
  }
  SendCommand(":TRIGger:EDGE:SLOPe POSITIVE");
  SendCommand(":TRIGger:EDGE:COUPling DC");
  if (triggerSource_ == "AUX")
    SendCommand(":TRIGger:LEVel AUX,0.6");
  else
    SendCommand(":TRIGger:EDGE:LEVel 1.4, EXT");
  SetTriggerModeVerified(SweepCandidates(variant), ":TRIGger:SWEep?");
  double rate = 0;
  if (QueryNumberEither(":ACQuire:SRATe?", ":ACQuire:SRATe:ANALog?", rate) && rate > 0) {
    SetSampleRate(static_cast<int64_t>(rate));
    SetSampleInterval(1.0 / rate);
  }
  int points = 0;
  if (readRecordPoints(points)) recordLength_ = points;
  SetSetUp(true);
  SetState(DsoStateSetUp);
  return true;
}

int KeysightDsoDevice::PollState() {
  if (!IsOpen()) {
    SetState(DsoStateError);
    return DsoStateError;
  }
  int result = DsoStateArmed;
  int value = 0;
  if (Armed()) {
    if (statusMethod_ == 2) {
      if (QueryInt("*OPC?", value) && (value & 1)) result = DsoStateTriggered;
    } else if (QueryInt(":OPER:COND?", value) && !(value & 8)) {
      result = DsoStateTriggered;
    }
  }
  SetState(result);
  return result;
}

bool KeysightDsoDevice::ReadWaveforms(DsoWaveformSet& waveforms) {
  waveforms.Clear();
  if (!IsOpen()) return false;
  const bool infiniium = StoredVariant(Brand()) == 1;
  SendCommand(":ACQuire:MODE RTIME");
  QString interpolation;
  if (QueryText(":ACQuire:INTerpolate?", interpolation)) SendCommand(":ACQuire:INTerpolate 0");
  auto restore = [&]() {
    if (!interpolation.isEmpty()) SendCommand(text(":ACQuire:INTerpolate " + interpolation).constData());
  };
  if (!infiniium) {
    SendCommand(":WAVeform:POINts MAXimum");
    SendCommand(":WAVeform:POINts:MODE MAXimum");
  }
  int points = 0;
  if (!readRecordPoints(points)) {
    restore();
    SetState(DsoStateError);
    return false;
  }
  recordLength_ = points;
  double increment = 0, origin = 0, reference = 0;
  if (QueryNumber(":WAVeform:XINCrement?", increment) && increment > 0) {
    SetSampleInterval(increment);
    SetSampleRate(static_cast<int64_t>(1.0 / increment));
  } else {
    increment = 0;
  }
  QueryNumber(":WAVeform:XORigin?", origin);
  QueryNumber(":WAVeform:XREFerence?", reference);
  const int channels = qMin(ChannelCount(), DsoWaveformSet::kMaxChannels);
  waveforms.channelCount = channels;
  waveforms.triggerIndex = static_cast<int32_t>(increment != 0 ? reference - origin / increment : points / 2);
  displayedMask_ = ChannelOnMask(":CHANnel%d:DISPlay?", channels);
  int64_t largest = 0;
  bool any = false;
  for (int i = 0; i < channels; ++i) {
    if (displayedMask_ != 0 && !(displayedMask_ & (1u << i))) {
      waveforms.scale[i].Reset();
      continue;
    }
    if (readChannel(i, points, waveforms)) {
      any = true;
      largest = qMax(largest, waveforms.byteCounts[i]);
    }
  }
  restore();
  if (!any) {
    SetState(DsoStateError);
    return false;
  }
  if (largest != points) {
    const double interval = SampleInterval();
    if (points * interval > 0) {
      SetSampleInterval(interval * points / static_cast<double>(largest));
      SetSampleRate(static_cast<int64_t>(1.0 / SampleInterval()));
    }
    Note(QString("record length %1 points, not the %2 reported before the transfer; sample interval rescaled")
             .arg(largest)
             .arg(points));
    recordLength_ = static_cast<int>(largest);
  }
  waveforms.sampleInterval = static_cast<int64_t>(SampleInterval() * 1e12);
  waveforms.recordBytes = largest;
  SetState(DsoStateTriggered);
  return true;
}

bool KeysightDsoDevice::readChannel(int index, int recordPoints, DsoWaveformSet& waveforms) {
  const int n = index + 1;
  if (!SendCommand(text(QString::asprintf(":WAVeform:SOURce CHAN%d", n)).constData())) return false;
  SendCommand(":WAVeform:FORMat BYTE");
  unsignedAccepted_ = WriteAndVerify(":WAVeform:UNSigned ON", ":WAVeform:UNSigned?", "1");
  if (!unsignedAccepted_ && !unsignedNoteWritten_) {
    Note(":WAVeform:UNSigned not supported - samples are signed, converting after transfer");
    unsignedNoteWritten_ = true;
  }
  double increment = 0, reference = 0, origin = 0;
  QueryNumber(":WAVeform:YINCrement?", increment);
  QueryNumber(":WAVeform:YREFerence?", reference);
  QueryNumber(":WAVeform:YORigin?", origin);
  DsoChannelScale& row = waveforms.scale[index];
  row.Reset();
  row.gain = increment * 1000.0;
  row.countOffset = unsignedAccepted_ ? reference - 128.0 : 0.0;
  row.levelOffset = origin * 1000.0;
  QString reply;
  if (QueryText(text(QString::asprintf(":CHANnel%d:COUPling?", n)).constData(), reply) &&
      reply.startsWith("AC", Qt::CaseInsensitive))
    row.flags |= 4;
  bool limited = false;
  if (QueryText(text(QString::asprintf(":CHANnel%d:BWLimit?", n)).constData(), reply))
    limited = reply.startsWith("1") || reply.startsWith("ON", Qt::CaseInsensitive);
  row.flags += limited ? 2 : 1;
  double ratio = 0;
  if (!QueryNumber(text(QString::asprintf(":CHANnel%d:PROBe?", n)).constData(), ratio) || ratio <= 0)
    ratio = 1;
  Note(QString("CH%1 probe ratio %2 (already included in YINCrement, not applied again)")
           .arg(n)
           .arg(ratio, 0, 'g'));
  double answered = 0;
  const int points =
      QueryNumber(":WAVeform:POINts?", answered) && answered > 0 ? static_cast<int>(answered) : recordPoints;
  uint8_t* buffer = ChannelBuffer(index, points + 64);
  if (!buffer || !SendCommand(":WAVeform:DATA?")) return false;
  int64_t declared = 0;
  const int64_t count = ReadBlock(buffer, points + 64, declared, 64);
  if (count <= 0) {
    Note(QString("CH%1 waveform block not read (expected %2 bytes)").arg(n).arg(points));
    return false;
  }
  if (count != declared)
    Note(
        QString("CH%1 waveform truncated: block declared %2 bytes, kept %3").arg(n).arg(declared).arg(count));
  NormalizeSamples(buffer, count, !unsignedAccepted_);
  waveforms.samples[index] = buffer;
  waveforms.byteCounts[index] = count;
  return true;
}
