#include "pa/records/PASearchUI.h"

#include "pa/records/PASearch.h"

#include <QCoreApplication>
#include <QThread>

PASearchUI::PASearchUI(PASearch* search) : search_(search) {}

void PASearchUI::Wake(bool detach) {
  std::lock_guard<std::mutex> lock(waitMutex_);
  if (!search_.load() || !running_.load()) return;
  if (detach) search_ = nullptr;
  wakePending_ = true;
  wakeCondition_.notify_all();
}

void PASearchUI::UpdateUI() {
  running_ = true;
  for (;;) {
    PASearch* search = search_.load();
    if (!search || !search->IsRunning()) break;
    std::unique_lock<std::mutex> lock(waitMutex_);
    if (search->IsPending()) {
      if (search->HasRows()) {
        emit search->sig_ShowFindingUI();
        emit search->sig_ShowFindItemsUI();
      }
      // Half a second between refreshes; a wake ends the pause early.
      wakeCondition_.wait_for(lock, std::chrono::milliseconds(500), [this] { return wakePending_; });
    } else {
      wakeCondition_.wait(lock, [this] { return wakePending_ || !search_.load(); });
    }
    wakePending_ = false;
  }
  running_ = false;
  emit sig_Close();
  emit finished();
  if (QThread::currentThread() != QCoreApplication::instance()->thread()) QThread::currentThread()->quit();
}
