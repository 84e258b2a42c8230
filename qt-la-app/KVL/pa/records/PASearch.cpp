#include "pa/records/PASearch.h"

#include "pa/framework/PAProtocolContext.h"
#include "pa/records/PAColumnTable.h"
#include "pa/records/PADataModel.h"
#include "pa/records/PAFilterModel.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

PASearch::PASearch() = default;

zQListBase<PAReportRecord>* PASearch::SearchedList() const {
  if (filtered_) return filterModel_ ? filterModel_->ShownList() : nullptr;
  return list_;
}

bool PASearch::HasRows() const { return list_ && !list_->isEmpty(); }

QList<char> PASearch::HitFlags() const {
  std::lock_guard<std::mutex> lock(hitMutex_);
  return hitFlags_;
}

bool PASearch::Start(PADataModel* model, PAFilterModel* filterModel, zQListFileExt<PAReportRecord>* list,
                     const QString& text, int column, bool filtered) {
  // A running scan stops at its next row and gives up the state mutex.
  abort_ = true;
  pending_ = false;
  std::unique_lock<std::mutex> lock(stateMutex_);
  if (!model) {
    if (model_) model_->SetSearchMarks(nullptr, nullptr, nullptr);
    model_ = nullptr;
    filterModel_ = nullptr;
    list_ = nullptr;
    {
      std::lock_guard<std::mutex> hits(hitMutex_);
      hitFlags_.clear();
      hitRows_.clear();
    }
    foundCount_ = 0;
    abort_ = false;
    return false;
  }
  model_ = model;
  filterModel_ = filterModel;
  list_ = list;
  // The search matches rows as this page's table shows them, with tables
  // of its own that another page's columns never replace.
  PAProtocolContext* context = model->Context();
  matchContext_.protocol = context;
  for (int view = 0; view < 2; ++view) {
    auto table = std::make_shared<PAColumnTable>();
    if (context && context->ColumnTable(view)) table->Copy(*context->ColumnTable(view));
    matchContext_.tables[view] = table;
  }
  if (list_) list_->SetSearchAbortFlag(&abort_);
  if (filterModel_) filterModel_->ShownList()->SetSearchAbortFlag(&abort_);
  model->SetSearchMarks(&hitFlags_, filterModel, &hitMutex_);

  text_ = text;
  filtered_ = filtered && filterModel;
  scannedCount_ = CurrentCount();
  shownAtScan_ = filtered_ ? filterModel_->HideShownCount() : scannedCount_.load();
  column_ = column;
  position_ = -2;
  {
    std::lock_guard<std::mutex> hits(hitMutex_);
    hitFlags_.clear();
    hitRows_.clear();
  }
  SetSearchLimit(text.isEmpty());
  for (QVariant& cell : pattern_.cells) cell = QVariant();
  if (!text.isEmpty()) {
    pattern_.cells[column > 0 ? column - 1 : 0] = text;
    pattern_.flags = quint8(column);
    rerunEmpty_ = false;
  } else if (foundCount_.load() != 0) {
    rerunEmpty_ = true;
  }
  foundCount_ = 0;
  abort_ = false;
  RefreshLocked();
  lock.unlock();
  Wake();
  emit sig_ShowFindMsg(0);
  return pending_.load();
}

bool PASearch::Refresh() {
  std::unique_lock<std::mutex> lock(stateMutex_);
  return RefreshLocked();
}

bool PASearch::RefreshLocked() {
  if (rerunEmpty_) {
    pending_ = true;
  } else if (text_.isEmpty() || abort_.load()) {
    pending_ = false;
    if (zQListBase<PAReportRecord>* searched = SearchedList()) searched->SetSearchEnd(0);
  } else {
    const int n = CurrentCount();
    if (n == 0) {
      pending_ = false;
    } else if (n == scannedCount_.load()) {
      pending_ = position_.load() == -2;
    } else {
      if (position_.load() == -2) {
        foundCount_ = 0;
      } else {
        // Continue after the rows already scanned. Filtered, the scan runs
        // over the shown rows, so it continues after those that were
        // shown at the last scan, not after as many report rows.
        position_ = shownAtScan_ - 1;
      }
      scannedCount_ = n;
      shownAtScan_ = filtered_ ? filterModel_->HideShownCount() : n;
      if (zQListBase<PAReportRecord>* searched = SearchedList())
        searched->SetSearchEnd(filtered_ ? filterModel_->HideNextRow() : n);
      pending_ = true;
    }
  }
  return pending_.load();
}

void PASearch::Step() {
  const int from = position_.load() == -2 ? 0 : position_.load() + 1;
  int hit = -1;
  {
    const PAMatchScope scope(&matchContext_);
    if (filtered_) {
      if (filterModel_) hit = filterModel_->IndexOfShownRecord(PAReportRecord(pattern_), from);
    } else if (list_) {
      hit = int(list_->indexOf(pattern_, from));
    }
  }
  position_ = hit;
  if (hit < 0) return;
  if (foundCount_.load() == 0) emit sig_FoundRec(-hit);
  foundCount_ += 1;
  std::lock_guard<std::mutex> hits(hitMutex_);
  while (hitFlags_.size() < hit) hitFlags_.append(0);
  hitRows_.append(hit);
  hitFlags_.append(1);
}

