#include "la/reports/LaMeasReport.h"

#include "core/pagefile/zQDataStream.h"
#include "decode/LA_RUNTIME_MEAS_VAR.h"
#include "decode/LaMeasThread.h"
#include "device/wfm/WfmDataStore.h"
#include "la/decoding/WfmCaptureSource.h"
#include "la/reports/LaMeasReport_Description.h"
#include "la/reports/LaMeasRptItemDelegate.h"
#include "la/waveform/CHINFO.h"
#include "la/waveform/WaveformArea.h"

#include <QBrush>
#include <QColor>
#include <QFile>
#include <QSize>

namespace {

constexpr int kRefreshAfterEditMs = 1500;
constexpr int kSizeHintWidths[9] = {270, 120, 120, 120, 120, 150, 150, 150, 150};
constexpr int kCursorT = 20;

QString LabelName(const CHINFO& label) {
  return QString::fromLatin1(label.name, int(qstrnlen(label.name, sizeof(label.name))));
}

}  // namespace

LaMeasReport::LaMeasReport(QObject* parent)
    : QAbstractTableModel(parent),
      delegate_(new LaMeasRptItemDelegate(this)),
      rows_(kRows),
      measIcon_(QStringLiteral(":icon/res/XWT_LARpt.png")),
      analogIcon_(QStringLiteral(":icon/res/MSO_DS_SIG.png")) {
  for (MeasReportRow& row : rows_) row.Clear();
  for (int i = 0; i < kRows; ++i) userInfo_ << QStringLiteral(" ");
  refresh_.setSingleShot(true);
  connect(&refresh_, &QTimer::timeout, this, &LaMeasReport::StartCalcThread);
  RetranslateHeaders();
}

LaMeasReport::~LaMeasReport() {
  if (thread_) {
    thread_->onForceStop();
    thread_->wait();
    delete thread_.data();
  }
  delete[] pending_;
  delete[] results_;
  delete delegate_;
}

QStringList LaMeasReport::TypeNames() {
  return {tr("(None)"),
          tr("Period Time"),
          tr("Frequency"),
          tr("Edge Count"),
          tr("Cycle Count"),
          tr("Positive Pulse Count"),
          tr("Negative Pulse Count"),
          tr("Positive Duty Cycle"),
          tr("Negative Duty Cycle"),
          tr("Positive Pulse Width"),
          tr("Negative Pulse Width"),
          tr("Ch to Ch Rise Delay"),
          tr("Ch to Ch Fall Delay"),
          tr("Ch Rise to Ch Fall Delay"),
          tr("Ch Fall to Ch Rise Delay"),
          tr("Phase Delay")};
}

bool LaMeasReport::IsTwoLabelType(int t) {
  return (t >= 11 && t <= 15) || (t >= 256 && t <= 259) || (t >= 277 && t <= 288) || (t >= 512 && t <= 517) ||
         (t >= 1301 && t <= 1305);
}

void LaMeasReport::RetranslateHeaders() {
  const QString label = tr("Label Name");
  headers_ = QStringList{tr("Measurement Type"), label + " A",  label + " B",  tr("From"),  tr("To"),
                         tr("Minimum"),          tr("Maximum"), tr("Average"), tr("Total"), tr("User Info")};
  emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

int LaMeasReport::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rowCountR_ + 1; }

int LaMeasReport::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : headers_.size();
}

QVariant LaMeasReport::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return headers_.value(section);
  return QVariant();
}

Qt::ItemFlags LaMeasReport::flags(const QModelIndex& index) const {
  if (!index.isValid() || index.row() >= rowCountR_) return Qt::NoItemFlags;
  const int type = rows_[size_t(index.row())].Type();
  const Qt::ItemFlags edit = Qt::ItemIsEditable | Qt::ItemIsEnabled;
  switch (index.column()) {
    case 0:
      return edit;
    case 1:
    case 3:
    case 4:
      return type ? edit : Qt::NoItemFlags;
    case 2:
      return IsTwoLabelType(type) ? edit : Qt::NoItemFlags;
    case 5:
    case 6:
      return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    default:
      return Qt::NoItemFlags;
  }
}

