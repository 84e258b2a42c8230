#include "pa/records/PASearchUI.h"

#include "pa/records/PASearch.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

PASearchUI::PASearchUI(PASearch* search) : search_(search) {}

void PASearchUI::Wake(bool detach) {
  QMutexLocker lock(&waitMutex_);
  if (!search_.load() || !running_.load()) return;
  if (detach) search_ = nullptr;
  wakePending_ = true;
  wakeCondition_.wakeAll();
}

void PASearchUI::UpdateUI() {
  running_ = true;
  for (;;) {
    PASearch* search = search_.load();
    if (!search || !search->IsRunning()) break;
    QMutexLocker lock(&waitMutex_);
    if (search->IsPending()) {
      if (search->HasRows()) {
        emit search->sig_ShowFindingUI();
        emit search->sig_ShowFindItemsUI();
      }
      // Half a second between refreshes; a wake ends the pause early.
      if (!wakePending_) wakeCondition_.wait(&waitMutex_, 500);
    } else {
      while (!wakePending_ && search_.load()) wakeCondition_.wait(&waitMutex_);
    }
    wakePending_ = false;
  }
  running_ = false;
  emit sig_Close();
  emit finished();
  if (QThread::currentThread() != QCoreApplication::instance()->thread()) QThread::currentThread()->quit();
}
