#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "remote/ZqVISAFrame.h"

class QIODevice;

// Collects the bytes of one client connection and cuts them into requests.
// A request split over several reads is put together again and several
// requests in one read are all taken, in order. The buffer never holds more
// than one request's worth of bytes beyond the limits of ZqVISAFrame.
class ZqVISARequestReader {
 public:
  explicit ZqVISARequestReader(bool acceptJson) : acceptJson_(acceptJson) {}

  // Reads what device holds and calls onRequest for every complete request.
  // Returns false, with error set, at the first malformed request; the
  // caller then drops the connection.
  bool Read(QIODevice* device, const std::function<void(const ZqVISAFrame::Request&)>& onRequest,
            QString& error);

 private:
  bool acceptJson_;
  QByteArray buffer_;
};
