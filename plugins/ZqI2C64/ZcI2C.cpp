#include "ZcI2C.h"

#include <algorithm>

#include "I2cFrontEnd.h"
#include "I2cSettings.h"
#include "cRptWriter.h"

namespace {

using namespace i2c;

enum State { kWaiting = 0, kAddress = 4, kReadWrite = 7, kAcknowledge = 8, kData = 9 };

}  // namespace

ZcI2C::ZcI2C() = default;

ZcI2C::~ZcI2C() { CloseReportHandle(reportHandle_); }

void ZcI2C::RouteLists(PluginCallbackTable* table) {
  times_.Route(table, 0);
  values_.Route(table, 1);
  live_ = table != nullptr;
}

bool ZcI2C::Decode(_PLUGINCFG* cfg, bool fromAnalysis) {
  (void)fromAnalysis;
  if (cfg->noData && cfg->noData(this) != 0) return false;
  times_.Reset();
  values_.Reset();
  DecodeBus(cfg);
  return true;
}

int ZcI2C::DecodeBus(_PLUGINCFG* cfg) {
  const bool live = cfg->liveHandle != nullptr;
  const uint32_t addressWord = AddressWord(cfg);
  const bool mode8 = (addressWord & kAddr8) != 0;
  int64_t start = 0, end = 0;
  I2cFrontEnd::DecodeRange(cfg, addressWord, &start, &end);

  const uint32_t filter = FilterWord(cfg);
  const int64_t glitch = (filter & 1) ? int64_t(filter >> 28) + 2 : 0;
  I2cFrontEnd bus;
  bus.Open(cfg, SclChannel(cfg), SdaChannel(cfg), start, end, glitch);
  I2cFrontEnd::Line& scl = bus.scl;
  I2cFrontEnd::Line& sda = bus.sda;
  const bool timing = (cfg->optionBits & kOptTiming) != 0;
  const double rate = double(cfg->sampleRate);
  const double timeout = rate > 0 ? TimeoutMicroseconds(cfg) / (1000000.0 / rate) : 0;
  const double idleLimit = I2cFrontEnd::IdleLimit(cfg->sampleRate);
  int64_t cur = start;

  int state = kWaiting;
  bool startPending = false, stopPending = false, busActive = false, frameOpen = false;
  bool addressed = false, tenBit = false;
  int64_t boundary = start, lastIdleEnd = 0, sclLowStart = 0;
  uint32_t rwWord = 0, addressBits = 0, dataBits = 0, byteIndex = 0;
  int addressCount = 0, dataCount = 0, counter = 0;
  bool ackBit = false, rwBit = false;
  int64_t pendingStartTime = 0;
  uint32_t pendingStartWord = 0;

  auto emit = [&](uint32_t word) {
    if (timing) return;
    Append(boundary, word);
    boundary = cur;
  };
  auto appendPendingStart = [&] {
    if (!timing) Append(pendingStartTime, pendingStartWord);
  };

  for (;;) {
    if (I2cFrontEnd::AbortRequested(cfg)) break;
    const bool endOfData = !bus.Advance();
    cur = bus.Now();
    if ((!live && I2cFrontEnd::AbortRequested(cfg)) || end == start) break;
    bus.UpdateProgress(cfg);
    bus.TrackLines();

    if (busActive && timing) {
      if (scl.fall) sclLowStart = cur;
      if (scl.rise && sclLowStart > 0 && double(cur - sclLowStart) >= timeout) {
        Append(boundary, uint32_t(std::min<int64_t>(cur - sclLowStart, 0xFFFFFFFF)));
        boundary = cur;
      }
    }
    // SCL held high for longer than 5 ms ends whatever frame was open.
    if (bus.IdleTimeout(idleLimit)) {
      state = kWaiting;
      addressed = false;
      stopPending = false;
    }
    if (scl.level && !scl.rise) {
      if (sda.fall) {
        if (lastIdleEnd != boundary) Append(boundary, kIdleWord);
        boundary = sda.fallTime;
        startPending = true;
      } else if (sda.rise) {
        if (counter != 0) {
          Append(boundary, 0x80000000u);
          boundary = sda.riseTime;
        }
        counter = 0;
        stopPending = true;
      }
    }
    if (startPending) {
      busActive = true;
      if (scl.rise) {
        if (!timing) {
          pendingStartTime = boundary;
          pendingStartWord = 0xE0000000u | (addressed ? 1u : 0u);
          boundary = cur;
          counter = 0;
          startPending = false;
        }
        state = kAddress;
        addressCount = 0;
        addressBits = 0;
        tenBit = false;
        frameOpen = true;
      }
      byteIndex = 0;
    } else if (stopPending) {
      busActive = false;
      if (!timing && frameOpen) {
        Append(boundary, kIdleWord);
        boundary = lastIdleEnd = cur;
        frameOpen = false;
        state = kWaiting;
      }
      addressed = false;
      stopPending = false;
    }

    if (scl.rise) {
      const uint32_t bit = sda.level ? 1 : 0;
      switch (state) {
        case kAddress:
          if (mode8) {
            if (addressCount < 8) {
              addressBits |= bit << (7 - addressCount++);
            } else {
              appendPendingStart();
              emit(addressBits | 0x70000000u);
              rwWord = (addressBits & 1) ? 0xA0000000u : 0x90000000u;
              ++counter;
              ackBit = bit;
              state = kAcknowledge;
            }
          } else if (!tenBit) {
            if (addressCount < 7) {
              addressBits |= bit << (6 - addressCount++);
            } else {
              appendPendingStart();
              if ((addressBits & 0x7C) == 0x78) {
                emit(addressBits | 0x60000000u);
                ++counter;
                addressBits = 0;
                addressCount = 0;
                tenBit = true;
              } else {
                emit(addressBits | 0xD0000000u);
              }
              rwBit = bit;
              state = kReadWrite;
            }
          } else {
            if (addressCount < 8) {
              addressBits |= bit << (7 - addressCount++);
            } else {
              emit(addressBits | 0x50000000u);
              ackBit = bit;
              tenBit = false;
              state = kAcknowledge;
            }
          }
          break;
        case kReadWrite:
          emit((rwBit ? 1u : 0u) | 0xC0000000u);
          rwWord = rwBit ? 0xA0000000u : 0x90000000u;
          ++counter;
          ackBit = bit;
          state = kAcknowledge;
          break;
        case kAcknowledge: {
          emit((ackBit ? 1u : 0u) | 0xB0000000u);
          const int nextState = (!addressed && tenBit) ? kAddress : kData;
          addressed = true;
          dataBits = addressBits = bit << 7;
          dataCount = addressCount = 1;
          state = nextState;
          break;
        }
        case kData:
          if (dataCount < 8) {
            dataBits |= bit << (7 - dataCount++);
          } else {
            emit(((byteIndex & 0xFFFFF) << 8) | dataBits | rwWord);
            ackBit = bit;
            ++byteIndex;
            state = kAcknowledge;
          }
          break;
        default:
          break;
      }
    }
    if (endOfData) break;
  }
  Append(end, kIdleWord);
  return 0;
}
