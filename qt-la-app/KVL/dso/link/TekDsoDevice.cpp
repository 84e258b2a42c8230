#include "dso/link/TekDsoDevice.h"

#include <QByteArray>

#include "dso/link/DsoStackStore.h"

namespace {

QByteArray text(const QString& command) { return command.toLatin1(); }

}  // namespace

bool TekDsoDevice::Matches(const QString& idn) { return idn.contains("TEKTRONIX", Qt::CaseInsensitive); }

QStringList TekDsoDevice::TriggerPrefixes(int variant) {
  if (variant == 4) return {"TRIGGER:MAIN", "TRIGGER:A"};
  return {"TRIGGER:A", "TRIGGER:MAIN"};
}

bool TekDsoDevice::ProbeInstrument() {
  SendCommand("HEADER OFF");
  const int channels = CountChannels("CH%d:SCAle?");
  if (channels < 1) return false;
  SetChannelCount(channels);
  int length = 0;
  if (QueryInt("HORIZONTAL:RECORDLENGTH?", length)) recordLength_ = length;
  return true;
}

bool TekDsoDevice::SetupCapture(const DsoCaptureSetup& setup) {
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
  SendCommand("HEADER OFF");
  SendCommand("HORizontal:ROLL OFF");
  SendCommand("HORIZONTAL:VIEW MAIN");
  if (setup.requestedSampleRate > 0)
    SendCommand(text(QString::asprintf("HORizontal:MAIn:SAMPLERate %lld",
                                       static_cast<long long>(setup.requestedSampleRate)))
                    .constData());
  double rate = 0;
  if (QueryNumberEither("HORIZONTAL:SAMPLERATE?", "HORIZONTAL:MAIN:SAMPLERATE?", rate) && rate > 0) {
    SetSampleRate(static_cast<int64_t>(rate));
    SetSampleInterval(1.0 / rate);
  }
  int length = 0;
  if (QueryInt("HORIZONTAL:RECORDLENGTH?", length)) recordLength_ = length;

  static const char* const kSources[] = {"AUX", "EXT", "CH4", "CH2", "CH6", "CH8"};
  triggerPrefix_.clear();
  triggerSource_.clear();
  for (const QString& prefix : TriggerPrefixes(StoredVariant(Brand()))) {
    for (const char* source : kSources) {
      const QByteArray set = text(QString("%1:EDGE:SOURCE %2;SLOPE RISE;COUPLING DC").arg(prefix, source));
      const QByteArray query = text(QString("%1:EDGE:SOURCE?").arg(prefix));
      if (WriteAndVerify(set.constData(), query.constData(), QString(source).left(3))) {
        triggerPrefix_ = prefix;
        triggerSource_ = source;
        break;
      }
    }
    if (!triggerSource_.isEmpty()) break;
  }
  if (triggerSource_.isEmpty()) {
    SetState(DsoStateError);
    return false;
  }
  if (triggerSource_.startsWith("CH"))
    SendCommand(text(QString("%1:LEVEL:%2 1.4;MODE NORMAL").arg(triggerPrefix_, triggerSource_)).constData());
  else
    SendCommand(text(QString("%1:LEVEL TTL;MODE NORMAL").arg(triggerPrefix_)).constData());
  SetTriggerModeVerified({QString("%1:MODE NORMAL").arg(triggerPrefix_)},
                         text(QString("%1:MODE?").arg(triggerPrefix_)).constData());
  triggerPosition_ = setup.triggerPosition;
  SetSetUp(true);
  SetState(DsoStateSetUp);
  return true;
}

bool TekDsoDevice::ArmSingle() { return ArmWith("ACQUIRE:STOPAFTER SEQUENCE;STATE STOP;STATE RUN"); }

bool TekDsoDevice::Stop() { return IsOpen() && SendCommand("ACQUIRE:STATE STOP"); }

int TekDsoDevice::PollState() {
  if (!IsOpen()) {
    SetState(DsoStateError);
    return DsoStateError;
  }
  int result = DsoStateArmed;
  QString reply;
  if (QueryText("ACQUIRE:STATE?", reply) &&
      (reply.startsWith("0") || reply.startsWith("SAVE", Qt::CaseInsensitive)) && Armed())
    result = DsoStateTriggered;
  SetState(result);
  return result;
}

