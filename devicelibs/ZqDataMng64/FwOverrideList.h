#pragma once

#include <cstdint>
#include <map>
#include <string>

// The firmware override list: a text file of "id, path" lines with which an
// engineer replaces single pack images by files on disk, and the log that
// records every lookup. The list is trusted only when it is a regular file
// owned by the user running the program and writable by no one else: it
// decides which bytes go into an FPGA.
class FwOverrideList {
 public:
  FwOverrideList(std::string listPath, std::string logPath);

  // Size of the replacement image for id; false (size 0) when there is none.
  // Logs every lookup once the list file exists.
  bool GetExternalFwSize(uint32_t id, uint32_t* size);

  // Reads the replacement image for id into buffer, which holds capacity
  // bytes. False (size 0) when there is none, when it cannot be read whole,
  // or when it no longer fits: a file that grew after its size was reported
  // is refused, never written past the caller's buffer.
  bool GetExternalFw(uint32_t id, uint8_t* buffer, uint32_t capacity, uint32_t* size);

  // Appends "dd/mm/yyyy hh:mm:ss message" to the log (truncate: start the
  // log afresh). A log that cannot be opened is skipped.
  void WriteLog(const std::string& message, bool truncate = false) const;

  const std::map<uint32_t, std::string>& entries() const { return entries_; }

 private:
  // Re-reads the list file; false when there is no usable list.
  bool Rebuild();

  std::string listPath_;
  std::string logPath_;
  std::map<uint32_t, std::string> entries_;
};
