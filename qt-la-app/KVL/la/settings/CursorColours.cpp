#include "la/settings/CursorColours.h"

namespace {

// The shared colour table and, per letter, its background and text entries.
const QRgb kTable[17] = {qRgb(24, 234, 2),    qRgb(255, 242, 0),   qRgb(153, 217, 234), qRgb(255, 60, 151),
                         qRgb(0, 162, 232),   qRgb(181, 230, 29),  qRgb(112, 146, 190), qRgb(255, 255, 255),
                         qRgb(155, 155, 155), qRgb(255, 127, 39),  qRgb(163, 73, 164),  qRgb(255, 174, 201),
                         qRgb(255, 201, 14),  qRgb(239, 228, 176), qRgb(200, 191, 231), qRgb(237, 28, 36),
                         qRgb(0, 0, 0)};
constexpr int kBlack = 16;
constexpr int kWhite = 7;
constexpr int kYellow = 1;
const int kBackground[26] = {0,  1,  2, 3, 4, 5, 6,  7, 8, 9, 10, 11, 12,
                             13, 14, 0, 1, 2, 3, 15, 5, 6, 7, 8,  9,  10};
const int kText[26] = {kBlack, kBlack, kBlack, kWhite, kYellow, kBlack, kWhite, kBlack, kWhite,
                       kBlack, kWhite, kBlack, kBlack, kBlack,  kBlack, kBlack, kBlack, kBlack,
                       kWhite, kBlack, kBlack, kWhite, kBlack,  kWhite, kBlack, kWhite};

int Clamp(int cursor) { return cursor < 0 || cursor > 25 ? 0 : cursor; }

}  // namespace

namespace CursorColours {

QColor Background(int cursor) { return QColor(kTable[kBackground[Clamp(cursor)]]); }

QColor Text(int cursor) { return QColor(kTable[kText[Clamp(cursor)]]); }

QString StyleSheet(int cursor) {
  const QColor b = Background(cursor);
  const QColor t = Text(cursor);
  return QString("background-color: rgb(%1, %2, %3);  color: rgb(%4, %5, %6);")
      .arg(b.red())
      .arg(b.green())
      .arg(b.blue())
      .arg(t.red())
      .arg(t.green())
      .arg(t.blue());
}

}  // namespace CursorColours
