#include "trigger/record/ClauseTrigImage.h"

#include <cstring>

void ClearClauseImage(ClauseTrigImage* image) {
  if (!image) return;
  std::memset(image->bytes, 0, ClauseTrigImage::kSize);
  image->bytes[39] = 0x80;
}

uint8_t* CopyClauseImageBlob(const ClauseTrigImage* image, uint32_t* length) {
  if (length) *length = ClauseTrigImage::kSize;
  auto* copy = new uint8_t[ClauseTrigImage::kSize];
  if (image)
    std::memcpy(copy, image->bytes, ClauseTrigImage::kSize);
  else
    std::memset(copy, 0, ClauseTrigImage::kSize);
  return copy;
}
