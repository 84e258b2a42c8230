#include "dso/link/RohdeHamegDsoDevice.h"

#include <QByteArray>

#include "dso/link/DsoStackStore.h"

namespace {

QByteArray text(const QString& command) { return command.toLatin1(); }

}  // namespace

bool RohdeHamegDsoDevice::Matches(const QString& idn) {
  return idn.contains("ROHDE", Qt::CaseInsensitive) || idn.contains("HAMEG", Qt::CaseInsensitive) ||
         idn.contains("R&S", Qt::CaseInsensitive);
}

QStringList RohdeHamegDsoDevice::TriggerPrefixes(int variant) {
  if (variant == 6) return {":TRIGger:A", ":TRIGger1"};
  return {":TRIGger1", ":TRIGger:A"};
}

QStringList RohdeHamegDsoDevice::FormatCommands(int variant) {
  if (variant == 6) return {":FORMat UINTeger, 8\n", ":FORMat UINT, 8\n"};
  return {":FORMat UINT, 8\n", ":FORMat UINTeger, 8\n"};
}

double RohdeHamegDsoDevice::CountOffset(int brand, double origin, double increment) {
  const double counts = increment != 0 ? -origin / increment : 0.0;
  if (brand != 7) return counts;
  // -counts * gain in millivolts, times 1000.
  return -counts * increment * 1000.0 * 1000.0;
}

bool RohdeHamegDsoDevice::ParseDataHeader(const QString& answer, double& start, double& stop, int& points) {
  const QStringList fields = answer.split(',');
  if (fields.size() < 3) return false;
  start = fields.at(0).trimmed().toDouble();
  stop = fields.at(1).trimmed().toDouble();
  points = static_cast<int>(fields.at(2).trimmed().toDouble());
  return points > 0;
}

bool RohdeHamegDsoDevice::ProbeInstrument() {
  const int channels = CountChannelsAnswering(":CHANnel%d:STATe?\n");
  if (channels < 1) return false;
  SetChannelCount(channels);
  formatCommand_.clear();
  for (const QString& command : FormatCommands(StoredVariant(Brand()))) {
    if (WriteAndVerify(text(command).constData(), ":FORMat?\n", "UINT")) {
      formatCommand_ = command;
      break;
    }
  }
  if (formatCommand_.isEmpty()) formatCommand_ = ":FORMat UINT, 8\n";
  return true;
}

bool RohdeHamegDsoDevice::SetupCapture(const DsoCaptureSetup& setup) {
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
  triggerPrefix_.clear();
  for (const QString& prefix : TriggerPrefixes(StoredVariant(Brand()))) {
    if (WriteAndVerify(text(prefix + ":SOURce EXTernanalog\n").constData(),
                       text(prefix + ":SOURce?\n").constData(), "EXT")) {
      triggerPrefix_ = prefix;
      break;
    }
  }
  if (triggerPrefix_.isEmpty()) {
    SetState(DsoStateError);
    return false;
  }
  SendCommand(text(triggerPrefix_ + ":TYPE EDGE\n").constData());
  SendCommand(text(triggerPrefix_ + ":EDGE:SLOPe POSitive\n").constData());
  SetTriggerModeVerified({triggerPrefix_ + ":MODE NORMal\n", triggerPrefix_ + ":MODE NORM\n"},
                         text(triggerPrefix_ + ":MODE?\n").constData());
  SendCommand(text(triggerPrefix_ + ":LEVel 5, 1.4\n").constData());
  SendCommand(":TRIGger:EXTern:COUPling DC\n");
  SendCommand(text(triggerPrefix_ + ":ANEDge:COUPling DC\n").constData());
  for (int n = 1; n <= ChannelCount(); ++n)
    SendCommand(text(QString::asprintf(":CHANnel%d:DATA:POINts MAXimum\n", n)).constData());
  double rate = 0;
  if (QueryNumber(":ACQuire:SRATe?\n", rate) && rate > 0) {
    SetSampleRate(static_cast<int64_t>(rate));
    SetSampleInterval(1.0 / rate);
  }
  SetSetUp(true);
  SetState(DsoStateSetUp);
  return true;
}

