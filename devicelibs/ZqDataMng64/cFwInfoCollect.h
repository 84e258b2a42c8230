#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FwOverrideList.h"
#include "FwPackLayout.h"
#include "FwPackSettings.h"

// The firmware pack reader: opens one pack file (the older record format or
// the enciphered format 2000), looks its entries up by index and unique
// firmware id, and serves each image and demonstration capture inflated.
// An image listed in the override list replaces the pack's own. Every
// count, offset and size read from a pack is checked against the file and
// the caller's buffer before it is used.
class cFwInfoCollect {
 public:
  // settings: the cipher values; overrideList: where replacement images
  // are listed (the defaults come from FwPackSettings.h).
  cFwInfoCollect(const fwpack::CipherSettings& settings, std::unique_ptr<FwOverrideList> overrideList);
  ~cFwInfoCollect();
  cFwInfoCollect(const cFwInfoCollect&) = delete;
  cFwInfoCollect& operator=(const cFwInfoCollect&) = delete;

  // Opens name as given when it is an absolute path, else from the
  // program's folder, else from the folder of this library. Never from the
  // current directory. Null means "LAFwPack.bin".
  int Init(const char* name);
  int Close();

  int GetModeNum() const;
  int GetIndex(uint32_t id) const;
  uint32_t GetUniqueID(int index) const;
  int GetName(int index, char* out) const;
  int GetType(int index) const;
  int GetCodeSize(int index);
  int GetCode(int index, uint8_t* out);
  int GetDemoSize(int index) const;
  int GetDemoData(int index, uint8_t* out) const;
  int GetNomalFreq(int index, uint32_t* out) const;
  int GetNomalFreqSize(int index) const;
  int GetNomalChMode(int index, char* out) const;
  int GetNomalChModeSize(int index) const;
  int GetTrFreq(int index, uint32_t* out) const;
  int GetTrFreqSize(int index) const;
  int GetTrChMode(int index, char* out) const;
  int GetTrChModeSize(int index) const;
  int GetTrigList(int index, const char** out) const;
  int GetTrigListSize(int index) const;
  int GetFWFileFullPath(char* out) const;

  bool isOpen() const { return open_; }
  const std::string& packPath() const { return packPath_; }

 private:
  using Record = std::array<uint8_t, fwpack::legacy::kRecordSize>;
  using Entry = std::array<uint8_t, fwpack::current::kEntrySize>;

  bool OpenFile(const std::string& path);
  bool LoadCurrentTable();
  bool ReadRecord(int index, Record* record) const;
  const Entry* EntryAt(int index) const;
  bool IsLegacy() const { return format_ != fwpack::kCurrentFormat; }
  uint32_t UniqueIdOf(int index) const;
  uint32_t PackImageSize(int index) const;
  // Reads stored bytes at offset and inflates them into exactly size bytes of
  // out (capacity out.size()); returns the inflated count or 0.
  int ReadInflated(uint64_t offset, uint64_t storedBytes, uint32_t size, uint8_t* out) const;
  int LegacyImage(int index, uint8_t* out, uint32_t capacity) const;
  int LegacyDemo(int index, uint8_t* out) const;
  int LegacyList(int index, size_t field, uint32_t* out) const;
  int LegacyText(int index, size_t field, char* out) const;

  fwpack::CipherSettings settings_;
  std::unique_ptr<FwOverrideList> overrides_;
  int countA_ = 0;
  uint32_t format_ = 0;
  uint32_t version_ = 0;
  std::string packPath_;
  int entryCount_ = 0;
  std::map<uint32_t, int> idIndex_;
  std::map<int, std::unique_ptr<Entry>> entries_;
  // Image sizes last reported per entry: FW_GetCode never writes more,
  // since its caller sized the buffer from FW_GetCodeSize.
  std::map<int, uint32_t> reportedCodeSize_;
  bool open_ = false;
  int packFile_ = -1;
};
