#pragma once

#include <QList>
#include <QtGlobal>

class XRN_LaCapture;
class zQDataStream;

// What the capture controller asks of its logic-analyzer page: the facts of
// the page's analyzer (PODs, memory, model, record lengths) and the page's
// stop and break-capture commands. The page implements it; the defaults
// describe a 64-channel analyzer of no particular model, which is what a
// page without a device answers.
class LaCapturePage {
 public:
  virtual ~LaCapturePage() = default;

  virtual int PodCount() const { return 4; }
  virtual int PodWidth() const { return 16; }
  int DeviceChannels() const { return PodCount() * PodWidth(); }
  // Memory of the page's device 0 in bytes (0 = unknown).
  virtual qint64 DeviceMemorySize() const { return 0; }
  // Model code of device 0 (0 = none).
  virtual int QueryModelId() const { return 0; }
  // Whether the page drives a connected analyzer (false on a demonstration page).
  virtual bool HasConnectedDevice() const { return true; }
  // Longest sample record (channels) the device can store.
  virtual int MaxRecordLength() const { return 64; }
  // The two model groups that store 72-byte records and state captures at 400 MHz.
  virtual bool IsRecord72Model(int modelCode) const {
    Q_UNUSED(modelCode);
    return false;
  }
  // Channel counts a capture can use at a rate for a trigger kind.
  virtual void SampleRateChannelLimits(int triggerKind, quint64 rate, int* maxChannels,
                                       int* minChannels) const {
    Q_UNUSED(triggerKind);
    Q_UNUSED(rate);
    *maxChannels = DeviceChannels();
    *minChannels = 8;
  }
  // Top sample rate and oscilloscope-channel capability of a firmware mode
  // (the device's information item 29); false when the device cannot tell.
  virtual bool ModeCapabilities(int firmwareModeId, quint64* maxRate, bool* ocCapable) const {
    Q_UNUSED(firmwareModeId);
    Q_UNUSED(maxRate);
    Q_UNUSED(ocCapable);
    return false;
  }
  // Sample word widths of time-stamp records at a rate, narrowest first.
  virtual QList<int> RecordLengthList(quint64 rate, int triggerKind) const {
    Q_UNUSED(rate);
    Q_UNUSED(triggerKind);
    return {16, 32, 64};
  }

  // A page file named the retired 300 MHz rate, now loaded as 250 MHz.
  virtual void OnRetiredRateReplaced() {}

  // The page's own settings, written at the head of a logger file's user
  // parameters so that the file reopens as this page.
  virtual void SaveSettingsToStream(zQDataStream& out) { Q_UNUSED(out); }

  // The page's stop command (ends a live capture) and break-capture command
  // (the user's stop, which reaches XRN_LaCapture::StopCapture).
  virtual void onStopCapture() {}
  virtual void onBreakCapture(XRN_LaCapture& capture);
};
