#include "pa/records/PADataModel.h"

#include "core/EnvSettings.h"
#include "core/WorkDirectories.h"
#include "pa/framework/PACellText.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/records/PABookmark.h"
#include "pa/records/PAColumnRegistry.h"
#include "pa/records/PAColumnTable.h"
#include "pa/records/PAFilterModel.h"
#include "pa/records/PAReportTimeText.h"
#include "pa/records/PAValueText.h"

#include <QColor>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kTimestampOption = 16;
constexpr quint64 kNoTime = ~0ull;
const char* const kIconFiles[4] = {":/icon/res/RptIcon_bookmark.png", ":/icon/res/RptIcon_Find.png",
                                   ":/icon/res/RptIcon_Trig.png", ":/icon/res/RptIcon_NoIcon.png"};
const QColor kRowColours[15] = {{255, 153, 104}, {255, 204, 153}, {255, 255, 153}, {204, 255, 204},
                                {204, 255, 255}, {153, 204, 255}, {204, 153, 255}, {255, 153, 204},
                                {255, 255, 89},  {172, 255, 172}, {255, 255, 0},   {0, 255, 0},
                                {0, 255, 255},   {138, 243, 255}, {225, 51, 51}};
const QColor kHighlight(220, 242, 242);
const QColor kOddRow(220, 242, 242);
const QColor kEvenRow(208, 238, 238);

QString NumberText(int format, int kind, quint64 n) {
  if (format == 13) return QString(QChar(ushort(n & 0xFF)));
  return FormatColumnNumber(quint32(format), quint32(kind), n);
}

}  // namespace

PADataModel::PADataModel(PAProtocolContext* context, QObject* parent, zQListFileExt<PAReportRecord>* list,
                         int listId)
    : QAbstractTableModel(parent), context_(context), listId_(listId) {
  startTime_ = referenceTime_ = QDateTime::currentDateTime();
  if (list) {
    reportList_ = list;
    listIsShared_ = true;
    lastTime_ = list->isEmpty() ? 0 : list->constAt(list->count() - 1).timeStamp;
  } else {
    MakeOwnList();
  }
  connect(this, &PADataModel::UpdateUI, this, &PADataModel::doUpdateUI);
  connect(this, &PADataModel::UpdateDisplayUI, this, &PADataModel::doUpdateDisplayUI);
}

PADataModel::~PADataModel() {
  disconnect(this, nullptr, this, nullptr);
  if (!listIsShared_) delete reportList_;
}

void PADataModel::MakeOwnList() {
  reportList_ = new zQListFileExt<PAReportRecord>(MakeWorkTempFileName());
  reportList_->Clear();
  listIsShared_ = false;
  lastTime_ = 0;
}

int PADataModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownRows_; }

int PADataModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : numColumns_; }

bool PADataModel::setData(const QModelIndex&, const QVariant&, int) { return false; }

Qt::ItemFlags PADataModel::flags(const QModelIndex& index) const { return QAbstractTableModel::flags(index); }

QVariant PADataModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return QVariant();
  if (orientation == Qt::Vertical) return section + 1;
  return section >= 0 && section < numColumns_ && section < titles_.size() ? QVariant(titles_[section])
                                                                           : QVariant();
}

bool PADataModel::insertRows(int row, int count, const QModelIndex& parent) {
  if (count <= 0) return false;
  beginInsertRows(parent, row, row + count - 1);
  endInsertRows();
  return true;
}

void PADataModel::SetReportList(zQListFileExt<PAReportRecord>* list) {
  beginResetModel();
  if (!listIsShared_) delete reportList_;
  lastTime_ = 0;
  shownRows_ = 0;
  if (list) {
    reportList_ = list;
    listIsShared_ = true;
    if (!list->isEmpty()) lastTime_ = list->constAt(list->count() - 1).timeStamp;
  } else {
    MakeOwnList();
  }
  endResetModel();
}

void PADataModel::Reset() {
  // Views must forget the rows before they go.
  beginResetModel();
  shownRows_ = 0;
  if (!listIsShared_) {
    reportList_->Clear();
    lastTime_ = 0;
  }
  endResetModel();
}

int PADataModel::LockedRowCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return int(reportList_->count());
}

void PADataModel::SetColumns(const QStringList& titles, const QList<int>& valueFormats) {
  beginResetModel();
  numColumns_ = int(titles.size());
  titles_ = titles;
  valueFormats_ = valueFormats.mid(0, numColumns_);
  endResetModel();
}

