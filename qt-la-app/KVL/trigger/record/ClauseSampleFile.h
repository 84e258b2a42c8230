#pragma once
// The built-in example triggers ("PClause.bin"): records of five big-endian
// int32 (payload length, then the lengths of name, description, image name
// and data) followed by the four strings. The ten samples are built here
// too, so the resource is generated at build time from the same records the
// tests check.
#include <QByteArray>
#include <QString>
#include <QVector>

class ClauseSampleFile {
 public:
  struct Sample {
    QByteArray name;         // Latin-1
    QByteArray description;  // Latin-1
    QByteArray image;        // empty means "Edge"
    QByteArray data;         // one stored trigger
  };

  // Reads records until the end; a record cut short ends the list.
  static QVector<Sample> Parse(const QByteArray& file);
  static QByteArray Build(const QVector<Sample>& samples);
  static QVector<Sample> BuiltInSamples();
};
