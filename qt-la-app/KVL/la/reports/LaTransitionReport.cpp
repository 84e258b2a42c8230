#include "la/reports/LaTransitionReport.h"

#include "core/EnvSettings.h"
#include "core/ValueFormat.h"
#include "decode/ReportDateTimeText.h"
#include "decode/ReportRange.h"
#include "device/wfm/WfmDataStore.h"
#include "la/waveform/CHINFO.h"
#include "la/waveform/CURSOR_INFO.h"

#include <QColor>
#include <QFile>
#include <QReadLocker>
#include <QWriteLocker>

#include <climits>
#include <cstring>

namespace {

constexpr int kFlushBytes = 4096;

bool IsValueLabel(const CHINFO& label) {
  return label.channels && label.channelCount > 0 &&
         (label.type == CHINFO::kChannel || label.type == CHINFO::kBus);
}

}  // namespace

LaTransitionReport::LaTransitionReport(QObject* parent) : QAbstractTableModel(parent) {}

LaTransitionReport::~LaTransitionReport() = default;

void LaTransitionReport::Clear() {
  emit layoutAboutToBeChanged();
  {
    QWriteLocker locker(&lock_);
    columnLabels_.clear();
    columnCount_ = 0;
    rowCount_ = 0;
    data_ = nullptr;
    labels_ = nullptr;
    rows_.Clear();
    headers_.clear();
  }
  emit layoutChanged();
}

void LaTransitionReport::MaskedSample(qint64 sample, LaDataValue* out) const {
  const uchar* s = data_->SampleAt(sample);
  for (int k = 0; k < mask_.byteLength; ++k) out->bytes[k] = s[k] & mask_.bytes[k];
}

bool LaTransitionReport::MaskedDiffers(qint64 sample, const LaDataValue& reference) const {
  const uchar* s = data_->SampleAt(sample);
  for (int k = 0; k < mask_.byteLength; ++k)
    if ((s[k] & mask_.bytes[k]) != reference.bytes[k]) return true;
  return false;
}

void LaTransitionReport::ResetData(WfmDataStore* data, CHINFO* labels, const int* labelList,
                                   qint64 referenceTime, bool everySample) {
  resetting_ = 1;
  beginResetModel();
  {
    QWriteLocker locker(&lock_);
    columnLabels_.clear();
    columnCount_ = 0;
    rowCount_ = 0;
    data_ = data;
    labels_ = labels;
    rows_.Clear();
    headers_.clear();
    referenceTime_ = referenceTime;
    everySample_ = everySample;
    const int width = data ? data->recordBytes : 0;
    mask_.Resize(width, -1);
    mask_.Clear();
    headers_ << QStringLiteral("Timestamp");
    bool anyMask = false;
    for (int i = 0; labelList && labels && labelList[i] != -1; ++i) {
      const CHINFO& label = labels[labelList[i]];
      if (IsValueLabel(label)) {
        for (int k = 0; k < label.channelCount; ++k) {
          const int channel = label.channels[k];
          if (channel >= 0 && channel < 8 * width) {
            mask_.SetBit(channel, true);
            anyMask = true;
          }
        }
      }
      headers_ << QString::fromLatin1(label.name, int(qstrnlen(label.name, sizeof(label.name))));
      columnLabels_.push_back(labelList[i]);
    }
    columnCount_ = headers_.size();
    const qint64 n = data ? data->Count() : 0;
    if (n > 0) rows_.append(0);
    qint64 counted = 0;
    if (!everySample && n > 0 && anyMask) {
      LaDataValue previous(width, -1);
      MaskedSample(0, &previous);
      for (qint64 j = 1; j < n; ++j) {
        if (MaskedDiffers(j, previous) || j == n - 1) {
          rows_.append(j);
          ++counted;
          MaskedSample(j, &previous);
        }
      }
    }
    rowCount_ = everySample ? n : (n > 0 ? 1 + counted : 0);
  }
  endResetModel();
  resetting_ = 0;
}

void LaTransitionReport::UpdateTimestampMode(const qint64* captureStartMs, qint64 sampleRate) {
  const int option = GetEnvSetting(kTimestampOption).toInt();
  bool dateTime = option == 1 || option == 3;
  const bool sampleCount = option == 2;
  if (captureStartMs && *captureStartMs) captureStart_ = QDateTime::fromMSecsSinceEpoch(*captureStartMs);
  if (sampleRate) sampleRate_ = sampleRate;
  if (!captureStart_.isValid()) dateTime = false;
  const bool changed = dateTime != dateTimeDisplay_ || sampleCount != sampleCountDisplay_;
  dateTimeDisplay_ = dateTime;
  sampleCountDisplay_ = sampleCount;
  if (changed && rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

int LaTransitionReport::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(qMin<qint64>(rowCount_, INT_MAX));
}

int LaTransitionReport::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columnCount_;
}

