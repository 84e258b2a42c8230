#include "remote/ZqVISAFrame.h"

#include <QDataStream>
#include <QtEndian>

namespace {

qint64 readInt64(const QByteArray& b, int at) { return qFromBigEndian<qint64>(b.constData() + at); }
quint32 readUInt32(const QByteArray& b, int at) { return qFromBigEndian<quint32>(b.constData() + at); }

}  // namespace

ZqVISAFrame::Parse ZqVISAFrame::ReadRequest(const QByteArray& buffer, bool acceptJson, Request& request,
                                            int& consumed, QString& error) {
  const int size = buffer.size();
  if (size < 8) return Parse::Incomplete;
  const qint64 mark = readInt64(buffer, 0);
  if (mark != Mark) {
    error = QString("request frame does not start with the frame mark (%1)").arg(mark);
    return Parse::Malformed;
  }
  if (size < 16) return Parse::Incomplete;
  const qint64 kind = readInt64(buffer, 8);
  if (kind != Command && !(acceptJson && kind == JsonPayload)) {
    error = QString("request kind %1 is not accepted here").arg(kind);
    return Parse::Malformed;
  }
  request = Request();
  request.kind = kind;
  if (kind == Command) {
    if (size < 20) return Parse::Incomplete;
    const quint32 bytes = readUInt32(buffer, 16);
    if (bytes == 0xFFFFFFFFu) {  // a null text
      consumed = 20;
      return Parse::Complete;
    }
    if (bytes % 2 != 0) {
      error = QString("command text length %1 is not a whole number of UTF-16 units").arg(bytes);
      return Parse::Malformed;
    }
    if (bytes > MaxCommandBytes) {
      error = QString("command text length %1 exceeds the limit of %2 bytes").arg(bytes).arg(MaxCommandBytes);
      return Parse::Malformed;
    }
    if (size - 20 < int(bytes)) return Parse::Incomplete;
    QString text(int(bytes / 2), Qt::Uninitialized);
    for (int i = 0; i < text.size(); ++i)
      text[i] = QChar(qFromBigEndian<quint16>(buffer.constData() + 20 + 2 * i));
    request.text = text;
    consumed = 20 + int(bytes);
    return Parse::Complete;
  }
  if (size < 24) return Parse::Incomplete;
  const qint64 length = readInt64(buffer, 16);
  if (length > MaxJsonBytes) {
    error = QString("JSON document length %1 exceeds the limit of %2 bytes").arg(length).arg(MaxJsonBytes);
    return Parse::Malformed;
  }
  const int n = length > 0 ? int(length) : 0;  // 0 or less: an empty document
  if (size - 24 < n) return Parse::Incomplete;
  request.document = buffer.mid(24, n);
  consumed = 24 + n;
  return Parse::Complete;
}

QByteArray ZqVISAFrame::CommandRequest(const QString& text) {
  QByteArray frame;
  QDataStream out(&frame, QIODevice::WriteOnly);
  out << Mark << Command << text;
  return frame;
}

QByteArray ZqVISAFrame::JsonRequest(const QByteArray& document) {
  QByteArray frame;
  QDataStream out(&frame, QIODevice::WriteOnly);
  out << Mark << JsonPayload << qint64(document.size());
  out.writeRawData(document.constData(), document.size());
  return frame;
}

QByteArray ZqVISAFrame::TextAnswerFrame(const QByteArray& utf8) {
  QByteArray frame;
  QDataStream out(&frame, QIODevice::WriteOnly);
  // An empty answer travels as a null text (byte count 0xFFFFFFFF).
  out << Mark << Command << (utf8.isEmpty() ? QString() : QString::fromUtf8(utf8));
  return frame;
}

QByteArray ZqVISAFrame::RawAnswerFrame(const QByteArray& bytes) {
  QByteArray frame;
  QDataStream out(&frame, QIODevice::WriteOnly);
  out << Mark << BinaryData << qint64(bytes.size());
  out.writeRawData(bytes.constData(), bytes.size());
  return frame;
}

QByteArray ZqVISAFrame::StatusFrame(int32_t result, int32_t status) {
  QByteArray frame;
  QDataStream out(&frame, QIODevice::WriteOnly);
  out << Mark << Status << qint32(result) << qint32(status);
  return frame;
}

QList<QByteArray> ZqVISAFrame::ReplyFrames(uint32_t result, uint32_t status, const QByteArray& response,
                                           bool localSocket) {
  QList<QByteArray> frames;
  if (result == 1) {
    if (localSocket && response.size() > MaxLocalTextAnswer)
      frames << RawAnswerFrame(response);
    else
      frames << TextAnswerFrame(response);
  } else if (result == 129) {
    frames << RawAnswerFrame(response);
  }
  frames << StatusFrame(int32_t(result), int32_t(status));
  return frames;
}
