#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QtEndian>
#include <functional>

#include "remote/ZqVISAFrame.h"

// Test side of the socket transports: reads reply frames the way a client
// program does, spinning the event loop so the server (same thread) runs.
struct ReplyFrame {
  qint64 kind = 0;
  QString text;  // Command
  bool nullText = false;
  QByteArray raw;  // BinaryData
  qint32 result = -1;
  qint32 status = -1;
};

inline bool waitFor(const std::function<bool()>& done, int ms = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Reads frames from device until a status frame; empty on timeout.
inline QList<ReplyFrame> readReply(QIODevice& device, QByteArray& pending) {
  QList<ReplyFrame> frames;
  for (;;) {
    ReplyFrame frame;
    bool complete = false;
    auto tryParse = [&] {
      pending += device.readAll();
      QDataStream in(pending);
      qint64 mark = 0;
      in >> mark >> frame.kind;
      if (in.status() != QDataStream::Ok) return false;
      if (frame.kind == ZqVISAFrame::Command) {
        if (pending.size() >= 20)
          frame.nullText = qFromBigEndian<quint32>(pending.constData() + 16) == 0xFFFFFFFFu;
        in >> frame.text;
      } else if (frame.kind == ZqVISAFrame::BinaryData) {
        qint64 n = 0;
        in >> n;
        if (in.status() != QDataStream::Ok || pending.size() < 24 + n) return false;
        frame.raw = pending.mid(24, int(n));
        in.skipRawData(int(n));
      } else {
        in >> frame.result >> frame.status;
      }
      if (in.status() != QDataStream::Ok) return false;
      pending.remove(0, int(in.device()->pos()));
      return true;
    };
    complete = waitFor(tryParse);
    if (!complete) return {};
    frames << frame;
    if (frame.kind == ZqVISAFrame::Status) return frames;
  }
}
