#include "SpiNandReport.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "CColorPicker.h"
#include "SpiNandAnalysis.h"
#include "SpiNandSettings.h"
#include "SpiNandValueText.h"
#include "cRptWriter.h"

using namespace spinand;

namespace {

enum Column { kColOpCode = 0, kColAddress = 1, kColDummy = 2, kColD0 = 3, kColAscii = 11, kColMemo = 12 };
enum Slot {
  kSlotOpCode = 0,
  kSlotAddress,
  kSlotDummy,
  kSlotDataIn,
  kSlotDataOut,
  kSlotMemo,
  kSlot6,
  kSlot7,
  kSlotNote
};

const char* const kTitles[13] = {"Op Code", "Address", "Dummy", "D0", "D1",    "D2",  "D3",
                                 "D4",      "D5",      "D6",    "D7", "ASCII", "Memo"};

bool AbortRequested(const _PLUGINCFG* cfg) { return cfg->abortFlag && *cfg->abortFlag != 0; }

bool IsData(int kind) {
  return kind == SpiNandAnalysis::kData || kind == SpiNandAnalysis::kExtraData ||
         kind == SpiNandAnalysis::kStreamData;
}

char AsciiOf(uint32_t byte) { return byte >= 0x20 && byte <= 0x7E ? char(byte) : '.'; }

}  // namespace

SpiNandReport::SpiNandReport(_PLUGINCFG* cfg, cResultList32& words, cResultList64& times, cRptWriter& writer)
    : cfg_(cfg), words_(words), times_(times), writer_(writer) {}

SpiNandReport::Item SpiNandReport::ItemAt(int64_t index) {
  const uint32_t word = words_.At(index);
  return {int(word & 0xFF), int((word >> 8) & 0xFF), int((word >> 16) & 0xFF), words_.At(index + 1),
          times_.At(index)};
}

std::string SpiNandReport::Format(uint32_t value, int bits) const { return ValueText(cfg_, value, bits); }

std::string SpiNandReport::Duration(int64_t from, int64_t to) const {
  return DurationText(to - from, cfg_->sampleRate);
}

void SpiNandReport::WriteHeader() {
  for (int column = 0; column < 13; ++column) writer_.SetColumnTitle(column, kTitles[column]);
  auto slot = [&](int index, int colour) {
    writer_.SetColor(index, CColorPicker::TextColor(colour), CColorPicker::BackColor(colour));
  };
  slot(kSlotOpCode, ColourIndex(cfg_, kClrOpCode));
  slot(kSlotAddress, ColourIndex(cfg_, kClrAddress));
  slot(kSlotDummy, ColourIndex(cfg_, kClrDummy));
  slot(kSlotDataIn, ColourIndex(cfg_, kClrDataIn));
  slot(kSlotDataOut, ColourIndex(cfg_, kClrDataOut));
  writer_.SetColor(kSlotMemo, CColorPicker::BackColor(15), CColorPicker::TextColor(15));
  slot(kSlot6, 11);
  slot(kSlot7, 14);
  writer_.SetColor(kSlotNote, CColorPicker::BackColor(15), CColorPicker::BackColor(2));
  writer_.WriteHeader();
}

void SpiNandReport::DefaultSlots() {
  writer_.SetColumnColor(kColOpCode, kSlotOpCode);
  writer_.SetColumnColor(kColAddress, kSlotAddress);
  writer_.SetColumnColor(kColDummy, kSlotDummy);
  for (int column = kColD0; column <= kColAscii; ++column) writer_.SetColumnColor(column, kSlotDataOut);
  writer_.SetColumnColor(kColMemo, kSlotMemo);
}

void SpiNandReport::NewRow(int64_t time) {
  writer_.SetTimestamp(time);
  lastRowTime_ = time;
}

void SpiNandReport::FlushRow() {
  if (dataCells_ > 0) writer_.SetColumnName(kColAscii, ascii_.c_str());
  writer_.WriteRow();
  ascii_.clear();
  dataCells_ = 0;
}

void SpiNandReport::CloseRun(int64_t time, bool writeRow) {
  char memo[128];
  std::snprintf(memo, sizeof memo, "Duration: %s (Repeat: %d Times)", Duration(runStart_, time).c_str(),
                runCount_ + 1);
  writer_.SetColumnName(kColMemo, memo);
  writer_.SetColumnColor(kColMemo, kSlotNote);
  runCount_ = 0;
  if (!writeRow) return;
  FlushRow();
  DefaultSlots();
  NewRow(time);
}