int PADataModel::ColumnLists(QStringList** titlesOut, QList<int>** formatsOut) {
  if (titlesOut) *titlesOut = &titles_;
  if (formatsOut) *formatsOut = &valueFormats_;
  if (registry_ && context_) {
    const PAColumnTable* table = listId_ == 0         ? context_->columns
                                 : context_->columns2 ? context_->columns2
                                 : listIsShared_      ? context_->columns
                                                      : nullptr;
    registry_->RegisterColumnTable(table, listId_);
  }
  return int(titles_.size());
}

void PADataModel::SetSearchMarks(QList<char>* hitFlags, PAFilterModel* filterModel, std::mutex* hitMutex) {
  hitFlags_ = hitFlags;
  filterModel_ = filterModel;
  hitMutex_ = hitMutex;
}

void PADataModel::ReadTimeMode() {
  const int mode = GetEnvSetting(kTimestampOption).toInt();
  dateMode_ = mode == 1;
  rawMode_ = mode == 2;
  relativeMode_ = mode == 3;
}

void PADataModel::SetStartTime(const QDateTime& t) {
  startTime_ = t;
  ReadTimeMode();
}

void PADataModel::SetTotalTime(quint64 totalPs) {
  startTime_ = referenceTime_.addMSecs(-qint64(totalPs / 1000000000ull));
}

void PADataModel::RefreshTimestampMode() {
  ReadTimeMode();
  if (shownRows_ > 0) emit dataChanged(index(0, 0), index(shownRows_ - 1, 0));
}

int PADataModel::FindRowByTime(quint64 t) const {
  int lo = 0;
  int hi = int(reportList_->count()) - 1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    const quint64 time = reportList_->at(mid)->timeStamp;
    if (time == t) return mid;
    if (time < t || time == kNoTime)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return hi;
}

quint64 PADataModel::RowTime(int row) const {
  return row >= 0 && row < reportList_->count() ? reportList_->at(row)->timeStamp : kNoTime;
}

void PADataModel::LoadRowIcons(bool load) {
  for (int i = 0; i < 4; ++i)
    rowIcons_[size_t(i)] = load ? std::make_unique<QPixmap>(kIconFiles[i]) : nullptr;
}

void PADataModel::BeginDataChange() {
  emit layoutAboutToBeChanged();
  emit layoutChanged();
}

void PADataModel::doUpdateUI() {
  if (!liveUpdates) return;
  int old = 0, n = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    n = int(reportList_->count());
    if (n > 0) lastTime_ = reportList_->at(n - 1)->timeStamp;
  }
  old = shownRows_;
  const int first = std::min(n, old);
  if (first != n && n != 0) {
    // The count moves inside the insertion, as the model tester expects.
    beginInsertRows(QModelIndex(), first, n - 1);
    shownRows_ = n;
    endInsertRows();
  } else {
    shownRows_ = n;
  }
}

void PADataModel::doUpdateDisplayUI(int iCurrIdx, int iUpdateCnt) {
  if (iCurrIdx == -1 || shownRows_ == 0) return;
  emit dataChanged(index(iCurrIdx, 0), index(std::min(shownRows_ - 1, iCurrIdx + iUpdateCnt), 0), {});
}

void PADataModel::GetWfmDecodeCnt(quint64* i64WfmCnt, quint64* i64DecodeCnt) {
  if (i64WfmCnt) *i64WfmCnt = waveformCount;
  if (i64DecodeCnt) *i64DecodeCnt = decodeCount;
}

QVariant PADataModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.column() < 0) return QVariant();
  const int row = index.row();
  const int column = index.column();
  if (LockedRowCount() <= row) return QVariant();
  PAReportRecord record;
  if (!LookUpRow(row, &record)) return QVariant();
  if (role == kDetailRole && column > 0 && context_ &&
      (context_->ColumnMatchKindAt(column, listId_) & 0xFF) == kMatchBytes) {
    const QString detail = ProtocolDetail(row);
    if (!detail.isEmpty()) return detail;
  }
  switch (role) {
    case Qt::DisplayRole:
    case kRawRole:
    case kDetailRole:
    case kFullTextRole:
      return column == 0 ? TimeText(row, record.timeStamp, role) : CellText(record, column, role);
    case Qt::DecorationRole:
      return column > 0 ? QVariant(QPixmap()) : Decoration(row, record);
    case Qt::TextAlignmentRole: {
      const int format = column < valueFormats_.size() ? valueFormats_[column] : 0;
      if (column == 0 || format == 2 || format == 3 || format == 10)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
      if (format == 1) return int(Qt::AlignRight | Qt::AlignVCenter);
      return int(Qt::AlignCenter);
    }
    case Qt::BackgroundRole: {
      const int m = record.flags;
      const int cell = column - 1;
      if ((m & 0x10) && (column == 0 || (cell < PAReportRecord::kCellCount && !record.cells[cell].isValid())))
        return kHighlight;
      const int colour = m & 0x0F;
      if (colour == 15) return row % 2 ? kOddRow : kEvenRow;
      return kRowColours[colour];
    }
    default:
      return QVariant();
  }
}

