#pragma once

#include <QFile>
#include <QString>
#include <memory>

// The host's copy of one result array of a decode: in memory when it fits
// in the available physical memory, else written to the handler's
// temporary file and mapped read-only.
class DecodeResultCopy {
 public:
  explicit DecodeResultCopy(const QString& fileName = QString()) : fileName_(fileName) {}
  ~DecodeResultCopy() { Release(); }

  void SetFileName(const QString& name) { fileName_ = name; }
  QString fileName() const { return fileName_; }

  // Null when neither memory nor the file could hold the copy.
  const void* Copy(const void* source, qint64 bytes);
  // Frees or unmaps the copy and leaves the file empty (the name stays
  // reserved).
  void Release();

  const void* data() const { return memory_ ? static_cast<const void*>(memory_.get()) : view_; }
  bool isMapped() const { return view_ != nullptr; }

  // Bytes of physical memory a copy may take; tests lower it.
  static qint64 AvailableMemory();
  static void SetAvailableMemoryOverride(qint64 bytes);

 private:
  QString fileName_;
  std::unique_ptr<char[]> memory_;
  QFile file_;
  uchar* view_ = nullptr;
};
