#pragma once

#include "la/files/TimingCheckSettings.h"
#include "la/waveform/CURSOR_INFO.h"
#include "la/waveform/DecoderBindingBlock.h"

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <vector>

class QIODevice;
class zQDataStream;

// Reads a page file whose logic-analyzer page was written for another
// device family: the header, the page body and every block in it, keeping
// the settings and skipping the samples and oscilloscope data. Every count
// and size read from the file is checked against what the file can still
// hold; a file that does not hold together is refused with Error() set.
class WaveFileLoader {
 public:
  static constexpr int kMaxKeptLabels = 260;
  static constexpr int kMaxMeasRecords = 200;
  static constexpr int kMaxCursorPairs = 10;
  static constexpr int kLabelRecordBytes = 96;
  static constexpr int kMeasRecordBytes = 136;
  static constexpr int kCustRecordBytes = 96;
  static constexpr int kCaptureRecordBytes = 2288;
  static constexpr int kNoFamily = 255;

  struct Label {
    QByteArray record;  // the stored 96-byte record
    std::vector<qint32> channels;
  };
  struct DecoderEntry {
    bool present = false;
    DecoderBindingBlock block;
  };
  // The capture settings of the family's block, kept as read.
  struct CaptureSettings {
    bool present = false;
    qint32 blockVersion = 0;
    qint32 value1 = 0, value2 = 0, value3 = -1, value4 = 0, value6 = 0;
    qint64 value5 = 0, value7 = 0, value8 = 0, value9 = 0;
    qint64 secondSampleRate = 0;
    QByteArray captureRecord;  // 2288 bytes, little-endian image
    int optionBits = 0;
    bool flag = false;
    int scopeEntries = 0;
  };

  WaveFileLoader();

  // Reads the file at path; false, with Error() set, when it cannot be
  // opened or any check fails.
  bool Load(const QString& path);
  QString Error() const { return error_; }

  // The device family of a header page code (255: none).
  static int FamilyOfPageCode(qint32 code);
  // Applies the sample-rate corrections of older capture records in place.
  static void CorrectCaptureRecord(QByteArray* record, int family, int blockVersion);

  // Header.
  int family = kNoFamily;
  qint32 headerVersion = 0;
  bool compressed = false;
  QStringList pageStrings;  // the page name, then the further page strings
  qint32 pageValue1 = 0, pageValue2 = 0, pageValue3 = 0, programVersion = 0;
  int deviceCount = 1;

  // Body.
  qint64 versionDate = 0;
  qint64 zoomMode = -1;
  qint32 reportKind = 0;

  // Waveform section.
  qint64 displayStart = 0, dataEnd = 0, displaySpan = 0;
  qint32 timeDivIdx = 25, reservedWord = 0, labelCount = 0;
  QRect labelPanel, infoColumn;
  qint64 trigTime = 0, dsoStackDelay = 0;
  bool trigValid = false;
  qint32 vScroll = 0, selReport = -1;
  std::vector<Label> labels;
  CURSOR_INFO cursors;
  std::vector<DecoderEntry> decoders;

  CaptureSettings capture;

  qint32 cursorMeasMode = 0;
  std::vector<std::array<qint32, 2>> cursorPairs;

  std::vector<QByteArray> measRecords;  // 136 bytes each
  std::vector<QByteArray> custRecords;  // 96 bytes each
  std::vector<qint32> custValues;

  TimingCheckSettings timingCheck;

 private:
  bool ReadHeader(zQDataStream& s, qint64 fileLength);
  bool ReadBody(zQDataStream& s);
  bool ReadWaveformSection(zQDataStream& s);
  bool ReadFamily1(zQDataStream& s);
  bool ReadFamily0(zQDataStream& s);
  bool ReadFamily4(zQDataStream& s);
  bool ReadScopeEntries(zQDataStream& s, int family, qint32 version, qint64 n, bool allDouble);
  bool ReadMeasReport(zQDataStream& s);
  bool ReadCustReport(zQDataStream& s);
  bool ReadTaggedBlocks(zQDataStream& s);
  bool Skip(zQDataStream& s, quint64 bytes);
  bool Fail(const QString& why);

  QString error_;
};