bool PADataModel::LookUpRow(int row, PAReportRecord* out) const {
  if (filterModel_ && !filterModel_->IsPassThrough()) {
    const int shown = filterModel_->SourceToShownRow(row);
    zQListFileExt<PAReportRecord>* copies = filterModel_->ShownList();
    if (shown < 0 || shown >= copies->count()) return false;
    *out = copies->constAt(shown);
    return true;
  }
  *out = reportList_->constAt(row);
  return true;
}

QString PADataModel::ProtocolDetail(int row) const {
  QString text;
  if (filterModel_ && !filterModel_->IsPassThrough()) {
    const int shown = filterModel_->SourceToShownRow(row);
    zQListFileExt<PAReportRecord>* copies = filterModel_->ShownList();
    if (shown >= 0 && shown < copies->count()) context_->GetRowDetail(copies, shown, nullptr, nullptr, &text);
  } else if (reportList_ && row >= 0 && row < reportList_->count()) {
    context_->GetRowDetail(reportList_, row, nullptr, nullptr, &text);
  }
  return text;
}

quint64 PADataModel::PreviousTime(int row) const {
  if (row <= 0) return 0;
  if (filterModel_ && !filterModel_->IsPassThrough()) {
    const int shown = filterModel_->SourceToShownRow(row);
    zQListFileExt<PAReportRecord>* copies = filterModel_->ShownList();
    if (shown <= 0 || shown > copies->count()) return 0;
    return copies->constAt(shown - 1).timeStamp;
  }
  return reportList_->constAt(row - 1).timeStamp;
}

QVariant PADataModel::TimeText(int row, quint64 stamp, int role) const {
  const quint64 last = lastTime_ ? lastTime_ : reportList_->constAt(reportList_->count() - 1).timeStamp;
  quint64 base = 0, prevBase = 0;
  if (relativeMode_ && row > 0) {
    base = reportList_->constAt(std::min<qint64>(1, reportList_->count() - 1)).timeStamp;
    if (row >= 2) prevBase = base;
  }
  if (stamp == kNoTime) return QString();
  const quint64 t = stamp - base;
  const quint64 p = row == 0 ? 0 : PreviousTime(row) - prevBase;
  if (rawMode_ || role == kRawRole) return QString::number(t);
  if (dateMode_ && startTime_.isValid()) {
    const bool spansDays = startTime_.addMSecs(qint64(last / 1000000000ull)).date() != startTime_.date();
    const bool force = row <= 1 || (spansDays && row % 20 == 0);
    QString date, time;
    FormatDateTime(startTime_, t, p, force, &date, &time);
    QString duration;
    if (row > 0) {
      duration = FormatTimeRange(p, t);
      if (duration.isEmpty()) return QVariant();
    }
    return time + duration + date;
  }
  if (row == 0) return FormatReportTime(t);
  const QString range = FormatTimeRange(p, t);
  if (range.isEmpty()) return QVariant();
  return FormatReportTime(t) + range;
}

