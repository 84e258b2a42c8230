#include "SimI3CRecordCapture.h"

#include "records/I3CBusRecordWriter.h"

namespace simanalyzer {

std::vector<uint8_t> SimI3CRecordCapture::make(int recordBytes) {
  std::vector<uint8_t> out;
  sim::I3CBusRecordWriter w(out, recordBytes);
  const uint64_t t = 25;  // ticks between records
  // ENTDAA: two targets get 0x08 and 0x09.
  w.Start(t);
  w.Address(t, 0xFC);
  w.Sdr(t, 0x07);
  w.RepeatedStart(t);
  w.Address(t, 0xFD);
  w.EntdaaAnswer(t, {0x04, 0x6A, 0x00, 0x01, 0x12, 0x34}, 0x27, 0x44, 0x08);
  w.RepeatedStart(t);
  w.Address(t, 0xFD);
  w.EntdaaAnswer(t, {0x04, 0x6A, 0x00, 0x02, 0x56, 0x78}, 0x06, 0x00, 0x09);
  w.RepeatedStart(t);
  w.Address(t, 0xFD, false);
  w.Stop(t);
  // Private write and read to 0x08.
  w.Start(t * 4);
  w.Address(t, 0x10);
  for (uint8_t b : {0x01, 0x02, 0x03, 0x04}) w.Sdr(t, b);
  w.Stop(t);
  w.Start(t * 4);
  w.Address(t, 0x11);
  for (uint8_t b : {0xA5, 0x5A}) w.Sdr(t, b);
  w.Stop(t);
  // Direct GETSTATUS to 0x09.
  w.Start(t * 4);
  w.Address(t, 0xFC);
  w.Sdr(t, 0x90);
  w.RepeatedStart(t);
  w.Address(t, 0x13);
  w.Sdr(t, 0x00);
  w.Sdr(t, 0x0A);
  w.Stop(t);
  // Broadcast SETMWL with one byte too many.
  w.Start(t * 4);
  w.Address(t, 0xFC);
  w.Sdr(t, 0x09);
  for (uint8_t b : {0x00, 0x40, 0x00}) w.Sdr(t, b);
  w.Stop(t);
  // HDR-DDR write of two words to 0x08.
  w.Start(t * 4);
  w.Address(t, 0xFC);
  w.Sdr(t, 0x20);
  const uint16_t command = 0x0A10;  // write command 0Ah to 08h
  const std::vector<uint16_t> words = {command, 0x1234, 0xBEEF};
  w.DdrWord(t, command, true);
  w.DdrWord(t, 0x1234, false);
  w.DdrWord(t, 0xBEEF, false);
  w.DdrCrc(t, sim::I3CBusRecordWriter::DdrCrc5(words));
  w.Stop(t);
  return out;
}

}  // namespace simanalyzer
