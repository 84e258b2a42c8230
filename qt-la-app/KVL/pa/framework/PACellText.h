#pragma once

#include "ethernet/filter/EthFilterFrame.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QtGlobal>

class PAReportRecord;

// What protocol modules put into byte cells of report rows and into the
// detail texts of rows: the tagged byte arrays (byte 0 says how the rest
// is laid out), hex dumps of raw bytes for "[Raw Data]" sections, and the
// small HTML wrappers the detail texts are made of.

// Tag 1 and len bytes of p (len up to 65535).
QByteArray MakeTaggedBytes(const void* p, unsigned len);
// Tag 2, len bytes of p, then len bytes of q (len up to 65535).
QByteArray MakeTaggedBytes2(const void* p, const void* q, unsigned len);
// Tag 5 and the low n bytes of value, most significant first (n 1 to 8).
QByteArray MakeTaggedBytesN(int n, quint64 value);
// The payload of a tagged array; empty for an unknown tag or too short an array.
QByteArray UnpackTaggedBytes(const QByteArray& bytes);

// One coloured byte range of a hex dump; a list ends with a negative first.
struct PARawColorRange {
  qint32 first;
  qint32 last;
  QColor text;
  QColor background;
};

// Hex dump with a bold header line, addresses and optionally the ASCII
// column. bytesPerLine outside 1..32 means 16; addressDigits below 1 means
// as many as the shown length needs plus |addressDigits|; maxBytes 0
// takes the "Detail Report Byte Numbers" option, negative means no limit.
QString FormatRawDataText(const QByteArray& bytes, int bytesPerLine, int addressDigits, const QString& title,
                          bool withAscii, int maxBytes);
// The same with coloured byte ranges (maxBytes 0: 4096 bytes).
QString FormatRawDataTextColored(const QByteArray& bytes, int bytesPerLine, int addressDigits,
                                 const QString& title, bool withAscii, const PARawColorRange* ranges,
                                 int maxBytes);

QString WrapCourierPre(const QString& text);
QString HtmlBold(const QString& text);
QString HtmlColorText(const QString& text, const QColor& colour);
QString HtmlBackColorText(const QString& text, const QColor& colour);
QString HtmlColorBackColorText(const QString& text, const QColor& textColour, const QColor& backColour);

// A MAC-style address text ("12:34:56:78:9A:BC", dashes or blanks too) as
// a number; 0 when it is not hexadecimal.
quint64 ParseHexAddressText(const QString& text);
// The Ethernet frame of a report row, for the display filters of the
// 10BASE-T1S and MII modules; false, leaving `out` as it was, when the
// destination or source cell is empty.
bool ReadFrameFromRow(const PAReportRecord* row, int dstCell, int srcCell, int typeCell, int payloadCell,
                      bool withPayload, EthFilterFrame* out);
// The character data of an HTML fragment; the input when there is none.
QString HtmlToPlainText(const QString& html);
