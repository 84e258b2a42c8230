#pragma once

#include <cstdint>

// The numbered information items of paGetInfo, paSetInfo and
// paDevGetModelInfo and the command codes of paSendCmd, shared by the run
// library that answers them and QRX that asks.
namespace zqlarun {

// paGetInfo (slot, item, buffer) items; paDevGetModelInfo answers items 3,
// 4, 5, 13, 18 and 26 of the same numbering for a device not yet connected.
constexpr int32_t kInfoMainListCount = 1;         // int: firmware main-list count (> 0: PA capable)
constexpr int32_t kInfoMainListEntry = 2;         // name item: index in, name and id out
constexpr int32_t kInfoModelDescription = 3;      // model description record (model name)
constexpr int32_t kInfoSerialText = 4;            // NUL-terminated serial text
constexpr int32_t kInfoUsbLinkType = 5;           // int: USB link type (paDevGetModelInfo only)
constexpr int32_t kInfoPodCount = 6;              // int: POD count
constexpr int32_t kInfoPodWidth = 7;              // int: channels per POD
constexpr int32_t kInfoMemoryMiB = 8;             // int: device memory in MiB
constexpr int32_t kInfoMaxRate = 9;               // int: maximum sample rate in 100 MHz units
constexpr int32_t kInfoChannelsAtRate = 10;       // int in/out: rate in MHz in, channel count out
constexpr int32_t kInfoRateWord = 11;             // int: 0x3E80020 for the LA families
constexpr int32_t kInfoFirmwareInfo = 12;         // 1024 bytes: the latest firmware information block
constexpr int32_t kInfoModelFlags = 13;           // int: model flags
constexpr int32_t kInfoPodInfo = 14;              // 264 bytes: POD information, read afresh
constexpr int32_t kInfoPodKind = 15;              // POD kind descriptor of the kind in the first int
constexpr int32_t kInfoAnyKindListCount = 16;     // int: any-kind list count
constexpr int32_t kInfoAnyKindListEntry = 17;     // indexed item of the any-kind list
constexpr int32_t kInfoModelCode = 18;            // int: model code
constexpr int32_t kInfoSampleWordBits = 19;       // int: widest sample word in bits
constexpr int32_t kInfoProtocolListCount = 20;    // int: protocol-id list length
constexpr int32_t kInfoProtocolListEntry = 21;    // indexed item of the protocol-id list
constexpr int32_t kInfoModelDescription22 = 22;   // model description record, second kind
constexpr int32_t kInfoModelDescription23 = 23;   // model description record, third kind
constexpr int32_t kInfoMsoStatus = 24;            // 160-byte MSO status
constexpr int32_t kInfoDoubleRate = 25;           // int: non-zero when the rate doubles the channels
constexpr int32_t kInfoStackMode = 26;            // int: non-zero for devices with stack mode
constexpr int32_t kInfoMsoCalibration = 27;       // MSO calibration block
constexpr int32_t kInfoMsoStatus8 = 28;           // 32-byte MSO status
constexpr int32_t kInfoFirmwareRate = 29;         // rate item of a firmware id
constexpr int32_t kInfoPodInfoCached = 30;        // 264 bytes: POD information, cached
constexpr int32_t kInfoPacketListCount = 31;      // int: packet-list count
constexpr int32_t kInfoPacketListEntry = 32;      // indexed item of the packet list
constexpr int32_t kInfoPacketStatus = 33;         // int: packet channel status word
constexpr int32_t kInfoFreshFirmwareInfo = 34;    // 1024 bytes: a newly requested information block

// paSetInfo (slot, item, pointer to int) items.
constexpr int32_t kSetInfoMsoRegisters = 4113;    // MSO control registers 1 and 2 (firmware 21)
constexpr int32_t kSetInfoFanControl = 4114;      // 15 automatic, else 0 to 10 tenths of full speed
constexpr int32_t kSetInfoReadLimit = 4115;       // protocol-analyzer read limit in bytes

// paSendCmd (slot, command, data, length) commands and the command types of
// the blocks the run library builds.
constexpr int32_t kCmdSettings = 1;               // with data: a trigger block; without: the settings
constexpr int32_t kCmdRun = 3;                    // control word: start the capture engine
constexpr int32_t kCmdStop = 5;                   // control word: stop the capture engine
constexpr int32_t kCmdThresholds = 6;             // the threshold DACs from the settings
constexpr int32_t kCmdMsoTriggerImage = 13;       // the MSO trigger image

}  // namespace zqlarun