int LaMeasReport::FindLabel(const QString& name) const {
  for (int i = 0; labels_ && i < labelCount_; ++i)
    if (LabelName(labels_[i]) == name) return i;
  return -1;
}

int LaMeasReport::MemberChannel(int label, int member) const {
  if (!labels_ || label < 0 || label >= labelCount_ || member < 0) return -1;
  const CHINFO& l = labels_[label];
  int channel = -1;
  if (l.type == CHINFO::kChannel || l.type == CHINFO::kBus || l.type == CHINFO::kAnalog) {
    if (l.channels && member < l.channelCount) channel = l.channels[member];
  } else if (l.type == CHINFO::kProtocol && area_) {
    int count = 0;
    const int* map = area_->GetDecodeChannelMap(label, &count);
    if (map && member < count) channel = map[member];
  }
  return channel < 0 ? -1 : channel;
}

QString LaMeasReport::LabelText(int row, int which) const {
  const MeasReportRow& r = rows_[size_t(row)];
  const QString name = r.Name(which);
  const int label = FindLabel(name);
  if (label < 0) return name;
  const CHINFO& l = labels_[label];
  if (l.type != CHINFO::kBus && l.type != CHINFO::kProtocol) return name;
  const int member = r.Member(which);
  int count = l.type == CHINFO::kBus ? l.channelCount : 0;
  if (l.type == CHINFO::kProtocol && area_) area_->GetDecodeChannelMap(label, &count);
  if (member < 0 || member >= count) return name;
  return name + QString(" (Ch %1)").arg(MemberChannel(label, member));
}

QString LaMeasReport::CursorText(int k, bool end) const {
  if (k == 0) return end ? tr("End") : tr("Begin");
  return tr("Cursor") + " " + QChar(k + 64);
}

bool LaMeasReport::HasResult(int row) const {
  return results_ && resultCount_ != 0 && row < resultCount_ && rows_[size_t(row)].Cached();
}

bool LaMeasReport::ResultReady(int row) const {
  return results_ && row >= 0 && row < resultCount_ && rows_[size_t(row)].Cached();
}

QString LaMeasReport::ResultText(int row, int column) const {
  const LA_RUNTIME_MEAS_VAR& rec = results_[row];
  if (!rec.valid) return QStringLiteral("---");
  switch (column) {
    case 5:
      return rec.minText;
    case 6:
      return rec.maxText;
    case 7:
      return rec.avgText;
    default:
      return rec.totalText;
  }
}

QVariant LaMeasReport::CellText(int row, int column, bool plain) const {
  const MeasReportRow& r = rows_[size_t(row)];
  const int type = r.Type();
  if (type == 0) {
    if (column == 0 && !plain) return tr("Click to Add...");
    return QString();
  }
  switch (column) {
    case 0: {
      const QStringList names = TypeNames();
      return type < names.size() ? names[type] : QStringLiteral("---");
    }
    case 1:
      return LabelText(row, 0);
    case 2:
      return IsTwoLabelType(type) ? LabelText(row, 1) : QString();
    case 3:
      return CursorText(r.From(), false);
    case 4:
      return CursorText(r.To(), true);
    case 5:
    case 6:
    case 7:
    case 8:
      if (HasResult(row)) return ResultText(row, column);
      if (column == 5 && !plain) return tr("Analyzing") + "...";
      return QString();
    default:
      return QString();
  }
}

