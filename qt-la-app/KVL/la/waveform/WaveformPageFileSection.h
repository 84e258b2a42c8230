#pragma once

#include <QString>
#include <QtGlobal>

class WaveformArea;
struct CHINFO;
struct CURSOR_INFO;
class zQDataStream;

// The waveform area's section of page files (the newest version written,
// every version read back) and the sample block an inactive page is parked
// with: the view, the label rows with their decoder bindings, the cursors,
// the notes and the samples. Every count, width and size read is checked
// before it sizes anything; a section that does not hold together fails
// with the area's LastFileError() set and leaves labels, cursors and notes
// as they were. Progress moves on a 0..10000 scale; a set stop flag ends
// the sample part.
class WaveformPageFileSection {
 public:
  explicit WaveformPageFileSection(WaveformArea& area) : a_(area) {}

  bool Save(zQDataStream* s, bool settingOnly, int* progress, quint64 startTs, quint64 endTs, int filtered,
            bool* stop);
  bool Load(zQDataStream* s, int* progress, bool* stop);
  bool ConvertSave(zQDataStream* s, uint firmwareId, bool mappingMode, int* progress);
  bool SaveFilteredSamples(zQDataStream* s, bool clear, int* progress, bool fromFilterFiles);
  bool LoadSamples(zQDataStream* s, int* progress);

  // The stored 96-byte label record and 240-byte cursor block, shared with
  // the reader of other device families' page files.
  static bool UnpackLabelRecord(const uchar* in, CHINFO* label);
  static void UnpackCursorBlock(const uchar* in, CURSOR_INFO* cursors);

 private:
  bool WriteSampleRange(zQDataStream* s, qint64 first, qint64 last, quint64 startTs, quint64 endTs,
                        int filtered, int* progress, bool* stop);
  bool ReadSampleBlock(zQDataStream* s, qint64 count, int width, int* progress, bool* stop);
  bool Fail(const QString& why);

  WaveformArea& a_;
};