qint64 LaTransitionReport::RowSample(qint64 row) const {
  if (everySample_) return row;
  return row >= 0 && row < rows_.count() ? *const_cast<zQListRAM<qint64>&>(rows_).at(row) : -1;
}

bool LaTransitionReport::Usable() const {
  return labels_ && data_ && data_->Count() > 0 && data_->timeStamps;
}

QString LaTransitionReport::TimeText(qint64 row, qint64 sample) const {
  const quint64 ts = data_->TimeStampAt(sample);
  if (dateTimeDisplay_) {
    const bool showDate =
        row == 0 || sample == 0 || ReportDateDiffers(captureStart_, ts, data_->TimeStampAt(sample - 1));
    return ReportDateTimeText(captureStart_, ts, showDate);
  }
  if (sampleCountDisplay_) {
    const double period = sampleRate_ > 0 ? 1e12 / double(sampleRate_) : 1.0;
    return QString::number(qint64(double(qint64(ts) - referenceTime_) / period));
  }
  return FormatTimeValueShort(double(qint64(ts) - referenceTime_), 9, true);
}

QString LaTransitionReport::LabelValueText(int column, qint64 sample) const {
  const CHINFO& label = labels_[columnLabels_[size_t(column - 1)]];
  if (!IsValueLabel(label)) return QString();
  const int count = label.channelCount;
  LaDataValue value((count + 7) / 8, count);
  for (int i = 0; i < count; ++i) value.SetBit(i, data_->ReadBit(sample, label.channels[i]) != 0);
  return value.ToString(label.radix);
}

QVariant LaTransitionReport::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.row() >= rowCount_ ||
      index.column() >= columnCount_ || !Usable())
    return QVariant();
  switch (role) {
    case Qt::TextAlignmentRole:
      return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
      return QColor(Qt::white);
    default:
      break;
  }
  if (role != Qt::DisplayRole && role != Qt::UserRole + 1 && role != Qt::UserRole + 2) return QVariant();
  const qint64 sample = RowSample(index.row());
  if (sample < 0 || sample >= data_->Count()) return QVariant();
  if (role != Qt::DisplayRole) return data_->TimeStampAt(sample);
  QString text;
  if (!CellText(index.row(), index.column(), &text)) return QVariant();
  return text;
}

bool LaTransitionReport::CellText(qint64 row, int column, QString* text) const {
  if (row < 0 || row >= rowCount_ || column < 0 || column >= columnCount_ || !Usable()) return false;
  const qint64 sample = RowSample(row);
  if (sample < 0 || sample >= data_->Count()) return false;
  if (column == 0) {
    *text = TimeText(row, sample);
    return true;
  }
  if (!IsValueLabel(labels_[columnLabels_[size_t(column - 1)]])) return false;
  *text = LabelValueText(column, sample);
  return true;
}

bool LaTransitionReport::RowTime(qint64 row, quint64* ps) const {
  if (row < 0 || row >= rowCount_ || !Usable()) return false;
  const qint64 sample = RowSample(row);
  if (sample < 0 || sample >= data_->Count()) return false;
  *ps = data_->TimeStampAt(sample);
  return true;
}

QVariant LaTransitionReport::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  if (orientation == Qt::Vertical) return section + 1;
  return headers_.value(section);
}

qint64 LaTransitionReport::FindRowNearestTime(const CURSOR_INFO* cursors, QChar letter) const {
  const ushort u = letter.unicode();
  if (!cursors || u < 'A' || u > 'Z' || rowCount_ == 0 || !Usable()) return 0;
  const qint64 target = cursors->time[u - 'A'];
  const qint64 n = rowCount_;
  auto timeOf = [this](qint64 row) { return qint64(data_->TimeStampAt(RowSample(row))); };
  qint64 position = n / 2, step = n / 2, probed = 0;
  for (;;) {
    probed = qBound<qint64>(0, position, n - 1);
    const qint64 t = timeOf(probed);
    if (t == target || step == 0) break;
    position = probed + (t > target ? -step : step);
    step /= 2;
  }
  qint64 best = probed;
  qint64 bestDistance = qAbs(timeOf(probed) - target);
  for (qint64 r = qMax<qint64>(0, probed - 8); r <= qMin(n - 1, probed + 8); ++r) {
    const qint64 d = qAbs(timeOf(r) - target);
    if (d < bestDistance) {
      bestDistance = d;
      best = r;
    }
  }
  return best;
}

bool LaTransitionReport::SaveText(const QString& path, const ReportRange* range, double* progress) {
  return Save(path, range, progress, false);
}

bool LaTransitionReport::SaveCsv(const QString& path, const ReportRange* range, double* progress) {
  return Save(path, range, progress, true);
}

