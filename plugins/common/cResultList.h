#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "DecoderPluginApi.h"
#include "ResultTempFile.h"

// An append-only result list of a decoder (item positions, item words,
// measured values). Captures yield tens of millions of items, so at most two
// blocks of 0x100000 elements stay in memory: older full blocks are written
// to a temporary file, and Finish maps the whole file so the host reads the
// results as one array. Element i lies at byte i * sizeof(E) of the file.
//
// Routed to a host list (live decoding: the callback table and a list id),
// the list keeps nothing itself and forwards every operation.
template <typename E>
class cResultList {
 public:
  static constexpr int64_t kBlock = 0x100000;
  static constexpr int64_t kPage = 0x10000;

  cResultList() = default;
  ~cResultList() {
    if (!table_) Release();
  }
  cResultList(const cResultList&) = delete;
  cResultList& operator=(const cResultList&) = delete;

  void Route(PluginCallbackTable* table, int32_t listId) {
    table_ = table;
    listId_ = listId;
  }
  bool IsRouted() const { return table_ != nullptr; }

  // Opens the temporary file (a new name the first time).
  void Open() {
    // A file whose folder went away since (the host changed its working
    // folder) cannot be reopened: take a new name.
    if (name_[0] && !stream_) {
      stream_ = std::fopen(name_, "w+b");
      if (!stream_) name_[0] = 0;
    }
    if (!name_[0]) {
      // A working folder that cannot take files would loop for ever: give
      // up after a few names and stay without file (appends then stop at
      // two blocks).
      for (int attempt = 0; attempt < 16 && !stream_; ++attempt) {
        if (!MakeResultTempFileName(name_, sizeof name_)) break;
        stream_ = std::fopen(name_, "w+b");
      }
      if (!stream_) name_[0] = 0;
    }
  }

  int64_t Append(E value) {
    if (table_) {
      table_->listAppend(table_->handle, listId_, &value);
      return table_->listCount2(table_->handle, listId_);
    }
    if (!storage_) {
      storage_.reset(new E[2 * kBlock]);
      block_[0] = storage_.get();
      block_[1] = storage_.get() + kBlock;
    }
    if (!block_[0]) return -1;  // finished lists take no more elements
    block_[active_][fill_[active_]++] = value;
    if (fill_[active_] == kBlock) {
      active_ ^= 1;
      if (fill_[active_] == kBlock) {
        if (!stream_ || std::fwrite(block_[active_], sizeof(E), kBlock, stream_) != size_t(kBlock)) {
          // Without a file the oldest block cannot be kept: the list stops
          // growing rather than losing elements in the middle.
          active_ ^= 1;
          --fill_[active_];
          return -1;
        }
        onFile_ += kBlock;
        fill_[active_] = 0;
      }
    }
    return count_++;
  }

  E At(int64_t i) {
    if (table_) {
      const E* p = static_cast<const E*>(table_->listAt(table_->handle, listId_, i));
      return p ? *p : E(0);
    }
    if (i < 0 || i >= count_) {
      if (view_) return view_[0];
      return block_[0] ? block_[0][0] : E(0);
    }
    if (view_) return view_[i];
    if (i < onFile_) {
      if (!(page_ && i >= pageFirst_ && i < pageFirst_ + pageCount_) && !LoadPage(i)) return E(0);
      return page_[i - pageFirst_];
    }
    return *BlockElement(i);
  }

  E Last() {
    if (table_) {
      const E* p = static_cast<const E*>(table_->listLast(table_->handle, listId_));
      return p ? *p : E(0);
    }
    if (count_ == 0 || !block_[0]) return E(0);
    if (fill_[active_] > 0) return block_[active_][fill_[active_] - 1];
    return fill_[active_ ^ 1] > 0 ? block_[active_ ^ 1][fill_[active_ ^ 1] - 1] : E(0);
  }

  void SetAt(int64_t i, E value) {
    if (table_ || i < 0 || i >= count_) return;
    if (view_) {
      view_[i] = value;
    } else if (i < onFile_) {
      if (!stream_) return;
      std::fflush(stream_);
      const long position = std::ftell(stream_);
      std::fseek(stream_, long(i * int64_t(sizeof(E))), SEEK_SET);
      std::fwrite(&value, sizeof(E), 1, stream_);
      std::fflush(stream_);
      std::fseek(stream_, position, SEEK_SET);
      if (page_ && i >= pageFirst_ && i < pageFirst_ + pageCount_) page_[i - pageFirst_] = value;
    } else {
      *BlockElement(i) = value;
    }
  }

  void RemoveLast() {
    if (table_ || count_ == 0 || !block_[0]) return;
    if (fill_[active_] > 0) {
      --fill_[active_];
    } else if (fill_[active_ ^ 1] > 0) {
      active_ ^= 1;
      --fill_[active_];
    } else {
      return;  // the element is on file already: it stays
    }
    --count_;
  }

