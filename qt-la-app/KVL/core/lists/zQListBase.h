#pragma once

#include <QtGlobal>

#include <atomic>
#include <limits>

// Element equality used by the list searches. Plain values compare with ==;
// a row type that searches by its own rules (report rows) adds an overload
// of ListElementMatches for itself, found at the point of instantiation.
template <typename T>
inline bool ListElementMatches(const T& element, const T& pattern) {
  return element == pattern;
}

// The common interface of the program's list containers: samples, time
// stamps, decoded rows and report rows are kept in one of the kinds behind
// it (in memory, in a mapped temporary file, or in a paged temporary file).
// Element accessors take no bounds check: callers keep indexes below size().
template <typename T>
class zQListBase {
 public:
  zQListBase() = default;
  zQListBase(const zQListBase&) = delete;
  zQListBase& operator=(const zQListBase&) = delete;
  virtual ~zQListBase() = default;

  virtual void Clear() = 0;
  virtual void Reserve(qint64 n) = 0;
  virtual qint64 size() const { return count_; }
  virtual qint64 count() const { return size(); }
  virtual void append(const T& value) = 0;
  virtual T* at(qint64 i) = 0;
  virtual void ReleasePage() {}
  virtual bool isEmpty() const { return size() == 0; }

  // First index >= from whose element matches value, or -1. Stops at the
  // search limit and when the abort flag is raised.
  virtual qint64 indexOf(const T& value, qint64 from = 0) {
    const qint64 n = size();
    if (n == 0) return -1;
    for (qint64 i = from < 0 ? 0 : from; i < n && i < searchEnd_.load(std::memory_order_relaxed); ++i) {
      if (abortFlag_ && abortFlag_->load(std::memory_order_relaxed)) return -1;
      if (ListElementMatches(*at(i), value)) return i;
    }
    return -1;
  }

  // Last index <= from (-1: the last element) whose element matches value,
  // or -1. Walks down to 0 without the limit and abort checks.
  virtual qint64 lastIndexOf(const T& value, qint64 from = -1) {
    const qint64 n = size();
    if (n == 0) return -1;
    if (from < 0 || from >= n) from = n - 1;
    for (qint64 i = from; i >= 0; --i) {
      if (ListElementMatches(*at(i), value)) return i;
    }
    return -1;
  }

  virtual bool Reserved1() { return false; }
  virtual void Reserved2() {}
  virtual T* Reserved3(qint64 i) { return at(i); }
  virtual bool Reserved4() { return false; }
  virtual void Reserved5() {}
  virtual T* Reserved6(qint64 i) { return at(i); }

  // A copy of element i, for consumers that read while others append.
  virtual T constAt(qint64 i) { return *at(i); }
  virtual bool Map(int divisor) {
    Q_UNUSED(divisor);
    return true;
  }
  virtual void appendN(const T* values, int n) {
    for (int k = 0; k < n; ++k) append(values[k]);
  }
  virtual void RemoveFirst(int n) { Q_UNUSED(n); }

  // Search hooks: a caller that searches sets them first. The flag is
  // raised and the end moved from another thread while a forward search
  // runs. Unhooked, a search covers the rows there were when it began.
  void SetSearchAbortFlag(const std::atomic<bool>* flag) { abortFlag_ = flag; }
  void SetSearchEnd(qint64 end) { searchEnd_.store(end, std::memory_order_relaxed); }

 protected:
  const std::atomic<bool>* abortFlag_ = nullptr;
  std::atomic<qint64> searchEnd_{std::numeric_limits<qint64>::max()};
  qint64 count_ = 0;
};
