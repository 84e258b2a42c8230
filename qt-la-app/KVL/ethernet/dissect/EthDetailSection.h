#pragma once

#include <QString>
#include <QVector>

// One row of a frame's detail block.
struct EthDetailLine {
  QString field;
  QString value;
};

// One titled block of detail rows that a dissector appends to a decoded
// frame; `color` is the block's #RRGGBB background in the HTML view.
struct EthDetailSection {
  QString title;
  QString color;
  QVector<EthDetailLine> lines;

  void AddLine(const QString& field, const QString& value) { lines.push_back({field, value}); }
};