int RohdeHamegDsoDevice::PollState() {
  if (!IsOpen()) {
    SetState(DsoStateError);
    return DsoStateError;
  }
  int result = DsoStateArmed;
  int value = 0;
  if (Armed() && QueryInt(":STATus:OPERation:CONDition?\n", value) && !(value & 8))
    result = DsoStateTriggered;
  SetState(result);
  return result;
}

bool RohdeHamegDsoDevice::ReadWaveforms(DsoWaveformSet& waveforms) {
  waveforms.Clear();
  if (!IsOpen()) return false;
  QString header;
  double start = 0, stop = 0;
  int points = 0;
  if (!QueryText(":CHANnel1:DATA:HEADer?\n", header) || !ParseDataHeader(header, start, stop, points)) {
    SetState(DsoStateError);
    return false;
  }
  recordLength_ = points;
  double interval = 0;
  if (!QueryNumber(":CHANnel1:DATA:XINCrement?\n", interval) || interval <= 0)
    interval = points >= 2 ? (stop - start) / (points - 1) : 0;
  if (interval > 0) {
    SetSampleInterval(interval);
    SetSampleRate(static_cast<int64_t>(1.0 / interval));
  }
  const int channels = qMin(ChannelCount(), DsoWaveformSet::kMaxChannels);
  waveforms.channelCount = channels;
  waveforms.sampleInterval = static_cast<int64_t>(interval * 1e12);
  waveforms.triggerIndex = static_cast<int32_t>(interval != 0 ? -start / interval : points / 2);
  const uint32_t mask = ChannelOnMask(":CHANnel%d:STATe?\n", channels);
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
  if (!any) {
    SetState(DsoStateError);
    return false;
  }
  if (largest != points) {
    Note(QString("record length %1 points, not the %2 from DATA:HEADer?").arg(largest).arg(points));
    recordLength_ = static_cast<int>(largest);
  }
  waveforms.recordBytes = largest;
  SetState(DsoStateTriggered);
  return true;
}

bool RohdeHamegDsoDevice::readChannel(int index, int points, DsoWaveformSet& waveforms) {
  const int n = index + 1;
  double increment = 0, origin = 0;
  QueryNumber(text(QString::asprintf(":CHANnel%d:DATA:YINCrement?\n", n)).constData(), increment);
  QueryNumber(text(QString::asprintf(":CHANnel%d:DATA:YORigin?\n", n)).constData(), origin);
  DsoChannelScale& row = waveforms.scale[index];
  row.Reset();
  row.gain = increment * 1000.0;
  row.countOffset = CountOffset(Brand(), origin, increment);
  row.levelOffset = 0;
  QString reply;
  if (QueryText(text(QString::asprintf(":CHANnel%d:COUPling?\n", n)).constData(), reply) &&
      reply.startsWith("AC", Qt::CaseInsensitive))
    row.flags |= 4;
  bool limited = false;
  if (QueryText(text(QString::asprintf(":CHANnel%d:BANDwidth?\n", n)).constData(), reply))
    limited = reply.startsWith("B20", Qt::CaseInsensitive);
  row.flags += limited ? 2 : 1;
  double ratio = 0;
  if (!QueryNumber(text(QString::asprintf(":PROBe%d:SETup:ATTenuation:MANual?\n", n)).constData(), ratio) ||
      ratio <= 0)
    ratio = 1;
  Note(QString("CH%1 probe ratio %2 (already included in YINCrement, not applied again)")
           .arg(n)
           .arg(ratio, 0, 'g'));
  if (!formatCommand_.isEmpty()) SendCommand(text(formatCommand_).constData());
  uint8_t* buffer = ChannelBuffer(index, points + 64);
  if (!buffer || !SendCommand(text(QString::asprintf(":CHANnel%d:DATA?\n", n)).constData())) return false;
  int64_t declared = 0;
  const int64_t count = ReadBlock(buffer, points + 64, declared, 64);
  if (count <= 0) {
    Note(QString("CH%1 DATA? block not read (expected %2 bytes)").arg(n).arg(points));
    return false;
  }
  if (count != declared)
    Note(
        QString("CH%1 waveform truncated: block declared %2 bytes, kept %3").arg(n).arg(declared).arg(count));
  NormalizeSamples(buffer, count, false);
  waveforms.samples[index] = buffer;
  waveforms.byteCounts[index] = count;
  return true;
}
