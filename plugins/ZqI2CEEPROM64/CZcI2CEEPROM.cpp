#include "CZcI2CEEPROM.h"

#include "EepromSettings.h"
#include "I2cFrontEnd.h"
#include "cRptWriter.h"

namespace {

using namespace i2ceeprom;

enum State { kWaiting = 0, kAddress = 4, kReadWrite = 7, kAcknowledge = 8, kData = 9 };
enum class Direction { kNone, kRead, kWrite };

}  // namespace

CZcI2CEEPROM::CZcI2CEEPROM() = default;

CZcI2CEEPROM::~CZcI2CEEPROM() { CloseReportHandle(reportHandle_); }

void CZcI2CEEPROM::RouteLists(PluginCallbackTable* table) {
  times_.Route(table, 0);
  values_.Route(table, 1);
  live_ = table != nullptr;
}

int CZcI2CEEPROM::Decode(_PLUGINCFG* cfg) {
  cfg_ = cfg;
  if (cfg->noData && cfg->noData(this) != 0) return 0;
  times_.Reset();
  values_.Reset();
  result_ = DecodeBus(cfg);
  if (result_ == 0) {
    times_.Reset();
    values_.Reset();
  }
  return result_;
}

int CZcI2CEEPROM::DecodeBus(_PLUGINCFG* cfg) {
  // Without a sample rate there is no 5 ms idle limit to measure.
  if (cfg->sampleRate <= 0) return 0;
  const uint16_t options = EffectiveOptions(cfg);
  const bool lcs = (options & kOpt24LCS) != 0;
  const bool mode8 = lcs || (options & kOpt8Bit) != 0;
  const bool controlCode = !mode8 && (options & kOptControlCode) != 0;
  const AddressBytes addressBytes = AddressBytesOf(options & kWidthMask);

  I2cFrontEnd::DecodeRange(cfg, RangeWord(cfg), &rangeStart_, &rangeEnd_);
  const int64_t start = rangeStart_, end = rangeEnd_;
  I2cFrontEnd bus;
  bus.Open(cfg, SclChannel(cfg), SdaChannel(cfg), start, end, GlitchFilterOn(cfg) ? 2 : 0);
  const I2cFrontEnd::Line& scl = bus.scl;
  const I2cFrontEnd::Line& sda = bus.sda;
  const double idleLimit = I2cFrontEnd::IdleLimit(cfg->sampleRate);

  int state = kWaiting;
  bool startPending = false, stopPending = false, frameOpen = false, addressed = false;
  // No idle item before the first START: the boundary starts at 0.
  int64_t boundary = 0, lastIdleEnd = 0, cur = start;
  uint32_t addressBits = 0, dataBits = 0;
  int addressCount = 0, dataCount = 0, counter = 0;
  bool ackBit = false, rwBit = false;
  int64_t pendingStartTime = 0;
  uint32_t pendingStartWord = 0;
  int64_t bitTime[2] = {-1, -1};  // rises of the address bits the fields start at
  Direction direction = Direction::kNone;
  bool deviceIdMarker = false, wordMarker = false, highMarker = false, lowMarker = false;

  auto emit = [&](uint32_t word) {
    Append(boundary, word);
    boundary = cur;
  };

  for (;;) {
    if (I2cFrontEnd::AbortRequested(cfg)) return 0;
    const bool endOfData = !bus.Advance();
    cur = bus.Now();
    if (I2cFrontEnd::AbortRequested(cfg) || end == start) return 0;
    bus.UpdateProgress(cfg);
    bus.TrackLines();

    if (bus.IdleTimeout(idleLimit)) {
      state = kWaiting;
      stopPending = false;
      addressed = false;
    }
    if (bus.StartCondition()) {
      if (lastIdleEnd != boundary) Append(boundary, kItemIdle);
      boundary = sda.fallTime;
      startPending = true;
    } else if (bus.StopCondition()) {
      if (frameOpen && state == kData && dataCount >= 2) {
        Append(boundary, kItemIncomplete);
        boundary = sda.fallTime > boundary && sda.fallTime < sda.riseTime ? sda.fallTime : sda.riseTime;
      }
      if (counter != 0 && boundary < sda.riseTime) {
        Append(boundary, kItemStop);
        boundary = sda.riseTime;
      }
      counter = 0;
      stopPending = true;
    }
    if (startPending) {
      if (scl.rise) {
        pendingStartTime = boundary;
        pendingStartWord = kItemStart | (addressed ? 1u : 0u);
        boundary = cur;
        counter = 0;
        startPending = false;
        addressed = true;
        state = kAddress;
        addressBits = 0;
        addressCount = 0;
        bitTime[0] = bitTime[1] = -1;
        frameOpen = true;
      }
    } else if (stopPending) {
      if (frameOpen) {
        Append(boundary, kItemIdle);
        frameOpen = false;
        boundary = lastIdleEnd = cur;
        state = kWaiting;
      }
      addressed = false;
      stopPending = false;
    }

    if (state == kAddress) {
      deviceIdMarker = lcs;
      wordMarker = !lcs && addressBytes == AddressBytes::kWord;
      highMarker = lowMarker = !lcs && addressBytes == AddressBytes::kHighLow;
    }
    if (scl.rise) {
      const uint32_t bit = sda.level ? 1 : 0;
      switch (state) {
        case kAddress:
          if (mode8) {
            if (addressCount < 8) {
              if (lcs && addressCount == 4 && bitTime[0] < 0) bitTime[0] = cur;
              if (lcs && addressCount == 5 && bitTime[1] < 0) bitTime[1] = cur;
              addressBits |= bit << (7 - addressCount++);
            } else {
              Append(pendingStartTime, pendingStartWord);
              if (lcs) {
                Append(boundary, kItemControlCode | (addressBits >> 4));
                Append(bitTime[0], kItemOutputEnable | ((addressBits >> 3) & 1));
                Append(bitTime[1], kItemCommandSelect | (addressBits & 3));
                bitTime[0] = bitTime[1] = -1;
              } else {
                const bool read = (addressBits & 1) != 0;
                Append(boundary, (read ? kItemAddress8Read : kItemAddress8Write) | addressBits);
                direction = read ? Direction::kRead : Direction::kWrite;
              }
              boundary = cur;
              ackBit = bit;
              ++counter;
              state = kAcknowledge;
            }
          } else {
            if (addressCount < 7) {
              if (controlCode && addressCount == 4 && bitTime[0] < 0) bitTime[0] = cur;
              addressBits |= bit << (6 - addressCount++);
            } else {
              Append(pendingStartTime, pendingStartWord);
              if (controlCode) {
                Append(boundary, kItemControlCode | (addressBits >> 3));
                Append(bitTime[0], kItemChipSelect | (addressBits & 7));
                bitTime[0] = -1;
              } else {
                Append(boundary, kItemAddress7 | addressBits);
              }
              boundary = cur;
              rwBit = bit;
              state = kReadWrite;
            }
          }
          break;
        case kReadWrite:
          emit(rwBit ? (kItemRead | 1u) : kItemWrite);
          direction = rwBit ? Direction::kRead : Direction::kWrite;
          ++counter;
          ackBit = bit;
          state = kAcknowledge;
          break;
        case kAcknowledge:
          emit(ackBit ? (kItemNack | 1u) : kItemAck);
          state = kData;
          dataBits = bit << 7;
          dataCount = 1;
          break;
        case kData:
          if (dataCount < 8) {
            dataBits |= bit << (7 - dataCount++);
          } else {
            uint32_t word = kItemData | dataBits;
            if (deviceIdMarker) {
              word = kItemDeviceId | dataBits;
              deviceIdMarker = false;
            } else if (direction == Direction::kWrite) {
              if (wordMarker) {
                word = kItemWordAddress | dataBits;
                wordMarker = false;
              } else if (highMarker) {
                word = kItemHighAddress | dataBits;
                highMarker = false;
              } else if (lowMarker) {
                word = kItemLowAddress | dataBits;
                lowMarker = false;
              }
            }
            emit(word);
            ackBit = bit;
            state = kAcknowledge;
          }
          break;
        default:
          break;
      }
    }
    if (endOfData) break;
  }
  Append(end, kItemIdle);
  return 1;
}
