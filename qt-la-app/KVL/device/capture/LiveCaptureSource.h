#pragma once

#include <QtGlobal>

// Where a live run takes its device stream and the settings that say how
// to convert it. The capture controller is the source of a real run; tests
// and benchmarks feed generated streams through the same interface.
// ReadLiveBlock runs on the live reader task; LiveSettings is asked once,
// on the GUI thread, when a run starts.
class LiveCaptureSource {
 public:
  struct Settings {
    quint64 sampleRate = 50000000;
    int channels = 16;
    bool timeStampMode = false;
    bool stateMode = false;
    int timeStampWidth = -1;
    // POD B mapping at 2 GHz and more: samples land four bits higher.
    bool highRate = false;
    // False for the packing the storage limit rejects.
    bool regularPacking = true;
    // The page's memory depth in bytes: the store keeps no more records than fit.
    qint64 memoryBytes = 0;
  };

  virtual ~LiveCaptureSource() = default;
  // Bytes of one ring block: the most one read may deliver.
  virtual quint32 GetLiveBlockSize() const = 0;
  // One device read into buffer; false when nothing came.
  virtual bool ReadLiveBlock(uchar* buffer) = 0;
  // Bytes the last successful read delivered.
  virtual qint64 GetLiveBlockBytes() const = 0;
  virtual Settings LiveSettings() const = 0;
};
