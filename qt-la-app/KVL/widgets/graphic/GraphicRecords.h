#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>
#include <cstddef>

// Fixed records of the chart store. Each is a little-endian byte image of
// its stated size; Encode/Decode go field by field, so the images do not
// depend on the compiler's layout or the host's byte order.

// One point of a series: x (a time stamp in ps) and y.
struct GraphicPoint {
  static constexpr int kSize = 16;
  quint64 x = 0;
  double y = 0;

  static void Encode(const GraphicPoint& point, uchar* out);
  static GraphicPoint Decode(const uchar* in);
};
static_assert(sizeof(GraphicPoint) == GraphicPoint::kSize, "GraphicPoint is 16 bytes");

struct GraphicStoreHeader {
  static constexpr int kSize = 16;
  qint32 layoutMode = 0;
  qint32 mainViewIndex = 0;
  qint32 viewCount = 0;
  qint32 seriesTotal = 0;

  static void Encode(const GraphicStoreHeader& header, uchar* out);
  static GraphicStoreHeader Decode(const uchar* in);
};
static_assert(sizeof(GraphicStoreHeader) == GraphicStoreHeader::kSize, "GraphicStoreHeader is 16 bytes");

// The settings and shown range of one view.
struct GraphicViewRecord {
  static constexpr int kSize = 128;
  static constexpr int kUnitBytes = 32;
  qint32 viewMode = 0;
  quint64 lastPoints = 1;
  quint64 period = 1;
  quint64 xStart = 0;
  quint64 xEnd = 0;
  double userYMin = 0;
  double userYMax = 0;
  bool userYRange = false;
  qint32 seriesCount = 0;
  QString xUnit;
  QString yUnit;

  static void Encode(const GraphicViewRecord& record, uchar* out);
  static GraphicViewRecord Decode(const uchar* in);
};

// A series' look: colour, a style flag that is carried but not drawn, and
// the line width in pixels.
struct GraphicSeriesStyle {
  QColor colour;
  qint32 styleFlag = 0;
  qint32 lineWidth = 1;
};

// A series' style as stored, with the hidden state of its toggle button.
struct GraphicStoredStyle {
  static constexpr int kSize = 28;
  GraphicSeriesStyle style;  // colour invalid for a slot that was never read
  bool hidden = false;

  static void Encode(const GraphicStoredStyle& stored, uchar* out);
  static GraphicStoredStyle Decode(const uchar* in);
};

struct GraphicSeriesHeader {
  static constexpr int kSize = 72;
  static constexpr int kNameBytes = 64;
  QString name;
  quint64 pointCount = 0;

  static void Encode(const GraphicSeriesHeader& header, uchar* out);
  static GraphicSeriesHeader Decode(const uchar* in);
};

// The settings a view hands to its settings dialog and reads back.
struct GraphicViewSettings {
  qint32 viewMode = 0;
  quint64 period = 1;  // ps
  quint64 lastPoints = 1;
  bool userYRange = false;
  double yMax = 0;
  double yMin = 0;
};

// Writes text as Latin-1 into a NUL-terminated field of `bytes` bytes, cut
// to bytes - 1 characters; the rest of the field is zero.
void WriteLatin1Field(const QString& text, uchar* out, int bytes);
// Reads a Latin-1 field up to its first NUL or its end.
QString ReadLatin1Field(const uchar* in, int bytes);