QVariant LaMeasReport::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  const int row = index.row(), column = index.column();
  if (row >= rowCountR_ || row < 0)
    return role == Qt::ForegroundRole ? QVariant(QColor(Qt::black)) : QVariant();
  const MeasReportRow& r = rows_[size_t(row)];
  const int type = r.Type();
  switch (role) {
    case Qt::DisplayRole:
      return CellText(row, column, false);
    case kPlainRole:
      return CellText(row, column, true);
    case Qt::DecorationRole: {
      if (type == 0 || (row == editRow_ && column == editColumn_)) return QVariant();
      if (column == 0) return IsAnalogType(type) ? analogIcon_ : measIcon_;
      if (column == 1 || (column == 2 && IsTwoLabelType(type))) {
        const int label = FindLabel(r.Name(column - 1));
        const bool analog =
            label >= 0 && (labels_[label].type == CHINFO::kDso || labels_[label].type == CHINFO::kAnalog);
        return analog ? analogIcon_ : measIcon_;
      }
      return QVariant();
    }
    case Qt::ForegroundRole: {
      bool grey = false;
      if (type == 0)
        grey = column == 0;
      else if (column >= 5 && column <= 8)
        grey = !HasResult(row);
      else if (column == 1 || (column == 2 && IsTwoLabelType(type)))
        grey = FindLabel(r.Name(column - 1)) < 0;
      return QColor(grey ? Qt::gray : Qt::black);
    }
    case Qt::SizeHintRole:
      return QSize(column < 9 ? kSizeHintWidths[column] : 600, 0);
    case kTimeRole:
      if ((column == 5 || column == 6) && type && HasResult(row) && results_[row].valid)
        return column == 5 ? results_[row].minPosition : results_[row].maxPosition;
      return QVariant();
    case kEditorRole:
      switch (column) {
        case 0:
          return type;
        case 1:
        case 2:
          return (FindLabel(r.Name(column - 1)) & 0xFFFF) | (r.Member(column - 1) << 16);
        case 3:
          return r.From();
        case 4:
          return r.To();
        default:
          return QVariant();
      }
    default:
      return QVariant();
  }
}

bool LaMeasReport::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || index.row() >= rowCountR_) return true;
  const int row = index.row();
  const int v = value.toInt();
  const bool wasActive = refresh_.isActive();
  refresh_.stop();
  MeasReportRow& r = rows_[size_t(row)];
  uchar saved[MeasReportRow::kEditedBytes];
  std::memcpy(saved, r.bytes, sizeof(saved));
  switch (index.column()) {
    case 0: {
      const int old = r.Type();
      if (old == 0 && v != 0 && labels_ && labelCount_ > 0) {
        r.SetName(0, LabelName(labels_[0]));
        r.SetName(1, LabelName(labels_[labelCount_ > 1 ? 1 : 0]));
      }
      if (IsAnalogType(old) != IsAnalogType(v) && labels_ && labelCount_ > 0) {
        int found = 0;
        for (int i = 0; i < labelCount_ && found < 2; ++i) {
          if ((labels_[i].type == CHINFO::kAnalog) != IsAnalogType(v)) continue;
          if (found == 0) r.SetName(0, LabelName(labels_[i]));
          r.SetName(1, LabelName(labels_[i]));
          ++found;
        }
      }
      r.SetType(v);
      userInfo_[row] = QStringLiteral(" ");
      emit sig_UserInfoEnable(v != 0, row);
      break;
    }
    case 1:
    case 2: {
      const int which = index.column() - 1;
      const int label = v & 0xFFFF;
      if (labels_ && label < labelCount_) r.SetName(which, LabelName(labels_[label]));
      r.SetMember(which, v >> 16);
      break;
    }
    case 3:
      r.SetFrom(v);
      break;
    case 4:
      r.SetTo(v);
      break;
    default:
      break;
  }
  emit dataChanged(this->index(row, 0), this->index(row, kColumns - 1));
  const bool changed = std::memcmp(saved, r.bytes, sizeof(saved)) != 0;
  if (changed) {
    r.SetCached(false);
    userInfo_[row] = QStringLiteral(" ");
    emit sig_UserInfoBtnChange(userInfo_[row], row);
  }
  if (r.Type() && (changed || wasActive)) refresh_.start(kRefreshAfterEditMs);
  return true;
}

