#pragma once

#include "core/lists/zQListBase.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryFile>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// How a row reaches a reader's private page: by default a plain copy. Row
// types with implicitly shared members overload this (found at the point of
// instantiation) to copy without sharing, so that no two threads ever hold
// references to the same shared data through this list.
template <typename T>
inline void ListCopyRowForReader(const T& source, T& target) {
  target = source;
}

// Unbounded list of rows kept in a temporary file in pages of 2048 rows,
// for one writer that appends while several threads read (report rows of a
// running protocol capture). One page in memory takes the appends; each
// reading thread reads from a private copy of the page it looks at, so a
// row pointer handed out is never overwritten by another thread. Pages are
// written once, at the end of the file, and never change afterwards.
//
// T provides, besides default construction and copy assignment:
//   int WriteImage(QByteArray& out) const   appends a 32-bit little-endian
//                                           length L and L bytes; returns L + 4
//   int ReadImage(const char* p, qint64 n)  rebuilds the row from such an
//                                           image; returns L + 4, or -1 when
//                                           the image is not sound
//
// A row pointer from at() stays valid until the same thread reads another
// page (any read after a Clear counts as one) or calls ReleasePage. Another
// thread never frees it: Clear parks the page buffers of other readers, and
// each reader drops its parked buffers itself on its next read.
template <typename T>
class zQListFileExt final : public zQListBase<T> {
 public:
  static constexpr int kPageShift = 11;
  static constexpr qint64 kPageRows = qint64(1) << kPageShift;
  static constexpr qint64 kPageMask = kPageRows - 1;

  // fileTemplate: name for the temporary file (callers pass a fresh work
  // temporary name, MakeWorkTempFileName); empty uses the system temporary
  // folder. The file is removed with the list.
  explicit zQListFileExt(const QString& fileTemplate = QString())
      : file_(fileTemplate.isEmpty() ? QDir::tempPath() + QStringLiteral("/ZqXXXXXX.tmp") : fileTemplate),
        writePage_(std::make_shared<Page>(kPageRows)) {
    file_.setAutoRemove(true);
    if (file_.open()) fd_ = file_.handle();
  }
  ~zQListFileExt() override = default;

  void Clear() override {
    std::lock_guard<std::mutex> writer(writerLock_);
    std::lock_guard<std::mutex> guard(lock_);
    writePageNo_ = -1;
    count_.store(0, std::memory_order_relaxed);
    pagesWritten_ = 0;
    memoryPages_.clear();
    // The pages before the clear are no longer referenced; a long capture
    // run again and again would otherwise grow the file without end.
    if (fd_ >= 0 && ::ftruncate(fd_, 0) == 0) fileEnd_ = 0;
    const std::thread::id me = std::this_thread::get_id();
    for (auto& slot : slots_) {
      if (slot->owned && slot->thread != me) {
        // That thread may still read rows through pointers it holds.
        retired_.emplace_back(slot->thread, std::move(slot->page));
        slot->owned = false;
      }
      slot->pageNo = -1;
      slot->valid = 0;
    }
  }

  // The contents do not change; pages are written as rows arrive.
  void Reserve(qint64 n) override { Q_UNUSED(n); }

  qint64 size() const override { return count_.load(std::memory_order_acquire); }
  qint64 count() const override { return size(); }
  bool isEmpty() const override { return size() == 0; }

  void append(const T& row) override {
    std::lock_guard<std::mutex> writer(writerLock_);
    const qint64 n = count_.load(std::memory_order_relaxed);
    SwitchWritePage(n >> kPageShift);
    // Row n is beyond what any reader copies until count moves past it.
    (*writePage_)[size_t(n & kPageMask)] = row;
    std::lock_guard<std::mutex> guard(lock_);
    count_.store(n + 1, std::memory_order_release);
  }

  void appendN(const T* rows, int n) override {
    std::lock_guard<std::mutex> writer(writerLock_);
    while (n > 0) {
      const qint64 c = count_.load(std::memory_order_relaxed);
      SwitchWritePage(c >> kPageShift);
      const qint64 r = c & kPageMask;
      const int chunk = int(std::min<qint64>(n, kPageRows - r));
      std::copy(rows, rows + chunk, writePage_->begin() + r);
      rows += chunk;
      n -= chunk;
      std::lock_guard<std::mutex> guard(lock_);
      count_.store(c + chunk, std::memory_order_release);
    }
  }