void PASearch::process() {
  running_ = true;
  {
    std::unique_lock<std::mutex> lock(stateMutex_);
    if (!pending_.load()) position_ = -1;
  }
  while (running_.load()) {
    if (pending_.load()) {
      std::unique_lock<std::mutex> lock(stateMutex_);
      if (!running_.load() || !pending_.load()) continue;
      Step();
      if (position_.load() == -1) {
        pending_ = false;
        rerunEmpty_ = false;
        if (HasRows()) emit sig_ShowFindItemsUI();
      }
    } else {
      Sleep();
      if (!running_.load()) break;
      Refresh();
    }
  }
  {
    std::unique_lock<std::mutex> lock(stateMutex_);
    if (list_) list_->ReleasePage();
    if (filterModel_) filterModel_->ShownList()->ReleasePage();
  }
  emit sig_Close();
  emit finished();
  if (QThread::currentThread() != QCoreApplication::instance()->thread()) QThread::currentThread()->quit();
}

void PASearch::Sleep() {
  std::unique_lock<std::mutex> lock(waitMutex_);
  wakeCondition_.wait(lock, [this] { return wakePending_ || !running_.load(); });
  wakePending_ = false;
}

void PASearch::Wake() {
  std::lock_guard<std::mutex> lock(waitMutex_);
  wakePending_ = true;
  wakeCondition_.notify_all();
}

void PASearch::Stop() {
  abort_ = true;
  {
    std::unique_lock<std::mutex> lock(stateMutex_);
    running_ = false;
    foundCount_ = 0;
    if (model_) model_->SetSearchMarks(nullptr, nullptr, nullptr);
  }
  Wake();
}

bool PASearch::Abort() {
  if (!abort_.exchange(true)) emit sig_ShowFindMsg(1);
  return true;
}

bool PASearch::FoundRowAt(int row, int* out) {
  std::lock_guard<std::mutex> hits(hitMutex_);
  if (row < 0 || row >= hitRows_.size()) return false;
  *out = hitRows_[row];
  return true;
}

int PASearch::CurrentCount() const {
  if (!list_) return 0;
  if (filtered_) return filterModel_ ? filterModel_->HideNextRow() : 0;
  return model_ ? model_->LockedRowCount() : int(list_->count());
}

bool PASearch::IsSourceRowShown(int row) const { return filterModel_ && filterModel_->IsSourceRowShown(row); }

void PASearch::SetSearchLimit(bool textEmpty) {
  zQListBase<PAReportRecord>* searched = SearchedList();
  if (!searched) return;
  if (textEmpty)
    searched->SetSearchEnd(0);
  else
    searched->SetSearchEnd(filtered_ ? filterModel_->HideNextRow() : scannedCount_.load());
}

// Whether table row i is a hit; -1 filtered when the row has no report row
// (the walk ends there). Called under the hit mutex.
int PASearch::HitAt(int i) const {
  if (filtered_) {
    const int source = filterModel_ ? filterModel_->ViewRowToSourceRow(i) : -1;
    if (source < 0 || i >= hitFlags_.size()) return -1;
    return IsSourceRowShown(source) && hitFlags_[i] ? 1 : 0;
  }
  return i < hitFlags_.size() && hitFlags_[i] ? 1 : 0;
}

bool PASearch::FindNext(int fromRow) {
  if (foundCount_.load() == 0) return false;
  int found = -1;
  {
    std::lock_guard<std::mutex> hits(hitMutex_);
    const int rows = filtered_ ? (filterModel_ ? filterModel_->HideNextRow() : 0) : scannedCount_.load();
    const int end = std::min(rows, int(hitFlags_.size()));
    // Only a start past the rows searched goes back to the first row; a
    // start after the last hit finds nothing.
    int start = std::max(fromRow, 0) + 1;
    if (start >= rows) start = 0;
    for (int i = start; i < end && !abort_.load(); ++i) {
      const int h = HitAt(i);
      if (h < 0) break;
      if (h) {
        found = i;
        break;
      }
    }
  }
  // The signal goes out after the hit mutex is free: a receiver connected
  // directly may repaint the table, which reads the hit flags.
  if (found < 0) return false;
  emit sig_FoundRec(found);
  return true;
}

bool PASearch::FindPrev(int fromRow) {
  if (foundCount_.load() == 0) return false;
  int found = -1;
  {
    std::lock_guard<std::mutex> hits(hitMutex_);
    const int end =
        std::min(filtered_ ? (filterModel_ ? filterModel_->HideShownCount() : 0) : scannedCount_.load(),
                 int(hitFlags_.size()));
    int s = fromRow < 0 ? end - 1 : fromRow;
    s -= 1;
    if (s < 0) s = end - 1;
    for (int i = s; i >= 0 && !abort_.load(); --i) {
      const int h = HitAt(i);
      if (h < 0) break;
      if (h) {
        found = i;
        break;
      }
    }
    if (abort_.load()) return false;
    if (found < 0) {
      const int last = filtered_ ? int(hitFlags_.size()) - 1 : end - 1;
      for (int i = last; i >= 0; --i) {
        if (HitAt(i) > 0) {
          found = i;
          break;
        }
      }
    }
  }
  if (found < 0) return false;
  emit sig_FoundRec(found);
  return true;
}

int PASearch::FindMessage(QString* out) const {
  if (text_.isEmpty()) return 0;
  const int count = foundCount_.load();
  if (count > 0) {
    *out = QStringLiteral("'%1' %2 Packet%3 found").arg(text_).arg(count).arg(count >= 2 ? "s" : " ");
    return 1;
  }
  if (position_.load() == -1) {
    *out = QStringLiteral("Search text '%1' not found!").arg(text_);
    return 2;
  }
  *out = QStringLiteral("'%1' 0 Packet  found").arg(text_);
  return 1;
}
