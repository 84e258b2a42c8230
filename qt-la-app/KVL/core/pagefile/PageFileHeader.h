#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class zQDataStream;

// The header every page file (".KWF") and in-memory page image starts with:
//   qint32 version word   12, or 0x800C for an uncompressed image
//   qint32 magic          0x16118B03                        (version >= 7)
//   qint64 file size      little-endian inside a big-endian field, patched
//                         after the save; 0 = never patched  (version >= 11)
// then, inside the compressed blocks when compressed:
//   type string, format code 17, page kind, first device serial, protocol
//   id, device item 5, device model code, program version, device count N
//   and the serials of slots 1 .. N-1.
// Older versions (0 to 12) carry fewer of these fields; Read takes what the
// version had. The page body follows the header.
struct PageFileHeader {
  static constexpr qint32 kCurrentVersion = 12;
  static constexpr qint32 kUncompressedBit = 0x8000;
  static constexpr qint32 kMagic = 0x16118B03;
  static constexpr qint32 kStandardFormatCode = 17;
  static constexpr qint32 kProgramVersion = 0x00020208;
  static constexpr int kMaxSlots = 8;

  enum Kind : qint32 { kLogicAnalyzer = 1, kProtocolAnalyzer = 2, kZiziderov = 3 };

  enum class Status {
    Ok,
    ReadFailed,  // the header is cut short or unreadable
    BadVersion,  // version above 12
    BadMagic,
    Truncated,  // the stored size is larger than the file
    BadTypeString,
    Foreign,  // not a standard page file
    BadKind,
    BadDeviceCount,  // more than 8 devices
  };

  // What the reader asks of the device library: old protocol ids mapped to
  // current ones, and whether a protocol id is known. Unset: ids stay as
  // stored and every id counts as known.
  struct ReadHooks {
    std::function<qint32(qint32)> mapLegacyProtocolId;
    std::function<bool(qint32)> isProtocolKnown;
  };

  qint32 version = kCurrentVersion;  // read: the stored version with bit 15 cleared
  bool compressed = true;            // read: whether the body is in compressed blocks
  qint64 storedSize = 0;             // read: the patched file size, 0 when absent
  qint32 pageKind = kLogicAnalyzer;
  QString serials[kMaxSlots];  // serial texts of the device slots
  qint32 protocolId = 300;
  qint32 deviceItem5 = 0;
  qint32 modelCode = 0;
  qint32 programVersion = kProgramVersion;
  qint32 slotCount = 1;

  // Writes the current version's header. slotCount is kept within 1 .. 8.
  void Write(zQDataStream& stream, bool compressedBody) const;

  // Reads a header from the start of the stream and switches the stream's
  // compression to match. path: the file's name (files before version 8
  // count as standard only under a ".KWF" name); fileLength: its length
  // for the truncation test, or -1 for an in-memory image.
  Status Read(zQDataStream& stream, const QString& path, qint64 fileLength, const ReadHooks& hooks = {});

  // Reads the version, magic, size and type string only (steps shared with
  // the probe); leaves the stream at the format code or page kind.
  Status ReadPrologue(zQDataStream& stream, qint64 fileLength);

  static QString StatusText(Status status);
};
