#include "pa/i2c/I2CRecordFields.h"

#include "device/capture/DeviceCapabilities.h"

void I2CRecordFields::Install(cPAFWData& engine) {
  const cPAFWData::BitField table[] = {
      {&nack, 0, 1, 0, 0},           {&data, 8, 8, 0, 0},    {&stop, 9, 1, 0, 0},
      {&repeatedStart, 10, 1, 0, 0}, {&start, 11, 1, 0, 0},  {&byteValid, 12, 1, 0, 0},
      {&eventCode, 16, 4, 0, 0},     {&levels, 23, 7, 0, 0}, {nullptr, 0, 0, 0, 0},
  };
  engine.SetBitFieldTable(table);
}

int I2CRecordBytes(quint64 sampleRate, int protocolId, bool laMode) {
  return ConverterRecordBits(sampleRate, protocolId, ChannelCountAtSampleRate(sampleRate, laMode)) / 8;
}

int I2CConverterHeaderWords(quint64 sampleRate, int protocolId, bool laMode) {
  // A 64-bit record has room for the header and the data word only.
  return I2CRecordBytes(sampleRate, protocolId, laMode) >= 16 ? 1 : 0;
}
