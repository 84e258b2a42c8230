#include "la/files/DG_LABEL_RECORD.h"

#include <QSet>

qint32 DG_LABEL_RECORD::Get(int at) const {
  return qint32(quint32(bytes_[at]) | quint32(bytes_[at + 1]) << 8 | quint32(bytes_[at + 2]) << 16 |
                quint32(bytes_[at + 3]) << 24);
}

void DG_LABEL_RECORD::Put(int at, qint32 value) {
  for (int i = 0; i < 4; ++i) bytes_[at + i] = uchar(quint32(value) >> (8 * i));
}

QString DG_LABEL_RECORD::Name() const {
  const char* text = reinterpret_cast<const char*>(bytes_.data() + kNameAt);
  return QString::fromLatin1(text, int(qstrnlen(text, kNameBytes)));
}

void DG_LABEL_RECORD::SetName(const QString& name) {
  const QByteArray latin = name.toLatin1().left(kNameBytes - 1);
  std::fill(bytes_.begin() + kNameAt, bytes_.begin() + kNameAt + kNameBytes, uchar(0));
  std::copy(latin.begin(), latin.end(), bytes_.begin() + kNameAt);
}

QList<DG_LABEL_RECORD> BuildDgLabelRecords(const QList<DgLabelSource>& labels) {
  QList<DG_LABEL_RECORD> records;
  QSet<QString> taken;
  for (const DgLabelSource& label : labels) {
    if (label.kind < 0 || label.kind > 2) continue;
    const int c = int(label.channels.size());
    for (int j = 0; j < c; ++j) {
      QString name;
      if (j < label.bitNames.size() && !label.bitNames[j].isEmpty())
        name = label.name + "_" + label.bitNames[j];
      else if (c == 1)
        name = label.name;
      else
        name = label.name + "_" + QString::number(label.channels[size_t(j)]);
      if (name.toLatin1().size() >= 30) name = QString::fromLatin1(name.toLatin1().left(29));
      QString unique = name;
      for (int k = 1; taken.contains(unique); ++k) unique = name + "_" + QString::number(k);
      taken.insert(unique);
      DG_LABEL_RECORD r;
      r.SetChannel(label.channels[size_t(j)]);
      r.SetName(unique);
      r.SetPosition(c == 1 ? 1 : j == 0 ? 2 : j == c - 1 ? 9999 : 12);
      records.append(r);
    }
  }
  return records;
}
