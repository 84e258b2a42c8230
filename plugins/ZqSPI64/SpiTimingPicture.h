#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>

class QPainter;

// The small timing picture of an SPI settings page: optional chip select,
// SCK, the data lines as bit cells and a red marker where data is taken.
// Decoration only: it follows the page's choices, it feeds nothing.
class SpiTimingPicture {
 public:
  // Picture flags.
  enum : uint32_t {
    kSck = 1u << 0,
    kCs = 1u << 1,
    kSdi = 1u << 2,
    kSdo = 1u << 3,
    kSda = 1u << 4,
    kSdaPhases = 1u << 5,
    kSdaFalling = 1u << 8,
    kSdiFalling = 1u << 9,
    kSdoFalling = 1u << 10,
    kCsActiveLow = 1u << 11
  };

  // Draws into rect; wires 2, 3 or 4 sets the row spacing, delay 0-3 the
  // data marker.
  void Draw(QPainter* painter, const QRect& rect, uint32_t flags, int wires, int delay);

  int RowHeight() const { return rowHeight_; }
  // The row labels in drawing order, and the top of each row.
  const QStringList& Labels() const { return labels_; }
  const QList<int>& RowTops() const { return rowTops_; }

 private:
  int rowHeight_ = 10;
  QStringList labels_;
  QList<int> rowTops_;
};
