#include "SimFpga.h"

#include "SimFpgaImage.h"

namespace simanalyzer {
namespace {

uint8_t reverseBits(uint8_t b) {
  b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
  return static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

}  // namespace

void SimFpga::startConfiguration(int groupWords) {
  state_ = State::Configuring;
  groupWords_ = groupWords;
  wordsInGroup_ = 0;
  expectDuplicate_ = false;
  sawFiller_ = false;
  pending_.clear();
  image_.clear();
  imageValid_ = false;
  refusal_.clear();
  rawExpected_ = 0;
}

void SimFpga::refuse(const std::string& why) {
  if (refusal_.empty()) refusal_ = why;
  state_ = State::Failed;
}

void SimFpga::tryComplete() {
  if (imageValid_) return;
  const size_t total = SimFpgaImage::announcedLength(image_.data(), image_.size());
  if (image_.size() >= SimFpgaImage::kHeaderSize && total == 0) {
    refuse("not an FPGA image of this analyzer (bad header)");
    return;
  }
  if (total == 0 || image_.size() < total) return;
  std::string why;
  if (forceFail_) {
    refuse("FPGA load failure injected");
  } else if (!SimFpgaImage::check(image_.data(), image_.size(), modelCode_, &why)) {
    refuse(why);
  } else {
    imageValid_ = true;
  }
}

void SimFpga::feedConverted(const uint8_t* data, size_t size) {
  if (state_ != State::Configuring) return;
  pending_.insert(pending_.end(), data, data + size);
  size_t pos = 0;
  for (; pos + 4 <= pending_.size() && state_ == State::Configuring; pos += 4) {
    const uint32_t word =
        static_cast<uint32_t>(pending_[pos]) | static_cast<uint32_t>(pending_[pos + 1]) << 8 |
        static_cast<uint32_t>(pending_[pos + 2]) << 16 | static_cast<uint32_t>(pending_[pos + 3]) << 24;
    if (word == 0x01010101u) {
      sawFiller_ = true;
      continue;
    }
    if (sawFiller_) {
      refuse("data after the filler bytes");
      break;
    }
    if (expectDuplicate_) {
      if (word != (lastWord_ | 0x10000u)) {
        refuse("missing or wrong repeated word in the configuration stream");
        break;
      }
      expectDuplicate_ = false;
      continue;
    }
    if (word & 0xFFFF0000u) {
      refuse("unexpected high bits in a configuration word");
      break;
    }
    image_.push_back(reverseBits(static_cast<uint8_t>(word >> 8)));
    image_.push_back(reverseBits(static_cast<uint8_t>(word)));
    lastWord_ = word;
    if (++wordsInGroup_ == groupWords_) {
      wordsInGroup_ = 0;
      expectDuplicate_ = true;
    }
    tryComplete();
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pos));
}

void SimFpga::finishConfiguration() {
  if (state_ != State::Configuring) return;
  if (imageValid_) {
    state_ = State::Running;
  } else {
    if (refusal_.empty())
      refusal_ = image_.empty() ? "no configuration data" : "configuration data incomplete";
    state_ = State::Failed;
  }
}

void SimFpga::announceRaw(uint32_t length) {
  startConfiguration(0);
  rawExpected_ = length;
  rawReceived_ = 0;
}

void SimFpga::feedRaw(const uint8_t* data, size_t size) {
  if (!rawExpected_) return;
  for (size_t i = 0; i < size && rawReceived_ < rawExpected_; ++i, ++rawReceived_) {
    // Leading zero bytes are the alignment the host puts in front on some links.
    if (image_.empty() && data[i] == 0) continue;
    image_.push_back(data[i]);
  }
  tryComplete();
  if (rawReceived_ >= rawExpected_) {
    rawExpected_ = 0;
    finishConfiguration();
  }
}

uint32_t SimFpga::firmwareId() const {
  if (!running() || image_.size() < SimFpgaImage::kHeaderSize) return 0;
  return static_cast<uint32_t>(image_[8] | image_[9] << 8 | image_[10] << 16 | image_[11] << 24);
}

}  // namespace simanalyzer