QVariant PADataModel::CellText(const PAReportRecord& record, int column, int role) const {
  const int cell = column - 1;
  if (cell >= PAReportRecord::kCellCount || !record.cells[cell].isValid()) return QVariant();
  const int kind = context_ ? (context_->ColumnMatchKindAt(column, listId_) & 0xFF) : 0;
  const int format = column < valueFormats_.size() ? valueFormats_[column] : 0;
  const QVariant& v = record.cells[cell];
  // A row without a time is a marker the page wrote ("*** Capture
  // Started"): its text shows as text whatever the column holds.
  if (record.timeStamp == kNoTime && v.type() == QVariant::String) return v;
  switch (kind) {
    case kMatchText:
      return v.toString();
    case kMatchNumber:
    case kMatchNumberFlags8:
    case kMatchNumberFlags24: {
      quint64 n = v.toULongLong();
      int flags = 0;
      if (kind == kMatchNumberFlags8) {
        flags = int((n >> 8) & 0xFF);
        n &= 0xFF;
      } else if (kind == kMatchNumberFlags24) {
        flags = int((n >> 24) & 0xFF);
        n &= 0xFFFF;
      }
      return DecorateValueText(NumberText(format, kind, n), flags) + QLatin1Char(' ');
    }
    case kMatchBytes:
      return ByteText(v.toByteArray(), record, column, role);
    case kMatchCodeByte:
      return context_->GetCodeText(v.toInt() & 0xFF);
    case kMatchCodeNumber:
      return context_->GetCodeText(v.toInt());
    case kMatchCodeBytes: {
      QByteArray bytes;
      if (context_->integerCodes) {
        const quint32 n = v.toUInt();
        for (int i = 0; i < 4; ++i) bytes.append(char((n >> (8 * i)) & 0xFF));
      } else {
        bytes = v.toByteArray();
      }
      return bytes.isEmpty() || !context_->HasDataText() ? QString() : context_->GetDataText(bytes);
    }
    default:
      return v;
  }
}

QString PADataModel::ByteText(const QByteArray& b, const PAReportRecord& record, int, int role) const {
  if (b.isEmpty()) return QStringLiteral("Exception");
  const quint8 tag = quint8(b[0]);
  QByteArray data;
  QByteArray flagBytes;
  if (tag == 2) {
    const int count = (int(b.size()) - 1) / 2;
    data = b.mid(1, count);
    flagBytes = b.mid(1 + count, count);
  } else if (tag == 3 && b.size() >= 6) {
    data = b.mid(6);
    if (quint8(b[5]) == 2) {
      flagBytes = data.mid(data.size() / 2);
      data = data.left(data.size() / 2);
    }
  } else if (tag == 4) {
    data = b.mid(1, 1);
  } else {
    data = b.mid(1);
  }
  if (tag == 5) return QString::fromLatin1(data.toHex().toUpper());
  if (role == kRawRole || role == kDetailRole) {
    if (!record.cells[0].isValid()) return QString();
    return WrapCourierPre(FormatRawDataText(data, 8, 0, QStringLiteral("[Raw Data]"), true, 0));
  }
  QString out;
  int sinceBreak = 0;
  const int n = role == Qt::DisplayRole ? maxBytesShown : 0;
  for (int i = 0; i < data.size(); ++i) {
    if (sinceBreak == 8 || sinceBreak == 16 || sinceBreak == 24) out += QStringLiteral("  ");
    if (sinceBreak == 32) {
      if (breakAt32Bytes) out += QLatin1Char('\n');
      sinceBreak = 0;
    }
    const QString hex = FormatColumnNumber(6, 0, quint8(data[i]));
    out += flagBytes.size() > i ? DecorateValueText(hex, quint8(flagBytes[i])) : hex;
    ++sinceBreak;
    if (n > 0 && i == n - 1 && data.size() > n) {
      out += QStringLiteral("...");
      return out;
    }
    out += QLatin1Char(' ');
  }
  return out;
}

int PADataModel::RowMarks(int row, const PAReportRecord& record) const {
  int m = record.flags;
  if (hitMutex_ && hitFlags_) {
    // The hit flags count table rows, which are the shown rows while a
    // filter is applied.
    const int g = filterModel_ ? filterModel_->SourceToShownRow(row) : row;
    std::lock_guard<std::mutex> lock(*hitMutex_);
    if (g >= 0 && g < hitFlags_->size() && hitFlags_->at(g)) m |= 0x40;
  }
  if (bookmarkList_) {
    for (const PABookmark* mark : *bookmarkList_)
      if (mark && mark->iLine == row) {
        m |= 0x20;
        break;
      }
  }
  return m;
}

QVariant PADataModel::Decoration(int row, const PAReportRecord& record) const {
  const int m = RowMarks(row, record);
  // Pictures need the GUI; a model used without one (exports, remote
  // control, benchmarks) never loads them.
  if (!iconsLoaded_) const_cast<PADataModel*>(this)->LoadRowIcons(true);
  QPixmap picture(48, 16);
  picture.fill(Qt::transparent);
  if (m > 15) {
    QPainter painter(&picture);
    const int bits[3] = {0x20, 0x40, 0x80};
    for (int k = 0; k < 3; ++k) {
      const QPixmap* icon = rowIcons_[size_t((m & bits[k]) ? k : 3)].get();
      if (icon && !icon->isNull()) painter.drawPixmap(16 * k, 0, 16, 16, *icon);
    }
  }
  return picture;
}