  T* at(qint64 i) override {
    const qint64 p = i >> kPageShift;
    const size_t r = size_t(i & kPageMask);
    std::unique_lock<std::mutex> guard(lock_);
    DropRetiredOfCurrentThread();
    ReaderSlot& slot = SlotOfCurrentThread();
    if (p == writePageNo_) {
      // Rows still being appended: copy only those added since the last read.
      if (slot.pageNo != p) {
        slot.pageNo = p;
        slot.valid = 0;
      }
      const qint64 rows = std::min(kPageRows, count_.load(std::memory_order_relaxed) - p * kPageRows);
      for (qint64 k = slot.valid; k < rows; ++k)
        ListCopyRowForReader((*writePage_)[size_t(k)], (*slot.page)[size_t(k)]);
      slot.valid = std::max(slot.valid, rows);
      return &(*slot.page)[r];
    }
    if (p < 0 || p > writePageNo_ || size_t(p) >= pageOffsets_.size()) return &(*slot.page)[r];
    if (slot.pageNo == p && slot.valid == kPageRows && slot.generation == pageGeneration_[size_t(p)])
      return &(*slot.page)[r];

    slot.generation = pageGeneration_[size_t(p)];
    if (pageOffsets_[size_t(p)] < 0) {
      // A page the disk would not take stays in memory.
      const Page& kept = *memoryPages_.at(p);
      for (qint64 k = 0; k < kPageRows; ++k) ListCopyRowForReader(kept[size_t(k)], (*slot.page)[size_t(k)]);
      slot.pageNo = p;
      slot.valid = kPageRows;
      return &(*slot.page)[r];
    }
    const qint64 offset = pageOffsets_[size_t(p)];
    const qint64 length = pageLengths_[size_t(p)];
    const quint32 generation = slot.generation;
    std::shared_ptr<Page> buffer = slot.page;
    slot.pageNo = -1;
    slot.valid = 0;
    guard.unlock();

    // The page is immutable on disk and the buffer is this thread's own, so
    // the read and the decoding need not hold up the writer or other readers.
    const bool ok = ReadPage(offset, length, *buffer);

    guard.lock();
    if (slot.owned && slot.page == buffer) {
      if (!ok) fileError_.store(true, std::memory_order_relaxed);
      slot.pageNo = ok ? p : -1;
      slot.valid = ok ? kPageRows : 0;
      slot.generation = generation;
    } else {
      retired_.emplace_back(std::this_thread::get_id(), buffer);  // cleared meanwhile
    }
    return &(*buffer)[r];
  }

  // A copy that stays valid whatever the list does afterwards.
  T constAt(qint64 i) override { return *at(i); }

  void ReleasePage() override {
    std::lock_guard<std::mutex> guard(lock_);
    DropRetiredOfCurrentThread();
    const std::thread::id me = std::this_thread::get_id();
    for (auto& slot : slots_) {
      if (slot->owned && slot->thread == me) {
        slot->owned = false;
        slot->page.reset();
        slot->pageNo = -1;
        slot->valid = 0;
      }
    }
  }

  // Makes every reader load page p again on its next access to it.
  void MarkPageDirty(qint64 p) {
    std::lock_guard<std::mutex> guard(lock_);
    if (p >= 0 && size_t(p) < pageGeneration_.size()) ++pageGeneration_[size_t(p)];
  }

  qint64 pagesWritten() const {
    std::lock_guard<std::mutex> guard(lock_);
    return pagesWritten_;
  }
  // True after a page could not be written to or read back from the file.
  bool hadFileError() const { return fileError_.load(std::memory_order_relaxed); }
  QString fileName() const { return file_.fileName(); }

 private:
  using Page = std::vector<T>;

  struct ReaderSlot {
    bool owned = false;
    std::thread::id thread;
    std::shared_ptr<Page> page;
    qint64 pageNo = -1;
    qint64 valid = 0;
    quint32 generation = 0;
  };

  // Caller holds lock_. The calling thread is past the rows of its parked
  // buffers, so they can go.
  void DropRetiredOfCurrentThread() {
    if (retired_.empty()) return;
    const std::thread::id me = std::this_thread::get_id();
    retired_.erase(
        std::remove_if(retired_.begin(), retired_.end(), [me](const auto& r) { return r.first == me; }),
        retired_.end());
  }