void SpiNandReport::PageMemo() {
  const std::string memo = "Page Addr: " + Format(uint32_t(pageBase_ / pageMain_), 24);
  writer_.SetColumnName(kColMemo, memo.c_str());
}

std::string SpiNandReport::AddressCellText(int64_t address) const {
  const SpiNandCommand& r = cursor_.Row(row_);
  if (physical_) return ValueText64(cfg_, uint64_t(address), 48);
  if (r.split) return Format(uint32_t(address), 12);
  if (r.addressBytes > 0) return Format(uint32_t(address), 8 * r.addressBytes);
  return Format(uint32_t(address), 32);
}

void SpiNandReport::Write() {
  WriteHeader();
  DefaultSlots();
  cursor_.SelectDevice(VendorIndex(cfg_), DeviceIndex(cfg_));
  cursor_.SetReadMode(StartReadMode(cfg_));
  pageMain_ = cursor_.MainAreaSize() ? cursor_.MainAreaSize() : 2048;
  wrapSize_ = cursor_.MainAreaSize();
  collapse_ = (OptionWord(cfg_) & kNoCollapseBit) == 0;

  const int64_t entries = times_.Count();
  const int64_t step = std::max<int64_t>(1, 4 * (entries / 1000));
  for (int64_t i = 0; i < entries - 2; i += 2) {
    if (AbortRequested(cfg_)) break;
    cfg_->progress = int32_t(std::min<int64_t>(1000, 750 + i / step));
    const Item item = ItemAt(i);
    if (item.mode != cursor_.ReadMode()) cursor_.SetReadMode(item.mode);
    row_ = item.row;
    if (item.kind != SpiNandAnalysis::kData && item.kind != SpiNandAnalysis::kExtraData && runCount_ > 0)
      CloseRun(item.time, false);
    switch (item.kind) {
      case SpiNandAnalysis::kOpcode:
        OnOpcode(item, i, entries);
        break;
      case SpiNandAnalysis::kAddress:
        OnAddress(item);
        break;
      case SpiNandAnalysis::kDummy:
        dummy_ += Format(item.value, 8);
        writer_.SetColumnName(kColDummy, dummy_.c_str());
        break;
      case SpiNandAnalysis::kData:
      case SpiNandAnalysis::kExtraData:
      case SpiNandAnalysis::kStreamData:
        OnData(item);
        break;
      case SpiNandAnalysis::kPair:
        OnPair(item);
        break;
      default:
        break;
    }
    previousKind_ = item.kind;
  }
  FlushRow();

  for (const auto& entry : summary_) {
    NewRow(lastRowTime_);
    DefaultSlots();
    char memo[200];
    std::snprintf(memo, sizeof memo, "%s: x%d", entry.second.first.c_str(), entry.second.second);
    writer_.SetColumnName(kColMemo, memo);
    writer_.WriteRow();
  }
}

void SpiNandReport::OnOpcode(const Item& item, int64_t& index, int64_t entries) {
  const SpiNandCommand& r = cursor_.Row(item.row);
  dummy_.clear();
  FlushRow();
  DefaultSlots();
  NewRow(item.time);
  const std::string text = std::string(r.name ? r.name : "") + "(" + Format(item.value, 8) + ")";
  writer_.SetColumnName(kColOpCode, text.c_str());
  auto& counted = summary_[int(item.value & 0xFF)];
  if (counted.second == 0) counted.first = text;
  ++counted.second;

  tracking_ = (r.flags & kCol) != 0;
  showPage_ = tracking_ && !(r.flags & kLoad);
  physical_ = showPage_ && (OptionWord(cfg_) & kPhysicalBit) != 0;
  if (cursor_.ReadMode() == 0) {
    columnLimit_ = INT_MAX;
  } else if (r.addressBytes == 0) {
    columnLimit_ = cursor_.MainAreaSize();
  } else {
    columnLimit_ = std::min<int64_t>((INT64_C(1) << (8 * r.addressBytes)) - 1, cursor_.MainAreaSize());
  }
  if (tracking_ && r.addressBytes == 0) {
    address_ = rowAddress_ = pageBase_;
    writer_.SetColumnName(kColAddress, ValueText64(cfg_, uint64_t(pageBase_), 48).c_str());
  }
  if ((r.flags & kMerge) && index + 5 < entries - 2 && MergeLookAhead(item, index, entries)) {
    // merged: the walk goes on after the last merged access
  } else if (r.flags & kVar) {
    VariantMemo(index, entries);
  }
  if (r.flags & kNext) pageBase_ += pageMain_;
}

