#include "remote/ZqVISARequestReader.h"

#include <QIODevice>
#include <QPointer>

namespace {
const qint64 kChunk = 64 * 1024;
}

bool ZqVISARequestReader::Read(QIODevice* device,
                               const std::function<void(const ZqVISAFrame::Request&)>& onRequest,
                               QString& error) {
  QPointer<QIODevice> guard(device);
  while (guard && guard->bytesAvailable() > 0) {
    buffer_.append(guard->read(kChunk));
    for (;;) {
      ZqVISAFrame::Request request;
      int consumed = 0;
      const auto parse = ZqVISAFrame::ReadRequest(buffer_, acceptJson_, request, consumed, error);
      if (parse == ZqVISAFrame::Parse::Malformed) {
        buffer_.clear();
        return false;
      }
      if (parse == ZqVISAFrame::Parse::Incomplete) break;
      buffer_.remove(0, consumed);
      onRequest(request);
      if (!guard) return true;
    }
  }
  return true;
}
