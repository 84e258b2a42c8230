#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../../ZqDataMng64/FwPackSettings.h"

// Writes firmware pack files that the pack reader opens: the current format
// (2000, enciphered entry table) for the stand-in packs, and the older
// record format for tests of the reader. Images and demonstration captures
// are stored zlib-compressed.
class FwPackWriter {
 public:
  struct Entry {
    uint32_t uniqueId = 0;
    std::string name;  // at most 16 bytes are stored
    uint8_t type = 0;  // the connect mode the entry belongs to
    std::vector<uint8_t> image;
    std::vector<uint8_t> demo;
    // Older format only.
    uint32_t triggerMasks[8] = {};
    std::vector<uint32_t> normalRates;
    std::string normalChModes;
    std::vector<uint32_t> triggerRates;
    std::string triggerChModes;
  };

  explicit FwPackWriter(const fwpack::CipherSettings& settings = fwpack::cipherSettings());

  void add(Entry entry) { entries_.push_back(std::move(entry)); }
  const std::vector<Entry>& entries() const { return entries_; }

  // Writes format 2000 to path (replacing it through a temporary file, so a
  // reader never sees half a pack). False with errorText on failure.
  bool writeCurrent(const std::string& path, std::string* errorText = nullptr) const;
  // Writes the older format of the given version (1002 to 1999); needs at
  // least two entries, since record 1 carries the pack header.
  bool writeLegacy(const std::string& path, uint32_t version, std::string* errorText = nullptr) const;

 private:
  fwpack::CipherSettings settings_;
  std::vector<Entry> entries_;
};
