#pragma once

#include <QtGlobal>

// What the waveform conversion needs of the logic-analyzer capture
// controller: the captured bytes chunk by chunk, per cascaded device, the
// devices' trigger indexes and the two reports it makes after a conversion.
class CaptureDataSource {
 public:
  virtual ~CaptureDataSource() = default;

  // Copies the next chunk of the captured data into dest (at most *count
  // bytes), sets *count to the bytes delivered and returns whether more
  // data follows.
  virtual bool ReadCaptureData(uchar* dest, quint64* count) = 0;
  // The same for one cascaded device's memory; *count becomes 0 when
  // nothing is left.
  virtual bool ReadDeviceCaptureData(int device, uchar* dest, quint64* count) = 0;
  // Trigger sample index of a device in its memory; 0xFFFFFFFF when unknown.
  virtual quint32 DeviceTriggerIndex(int device) = 0;
  // After a conversion: finds the toggling channels of the page's store.
  virtual void ComputeChannelActivity() = 0;
  // All device data has been read from the devices.
  virtual void ReportCaptureDone() = 0;
};
