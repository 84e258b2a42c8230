#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstring>

// One item a customized report can take: a report column of a decoder
// label, or a channel or bus label that has no report columns (then the
// entry stands for the label itself and names it again as its column).
// Fixed 96-byte layout; names are zero-terminated UTF-8, cut to fit.
struct CustomizeFetchEntry {
  char labelName[48];
  qint32 selectOrder;  // position in the selection, -1 when not selected
  quint8 wholeLabel;
  quint8 reserved[11];
  char columnName[32];

  static CustomizeFetchEntry Make(const QString& label, const QString& column, bool whole) {
    CustomizeFetchEntry e{};
    Copy(e.labelName, sizeof e.labelName, label);
    Copy(e.columnName, sizeof e.columnName, column);
    e.selectOrder = -1;
    e.wholeLabel = whole ? 1 : 0;
    return e;
  }
  QString Label() const { return QString::fromUtf8(labelName, int(qstrnlen(labelName, sizeof labelName))); }
  QString Column() const {
    return QString::fromUtf8(columnName, int(qstrnlen(columnName, sizeof columnName)));
  }

 private:
  static void Copy(char* out, size_t size, const QString& text) {
    const QByteArray bytes = text.toUtf8().left(int(size) - 1);
    std::memcpy(out, bytes.constData(), size_t(bytes.size()));
  }
};
static_assert(sizeof(CustomizeFetchEntry) == 96, "fetch entry layout");
static_assert(offsetof(CustomizeFetchEntry, selectOrder) == 48 &&
                  offsetof(CustomizeFetchEntry, wholeLabel) == 52 &&
                  offsetof(CustomizeFetchEntry, columnName) == 64,
              "fetch entry layout");