void SpiNandReport::OnAddress(const Item& item) {
  const SpiNandCommand& r = cursor_.Row(item.row);
  const uint32_t v = item.value;
  std::string cell;
  if (r.split) {
    address_ = rowAddress_ = -1;
    for (const SpiNandSplitField& field : r.split->fields) {
      const uint32_t part = (v >> field.shift) & ((1u << field.bits) - 1);
      if (field.kind == 1) {
        if (physical_) {
          address_ = rowAddress_ = int64_t(part) + pageBase_;
          cell = ValueText64(cfg_, uint64_t(address_), 48);
        } else {
          address_ = rowAddress_ = part;
          cell = Format(part, 12);
        }
      } else {
        wrapSize_ = WrapSize(cursor_.PageSize(), int(part));
      }
    }
  } else {
    const SpiNandFeatureRegister* reg = (r.flags & kFeat) ? cursor_.FeatureRegister(v) : nullptr;
    if (reg)
      cell = Format(v, 8 * r.addressBytes) + "(" + reg->name + ")";
    else if (physical_)
      cell = ValueText64(cfg_, uint64_t(pageBase_ + v), 48);
    else
      cell = Format(v, 8 * r.addressBytes);
    if (r.flags & kRow) {
      address_ = 0;
      pageBase_ = rowAddress_ = int64_t(v) * pageMain_;
    } else {
      address_ = rowAddress_ = physical_ ? int64_t(v) + pageBase_ : int64_t(v);
    }
  }
  writer_.SetColumnName(kColAddress, cell.c_str());
  if ((r.flags & kCol) && !(r.flags & kLoad)) {
    PageMemo();
    showPage_ = false;
  }
}

void SpiNandReport::OnData(const Item& item) {
  const SpiNandCommand& r = cursor_.Row(item.row);
  if (showPage_) {
    PageMemo();
    showPage_ = false;
  }
  if (dataCells_ == 8) {
    FlushRow();
    NewRow(item.time);
    writer_.SetColumnColor(kColMemo, kSlotMemo);
    if (tracking_) {
      // The limit is on the column: a physical address carries the page
      // base as well and would otherwise never move on.
      const int64_t column = physical_ ? address_ - pageBase_ : address_;
      if (column < columnLimit_) address_ += 8;
      if (address_ - rowAddress_ >= wrapSize_ && item.kind != SpiNandAnalysis::kStreamData) {
        address_ = rowAddress_;
        const int page = cursor_.PageSize();
        const int main = page >= 4096 ? 4096 : page >= 2048 ? 2048 : page >= 1024 ? 1024 : 2048;
        char memo[160];
        std::snprintf(memo, sizeof memo, "Page size (%d+%d byte) exceeded, address warped back to page begin",
                      main, page - main);
        writer_.SetColumnName(kColMemo, memo);
        writer_.SetColumnColor(kColMemo, kSlotNote);
      }
      writer_.SetColumnName(kColAddress, AddressCellText(address_).c_str());
    }
  }
  if (r.flags & kFeat) cursor_.ApplyFeatureFields(uint32_t(rowAddress_), uint8_t(item.value));
  if (collapse_ && r.dataCount == 1 && item.kind == SpiNandAnalysis::kExtraData && IsData(previousKind_) &&
      item.value == previousData_ && r.direction == previousDirection_) {
    if (runCount_ == 0) runStart_ = item.time;
    ++runCount_;
  } else {
    if (runCount_ > 0) CloseRun(item.time, true);
    const int slot = r.direction == 1 ? kSlotDataOut : kSlotDataIn;
    for (int column = kColD0; column <= kColAscii; ++column) writer_.SetColumnColor(column, slot);
    writer_.SetColumnName(kColD0 + dataCells_, Format(item.value, 8).c_str());
    ascii_ += AsciiOf(item.value & 0xFF);
    ++dataCells_;
  }
  previousData_ = item.value;
  previousDirection_ = r.direction;
}

