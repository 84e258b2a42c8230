#include "decode/SearchCriteria.h"

#include <cstring>

namespace {

// Latin-1 bytes of value, at most room - 1 of them, zero-terminated; the
// rest of the field is zeroed.
void StoreField(char* field, int room, const QString& value) {
  std::memset(field, 0, size_t(room));
  const QByteArray bytes = value.toLatin1();
  std::memcpy(field, bytes.constData(), size_t(qMin(bytes.size(), room - 1)));
}

QString ReadField(const char* field, int room) {
  return QString::fromLatin1(field, int(qstrnlen(field, uint(room))));
}

}  // namespace

void SearchCriteria::Zero() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

void SearchCriteria::SetDefaults() {
  Zero();
  columnMask = ~quint64(0);
  mode = Includes;
  flags = kRegExp | kCaseInsensitive;
  separator = ',';
}

void SearchCriteria::SetText(const QString& value) { StoreField(text, kTextBytes, value); }

void SearchCriteria::SetRangeTexts(const QString& low, const QString& high) {
  StoreField(text, kBoundBytes, low);
  StoreField(text + kBoundBytes, kBoundBytes, high);
}

QString SearchCriteria::Text() const { return ReadField(text, kTextBytes); }

QString SearchCriteria::HighText() const { return ReadField(text + kBoundBytes, kBoundBytes); }

bool SearchCriteria::operator==(const SearchCriteria& other) const {
  return std::memcmp(this, &other, sizeof(*this)) == 0;
}
