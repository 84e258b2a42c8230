#pragma once

#include <QString>

#include <functional>

class zQDataStream;
struct PageFileHeader;

// Writes a whole page file: header, the body the caller writes, and the
// size patch. The file is written beside the target and replaces it only
// when everything succeeded, so a failed or cancelled save never destroys
// the previous good file.
class PageFileWriter {
 public:
  // body writes the page body and returns whether it succeeded.
  using BodyWriter = std::function<bool(zQDataStream&)>;

  // keepPartial: when the body fails (a cancelled range save the user asked
  // to keep), the part written so far still replaces the target, with its
  // size patched; the result is false all the same.
  static bool Write(const QString& path, const PageFileHeader& header, bool compressed,
                    const BodyWriter& body, bool keepPartial = false, QString* error = nullptr);
};
