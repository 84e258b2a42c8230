#pragma once

#include <QtGlobal>

class WfmDataStore;

// What the live capture engine tells the page's waveform display while a
// live run streams into the page's store: the block summaries it keeps
// beside the store (reset at the start of a run, extended after each append,
// shortened when the oldest records go) and the counts the display follows.
// The waveform area implements it; the engine calls it from its converter
// task, never from the GUI thread.
class LiveCaptureView {
 public:
  virtual ~LiveCaptureView() = default;
  // A run starts: the summaries are dropped and take the store's width.
  virtual void ResetLiveSummaries(int channelBits, int recordBytes) = 0;
  // Records were appended to the store (the store's lock is not held).
  virtual void OnLiveRecordsStored(WfmDataStore* store) = 0;
  // The count oldest records were removed from the store.
  virtual void OnLiveRecordsRemoved(qint64 count) = 0;
  // A batch is stored: the display and the decoders' positions follow.
  virtual void UpdateLiveCounts() = 0;
};