QByteArray LaMeasReport::SourceFingerprint(CHINFO* labels, int count, CURSOR_INFO* cursors) const {
  QByteArray print;
  for (int i = 0; labels && i < count; ++i) {
    const CHINFO& l = labels[i];
    print.append(l.name, sizeof(l.name));
    print.append(reinterpret_cast<const char*>(&l.type), sizeof(l.type));
    print.append(reinterpret_cast<const char*>(&l.channelCount), sizeof(l.channelCount));
    if (l.channels && l.channelCount > 0)
      print.append(reinterpret_cast<const char*>(l.channels), int(sizeof(qint32)) * l.channelCount);
  }
  print.append(char(count));
  if (cursors) {
    print.append(reinterpret_cast<const char*>(cursors->enabled), sizeof(cursors->enabled));
    print.append(reinterpret_cast<const char*>(cursors->time), sizeof(cursors->time));
  }
  return print;
}

void LaMeasReport::SetWaveSource(CHINFO* labels, int count, CURSOR_INFO* cursors) {
  // The page hands the same tables again after changing them in place: a
  // copy of what they held tells whether the rows must be computed again.
  const QByteArray print = SourceFingerprint(labels, count, cursors);
  const bool differs =
      print != sourcePrint_ || labels != labels_ || count != labelCount_ || cursors != cursors_;
  labels_ = labels;
  labelCount_ = count;
  cursors_ = cursors;
  sourcePrint_ = print;
  if (differs) ClearAllCached();
}

void LaMeasReport::SetDataStore(WfmDataStore* store, WaveformArea* area) {
  const void* list = store ? static_cast<const void*>(store->timeStamps.get()) : nullptr;
  if (store_ && list != storeTimeList_) ClearAllCached();
  store_ = store;
  storeTimeList_ = list;
  area_ = area;
}

void LaMeasReport::ClearAllCached() {
  for (MeasReportRow& r : rows_) r.SetCached(false);
}

void LaMeasReport::InvalidateAll() {
  ClearAllCached();
  emit dataChanged(index(0, 5), index(qMax(0, rowCountR_ - 1), 8));
}

void LaMeasReport::InvalidateCursorRows() {
  for (int i = 0; i < rowCountR_; ++i) {
    MeasReportRow& r = rows_[size_t(i)];
    if (r.From() == 0 && r.To() == 0) continue;
    r.SetCached(false);
    emit dataChanged(index(i, 5), index(i, 8));
  }
  refresh_.start(1000);
}

void LaMeasReport::RefreshOrStop(bool stop) {
  if (stop) {
    refresh_.stop();
    busy_ = false;
    emit sigForceStop();
  } else {
    emit dataChanged(index(0, 5), index(rowCountR_, 8));
  }
}

quint64 LaMeasReport::CursorTime(int k, bool end) const {
  if (k == 0 || !cursors_ || k > CURSOR_INFO::kCount) {
    const qint64 n = store_->Count();
    return end ? store_->TimeStampAt(n - 1) : store_->TimeStampAt(0);
  }
  return quint64(qMax<qint64>(0, cursors_->time[k - 1]));
}

