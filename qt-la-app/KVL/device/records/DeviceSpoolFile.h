#pragma once

#include <QTemporaryFile>
#include <QtGlobal>

class CaptureDataSource;

// One cascaded device's captured data, copied into a temporary file so that
// several devices can be read in lock step without holding all their data
// in memory. The file is removed when the spool goes.
class DeviceSpoolFile {
 public:
  // The file goes into tempDirectory (empty: the program's work temp folder).
  explicit DeviceSpoolFile(const QString& tempDirectory);

  // Reads the device's data through the source until it reports no more,
  // using buffer as the transfer buffer. True when some data was spooled.
  bool FillFromDevice(CaptureDataSource& source, int device, uchar* buffer, quint64 bufferSize);
  quint64 BytesLeft() const;
  // Reads up to n bytes; returns the bytes read.
  quint64 Read(uchar* dest, quint64 n);
  // Moves on by n bytes, or to the end when fewer are left.
  void Skip(quint64 n);
  bool IsValid() const { return valid_; }
  quint64 Size() const { return size_; }

 private:
  QTemporaryFile file_;
  quint64 size_ = 0;
  quint64 position_ = 0;
  bool valid_ = false;
};
