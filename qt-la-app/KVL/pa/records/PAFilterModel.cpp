#include "pa/records/PAFilterModel.h"

#include "core/WorkDirectories.h"
#include "pa/records/PADataModel.h"
#include "pa/records/cHideItems.h"

#include <algorithm>

PAFilterModel::PAFilterModel(QObject* parent)
    : QSortFilterProxyModel(parent), shownList_(new zQListFileExt<PAReportRecord>(MakeWorkTempFileName())) {}

PAFilterModel::~PAFilterModel() {
  StopHideWorker();
  delete shownList_;
}

bool PAFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
  if (!sourceModel()) return false;
  if (passThrough_) return true;
  if (!mapMutex_) return false;
  std::lock_guard<std::mutex> lock(*mapMutex_);
  return sourceRow >= 0 && sourceRow < shownFlags_.size() && shownFlags_[sourceRow];
}

bool PAFilterModel::filterAcceptsColumn(int, const QModelIndex&) const { return true; }

QVariant PAFilterModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return QVariant();
  if (orientation == Qt::Vertical) return section + 1;
  std::lock_guard<std::mutex> lock(titleMutex_);
  return section >= 0 && section < titles_.size() ? QVariant(titles_[section]) : QVariant();
}

void PAFilterModel::SetTitles(const QStringList& titles) {
  std::lock_guard<std::mutex> lock(titleMutex_);
  titles_ = titles;
  numColumns_ = titles_.size();
}

void PAFilterModel::SetSourceList(zQListFileExt<PAReportRecord>* list) {
  sourceList_ = list;
  if (!mapMutex_) mapMutex_ = std::make_unique<std::mutex>();
  std::lock_guard<std::mutex> lock(*mapMutex_);
  delete shownList_;
  shownList_ = new zQListFileExt<PAReportRecord>(MakeWorkTempFileName());
}

void PAFilterModel::StopWorker() {
  if (!hideWorker_) return;
  hideWorker_->running = false;
  hideWorker_->Wake();
  if (hideThread_.joinable()) hideThread_.join();
  hideWorker_.reset();
}

void PAFilterModel::StartHideItems() {
  StopHideItems();
  if (!sourceList_ || !mapMutex_ || !qobject_cast<PADataModel*>(sourceModel())) return;
  passThrough_ = false;
  hideWorker_ = std::make_unique<cHideItems>(this);
  stopUnreported_ = false;
  // Counted as running and busy from the start, so a stop that comes
  // before the thread ran still ends it.
  hideWorker_->busy = true;
  hideWorker_->running = true;
  hideThread_ = std::thread(&cHideItems::process, hideWorker_.get());
  invalidate();
  setDynamicSortFilter(true);
}

void PAFilterModel::StopHideItems() {
  passThrough_ = true;
  if (hideWorker_) {
    StopWorker();
    stopUnreported_ = true;
  }
  if (mapMutex_) {
    std::lock_guard<std::mutex> lock(*mapMutex_);
    shownFlags_.clear();
    shownRowList_.clear();
    shownList_->Clear();
  }
  setDynamicSortFilter(false);
  invalidate();
}

void PAFilterModel::StopHideWorker() { StopWorker(); }

void PAFilterModel::PauseHideWorker() {
  if (hideWorker_ && !hideWorker_->pauseRequest.load()) hideWorker_->pauseRequest = true;
}

bool PAFilterModel::HasHideWorker() const { return hideWorker_ != nullptr; }

bool PAFilterModel::GetHideProgress(int* reported, int* next) {
  if (stopUnreported_) {
    stopUnreported_ = false;
    return true;
  }
  if (!hideWorker_) return false;
  const int nextRow = hideWorker_->nextRow.load();
  if (reported) *reported = hideWorker_->reportedRows.load();
  if (next) *next = nextRow;
  const bool progress = hideWorker_->progressFlag.exchange(false);
  if (progress) hideWorker_->reportedRows = nextRow;
  return progress;
}

int PAFilterModel::HideNextRow() const { return hideWorker_ ? hideWorker_->nextRow.load() : 0; }

int PAFilterModel::HideShownCount() const { return hideWorker_ ? hideWorker_->shownCount.load() : 0; }

bool PAFilterModel::UpdateRecordSize() {
  if (!hideWorker_ || !hideWorker_->running.load()) return false;
  if (mapMutex_) {
    std::lock_guard<std::mutex> lock(*mapMutex_);
    if (shownList_->isEmpty() && !shownFlags_.isEmpty()) {
      shownFlags_.clear();
      shownRowList_.clear();
      hideWorker_->reportedRows = 0;
      hideWorker_->nextRow = 0;
      hideWorker_->shownCount = 0;
    }
  }
  hideWorker_->Wake();
  return true;
}

int PAFilterModel::SourceToShownRow(int sourceRow) const {
  if (passThrough_) return sourceRow;
  if (!mapMutex_) return -1;
  std::lock_guard<std::mutex> lock(*mapMutex_);
  const auto it = std::lower_bound(shownRowList_.cbegin(), shownRowList_.cend(), sourceRow);
  return it != shownRowList_.cend() && *it == sourceRow ? int(it - shownRowList_.cbegin()) : -1;
}

int PAFilterModel::ShownToSourceRow(int shownRow) const {
  if (passThrough_) return shownRow;
  if (!mapMutex_) return -1;
  std::lock_guard<std::mutex> lock(*mapMutex_);
  return shownRow >= 0 && shownRow < shownRowList_.size() ? shownRowList_[shownRow] : -1;
}

int PAFilterModel::ShownIndexToSourceRow(const QModelIndex& index) const {
  if (index.row() < 0 || index.column() < 0 || !index.model()) return -1;
  return ShownToSourceRow(index.row());
}

int PAFilterModel::ViewRowToSourceRow(int row) const { return ShownIndexToSourceRow(index(row, 0)); }

bool PAFilterModel::IsSourceRowShown(int sourceRow) const {
  if (!mapMutex_) return false;
  std::lock_guard<std::mutex> lock(*mapMutex_);
  return sourceRow >= 0 && sourceRow < shownFlags_.size() && shownFlags_[sourceRow];
}

int PAFilterModel::IndexOfShownRecord(const PAReportRecord& pattern, int from) {
  return int(shownList_->indexOf(pattern, from));
}
