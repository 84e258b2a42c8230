#include "la/files/LoadPageFileIntoPage.h"

#include <QFile>

#include "core/pagefile/PageFileHeader.h"
#include "core/pagefile/zQDataStream.h"
#include "pages/VirtualSubWindow.h"

int LoadPageFileIntoPage(const QString& path, VirtualSubWindow* laPage) {
  if (!laPage) return 0;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  zQDataStream stream(&file);
  PageFileHeader header;
  if (header.Read(stream, path, file.size()) != PageFileHeader::Status::Ok) return 0;
  if (header.pageKind != PageFileHeader::kLogicAnalyzer)
    return header.pageKind == PageFileHeader::kProtocolAnalyzer ? 2 : 0;
  laPage->BeginFileLoad();
  bool ok = false;
  if (header.version == 3 || header.version == 4) {
    QByteArray packed;
    stream >> packed;
    QByteArray body = zQDataStream::UncompressBlock(packed);
    zQDataStream bodyStream(&body, QIODevice::ReadOnly);
    ok = !body.isEmpty() && laPage->LoadFromStream(&bodyStream, 0);
    bodyStream.Close();
  } else {
    ok = laPage->LoadFromStream(&stream, 0);
  }
  stream.Close();
  laPage->EndFileLoad();
  return ok ? 1 : 0;
}