bool TekDsoDevice::ReadWaveforms(DsoWaveformSet& waveforms) {
  waveforms.Clear();
  if (!IsOpen()) return false;
  SendCommand("HEADER OFF");
  int length = 0;
  if (!QueryInt("HORIZONTAL:RECORDLENGTH?", length) || length <= 0) {
    SetState(DsoStateError);
    return false;
  }
  recordLength_ = length;
  double interval = 0;
  if (QueryNumberEither("WFMOutpre:XINcr?", "WFMPRE:XINCR?", interval) && interval > 0) {
    SetSampleInterval(interval);
    SetSampleRate(static_cast<int64_t>(1.0 / interval));
  }
  const int channels = qMin(ChannelCount(), DsoWaveformSet::kMaxChannels);
  waveforms.channelCount = channels;
  waveforms.sampleInterval = static_cast<int64_t>(SampleInterval() * 1e12);
  waveforms.recordBytes = recordLength_;
  double position = 0;
  if (!QueryNumber("HORIZONTAL:POSITION?", position)) position = triggerPosition_;
  waveforms.triggerIndex = static_cast<int32_t>(recordLength_ * position / 100.0);
  const uint32_t mask = ChannelOnMask("SELect:CH%d?", channels);
  int64_t largest = 0;
  bool any = false;
  for (int i = 0; i < channels; ++i) {
    if (mask != 0 && !(mask & (1u << i))) {
      waveforms.scale[i].Reset();
      continue;
    }
    if (readChannel(i, waveforms)) {
      any = true;
      largest = qMax(largest, waveforms.byteCounts[i]);
    }
  }
  if (!any) {
    SetState(DsoStateError);
    return false;
  }
  if (largest != recordLength_) {
    Note(QString("record length %1 points, not the %2 reported by RECORDLENGTH?")
             .arg(largest)
             .arg(recordLength_));
    recordLength_ = static_cast<int>(largest);
  }
  waveforms.recordBytes = largest;
  SetState(DsoStateTriggered);
  return true;
}

bool TekDsoDevice::readChannel(int index, DsoWaveformSet& waveforms) {
  const int n = index + 1;
  if (!SendCommand(text(QString::asprintf("DATA:SOURCE CH%d", n)).constData())) return false;
  SendCommand("DATA:ENCDG RIBINARY;WIDTH 1");
  SendCommand("DATA:START 1");
  SendCommand(text(QString::asprintf("DATA:STOP %d", recordLength_)).constData());
  double yMult = 0, yOffset = 0, scale = 0, position = 0;
  if (!QueryNumberEither("WFMOutpre:YMULT?", "WFMPRE:YMULT?", yMult)) yMult = 0;
  if (!QueryNumber("WFMOUTPRE:YOFF?", yOffset)) yOffset = 0;
  if (!QueryNumber(text(QString::asprintf("CH%d:SCAL?", n)).constData(), scale)) scale = 0;
  if (!QueryNumber(text(QString::asprintf("CH%d:POSition?", n)).constData(), position)) position = 0;
  DsoChannelScale& row = waveforms.scale[index];
  row.Reset();
  row.gain = yMult * 1000.0;
  row.countOffset = yOffset;
  row.levelOffset = -(position * scale) * 1000.0;
  QString reply;
  if (QueryText(text(QString::asprintf("CH%d:COUP?", n)).constData(), reply) &&
      reply.startsWith("AC", Qt::CaseInsensitive))
    row.flags |= 4;
  bool limited = false;
  if (QueryText(text(QString::asprintf("CH%d:BAN?", n)).constData(), reply)) {
    bool isNumber = false;
    const double hz = reply.toDouble(&isNumber);
    limited = isNumber ? (hz > 0 && hz <= 2e7) : reply.startsWith("TWE", Qt::CaseInsensitive);
  }
  row.flags += limited ? 2 : 1;
  double ratio = 0;
  if (!QueryNumber(text(QString::asprintf("CH%d:PROBEFunc:EXTAtten?", n)).constData(), ratio) || ratio <= 0)
    ratio = 1;
  Note(QString("CH%1 probe ratio %2 (already included in YMULT, not applied again)")
           .arg(n)
           .arg(ratio, 0, 'g'));
  uint8_t* buffer = ChannelBuffer(index, recordLength_ + 64);
  if (!buffer || !SendCommand("CURVE?")) return false;
  int64_t declared = 0;
  const int64_t count = ReadBlock(buffer, recordLength_ + 64, declared, 64);
  if (count <= 0) {
    Note(QString("CH%1 CURVE? block not read (expected %2 bytes)").arg(n).arg(recordLength_));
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