  // Makes the whole list readable at one address (Data).
  void Finish() {
    if (table_ || borrowed_ || (view_ && mapping_ >= 0) || !stream_) return;
    const int other = active_ ^ 1;
    if (fill_[other] > 0) std::fwrite(block_[other], sizeof(E), kBlock, stream_);
    if (fill_[active_] > 0) std::fwrite(block_[active_], sizeof(E), size_t(fill_[active_]), stream_);
    std::fflush(stream_);
    std::fseek(stream_, 0, SEEK_END);
    const long size = std::ftell(stream_);
    std::fclose(stream_);
    stream_ = nullptr;
    int fd = -1;
    for (int attempt = 0; attempt < 4 && fd < 0; ++attempt) {
      fd = ::open(name_, O_RDWR);
      if (fd < 0 && attempt < 3) ::usleep(120000);
    }
    if (fd < 0) return;
    mapping_ = fd;
    if (size > 0) {
      void* view = ::mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
      if (view != MAP_FAILED) {
        view_ = static_cast<E*>(view);
        viewBytes_ = size_t(size);
      }
    }
    storage_.reset();
    block_[0] = block_[1] = nullptr;
    page_.reset();
    pageFirst_ = pageCount_ = 0;
  }

  E* Data() {
    if (table_) return reinterpret_cast<E*>(table_->nothing(table_->handle));
    Finish();
    return view_;
  }

  int64_t Count() const { return table_ ? table_->listCount(table_->handle, listId_) : count_; }

  void Reset() {
    if (table_) {
      table_->listClearChecked(table_->handle, listId_);
      return;
    }
    fill_[0] = fill_[1] = 0;
    onFile_ = count_ = 0;
    active_ = 0;
    pageFirst_ = pageCount_ = 0;
    if (stream_) {
      std::fseek(stream_, 0, SEEK_SET);
      std::fputc(0, stream_);
      std::fseek(stream_, 0, SEEK_SET);
    }
    Unmap();
    // A finished list gets its blocks back and reopens its file for writing.
    if (!storage_) {
      storage_.reset(new E[2 * kBlock]);
      block_[0] = storage_.get();
      block_[1] = storage_.get() + kBlock;
    }
    Open();
  }

  void Unmap() {
    if (!borrowed_) {
      if (view_) ::munmap(view_, viewBytes_);
      if (mapping_ >= 0) ::close(mapping_);
      mapping_ = -1;
    }
    view_ = nullptr;
    viewBytes_ = 0;
  }

  void Release() {
    if (table_) {
      table_->listClear(table_->handle, listId_);
      return;
    }
    if (borrowed_) {
      view_ = nullptr;
      count_ = 0;
      return;
    }
    storage_.reset();
    block_[0] = block_[1] = nullptr;
    page_.reset();
    pageFirst_ = pageCount_ = 0;
    Unmap();
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (name_[0]) std::remove(name_);
    name_[0] = 0;
    fill_[0] = fill_[1] = 0;
    onFile_ = count_ = 0;
    active_ = 0;
  }

  // A second decoder object reads the finished results of another list: the
  // view stays the other list's, this one never unmaps or deletes it.
  void BorrowView(E* view, int64_t count) {
    borrowed_ = true;
    view_ = view;
    count_ = count;
  }

  // False only when the file behind the finished results was removed or cut
  // short underneath the mapping (reading it would fault).
  bool IsMappingValid() {
    if (table_ || count_ == 0) return true;  // a routed list lives in the host
    if (!Data() || borrowed_ || mapping_ < 0) return true;
    struct stat info;
    if (::fstat(mapping_, &info) != 0) return true;
    return info.st_nlink > 0 && uint64_t(info.st_size) >= uint64_t(count_) * sizeof(E);
  }

  const char* FileName() const { return name_; }
  int64_t OnFile() const { return onFile_; }

 private:
  E* BlockElement(int64_t i) {
    const int64_t k = count_ - i;
    if (k <= fill_[active_]) return &block_[active_][fill_[active_] - k];
    return &block_[active_ ^ 1][fill_[active_ ^ 1] + fill_[active_] - k];
  }

  bool LoadPage(int64_t i) {
    if (!stream_) return false;
    if (!page_) {
      page_.reset(new E[kPage]);
      pageFirst_ = pageCount_ = 0;
    }
    const int64_t first = (i / kPage) * kPage;
    const int64_t remaining = onFile_ - first;
    if (remaining <= 0) return false;
    std::fflush(stream_);
    const long position = std::ftell(stream_);
    std::fseek(stream_, long(first * int64_t(sizeof(E))), SEEK_SET);
    const size_t read =
        std::fread(page_.get(), sizeof(E), size_t(remaining < kPage ? remaining : kPage), stream_);
    std::fseek(stream_, position, SEEK_SET);
    if (read == 0) return false;
    pageFirst_ = first;
    pageCount_ = int64_t(read);
    return true;
  }

  std::unique_ptr<E[]> storage_;
  E* block_[2] = {nullptr, nullptr};
  int64_t fill_[2] = {0, 0};
  int64_t onFile_ = 0;
  int64_t count_ = 0;
  int active_ = 0;
  FILE* stream_ = nullptr;
  char name_[260] = {};
  int mapping_ = -1;
  E* view_ = nullptr;
  size_t viewBytes_ = 0;
  std::unique_ptr<E[]> page_;
  int64_t pageFirst_ = 0;
  int64_t pageCount_ = 0;
  PluginCallbackTable* table_ = nullptr;
  int32_t listId_ = 0;
  bool borrowed_ = false;
};

using cResultList32 = cResultList<uint32_t>;
using cResultList64 = cResultList<int64_t>;
using cResultListF64 = cResultList<double>;
