#pragma once
// The setup/hold violation trigger: its settings in the record's page
// settings area (windows kept in ps) and the 116-byte device command built
// from them (windows in samples). The setup/hold dialog builds the command
// from its record copy; the capture controller builds it from the stored
// record when it re-applies the trigger without the dialog.
#include <cstdint>

struct LaTrigRecord;

namespace SetupHoldCmd {

constexpr int kSize = 116;
constexpr int kEdgeOffset = 48;
constexpr int kCodesOffset = 52;
// The command has a clock mask and code pairs for channels 0..31 only.
constexpr int kChannels = 32;
constexpr int kMaxWindowSamples = 127;

// Page settings area bytes.
constexpr int kFlags = 0;
constexpr int kClockChannel = 1;
constexpr int kMask = 2;
constexpr int kMaskSize = 16;
constexpr int kSetupPs = 18;
constexpr int kHoldPs = 26;

constexpr uint8_t kFlagStored = 1;
constexpr uint8_t kFlagManual = 2;
// Edge codes in flag bits 2..3.
constexpr int kEdgeFalling = 1;
constexpr int kEdgeRising = 2;
constexpr int kEdgeEither = 3;

// ps per sample; a rate of 0 or above 1e12 Hz counts as 1 ps.
uint64_t PsPerSample(uint64_t sampleRate);
// 0 for a window of 0 samples, else 0x80 + samples, at most 0xFF.
uint8_t WindowCode(uint64_t windowPs, uint64_t psPerSample);
// Fills the 116 bytes from the record's settings for a device of
// channelCount channels; data channels and a clock channel from 32 on have
// no place in the command and are left out.
void Build(const LaTrigRecord& record, int channelCount, uint8_t* command);

}  // namespace SetupHoldCmd
