#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Reads a decoder's report text line by line in place: the colour header,
// the column names of the first line, and per data line its time, its
// cells and their colour pairs.
class CustRptSourceReader {
 public:
  void Init(const char* text, qint64 length);
  bool HasText() const { return text_ != nullptr; }
  // No current line is left.
  bool AtEnd() const { return !text_ || position_ >= length_; }
  // The current line's time (sample units); reads it when not read yet.
  qint64 RowTime();
  void NextLine();
  bool ReadCellColours(int column, QColor* text, QColor* back) const;
  QString CellText(int column) const;

  const QStringList& ColumnNames() const { return names_; }
  const QColor* Colours() const { return colours_; }

  static constexpr int kColourCount = 32;

 private:
  // Where the current line's body (after its colour part) begins.
  qint64 BodyStart() const;
  qint64 LineEnd() const;

  const char* text_ = nullptr;
  qint64 length_ = 0;
  qint64 position_ = 0;
  qint64 rowTime_ = -1;
  bool timeRead_ = false;
  QStringList names_;
  QColor colours_[kColourCount];
};
