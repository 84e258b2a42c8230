#include "la/reports/AdvSearchHandler.h"

#include "decode/AdvSearchResultModel.h"
#include "decode/AdvSearchThread.h"
#include "decode/SearchSource.h"
#include "decode/SnapshotSearchSource.h"
#include "la/reports/AdvSearchDisplayWidget.h"
#include "la/reports/AdvSearchWidget.h"

#include <QAbstractItemModel>

namespace {

// The table as the search thread reads it: a table that is a search source
// itself (it locks its own rows), or a copy taken now on the GUI thread.
std::shared_ptr<const SearchSource> SourceOf(QAbstractItemModel* model) {
  if (!model) return nullptr;
  if (auto* own = dynamic_cast<SearchSource*>(model))
    return std::shared_ptr<const SearchSource>(std::shared_ptr<void>(), own);
  return std::make_shared<SnapshotSearchSource>(model);
}

bool After(const SearchHit& hit, qint64 row, int column) {
  return hit.row > row || (hit.row == row && hit.column > column);
}

bool Before(const SearchHit& hit, qint64 row, int column) {
  return hit.row < row || (hit.row == row && hit.column < column);
}

}  // namespace

AdvSearchHandler::AdvSearchHandler(QObject* page) : QObject(page) {
  criteria_.SetDefaults();
  lastCriteria_.Zero();
  results_ = new AdvSearchResultModel(this);
  window_ = new AdvSearchDisplayWidget(nullptr);
  window_->SetModel(results_);
  connect(&progress_, &QTimer::timeout, this, &AdvSearchHandler::on_ProgressTimer);
}

AdvSearchHandler::~AdvSearchHandler() {
  StopAndWait();
  window_->close();
  delete window_;
}

void AdvSearchHandler::StopAndWait() {
  if (!running_) return;
  stop_.store(true);
  interrupted_ = true;
  progress_.stop();
  running_->wait();
  delete running_.data();
  running_ = nullptr;
}

AdvSearchWidget* AdvSearchHandler::CreateSearchBar(QWidget* parent) {
  bar_ = new AdvSearchWidget(&criteria_, parent);
  connect(bar_, &AdvSearchWidget::sig_UpdateSearchOption, this, &AdvSearchHandler::on_SearchOptionUpdated);
  connect(bar_, &AdvSearchWidget::sig_ForceStopSearch, this, &AdvSearchHandler::on_ForceStopSearch);
  connect(bar_, &AdvSearchWidget::sig_StartSearch, this, &AdvSearchHandler::sig_StartSearch);
  connect(bar_, &AdvSearchWidget::sig_JpToSearch, this, &AdvSearchHandler::sig_JumpToSearch);
  return bar_;
}

void AdvSearchHandler::SetSearchTarget(QAbstractItemModel* source, bool collectAll, const QString& title) {
  if (running_) return;
  collectAll_ = collectAll;
  const bool changed = source != source_;
  source_ = source;
  if (bar_ && (changed || !source)) bar_->FillColumnList(source);
  window_->setWindowTitle(tr("Search Result") + " - " + title);
  if (changed) {
    // The hits belong to the table they were found in: another table
    // starts afresh.
    results_->ClearResults();
    results_->SetSourceModel(source, nullptr);
    lastSource_ = nullptr;
  }
}

qint64 AdvSearchHandler::SourceRowOffset() const { return results_->SourceRowOffset(); }

bool AdvSearchHandler::HitBeyondPosition() const {
  const QList<SearchHit>& hits = results_->Hits();
  if (hits.isEmpty()) return false;
  return backward_ ? Before(hits.first(), positionRow_, positionColumn_)
                   : After(hits.last(), positionRow_, positionColumn_);
}

