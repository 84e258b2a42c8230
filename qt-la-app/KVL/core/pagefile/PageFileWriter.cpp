#include "core/pagefile/PageFileWriter.h"

#include "core/pagefile/PageFileHeader.h"
#include "core/pagefile/PageFileSizePatch.h"
#include "core/pagefile/zQDataStream.h"

#include <QSaveFile>

bool PageFileWriter::Write(const QString& path, const PageFileHeader& header, bool compressed,
                           const BodyWriter& body, bool keepPartial, QString* error) {
  auto fail = [error](const QString& text) {
    if (error) *error = text;
    return false;
  };
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());

  zQDataStream stream(&file);
  header.Write(stream, compressed);
  const bool bodyOk = body ? body(stream) : true;
  const bool streamOk = stream.Close();

  if (!streamOk) {
    file.cancelWriting();
    return fail(QStringLiteral("Writing the page file failed: ") + file.errorString());
  }
  if (!bodyOk && !keepPartial) {
    file.cancelWriting();
    return fail(QStringLiteral("The page could not be written; the previous file is kept."));
  }
  if (!PatchPageFileSize(file)) {
    file.cancelWriting();
    return fail(QStringLiteral("Writing the page file size failed: ") + file.errorString());
  }
  if (!file.commit()) return fail(QStringLiteral("Replacing the page file failed: ") + file.errorString());
  if (!bodyOk) return fail(QStringLiteral("The page was only partly written."));
  return true;
}
