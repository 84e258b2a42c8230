#pragma once

#include <cstdint>

// Command ids the simulated packet analyzer answers. The first group is the
// analyzers' own; the 0x5E00xxxx group exists only in the simulator and lets
// a test steer it through the ordinary command path.
namespace simanalyzer {

constexpr uint32_t kPktCmdPing = 0x8000000C;
constexpr uint32_t kPktCmdFpgaChunk = 0x8000001D;
constexpr uint32_t kPktCmdInfo = 0x80000037;
constexpr uint32_t kPktCmdStatus = 0x80000038;
constexpr uint32_t kPktCmdBus0Read = 0x80000046;
constexpr uint32_t kPktCmdBus0Write = 0x80000047;
constexpr uint32_t kPktCmdBus1Read = 0x80000048;
constexpr uint32_t kPktCmdBus1Write = 0x80000049;
constexpr uint32_t kPktCmdProbeBusMode = 0x8000004C;

// Data: u32 topics[3], u32 flags (bit 0: announce a body 4 bytes shorter
// than sent), payload. The event goes ahead of the command's answer, so it
// is queued at the host by the time the answer is in.
constexpr uint32_t kSimCmdEmitEvent = 0x5E000001;
// Data: u64 bytes (a multiple of 4), u32 seed, u32 flags (bit 0: garbage
// packets and resync words between the LA packets). Starts an LA stream of
// LaStreamPattern bytes under the host's flow control.
constexpr uint32_t kSimCmdStream = 0x5E000002;
// Data: u32 milliseconds. The commands that follow are not taken (no DMA
// slot, no answer) until that time has passed; then a flow-control status
// word goes ahead of the DMA state that takes them.
constexpr uint32_t kSimCmdHold = 0x5E000003;
// Answer: u32 processor image bytes, u32 its FNV-1a hash, u32 bitstream
// bytes, u32 its hash, u64 LA bytes sent, u32 host-data bytes received,
// u64 credit words the host gave back with LIMIT_ADD.
constexpr uint32_t kSimCmdReport = 0x5E000004;
// Data: u32 status every FPGA chunk answers with from now on (0 restores).
constexpr uint32_t kSimCmdChunkStatus = 0x5E000005;

// Topics of the events the simulator raises on its own.
constexpr uint32_t kSimTopicDevice = 1;
constexpr uint32_t kSimTopicProcessorReady = 1;
constexpr uint32_t kSimTopicFpgaReady = 2;

}  // namespace simanalyzer