void LaMeasReport::StartCalcThread() {
  refresh_.stop();
  if (busy_) {
    emit sigForceStop();
    refresh_.start();
    return;
  }
  if (!store_ || rowCountR_ == 0) return;
  if (store_->Count() == 0) {
    emit dataChanged(index(0, 5), index(rowCountR_, 8));
    return;
  }
  busy_ = true;
  const int n = rowCountR_;
  auto* records = new LA_RUNTIME_MEAS_VAR[size_t(n)];
  for (int i = 0; i < n; ++i) {
    const MeasReportRow& r = rows_[size_t(i)];
    LA_RUNTIME_MEAS_VAR& rec = records[i];
    if (r.Cached() && results_ && i < resultCount_) {
      rec.CopyFrom(results_[i]);
      rec.type = 0;  // left alone by the thread
      continue;
    }
    rec.Reset();
    rec.type = quint32(r.Type());
    const int labelA = FindLabel(r.Name(0));
    const int labelB = FindLabel(r.Name(1));
    rec.channelA = MemberChannel(labelA, r.Member(0));
    rec.channelB = labelB >= 0 ? MemberChannel(labelB, r.Member(1)) : rec.channelA;
    quint64 start = CursorTime(r.From(), false);
    quint64 end = CursorTime(r.To(), true);
    if (end < start) std::swap(start, end);
    rec.rangeStart = qint64(start);
    rec.rangeEnd = qint64(end);
    rec.row = i;
  }
  // The source lives as long as its thread: a stopped computation may still
  // be winding down when the next one starts.
  auto* source = new WfmCaptureSource(store_);
  auto* thread = new LaMeasThread;
  thread->SetSource(source);
  connect(thread, &QObject::destroyed, [source] { delete source; });
  thread->SetRecords(records, n);
  connect(thread, &LaMeasThread::Done, this, &LaMeasReport::onCalcFinished);
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  connect(this, &LaMeasReport::sigForceStop, thread, &LaMeasThread::onForceStop, Qt::DirectConnection);
  thread_ = thread;
  pending_ = records;
  thread->start(QThread::InheritPriority);
}

void LaMeasReport::onCalcFinished(LA_RUNTIME_MEAS_VAR* records, int complete) {
  // A computation stopped earlier may finish after the next one started:
  // its records go, and the running one stays busy.
  if (sender() && sender() != thread_.data()) {
    if (records != results_ && records != pending_) delete[] records;
    return;
  }
  if (records == pending_) pending_ = nullptr;
  if (records != results_) delete[] results_;
  results_ = records;
  resultCount_ = complete;
  busy_ = false;
  for (int i = 0; i < qMin(rowCountR_, complete); ++i) {
    // Types the thread cannot compute keep their row uncached: "---".
    rows_[size_t(i)].SetCached(true);
  }
  emit dataChanged(index(0, 5), index(rowCountR_, 8));
}

void LaMeasReport::EditUserInfo(int row, const QString& given) {
  if (row < 0 || row >= kRows) return;
  const QString text = given.isEmpty() ? userInfo_.value(row) : given;
  auto* dialog = new LaMeasReport_Description(text, nullptr);
  if (dialog->exec() == 1) {
    while (userInfo_.size() <= row) userInfo_ << QStringLiteral(" ");
    userInfo_[row] = dialog->AcceptedText();
    emit sig_UserInfoBtnChange(userInfo_[row], row);
  }
  delete dialog;
}

LaMeasReport::EditorItemList LaMeasReport::LabelItems(bool analog) const {
  EditorItemList items;
  for (int i = 0; labels_ && i < labelCount_; ++i) {
    const CHINFO& l = labels_[i];
    const QString name = LabelName(l);
    if (!analog && l.type == CHINFO::kChannel) {
      items.texts << name;
      items.values << i;
      items.icons << measIcon_;
    } else if (!analog && (l.type == CHINFO::kBus || l.type == CHINFO::kProtocol)) {
      int count = l.type == CHINFO::kBus ? l.channelCount : 0;
      if (l.type == CHINFO::kProtocol && area_) area_->GetDecodeChannelMap(i, &count);
      for (int k = 0; k < count; ++k) {
        items.texts << name + QString(" (Ch %1)").arg(MemberChannel(i, k));
        items.values << (i | (k << 16));
        items.icons << measIcon_;
      }
    } else if (analog && l.type == CHINFO::kAnalog) {
      items.texts << name;
      items.values << i;
      items.icons << analogIcon_;
    }
  }
  return items;
}

LaMeasReport::EditorItemList LaMeasReport::RangeItems(bool end) const {
  EditorItemList items;
  items.texts << CursorText(0, end);
  items.values << 0;
  items.texts << CursorText(kCursorT, end);
  items.values << kCursorT;
  for (int k = 1; k <= CURSOR_INFO::kCount; ++k) {
    if (k == kCursorT || !cursors_ || !cursors_->enabled[k - 1]) continue;
    items.texts << CursorText(k, end);
    items.values << k;
  }
  return items;
}