  // Caller holds lock_. Slot objects never move, so a reference stays good
  // across an unlock.
  ReaderSlot& SlotOfCurrentThread() {
    const std::thread::id me = std::this_thread::get_id();
    ReaderSlot* free = nullptr;
    for (auto& slot : slots_) {
      if (slot->owned && slot->thread == me) return *slot;
      if (!slot->owned && !free) free = slot.get();
    }
    // More readers than the usual eight simply get another slot.
    if (!free) {
      slots_.push_back(std::make_unique<ReaderSlot>());
      free = slots_.back().get();
    }
    free->owned = true;
    free->thread = me;
    free->page = std::make_shared<Page>(kPageRows);
    free->pageNo = -1;
    free->valid = 0;
    return *free;
  }

  // Caller holds writerLock_ (not lock_).
  void SwitchWritePage(qint64 p) {
    if (p == writePageNo_) return;
    if (writePageNo_ < 0) {
      std::lock_guard<std::mutex> guard(lock_);
      EnsureTables(p);
      writePageNo_ = p;
      return;
    }
    const qint64 old = writePageNo_;
    // Readers may copy from the write page meanwhile; both sides only read it.
    image_.clear();
    for (const T& row : *writePage_) row.WriteImage(image_);
    const qint64 offset = fileEnd_;
    const bool written = WriteAll(image_.constData(), image_.size(), offset);
    std::shared_ptr<Page> next = written ? writePage_ : std::make_shared<Page>(kPageRows);

    std::lock_guard<std::mutex> guard(lock_);
    EnsureTables(std::max(old, p));
    if (written) {
      pageOffsets_[size_t(old)] = offset;
      pageLengths_[size_t(old)] = image_.size();
      fileEnd_ += image_.size();
    } else {
      fileError_.store(true, std::memory_order_relaxed);
      pageOffsets_[size_t(old)] = -1;
      memoryPages_[old] = writePage_;
    }
    ++pagesWritten_;
    for (auto& slot : slots_) {
      if (slot->pageNo == old) {
        slot->pageNo = -1;
        slot->valid = 0;
      }
    }
    writePage_ = std::move(next);
    writePageNo_ = p;
  }

  void EnsureTables(qint64 p) {
    if (size_t(p) >= pageOffsets_.size()) {
      const size_t n = std::max(size_t(p) + 1, pageOffsets_.size() * 2);
      pageOffsets_.resize(n, 0);
      pageLengths_.resize(n, 0);
      pageGeneration_.resize(n, 0);
    }
  }

  bool WriteAll(const char* data, qint64 length, qint64 offset) {
    if (fd_ < 0) return false;
    while (length > 0) {
      const ssize_t n = ::pwrite(fd_, data, size_t(length), off_t(offset));
      if (n <= 0) return false;
      data += n;
      length -= n;
      offset += n;
    }
    return true;
  }

  bool ReadPage(qint64 offset, qint64 length, Page& page) {
    QByteArray raw(int(length), Qt::Uninitialized);
    char* p = raw.data();
    qint64 got = 0;
    while (got < length) {
      const ssize_t n = ::pread(fd_, p + got, size_t(length - got), off_t(offset + got));
      if (n <= 0) break;
      got += n;
    }
    bool ok = got == length;
    qint64 pos = 0;
    for (T& row : page) {
      const int used = ok ? row.ReadImage(raw.constData() + pos, length - pos) : -1;
      if (used < 0) {
        ok = false;
        row = T();
        continue;
      }
      pos += used;
    }
    // A failed read counts as a file error only when no Clear emptied the
    // file meanwhile (the caller knows).
    return ok;
  }

  mutable std::mutex lock_;  // slots, tables, write page number, retired buffers
  std::mutex writerLock_;    // serialises appends and Clear
  QTemporaryFile file_;
  int fd_ = -1;
  std::atomic<qint64> count_{0};
  std::atomic<bool> fileError_{false};

  std::vector<qint64> pageOffsets_;  // -1: page kept in memoryPages_
  std::vector<qint64> pageLengths_;
  std::vector<quint32> pageGeneration_;
  std::map<qint64, std::shared_ptr<Page>> memoryPages_;
  qint64 pagesWritten_ = 0;

  std::shared_ptr<Page> writePage_;
  qint64 writePageNo_ = -1;  // written under both locks; read under either
  qint64 fileEnd_ = 0;       // writer only
  QByteArray image_;         // writer only

  std::vector<std::unique_ptr<ReaderSlot>> slots_;
  // Page buffers taken from readers by Clear, with the thread that owns them.
  std::vector<std::pair<std::thread::id, std::shared_ptr<Page>>> retired_;
};
