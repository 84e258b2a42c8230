#pragma once

#include "pa/capture/PAChannelNameHeader.h"
#include "pa/capture/PALaDecoderRecord.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>

// Which LA channel carries each signal of a NAND flash bus (eight or sixteen
// I/O lines, CLE, ALE, RE#, WE#, CE#, R/B#, DQS and up to three further
// chip-enable and ready/busy pairs), how the device is organised, which LA
// slot and threshold are used. Turns into the NAND LA labels and the NAND
// LA decoder record. Embedded byte for byte in the protocol settings
// records; the reserved areas are carried as they are.
struct PACustChSettings {
  static constexpr int kIoLines = 16;
  static constexpr int kControls = 13;
  static constexpr int kDefaultThreshold = 900;

  PAChannelNameHeader header;
  qint32 ioChannel[kIoLines];
  qint32 byteWidth;   // x8 device
  qint32 wordWidth;   // x16 device
  qint32 quickSetup;  // I/O lines are consecutive channels from io0Channel
  qint32 userDefined;
  qint32 io0Channel;
  char ioLabel[32];
  qint32 cleChannel;
  qint32 aleChannel;
  qint32 reChannel;  // W/R# in synchronous mode
  qint32 weChannel;  // CLK in synchronous mode
  qint32 ceChannel;
  qint32 rbChannel;
  qint32 dqsChannel;
  quint8 ce2Enabled;
  quint8 reserved1[3];
  qint32 ce2Channel;
  qint32 rb2Channel;
  qint32 ce3Channel;
  qint32 rb3Channel;
  quint8 ce4Enabled;  // CE3#, R/B3#, CE4#, R/B4# in use
  quint8 reserved2[3];
  qint32 ce4Channel;
  qint32 rb4Channel;
  quint8 invertRe;
  quint8 invertDqs;
  quint8 ignoreRb;
  quint8 reserved3[4181];
  quint8 dqsUsed;
  quint8 confirmed;
  quint8 slotA;  // 1 = slot A, 0 = slot B
  quint8 vendorChosen;
  char partName[64];
  char startupText[32];
  char treaText[32];
  char tdqsqText[32];
  quint8 syncStartupCopy;
  quint8 reserved4[3];
  qint32 treaCodeCopy;
  qint32 tdqsqCodeCopy;
  quint8 syncStartup;  // RE# acts as W/R#, WE# as CLK, I/O lines are DQ
  quint8 reserved5[3];
  qint32 treaCode;   // tREA = 5 * code + 5 ns
  qint32 tdqsqCode;  // tDQSQ = (code + 1) * 0.5 ns
  qint32 vendorIndex;
  qint32 partIndex;
  qint64 sampleRate;  // Hz, filled by the caller before the dialog opens
  qint32 reserved6;
  quint8 reserved7[8];
  quint8 singleRb;   // one R/B# line serves all chip enables
  quint8 slotAOnly;  // slot B not offered
  quint8 reserved8[2];

  // The thirteen control channels in their fixed order: CLE, ALE, RE#,
  // WE#, CE#, R/B#, DQS, CE2#, R/B2#, CE3#, R/B3#, CE4#, R/B4#.
  qint32* ControlChannel(int index);
  qint32 ControlValue(int index) const;

  void SetDefault();
  quint64 NandChannelMask() const;
  bool SummaryText(QString* out) const;
  bool BuildNandChannelNames(quint8* buffer, int length, const PAChannelNameHeader* prefix = nullptr);
  void FillNandDecoderRecord(PALaDecoderRecord* record, QString* pluginName, QString* title) const;
};

static_assert(sizeof(PACustChSettings) == 9216, "NAND channel settings are stored as bytes");
static_assert(
    offsetof(PACustChSettings, ioChannel) == 4636 && offsetof(PACustChSettings, byteWidth) == 4700 &&
        offsetof(PACustChSettings, wordWidth) == 4704 && offsetof(PACustChSettings, quickSetup) == 4708 &&
        offsetof(PACustChSettings, userDefined) == 4712 && offsetof(PACustChSettings, io0Channel) == 4716 &&
        offsetof(PACustChSettings, ioLabel) == 4720 && offsetof(PACustChSettings, cleChannel) == 4752 &&
        offsetof(PACustChSettings, aleChannel) == 4756 && offsetof(PACustChSettings, reChannel) == 4760 &&
        offsetof(PACustChSettings, weChannel) == 4764 && offsetof(PACustChSettings, ceChannel) == 4768 &&
        offsetof(PACustChSettings, rbChannel) == 4772 && offsetof(PACustChSettings, dqsChannel) == 4776,
    "NAND channel settings layout: I/O and first controls");
static_assert(
    offsetof(PACustChSettings, ce2Enabled) == 4780 && offsetof(PACustChSettings, ce2Channel) == 4784 &&
        offsetof(PACustChSettings, rb2Channel) == 4788 && offsetof(PACustChSettings, ce3Channel) == 4792 &&
        offsetof(PACustChSettings, rb3Channel) == 4796 && offsetof(PACustChSettings, ce4Enabled) == 4800 &&
        offsetof(PACustChSettings, ce4Channel) == 4804 && offsetof(PACustChSettings, rb4Channel) == 4808 &&
        offsetof(PACustChSettings, invertRe) == 4812 && offsetof(PACustChSettings, invertDqs) == 4813 &&
        offsetof(PACustChSettings, ignoreRb) == 4814 && offsetof(PACustChSettings, reserved3) == 4815,
    "NAND channel settings layout: further chips and options");
static_assert(
    offsetof(PACustChSettings, dqsUsed) == 8996 && offsetof(PACustChSettings, confirmed) == 8997 &&
        offsetof(PACustChSettings, slotA) == 8998 && offsetof(PACustChSettings, vendorChosen) == 8999 &&
        offsetof(PACustChSettings, partName) == 9000 && offsetof(PACustChSettings, startupText) == 9064 &&
        offsetof(PACustChSettings, treaText) == 9096 && offsetof(PACustChSettings, tdqsqText) == 9128 &&
        offsetof(PACustChSettings, syncStartupCopy) == 9160 &&
        offsetof(PACustChSettings, treaCodeCopy) == 9164 && offsetof(PACustChSettings, tdqsqCodeCopy) == 9168,
    "NAND channel settings layout: device texts and copies");
static_assert(
    offsetof(PACustChSettings, syncStartup) == 9172 && offsetof(PACustChSettings, treaCode) == 9176 &&
        offsetof(PACustChSettings, tdqsqCode) == 9180 && offsetof(PACustChSettings, vendorIndex) == 9184 &&
        offsetof(PACustChSettings, partIndex) == 9188 && offsetof(PACustChSettings, sampleRate) == 9192 &&
        offsetof(PACustChSettings, reserved6) == 9200 && offsetof(PACustChSettings, reserved7) == 9204 &&
        offsetof(PACustChSettings, singleRb) == 9212 && offsetof(PACustChSettings, slotAOnly) == 9213,
    "NAND channel settings layout: device fields");
