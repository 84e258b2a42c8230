#include "dso/legacy/HAMEGDso.h"

#include "dso/legacy/HAMEGDsoModels.h"

const DsoModelInfo* HAMEGDso::ModelTable() const { return HAMEGDsoModels::Table(); }

bool HAMEGDso::IsAcquisitionDone() {
  if (!model()) return false;
  qint64 condition = 0;
  if (!statusCondition(false, &condition)) return false;
  return (condition & 8) == 0;
}

int HAMEGDso::GetTriggerState() {
  if (!model()) return 0;
  qint64 condition = 0;
  if (!statusCondition(true, &condition)) return 0;
  switch (kind()) {
    case 0:
      return (condition & 8) || condition == 0 ? 4 : 0;
    case 1:
      return condition == 0 ? 4 : 0;
    default:
      return 0;
  }
}

bool HAMEGDso::SetTrigForStack(DsoArmSettings*) {
  if (!model()) return false;
  for (const char* command : {":TRIGger:A:TYPE EDGE\n", ":TRIGger:A:SOURce EXTernanalog\n",
                              ":TRIGger:EXTern:COUPling DC\n", ":TRIGger:A:EDGE:SLOPe POSitive\n",
                              ":TRIGger:A:LEVel 5, 1.4\n", ":TRIGger:A:MODE NORMal\n", ":SINGle\n"})
    if (!write(command)) return false;
  return true;
}

bool HAMEGDso::ReadWaveforms() {
  const DsoModelInfo* row = model();
  if (!row) return false;
  waveformRead_ = true;
  double value = 0;
  if (!queryNumber(":TIMebase:POSition?\n", 64, &value)) return false;
  triggerPosition_ = -value;
  QByteArray answer;
  if (!query(":TIMebase:ZOOM:STATe?\n", 64, &answer)) return false;
  const bool zoomed = answer.startsWith('1');
  if (!query(":TIMebase:RANGe?\n", 64, &answer)) return false;

  channelMask_ = 0;
  qint64 length = 0;
  int valuesPerSample = 1;
  for (int ch = 0; ch < row->channels; ++ch) {
    if (!query(channelCommand(":CHANnel%d:STATe?\n", ch), 64, &answer)) break;
    if (answer.startsWith('0')) continue;
    channelMask_ |= 1u << ch;
    if (!write(channelCommand(":CHANnel%d:DATA:POINts MAXimum\n", ch))) break;
    if (!queryNumber(channelCommand(":CHANnel%d:DATA:XINCrement?\n", ch), 64, &xIncrement_[ch])) break;
    samplePeriod_ = xIncrement_[ch];
    if (!queryNumber(channelCommand(":CHANnel%d:DATA:XORigin?\n", ch), 64, &xOrigin_[ch])) break;
    if (!queryNumber(channelCommand(":CHANnel%d:DATA:YINCrement?\n", ch), 64, &value)) break;
    gain_[ch] = value * 1000000.0;
    if (!queryNumber(channelCommand(":CHANnel%d:DATA:YORigin?\n", ch), 64, &value)) break;
    offset_[ch] = gain_[ch] != 0 ? value * 1000000.0 / gain_[ch] : 0.0;
    if (!queryNumber(channelCommand(":CHANnel%d:DATA:YRESolution?\n", ch), 64, &resolution_[ch])) break;
    if (!queryHeader(ch, &length, &valuesPerSample)) break;
  }
  prepareBuffer(length, valuesPerSample);

  for (int ch = 0; ch < row->channels; ++ch) {
    if (!(channelMask_ & (1u << ch))) continue;
    if (!write(":FORMat UINTeger, 8\n")) break;
    if (!readBlock(ch, zoomed)) break;
    uint8_t* slice = static_cast<uint8_t*>(GetChannelData(ch));
    if (!slice) continue;
    const int shift = static_cast<int>(offset_[ch]) - 128;
    for (int i = 0; i < recordLength_; ++i) slice[i] = static_cast<uint8_t>(slice[i] + shift);
    offset_[ch] = 0;
  }
  return status_ >= 0;
}
