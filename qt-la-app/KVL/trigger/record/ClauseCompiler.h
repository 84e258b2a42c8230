#pragma once
// Compiles a stored state-machine trigger into the hardware program. The
// editor runs it on OK, and the capture controller runs it again with the
// stored data whenever the sample rate changes; a clause that does not fit
// the hardware at that rate is refused and the caller keeps its previous
// program.
#include <QString>
#include <cstdint>

#include "trigger/record/ChannelEventAllocator.h"
#include "trigger/record/ClauseTrigImage.h"

class ClauseCompiler {
 public:
  static constexpr int kMaxStates = 16;
  static constexpr int kMaxBranches = 4;

  // The image is reset and filled; on false (with the reason) its content
  // is undefined and must not be sent.
  static bool CompileImage(const uint8_t* data, uint32_t size, ClauseTrigImage* image, uint64_t sampleRate,
                           ChannelEventAllocator& allocator, bool highRate, QString* error = nullptr);
};
