#pragma once

#include <QtGlobal>

class WfmDataStore;
class zQDataStream;

// A converter of sample-carrying device records into the runs of a
// WfmDataStore: it is fed blocks of device data record by record (or copies
// them whole to its output stream) during a capture, and converts the
// collected stream, or records held in memory, afterwards.
class TrWaveConverter {
 public:
  virtual ~TrWaveConverter() = default;

  // The next block of device data; the first block after a layout call
  // starts at the record boundary at or before its first non-zero byte.
  virtual void SetInput(const uchar* data, quint64 size) = 0;
  // The next whole record: its first word as header and its value word(s).
  virtual bool NextRecord(quint32* header, quint64* value) = 0;
  virtual void FreeRecordBuffer() = 0;
  // Converts a record stream written by NextRecord.
  virtual bool ConvertBlock(WfmDataStore& store, zQDataStream& input, quint64 sampleRate) = 0;
  // Converts whole records held in memory.
  virtual bool ConvertRange(const uchar* data, quint64 size, WfmDataStore& store, quint64 sampleRate) = 0;
  // Copies device bytes unchanged to the output stream, if any.
  virtual void WriteOutput(const uchar* data, int length) {
    Q_UNUSED(data);
    Q_UNUSED(length);
  }
};
