#pragma once

#include <cstddef>

#include "pa/capture/PACustChSettings.h"
#include "pa/framework/cProtocolParam.h"

// The settings record of the NAND Flash protocol (id 320): the common
// record header, then the channel settings of the NAND bus. Only the
// channel map is read and written outside the module (the PA settings
// document of the remote commands).
struct NANDFlashSettings {
  static constexpr int kProtocolId = 320;

  quint8 header[cProtocolParam::kHeaderBytes];
  PACustChSettings channels;
};
static_assert(offsetof(NANDFlashSettings, channels) == cProtocolParam::kHeaderBytes,
              "the channel settings follow the record header");
static_assert(sizeof(NANDFlashSettings) <= cProtocolParam::kMaxRecordBytes,
              "a settings record fits the store");