LaMeasReport::EditorItemList LaMeasReport::EditorItems(int row, int column) const {
  EditorItemList items;
  if (row < 0 || row >= rowCountR_) return items;
  switch (column) {
    case 0: {
      items.texts = TypeNames();
      for (int i = 0; i < items.texts.size(); ++i) items.values << i;
      return items;
    }
    case 1:
    case 2:
      return LabelItems(IsAnalogType(rows_[size_t(row)].Type()));
    case 3:
      return RangeItems(false);
    case 4:
      return RangeItems(true);
    default:
      return items;
  }
}

bool LaMeasReport::SaveCsv(const QString& path, double* progress) {
  saveStatus_ = Saved;
  if (rowCountR_ == 0 || headers_.isEmpty()) {
    saveStatus_ = NothingToSave;
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    saveStatus_ = CannotOpen;
    return false;
  }
  QByteArray out = headers_.join(",").toLocal8Bit();
  for (int i = 0; i < rowCountR_; ++i) {
    if (progress) *progress += 1.0 / rowCountR_;
    out += "\r\n";
    QStringList cells;
    for (int c = 0; c < kColumns; ++c) cells << CellText(i, c, true).toString();
    out += cells.join(",").toLocal8Bit();
  }
  const bool written = file.write(out) == out.size();
  file.close();
  if (!written) saveStatus_ = CannotOpen;
  return written;
}

void LaMeasReport::SaveToStream(zQDataStream* stream) const {
  *stream << qint32(kFormat) << qint32(rowCountR_);
  for (int i = 0; i < rowCountR_; ++i)
    stream->writeRawData(reinterpret_cast<const char*>(rows_[size_t(i)].bytes), MeasReportRow::kBytes);
  *stream << qint32(rowCountR_);
  for (int i = 0; i < rowCountR_; ++i) *stream << userInfo_.value(i, QStringLiteral(" "));
}

void LaMeasReport::LoadFromStream(zQDataStream* stream) {
  qint32 word = 0;
  *stream >> word;
  formatWord_ = word;
  const bool legacy = word == kFormatLegacy;
  if (legacy || word == kFormatNoUserInfo || word == kFormat) {
    qint32 n = 0;
    *stream >> n;
    n = qMax(0, n);
    const int width = legacy ? MeasReportRow::kLegacyBytes : MeasReportRow::kBytes;
    // Rows beyond the table are read and dropped so the page file's next
    // block starts where it should.
    uchar scratch[MeasReportRow::kBytes];
    for (qint64 i = 0; i < n; ++i) {
      if (stream->readRawData(reinterpret_cast<char*>(scratch), width) != width) {
        n = qint32(qMin<qint64>(i, n));
        break;
      }
      if (i >= kRows) continue;
      MeasReportRow& r = rows_[size_t(i)];
      if (legacy) {
        r.Clear();
        std::memcpy(r.bytes, scratch, MeasReportRow::kEditedBytes);
        r.bytes[MeasReportRow::kCachedOffset] = scratch[MeasReportRow::kEditedBytes];
      } else {
        std::memcpy(r.bytes, scratch, MeasReportRow::kBytes);
      }
    }
    beginResetModel();
    rowCountR_ = qMin<int>(n, kRows);
    for (int i = 0; i < kRows; ++i) userInfo_[i] = QStringLiteral(" ");
    endResetModel();
  }
  ClearAllCached();
}

void LaMeasReport::LoadUserInfo(zQDataStream* stream) {
  qint32 n = 0;
  *stream >> n;
  n = qMax(0, n);
  beginResetModel();
  for (qint64 i = 0; i < n; ++i) {
    QString text;
    *stream >> text;
    if (stream->status() != QDataStream::Ok) {
      n = qint32(i);
      break;
    }
    if (i < kRows) userInfo_[int(i)] = text;
  }
  rowCountR_ = qMin<int>(n, kRows);
  endResetModel();
}
