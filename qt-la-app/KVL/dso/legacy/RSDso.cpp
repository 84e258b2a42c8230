#include "dso/legacy/RSDso.h"

#include <vector>

#include "dso/legacy/RSDsoModels.h"

namespace {

// The RTH hand-helds give no status over the link: a fixed wait stands in.
constexpr uint32_t kHandheldWaitMs = 3000;

}  // namespace

const DsoModelInfo* RSDso::ModelTable() const { return RSDsoModels::Table(); }

int RSDso::RecogniseIdentity(const QByteArray& identity) const { return RSDsoModels::Recognise(identity); }

bool RSDso::sampleMode4() const {
  const DsoModelInfo* row = model();
  return row && row->extra[1] == 4;
}

QByteArray RSDso::TriggerPositionCommand() const {
  const int k = kind();
  return k == 5 || k == 6 ? ":TIMebase:POSition " : ":TIMebase:HORizontal:POSition ";
}

bool RSDso::SetBandwidthLimit(int ch, bool on) {
  // The RTP has no 20 MHz limit.
  if (kind() == 3) return false;
  return RsDialectDso::SetBandwidthLimit(ch, on);
}

bool RSDso::IsAcquisitionDone() {
  if (!model()) return false;
  const int k = kind();
  if (k == 7) {
    sleep(kHandheldWaitMs);
    return true;
  }
  qint64 condition = 0;
  if (!statusCondition(false, &condition)) return false;
  if (k == 8 || k == 9) return (condition & 16) == 0 && (condition & 32) != 0;
  return (condition & 8) == 0;
}

int RSDso::GetTriggerState() {
  if (!model()) return 0;
  const int k = kind();
  if (k == 7) {
    sleep(kHandheldWaitMs);
    return 4;
  }
  qint64 condition = 0;
  if (!statusCondition(true, &condition)) return 0;
  if (k == 8 || k == 9) return (condition & 16) ? 4 : 0;
  return (condition & 8) ? 4 : 0;
}

bool RSDso::SetTrigForStack(DsoArmSettings*) {
  if (!model()) return false;
  std::vector<const char*> commands;
  switch (kind()) {
    case 0:
    case 1:
    case 2:
      commands = {":TRIGger1:TYPE EDGE\n", ":TRIGger1:ANEDge:COUPling DCLimit\n",
                  ":TRIGger1:EDGE:SLOPe POSitive\n", ":TRIGger1:MODE NORMal\n", ":SINGle\n"};
      break;
    case 3:
    case 4:
      commands = {":TRIGger1:TYPE EDGE\n",
                  ":TRIGger1:SOURce EXTernanalog\n",
                  ":TRIGger1:LEVel5 1.4\n",
                  kind() == 3 ? ":TRIGger1:ANEDge:COUPling DC\n" : ":TRIGger1:ANEDge:COUPling DCLimit\n",
                  ":TRIGger1:EDGE:SLOPe POSitive\n",
                  ":TRIGger1:MODE NORMal\n",
                  ":SINGle\n"};
      break;
    case 5:
    case 6:
      commands = {":TRIGger:A:TYPE EDGE\n",
                  ":TRIGger:A:SOURce EXTernanalog\n",
                  ":TRIGger:A:LEVel5 1.4\n",
                  ":TRIGger:A:COUPling DC\n",
                  ":TRIGger:A:EDGE:SLOPe POSitive\n",
                  ":TRIGger:A:MODE NORMal\n",
                  ":SINGle\n"};
      break;
    case 7:
      commands = {":TRIGger:TYPE EDGE\n",
                  ":TRIGger:LEVel1:VALue 1.4\n",
                  ":TRIGger1:ANEDge:COUPling DCLimit\n",
                  ":TRIGger:EDGE:SLOPe POSitive\n",
                  ":TRIGger:MODE SINGle\n",
                  ":TRIGger:MODE SINGle\n",
                  "RUN\n"};
      break;
    default:
      commands = {":TRIGger1:TYPE EDGE\n",
                  ":TRIGger:EVENt1:SOURce EXTernanalog\n",
                  ":TRIGger:ANEDge:LEVel 1.4\n",
                  ":TRIGger:ANEDge:COUPling DCLimit\n",
                  ":TRIGger1:EDGE:SLOPe POSitive\n",
                  ":TRIGger1:MODE NORMal\n",
                  ":SINGle\n"};
      break;
  }
  for (const char* command : commands)
    if (!write(command)) return false;
  return true;
}

bool RSDso::ReadWaveforms() {
  const DsoModelInfo* row = model();
  if (!row) return false;
  const int k = row->kind;
  waveformRead_ = true;
  double value = 0;
  QByteArray answer;
  if (k == 4) {
    double range = 0;
    double reference = 0;
    if (!queryNumber(":TIMebase:RANGe?\n", 64, &range) ||
        !queryNumber(":TIMebase:REFerence?\n", 64, &reference))
      return false;
    triggerPosition_ = -(50 - reference) / 100 * range;
  } else {
    if (!queryNumber(k == 5 || k == 6 ? ":TIMebase:POSition?\n" : ":TIMebase:HORizontal:POSition?\n", 64,
                     &value))
      return false;
    triggerPosition_ = -value;
  }
  if (!query(":TIMebase:RANGe?\n", 64, &answer)) return false;

  channelMask_ = 0;
  qint64 length = 0;
  int valuesPerSample = 1;
  for (int ch = 0; ch < row->channels; ++ch) {
    if (!query(channelCommand(":CHANnel%d:STATe?\n", ch), 64, &answer)) break;
    if (answer.startsWith('0')) continue;
    channelMask_ |= 1u << ch;
    if (!queryHeader(ch, &length, &valuesPerSample)) break;
    if (k == 5 || k == 6) {
      if (!queryNumber(":ACQuire:SRATe?\n", 64, &value)) break;
      const qint64 rate = static_cast<qint64>(value);
      if (rate > 0) samplePeriod_ = 1.0 / static_cast<double>(rate);
    } else {
      if (!queryNumber(":ACQuire:RESolution?\n", 64, &value)) break;
      if (value > 0) samplePeriod_ = value;
    }
    if (!queryNumber(channelCommand(":CHANnel%d:SCALe?\n", ch), 64, &value)) break;
    gain_[ch] = value * 40000.0;
    offset_[ch] = 0;
  }
  prepareBuffer(length, valuesPerSample);

  for (int ch = 0; ch < row->channels; ++ch) {
    if (!(channelMask_ & (1u << ch))) continue;
    if (!write(k == 5 || k == 6 ? ":FORMat UINT, 8\n" : ":FORMat INT, 8\n")) break;
    double scale = 0;
    double position = 0;
    double offset = 0;
    if (!queryNumber(channelCommand(":CHANnel%d:SCALe?\n", ch), 64, &scale) ||
        !queryNumber(channelCommand(":CHANnel%d:POSition?\n", ch), 64, &position) ||
        !queryNumber(channelCommand(":CHANnel%d:OFFSet?\n", ch), 64, &offset))
      break;
    if (!readBlock(ch, false)) break;
    uint8_t* slice = static_cast<uint8_t*>(GetChannelData(ch));
    if (slice && !sampleMode4())
      for (int i = 0; i < recordLength_; ++i) slice[i] = static_cast<uint8_t>(slice[i] - 128);
    offset_[ch] = (scale != 0 ? gain_[ch] * 24 * offset / scale : 0.0) - gain_[ch] * 24 * position;
  }
  return status_ >= 0;
}
