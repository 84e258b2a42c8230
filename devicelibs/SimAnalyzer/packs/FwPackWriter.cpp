#include "FwPackWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "../../ZqDataMng64/FwPackCipher.h"
#include "../../ZqDataMng64/FwPackLayout.h"

namespace {

using namespace fwpack;

std::vector<uint8_t> compress(const std::vector<uint8_t>& data) {
  if (data.empty()) return {};
  uLongf size = ::compressBound(data.size());
  std::vector<uint8_t> out(size);
  if (::compress2(out.data(), &size, data.data(), data.size(), Z_BEST_COMPRESSION) != Z_OK) return {};
  out.resize(size);
  return out;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* errorText) {
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      if (errorText) *errorText = "cannot write " + temporary;
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    if (errorText) *errorText = "cannot replace " + path;
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

void append(std::vector<uint8_t>& out, const std::vector<uint8_t>& data) {
  out.insert(out.end(), data.begin(), data.end());
}

}  // namespace

FwPackWriter::FwPackWriter(const CipherSettings& settings) : settings_(settings) {}

bool FwPackWriter::writeCurrent(const std::string& path, std::string* errorText) const {
  const size_t tableEnd = current::kTableOffset + entries_.size() * current::kEntrySize;
  std::vector<uint8_t> file(tableEnd, 0);
  writeU32(&file[kFormatOffset], kCurrentFormat);
  writeU32(&file[current::kCountAOffset], static_cast<uint32_t>(entries_.size()));
  writeU32(&file[current::kEntryCountOffset], static_cast<uint32_t>(entries_.size()));
  std::vector<uint8_t> table(entries_.size() * current::kEntrySize, 0);
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    uint8_t* r = &table[i * current::kEntrySize];
    const auto image = compress(e.image);
    const auto demo = compress(e.demo);
    writeU32(r + current::kUniqueId, e.uniqueId);
    writeU32(r + current::kImageOffset, static_cast<uint32_t>(file.size()));
    writeU32(r + current::kImageSize, static_cast<uint32_t>(e.image.size()));
    writeU32(r + current::kImageStoredSize, static_cast<uint32_t>(image.size()));
    append(file, image);
    writeU32(r + current::kDemoOffset, static_cast<uint32_t>(file.size()));
    writeU32(r + current::kDemoSize, static_cast<uint32_t>(e.demo.size()));
    writeU32(r + current::kDemoStoredSize, static_cast<uint32_t>(demo.size()));
    append(file, demo);
    std::memcpy(r + current::kName, e.name.data(), std::min(e.name.size(), current::kNameSize));
    r[current::kType] = e.type;
  }
  fwpack::FwPackCipher cipher(settings_.key, settings_.counter);
  if (!cipher.apply(table.data(), table.size())) {
    if (errorText) *errorText = "cipher failed";
    return false;
  }
  std::copy(table.begin(), table.end(), file.begin() + current::kTableOffset);
  return writeFile(path, file, errorText);
}

bool FwPackWriter::writeLegacy(const std::string& path, uint32_t version, std::string* errorText) const {
  if (entries_.size() < 2 || version < kLegacyFormatFirst || version > kLegacyFormatLast) {
    if (errorText) *errorText = "the older format needs two entries and a version from 1002 to 1999";
    return false;
  }
  std::vector<uint8_t> file(entries_.size() * legacy::kRecordSize, 0);
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    uint8_t* r = &file[i * legacy::kRecordSize];
    const auto image = compress(e.image);
    const auto demo = compress(e.demo);
    writeU32(r + legacy::kCheckValue, 2000);
    writeU32(r + legacy::kVersion, version);
    writeU32(r + legacy::kCountA, static_cast<uint32_t>(entries_.size()));
    writeU32(r + legacy::kUniqueId, e.uniqueId);
    uint8_t* name = r + legacy::kName;
    const size_t length = std::min(e.name.size(), legacy::kNameSize);
    if (version >= legacy::kMaskedNameVersion) {
      std::memset(name, settings_.nameMask, legacy::kNameSize);
      for (size_t k = 0; k < length; ++k) name[k] = uint8_t(e.name[k]) ^ settings_.nameMask;
    } else if (length > 0 && length < legacy::kNameSize) {
      // Chain scrambling: the last stored byte is a free seed; each stored
      // byte is the name character XOR the stored byte before it.
      uint8_t seed = 0x5C;
      for (;; ++seed) {
        uint8_t previous = seed;
        bool usable = seed != 0;
        for (size_t k = 0; k < length && usable; ++k) {
          name[k] = uint8_t(e.name[k]) ^ previous;
          previous = name[k];
          usable = name[k] != 0;
        }
        if (usable) break;
      }
      name[length] = seed;
    }
    writeU32(r + legacy::kImageStart, 0);
    writeU32(r + legacy::kImageEnd, static_cast<uint32_t>(e.image.size()));
    writeU32(r + legacy::kDemoSize, static_cast<uint32_t>(e.demo.size()));
    writeU32(r + legacy::kImageStoredSize, static_cast<uint32_t>(image.size()));
    writeU32(r + legacy::kDemoStoredSize, static_cast<uint32_t>(demo.size()));
    r[legacy::kType] = e.type;
    for (size_t k = 0; k < legacy::kTrigMaskCount; ++k)
      writeU32(r + legacy::kTrigMasks + 4 * k, e.triggerMasks[k]);
    for (size_t k = 0; k < e.normalRates.size() && k < 31; ++k)
      writeU32(r + legacy::kNormalRates + 4 * k, e.normalRates[k]);
    for (size_t k = 0; k < e.triggerRates.size() && k < 31; ++k)
      writeU32(r + legacy::kTrigRates + 4 * k, e.triggerRates[k]);
    std::memcpy(r + legacy::kNormalChModes, e.normalChModes.data(),
                std::min<size_t>(e.normalChModes.size(), 31));
    std::memcpy(r + legacy::kTrigChModes, e.triggerChModes.data(),
                std::min<size_t>(e.triggerChModes.size(), 31));
    append(file, image);
    append(file, demo);
  }
  return writeFile(path, file, errorText);
}
