#include "la/waveform/WaveformRowModel.h"

#include <QRegularExpression>

#include <cstring>

WaveformRowModel::WaveformRowModel() : labels(new CHINFO[kMaxRows]) {
  std::memset(static_cast<void*>(labels), 0, sizeof(CHINFO) * kMaxRows);
}

WaveformRowModel::~WaveformRowModel() {
  for (int i = 0; i < kMaxRows; ++i) labels[i].FreeChannels();
  delete[] labels;
}

int WaveformRowModel::Append(const QString& name, qint32 type) {
  if (count >= kMaxRows) return -1;
  const int row = count++;
  CHINFO& c = labels[row];
  c.FreeChannels();
  std::memset(static_cast<void*>(&c), 0, sizeof(CHINFO));
  c.SetName(name.toUtf8().constData());
  c.type = type;
  return row;
}

int WaveformRowModel::AppendCopy(int source) {
  if (source < 0 || source >= count || count >= kMaxRows) return -1;
  const int row = count++;
  std::memset(static_cast<void*>(&labels[row]), 0, sizeof(CHINFO));
  labels[row].Assign(&labels[source]);
  decoders[row] = nullptr;
  return row;
}

void WaveformRowModel::Remove(int row) {
  if (row < 0 || row >= count) return;
  labels[row].FreeChannels();
  for (int r = row; r + 1 < count; ++r) {
    std::memcpy(static_cast<void*>(&labels[r]), &labels[r + 1], sizeof(CHINFO));
    decoders[r] = decoders[r + 1];
    selected.set(size_t(r), selected.test(size_t(r + 1)));
  }
  --count;
  std::memset(static_cast<void*>(&labels[count]), 0, sizeof(CHINFO));
  decoders[count] = nullptr;
  selected.reset(size_t(count));
  if (selectedRow >= count) selectedRow = -1;
}

int WaveformRowModel::MoveSelected(int position) {
  if (position < 0 || position >= kMaxRows) return -1;
  std::vector<int> picked, others;
  int before = 0;
  for (int r = 0; r < count; ++r) {
    if (selected.test(size_t(r))) {
      picked.push_back(r);
      if (r < position) ++before;
    } else {
      others.push_back(r);
    }
  }
  if (picked.empty()) return -1;
  const int at = qBound(0, position - before, int(others.size()));
  std::vector<int> order(others.begin(), others.begin() + at);
  order.insert(order.end(), picked.begin(), picked.end());
  order.insert(order.end(), others.begin() + at, others.end());
  // Records are moved as byte images: each keeps its own channel list.
  std::vector<CHINFO> records(static_cast<size_t>(count));
  std::vector<WaveformDecoder*> moved(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::memcpy(static_cast<void*>(&records[size_t(i)]), &labels[order[size_t(i)]], sizeof(CHINFO));
    moved[size_t(i)] = decoders[order[size_t(i)]];
  }
  selected.reset();
  for (int i = 0; i < count; ++i) {
    std::memcpy(static_cast<void*>(&labels[i]), &records[size_t(i)], sizeof(CHINFO));
    decoders[i] = moved[size_t(i)];
    if (i >= at && i < at + int(picked.size())) selected.set(size_t(i));
  }
  selectedRow = at;
  return at;
}

void WaveformRowModel::Select(int row, bool on) {
  if (row < 0 || row >= kMaxRows) return;
  selected.set(size_t(row), on);
  if (on)
    selectedRow = row;
  else if (selectedRow == row)
    selectedRow = -1;
}

void WaveformRowModel::MakeUniqueName(int row, int suffix) {
  if (row < 0 || row >= kMaxRows) return;
  static const QRegularExpression kSuffix("\\(\\d+\\)$");
  QString base = QString::fromUtf8(labels[row].name);
  base.remove(kSuffix);
  for (int k = suffix;; ++k) {
    QString name = base;
    if (k > 0) {
      name = base + QString("(%1)").arg(k);
      if (name.toUtf8().size() >= 32) {
        // Cut at 25 bytes without splitting a UTF-8 character.
        QByteArray cut = base.toUtf8().left(25);
        while (!cut.isEmpty() && (uchar(cut.back()) & 0xC0) == 0x80) cut.chop(1);
        if (!cut.isEmpty() && uchar(cut.back()) >= 0xC0) cut.chop(1);
        name = QString::fromUtf8(cut) + QString("(%1)").arg(k);
      }
    }
    bool taken = false;
    for (int r = 0; r < count && !taken; ++r) taken = r != row && QString::fromUtf8(labels[r].name) == name;
    if (!taken) {
      labels[row].SetName(name.toUtf8().constData());
      return;
    }
  }
}
