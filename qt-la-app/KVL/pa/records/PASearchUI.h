#pragma once

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <mutex>

class PASearch;

// Keeps the page's search display fresh while a search scans: every half
// second it has the search announce its progress.
class PASearchUI : public QObject {
  Q_OBJECT

 public:
  explicit PASearchUI(PASearch* search);

  // Wakes the loop; with detach the loop also lets go of the search and ends.
  void Wake(bool detach);
  bool IsRunning() const { return running_.load(); }

 signals:
  void finished();
  void sig_Close();

 public slots:
  void UpdateUI();

 private:
  std::atomic<PASearch*> search_;
  std::condition_variable wakeCondition_;
  std::mutex waitMutex_;
  bool wakePending_ = false;
  std::atomic<bool> running_{false};
};
