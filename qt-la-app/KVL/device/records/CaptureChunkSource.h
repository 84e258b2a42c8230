#pragma once

#include <QtGlobal>

#include <atomic>

class CaptureDataSource;

// The chunks of a capture's data for a ChunkedRecordReader: each call reads
// the next chunk from the capture controller into the transfer buffer. The
// data ends after the chunk the controller marks as the last, at a chunk of
// no bytes (even when the controller claims more), or when the abort flag
// is raised before a read.
class CaptureChunkSource {
 public:
  CaptureChunkSource(CaptureDataSource& source, uchar* buffer, quint64 bufferSize,
                     const std::atomic<bool>* abort = nullptr)
      : source_(source), buffer_(buffer), bufferSize_(buffer ? bufferSize : 0), abort_(abort) {}

  bool operator()(const uchar** data, quint64* size);

  // The last read was refused because the abort flag was up.
  bool Aborted() const { return aborted_; }
  quint64 BytesRead() const { return bytesRead_; }

 private:
  CaptureDataSource& source_;
  uchar* buffer_;
  quint64 bufferSize_;
  const std::atomic<bool>* abort_;
  bool more_ = true;
  bool aborted_ = false;
  quint64 bytesRead_ = 0;
};
