#include "pa/capture/PAChannelNameHeader.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

void WriteTextCell(char* cell, int cellBytes, const QString& text) {
  std::memset(cell, 0, static_cast<size_t>(cellBytes));
  const QByteArray utf8 = text.toUtf8();
  int length = std::min(static_cast<int>(utf8.size()), cellBytes - 1);
  // Back off continuation bytes (10xxxxxx) so the cut lands before a lead byte.
  if (length < utf8.size()) {
    while (length > 0 && (static_cast<quint8>(utf8[length]) & 0xC0) == 0x80) --length;
  }
  std::memcpy(cell, utf8.constData(), static_cast<size_t>(length));
}

QString ReadTextCell(const char* cell, int cellBytes) {
  return QString::fromUtf8(cell, static_cast<int>(qstrnlen(cell, static_cast<uint>(cellBytes))));
}

void PAChannelNameHeader::Clear() {
  nameCount = 0;
  std::memset(title, 0, sizeof title);
}

int PAChannelNameHeader::Count() const { return std::clamp<int>(nameCount, 0, kMaxNames); }

bool PAChannelNameHeader::AddName(qint16 channel, const QString& text) {
  const int count = Count();
  if (count >= kMaxNames) return false;
  nameChannel[count] = channel;
  WriteTextCell(name[count], kCellBytes, text);
  nameCount = count + 1;
  return nameCount < kMaxNames;
}

bool PAChannelNameHeader::AppendNames(const PAChannelNameHeader* other) {
  if (!other) return false;
  // Copy through a local in case a header is appended to itself.
  char otherTitle[kCellBytes];
  std::memcpy(otherTitle, other->title, sizeof otherTitle);
  otherTitle[kCellBytes - 1] = 0;
  const int from = Count();
  const int take = std::min(other->Count(), kMaxNames - from);
  for (int i = 0; i < take; ++i) {
    nameChannel[from + i] = other->nameChannel[i];
    std::memmove(name[from + i], other->name[i], kCellBytes);
    name[from + i][kCellBytes - 1] = 0;
  }
  std::memcpy(title, otherTitle, sizeof title);
  nameCount = from + take;
  return true;
}

void PAChannelNameHeader::SetTitle(const QString& text) { WriteTextCell(title, kCellBytes, text); }

QString PAChannelNameHeader::NameAt(int index) const {
  return index >= 0 && index < Count() ? ReadTextCell(name[index], kCellBytes) : QString();
}

QString PAChannelNameHeader::Title() const { return ReadTextCell(title, kCellBytes); }

bool PAChannelNameHeader::WriteLabelBlock(quint8* buffer, int length) const {
  const int count = Count();
  if (count == 0 || length < 2 || !buffer) return false;
  buffer[0] = 0;
  buffer[1] = static_cast<quint8>(count);
  int need = count + 2;
  if (length < need) return false;
  for (int i = 0; i < count; ++i) buffer[2 + i] = static_cast<quint8>(nameChannel[i] & 0xFF);
  int at = need;
  const int titleLength = static_cast<int>(qstrnlen(title, kCellBytes - 1));
  if (titleLength > 0) {
    need += 1 + titleLength;
    if (length < need) return false;
    buffer[at++] = static_cast<quint8>(titleLength);
    std::memcpy(buffer + at, title, static_cast<size_t>(titleLength));
    at += titleLength;
  }
  for (int i = 0; i < count; ++i) {
    const int nameLength = static_cast<int>(qstrnlen(name[i], kCellBytes - 1));
    need += 1 + nameLength;
    if (length < need) return false;
    buffer[at++] = static_cast<quint8>(nameLength);
    std::memcpy(buffer + at, name[i], static_cast<size_t>(nameLength));
    at += nameLength;
  }
  return true;
}
