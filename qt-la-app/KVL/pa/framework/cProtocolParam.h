#pragma once

#include <QString>
#include <QtGlobal>

class PAProtocolContext;
class PATrigProgram;
class QWidget;

// Base of every protocol module's settings class. The derived class embeds
// its settings record (a flat little-endian record whose first 408 bytes
// are the header common to all protocols, the module's own part after
// them) and hands its address to this base, which loads records of older
// and shorter layouts, copies records out and keeps the sample-rate rules.
class cProtocolParam {
 public:
  static constexpr int kHeaderBytes = 408;
  static constexpr int kLegacyHeaderBytes = 64;
  static constexpr quint8 kLayoutVersion = 17;
  static constexpr quint16 kLayoutTag = 0x0824;
  // Settings records travel through buffers of this size.
  static constexpr int kMaxRecordBytes = 40960;

  // Header fields by byte offset.
  enum HeaderOffset {
    kSizeAt = 0,
    kProtocolIdAt = 4,
    kVersionAt = 9,
    kThresholdAt = 10,
    kThreshold2At = 12,
    kColumnSetAt = 14,
    kSampleRateAt = 16,
    kRateDividerAt = 24,
    kLaModeAt = 28,
    kChannelMaskAt = 32,
    kFlagsAt = 48,
    kStoreStampAt = 52,
    kOptionBitsAt = 56,
    kLayoutTagAt = 270,
    kHeaderLengthAt = 272,
    kOperatingModeAt = 276,
    kLevelSpreadAt = 308,
  };

  explicit cProtocolParam(void* record) : record_(static_cast<quint8*>(record)) {}
  virtual ~cProtocolParam();
  cProtocolParam(const cProtocolParam&) = delete;
  cProtocolParam& operator=(const cProtocolParam&) = delete;

  // Loads a record of this layout, or of an older or shorter one; false
  // (record unchanged) for a null or empty record, one larger than the
  // current one, or a tagged one whose header does not fit.
  virtual bool SetParam(const void* record);
  virtual bool MakeLALabels(char* buffer, int length) = 0;
  virtual int MakeLADecoders(PAProtocolContext* context, void* out, int length, const QString* name1,
                             const QString* name2) = 0;
  // Hands the page's graph widget to a module that draws one.
  virtual bool AttachGraph(QWidget* graph);

  // Builds trigger byte strings: a non-null buffer restarts there.
  void AppendRecordByte(int value, quint8* buffer);

  // Writes the header defaults into record (size bytes); reset first zeroes
  // the record, keeping its protocol id. Returns 0.
  static int InitParamRecord(void* record, int size, bool reset);

  // Copies min(length, record size) bytes out and returns that count.
  int GetParam(void* buffer, int length) const;
  void* ParamArea() const { return record_; }
  int RecordSize() const;

  quint64 GetSampleRate() const;
  // Raises rate to the next supported rate (at most 2.4 GHz), stores and
  // returns it; a rate below 10 kHz is stored and 0 returned.
  quint64 SetSampleRate(quint64 rate);
  void GetHighRateMode(quint8* out, bool allow) const;
  quint32 GetRateDivider() const;
  void SetRateDivider(int divider);
  // The rate serial protocols sample at: the 200 MHz clock divided down to
  // the sample rate, then by the divider; 0 without a rate or divider.
  quint64 GetEffectiveRate() const;

  static bool MakeOneCharText(char* out, int value);

  PATrigProgram* trigProgram = nullptr;
  int byteCount = 0;
  quint8* byteBuffer = nullptr;

 protected:
  quint8* record_;
};

// The sample rate a serial settings page picks for a bit rate.
quint32 SampleRateForBitRate(quint64 bitRate);
bool SD30HighRateAllowed();
quint64 SD30ClampRate(quint64 rate);