void SpiNandReport::OnPair(const Item& item) {
  if (dataCells_ == 8) {
    FlushRow();
    NewRow(item.time);
  }
  const std::string cell = Format(item.value >> 8, 8) + "/" + Format(item.value & 0xFF, 8);
  writer_.SetColumnName(kColD0 + dataCells_, cell.c_str());
  ascii_ += AsciiOf(item.value & 0xFF);
  ++dataCells_;
}

bool SpiNandReport::MergeLookAhead(const Item& item, int64_t& index, int64_t entries) {
  const int64_t last = entries - 2;
  const Item address = ItemAt(index + 2);
  const Item data = ItemAt(index + 4);
  if (address.kind != SpiNandAnalysis::kAddress) return false;
  if (data.kind != SpiNandAnalysis::kData && data.kind != SpiNandAnalysis::kExtraData) return false;
  if (index + 6 >= last) return false;
  // Only whole accesses merge: an access is counted when its closing end
  // item is reached with every opcode, address and data item equal.
  int merged = 0;
  int64_t resume = -1;
  bool inFollowing = false;
  bool sawData = false;
  int64_t j = index + 6;
  for (; j < last; j += 2) {
    const Item it = ItemAt(j);
    if (it.kind == SpiNandAnalysis::kOpcode) {
      if (it.value != item.value) break;
      inFollowing = true;
      sawData = false;
    } else if (it.kind == SpiNandAnalysis::kAddress) {
      if (it.value != address.value) break;
    } else if (it.kind == SpiNandAnalysis::kData || it.kind == SpiNandAnalysis::kExtraData) {
      if (it.value != data.value) break;
      sawData = true;
    } else if (it.kind == SpiNandAnalysis::kEnd && inFollowing) {
      if (sawData) {
        ++merged;
        resume = j + 2;
      }
      inFollowing = false;
    }
  }
  if (merged == 0) return false;
  const int64_t stop = times_.At(std::min(j, entries - 1));
  char memo[128];
  std::snprintf(memo, sizeof memo, "Duration: %s (Repeat: %d Times)", Duration(item.time, stop).c_str(),
                merged);
  writer_.SetColumnName(kColMemo, memo);
  writer_.SetColumnColor(kColMemo, kSlotNote);
  const SpiNandCommand& r = cursor_.Row(item.row);
  const SpiNandFeatureRegister* reg = (r.flags & kFeat) ? cursor_.FeatureRegister(address.value) : nullptr;
  std::string cell = Format(address.value, 8 * r.addressBytes);
  if (reg) cell += std::string("(") + reg->name + ")";
  writer_.SetColumnName(kColAddress, cell.c_str());
  writer_.SetColumnName(kColD0, Format(data.value, 8).c_str());
  if (r.flags & kFeat) cursor_.ApplyFeatureFields(address.value, uint8_t(data.value));
  previousKind_ = SpiNandAnalysis::kEnd;
  index = resume - 2;  // the walk adds 2
  return true;
}

void SpiNandReport::VariantMemo(int64_t index, int64_t entries) {
  const SpiNandDevice* device = cursor_.Device();
  if (!device || !device->variants) return;
  // The sub-command is told by the first four bytes after the opcode, in
  // bus order: address bytes first (most significant first), then dummy
  // and data bytes.
  uint8_t bytes[4] = {};
  int count = 0;
  for (int64_t j = index + 2; j < entries - 2 && count < 4; j += 2) {
    const Item it = ItemAt(j);
    if (it.kind == SpiNandAnalysis::kEnd || it.kind == SpiNandAnalysis::kOpcode) break;
    if (it.kind == SpiNandAnalysis::kAddress) {
      const int n = std::max<int>(1, cursor_.Row(it.row).addressBytes);
      for (int k = n - 1; k >= 0 && count < 4; --k) bytes[count++] = uint8_t(it.value >> (8 * k));
    } else {
      bytes[count++] = uint8_t(it.value);
    }
  }
  if (count < 4) return;
  for (int v = 0; v < kVariantCount; ++v) {
    const SpiNandVariant& variant = device->variants[v];
    bool match = true;
    for (int k = 0; k < 4 && match; ++k) match = (bytes[k] & variant.mask[k]) == variant.expected[k];
    if (match) {
      writer_.SetColumnName(kColMemo, variant.name);
      return;
    }
  }
}