void AdvSearchHandler::StartSearch(bool backward, qint64 row, int column, bool live) {
  if (!bar_) return;
  if (window_->isHidden()) window_->show();
  backward_ = backward;
  positionRow_ = row;
  positionColumn_ = column;
  live_ = live;
  const qint64 rows = source_ ? source_->rowCount() : 0;
  const int columns = source_ ? source_->columnCount() : 0;
  const bool reuse = criteria_ == lastCriteria_ && source_ == lastSource_ && rows == lastRows_ &&
                     columns == lastColumns_ && collectAll_ && !(interrupted_ && !HitBeyondPosition());
  if (reuse) {
    on_SearchFinished();
    return;
  }
  bar_->ShowSearchStarted(live);
  interrupted_ = false;
  stop_.store(false);
  liveEnd_.store(false);
  results_->ClearResults();
  searchSource_ = SourceOf(source_);
  results_->SetSourceModel(source_, searchSource_);
  auto* thread = new AdvSearchThread(&stop_, &liveEnd_, searchSource_, row, column, collectAll_, this);
  thread->Setup(criteria_, backward, live);
  connect(thread, &QThread::finished, this, &AdvSearchHandler::on_SearchFinished);
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  running_ = thread;
  ++scans_;
  thread->start(QThread::InheritPriority);
  progress_.start(300);
  lastCriteria_ = criteria_;
  lastSource_ = source_;
  lastRows_ = rows;
  lastColumns_ = columns;
}

void AdvSearchHandler::TakeHits(AdvSearchThread* thread) {
  const qint64 ts = results_->AppendResults(thread->TakeResults());
  if (live_ && ts != 0 && bar_ && bar_->IsSearchViewChecked()) emit sig_UpdateSearchPos(quint64(ts));
}

void AdvSearchHandler::on_ProgressTimer() {
  if (!running_) return;
  TakeHits(running_);
  const qint64 current = running_->CurrentRow();
  const qint64 total = source_ ? source_->rowCount() : 0;
  const int percent = total ? int(current * 100 / total) : 0;
  if (bar_)
    bar_->ShowProgress(tr("Searching") + "..." + QString::number(current) + "/" + QString::number(total),
                       percent);
}

void AdvSearchHandler::on_ForceStopSearch() {
  stop_.store(true);
  if (running_) interrupted_ = true;
}

void AdvSearchHandler::on_SearchFinished() {
  progress_.stop();
  // Compared, never dereferenced: a thread stopped and deleted by
  // StopAndWait may still have this call queued.
  QObject* from = sender();
  if (from && running_ && from == running_.data()) TakeHits(running_);
  const bool found = !results_->Hits().isEmpty() && HitBeyondPosition();
  if (bar_) bar_->ShowSearchFinished(found);
  running_ = nullptr;
  emit sig_SearchFinished();
}

bool AdvSearchHandler::GetNextResult(qint64* row, int* column) {
  const QList<SearchHit>& hits = results_->Hits();
  if (hits.isEmpty()) return false;
  int chosen = -1;
  if (backward_) {
    for (int i = hits.size() - 1; i >= 1 && chosen < 0; --i)
      if (Before(hits[i], positionRow_, positionColumn_)) chosen = i;
    if (chosen < 0) chosen = 0;
  } else {
    for (int i = 0; i < hits.size() - 1 && chosen < 0; ++i)
      if (After(hits[i], positionRow_, positionColumn_)) chosen = i;
    if (chosen < 0) chosen = hits.size() - 1;
  }
  *row = hits[chosen].row;
  *column = hits[chosen].column;
  if (collectAll_ && bar_) bar_->ShowResultIndex(chosen, hits.size());
  return true;
}

bool AdvSearchHandler::GetResult(int index, qint64* row, int* column) {
  const QList<SearchHit>& hits = results_->Hits();
  if (index < 0 || index >= hits.size()) return false;
  *row = hits[index].row;
  *column = hits[index].column;
  return true;
}

void AdvSearchHandler::Retranslate() {
  if (bar_) bar_->Retranslate();
}

void AdvSearchHandler::SetSearchViewChecked(bool on) {
  if (bar_) bar_->SetSearchViewChecked(on);
}

void AdvSearchHandler::FocusSearchText() {
  if (bar_) bar_->FocusSearchText();
}
