#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>

#include <utility>
#include <vector>

#include "TempDir.h"
#include "core/pagefile/PageFileHeader.h"
#include "core/pagefile/zQDataStream.h"
#include "device/wfm/WfmDataStore.h"
#include "la/page/LaSubWindow.h"

// Files for the import tests and the records a conversion stored.
namespace ImportFixture {

using Records = std::vector<std::pair<quint64, quint64>>;

inline QString Write(const TempDir& dir, const QString& name, const QByteArray& text) {
  const QString path = dir.file(name);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return QString();
  f.write(text);
  return path;
}

inline Records RecordsOf(const WfmDataStore* store) {
  Records r;
  for (qint64 i = 0; i < store->Count(); ++i)
    r.emplace_back(store->TimeStampAt(i), qFromLittleEndian<quint64>(store->SampleAt(i)));
  return r;
}

// Opens a page file in an LA page as the main window's loader does.
inline bool OpenPage(const QString& path, LaSubWindow& page) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  zQDataStream s(&f);
  PageFileHeader header;
  if (header.Read(s, path, f.size()) != PageFileHeader::Status::Ok) return false;
  const bool ok = page.LoadFromStream(&s, 0);
  s.Close();
  return ok;
}

}  // namespace ImportFixture