bool LaTransitionReport::Save(const QString& path, const ReportRange* range, double* progress, bool csv) {
  QReadLocker locker(&lock_);
  saveStatus_ = Saved;
  if (rowCount_ == 0 || columnCount_ == 0 || !Usable()) {
    saveStatus_ = NothingToSave;
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    saveStatus_ = CannotOpen;
    return false;
  }
  const quint32 options = range ? range->options : ReportRange::kTimeColumn;
  const qint64 n = data_->Count();
  qint64 first = 0, last = n - 1;
  int firstColumn = 0, lastColumn = columnCount_ - 1;
  if (range && range->rowsGiven) {
    first = range->start;
    last = range->end;
  } else if (range && range->byCursor) {
    if (range->columnRangeA && range->columnRangeB) {
      firstColumn = int(qMin(quint32(range->firstColumn), quint32(range->lastColumn)));
      lastColumn = int(qMax(quint32(range->firstColumn), quint32(range->lastColumn)));
    }
    auto cursorTime = [range](quint32 letter) -> qint64 {
      if (!range->cursors || letter < 'A' || letter > 'Z') return 0;
      return range->cursors->cursor[letter - 'A'];
    };
    qint64 start = 0, end = 0;
    if ((range->rangeMode & ReportRange::kModeMask) == 0) {
      start = cursorTime(range->start);
      if (range->rangeMode & ReportRange::kEndIsLength)
        end = start + range->length;
      else if (range->end)
        end = cursorTime(range->end);
      else
        end = qint64(data_->TimeStampAt(n - 1));
    } else {
      quint64 t = 0;
      start = RowTime(range->start, &t) ? qint64(t) : 0;
      if (range->rangeMode & ReportRange::kEndIsLength)
        end = start + range->length;
      else
        end = RowTime(range->end, &t) ? qint64(t) : 0;
    }
    if (start > end) std::swap(start, end);
    first = rowCount_;
    last = rowCount_;
    for (qint64 j = 0; j < n; ++j) {
      if (qint64(data_->TimeStampAt(j)) >= start) {
        first = j;
        break;
      }
    }
    if (first > 0 && first != rowCount_) --first;
    for (qint64 j = qMax<qint64>(0, first); j < n; ++j) {
      if (qint64(data_->TimeStampAt(j)) >= end) {
        last = j;
        break;
      }
    }
  }
  if (!(options & ReportRange::kTimeColumn) && firstColumn == 0) firstColumn = 1;
  lastColumn = qMin(lastColumn, columnCount_ - 1);
  firstColumn = qMax(0, firstColumn);
  first = qMax<qint64>(0, first);

  QByteArray out;
  if (options & ReportRange::kRowNumbers) out += "Row No.,";
  QStringList titles;
  for (int c = firstColumn; c <= lastColumn; ++c) titles << headers_.value(c);
  out += titles.join(",").toLocal8Bit();

  auto framed = [csv](const QString& text) {
    return csv ? QByteArray("=\"") + text.toLocal8Bit() + "\"" : text.toLocal8Bit();
  };
  const double step = 1.0 / double(n);
  qint64 r = 0;
  LaDataValue previous(mask_.byteLength, -1), current(mask_.byteLength, -1);
  MaskedSample(0, &previous);
  if (everySample_) {
    r = first + 1;
  } else {
    LaDataValue walk(mask_.byteLength, -1);
    MaskedSample(0, &walk);
    r = 1;
    for (qint64 j = 1; j <= first && j < n; ++j) {
      if (MaskedDiffers(j, walk)) {
        ++r;
        MaskedSample(j, &walk);
      }
    }
  }
  bool written = true;
  bool firstWritten = false;
  for (qint64 j = first; j < n; ++j) {
    if (j > last || r > rowCount_) break;
    if (progress) *progress += step;
    MaskedSample(j, &current);
    if (!(current != previous || !firstWritten || everySample_ || j == last)) continue;
    firstWritten = true;
    out += "\r\n";
    if (options & ReportRange::kRowNumbers) out += QByteArray::number(r) + ",";
    for (int c = firstColumn; c <= lastColumn; ++c) {
      if (c != firstColumn) out += ",";
      if (c == 0) {
        QString time;
        if (dateTimeDisplay_) {
          time = TimeText(r - 1, RowSample(r - 1) >= 0 ? RowSample(r - 1) : j);
        } else if (sampleCountDisplay_) {
          time = TimeText(r - 1, j);
        } else {
          const qint64 ps = qint64(data_->TimeStampAt(j)) - referenceTime_;
          time = (options & ReportRange::kSeconds) ? FormatTimeStampSeconds(ps, options & ReportRange::kUnit)
                                                   : FormatPsValue(ps, options & ReportRange::kUnit);
        }
        out += framed(time);
      } else if (IsValueLabel(labels_[columnLabels_[size_t(c - 1)]])) {
        out += framed(LabelValueText(c, j));
      }
    }
    previous = current;
    ++r;
    if (out.size() > kFlushBytes) {
      written = written && file.write(out) == out.size();
      out.clear();
    }
  }
  written = written && file.write(out) == out.size();
  file.close();
  if (!written) saveStatus_ = CannotOpen;
  return written;
}
