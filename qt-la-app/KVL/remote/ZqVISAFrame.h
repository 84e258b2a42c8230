#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// The binary frames of the socket transports. Every field is big-endian, as
// a default QDataStream writes it; a text is a QString in QDataStream form
// (a 32-bit byte count, 0xFFFFFFFF for a null text, then UTF-16 code units).
//
// Requests come from outside the program, so they are read by hand with
// every length checked against the bytes at hand and against a fixed limit
// before anything is allocated.
class ZqVISAFrame {
 public:
  static constexpr qint64 Mark = 96946217;
  static constexpr qint64 Command = 15911;
  static constexpr qint64 JsonPayload = 96946218;
  static constexpr qint64 BinaryData = 38039;
  static constexpr qint64 Status = 62179694;

  // A command line is a short text; a JSON document holds settings.
  static constexpr quint32 MaxCommandBytes = 64 * 1024;  // UTF-16 bytes
  static constexpr qint64 MaxJsonBytes = 16 * 1024 * 1024;
  // Local socket: a longer text answer travels as raw bytes.
  static constexpr int MaxLocalTextAnswer = 2048;

  enum class Parse { Complete, Incomplete, Malformed };

  struct Request {
    qint64 kind = 0;      // Command or JsonPayload
    QString text;         // the command line
    QByteArray document;  // the JSON text
  };

  // Reads the request at the front of buffer. Complete: request and consumed
  // (its size in bytes) are set. Incomplete: more bytes are needed.
  // Malformed: error says why; the stream cannot be resynchronised.
  static Parse ReadRequest(const QByteArray& buffer, bool acceptJson, Request& request, int& consumed,
                           QString& error);

  static QByteArray CommandRequest(const QString& text);
  static QByteArray JsonRequest(const QByteArray& document);

  static QByteArray TextAnswerFrame(const QByteArray& utf8);
  static QByteArray RawAnswerFrame(const QByteArray& bytes);
  static QByteArray StatusFrame(int32_t result, int32_t status);
  // The frames of one reply, payload (if any) before status. The local
  // socket sends a long text answer as raw bytes; TCP always as text.
  static QList<QByteArray> ReplyFrames(uint32_t result, uint32_t status, const QByteArray& response,
                                       bool localSocket);
};
