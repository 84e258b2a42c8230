#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>

// What the advanced search looks for, as the search bar edits it: the
// columns taking part, the mode, the options word and the search text (in
// the two range modes the low and the high bound). The texts are fixed
// Latin-1 fields; the setters cut longer input so nothing is written past
// them. Records are compared byte for byte, padding included, so they are
// always zeroed first.
struct SearchCriteria {
  enum Mode : qint32 {
    NotEmpty = 0,
    Empty = 1,
    Includes = 2,
    NotIncludes = 3,
    Whole = 4,
    NotWhole = 5,
    Value = 6,
    Any = 7,
  };
  static constexpr qint32 kCaseSensitive = 0x1;
  static constexpr qint32 kCaseInsensitive = 0x2;
  static constexpr qint32 kRegExp = 0x10;
  static constexpr qint32 kComparisonMask = 0x7;
  static constexpr qint32 kColumnLogicMask = 0xF00;
  static constexpr qint32 kOneColumn = 0x100;
  static constexpr qint32 kColumnsOr = 0x200;
  static constexpr qint32 kColumnsAnd = 0x300;
  static constexpr int kTextBytes = 64;
  static constexpr int kBoundBytes = 32;

  quint64 columnMask;
  qint32 mode;
  qint32 flags;
  char text[kTextBytes];
  char separator;
  quint8 padding[7];

  // The defaults: every column, text includes, regular expression, case
  // insensitive, split at ",".
  void SetDefaults();
  void Zero();
  // At most 63 Latin-1 bytes; the rest of the field is zeroed.
  void SetText(const QString& value);
  // At most 31 bytes each, into the two halves of the text field.
  void SetRangeTexts(const QString& low, const QString& high);
  QString Text() const;
  QString LowText() const { return Text(); }
  QString HighText() const;
  bool operator==(const SearchCriteria& other) const;
  bool operator!=(const SearchCriteria& other) const { return !(*this == other); }
};

static_assert(sizeof(SearchCriteria) == 88, "criteria are compared as 88-byte images");
static_assert(offsetof(SearchCriteria, text) == 16 && offsetof(SearchCriteria, separator) == 80,
              "criteria layout");
