// The page-file loader of batch conversions: a file's body goes into one of
// two pages the caller holds, with no device and no progress.
#include <QFile>
#include <QMdiSubWindow>

#include "app/KVLMainWindow.h"
#include "core/pagefile/zQDataStream.h"
#include "pages/VirtualSubWindow.h"

int KVLMainWindow::BatchLoadPageFile(const QString& path, QMdiSubWindow* la, QMdiSubWindow* pa) {
  // The header reader picks its candidate from the load targets: for this
  // load they are the caller's two pages (no PX target).
  const auto saved = LoadTargets;
  LoadTargets = {{1, la}, {2, pa}};
  int result = 0;
  QFile file(path);
  if (file.open(QIODevice::ReadOnly)) {
    zQDataStream stream(&file);
    QMdiSubWindow* sub = ReadPageFileHeader(stream, path, file.size());
    auto* page = sub ? qobject_cast<VirtualSubWindow*>(sub->widget()) : nullptr;
    if (page) {
      bool ok;
      if (pageFileVersion == 3 || pageFileVersion == 4) {
        QByteArray packed;
        stream >> packed;
        QByteArray body = zQDataStream::UncompressBlock(packed);
        zQDataStream bodyStream(&body, QIODevice::ReadOnly);
        ok = !body.isEmpty() && page->LoadFromStream(&bodyStream, 0);
        bodyStream.Close();
      } else {
        ok = page->LoadFromStream(&stream, 0);
      }
      if (ok) result = sub == la ? 1 : 2;
    }
    stream.Close();
  }
  LoadTargets = saved;
  return result;
}
