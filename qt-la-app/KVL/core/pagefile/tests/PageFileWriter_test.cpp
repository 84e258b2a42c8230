#include "core/pagefile/PageFileWriter.h"
#include "core/pagefile/PageFileHeader.h"
#include "core/pagefile/zQDataStream.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QtEndian>

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads back a saved file: header status and the body's qint32 values.
PageFileHeader::Status ReadSaved(const QString& path, QVector<qint32>* values) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return PageFileHeader::Status::ReadFailed;
  zQDataStream s(&f);
  PageFileHeader h;
  const auto status = h.Read(s, path, f.size());
  values->clear();
  while (status == PageFileHeader::Status::Ok && !s.atEnd()) {
    qint32 v;
    s >> v;
    values->append(v);
  }
  s.Close();
  return status;
}

PageFileWriter::BodyWriter Body(int n, bool result) {
  return [n, result](zQDataStream& s) {
    for (int i = 0; i < n; ++i) s << qint32(i);
    return result;
  };
}

TEST(PageFileWriter, SavedFileCarriesItsSizeAndBody) {
  TempDir dir;
  const QString path = dir.file("page.KWF");
  PageFileHeader header;
  QString error;
  ASSERT_TRUE(PageFileWriter::Write(path, header, true, Body(100000, true), false, &error))
      << qPrintable(error);
  const QByteArray bytes = ReadAll(path);
  EXPECT_EQ(qFromLittleEndian<qint64>(bytes.constData() + 8), bytes.size());
  QVector<qint32> values;
  ASSERT_EQ(ReadSaved(path, &values), PageFileHeader::Status::Ok);
  ASSERT_EQ(values.size(), 100000);
  EXPECT_EQ(values.last(), 99999);
}

TEST(PageFileWriter, FailedSaveKeepsThePreviousFile) {
  TempDir dir;
  const QString path = dir.file("page.KWF");
  PageFileHeader header;
  ASSERT_TRUE(PageFileWriter::Write(path, header, true, Body(10, true)));
  const QByteArray good = ReadAll(path);

  QString error;
  EXPECT_FALSE(PageFileWriter::Write(path, header, true, Body(5000, false), false, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(ReadAll(path), good);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"page.KWF"});  // no leftovers

  // A cancelled save the user asked to keep replaces the file, patched.
  EXPECT_FALSE(PageFileWriter::Write(path, header, true, Body(7, false), true));
  QVector<qint32> values;
  ASSERT_EQ(ReadSaved(path, &values), PageFileHeader::Status::Ok);
  EXPECT_EQ(values.size(), 7);
}

TEST(PageFileWriter, UnwritableTargetFails) {
  QString error;
  EXPECT_FALSE(PageFileWriter::Write("/nonexistent-folder/page.KWF", PageFileHeader(), true, Body(1, true),
                                     false, &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
